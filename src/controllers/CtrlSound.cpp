/*
 * Plays a sound through a state machine. Init starts the clock and creates the owned CAudio once.
 * Update waits in ESPERANDO until Retardo milliseconds have passed, then plays the sound and moves
 * to SONANDO. From then on it asks to be removed when it has no audio or the sound has stopped,
 * and frees the audio first.
 */
#include "CtrlSound.h"

#include "Audio.h"
#include "CLstControladores.h"
#include "TiempoJuego.h"

CCtrlSound::CCtrlSound(const char* fichero, bool loop, int volumenRelativo, int retardo)
    : CControlador("GENERAL", nullptr),
      Retardo(retardo),
      TiempoInicio(0),
      IndLoop(loop),
      Fichero(fichero),
      pAudio(nullptr),
      VolumenRelativo(volumenRelativo),
      Estado(ESPERANDO) {}

CCtrlSound::~CCtrlSound() { BorrarSonido(); }

void CCtrlSound::BorrarSonido() {
    if (pAudio) pAudio->Stop();
    delete pAudio;
    pAudio = nullptr;
}

// Calling Init again restarts the delay and the waiting state but keeps the audio it already
// created.
EControladorResult CCtrlSound::Init() {
    TiempoInicio = MilisegundosDeJuego(pSystem);
    if (!pAudio && pSystem) {
        pAudio = new CAudio(pSystem, Fichero, -1);
        if (pLstControladores) pAudio->Init(&pLstControladores->MgrAudio);
        pAudio->SetVolumenRelativo(VolumenRelativo);
    }
    Estado = ESPERANDO;
    return CControlador::Init();
}

EControladorResult CCtrlSound::Update() {
    if (Estado == ESPERANDO) {
        // The test is strictly greater: with Retardo 0 the sound starts on the first update at
        // least 1 ms after Init, and a negative Retardo plays at once.
        if (MilisegundosDesde(pSystem, TiempoInicio) > Retardo) {
            if (pAudio) {
                pAudio->Play(IndLoop);
                pAudio->SetVolumenRelativo(VolumenRelativo);
            }
            Estado = SONANDO;
        }
        return CTRL_CONTINUAR;
    }
    // With no system at Init there is no audio, so the controller goes straight to removal once
    // the delay ends.
    if (!pAudio) return CTRL_ELIMINARME;
    if (pAudio->IsPlaying()) return CTRL_CONTINUAR;
    BorrarSonido();
    return CTRL_ELIMINARME;
}
