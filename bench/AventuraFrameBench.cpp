// The demo adventure's busiest frame (update, pre-render, render): the village with its
// background and idle layers, Lumo and Nilo drawn scaled by the floor's depth table, the text
// box showing a line, the inventory, the helper, the menu button and the cursor; beside the bare
// blits of the same pictures at their natural size (opaque copies in the screen's format, as the
// menu frame's benchmark makes them). The ratio of the two is the frame's overhead.
#include <benchmark/benchmark.h>

#include <SDL/SDL.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "BenchGame.h"
#include "OpaqueCopies.h"
#include "CLstControladores.h"
#include "CajaTexto.h"
#include "Capitulos.h"
#include "CtrlImagen.h"
#include "Expresion.h"
#include "MgrScripts.h"

namespace {

struct AventuraBench : BenchGame {
    std::unique_ptr<CLstControladores> Lst;
    std::vector<SOpaqueCopy> OpaqueCopies;

    AventuraBench() : BenchGame("aventura") {
        Mgr.Init(ENGINE_DEMO_DIR, "");
        Mgr.SetIdioma(0, "'es','common'");
        Mgr.SetIdioma(1, "'es','common'");
        Lst = std::make_unique<CLstControladores>();
        Lst->Init(&System);
        CExpresion::Context.LstVariables = &Lst->LstVariables;
        CExpresion::Context.System = &System;
        if (!Lst->pMgrScripts) {
            auto* mgr = new CCtrlMgrScripts();
            Lst->pMgrScripts = mgr;
            Lst->InsertarCtrl(mgr);
        }
        // The chapter started in the village, as a saved game there resumes it.
        Lst->InsertarCtrl(new CCtrlCapitulo("/aventura/lumo.TRAMOVELA", "Aventura", "aventura/village.TRAMOVELA", nullptr));
        SDL_WarpMouse(400, 560);  // over nothing
        for (int i = 0; i < 30; i++) Frame();  // the scene's autorun shows Nilo; pictures load
        CCajaTexto* caja = CCajaTexto::Buscar(Lst.get());
        if (!caja) abort();
        caja->SetText("¡Hola, Lumo! ¿Qué te trae por el pueblo?", 255, 228, 0, 0, 0, 0);
        for (int i = 0; i < 4; i++) Frame();
        OpaqueCopies = MakeOpaqueCopies(*Lst);
        // Background, flag, door, Lumo, Nilo, helper, inventory, menu button, text box, cursor.
        if (OpaqueCopies.size() < 9) abort();
    }
    ~AventuraBench() {
        FreeOpaqueCopies(OpaqueCopies);
        Lst.reset();
        CExpresion::Context = SExpresionContext();
    }


    void Frame() {
        Tick();
        Lst->Update();
        Lst->PreRender();
        Lst->Render();
    }
};

AventuraBench& Bench() {
    static AventuraBench bench;
    return bench;
}

void BM_AventuraVillageFrame(benchmark::State& state) {
    AventuraBench& b = Bench();
    for (auto _ : state) b.Frame();
    state.counters["pictures"] = (double)b.OpaqueCopies.size();
}

void BM_AventuraVillageOpaqueCopies(benchmark::State& state) {
    AventuraBench& b = Bench();
    SDL_Surface* screen = b.Raster.GetScreenSurface();
    for (auto _ : state)
        for (SOpaqueCopy& copy : b.OpaqueCopies) {
            SDL_Rect at = copy.At;
            benchmark::DoNotOptimize(SDL_BlitSurface(copy.Surface, nullptr, screen, &at));
        }
    state.counters["pictures"] = (double)b.OpaqueCopies.size();
}

BENCHMARK(BM_AventuraVillageFrame);
BENCHMARK(BM_AventuraVillageOpaqueCopies);

}  // namespace
