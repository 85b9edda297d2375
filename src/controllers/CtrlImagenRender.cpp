// CCtrlImagen: drawing the image (pass 0) and its text (pass 1).
#include "CLstControladores.h"
#include "CtrlImagen.h"
#include "CtrlImagenDefs.h"
#include "Expresion.h"
#include "SDLRaster.h"
#include "System.h"

using namespace CtrlImagenDefs;

namespace {
const int ANCHO_PANTALLA = 800;
}

int CCtrlImagen::PreRender() {
    ActualizarBancos(BancoAct, true);
    return CControlador::PreRender();
}

int CCtrlImagen::NumRenders() {
    if (TextW > 0 && TextH > 0 && !Text.IsEmpty() && FontId != 0) {
        ZOrders[1] = ZText > 0 ? ZText : Saturar((long long)ZOrder + 1);
        return 2;
    }
    return 1;
}

int CCtrlImagen::Render(int render) {
    if (render == 0)
        RenderImagen();
    else if (render == 1 && NumRenders() == 2)
        RenderTexto();
    return CControlador::Render(render);
}

void CCtrlImagen::RenderImagen() {
    ActualizarBancos(BancoAct, true);
    CSDLRaster* raster = pSystem ? pSystem->pRaster : nullptr;
    if (IndOculta || !raster || !LstBancos.Is(BancoAct)) return;
    const SElemBanco& bank = LstBancos[BancoAct];
    if (!bank.LstImagenes.Is(ImagenAct)) return;
    const SElemLstImagenes& image = bank.LstImagenes[ImagenAct];
    if (!image.Superficie) return;

    const int scrollX = pLstControladores ? pLstControladores->ScrollX : 0;
    const int scrollY = pLstControladores ? pLstControladores->ScrollY : 0;
    // Both rules write the position and leave it so: the text pass and the controllers that
    // draw scrolled (restoring their position themselves) rely on it.
    if (CCtrlImagen* hooked = Enganchado()) {
        X = Saturar((long long)hooked->X - scrollX);
        Y = Saturar((long long)hooked->Y - scrollY);
    }
    if (Parallax != 100) X = Truncar(X - scrollX * (Parallax - 100.0) * 0.01);

    RASTER_SBlitData blit;
    blit.SrcX = image.OffsetX;
    blit.SrcY = 0;
    blit.Width = image.Ancho;
    blit.Height = image.Alto;
    blit.DstX = Truncar(X - DesplX * (double)Scale * 0.01);
    blit.DstY = Truncar(Y - DesplY * (double)Scale * 0.01);
    blit.ScaleX = Scale;
    blit.ScaleY = Scale;
    Ancho = image.Ancho;
    Alto = image.Alto;

    const float luz = Luz();
    if (luz < 0)
        raster->Blit(image.Superficie, blit);
    else
        raster->Blit(image.Superficie, blit, luz);
}

// The light factor for a light-affected image, or -1 for a plain blit. "SceneBrightness" is read
// as unsigned: a scene sets it from the text "100", whose integer is -1, which so means full light.
float CCtrlImagen::Luz() {
    if (EqualsNoCase("false", LightAffected) || EqualsNoCase("0", LightAffected)) return -1;
    if (!EqualsNoCase("true", LightAffected) && CExpresion(LightAffected).GetValue() == 0) return -1;
    if (!pLstControladores) return -1;
    const unsigned brillo = (unsigned)pLstControladores->LstVariables.Get("SceneBrightness");
    return (float)(brillo * 0.01);
}

void CCtrlImagen::RenderTexto() {
    CSDLRaster* raster = pSystem ? pSystem->pRaster : nullptr;
    if (!raster) return;
    const double escala = Scale * 0.01;
    RASTER_SBlitTextData& t = TextoRaster;
    t.X = Truncar(X + TextX * escala);
    t.Y = Truncar(Y + TextY * escala);
    t.Width = Truncar(TextW * escala);
    t.Height = Truncar(TextH * escala);
    t.AlingH = AlignH;
    t.AlingV = AlignV;
    t.Color.r = (Uint8)ColorR;
    t.Color.g = (Uint8)ColorG;
    t.Color.b = (Uint8)ColorB;
    t.IndBold = false;
    t.IndItalic = false;
    if (strcmp(t.Texto.c_str(), Text.c_str()) != 0) t.Texto = Text;

    if (MinWidthText > 0) {
        // Widened: a scaled box of data can be as wide as an int.
        long long x = t.X;
        if (t.Width < MinWidthText) {
            const long long diferencia = (long long)MinWidthText - t.Width;
            if (AlignH == BLITTEXT_ALING::CENTER)
                x -= diferencia / 2;
            else if (AlignH == BLITTEXT_ALING::RIGHT)
                x -= diferencia;
            t.Width = MinWidthText;
        }
        // A minimum-width box stays on the screen.
        if (x < 0) {
            x = 0;
            t.AlingH = BLITTEXT_ALING::LEFT;
        }
        if (x + t.Width > ANCHO_PANTALLA - 1) {
            x = (long long)ANCHO_PANTALLA - t.Width;
            t.AlingH = BLITTEXT_ALING::RIGHT;
        }
        t.X = Saturar(x);
    }
    raster->BlitText(FontId, t, true);
}
