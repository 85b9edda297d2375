/*
 * Keeps a set of numbered rectangles read from an INI section and the number of the chosen one,
 * and draws the inherited image at that rectangle's corner. Init writes the starting number into
 * the script variable. Update, each frame, takes a left press over any other box as the new choice
 * and writes it again. Render moves the image to the chosen box before drawing and draws nothing
 * when no box carries Index.
 */
#include "SelBox.h"

#include "CLstControladores.h"
#include "IniFile.h"
#include "System.h"
#include "WidgetComun.h"
#include "WidgetKeys.h"

CCtrlSelBox::CCtrlSelBox(CIniFile* file, const char* section)
    : CCtrlImagen(file, section, 0, 0, 300), Index(-1), Cursor("click") {
    // Without a file the widget keeps Index -1 and no boxes, so it never draws.
    if (!file) return;
    LeerCajas(*file, section);
    Index = file->ReadInteger(section, "Index", -1);
    file->ReadString(section, "Variable", Variable);
    file->ReadString(section, "Cursor", Cursor);
}

// Box(n) = (x,y,w,h); keys that do not read so are skipped.
void CCtrlSelBox::LeerCajas(CIniFile& file, const char* section) {
    for (int i = 0;; i++) {
        const char* key = file.IdentName(section, i);
        if (!key) break;
        SElemSelBox box{};
        // Only keys of the Box(n) form count, and n becomes the box's Index; two keys with the
        // same n give two boxes, and CajaElegida only ever finds the first.
        if (!LeerClaveNumerada(key, "Box", box.Index)) continue;
        if (!LeerCaja(file.FindValue(section, key), box.X, box.Y, box.W, box.H)) continue;
        LstBoxes.Add(new SElemSelBox(box));
    }
}

void CCtrlSelBox::PublicarIndice() {
    if (pLstControladores && !Variable.IsEmpty()) pLstControladores->LstVariables.Set(Variable, Index);
}

EControladorResult CCtrlSelBox::Init() {
    PublicarIndice();
    return CCtrlImagen::Init();
}

const CCtrlSelBox::SElemSelBox* CCtrlSelBox::CajaEn(int x, int y) const {
    for (int i = 0; i < LstBoxes.Count; i++) {
        const SElemSelBox& b = LstBoxes[i];
        // Summed in long long so that X+W near INT_MAX cannot wrap; the right and bottom edges are
        // outside, e.g. X=10, W=20 covers x from 10 to 29.
        if (b.X <= x && x < (long long)b.X + b.W && b.Y <= y && y < (long long)b.Y + b.H) return &b;
    }
    return nullptr;
}

const CCtrlSelBox::SElemSelBox* CCtrlSelBox::CajaElegida() const {
    for (int i = 0; i < LstBoxes.Count; i++)
        if (LstBoxes[i].Index == Index) return &LstBoxes[i];
    return nullptr;
}

EControladorResult CCtrlSelBox::Update() {
    int mx, my;
    PosicionRaton(mx, my);
    const SElemSelBox* box = CajaEn(mx, my);
    // The chosen box shows no cursor and ignores clicks; the click is never consumed.
    if (box && box->Index != Index) {
        SetCursor(Cursor);
        if (pSystem && pSystem->pInput->IndLeftDown) {
            Index = box->Index;
            PublicarIndice();
        }
    }
    return CCtrlImagen::Update();
}

int CCtrlSelBox::Render(int render) {
    const SElemSelBox* box = CajaElegida();
    if (!box) return 0;
    X = box->X;
    Y = box->Y;
    CCtrlImagen::Render(render);
    return 0;
}
