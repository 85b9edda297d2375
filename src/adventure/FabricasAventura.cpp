/*
 * Maps a section's controller kind word to a maker that builds the matching controller from an
 * open settings file and section name. A fixed table pairs each kind with its maker. Buscar walks
 * that table, and both Crear and Conoce go through it, so Conoce is true for exactly the kinds
 * Crear can build. IDLE, LAYER and staticLAYER all build the same idle element.
 */
#include "FabricasAventura.h"

#include "Ayudante.h"
#include "CtrlBoton.h"
#include "CtrlImagen.h"
#include "CtrlScumm.h"
#include "GeneralFuntions.h"
#include "Idle.h"
#include "Inventario.h"
#include "Player.h"

namespace {

// Each maker passes the file and section straight to its controller's constructor and returns a
// newly allocated controller.
CControlador* CrearCajaTexto(CIniFile* file, const char* seccion) { return new CCtrlScumm(file, seccion); }
CControlador* CrearAyudante(CIniFile* file, const char* seccion) { return new CCtrlAyudante(file, seccion); }
CControlador* CrearAyudantePersonaje(CIniFile* file, const char* seccion) {
    return new CCtrlAyudantePersonaje(file, seccion);
}
CControlador* CrearIdle(CIniFile* file, const char* seccion) { return new CCtrlIdle(file, seccion); }
CControlador* CrearBoton(CIniFile* file, const char* seccion) { return new CCtrlBoton(file, seccion); }
CControlador* CrearCursor(CIniFile* file, const char* seccion) { return new CCtrlCursor(file, seccion); }
CControlador* CrearPlayer(CIniFile* file, const char* seccion) { return new CCtrlPlayer(file, seccion); }
CControlador* CrearPersonaje(CIniFile* file, const char* seccion) { return new CCtrlPersonaje(file, seccion); }
CControlador* CrearInventario(CIniFile* file, const char* seccion) { return new CCtrlInventario(file, seccion); }
CControlador* CrearPosPersonaje(CIniFile* file, const char* seccion) { return new CCtrlPosPersonaje(file, seccion); }

// One row per kind. Each kind's own unit adds its row here when it is built.
const SFabricaAventura TablaFabricas[] = {
    {"CAJATEXTO", &CrearCajaTexto},
    {"HELPER", &CrearAyudante},
    {"AYUDANTEPERSONAJE", &CrearAyudantePersonaje},
    {"IDLE", CrearIdle},
    {"LAYER", CrearIdle},
    {"staticLAYER", CrearIdle},
    {"BOTON", CrearBoton},
    {"CURSOR", CrearCursor},
    {"PLAYER", CrearPlayer},
    {"PERSONAJE", CrearPersonaje},
    {"INVENTARIO", CrearInventario},
    {"POSPERSONAJE", CrearPosPersonaje},
    {nullptr, nullptr},
};

const SFabricaAventura* Buscar(const char* ctrl) {
    if (!ctrl) return nullptr;
    for (const SFabricaAventura& f : TablaFabricas)
        if (f.Ctrl && EqualsNoCase(f.Ctrl, ctrl)) return &f;
    return nullptr;
}

}  // namespace

// Null for a null or unknown kind; otherwise whatever the row's maker returns.
CControlador* CFabricasAventura::Crear(const char* ctrl, CIniFile* file, const char* seccion) {
    const SFabricaAventura* f = Buscar(ctrl);
    return f && f->Crear ? f->Crear(file, seccion) : nullptr;
}

bool CFabricasAventura::Conoce(const char* ctrl) { return Buscar(ctrl) != nullptr; }
