#include "CheckBox.h"

#include "Expresion.h"
#include "IniFile.h"
#include "System.h"
#include "WidgetComun.h"

CCtrlCheckBox::CCtrlCheckBox(CIniFile* file, const char* section)
    : CCtrlImagen(file, section, 0, 0, 300), Enabled("true"), Cursor("click") {
    if (!file) return;
    ScriptEnabled.Init(*file, section, "Enabled", true);
    ScriptDisabled.Init(*file, section, "Disabled", true);
    file->ReadString(section, "Enabled", Enabled);
    file->ReadString(section, "Cursor", Cursor);
}

bool CCtrlCheckBox::Activado() const { return CExpresion::Evaluate(Enabled) != 0; }

EControladorResult CCtrlCheckBox::Update() {
    int mx, my;
    PosicionRaton(mx, my);
    if (DentroDelInterior(*this, mx, my)) {
        SetCursor(Cursor);
        // The scripts run from the manager's next update on, so the box shows the old state
        // for the rest of this one. The click is left for whatever lies underneath.
        if (pSystem && pSystem->pInput->IndLeftDown) EjecutarScript(*this, Activado() ? ScriptDisabled : ScriptEnabled);
    }
    SetImagen(Activado() ? "Enabled" : "Disabled", false, true);
    return CCtrlImagen::Update();
}
