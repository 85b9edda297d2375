// The display of one saved-game slot: the saved game's picture in the slot's box, and under it the
// level label and the date on which it was saved. Made from the saved file's "SAVED_MATCH"
// section; a file whose "Ctrl" is not "SavedMatch" is shown as an empty slot.
#pragma once

#include <string>

#include "CtrlImagen.h"
#include "GeneralFuntions.h"

class CIniFile;

// One level label of a slot selector: "LevelText(n)".
struct SElemLevelText {
    int Number = 0;
    CString Texto;
};

class CCtrlMatch : public CCtrlImagen {
public:
    static constexpr const char* SECCION = "SAVED_MATCH";

    int BoxX, BoxY, BoxW, BoxH;
    unsigned FontHandle;                     // labels' font; 0 for none
    CLst<SElemLevelText>* pLstLevelTexts;    // the selector's, not owned
    CString DateFormat;
    int LevelId;                             // -1 when the file has none
    CString LevelTexto;
    CString FechaTexto;
    int ColorR, ColorG, ColorB;
    bool IndOcupado;                         // the file holds a saved game

    CCtrlMatch(CIniFile* savedFile, const char* section, int x, int y, int z, int w, int h,
               CLst<SElemLevelText>* levels, const char* dateFormat, int r, int g, int b);
    ~CCtrlMatch() override;

    EControladorResult Init() override;
    int Release() override;
    int Render(int render) override;

private:
    void LeerPartida(CIniFile& file, const char* section);
    void BorrarFuente();
    void Escribir(const CString& texto, int y);
};
