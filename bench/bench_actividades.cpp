// The activities' hot paths: the skip test every activity runs every frame (against a bare
// variable read), a drag-and-drop frame with 50 objects and 50 baskets and a card frame (each
// against as many plain image controller updates), and the launch of a lane-sorting object.
#include <benchmark/benchmark.h>

#include <SDL/SDL.h>

#include <fstream>
#include <memory>
#include <string>

#include "Arrastrar.h"
#include "BenchGame.h"
#include "CLstControladores.h"
#include "Cartas.h"
#include "CtrlImagen.h"
#include "Encasillar.h"
#include "Expresion.h"
#include "IniFile.h"

namespace {

struct ActividadesBench : BenchGame {
    std::unique_ptr<CLstControladores> Lst;

    ActividadesBench() : BenchGame("actividades") {
        SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, 40, 40, 32, 0xFF0000, 0xFF00, 0xFF, 0);
        SDL_FillRect(s, nullptr, 0x336699);
        SDL_SaveBMP(s, (Defs / "obj.png").c_str());
        SDL_FreeSurface(s);
        Lst = std::make_unique<CLstControladores>();
        Lst->Init(&System);
        CExpresion::Context.LstVariables = &Lst->LstVariables;
        CExpresion::Context.System = &System;
        Lst->LstVariables.Set("QZVTEAM", 1);
    }
    ~ActividadesBench() {
        Lst.reset();
        CExpresion::Context = SExpresionContext();
    }

    void Escribir(const std::string& nombre, const std::string& body) {
        std::ofstream(Defs / nombre) << "[FileInfo]\nMain=Juego\n[Juego]\n" << body;
    }
    void Frame() {
        Tick();
        Lst->Update();
        Lst->PreRender();
        Raster.BeginScene();
        Lst->Render();
        Raster.EndScene();
    }
    // n plain image controllers with the same 40 x 40 image.
    void Planos(int n) {
        Escribir("planos.TRAMOVELA", "[P]\nBanco(default)=obj.png\n");
        CIniFile file("defs/planos.TRAMOVELA", TIPO_RECURSO);
        for (int i = 0; i < n; i++) Lst->InsertarCtrl(new CCtrlImagen(&file, "P", (i % 20) * 40, (i / 20) * 40, i));
        Frame();
    }
    void Actualizar(benchmark::State& state) {
        for (auto _ : state) {
            Tick();
            Lst->Update();
        }
    }
};

void BM_SaltarPorDefecto(benchmark::State& state) {
    ActividadesBench b;
    b.Escribir("vacia.TRAMOVELA", "");
    auto* act = new CCtrlCartas("defs/vacia.TRAMOVELA", "Juego");
    b.Lst->InsertarCtrl(act);
    for (auto _ : state) benchmark::DoNotOptimize(act->Saltar());
}
BENCHMARK(BM_SaltarPorDefecto);

void BM_SaltarConEvaluador(benchmark::State& state) {
    ActividadesBench b;
    b.Escribir("vacia.TRAMOVELA", "");
    auto* act = new CCtrlCartas("defs/vacia.TRAMOVELA", "Juego");
    b.Lst->InsertarCtrl(act);
    for (auto _ : state) benchmark::DoNotOptimize(act->DebeSaltar());
}
BENCHMARK(BM_SaltarConEvaluador);

void BM_LecturaDeVariable(benchmark::State& state) {
    ActividadesBench b;
    for (auto _ : state) benchmark::DoNotOptimize(b.Lst->LstVariables.Get("QZVTEAM"));
}
BENCHMARK(BM_LecturaDeVariable);

// 50 objects on a 10 x 5 grid, 50 basket controls, the pointer over the first object.
void BM_FrameArrastrar50(benchmark::State& state) {
    ActividadesBench b;
    std::string body = "Random=false\n";
    for (int i = 0; i < 50; i++)
        body += "Posicion" + std::to_string(i) + "=" + std::to_string((i % 10) * 60) + "," +
                std::to_string((i / 10) * 60) + "\n";
    for (int i = 0; i < 50; i++)
        body += "[C" + std::to_string(i) + "]\nCtrl=CESTA\nHotArea(0)=(" + std::to_string(i * 10) + ",400," +
                std::to_string(i * 10 + 9) + ",500)\nPosOk=(1,1)\n";
    for (int i = 0; i < 50; i++)
        body += "[OBJETO" + std::to_string(i) + "]\nCesta=C" + std::to_string(i) + "\nBanco(default)=obj.png\n";
    b.Escribir("dnd.TRAMOVELA", body);
    b.Lst->InsertarCtrl(new CCtrlArrastrar("defs/dnd.TRAMOVELA", "Juego"));
    SDL_WarpMouse(20, 20);
    SDL_PumpEvents();
    b.Frame();
    b.Actualizar(state);
}
BENCHMARK(BM_FrameArrastrar50);

void BM_FrameImagenes101(benchmark::State& state) {
    ActividadesBench b;
    b.Planos(101);
    b.Actualizar(state);
}
BENCHMARK(BM_FrameImagenes101);

void BM_FrameCartas(benchmark::State& state) {
    ActividadesBench b;
    std::string body = "Pregunta(3)=Q\n";
    for (int i = 0; i < 16; i++) {
        char s[64];
        snprintf(s, sizeof s, "[CARTA_%02i]\nBanco(default)=obj.png\n", i);
        body += s;
    }
    b.Escribir("cartas.TRAMOVELA", body);
    b.Lst->InsertarCtrl(new CCtrlCartas("defs/cartas.TRAMOVELA", "Juego"));
    SDL_WarpMouse(790, 590);
    SDL_PumpEvents();
    b.Frame();
    b.Actualizar(state);
}
BENCHMARK(BM_FrameCartas);

void BM_FrameImagenes17(benchmark::State& state) {
    ActividadesBench b;
    b.Planos(17);
    b.Actualizar(state);
}
BENCHMARK(BM_FrameImagenes17);

// One launch: the pick, the object made from the kept reader and inserted.
void BM_LanzarObjetoEncasillar(benchmark::State& state) {
    ActividadesBench b;
    std::string body = "Cesta0=0,100\nCesta1=100,100\nCesta2=200,100\n";
    for (int i = 0; i < 50; i++) body += "[Objeto" + std::to_string(i) + "]\nCesta=1\nBanco(default)=obj.png\n";
    b.Escribir("lanes.TRAMOVELA", body);
    auto* act = new CCtrlEncasillar("defs/lanes.TRAMOVELA", "Juego");
    b.Lst->InsertarCtrl(act);
    for (auto _ : state) {
        act->Update();
        state.PauseTiming();
        for (int i = 0; i < b.Lst->NumControladores; i++)
            if (b.Lst->Controladores[i] && b.Lst->Controladores[i]->pPadre == act)
                b.Lst->EliminarCtrl(b.Lst->Controladores[i]);
        act->IndObjetoEnJuego = 0;
        for (int i = 0; i < act->NumObjetos; i++) act->LstObjetos[i].IndMetido = false;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LanzarObjetoEncasillar);

}  // namespace
