#include "FabricasActividades.h"

#include "GeneralFuntions.h"

namespace {

// One row per keyword. Each activity's own unit adds its row here when it is built.
const SFabricaActividad TablaFabricas[] = {
    {nullptr, nullptr},
};

const SFabricaActividad* Buscar(const char* ctrl) {
    if (!ctrl) return nullptr;
    for (const SFabricaActividad& f : TablaFabricas)
        if (f.Ctrl && EqualsNoCase(f.Ctrl, ctrl)) return &f;
    return nullptr;
}

}  // namespace

CControlador* CFabricasActividades::Crear(const char* ctrl, const char* fichero, const char* seccion) {
    const SFabricaActividad* f = Buscar(ctrl);
    return f && f->Crear ? f->Crear(fichero, seccion) : nullptr;
}

bool CFabricasActividades::Conoce(const char* ctrl) { return Buscar(ctrl) != nullptr; }
