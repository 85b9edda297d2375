// Runs the engine's font checks over real fonts and tells, for each, whether the engine would
// open it and whether the font library draws Latin-1 with it: a font the checks refuse that the
// library draws well is a fault of the checks. Prints one line a font and a summary with the
// farthest value each bound met among the fonts the library draws. See tools/README.md.
#include <SDL/SDL.h>
#include <SDL/SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "BlendedLine.h"
#include "FontHeader.h"

namespace {

namespace fs = std::filesystem;

const char* const Veredictos[] = {"accepted", "not supported", "damaged", "out of bounds"};

std::vector<std::string> LineasLatin1() {
    std::vector<std::string> lineas = {"AVAT Tj fj W. y, Yo", "H"};
    for (int c = 1; c < 256; c += 28) {
        std::string linea;
        for (int k = c; k < c + 28 && k < 256; k++) linea += (char)k;
        lineas.push_back(linea);
    }
    return lineas;
}

struct SDibujo {
    bool Abre = false;   // the library opens the font at every size
    int Dibujadas = 0;   // lines the library drew
    int Fallidas = 0;    // lines it drew nothing for
    int Retenidas = 0;   // lines the line check leaves undrawn
};

// Each line at three sizes in the four styles, drawn by the library on its own; the line check
// is asked beside it.
SDibujo Dibujar(const std::string& datos) {
    static const std::vector<std::string> lineas = LineasLatin1();
    SDibujo d;
    d.Abre = true;
    for (int size : {7, 20, 60}) {
        SDL_RWops* rw = SDL_RWFromConstMem(datos.data(), (int)datos.size());
        TTF_Font* font = rw ? TTF_OpenFontRW(rw, 1, size) : nullptr;
        if (!font) {
            d.Abre = false;
            return d;
        }
        BlendedLine::CGlifos glifos;
        for (int style : {0, TTF_STYLE_BOLD, TTF_STYLE_ITALIC, TTF_STYLE_BOLD | TTF_STYLE_ITALIC}) {
            TTF_SetFontStyle(font, style);
            for (const std::string& linea : lineas) {
                if (!BlendedLine::Cabe(font, size, linea.c_str(), glifos)) d.Retenidas++;
                SDL_Surface* s = TTF_RenderText_Blended(font, linea.c_str(), SDL_Color{255, 255, 255, 0});
                int ancho = 0, alto = 0;
                if (s || (TTF_SizeText(font, linea.c_str(), &ancho, &alto) == 0 && ancho == 0))
                    d.Dibujadas++;  // a line of no width draws nothing
                else
                    d.Fallidas++;
                SDL_FreeSurface(s);
            }
        }
        TTF_CloseFont(font);
    }
    return d;
}

struct SMaximo {
    const char* Nombre;
    long FontHeader::SMedidas::*Campo;
    double Em;
    std::string Fuente;
};

bool EsFuente(const fs::path& p) {
    std::string ext = p.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return (char)tolower(c); });
    return ext == ".ttf" || ext == ".otf" || ext == ".ttc";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        fprintf(stderr, "usage: %s FOLDER_OR_FONT...\n", argv[0]);
        return 2;
    }
    std::vector<fs::path> fuentes;
    for (int i = 1; i < argc; i++) {
        if (fs::is_directory(argv[i])) {
            for (const auto& e : fs::recursive_directory_iterator(argv[i]))
                if (e.is_regular_file() && EsFuente(e.path())) fuentes.push_back(e.path());
        } else {
            fuentes.push_back(argv[i]);
        }
    }
    std::sort(fuentes.begin(), fuentes.end());
    if (TTF_Init() != 0) return 2;
    using M = FontHeader::SMedidas;
    SMaximo maximos[] = {{"ascender", &M::Ascendente, 0, ""},
                         {"descender (below the baseline)", &M::Descendente, 0, ""},
                         {"line gap", &M::Hueco, 0, ""},
                         {"advance", &M::Avance, 0, ""},
                         {"reach left of the pen", &M::Izquierda, 0, ""},
                         {"reach right of the pen", &M::Derecha, 0, ""},
                         {"reach above the baseline", &M::Arriba, 0, ""},
                         {"reach below the baseline", &M::Abajo, 0, ""}};
    int aceptadas = 0, rechazadasQueDibuja = 0, rechazadasQueNoDibuja = 0, conRetenidas = 0, noDibujadas = 0;
    for (const fs::path& ruta : fuentes) {
        std::ifstream in(ruta, std::ios::binary);
        const std::string datos{std::istreambuf_iterator<char>(in), {}};
        M m;
        const FontHeader::EVeredicto v = FontHeader::Leer((const unsigned char*)datos.data(), datos.size(), &m);
        const SDibujo d = Dibujar(datos);
        const bool dibuja = d.Abre && d.Fallidas == 0;
        printf("%-13s %s", Veredictos[v], ruta.c_str());
        if (m.PorEm > 0)
            printf("  [em %ld: ascender %+.2f descender %+.2f gap %.2f advance %.2f left %.2f right %.2f up %.2f down %.2f]",
                   m.PorEm, (double)m.Ascendente / m.PorEm, (double)m.Descendente / m.PorEm, (double)m.Hueco / m.PorEm,
                   (double)m.Avance / m.PorEm, (double)m.Izquierda / m.PorEm, (double)m.Derecha / m.PorEm,
                   (double)m.Arriba / m.PorEm, (double)m.Abajo / m.PorEm);
        if (m.Excedida) printf("  PAST %s: %ld > %ld glyph %ld", m.Excedida, m.Valor, m.Limite, m.Glifo);
        printf("  library: %s", !d.Abre ? "does not open it" : dibuja ? "draws it" : "draws some lines");
        if (d.Retenidas) printf(", %d lines held back", d.Retenidas);
        printf("\n");
        if (v == FontHeader::ACEPTADA) {
            aceptadas++;
            if (d.Retenidas) conRetenidas++;
            if (!dibuja) noDibujadas++;
        } else {
            (dibuja ? rechazadasQueDibuja : rechazadasQueNoDibuja)++;
        }
        if (!dibuja || m.PorEm <= 0) continue;
        for (SMaximo& x : maximos) {
            const long valor = std::abs(m.*x.Campo);
            const double em = (double)valor / m.PorEm;
            if (em > x.Em) x.Em = em, x.Fuente = ruta.filename().string();
        }
    }
    printf("\n%zu faces: %d accepted (%d with lines held back, %d the library does not draw whole), "
           "%d refused that the library draws, %d refused that it does not draw\n",
           fuentes.size(), aceptadas, conRetenidas, noDibujadas, rechazadasQueDibuja, rechazadasQueNoDibuja);
    printf("farthest values among the faces the library draws:\n");
    for (const SMaximo& x : maximos) printf("  %-32s %.2f em  %s\n", x.Nombre, x.Em, x.Fuente.c_str());
    TTF_Quit();
    return rechazadasQueDibuja ? 1 : 0;
}
