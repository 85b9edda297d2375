// The dial of menus: shows a number through images named "0", "1", ... and turns one number at a
// time toward the number that scripts set with "Set/image=expression".
#pragma once

#include "CtrlImagen.h"

class CIniFile;

class CCtrlAstrolabio : public CCtrlImagen {
public:
    static constexpr float PAUSA_ENTRE_PASOS = 0.07f;  // seconds per number

    int Actual;         // the number shown
    int Objetivo;       // the number to reach
    float Espera;       // seconds until the next step
    bool IndArrancado;  // set by the first update: from then on the dial steps

    CCtrlAstrolabio(CIniFile* file, const char* section);

    EControladorResult Update() override;
    intptr_t Mensajes(int code, intptr_t param, CControlador* sender) override;

private:
    void Mostrar(int numero);
};
