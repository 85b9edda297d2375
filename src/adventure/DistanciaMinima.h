// Path search over the floor's 20-pixel cells: which way to walk from where the walker stands and
// which point to walk to next.
#pragma once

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

class CDistanciaMinima2 : public CDistanciaMinima {
public:
    // The target is fixed for the object's life; a null name is "".
    CDistanciaMinima2(CMgrSuelo& suelo, int targetX, int targetY, const char* nombre);
    int CalculoDireccion(int x, int y, int dir, int& nx, int& ny) override;

private:
    CMgrSuelo* pSuelo;
    int TargetX;
    int TargetY;
    CString NombreCaminante;
};
