// The floor of the scene that is playing: walkable 20-pixel cells, snapping of floor clicks, the
// depth table that scales and orders characters, and the short-lived position stamps by which
// characters become obstacles for each other's path search.
#pragma once

#include "GeneralFuntions.h"

class CIniFile;

class CMgrSuelo {
public:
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
        int Vida = 3;
        CString Nombre;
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
};
