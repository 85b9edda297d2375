// A character's update standing (alone and with a linked shadow), in the middle of a leg (a full
// path search) and exactly on a leg end (the search's leg cache); a 10-cell walk on a small and on
// a large floor; the inventory's re-evaluation of 30 unchanged objects beside the 30 expressions
// alone. Standing and walking frames report the allocations they make.
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <string>

#include "BenchGame.h"
#include "CLstControladores.h"
#include "ContadorAsignaciones.h"
#include "Expresion.h"
#include "IniFile.h"
#include "Inventario.h"
#include "Personaje.h"

namespace {

class PersonajeBench : public CCtrlPersonaje {
public:
    using CCtrlPersonaje::CCtrlPersonaje;
    using CCtrlPersonaje::Estado;
};

std::string Suelo(int ancho, int alto) {
    std::string s = "[Suelo]\nWidth=" + std::to_string(ancho) + "\nHeight=" + std::to_string(alto) + "\n";
    for (int r = 0; r < alto; r++) s += "Mask(" + std::to_string(r) + ")=" + std::string((size_t)ancho, '0') + "\n";
    return s;
}

struct PersonajeGame : BenchGame {
    std::unique_ptr<CLstControladores> Lst;
    std::unique_ptr<CIniFile> File;
    PersonajeBench* P = nullptr;

    // With a shadow linked, the character hands every frame's image on to it.
    PersonajeGame(int ancho, int alto, bool sombra = false) : BenchGame("personaje") {
        std::string def = "[FileInfo]\nMain=bench\n[Sombra]\nImg(Quieto_0)=s(0), t(100)\n"
                          "[Pepe]\nFootPos=(110,450,0)\n";
        if (sombra) def += "ImagesLink=\"Sombra\"\n";
        for (int d = 0; d < 8; d++) {
            def += "Img(Walk_" + std::to_string(d) + ")=s(0,0,0,0), Inc(5,0), t(100)\n";
            def += "Img(Quieto_" + std::to_string(d) + ")=s(0,0), t(100)\n";
        }
        std::ofstream(Defs / "p.TRAMOVELA") << def << Suelo(ancho, alto);
        Lst = NewList();
        File = std::make_unique<CIniFile>("defs/p.TRAMOVELA", TIPO_RECURSO);
        Lst->MgrSuelo.DefineFromIniFile(File.get(), "Suelo", nullptr);
        if (sombra) Lst->InsertarCtrl(new CCtrlImagen(File.get(), "Sombra", 0, 0, 0));
        P = new PersonajeBench(File.get(), "Pepe");
        Lst->InsertarCtrl(P);
        for (int i = 0; i < 4; i++) Frame();
    }
    ~PersonajeGame() {
        Lst.reset();
        CExpresion::Context = SExpresionContext();
    }

