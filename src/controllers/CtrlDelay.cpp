/*
 * Waits a number of game milliseconds counted from Init, then tells its waiter MSG_FINALIZADO once
 * and asks to be removed.
 */
#include "CtrlDelay.h"

#include "CLstControladores.h"
#include "TiempoJuego.h"

CCtrlDelay::CCtrlDelay(int milisegundos, CControlador* espera)
    : CControlador("GENERAL", nullptr), Duracion(milisegundos), TiempoInicio(0), pEspera(espera) {}

EControladorResult CCtrlDelay::Init() {
    TiempoInicio = MilisegundosDeJuego(pSystem);
    return CControlador::Init();
}

EControladorResult CCtrlDelay::Update() {
    // With <=, a duration of 0 still lasts until the clock moves past the start.
    if (MilisegundosDesde(pSystem, TiempoInicio) <= Duracion) return CTRL_CONTINUAR;
    if (pEspera) pEspera->Mensajes(MSG_FINALIZADO, 0, this);
    pEspera = nullptr;
    return CTRL_ELIMINARME;
}
