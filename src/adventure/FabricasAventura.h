// Makers of the controllers that chapters and scenes build from their sections, keyed by the
// section's "Ctrl" kind (compared ignoring case). A kind with no maker makes nothing.
#pragma once

class CControlador;
class CIniFile;

struct SFabricaAventura {
    const char* Ctrl;
    CControlador* (*Crear)(CIniFile* file, const char* seccion);
};

class CFabricasAventura {
public:
    // The controller of that kind made from the open file's section, or null for a kind that is
    // not built.
    static CControlador* Crear(const char* ctrl, CIniFile* file, const char* seccion);
    static bool Conoce(const char* ctrl);
};
