// The activities' hot paths: the skip test every activity runs every frame (against a bare
// variable read), a drag-and-drop frame with 50 objects and 50 baskets and a card frame (each
// against as many plain image controller updates), and the launch of a lane-sorting object.
#include <benchmark/benchmark.h>

#include <SDL/SDL.h>

#include <fstream>
#include <memory>
#include <string>

#include "Arrastrar.h"
#include "BenchActividades.h"
#include "CLstControladores.h"
#include "Cartas.h"
#include "CtrlImagen.h"
#include "Encasillar.h"
#include "Expresion.h"
#include "IniFile.h"

namespace {

struct ActividadesBench : BenchActividades {
    ActividadesBench() : BenchActividades("actividades", 40) {
        IniciarLista();
        // Sets the variable that BM_LecturaDeVariable reads, so every timed read finds an existing
        // entry.
        Lst->LstVariables.Set("QZVTEAM", 1);
    }

    // n plain image controllers with the same 40 x 40 image.
    void Planos(int n) {
        // Every controller reads the same section P, so the n images differ only in position.
        Escribir("planos.TRAMOVELA", "[P]\nBanco(default)=obj.png\n");
        CIniFile file("defs/planos.TRAMOVELA", TIPO_RECURSO);
        // Images sit on a 20-column grid with a 40-pixel step: i = 25 gives (200, 40), and 101
        // images fill rows 0 to 5.
        for (int i = 0; i < n; i++) Lst->InsertarCtrl(new CCtrlImagen(&file, "P", (i % 20) * 40, (i / 20) * 40, i));
        // One frame is run right after insertion, before the caller's timing starts.
        Frame();
    }
};

// The definition file is empty, so these two benchmarks time the skip test on an activity with no
// entries of its own.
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

// Reading QZVTEAM, set in the constructor, is the yardstick for both skip tests.
void BM_LecturaDeVariable(benchmark::State& state) {
    ActividadesBench b;
    for (auto _ : state) benchmark::DoNotOptimize(b.Lst->LstVariables.Get("QZVTEAM"));
}
BENCHMARK(BM_LecturaDeVariable);

// 50 objects on a 10 x 5 grid, 50 basket controls, the pointer over the first object.
void BM_FrameArrastrar50(benchmark::State& state) {
    ActividadesBench b;
    // Object i sits at ((i % 10) * 60, (i / 10) * 60): i = 23 gives (180, 120).
    std::string body = "Random=false\n";
    for (int i = 0; i < 50; i++)
        body += "Posicion" + std::to_string(i) + "=" + std::to_string((i % 10) * 60) + "," +
                std::to_string((i / 10) * 60) + "\n";
    // Basket i's hot area spans x from i * 10 to i * 10 + 9 and y from 400 to 500, so the 50 areas
    // tile x 0 to 499 without overlap: i = 3 gives 30 to 39.
    for (int i = 0; i < 50; i++)
        body += "[C" + std::to_string(i) + "]\nCtrl=CESTA\nHotArea(0)=(" + std::to_string(i * 10) + ",400," +
                std::to_string(i * 10 + 9) + ",500)\nPosOk=(1,1)\n";
    for (int i = 0; i < 50; i++)
        body += "[OBJETO" + std::to_string(i) + "]\nCesta=C" + std::to_string(i) + "\nBanco(default)=obj.png\n";
    b.Escribir("dnd.TRAMOVELA", body);
    b.Lst->InsertarCtrl(new CCtrlArrastrar("defs/dnd.TRAMOVELA", "Juego"));
    // Pumping events after the warp lets SDL see the new pointer position before the first frame.
    SDL_WarpMouse(20, 20);
    SDL_PumpEvents();
    b.Frame();
    b.Actualizar(state);
}
BENCHMARK(BM_FrameArrastrar50);

// 101 images match the drag-and-drop frame's 50 objects, 50 baskets and the activity itself.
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
        // %02i gives the sections CARTA_00 to CARTA_15.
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

// 17 images match the 16 cards plus the card activity.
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
    // All 50 objects name basket 1 of the three defined above.
    for (int i = 0; i < 50; i++) body += "[Objeto" + std::to_string(i) + "]\nCesta=1\nBanco(default)=obj.png\n";
    b.Escribir("lanes.TRAMOVELA", body);
    auto* act = new CCtrlEncasillar("defs/lanes.TRAMOVELA", "Juego");
    b.Lst->InsertarCtrl(act);
    for (auto _ : state) {
        act->Update();
        // Undoing the launch is left out of the timing: removing the controllers whose parent is
        // the activity and clearing each object's IndMetido and IndObjetoEnJuego lets every
        // iteration start with no object launched.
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
