// The demo adventure's busiest frame (update, pre-render, render): the village with its
// background and idle layers, Lumo and Nilo drawn scaled by the floor's depth table, the text
// box showing a line, the inventory, the helper, the menu button and the cursor; beside the bare
// blits of the same pictures at their natural size (opaque copies in the screen's format, as the
// menu frame's benchmark makes them). The ratio of the two is the frame's overhead.
#include <benchmark/benchmark.h>

#include <SDL/SDL.h>

#include "BenchAventura.h"

namespace {

void BM_AventuraVillageFrame(benchmark::State& state) {
    AventuraBench& b = VillageBench();
    for (auto _ : state) b.Frame();
    state.counters["pictures"] = (double)b.OpaqueCopies.size();
}

void BM_AventuraVillageOpaqueCopies(benchmark::State& state) {
    AventuraBench& b = VillageBench();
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
