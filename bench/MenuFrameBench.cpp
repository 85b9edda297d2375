// One frame (update, pre-render, render) of the demo's main menu with the mouse over a button:
// drawn by the raster's own loops with its scale cache, and as before them (SDL's blits, scaled
// copies made afresh), beside the sum of opaque SDL copies of the pictures that frame draws.
#include <benchmark/benchmark.h>

#include <SDL/SDL.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "BenchGame.h"
#include "ContadorAsignaciones.h"
#include "OpaqueCopies.h"
#include "CLstControladores.h"
#include "CtrlImagen.h"
#include "Expresion.h"
#include "Menus.h"

namespace {

struct MenuBench : BenchGame {
    std::unique_ptr<CLstControladores> Lst;
    std::vector<SOpaqueCopy> OpaqueCopies;

    MenuBench() : BenchGame("menu") {
        JugarDemo();
        Lst = NewList();
        Lst->InsertarCtrl(new CCtrlMenu("/menus/main.TRAMOVELA", "MainMenu"));
        SDL_WarpMouse(400, 220);  // over Play
        for (int i = 0; i < 4; i++) Frame();
        OpaqueCopies = MakeOpaqueCopies(*Lst);
        if (OpaqueCopies.size() < 6) abort();  // background, title, four buttons
    }
    ~MenuBench() {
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

    void UseSdl(bool sdl) {
        Raster.IndOwnBlits = !sdl;
        Raster.ScaleCache.SetMaxBytes(sdl ? 0 : CScaleCache::DefaultMaxBytes);
    }
};

MenuBench& Bench() {
    static MenuBench bench;
    return bench;
}

void BM_MainMenuFrame(benchmark::State& state) {
    MenuBench& b = Bench();
    b.UseSdl(false);
    b.Frame();
    const long long before = AsignacionesHechas();
    for (auto _ : state) b.Frame();
    state.counters["allocs/frame"] = (double)(AsignacionesHechas() - before) / (double)state.iterations();
}

void BM_MainMenuFrameSdl(benchmark::State& state) {
    MenuBench& b = Bench();
    b.UseSdl(true);
    for (auto _ : state) b.Frame();
    b.UseSdl(false);
}

void BM_MainMenuOpaqueCopies(benchmark::State& state) {
    MenuBench& b = Bench();
    SDL_Surface* screen = b.Raster.GetScreenSurface();
    for (auto _ : state)
        for (SOpaqueCopy& copy : b.OpaqueCopies) {
            SDL_Rect at = copy.At;
            benchmark::DoNotOptimize(SDL_BlitSurface(copy.Surface, nullptr, screen, &at));
        }
    state.counters["pictures"] = (double)b.OpaqueCopies.size();
}

BENCHMARK(BM_MainMenuFrame);
BENCHMARK(BM_MainMenuFrameSdl);
BENCHMARK(BM_MainMenuOpaqueCopies);

}  // namespace
