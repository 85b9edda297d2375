// Lets a script wait a number of milliseconds: reports "finished" to its waiter once the time is
// up, then removes itself.
#pragma once

#include "Controlador.h"

class CCtrlDelay : public CControlador {
public:
    int Duracion;       // milliseconds to wait
    int TiempoInicio;   // game time in milliseconds at Init
    CControlador* pEspera;  // told with code 2; may be null

    CCtrlDelay(int milisegundos, CControlador* espera);

    EControladorResult Init() override;
    EControladorResult Update() override;
};
