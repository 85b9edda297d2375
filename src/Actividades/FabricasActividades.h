// Makers of the educational activities by the "Ctrl" keyword of their definition file's main
// section (compared ignoring case). A keyword with no maker makes nothing.
#pragma once

#include <string>

class CControlador;

struct SFabricaActividad {
    const char* Ctrl;
    CControlador* (*Crear)(const char* fichero, const char* seccion);
};

class CFabricasActividades {
public:
    // The activity of that keyword made from the file and its main section, or null.
    static CControlador* Crear(const char* ctrl, const char* fichero, const char* seccion);
    static bool Conoce(const char* ctrl);
    // Every keyword, in table order, joined by ", ".
    static std::string Nombres();
};
