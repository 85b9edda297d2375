// The quiz activities' hot paths, each against its yardstick in the same run: a choose-the-option
// frame with 20 drifting options against 20 plain moving images (and the allocations of a steady
// option frame), the collision look-up over 16, 256 and 1500 rectangles, the label pass of 8 moles
// against the image controller's text pass of the same text, and the generic activity's end
// condition against a button's Enabled evaluation.
#include <benchmark/benchmark.h>

#include <SDL/SDL.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "AllocCounter.h"
#include "BenchActividades.h"
#include "CLstControladores.h"
#include "Colisiones.h"
#include "CtrlBoton.h"
#include "CtrlImagen.h"
#include "Escoger.h"
#include "Expresion.h"
#include "GameCfg.h"
#include "Generica.h"
#include "IniFile.h"
#include "Topos.h"

namespace {

struct JuegosBench : BenchActividades {
    JuegosBench() : BenchActividades("juegos", 60) {
        std::filesystem::create_directories(Dir / "resources" / "es" / "fonts");
        std::filesystem::copy_file(std::filesystem::path(ENGINE_SOURCE_DIR) / "demo/resources/common/fonts/comic.ttf",
                                   Dir / "resources" / "es" / "fonts" / "comic.ttf");
        snprintf(Cfg.Fonts, sizeof Cfg.Fonts, "%s", "/fonts/");
        System.pGameCfg = &Cfg;
        IniciarLista();
    }
};

// 20 options drifting (no question box, so the activity waits); the pointer away from them.
void BM_FrameEscoger20(benchmark::State& state) {
    JuegosBench b;
    std::string body;
    for (int i = 0; i < 20; i++) body += "[OPCION" + std::to_string(i) + "]\nBanco(default)=obj.png\nQuestion=Q\n";
    b.Escribir("escoger.TRAMOVELA", body);
    b.Lst->InsertarCtrl(new CCtrlEscoger("defs/escoger.TRAMOVELA", "Juego"));
    SDL_WarpMouse(790, 590);
    SDL_PumpEvents();
    for (int i = 0; i < 3; i++) b.Frame();
    const long antes = AllocCounter::Count();
    long frames = 0;
    for (auto _ : state) {
        b.Tick();
        b.Lst->Update();
        frames++;
    }
    const long asignaciones = AllocCounter::Count() - antes;
    state.counters["allocs_per_frame"] = frames ? (double)asignaciones / (double)frames : 0;
}
BENCHMARK(BM_FrameEscoger20);

void BM_FrameImagenesMov20(benchmark::State& state) {
    JuegosBench b;
    b.Escribir("planos.TRAMOVELA", "[P]\nBanco(default)=obj.png\n");
    CIniFile file("defs/planos.TRAMOVELA", TIPO_RECURSO);
    for (int i = 0; i < 20; i++) {
        auto* m = new CCtrlImagenMov(&file, "P", i * 30, 100, i);
        m->VelX = 70;
        m->VelY = 30;
        b.Lst->InsertarCtrl(m);
    }
    b.Frame();
    b.Actualizar(state);
}
BENCHMARK(BM_FrameImagenesMov20);

// The first listed rectangle never collides, so every look-up walks the whole table.
void BM_HayColision(benchmark::State& state) {
    const int n = (int)state.range(0);
    std::vector<CElementoColisiones> cajas;
    cajas.reserve((size_t)n);
    CMgrColisiones tabla;
    for (int i = 0; i < n; i++) {
        cajas.emplace_back(i * 10, 0, i * 10 + 5, 5);
        tabla.Insertar(&cajas.back());
    }
    CElementoColisiones e(-100, 100, -50, 150);
    for (auto _ : state) benchmark::DoNotOptimize(tabla.HayColision(&e));
    state.SetComplexityN(n);
}
BENCHMARK(BM_HayColision)->Arg(16)->Arg(256)->Arg(1500)->Complexity(benchmark::oN);

// 8 moles out with their labels: the label pass (render pass 0 draws image and label).
void BM_EtiquetasTopos8(benchmark::State& state) {
    JuegosBench b;
    std::string body = "Pregunta=\"Q\",\"Respuesta\"\n";
    for (int i = 0; i < 8; i++)
        body += "[TOPO" + std::to_string(i) + "]\nPos=1\nX=" + std::to_string(i * 90) + "\nY=200\nPosText=(0,0,80,30)\n";
    b.Escribir("topos.TRAMOVELA", body);
    b.Lst->InsertarCtrl(new CCtrlTopos("defs/topos.TRAMOVELA", "Juego"));
    b.Frame();
    std::vector<CCtrlImagenTopos*> topos;
    for (int i = 0; i < b.Lst->NumControladores; i++)
        if (auto* t = dynamic_cast<CCtrlImagenTopos*>(b.Lst->Controladores[i])) {
            t->Estado = CCtrlImagenTopos::FUERA;
            t->szEtiqueta = "Respuesta";
            topos.push_back(t);
        }
    b.Raster.BeginScene();
    for (auto _ : state)
        for (CCtrlImagenTopos* t : topos) t->Render(0);
    b.Raster.EndScene();
}
BENCHMARK(BM_EtiquetasTopos8);

// 8 image controllers with the same text in a box of the same size: their text pass.
void BM_TextoImagenes8(benchmark::State& state) {
    JuegosBench b;
    b.Escribir("textos.TRAMOVELA", "[T]\nText=Respuesta\nFont=F(/fonts/comic.ttf),S(18),PT(0,0,80,30)\n");
    CIniFile file("defs/textos.TRAMOVELA", TIPO_RECURSO);
    std::vector<CCtrlImagen*> imagenes;
    for (int i = 0; i < 8; i++) {
        auto* c = new CCtrlImagen(&file, "T", i * 90, 200, 0);
        b.Lst->InsertarCtrl(c);
        imagenes.push_back(c);
    }
    b.Frame();
    if (imagenes[0]->NumRenders() != 2) state.SkipWithError("the image controllers show no text");
    b.Raster.BeginScene();
    for (auto _ : state)
        for (CCtrlImagen* c : imagenes) c->Render(1);
    b.Raster.EndScene();
}
BENCHMARK(BM_TextoImagenes8);

void BM_FinActividad(benchmark::State& state) {
    JuegosBench b;
    b.Escribir("generica.TRAMOVELA", "FinActividad=Var==1\n");
    auto* g = new CCtrlActGenerica("defs/generica.TRAMOVELA", "Juego");
    b.Lst->InsertarCtrl(g);
    for (auto _ : state) benchmark::DoNotOptimize(g->Fin());
}
BENCHMARK(BM_FinActividad);

// What a button does with its Enabled expression in every update.
void BM_BotonEnabled(benchmark::State& state) {
    JuegosBench b;
    b.Escribir("boton.TRAMOVELA", "[B]\nEnabled=Var==1\n");
    CIniFile file("defs/boton.TRAMOVELA", TIPO_RECURSO);
    auto* boton = new CCtrlBoton(&file, "B");
    b.Lst->InsertarCtrl(boton);
    for (auto _ : state)
        benchmark::DoNotOptimize(!EqualsNoCase("true", boton->Enabled) && CExpresion::Evaluate(boton->Enabled) == 0);
}
BENCHMARK(BM_BotonEnabled);

}  // namespace