    void Frame() {
        Tick();
        Lst->MgrSuelo.Update();
        P->Update();
    }
    void Command(const char* text) { P->Mensajes(MSG_COMANDO, CControlador::TextoAParam(text), nullptr); }
};

void ReportAllocations(benchmark::State& state, long long before) {
    state.counters["allocs_per_frame"] =
        benchmark::Counter((double)(AsignacionesHechas() - before) / (double)state.iterations());
}

void BM_PersonajeQuieto(benchmark::State& state) {
    PersonajeGame g(40, 30);
    const long long before = AsignacionesHechas();
    for (auto _ : state) g.Frame();
    ReportAllocations(state, before);
}
BENCHMARK(BM_PersonajeQuieto);

void BM_PersonajeQuietoConSombra(benchmark::State& state) {
    PersonajeGame g(40, 30, true);
    const long long before = AsignacionesHechas();
    for (auto _ : state) g.Frame();
    ReportAllocations(state, before);
}
BENCHMARK(BM_PersonajeQuietoConSombra);

// Every frame starts again from the same mid-leg point: no leg end, so the search runs in full.
void BM_PersonajeMedioTramo(benchmark::State& state) {
    PersonajeGame g(40, 30);
    g.Command("GoTo/710,450,-1");
    g.Frame();
    const float x = g.P->fX, y = g.P->fY;
    const long long before = AsignacionesHechas();
    for (auto _ : state) {
        g.P->fX = x + 3;
        g.P->fY = y;
        g.P->Estado = CCtrlPersonaje::ANDANDO;
        g.Lst->MgrSuelo.Update();
        g.P->Update();
    }
    ReportAllocations(state, before);
}
BENCHMARK(BM_PersonajeMedioTramo);

// At a leg end with no time passing: the next leg comes from the cache and no step is due.
void BM_PersonajeFinDeTramo(benchmark::State& state) {
    PersonajeGame g(40, 30);
    g.Command("GoTo/710,450,-1");
    g.Frame();
    const long long before = AsignacionesHechas();
    for (auto _ : state) {
        g.P->fX = 110;
        g.P->fY = 450;
        g.P->Estado = CCtrlPersonaje::FIN_DE_TRAMO;
        g.Lst->MgrSuelo.Update();
        g.P->Update();
    }
    ReportAllocations(state, before);
}
BENCHMARK(BM_PersonajeFinDeTramo);

// A whole 10-cell walk, from the order to standing again.
void BM_PersonajePaseo(benchmark::State& state) {
    PersonajeGame g((int)state.range(0), (int)state.range(1));
    for (auto _ : state) {
        g.Command("Set/POS=(110,450,2)");
        g.Command("GoTo/310,450,-1");
        int frames = 0;
        do {
            g.Frame();
        } while (g.P->Estado != CCtrlPersonaje::QUIETO && ++frames < 10000);
    }
}
BENCHMARK(BM_PersonajePaseo)->Args({40, 30})->Args({200, 80});

// ---------------------------------------------------------------------------------------------

const int NumObjetos = 30;

struct InventarioGame : BenchGame {
    std::unique_ptr<CLstControladores> Lst;
    CCtrlInventario* Inv = nullptr;
    std::vector<std::string> Expresiones;

    InventarioGame() : BenchGame("inventario") {
        std::string def = "[FileInfo]\nMain=bench\n[Inventario]\nAcceptSel=true\n";
        for (int i = 0; i < 8; i++) def += "Box" + std::to_string(i) + "=(" + std::to_string(i * 60) + ",540)\n";
        for (int i = 0; i < NumObjetos; i++) {
            Expresiones.push_back("Tiene" + std::to_string(i) + "==1");
            def += "Object" + std::to_string(i) + "=(Obj" + std::to_string(i) + "," + Expresiones.back() + ")\n";
        }
        std::ofstream(Defs / "inv.TRAMOVELA") << def;
        Lst = NewList();
        for (int i = 0; i < NumObjetos; i++) Lst->LstVariables.Set(("Tiene" + std::to_string(i)).c_str(), i % 4 == 0);
        CIniFile file("defs/inv.TRAMOVELA", TIPO_RECURSO);
        Inv = new CCtrlInventario(&file, "Inventario");
        Lst->InsertarCtrl(Inv);
    }
    ~InventarioGame() {
        Lst.reset();
        CExpresion::Context = SExpresionContext();
    }
};

void BM_InventarioCambiaVariable(benchmark::State& state) {
    InventarioGame g;
    for (auto _ : state) g.Inv->CambiaVariable("Otra", 1, -1, -1);
}
BENCHMARK(BM_InventarioCambiaVariable);

void BM_InventarioSoloExpresiones(benchmark::State& state) {
    InventarioGame g;
    const long long before = AsignacionesHechas();
    for (auto _ : state)
        for (const std::string& e : g.Expresiones) benchmark::DoNotOptimize(CExpresion::Evaluate(e.c_str()));
    ReportAllocations(state, before);
}
BENCHMARK(BM_InventarioSoloExpresiones);

}  // namespace
