#include "BlendedLine.h"

#include <algorithm>
#include <cstdlib>

namespace BlendedLine {

namespace {

struct SGlifo {
    int MinX = 0, MaxX = 0, MinY = 0, MaxY = 0, Avance = 0;
};

bool Medir(TTF_Font* font, Uint16 caracter, long long limite, SGlifo& g) {
    if (TTF_GlyphMetrics(font, caracter, &g.MinX, &g.MaxX, &g.MinY, &g.MaxY, &g.Avance) != 0) return false;
    return std::max({std::abs(g.MinX), std::abs(g.MaxX), std::abs(g.MinY), std::abs(g.MaxY), std::abs(g.Avance)}) <=
           limite;
}

}  // namespace

bool Cabe(TTF_Font* font, int size, const char* text) {
    const long long limite = MaxGlyphEm * size + 4;  // a few pixels of rounding
    const int alto = TTF_FontHeight(font);
    if (alto < 1 || alto > 2 * limite) return false;
    const bool kerning = TTF_GetFontKerning(font) != 0;
    // The renderer's pen, and the span the glyphs cover: from the leftmost reach (0 at most) to
    // the rightmost of each glyph's advance and right edge, as the library measures a line.
    long long pluma = 0, izquierda = 0, derecha = 0, desplazamiento = 0;
    int anterior = 0;
    for (const char* p = text; *p; p++) {
        const Uint16 caracter = (unsigned char)*p;  // Latin-1
        SGlifo g;
        if (!Medir(font, caracter, limite, g)) return false;
        const int indice = TTF_GlyphIsProvided(font, caracter);
        if (kerning && anterior && indice) {
            const int par = TTF_GetFontKerningSize(font, anterior, indice);
            if (std::abs(par) > limite) return false;
            pluma += par;
        }
        if (p == text) desplazamiento = std::max(0, -g.MinX);  // the renderer's only shift right
        izquierda = std::min(izquierda, pluma + g.MinX);
        derecha = std::max(derecha, pluma + std::max(g.Avance, g.MaxX));
        pluma += g.Avance;
        anterior = indice;
    }
    int ancho = 0, altoMedido = 0;
    if (TTF_SizeText(font, text, &ancho, &altoMedido) != 0) return false;
    // A width of its own tells that the library follows the line otherwise: nothing is known then.
    return derecha - izquierda == ancho && izquierda + desplazamiento >= 0;
}

}  // namespace BlendedLine
