/*
 * Reads "mode,milliseconds,height,z" into a fade. Init creates the band surface, each Update sets
 * alpha from elapsed game time and refills the band, and Render blits it. Once the time is up the
 * waiter is told. A fade in then removes itself, while a fade out holds alpha 255. BorrarBanda
 * zeroes the handle, so Release and the destructor can both call it.
 */
#include "CtrlFade.h"

#include <algorithm>

#include "CLstControladores.h"
#include "Expresion.h"
#include "PatternScan.h"
#include "SDLRaster.h"
#include "TiempoJuego.h"

CCtrlFade::CCtrlFade(const char* descripcion, CControlador* espera)
    : CControlador("FADE", nullptr),
      Duracion(1000),
      TiempoInicio(0),
      Alto(466),
      IndFadeIn(0),
      pEspera(espera),
      Superficie(0),
      IndPausa(false),
      Alpha(0) {
    std::vector<SScanField> campos = ScanPattern(descripcion ? descripcion : "", "%[^,],%i,%i,%i");
    // Any mode other than "OUT", in any letter case, gives a fade in.
    IndFadeIn = EqualsNoCase(ScanText(campos, 0, "OUT"), "OUT") ? 0 : 1;
    Duracion = ScanNumber(campos, 1, 1000);
    // A band outside the screen or of no height is meaningless; keep it drawable.
    Alto = std::clamp(ScanNumber(campos, 2, 466), 1, ALTO_MAXIMO);
    ZOrder = ScanNumber(campos, 3, 4999);
    // Alpha starts where the ramp starts: 255 (opaque) for a fade in, 0 for a fade out. Init fills
    // the band with it before the first Update.
    Alpha = IndFadeIn ? 255 : 0;
}

CCtrlFade::~CCtrlFade() { BorrarBanda(); }

EControladorResult CCtrlFade::Init() {
    TiempoInicio = MilisegundosDeJuego(pSystem);
    if (pSystem && pSystem->pRaster && !Superficie)
        pSystem->pRaster->CreateSurface(Superficie, ANCHO_BANDA, Alto, 0, 0, 0, 128);
    Rellenar();
    return CControlador::Init();
}

int CCtrlFade::Release() {
    BorrarBanda();
    return CControlador::Release();
}

void CCtrlFade::BorrarBanda() {
    if (Superficie && pSystem && pSystem->pRaster) pSystem->pRaster->DeleteSurface(Superficie);
    Superficie = 0;
}

EControladorResult CCtrlFade::Update() {
    long long transcurrido = MilisegundosDesde(pSystem, TiempoInicio);
    // A fade of no length is complete at once.
    if (Duracion <= 0 || transcurrido > Duracion) {
        // The waiter is cleared before it is told, so a "Wait" sent during that call keeps its new
        // waiter, and later updates tell no one.
        CControlador* espera = pEspera;
        pEspera = nullptr;
        if (espera) espera->Mensajes(MSG_FINALIZADO, 0, this);
        if (IndFadeIn) return CTRL_ELIMINARME;
        Alpha = 255;
    } else {
        // Elapsed time is clamped at 0 and the product is kept in long long. Example: Duracion
        // 1000 and 500 ms elapsed give 500*254/1000 = 127, so a fade out shows 127 and a fade in
        // shows 128.
        int rampa = (int)(std::max(transcurrido, 0LL) * 254 / Duracion);
        Alpha = IndFadeIn ? 255 - rampa : rampa;
    }
    Rellenar();
    return CTRL_CONTINUAR;
}

void CCtrlFade::Rellenar() {
    if (Superficie && pSystem && pSystem->pRaster) pSystem->pRaster->SetAlpha(Superficie, AlphaBanda());
}

int CCtrlFade::Render(int render) {
    if (Superficie && pSystem && pSystem->pRaster) {
        RASTER_SBlitData blit;
        blit.Width = ANCHO_BANDA;
        blit.Height = Alto;
        pSystem->pRaster->Blit(Superficie, blit);
    }
    return CControlador::Render(render);
}

intptr_t CCtrlFade::Mensajes(int code, intptr_t param, CControlador* sender) {
    if (code != MSG_COMANDO) return 1;
    SCommand comando = SplitCommand(ParamATexto(param));
    if (comando.Is("Wait")) {
        pEspera = sender;  // a former waiter is replaced without being told
        return 0;
    }
    if (comando.Is("PauseEngine")) {
        // Pausing changes only the fill alpha. TiempoInicio is untouched, so the ramp jumps ahead
        // when the pause ends.
        IndPausa = CExpresion::Evaluate(comando.Args.c_str()) != 0;
        Rellenar();
        return 1;
    }
    return 1;
}
