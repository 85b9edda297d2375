// A black band over the top of the screen that fades in (black to clear) or out (clear to black)
// and tells its waiter once when the fade is complete. A fade in then removes itself; a fade out
// stays as an opaque band until something removes the controller named "FADE".
#pragma once

#include "Controlador.h"

class CCtrlFade : public CControlador {
public:
    static constexpr int ANCHO_BANDA = 800;
    static constexpr int ALTO_MAXIMO = 600;

    int Duracion;          // milliseconds
    int TiempoInicio;      // game time in milliseconds at Init
    int Alto;              // band height, 1 to ALTO_MAXIMO
    int IndFadeIn;         // 1 fade in, 0 fade out
    CControlador* pEspera;  // told with code 2 at the end, then forgotten
    unsigned Superficie;   // raster handle of the band, 0 when none
    bool IndPausa;         // "PauseEngine": drawn fully transparent, the clock runs on

    // description: "mode,milliseconds,height,z"; defaults "OUT", 1000, 466, 4999.
    CCtrlFade(const char* descripcion, CControlador* espera);
    // A suspended set dropped by a second "Dormir" is deleted without Release: the band goes too.
    ~CCtrlFade() override;

    EControladorResult Init() override;
    int Release() override;
    EControladorResult Update() override;
    int Render(int render) override;
    intptr_t Mensajes(int code, intptr_t param, CControlador* sender) override;

    // The ramp's alpha at the last update, and the alpha the band is filled with (0 while paused).
    int AlphaRampa() const { return Alpha; }
    int AlphaBanda() const { return IndPausa ? 0 : Alpha; }

private:
    int Alpha;

    void Rellenar();
    void BorrarBanda();
};
