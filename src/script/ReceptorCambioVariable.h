// Implemented by a controller that re-evaluates itself whenever a script sets or adds to a
// variable through a call (the inventory, found by the name "Inventario"). The script manager
// reaches it through this interface so that it needs nothing else of that controller.
#pragma once

#include "GeneralFuntions.h"

class CReceptorCambioVariable {
public:
    virtual ~CReceptorCambioVariable() = default;
    // nombre and valor: the variable and the value of the call; (x, y): the centre of the running
    // script's hot area.
    virtual void CambiaVariable(const CString& nombre, int valor, int x, int y) = 0;
};
