// One frame (update, pre-render, render) of 50 idle elements beside the same number of plain
// image controllers of the same definition: the idle element's own share is its state step, its
// visibility test and its scroll-free draw. A literal "true" visibility never reaches the
// evaluator; the third case shows what an expression costs.
#include <benchmark/benchmark.h>

#include <SDL/SDL.h>

#include <fstream>
#include <memory>

#include "BenchGame.h"
#include "CLstControladores.h"
#include "CtrlImagen.h"
#include "Expresion.h"
#include "Idle.h"
#include "IniFile.h"

namespace {

const int NumCtrls = 50;

enum EClase { IMAGEN, IDLE, IDLE_EXPRESION };

struct IdleBench : BenchGame {
    std::unique_ptr<CIniFile> File;
    std::unique_ptr<CLstControladores> Listas[3];

    IdleBench() : BenchGame("idle") {
        SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, 180, 20, 32, 0xFF0000, 0xFF00, 0xFF, 0);
        SDL_SaveBMP(s, (Defs / "strip.png").c_str());
        SDL_FreeSurface(s);
        std::ofstream(Defs / "layers.TRAMOVELA")
            << "[FileInfo]\nMain=layers\n"
               "[L]\nImg=run\nImg(run)=f(strip.png,3), t(100)\nmode=Repeat\n"
               "[E]\nImg=run\nImg(run)=f(strip.png,3), t(100)\nmode=Repeat\nvisible=Lives>0\n";
        File = std::make_unique<CIniFile>("defs/layers.TRAMOVELA", TIPO_RECURSO);
        for (int k = 0; k < 3; k++) Listas[k] = Lista((EClase)k);
    }
    ~IdleBench() {
        for (auto& l : Listas) l.reset();
        CExpresion::Context = SExpresionContext();
    }

    std::unique_ptr<CLstControladores> Lista(EClase clase) {
        auto lst = std::make_unique<CLstControladores>();
        lst->Init(&System);
        lst->LstVariables.Set("Lives", 3);
        for (int i = 0; i < NumCtrls; i++) {
            CCtrlImagen* c = clase == IMAGEN ? new CCtrlImagen(File.get(), "L", 0, 0, 300)
                                             : new CCtrlIdle(File.get(), clase == IDLE ? "L" : "E");
            c->X = (i % 10) * 70;
            c->Y = (i / 10) * 30;
            lst->InsertarCtrl(c);
        }
        Frame(*lst);
        return lst;
    }

    void Frame(CLstControladores& lst) {
        Tick();
        CExpresion::Context.LstVariables = &lst.LstVariables;
        lst.Update();
        lst.PreRender();
        lst.Render();
    }
};

IdleBench& Bench() {
    static IdleBench bench;
    return bench;
}

void Run(benchmark::State& state, EClase clase) {
    IdleBench& b = Bench();
    for (auto _ : state) b.Frame(*b.Listas[clase]);
    state.SetItemsProcessed(state.iterations() * NumCtrls);
}

void BM_FramePlainImages(benchmark::State& state) { Run(state, IMAGEN); }
void BM_FrameIdleElements(benchmark::State& state) { Run(state, IDLE); }
void BM_FrameIdleElementsVisibleExpression(benchmark::State& state) { Run(state, IDLE_EXPRESION); }

BENCHMARK(BM_FramePlainImages);
BENCHMARK(BM_FrameIdleElements);
BENCHMARK(BM_FrameIdleElementsVisibleExpression);

}  // namespace
