// The push button of menus, chapters and the generic activity: changes its image under the mouse,
// asks for the widget cursor and runs the scripts "Sel", "UnSel" and "Click" of its section.
#pragma once

#include "CtrlImagen.h"
#include "Script.h"

class CIniFile;

class CCtrlBoton : public CCtrlImagen {
public:
    enum EEstado { REPOSO = 0, SOBRE = 1, DESACTIVADO = 2, PULSADO = 3 };

    int Estado;
    CScript ScriptSel;    // run when the mouse enters
    CScript ScriptUnSel;  // run when the mouse leaves after hovering
    CScript ScriptClick;  // run on a click
    CString Enabled;      // expression; 0 disables the button
    CString Cursor;       // cursor image asked for while the mouse is over the button

    CCtrlBoton(CIniFile* file, const char* section);

    EControladorResult Update() override;

    // The inner 80 % of the image, borders excluded.
    bool Dentro(int x, int y) const;

private:
    // The image last asked for and the name it resolved to: asking again changes nothing unless
    // something else has changed the image meanwhile, so a button without its own "Sel" image
    // does not restart its "default" animation in every frame. The linked controllers are still
    // asked every frame.
    CString ImagenPedida;
    CString ImagenResuelta;

    void Muestra(const char* imagen);
    void Ejecuta(CScript& script);
};
