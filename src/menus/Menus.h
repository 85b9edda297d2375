// Menu screens: the full-screen menu activity, whose sections become widgets and scripts.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "CtrlBaseActividad.h"
#include "Script.h"

class CIniFile;

class CCtrlMenu : public CCtrlBaseActividad {
public:
    std::unique_ptr<CScript> AutoRun;  // the menu section's "AutoRun", compiled afresh by each Init
    CLst<CScript> LstScripts;          // the SCRIPT sections, in file order

    CCtrlMenu(const char* fichero, const char* seccion);
    ~CCtrlMenu() override;

    EControladorResult Init() override;
    int Release() override;
    EControladorResult Update() override;
    // A menu never reports back: whoever sends it a command waits for good.
    intptr_t Mensajes(int code, intptr_t param, CControlador* sender) override;

private:
    void CrearHijos(CIniFile& file);
    // The widget a section's "Ctrl" names, or null for a kind this menu does not make.
    CControlador* CrearWidget(CIniFile& file, const char* seccion, const std::string& ctrl);
    void Ejecuta(CScript& script);

    std::vector<unsigned long long> CopiasScripts;  // the copy of each SCRIPT section pushed last
};
