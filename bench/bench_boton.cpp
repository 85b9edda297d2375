// The update pass of a menu's buttons, with the mouse over one of them, beside the same number of
// plain image controllers: the button's own share is its "Enabled" expression, the hit test and
// the cursor request.
#include <benchmark/benchmark.h>

#include <SDL/SDL.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "BenchGame.h"
#include "CLstControladores.h"
#include "CtrlBoton.h"
#include "CtrlImagen.h"
#include "Expresion.h"
#include "IniFile.h"
#include "MgrRecursos.h"
#include "SDLRaster.h"
#include "SDLTimer.h"
#include "System.h"

namespace {

// Used for both lists and for the items-processed count, so the two benchmarks report rates per
// controller.
const int NumCtrls = 50;

struct BotonBench : BenchGame {
    std::unique_ptr<CIniFile> File;
    std::unique_ptr<CLstControladores> Botones;
    std::unique_ptr<CLstControladores> Imagenes;

    BotonBench() : BenchGame("boton") {
        SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, 60, 20, 32, 0xFF0000, 0xFF00, 0xFF, 0);
        SDL_SaveBMP(s, (Defs / "b.png").c_str());
        SDL_FreeSurface(s);
        // Lives is set to 3 in Lista and Level is never set here, so each button evaluates both
        // sides of the expression every update.
        std::ofstream(Defs / "menu.TRAMOVELA") << "[FileInfo]\nMain=menu\n[B]\nBanco(default)=b.png\n"
                                                  "Enabled=Lives>0&&Level<5\n";
        File = std::make_unique<CIniFile>("defs/menu.TRAMOVELA", TIPO_RECURSO);
        Botones = Lista(true);
        Imagenes = Lista(false);
        // (30, 10) lies inside the first button, which spans (0, 0) to (60, 20).
        SDL_WarpMouse(30, 10);  // over the first button
    }
    // The lists go before the expression context is reset, because the context holds a pointer to
    // a list's variables.
    ~BotonBench() {
        Botones.reset();
        Imagenes.reset();
        CExpresion::Context = SExpresionContext();
    }

    std::unique_ptr<CLstControladores> Lista(bool botones) {
        auto lst = std::make_unique<CLstControladores>();
        lst->Init(&System);
        lst->LstVariables.Set("Lives", 3);
        CExpresion::Context.LstVariables = &lst->LstVariables;
        for (int i = 0; i < NumCtrls; i++) {
            // A button and a plain image read the same section, so the images are the same picture
            // without the button's work.
            CCtrlImagen* c = botones ? new CCtrlBoton(File.get(), "B") : new CCtrlImagen(File.get(), "B", 0, 0, 300);
            // Ten to a row, 70 by 30 apart, leaving 10-pixel gaps between 60 x 20 pictures: i = 13
            // gives (210, 30).
            c->X = (i % 10) * 70;
            c->Y = (i / 10) * 30;
            lst->InsertarCtrl(c);
        }
        lst->Update();
        return lst;
    }

    // The context is pointed back at this list on every call because both lists share one global
    // context, and after construction it points at Imagenes, built last.
    void Update(CLstControladores& lst) {
        Tick();
        CExpresion::Context.LstVariables = &lst.LstVariables;
        lst.Update();
    }
};

// One instance, built on first use, serves both benchmarks.
BotonBench& Bench() {
    static BotonBench bench;
    return bench;
}

void BM_UpdateButtons(benchmark::State& state) {
    BotonBench& b = Bench();
    for (auto _ : state) b.Update(*b.Botones);
    state.SetItemsProcessed(state.iterations() * NumCtrls);
}

void BM_UpdatePlainImages(benchmark::State& state) {
    BotonBench& b = Bench();
    for (auto _ : state) b.Update(*b.Imagenes);
    state.SetItemsProcessed(state.iterations() * NumCtrls);
}

BENCHMARK(BM_UpdateButtons);
BENCHMARK(BM_UpdatePlainImages);

}  // namespace
