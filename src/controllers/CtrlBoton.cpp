#include "CtrlBoton.h"

#include <SDL/SDL.h>

#include "CLstControladores.h"
#include "MgrScripts.h"
#include "Expresion.h"
#include "IniFile.h"
#include "System.h"

CCtrlBoton::CCtrlBoton(CIniFile* file, const char* section)
    : CCtrlImagen(file, section, 0, 0, 300), Estado(REPOSO), Enabled("true"), Cursor("click") {
    if (!file || !section) return;
    ScriptSel.Init(*file, section, "Sel", true);
    ScriptUnSel.Init(*file, section, "UnSel", true);
    ScriptClick.Init(*file, section, "Click", true);
    file->ReadString(section, "Enabled", Enabled);
    file->ReadString(section, "Cursor", Cursor);
}

bool CCtrlBoton::Dentro(int x, int y) const {
    // Widened: a button placed by data near the end of the int range must not overflow.
    const long long izquierda = (long long)X + Ancho / 10, derecha = (long long)X + 9LL * Ancho / 10;
    const long long arriba = (long long)Y + Alto / 10, abajo = (long long)Y + 9LL * Alto / 10;
    return izquierda < x && x < derecha && arriba < y && y < abajo;
}

EControladorResult CCtrlBoton::Update() {
    // "true", the default, is 1 whatever the variables: no evaluation in every frame.
    if (!EqualsNoCase("true", Enabled) && CExpresion::Evaluate(Enabled) == 0) {
        if (Estado != DESACTIVADO) {
            Estado = DESACTIVADO;
            Muestra("Disabled");
        }
        return CCtrlImagen::Update();
    }
    int mouseX = 0, mouseY = 0;
    SDL_GetMouseState(&mouseX, &mouseY);
    if (Dentro(mouseX, mouseY)) {
        SetCursor(Cursor);
        SInputInfo* input = pSystem ? pSystem->pInput : nullptr;
        if (input && input->IndLeftDown) {
            if (pLstControladores) pLstControladores->NombreCtrlPulsado = Nombre;
            // A click in the very next frame finds the button still pressed: no script, and the
            // click is left to the others.
            if (Estado != PULSADO) {
                input->IndLeftDown = false;
                Ejecuta(ScriptClick);
            }
            Estado = PULSADO;
        } else {
            if (Estado != SOBRE) Ejecuta(ScriptSel);
            Estado = SOBRE;
            Muestra("Sel");
        }
    } else {
        if (Estado == SOBRE) Ejecuta(ScriptUnSel);
        Muestra("default");
        Estado = REPOSO;
    }
    return CCtrlImagen::Update();
}

void CCtrlBoton::Muestra(const char* imagen) {
    if (ImagenPedida == imagen && ImagenResuelta == NombreImagen.c_str()) {
        // The button's own image stays as it is, but a linked controller that something else
        // changed meanwhile is brought back to this image.
        PasarAEnlaces(imagen, false);
        return;
    }
    SetImagen(imagen, false, true);
    ImagenPedida = imagen;
    ImagenResuelta = NombreImagen;
}

void CCtrlBoton::Ejecuta(CScript& script) {
    if (pLstControladores && pLstControladores->pMgrScripts) pLstControladores->pMgrScripts->ExeScript(script);
}
