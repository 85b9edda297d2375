// The check box of menus: shows whether an expression holds ("Enabled" / "Disabled" images) and,
// when clicked, runs the script that should flip it.
#pragma once

#include "CtrlImagen.h"
#include "GeneralFuntions.h"
#include "Script.h"

class CIniFile;

class CCtrlCheckBox : public CCtrlImagen {
public:
    CScript ScriptEnabled;   // run by a click while the expression is false
    CScript ScriptDisabled;  // run by a click while the expression is true
    CString Enabled;         // the expression shown
    CString Cursor;          // hover cursor

    CCtrlCheckBox(CIniFile* file, const char* section);

    EControladorResult Update() override;

private:
    bool Activado() const;
};
