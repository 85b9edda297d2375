// The blit path: a plain blit against scaled and scaled-and-darkened blits of the same image.
#include <benchmark/benchmark.h>

#include <SDL/SDL.h>

#include <cstdlib>
#include <vector>

#include "MgrRecursos.h"
#include "SDLRaster.h"

namespace {

struct BlitBench {
    CMgrRecursos Mgr;
    CSDLRaster Raster{&Mgr};
    unsigned Handle = 0;

    BlitBench() {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        if (!Raster.Init(800, 600, 16, true)) abort();
        // A 128 x 128 image with alpha, made in memory as a BMP.
        SDL_Surface* image = SDL_CreateRGBSurface(SDL_SWSURFACE, 128, 128, 32, 0xFF0000, 0xFF00, 0xFF, 0);
        for (int y = 0; y < 128; y++)
            for (int x = 0; x < 128; x++)
                ((Uint32*)((Uint8*)image->pixels + y * image->pitch))[x] = (Uint32)(x * 2 << 16 | y * 2 << 8 | 90);
        std::vector<Uint8> bmp(128 * 128 * 4 + 1024);
        SDL_SaveBMP_RW(image, SDL_RWFromMem(bmp.data(), (int)bmp.size()), 1);
        SDL_FreeSurface(image);
        RASTER_SSurfaceData data;
        if (!Raster.CreateSurfaceFromMem(bmp.data(), (int)bmp.size(), Handle, data)) abort();
    }
    ~BlitBench() { Raster.Release(); }

    void Run(benchmark::State& state, float scale, float light) {
        RASTER_SBlitData d;
        d.Width = d.Height = 128;
        d.DstX = d.DstY = 100;
        d.ScaleX = d.ScaleY = scale;
        for (auto _ : state) benchmark::DoNotOptimize(Raster.Blit(Handle, d, light));
        state.SetItemsProcessed(state.iterations());
    }
};

BlitBench& Bench() {
    static BlitBench bench;
    return bench;
}

void BM_BlitPlain(benchmark::State& state) { Bench().Run(state, 100.0f, 1.0f); }
void BM_BlitScaled(benchmark::State& state) { Bench().Run(state, 150.0f, 1.0f); }
void BM_BlitScaledDarkened(benchmark::State& state) { Bench().Run(state, 150.0f, 0.5f); }

BENCHMARK(BM_BlitPlain);
BENCHMARK(BM_BlitScaled);
BENCHMARK(BM_BlitScaledDarkened);

}  // namespace
