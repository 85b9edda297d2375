// The demo adventure's busiest frame (update, pre-render, render): the village with its
// background and idle layers, Lumo and Nilo drawn scaled by the floor's depth table, the text
// box showing a line, the inventory, the helper, the menu button and the cursor; beside the bare
// blits of the same pictures at their natural size (opaque copies in the screen's format, as the
// menu frame's benchmark makes them). The ratio of the two is the frame's overhead.
#include <benchmark/benchmark.h>

#include <SDL/SDL.h>

#include <cstdlib>
#include <vector>

#include "AventuraDemo.h"
#include "OpaqueCopies.h"
#include "CajaTexto.h"
#include "CtrlImagen.h"

namespace {

struct AventuraBench : AventuraDemo {
    std::vector<SOpaqueCopy> OpaqueCopies;

    AventuraBench() : AventuraDemo("aventura") {
        CCajaTexto* caja = CCajaTexto::Buscar(Lst.get());
        if (!caja) abort();
        caja->SetText("¡Hola, Lumo! ¿Qué te trae por el pueblo?", 255, 228, 0, 0, 0, 0);
        for (int i = 0; i < 4; i++) Frame();
        OpaqueCopies = MakeOpaqueCopies(*Lst);
        // Background, flag, door, Lumo, Nilo, helper, inventory, menu button, text box, cursor.
        if (OpaqueCopies.size() < 9) abort();
    }
    ~AventuraBench() { FreeOpaqueCopies(OpaqueCopies); }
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
