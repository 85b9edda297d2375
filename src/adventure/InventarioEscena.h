// What a scene asks of the chapter's inventory, found by the name "Inventario". A controller of
// that name is used as the inventory only when a dynamic_cast to this interface succeeds.
#pragma once

#include "GeneralFuntions.h"

class CControlador;
class CLstControladores;

class CInventarioEscena {
public:
    virtual ~CInventarioEscena() = default;

    // Screen coordinates.
    virtual bool IsInside(int x, int y) = 0;
    virtual int Coger(int x, int y) = 0;
    // The name of the object let go; it flies back to its box.
    virtual CString Soltar() = 0;
    virtual void Sel() = 0;
    virtual void UnSel() = 0;
    virtual bool AcceptSel() = 0;
    // Whether an object's expression (or variable) holds; null counts as "".
    virtual bool Esta(const char* expresion) = 0;

    static CInventarioEscena* Buscar(const CLstControladores* lst);
    static CInventarioEscena* De(CControlador* ctrl);
};
