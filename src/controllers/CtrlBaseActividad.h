// Base of every full-screen activity (chapter, scene, menu, mini-games): the activity's definition
// file name and the skip expression the activities test in their update.
#pragma once

#include "CtrlImagen.h"

class CCtrlBaseActividad : public CCtrlImagen {
public:
    static const char* const EXPR_SALTAR_POR_DEFECTO;

    CString Fichero;     // the activity's definition file; derived activities open it in Init
    CString ExprSaltar;  // non-zero ends the activity at once

    // No definition is read: no font, no bank, nothing shown until a derived class defines it.
    CCtrlBaseActividad(const char* fichero, const char* section);

    // Whether the skip expression holds in this frame.
    bool DebeSaltar() const;
};
