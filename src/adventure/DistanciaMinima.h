// Path search over the floor's 20-pixel cells: which way to walk from where the walker stands and
// which point to walk to next.
#pragma once

#include <cstdint>

#include "GeneralFuntions.h"

class CMgrSuelo;

class CDistanciaMinima {
public:
    virtual ~CDistanciaMinima() = default;
    // (x, y): the walker's foot point in world pixels; dir: its current direction (0 up, clockwise
    // to 7). The direction to walk with the point to walk to in (nx, ny), or -1 (nx, ny untouched)
    // at the target's cell or when no path exists.
    virtual int CalculoDireccion(int x, int y, int dir, int& nx, int& ny) = 0;
};

// A* over a window of cells around the walker and its target; other characters' recent stamps
// are obstacles. The cell path is reduced to straight legs, cached while the walker stands on a
// leg end. The search grid is scratch memory shared by every search (the engine is single-
// threaded); only the leg cache belongs to the object.
class CDistanciaMinima2 : public CDistanciaMinima {
public:
    static constexpr int MAX_COLUMNAS = 200;  // search grid, in cells
    static constexpr int MAX_FILAS = 80;
    static constexpr int MARGEN = 300;        // pixels of window around the walker and target
    static constexpr int MAX_TRAMOS = 100;    // leg cache entries

    struct STramo {
        int x = 0;
        int y = 0;
        int dir = 0;  // direction to walk from this point
    };

    // The target is fixed for the object's life; a null name is "".
    CDistanciaMinima2(CMgrSuelo& suelo, int targetX, int targetY, const char* nombre);
    int CalculoDireccion(int x, int y, int dir, int& nx, int& ny) override;

    // The leg cache: NumTramos() entries are searched; the one after the last searched one (when
    // stored) is the point to walk to from it.
    int NumTramos() const { return NumBusqueda; }
    int NumTramosGuardados() const { return NumGuardados; }
    const STramo& Tramo(int i) const { return Cache[i]; }

private:
    struct SVentana;

    CMgrSuelo* pSuelo;
    int TargetX;
    int TargetY;
    STramo Cache[MAX_TRAMOS];
    int NumBusqueda = 0;
    int NumGuardados = 0;
    CString NombreCaminante;

    bool BuscarEnCache(int x, int y, int& dir, int& nx, int& ny) const;
    bool CalcularVentana(int x, int y, SVentana& v) const;
    void PrepararRejilla(const SVentana& v) const;
    bool Buscar(const SVentana& v, int dir) const;
    int GuardarTramos(const SVentana& v, int& nx, int& ny);
};
