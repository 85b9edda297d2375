/*
 * Maps each activity keyword to a maker that builds that activity from its definition file and
 * main section. Every lookup walks one fixed table, compares keywords ignoring case and stops at
 * the first match. The closing null row only ends the table, and every walk skips it.
 */
#include "FabricasActividades.h"

#include "Arrastrar.h"
#include "Cartas.h"
#include "Encasillar.h"
#include "Escoger.h"
#include "Generica.h"
#include "GeneralFuntions.h"
#include "Test.h"
#include "Topos.h"
#include "Trivial.h"

namespace {

// One instantiation per activity type, so every row can hold a plain function pointer with the
// same signature.
template <class T>
CControlador* Hacer(const char* fichero, const char* seccion) {
    return new T(fichero, seccion);
}

// One row per keyword. Each activity's own unit adds its row here when it is built.
const SFabricaActividad TablaFabricas[] = {
    {"D&D", Hacer<CCtrlArrastrar>},
    {"CARTAS", Hacer<CCtrlCartas>},
    {"ENCASILLAR", Hacer<CCtrlEncasillar>},
    {"TRIVIAL", Hacer<CCtrlTrivial>},
    {"TRO1", Hacer<CCtrlEscoger>},
    {"TRO2", Hacer<CCtrlEscoger>},
    {"TOPOS", Hacer<CCtrlTopos>},
    {"GENERICA", Hacer<CCtrlActGenerica>},
    {"TEST", Hacer<CCtrlTest>},
    {nullptr, nullptr},
};

// A null keyword finds nothing and never reaches the comparison.
const SFabricaActividad* Buscar(const char* ctrl) {
    if (!ctrl) return nullptr;
    for (const SFabricaActividad& f : TablaFabricas)
        if (f.Ctrl && EqualsNoCase(f.Ctrl, ctrl)) return &f;
    return nullptr;
}

}  // namespace

CControlador* CFabricasActividades::Crear(const char* ctrl, const char* fichero, const char* seccion) {
    const SFabricaActividad* f = Buscar(ctrl);
    // A missing row and a row without a maker both give null, so the caller only has to check the
    // result.
    return f && f->Crear ? f->Crear(fichero, seccion) : nullptr;
}

bool CFabricasActividades::Conoce(const char* ctrl) { return Buscar(ctrl) != nullptr; }

std::string CFabricasActividades::Nombres() {
    std::string nombres;
    for (const SFabricaActividad& f : TablaFabricas)
        if (f.Ctrl) nombres += (nombres.empty() ? "" : ", ") + std::string(f.Ctrl);
    return nombres;
}
