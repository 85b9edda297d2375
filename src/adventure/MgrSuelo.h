// The floor of the scene that is playing: walkable 20-pixel cells, snapping of floor clicks, the
// depth table that scales and orders characters, and the short-lived position stamps by which
// characters become obstacles for each other's path search.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "GeneralFuntions.h"

class CIniFile;

class CMgrSuelo {
public:
    static constexpr int CELDA = 20;                 // pixels on each side of a cell
    static constexpr int64_t MAX_CELDAS = 4 << 20;   // larger floors are taken as no floor
    static constexpr int MAX_FILA = 499;             // characters of a mask row that count
    static constexpr int MAX_FACTOR = 254;           // characters of a depth row that count
    static constexpr int VIDA_HUELLA = 3;            // floor updates a position stamp lives
    static constexpr int MAX_HUELLAS = 4096;         // beyond this the oldest stamp is dropped

    // One row of the depth table.
    struct ElemFactorEscala {
        int y = 0;
        int z = 0;
        int scale = 0;
    };
    // Where a character stood recently; lives a few floor updates.
    struct PosPersonajes {
        int x = 0;
        int y = 0;
        int Vida = VIDA_HUELLA;
        std::string Nombre;  // kept in a reused slot, so stamping does not allocate once warm
    };

    CMgrSuelo();
    ~CMgrSuelo();
    CMgrSuelo(const CMgrSuelo&) = delete;
    CMgrSuelo& operator=(const CMgrSuelo&) = delete;

    // Frees the masks; the depth table, the offsets and the stamps stay.
    void Release();
    // A null mode is the default mode.
    void DefineFromIniFile(CIniFile* file, const char* seccion, const char* modo);
    // The centre of the nearest snap-target cell; false (ox, oy untouched) when there is none.
    bool GetCoorSuelo(int x, int y, int& ox, int& oy) const;
    bool HaySuelo(int x, int y) const;
    bool HaySueloCELL(int col, int row) const;
    void GetScale(float y, float& scale, int& z) const;
    // Ages the position stamps; the scene calls it once a frame.
    void Update();
    void AddPosPersonaje(int x, int y, const CString& nombre);

    // Read by the path search and by tests.
    int GetWidth() const { return Width; }
    int GetHeight() const { return Height; }
    int GetDesplX() const { return DesplX; }
    int GetDesplY() const { return DesplY; }
    // World cells just past the mask (offset + size); 64 bits since offsets come from data.
    int64_t GetRight() const { return (int64_t)DesplX + Width; }
    int64_t GetBottom() const { return (int64_t)DesplY + Height; }
    // Walk mask row of a mask row index (0 walkable, 1 blocked); Width bytes.
    const unsigned char* FilaPaso(int row) const { return MascaraPaso.data() + (size_t)row * (size_t)Width; }
    int NumHuellas() const { return NumVivas; }
    const PosPersonajes& Huella(int i) const { return Huellas[(size_t)i]; }
    const std::vector<ElemFactorEscala>& TablaEscala() const { return FactorEscala; }

    // Depth-table order, highest y first; compares instead of subtracting.
    static int pCmp(const ElemFactorEscala* a, const ElemFactorEscala* b);

private:
    std::vector<ElemFactorEscala> FactorEscala;
    int Width = 0;
    int Height = 0;
    int DesplX = 0;
    int DesplY = 0;
    std::vector<unsigned char> MascaraPaso;    // 0 walkable, 1 blocked
    std::vector<unsigned char> MascaraSnap;    // 0 a click may land here, 1 not
    // Stamps 0 .. NumVivas - 1 are live, oldest first; later slots are spare, kept for reuse.
    std::vector<PosPersonajes> Huellas;
    int NumVivas = 0;

    bool HayMascara() const { return Width > 0 && Height > 0; }
    void LeerMascara(const CIniFile& file, const char* seccion, const char* modo);
    void LeerFactorEscala(const CIniFile& file, const char* seccion);
    bool CeldaDePixel(int x, int y, int64_t& col, int64_t& row) const;
    bool BuscarEnColumna(int64_t col, int64_t row0, int64_t& row) const;
};
