// The scene's and the chapter's per-frame work. A scene with 100 hotspots among 500 controllers,
// the mouse moving over none of them, against the 100 bare hot-area tests it must make anyway:
// the player, the text box and the inventory are kept between frames, not searched by name, and
// the frame allocates nothing of its own. A chapter with 20 disabled SCRIPT sections against a
// menu with the same sections: the same loop.
#include <benchmark/benchmark.h>

#include <SDL/SDL.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <new>
#include <string>

#include "AllocCounter.h"
#include "BenchGame.h"
#include "CLstControladores.h"
#include "Capitulos.h"
#include "Escenas.h"
#include "Expresion.h"
#include "Menus.h"
#include "MgrScripts.h"


namespace {

const int NumHotspots = 100;
const int NumCtrls = 500;

struct EscenaBench : BenchGame {
    std::unique_ptr<CLstControladores> Lst;
    CCtrlEscenas* Escena = nullptr;

    EscenaBench() : BenchGame("escena") {
        std::ofstream def(Defs / "room.TRAMOVELA");
        def << "[FileInfo]\nMain=Room\n[Room]\nCtrl=ESCENA\n";
        // Hotspots in the top half of the screen; the mouse moves in the bottom half.
        for (int i = 0; i < NumHotspots; i++) {
            int x = (i % 10) * 80, y = (i / 10) * 30;
            def << "[H" << i << "]\nCtrl=SCRIPT\nHotArea(0)=(" << x << "," << y << "," << x + 60 << "," << y + 20
                << ")\nScript(1)=\"Clicked=" << i << "\"\n";
        }
        def.close();
        Lst = NewList();
        CExpresion::Context.System = &System;
        auto* mgr = new CCtrlMgrScripts();
        Lst->pMgrScripts = mgr;
        Lst->InsertarCtrl(mgr);
        Lst->InsertarCtrl(new CControlador("Player", nullptr));  // answers 1: control on
        Lst->NombrePlayer = "Player";
        Lst->ScrollX = 0;
        Escena = new CCtrlEscenas("defs/room.TRAMOVELA", "Room", true);
        Lst->InsertarCtrl(Escena);
        while (Lst->NumControladores < NumCtrls) Lst->InsertarCtrl(new CControlador("Other", nullptr));
    }
    ~EscenaBench() {
        Lst.reset();
        CExpresion::Context = SExpresionContext();
    }

    void Mueve(int i) {
        SDL_WarpMouse((Uint16)(i % 800), (Uint16)(400 + i % 150));
        SDL_PumpEvents();
    }
};

void BM_EscenaUpdate(benchmark::State& state) {
    EscenaBench bench;
    int i = 0;
    long antes = 0, frames = 0, asignaciones = 0;
    for (auto _ : state) {
        bench.Mueve(i++);
        antes = AllocCounter::Count();
        bench.Escena->Update();
        asignaciones += AllocCounter::Count() - antes;
        frames++;
    }
    state.counters["allocs_per_frame"] = frames ? (double)asignaciones / frames : 0;
}
BENCHMARK(BM_EscenaUpdate);

// The hot-area tests alone: every hotspot script asked whether the pointer is inside.
void BM_EscenaSoloHotAreas(benchmark::State& state) {
    EscenaBench bench;
    int i = 0;
    long antes = 0, frames = 0, asignaciones = 0;
    for (auto _ : state) {
        bench.Mueve(i);
        int x = i % 800, y = 400 + i % 150;
        i++;
        antes = AllocCounter::Count();
        for (int s = 0; s < bench.Escena->LstScripts.Count; s++)
            benchmark::DoNotOptimize(bench.Escena->LstScripts[s].IsInside(x, y));
        asignaciones += AllocCounter::Count() - antes;
        frames++;
    }
    state.counters["allocs_per_frame"] = frames ? (double)asignaciones / frames : 0;
}
BENCHMARK(BM_EscenaSoloHotAreas);

// ---------------------------------------------------------------------------------------------

const int NumScripts = 20;

struct ActividadBench : BenchGame {
    std::unique_ptr<CLstControladores> Lst;
    CControlador* Actividad = nullptr;

    ActividadBench(const char* ctrl, bool capitulo) : BenchGame(std::string("act_") + ctrl) {
        std::ofstream def(Defs / "act.TRAMOVELA");
        def << "[FileInfo]\nMain=Act\n[Act]\nCtrl=" << ctrl << "\n";
        for (int i = 0; i < NumScripts; i++)
            def << "[S" << i << "]\nCtrl=SCRIPT\nEnabled=Armed==" << i + 1 << "\nScript(1)=\"Armed=0\"\n";
        def.close();
        Lst = NewList();
        CExpresion::Context.System = &System;
        Lst->LstVariables.Set("Armed", 0);
        if (capitulo)
            Actividad = new CCtrlCapitulo("defs/act.TRAMOVELA", "Act", nullptr, nullptr);
        else
            Actividad = new CCtrlMenu("defs/act.TRAMOVELA", "Act");
        Lst->InsertarCtrl(Actividad);
    }
    ~ActividadBench() {
        Lst.reset();
        CExpresion::Context = SExpresionContext();
    }
};

void BM_CapituloUpdate(benchmark::State& state) {
    ActividadBench bench("CAPITULO", true);
    for (auto _ : state) {
        bench.Tick();
        benchmark::DoNotOptimize(bench.Actividad->Update());
    }
}
BENCHMARK(BM_CapituloUpdate);

void BM_MenuUpdateMismosScripts(benchmark::State& state) {
    ActividadBench bench("MENU", false);
    for (auto _ : state) {
        bench.Tick();
        benchmark::DoNotOptimize(bench.Actividad->Update());
    }
}
BENCHMARK(BM_MenuUpdateMismosScripts);

}  // namespace
