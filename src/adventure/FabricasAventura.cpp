#include "FabricasAventura.h"

#include "GeneralFuntions.h"
#include "Inventario.h"
#include "Player.h"

namespace {

// One row per kind. Each kind's own unit adds its row here when it is built.
const SFabricaAventura TablaFabricas[] = {
    {"PLAYER", [](CIniFile* f, const char* s) -> CControlador* { return new CCtrlPlayer(f, s); }},
    {"PERSONAJE", [](CIniFile* f, const char* s) -> CControlador* { return new CCtrlPersonaje(f, s); }},
    {"INVENTARIO", [](CIniFile* f, const char* s) -> CControlador* { return new CCtrlInventario(f, s); }},
    {"POSPERSONAJE", [](CIniFile* f, const char* s) -> CControlador* { return new CCtrlPosPersonaje(f, s); }},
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
