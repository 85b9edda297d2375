// Opening the demo's fonts and drawing lines never drawn before, through the engine's checks
// (SFontElem: FontHeader before the font library opens the file, BlendedLine before each line is
// drawn) against the font library alone on the same file and text. Both run in every iteration,
// side by side, and each benchmark reports the processor time of each and their ratio
// ("checked/library"). The library alone reads the file as it goes; the engine reads it whole
// first and hands the library the checked bytes ("library_mem_us": the library alone on bytes
// already read, what the checks add to).
#include <benchmark/benchmark.h>

#include <SDL/SDL.h>
#include <SDL/SDL_ttf.h>

#include <ctime>
#include <memory>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "FontHeader.h"
#include "SDLRaster.h"

namespace {

const char* const Fuentes[] = {"arial.ttf", "comic.ttf", "cour.ttf"};

std::string Ruta(int fuente) { return std::string(ENGINE_DEMO_DIR "/resources/common/fonts/") + Fuentes[fuente]; }

std::string Contenido(const std::string& ruta) {
    std::string d;
    std::FILE* in = std::fopen(ruta.c_str(), "rb");
    char buf[65536];
    for (size_t n; in && (n = std::fread(buf, 1, sizeof buf, in)) > 0;) d.append(buf, n);
    if (in) std::fclose(in);
    return d;
}

void IniciarTTF() {
    static const bool listo = TTF_Init() == 0;
    if (!listo) abort();
}

// The thread's processor time (the system's too: the library's reads of a file), steadier than
// the clock on a loaded machine.
double Segundos() {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return (double)t.tv_sec + 1e-9 * (double)t.tv_nsec;
}

struct SLado {
    double Segundos = 0;
    template <typename Fn>
    void Medir(Fn fn) {
        const double antes = ::Segundos();
        fn();
        Segundos += ::Segundos() - antes;
    }
};

void Informar(benchmark::State& state, const SLado& libreria, const SLado& comprobada) {
    const double n = (double)state.iterations();
    state.counters["library_us"] = 1e6 * libreria.Segundos / n;
    state.counters["checked_us"] = 1e6 * comprobada.Segundos / n;
    state.counters["checked/library"] = comprobada.Segundos / libreria.Segundos;
}

// The font opened at size 20 (as the demo's texts use it) and closed again.
void BM_FontOpen(benchmark::State& state) {
    IniciarTTF();
    const std::string ruta = Ruta((int)state.range(0));
    const std::string bytes = Contenido(ruta);
    SLado libreria, comprobada, enMemoria;
    for (auto _ : state) {
        libreria.Medir([&] {
            TTF_Font* f = TTF_OpenFontRW(SDL_RWFromFile(ruta.c_str(), "rb"), 1, 20);
            if (!f) abort();
            TTF_CloseFont(f);
        });
        comprobada.Medir([&] {
            SFontElem f(SDL_RWFromFile(ruta.c_str(), "rb"), 20, false, false, "f.ttf", 0, 0);
            if (!f.pTTFFont) abort();
        });
        enMemoria.Medir([&] {
            TTF_Font* f = TTF_OpenFontRW(SDL_RWFromConstMem(bytes.data(), (int)bytes.size()), 1, 20);
            if (!f) abort();
            TTF_CloseFont(f);
        });
    }
    Informar(state, libreria, comprobada);
    state.counters["library_mem_us"] = 1e6 * enMemoria.Segundos / (double)state.iterations();
    state.SetLabel(Fuentes[state.range(0)]);
}
BENCHMARK(BM_FontOpen)->DenseRange(0, 2);

// A line of text not drawn before on an open font (its glyphs already met), as a new line of a
// dialogue is: range(1) is the point size.
void BM_FontNewLine(benchmark::State& state) {
    IniciarTTF();
    const std::string ruta = Ruta((int)state.range(0));
    const int puntos = (int)state.range(1);
    TTF_Font* sola = TTF_OpenFontRW(SDL_RWFromFile(ruta.c_str(), "rb"), 1, puntos);
    SFontElem elem(SDL_RWFromFile(ruta.c_str(), "rb"), puntos, false, false, "f.ttf", 0, 0);
    if (!sola || !elem.pTTFFont) abort();
    const SDL_Color blanco = {255, 255, 255, 0};
    std::string linea = "Nilo, the fisher of the bay, asks you: 0";
    for (int c = 32; c < 256; c++) {  // every glyph met once by both
        const char texto[2] = {(char)c, 0};
        SDL_FreeSurface(TTF_RenderText_Blended(sola, texto, blanco));
        SDL_FreeSurface(elem.Render(texto, blanco));
    }
    SLado libreria, comprobada;
    unsigned long n = 0;
    for (auto _ : state) {
        linea.replace(linea.size() - 1, 1, std::to_string(n++ % 10));
        linea[0] = (char)('A' + n / 10 % 26);
        libreria.Medir([&] { SDL_FreeSurface(TTF_RenderText_Blended(sola, linea.c_str(), blanco)); });
        comprobada.Medir([&] { SDL_FreeSurface(elem.Render(linea.c_str(), blanco)); });
    }
    TTF_CloseFont(sola);
    Informar(state, libreria, comprobada);
    state.SetLabel(Fuentes[state.range(0)]);
}
BENCHMARK(BM_FontNewLine)->ArgsProduct({{0, 1, 2}, {12, 20, 40}});

// A font opened and its first lines drawn: every glyph of Latin-1 met for the first time.
void BM_FontOpenAndFirstLines(benchmark::State& state) {
    IniciarTTF();
    const std::string ruta = Ruta((int)state.range(0));
    const SDL_Color blanco = {255, 255, 255, 0};
    std::string lineas[8];
    for (int c = 32; c < 256; c++) lineas[(c - 32) / 28] += (char)c;
    SLado libreria, comprobada;
    for (auto _ : state) {
        libreria.Medir([&] {
            TTF_Font* f = TTF_OpenFontRW(SDL_RWFromFile(ruta.c_str(), "rb"), 1, 20);
            if (!f) abort();
            for (const std::string& l : lineas) SDL_FreeSurface(TTF_RenderText_Blended(f, l.c_str(), blanco));
            TTF_CloseFont(f);
        });
        comprobada.Medir([&] {
            SFontElem f(SDL_RWFromFile(ruta.c_str(), "rb"), 20, false, false, "f.ttf", 0, 0);
            if (!f.pTTFFont) abort();
            for (const std::string& l : lineas) SDL_FreeSurface(f.Render(l.c_str(), blanco));
        });
    }
    Informar(state, libreria, comprobada);
    state.SetLabel(Fuentes[state.range(0)]);
}
BENCHMARK(BM_FontOpenAndFirstLines)->DenseRange(0, 2);

}  // namespace

