// One frame (update, pre-render, render) of the demo's main menu with the mouse over a button:
// drawn by the raster's own loops with its scale cache, and as before them (SDL's blits, scaled
// copies made afresh), beside the sum of opaque SDL copies of the pictures that frame draws.
#include <benchmark/benchmark.h>

#include <SDL/SDL.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "BenchGame.h"
#include "CLstControladores.h"
#include "CtrlImagen.h"
#include "Expresion.h"
#include "Menus.h"

namespace {

struct MenuBench : BenchGame {
    std::unique_ptr<CLstControladores> Lst;
    struct SCopy {
        SDL_Surface* Surface;
        SDL_Rect At;
    };
    std::vector<SCopy> OpaqueCopies;

    MenuBench() : BenchGame("menu") {
        Mgr.Init(ENGINE_DEMO_DIR, "");
        Mgr.SetIdioma(0, "'es','common'");
        Lst = std::make_unique<CLstControladores>();
        Lst->Init(&System);
        CExpresion::Context.LstVariables = &Lst->LstVariables;
        Lst->InsertarCtrl(new CCtrlMenu("/menus/main.TRAMOVELA", "MainMenu"));
        SDL_WarpMouse(400, 220);  // over Play
        for (int i = 0; i < 4; i++) Frame();
        MakeOpaqueCopies();
        if (OpaqueCopies.size() < 6) abort();  // background, title, four buttons
    }
    ~MenuBench() {
        for (SCopy& copy : OpaqueCopies) SDL_FreeSurface(copy.Surface);
        Lst.reset();
        CExpresion::Context = SExpresionContext();
    }

    // An opaque surface in the screen's format for every picture the frame shows, where it shows.
    void MakeOpaqueCopies() {
        for (int i = 0; i < Lst->NumControladores; i++) {
            auto* c = dynamic_cast<CCtrlImagen*>(Lst->Controladores[i]);
            if (!c || !c->LstBancos.Is(c->BancoAct)) continue;
            const auto& images = c->LstBancos[c->BancoAct].LstImagenes;
            if (!images.Is(c->ImagenAct) || !images[c->ImagenAct].Superficie) continue;
            int w = 0, h = 0;
            Raster.GetSurfaceDim(images[c->ImagenAct].Superficie, w, h);
            SDL_Surface* rgb = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, 0xFF0000, 0xFF00, 0xFF, 0);
            SDL_Surface* copy = SDL_DisplayFormat(rgb);
            SDL_FreeSurface(rgb);
            if (copy) OpaqueCopies.push_back({copy, {(Sint16)c->X, (Sint16)c->Y, 0, 0}});
        }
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
    for (auto _ : state) b.Frame();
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
        for (MenuBench::SCopy& copy : b.OpaqueCopies) {
            SDL_Rect at = copy.At;
            benchmark::DoNotOptimize(SDL_BlitSurface(copy.Surface, nullptr, screen, &at));
        }
    state.counters["pictures"] = (double)b.OpaqueCopies.size();
}

BENCHMARK(BM_MainMenuFrame);
BENCHMARK(BM_MainMenuFrameSdl);
BENCHMARK(BM_MainMenuOpaqueCopies);

}  // namespace
