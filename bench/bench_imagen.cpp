// One frame of 200 animated image controllers (update, pre-render and render through the
// controller list) beside the 200 bare blits that frame makes.
#include <benchmark/benchmark.h>

#include <SDL/SDL.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "BenchGame.h"
#include "CLstControladores.h"
#include "CtrlImagen.h"
#include "Expresion.h"
#include "IniFile.h"
#include "MgrRecursos.h"
#include "SDLRaster.h"
#include "SDLTimer.h"
#include "System.h"

namespace {

const int NumCtrls = 200;

// Fixture shared by both benchmarks: it writes four frames and a definition with a "Walker"
// section, makes 200 controllers, and runs one frame so every image is loaded before the resource
// folder is deleted.
struct ImagenBench : BenchGame {
    std::unique_ptr<CLstControladores> Lst;
    std::unique_ptr<CIniFile> File;

    ImagenBench() : BenchGame("imagen") {
        MakeFrames(Defs);
        std::ofstream(Defs / "bench.TRAMOVELA") << "[FileInfo]\nMain=bench\n[Walker]\n"
                                                   "Img=walk\nImg(walk)=f(walk%i.png;0-3), s(0,1,2,3), t(100)\n";
        Lst = NewList();
        File = std::make_unique<CIniFile>("defs/bench.TRAMOVELA", TIPO_RECURSO);
        for (int i = 0; i < NumCtrls; i++)
            Lst->InsertarCtrl(new CCtrlImagen(File.get(), "Walker", (i % 20) * 38, (i / 20) * 58, i));
        // This first frame has to run before the resource folder is removed, because it is the one
        // that loads each controller's images while the files still exist.
        Frame();
        // Everything the frames need is loaded now: without the files, a frame that went to disk
        // would lose its images.
        std::filesystem::remove_all(Dir / "resources");
        Raster.ForgetMissingFiles();
    }
    ~ImagenBench() {
        // Lst is reset by hand so the controllers, built from File, are destroyed while File is
        // still alive; members are destroyed in reverse order, which would free File first.
        Lst.reset();
    }

    // Four 32 x 48 frames of different colours, "walk0.png" to "walk3.png".
    static void MakeFrames(const std::filesystem::path& defs) {
        for (int f = 0; f < 4; f++) {
            SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, 32, 48, 32, 0xFF0000, 0xFF00, 0xFF, 0);
            // Each frame gets its own colour; f = 0 gives 0x402000 and f = 3 gives 0xD11030.
            SDL_FillRect(s, nullptr, (Uint32)(0x402000 + f * 0x305010));
            SDL_SaveBMP(s, (defs / ("walk" + std::to_string(f) + ".png")).c_str());
            SDL_FreeSurface(s);
        }
    }

    void Frame() {
        Tick();
        Lst->Update();
        Lst->PreRender();
        Lst->Render();
    }

    // Returns false if any controller is not a CCtrlImagen, if its current bank or image index is
    // out of range, or if that image has no surface.
    bool AllLoaded() const {
        for (int i = 0; i < Lst->NumControladores; i++) {
            auto* c = dynamic_cast<CCtrlImagen*>(Lst->Controladores[i]);
            if (!c || !c->LstBancos.Is(c->BancoAct)) return false;
            const auto& images = c->LstBancos[c->BancoAct].LstImagenes;
            if (!images.Is(c->ImagenAct) || !images[c->ImagenAct].Superficie) return false;
        }
        return true;
    }
};

ImagenBench& Bench() {
    // A function-local static is built on first use and then shared, so BM_Bare200Blits uses the
    // controllers in whatever state the frames left them.
    static ImagenBench bench;
    return bench;
}

void BM_Frame200ImageControllers(benchmark::State& state) {
    ImagenBench& b = Bench();
    for (auto _ : state) b.Frame();
    // The check runs after the timed loop, so its cost is not counted.
    if (!b.AllLoaded()) state.SkipWithError("an image was lost: the frame path went to disk");
    state.SetItemsProcessed(state.iterations() * NumCtrls);
}

// The same 200 blits of the same surfaces, straight to the raster.
void BM_Bare200Blits(benchmark::State& state) {
    ImagenBench& b = Bench();
    // The blit list is built before the timed loop, so only the Blit calls are measured.
    std::vector<std::pair<unsigned, RASTER_SBlitData>> blits;
    for (int i = 0; i < b.Lst->NumControladores; i++) {
        auto* c = dynamic_cast<CCtrlImagen*>(b.Lst->Controladores[i]);
        const auto& image = c->LstBancos[c->BancoAct].LstImagenes[c->ImagenAct];
        RASTER_SBlitData d;
        d.Width = image.Ancho;
        d.Height = image.Alto;
        d.DstX = c->X;
        d.DstY = c->Y;
        blits.emplace_back(image.Superficie, d);
    }
    for (auto _ : state)
        for (const auto& blit : blits) benchmark::DoNotOptimize(b.Raster.Blit(blit.first, blit.second));
    state.SetItemsProcessed(state.iterations() * NumCtrls);
}

BENCHMARK(BM_Frame200ImageControllers);
BENCHMARK(BM_Bare200Blits);

}  // namespace
