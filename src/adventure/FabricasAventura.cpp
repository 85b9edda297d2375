#include "FabricasAventura.h"

#include "CtrlBoton.h"
#include "CtrlImagen.h"
#include "CtrlScumm.h"
#include "GeneralFuntions.h"
#include "Idle.h"

namespace {

CControlador* CrearIdle(CIniFile* file, const char* seccion) { return new CCtrlIdle(file, seccion); }
CControlador* CrearCajaTexto(CIniFile* file, const char* seccion) { return new CCtrlScumm(file, seccion); }
CControlador* CrearBoton(CIniFile* file, const char* seccion) { return new CCtrlBoton(file, seccion); }
CControlador* CrearCursor(CIniFile* file, const char* seccion) { return new CCtrlCursor(file, seccion); }

// One row per kind. Each kind's own unit adds its row here when it is built.
const SFabricaAventura TablaFabricas[] = {
    {"IDLE", CrearIdle},
    {"LAYER", CrearIdle},
    {"staticLAYER", CrearIdle},
    {"CAJATEXTO", &CrearCajaTexto},
    {"BOTON", CrearBoton},
    {"CURSOR", CrearCursor},
    {nullptr, nullptr},
};

const SFabricaAventura* Buscar(const char* ctrl) {
    if (!ctrl) return nullptr;
    for (const SFabricaAventura& f : TablaFabricas)
        if (f.Ctrl && EqualsNoCase(f.Ctrl, ctrl)) return &f;
    return nullptr;
}

}  // namespace

CControlador* CFabricasAventura::Crear(const char* ctrl, CIniFile* file, const char* seccion) {
    const SFabricaAventura* f = Buscar(ctrl);
    return f && f->Crear ? f->Crear(file, seccion) : nullptr;
}

bool CFabricasAventura::Conoce(const char* ctrl) { return Buscar(ctrl) != nullptr; }
