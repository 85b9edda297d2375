// The blit paths on the 800 x 600 dummy screen (24 bits, as the engine asks for): plain, scaled
// and darkened blits of a small image; full-screen opaque and soft-alpha pictures against an
// opaque SDL copy of the same size. "Sdl" variants draw through SDL's own blit and rescale every
// time (the raster's drawing before its own loops and cache), for before-and-after ratios.
#include <benchmark/benchmark.h>

#include <SDL/SDL.h>

#include <cstdlib>
#include <vector>

#include "MgrRecursos.h"
#include "PantallaCompartida.h"
#include "SDLRaster.h"

namespace {

struct BlitBench {
    CMgrRecursos Mgr;
    CSDLRaster Raster{&Mgr};
    unsigned Small = 0;        // 128 x 128, opaque
    unsigned Plain192 = 0;     // 192 x 192, opaque: the size of Small at 150 %
    unsigned FullOpaque = 0;   // 800 x 600, opaque
    unsigned FullSoft = 0;     // 800 x 600: left half transparent, right half opaque, blended edges
    SDL_Surface* OpaqueCopy = nullptr;  // 800 x 600 in the screen's format, no alpha

    BlitBench() {
        IniciarEnPantalla(Raster);
        Small = Load(128, 128);
        Plain192 = Load(192, 192);
        FullOpaque = Load(800, 600);
        FullSoft = MakeSoft(800, 600);
        SDL_Surface* rgb = SDL_CreateRGBSurface(SDL_SWSURFACE, 800, 600, 32, 0xFF0000, 0xFF00, 0xFF, 0);
        OpaqueCopy = SDL_DisplayFormat(rgb);
        SDL_FreeSurface(rgb);
        if (!OpaqueCopy) abort();
    }
    ~BlitBench() {
        SDL_FreeSurface(OpaqueCopy);
        SoltarDePantalla(Raster);
    }

    // A w x h colour gradient made in memory as a BMP: opaque once converted.
    unsigned Load(int w, int h) {
        SDL_Surface* image = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, 0xFF0000, 0xFF00, 0xFF, 0);
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++)
                ((Uint32*)((Uint8*)image->pixels + y * image->pitch))[x] = (Uint32)((x & 0xFF) << 16 | (y & 0xFF) << 8 | 90);
        std::vector<Uint8> bmp((size_t)w * h * 4 + 1024);
        SDL_SaveBMP_RW(image, SDL_RWFromMem(bmp.data(), (int)bmp.size()), 1);
        SDL_FreeSurface(image);
        RASTER_SSurfaceData data;
        unsigned handle = 0;
        if (!Raster.CreateSurfaceFromMem(bmp.data(), (int)bmp.size(), handle, data)) abort();
        return handle;
    }

    // BMP files carry no alpha here: the soft picture is painted into a made surface.
    unsigned MakeSoft(int w, int h) {
        unsigned handle = 0;
        if (!Raster.CreateSurface(handle, w, h)) abort();
        SDL_Surface* s = Raster.SurfaceVector[handle & CSDLRaster::INDEX_MASK].pSurface;
        const int edge = 40;  // blended columns either side of the middle
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++) {
                int a = x < w / 2 - edge ? 0 : x >= w / 2 + edge ? 255 : (x - (w / 2 - edge)) * 255 / (2 * edge);
                Uint8 shade = (Uint8)((x + y) & 0xFF);
                ((Uint32*)((Uint8*)s->pixels + y * s->pitch))[x] = SDL_MapRGBA(s->format, shade, 100, 200, (Uint8)a);
            }
        return handle;
    }

    void UseSdl(bool sdl) {
        Raster.IndOwnBlits = !sdl;
        Raster.ScaleCache.SetMaxBytes(sdl ? 0 : CScaleCache::DefaultMaxBytes);
    }

    void Run(benchmark::State& state, unsigned handle, int w, int h, float scale, float light, bool sdl) {
        UseSdl(sdl);
        RASTER_SBlitData d;
        d.Width = w;
        d.Height = h;
        d.DstX = d.DstY = w < 800 ? 100 : 0;
        d.ScaleX = d.ScaleY = scale;
        for (auto _ : state) benchmark::DoNotOptimize(Raster.Blit(handle, d, light));
        state.SetItemsProcessed(state.iterations());
        UseSdl(false);
    }
};

BlitBench& Bench() {
    static BlitBench bench;
    return bench;
}

void BM_BlitPlain(benchmark::State& state) { Bench().Run(state, Bench().Small, 128, 128, 100.0f, 1.0f, false); }
void BM_BlitPlain192(benchmark::State& state) { Bench().Run(state, Bench().Plain192, 192, 192, 100.0f, 1.0f, false); }
void BM_BlitScaled(benchmark::State& state) { Bench().Run(state, Bench().Small, 128, 128, 150.0f, 1.0f, false); }
void BM_BlitScaledDarkened(benchmark::State& state) { Bench().Run(state, Bench().Small, 128, 128, 150.0f, 0.5f, false); }
void BM_BlitPlain192Sdl(benchmark::State& state) { Bench().Run(state, Bench().Plain192, 192, 192, 100.0f, 1.0f, true); }
void BM_BlitScaledSdl(benchmark::State& state) { Bench().Run(state, Bench().Small, 128, 128, 150.0f, 1.0f, true); }

// The yardstick: an opaque SDL copy of a full-screen surface already in the screen's format.
void BM_FullScreenOpaqueSdlCopy(benchmark::State& state) {
    BlitBench& b = Bench();
    SDL_Surface* screen = b.Raster.GetScreenSurface();
    for (auto _ : state) benchmark::DoNotOptimize(SDL_BlitSurface(b.OpaqueCopy, nullptr, screen, nullptr));
    state.SetItemsProcessed(state.iterations());
}
void BM_FullScreenOpaque(benchmark::State& state) { Bench().Run(state, Bench().FullOpaque, 800, 600, 100, 1, false); }
void BM_FullScreenOpaqueSdl(benchmark::State& state) { Bench().Run(state, Bench().FullOpaque, 800, 600, 100, 1, true); }
void BM_FullScreenSoftAlpha(benchmark::State& state) { Bench().Run(state, Bench().FullSoft, 800, 600, 100, 1, false); }
void BM_FullScreenSoftAlphaSdl(benchmark::State& state) { Bench().Run(state, Bench().FullSoft, 800, 600, 100, 1, true); }

BENCHMARK(BM_BlitPlain);
BENCHMARK(BM_BlitPlain192);
BENCHMARK(BM_BlitScaled);
BENCHMARK(BM_BlitScaledDarkened);
BENCHMARK(BM_BlitPlain192Sdl);
BENCHMARK(BM_BlitScaledSdl);
BENCHMARK(BM_FullScreenOpaqueSdlCopy);
BENCHMARK(BM_FullScreenOpaque);
BENCHMARK(BM_FullScreenOpaqueSdl);
BENCHMARK(BM_FullScreenSoftAlpha);
BENCHMARK(BM_FullScreenSoftAlphaSdl);

}  // namespace
