// Test screen ("TEST"): shows "hola" in a text box of its own, made from the section
// "CAJATEXTO2", and ends only by the skip test. Every message is answered 0.
#pragma once

#include "Actividad.h"

class CCtrlScumm;

class CCtrlTest : public CCtrlActividad {
public:
    CCtrlScumm* pCajaTexto;  // the screen's own box; checked still live before each use

    CCtrlTest(const char* fichero, const char* seccion);
    ~CCtrlTest() override;

    EControladorResult Init() override;
    EControladorResult Update() override;
    intptr_t Mensajes(int code, intptr_t param, CControlador* sender) override;

    CCtrlScumm* Caja() const;
};
