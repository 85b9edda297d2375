// Loading a sound file held in memory: the engine's loader (read, header check, decoding into its
// own memory, conversion, the resampler where the rate is no power of two from the mixer's) beside
// SDL_mixer's Mix_LoadWAV_RW alone on the same bytes, timed in turns within each iteration so the
// machine's load falls on both alike; beside them, the engine's loading before it decoded sounds
// itself (the check, then the mixer's loader). The benchmark's time is the engine's; "ratio" is
// the engine's time over the mixer's, "ratio_before" over the engine's before. Files: 2 s of
// 440 Hz made by sox, WAV and Ogg at each rate.
#include <SDL/SDL.h>
#include <SDL/SDL_mixer.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "BenchGame.h"
#include "MgrRecursos.h"
#include "SoundHeader.h"
#include "SoundLoader.h"
#include "ToneFile.h"

namespace {

// The mixer opened as the engine opens it (dummy audio driver) and kept open.
void AbrirMezclador() {
    if (Mix_QuerySpec(nullptr, nullptr, nullptr)) return;
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0 || Mix_OpenAudio(22050, AUDIO_S16LSB, 2, 2048) != 0) abort();
}

std::string Tono(const std::string& nombre, long frecuencia, int canales) {
    static const std::filesystem::path carpeta =
        std::filesystem::temp_directory_path() / ("engine_bench_sonido_" + std::to_string(getpid()));
    std::filesystem::create_directories(carpeta);
    const std::filesystem::path archivo = carpeta / nombre;
    if (!MakeTone(archivo, frecuencia, canales, 2, 440)) abort();
    std::ifstream in(archivo, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

using Reloj = std::chrono::steady_clock;

// Seconds that `cargar` takes on a memory stream of the bytes; aborts when it loads nothing.
template <class F>
double Medir(const std::string& bytes, F cargar) {
    const Reloj::time_point inicio = Reloj::now();
    Mix_Chunk* chunk = cargar(SDL_RWFromConstMem(bytes.data(), (int)bytes.size()));
    const double segundos = std::chrono::duration<double>(Reloj::now() - inicio).count();
    if (!chunk) abort();
    Mix_FreeChunk(chunk);
    return segundos;
}

// The engine's loader before it decoded sounds itself: the stream read in blocks, the header
// check, then the mixer's loader on the bytes.
Mix_Chunk* CargaPrevia(SDL_RWops* rw) {
    SoundHeader::SMezclador m;
    Mix_QuerySpec(&m.Frecuencia, &m.Muestra, &m.Canales);
    std::vector<unsigned char> datos;
    const bool leido = LeerFlujo(rw, datos, SoundHeader::MaxFileBytes);
    SDL_RWclose(rw);
    if (!leido || !SoundHeader::Aceptable(SoundHeader::Leer(datos.data(), datos.size()), m)) return nullptr;
    return Mix_LoadWAV_RW(SDL_RWFromConstMem(datos.data(), (int)datos.size()), 1);
}

void Cargar(benchmark::State& state, const std::string& nombre, long frecuencia, int canales) {
    ConservarMemoria();
    AbrirMezclador();
    const std::string bytes = Tono(nombre, frecuencia, canales);
    double motor = 0, mezclador = 0, previo = 0;
    for (auto _ : state) {
        const double segundos = Medir(bytes, [](SDL_RWops* rw) {
            Mix_Chunk* chunk = SoundLoader::Cargar(rw);
            SDL_RWclose(rw);
            return chunk;
        });
        state.SetIterationTime(segundos);
        motor += segundos;
        mezclador += Medir(bytes, [](SDL_RWops* rw) { return Mix_LoadWAV_RW(rw, 1); });
        previo += Medir(bytes, CargaPrevia);
    }
    state.counters["engine_ms"] = motor * 1000 / (double)state.iterations();
    state.counters["mixer_ms"] = mezclador * 1000 / (double)state.iterations();
    state.counters["before_ms"] = previo * 1000 / (double)state.iterations();
    state.counters["ratio"] = motor / mezclador;
    state.counters["ratio_before"] = motor / previo;
}

const int Registrados = [] {
    const struct {
        long Frecuencia;
        int Canales;
    } tonos[] = {{22050, 1}, {22050, 2}, {44100, 2}, {8000, 1}, {16000, 1}, {32000, 1}, {48000, 2}};
    for (const auto& t : tonos)
        for (const char* extension : {".wav", ".ogg"}) {
            const std::string nombre =
                std::to_string(t.Frecuencia) + "Hz_" + std::to_string(t.Canales) + "ch" + extension;
            benchmark::RegisterBenchmark(("BM_CargarSonido/" + nombre).c_str(), Cargar, nombre, t.Frecuencia, t.Canales)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
        }
    return 0;
}();

}  // namespace
