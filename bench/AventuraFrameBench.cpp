// The demo adventure's busiest frame (update, pre-render, render): the village with its
// background and idle layers, Lumo and Nilo drawn scaled by the floor's depth table, the text
// box showing a line, the inventory, the helper, the menu button and the cursor; beside the bare
// blits of the same pictures at their natural size (opaque copies in the screen's format, as the
// menu frame's benchmark makes them). The ratio of the two is the frame's overhead.
#include <benchmark/benchmark.h>

#include <SDL/SDL.h>

#include <cstdlib>

#include "BenchAventura.h"
#include "ContadorAsignaciones.h"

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

// The village while Nilo says a line of the catalogue, all of it out, and the board quiz while
// it waits for the roll (Pico's hint in his text zone) and for an answer (the pointer over one):
// frames with their allocations, which the line passed to its speaker and the hover over a line
// of a text box would otherwise make in every frame.
struct LineaBench : AventuraDemo {
    LineaBench() : AventuraDemo("linea") { NiloDiceUnaLinea(); }
};

struct QuizBench : AventuraDemo {
    explicit QuizBench(bool pregunta) : AventuraDemo("quiz") {
        CCtrlTrivial* quiz = LanzarQuiz();
        if (!quiz || quiz->Estado != CCtrlTrivial::ESPERA_TIRADA) abort();
        if (pregunta) HastaLaPregunta(*quiz);
        if (pregunta && quiz->Estado != CCtrlTrivial::ESPERA_RESPUESTA) abort();
    }
};

void FramesContados(benchmark::State& state, AventuraDemo& aventura) {
    const long long antes = AsignacionesHechas();
    for (auto _ : state) aventura.Frame();
    state.counters["allocs/frame"] = (double)(AsignacionesHechas() - antes) / (double)state.iterations();
}

void BM_AventuraSpokenLineFrame(benchmark::State& state) {
    static LineaBench aldea;
    FramesContados(state, aldea);
}

void BM_AventuraQuizRollFrame(benchmark::State& state) {
    static QuizBench aldea(false);
    FramesContados(state, aldea);
}

void BM_AventuraQuizAnswerFrame(benchmark::State& state) {
    static QuizBench aldea(true);
    FramesContados(state, aldea);
}

BENCHMARK(BM_AventuraVillageFrame);
BENCHMARK(BM_AventuraVillageOpaqueCopies);
BENCHMARK(BM_AventuraSpokenLineFrame);
BENCHMARK(BM_AventuraQuizRollFrame);
BENCHMARK(BM_AventuraQuizAnswerFrame);

}  // namespace
