// The option box of menus: a set of boxes of which one is chosen; the widget's image marks the
// chosen box and its number goes into a script variable.
#pragma once

#include "CtrlImagen.h"
#include "GeneralFuntions.h"

class CIniFile;

class CCtrlSelBox : public CCtrlImagen {
public:
    struct SElemSelBox {
        int Index;
        int X;
        int Y;
        int W;
        int H;
    };

    CLst<SElemSelBox> LstBoxes;  // in key order
    int Index;                   // the chosen box; a number no box has draws nothing
    CString Variable;            // script variable that receives Index
    CString Cursor;

    CCtrlSelBox(CIniFile* file, const char* section);

    EControladorResult Init() override;
    EControladorResult Update() override;
    int Render(int render) override;

private:
    void LeerCajas(CIniFile& file, const char* section);
    const SElemSelBox* CajaEn(int x, int y) const;
    const SElemSelBox* CajaElegida() const;
    void PublicarIndice();
};