namespace {

// The demo's font (DejaVu Sans) with its line at the bounds FontHeader allows: the dearest lines
// a font it accepts can make.
std::string FuenteEnLosLimites() {
    std::string f = Contenido(Ruta(0));
    auto be = [&](size_t at, int bytes) {
        unsigned long v = 0;
        for (int i = 0; i < bytes; i++) v = v << 8 | (unsigned char)f[at + i];
        return v;
    };
    auto put16 = [&](size_t at, long v) {
        f[at] = (char)(v >> 8 & 0xFF);
        f[at + 1] = (char)(v & 0xFF);
    };
    for (size_t i = 0; i < be(4, 2); i++)
        if (f.compare(12 + 16 * i, 4, "hhea") == 0) {
            const size_t hhea = be(12 + 16 * i + 8, 4);
            const long em = 2048;
            put16(hhea + 4, FontHeader::MaxAscenderOctavos * em / FontHeader::Octavos);
            put16(hhea + 6, (FontHeader::MaxAscenderOctavos - FontHeader::MaxAltoLineaOctavos) * em / FontHeader::Octavos);
            put16(hhea + 8, FontHeader::MaxGapOctavos * em / FontHeader::Octavos);
        }
    return f;
}

// A screen of 42 texts, six at each of seven sizes from 8 to 120 points, every line drawn afresh:
// DejaVu Sans against the same glyphs with the tallest line FontHeader accepts. Reports the time
// of each and the pixel memory of the lines drawn, and both ratios.
void BM_FontScreenAtTheBounds(benchmark::State& state) {
    IniciarTTF();
    const std::string sana = Contenido(Ruta(0));
    const std::string limites = FuenteEnLosLimites();
    if (FontHeader::Leer((const unsigned char*)limites.data(), limites.size()) != FontHeader::ACEPTADA) abort();
    const char* const textos[] = {"Nilo the fisher", "A net, a hook", "The crab's castle", "Good morning!",
                                  "Take the shell", "Ask the gulls"};
    const SDL_Color blanco = {255, 255, 255, 0};
    const int tamanos[] = {8, 12, 16, 24, 40, 72, 120};
    std::vector<std::unique_ptr<SFontElem>> fuentesSana, fuentesLimites;
    for (int puntos : tamanos)
        for (auto* datos : {&sana, &limites}) {
            auto& lista = datos == &sana ? fuentesSana : fuentesLimites;
            lista.push_back(std::make_unique<SFontElem>(SDL_RWFromConstMem(datos->data(), (int)datos->size()), puntos,
                                                        false, false, "f.ttf", 0, 0));
            if (!lista.back()->pTTFFont) abort();
        }
    SLado libreria, comprobada;
    double bytesSana = 0, bytesLimites = 0;
    auto pantalla = [&](std::vector<std::unique_ptr<SFontElem>>& fuentes, double& bytes) {
        for (auto& f : fuentes)
            for (const char* texto : textos) {
                SDL_Surface* s = f->Render(texto, blanco);
                if (!s) abort();
                bytes += (double)s->pitch * s->h;
                SDL_FreeSurface(s);
            }
    };
    for (auto _ : state) {
        libreria.Medir([&] { pantalla(fuentesSana, bytesSana); });
        comprobada.Medir([&] { pantalla(fuentesLimites, bytesLimites); });
    }
    const double n = (double)state.iterations();
    state.counters["dejavu_us"] = 1e6 * libreria.Segundos / n;
    state.counters["bounds_us"] = 1e6 * comprobada.Segundos / n;
    state.counters["time bounds/dejavu"] = comprobada.Segundos / libreria.Segundos;
    state.counters["pixels bounds/dejavu"] = bytesLimites / bytesSana;
}
BENCHMARK(BM_FontScreenAtTheBounds);

}  // namespace

namespace {

// The judgement alone of a font's bytes already read, as its first opening makes it.
void BM_FontHeaderAlone(benchmark::State& state) {
    const std::string bytes = Contenido(Ruta((int)state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(FontHeader::Leer((const unsigned char*)bytes.data(), bytes.size()));
    state.SetLabel(Fuentes[state.range(0)]);
}
BENCHMARK(BM_FontHeaderAlone)->DenseRange(0, 2);

}  // namespace
