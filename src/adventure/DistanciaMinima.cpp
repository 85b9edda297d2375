#include "DistanciaMinima.h"

#include "MgrSuelo.h"

CDistanciaMinima2::CDistanciaMinima2(CMgrSuelo& suelo, int targetX, int targetY, const char* nombre)
    : pSuelo(&suelo), TargetX(targetX), TargetY(targetY), NombreCaminante(nombre ? nombre : "") {}

// Placeholder: no path until the search is built.
int CDistanciaMinima2::CalculoDireccion(int, int, int, int&, int&) { return -1; }
