// Plays one sound file after a delay and removes itself when the sound has ended.
#pragma once

#include "Controlador.h"

class CAudio;

class CCtrlSound : public CControlador {
public:
    static constexpr int ESPERANDO = 0;
    static constexpr int SONANDO = 1;

    int Retardo;        // milliseconds before playing
    int TiempoInicio;   // game time in milliseconds at Init
    bool IndLoop;
    CString Fichero;
    CAudio* pAudio;     // owned
    int VolumenRelativo;  // percent
    int Estado;

    CCtrlSound(const char* fichero, bool loop, int volumenRelativo, int retardo);
    ~CCtrlSound() override;

    EControladorResult Init() override;
    EControladorResult Update() override;

private:
    void BorrarSonido();
};
