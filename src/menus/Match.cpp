/*
 * Builds one saved-game slot from its saved file. The constructor places the box and, when the
 * section marks a saved game, looks up the level label in the selector's list and formats the save
 * date. Init creates the labels' font, and Release and the destructor delete it. Render draws the
 * inherited image and then two centred text lines under the box. An empty slot draws nothing.
 */
#include "Match.h"

#include <algorithm>
#include <climits>

#include "IniFile.h"
#include "SDLRaster.h"
#include "System.h"
#include "WidgetComun.h"
#include "WidgetKeys.h"

CCtrlMatch::CCtrlMatch(CIniFile* savedFile, const char* section, int x, int y, int z, int w, int h,
                       CLst<SElemLevelText>* levels, const char* dateFormat, int r, int g, int b)
    : CCtrlImagen(savedFile, section, 0, 0, 300),
      BoxX(x),
      BoxY(y),
      BoxW(w),
      BoxH(h),
      FontHandle(0),
      pLstLevelTexts(levels),
      DateFormat(dateFormat),
      LevelId(-1),
      ColorR(r),
      ColorG(g),
      ColorB(b),
      IndOcupado(false) {
    // The integer and float positions are set together, so both start at the box's corner.
    X = x;
    fX = (float)x;
    Y = y;
    fY = (float)y;
    ZOrder = z;
    if (savedFile && section) LeerPartida(*savedFile, section);
}

CCtrlMatch::~CCtrlMatch() { BorrarFuente(); }

void CCtrlMatch::LeerPartida(CIniFile& file, const char* section) {
    const char* ctrl = file.FindValue(section, "Ctrl");
    IndOcupado = ctrl && CString(ctrl) == "SavedMatch";
    if (!IndOcupado) return;
    LevelId = file.ReadInteger(section, "LevelText", -1);
    // The first label whose Number matches wins; with no match or no list, LevelTexto stays empty.
    for (int i = 0; pLstLevelTexts && i < pLstLevelTexts->Count; i++) {
        if ((*pLstLevelTexts)[i].Number != LevelId) continue;
        LevelTexto = (*pLstLevelTexts)[i].Texto;
        break;
    }
    FechaTexto = FormatearFecha(DateFormat, LeerFecha(file.FindValue(section, "Date")));
}

void CCtrlMatch::BorrarFuente() {
    if (FontHandle && pSystem && pSystem->pRaster) pSystem->pRaster->Delete_Font(FontHandle);
    FontHandle = 0;
}

EControladorResult CCtrlMatch::Init() {
    // Any font left from an earlier Init is deleted first, so repeated Init calls hold one handle
    // at a time.
    BorrarFuente();
    if (pSystem && pSystem->pRaster) {
        RASTER_SFontData data;
        data.Size = 12;
        data.FontName = "comic";
        std::string ruta = RutaFuente(pSystem, "comic.ttf");
        // Only an occupied slot shows text; the selector's definition names where it was asked for.
        const CCtrlImagen* selector = dynamic_cast<const CCtrlImagen*>(pPadre);
        if (IndOcupado && selector)
            pSystem->pRaster->CreateFontFromFile(ruta.c_str(), FontHandle, data, selector->OrigenEnLog(),
                                                 "the saved-game slots ask for this name in the fonts folder of "
                                                 "game.cfg and show no level labels or dates without it");
        else
            pSystem->pRaster->CreateFontFromFile(ruta.c_str(), FontHandle, data);
    }
    return CCtrlImagen::Init();
}

int CCtrlMatch::Release() {
    BorrarFuente();
    return CCtrlImagen::Release();
}

void CCtrlMatch::Escribir(const CString& texto, int y) {
    RASTER_SBlitTextData data;
    data.X = BoxX;
    data.Y = y;
    data.Width = BoxW;
    data.Height = 40;
    data.Color = {(Uint8)ColorR, (Uint8)ColorG, (Uint8)ColorB, 0};
    data.AlingH = BLITTEXT_ALING::CENTER;
    data.AlingV = BLITTEXT_ALING::TOP;
    data.Texto = texto;
    // Only Render calls this, after it has checked pSystem and pRaster.
    pSystem->pRaster->BlitText(FontHandle, data, true);
}

int CCtrlMatch::Render(int render) {
    if (!IndOcupado) return 0;
    CCtrlImagen::Render(render);
    if (render != 0 || !pSystem || !pSystem->pRaster) return 0;
    // The box comes from data: kept from overflowing.
    int bajo = (int)std::clamp<long long>((long long)BoxY + BoxH, INT_MIN, INT_MAX - 15);
    Escribir(LevelTexto, bajo);
    Escribir(FechaTexto, bajo + 15);
    return 0;
}
