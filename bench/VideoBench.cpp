// A video played by the engine (smpeg in its child, frames copied onto the screen by the engine's
// thread) side by side with smpeg drawing straight onto the same 800 x 600 screen, the reference:
// each iteration plays the clip once each way. The engine's child is forked by the launcher
// (*_lanzador) or is the program started afresh (*_exec). Counters, in milliseconds from the start of the
// opening: when the stream was open (for the engine, the child started and smpeg open in it:
// the cost of the exec), when the first picture reached the screen; and the frames that reached
// it (for the engine also those its child drew). *_max are the worst iteration's engine-minus-
// reference difference.
#include <benchmark/benchmark.h>

#include <SDL/SDL.h>
#include <smpeg.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <string>

#include "MgrRecursos.h"
#include "PantallaCompartida.h"
#include "SDLRaster.h"
#include "VideoHijo.h"

namespace {

double AhoraMs() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

struct SPasada {
    double AbiertoMs = 0, PrimeraMs = -1;
    unsigned Cuadros = 0;
    unsigned Dibujados = 0;  // by smpeg, reaching the screen or not
};

std::atomic<unsigned> g_CuadrosReferencia{0};
std::atomic<double> g_PrimeraReferencia{0};

void CuadroReferencia(SDL_Surface* pantalla, int, int, unsigned, unsigned) {
    if (g_CuadrosReferencia++ == 0) g_PrimeraReferencia = AhoraMs();
    SDL_UpdateRect(pantalla, 0, 0, 0, 0);
}

void Esperar() { SDL_Delay(1); }

// smpeg on the screen itself, as a player that owns the screen does it.
SPasada Referencia(const std::string& clip, SDL_Surface* pantalla) {
    SPasada p;
    g_CuadrosReferencia = 0;
    const double inicio = AhoraMs();
    SMPEG_Info info;
    SMPEG* mpeg = SMPEG_new(clip.c_str(), &info, 0);
    if (!mpeg || SMPEG_error(mpeg)) abort();
    SMPEG_setdisplay(mpeg, pantalla, nullptr, CuadroReferencia);
    SMPEG_scaleXY(mpeg, pantalla->w, pantalla->h);
    SMPEG_enableaudio(mpeg, 0);
    SMPEG_enablevideo(mpeg, 1);
    SMPEG_loop(mpeg, 0);
    p.AbiertoMs = AhoraMs() - inicio;
    SMPEG_play(mpeg);
    while (SMPEG_status(mpeg) == SMPEG_PLAYING) Esperar();
    SMPEG_delete(mpeg);
    p.Cuadros = p.Dibujados = g_CuadrosReferencia;
    if (p.Cuadros) p.PrimeraMs = g_PrimeraReferencia - inicio;
    return p;
}

// The engine's child path: the same calls CVideo makes.
SPasada Motor(const std::string& clip, SDL_Surface* pantalla) {
    SPasada p;
    const double inicio = AhoraMs();
    SDL_RWops* stream = SDL_RWFromFile(clip.c_str(), "rb");
    if (!stream) abort();
    const int tamano = SDL_RWseek(stream, 0, RW_SEEK_END);
    SDL_RWseek(stream, 0, RW_SEEK_SET);
    CVideoHijo hijo(stream, (size_t)tamano, pantalla);
    SDL_RWclose(stream);
    if (!hijo.Abierto()) abort();
    p.AbiertoMs = AhoraMs() - inicio;
    hijo.Play(false);
    while (hijo.Sonando()) {
        if (p.PrimeraMs < 0 && hijo.NumMostrados() > 0) p.PrimeraMs = AhoraMs() - inicio;
        Esperar();
    }
    if (hijo.Fallido()) abort();
    // The last frame finished reaches the screen after the end is seen.
    for (int i = 0; i < 200 && hijo.NumMostrados() < hijo.NumCuadros(); i++) Esperar();
    if (p.PrimeraMs < 0 && hijo.NumMostrados() > 0) p.PrimeraMs = AhoraMs() - inicio;
    p.Cuadros = hijo.NumMostrados();
    p.Dibujados = hijo.NumCuadros();
    return p;
}

// The launcher, started as the engine's main starts it: before any thread, here before main.
const bool g_ConLanzador = (CVideoHijo::IniciarLanzador(), CVideoHijo::PidLanzador() > 0);

// The child forked by the launcher, or this program started afresh: the same program named by
// another path, which the launcher does not serve.
void BM_VideoMotorFrenteAReferencia(benchmark::State& state, const char* clip, bool lanzador) {
    static char programa[4096];
    const ssize_t largo = readlink("/proc/self/exe", programa, sizeof programa - 1);
    if (largo <= 0 || !g_ConLanzador) abort();
    const char* const antes = CVideoHijo::Programa;
    if (!lanzador) CVideoHijo::Programa = programa;
    CMgrRecursos mgr;
    CSDLRaster raster(&mgr);
    IniciarEnPantalla(raster);
    SDL_Surface* pantalla = raster.GetScreenSurface();
    const std::string ruta = std::string(ENGINE_SOURCE_DIR) + "/" + clip;
    double sumas[7] = {};
    double peorPrimera = -1e9, peorCuadros = -1e9;
    for (auto _ : state) {
        const SPasada r = Referencia(ruta, pantalla);
        const SPasada m = Motor(ruta, pantalla);
        const double valores[7] = {r.AbiertoMs, m.AbiertoMs,         r.PrimeraMs,         m.PrimeraMs,
                                   (double)r.Cuadros, (double)m.Cuadros, (double)m.Dibujados};
        for (int i = 0; i < 7; i++) sumas[i] += valores[i];
        peorPrimera = std::max(peorPrimera, m.PrimeraMs - r.PrimeraMs);
        peorCuadros = std::max(peorCuadros, (double)r.Cuadros - (double)m.Cuadros);
    }
    const char* nombres[7] = {"ref_abierto_ms", "motor_abierto_ms", "ref_primera_ms", "motor_primera_ms",
                              "ref_cuadros",    "motor_cuadros",    "motor_dibujados"};
    for (int i = 0; i < 7; i++) state.counters[nombres[i]] = benchmark::Counter(sumas[i], benchmark::Counter::kAvgIterations);
    state.counters["primera_mas_tarde_max_ms"] = peorPrimera;
    state.counters["cuadros_perdidos_max"] = peorCuadros;
    SoltarDePantalla(raster);
    CVideoHijo::Programa = antes;
}

BENCHMARK_CAPTURE(BM_VideoMotorFrenteAReferencia, intro_exec, "demo/resources/common/video/intro.mpg", false)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_VideoMotorFrenteAReferencia, intro_lanzador, "demo/resources/common/video/intro.mpg", true)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_VideoMotorFrenteAReferencia, tiny_exec, "tests/fixtures/media/tiny.mpg", false)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_VideoMotorFrenteAReferencia, tiny_lanzador, "tests/fixtures/media/tiny.mpg", true)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_VideoMotorFrenteAReferencia, video_corto_exec, "tests/fixtures/media/video_corto.mpg", false)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_VideoMotorFrenteAReferencia, video_corto_lanzador, "tests/fixtures/media/video_corto.mpg", true)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

}  // namespace
