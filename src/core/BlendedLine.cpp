#include "BlendedLine.h"

#include <algorithm>
#include <cstdlib>

#include "FontHeader.h"

namespace BlendedLine {

const CGlifos::SGlifo& CGlifos::Glifo(TTF_Font* font, unsigned char caracter, long long limite) {
    const int estilo = TTF_GetFontStyle(font);
    if (estilo != Estilo || limite != Limite) {
        for (SGlifo& g : Tabla) g.Medido = false;
        Estilo = estilo;
        Limite = limite;
    }
    SGlifo& g = Tabla[caracter];
    if (g.Medido) return g;
    int minY = 0, maxY = 0;
    g.Medido = true;
    g.Cabe = TTF_GlyphMetrics(font, caracter, &g.MinX, &g.MaxX, &minY, &maxY, &g.Avance) == 0 &&
             std::max({std::abs(g.MinX), std::abs(g.MaxX), std::abs(minY), std::abs(maxY), std::abs(g.Avance)}) <=
                 limite;
    g.Indice = TTF_GlyphIsProvided(font, caracter);
    return g;
}

int CGlifos::Kerning(TTF_Font* font, unsigned char anterior, int indiceAnterior, unsigned char caracter, int indice) {
    const int clave = anterior << 8 | caracter;
    SPar& par = ParesVistos[(anterior * 31 + caracter) % Pares];
    if (par.Clave != clave) par = {clave, TTF_GetFontKerningSize(font, indiceAnterior, indice)};
    return par.Kerning;
}

bool Cabe(TTF_Font* font, int size, const char* text, CGlifos& glifos) {
    const long long limite = MaxGlyphEm * size + 4;  // a few pixels of rounding
    const long long maxAlto = FontHeader::MaxAltoLineaOctavos * size / FontHeader::Octavos + 4;
    const int alto = TTF_FontHeight(font);
    if (alto < 1 || alto > maxAlto) return false;
    const bool kerning = TTF_GetFontKerning(font) != 0;
    // The renderer's pen moves by each glyph's advance and kerning, and by the overhang of
    // synthetic bold, which is never negative: it stands at least as far right as the pen
    // followed here, so a glyph that reaches no farther left than this pen allows is written
    // inside the surface. The line is shifted right by the first glyph's reach to the left.
    long long pluma = 0, desplazamiento = 0;
    int anterior = 0;
    for (const char* p = text; *p; p++) {
        const CGlifos::SGlifo& g = glifos.Glifo(font, (unsigned char)*p, limite);  // Latin-1
        if (!g.Cabe) return false;
        if (kerning && anterior && g.Indice) {
            const int par = glifos.Kerning(font, (unsigned char)p[-1], anterior, (unsigned char)*p, g.Indice);
            if (std::abs(par) > limite) return false;
            pluma += par;
        }
        if (p == text) desplazamiento = std::max(0, -g.MinX);  // the renderer's only shift right
        if (pluma + g.MinX + desplazamiento < 0) return false;
        pluma += g.Avance;
        anterior = g.Indice;
    }
    return true;
}

}  // namespace BlendedLine
