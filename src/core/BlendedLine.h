// Whether the font library's blended renderer can draw a line inside the surface it makes for it.
// The renderer sizes the surface from the whole line but moves right only for the first glyph's
// reach to the left, so a later glyph that reaches farther left (a large negative bearing, a
// kerning pair) is written before the start of the surface. The line is followed here the way the
// renderer follows it, glyph by glyph with the library's own metrics and kerning.
#pragma once

#include <SDL/SDL_ttf.h>

namespace BlendedLine {

// How far, in em, a drawn glyph may reach from its pen: the farthest a font file may declare
// (an advance of 5 em, see FontHeader) and 1 em for hinting, synthetic bold and the slant of
// synthetic italics.
constexpr long MaxGlyphEm = 6;

// What the library tells of each Latin-1 character of one font in its current style, asked once:
// the renderer asks for the same glyphs again, and for a new line the asking cost as much as a
// fifth of the drawing.
class CGlifos {
public:
    struct SGlifo {
        int MinX = 0, MaxX = 0, Avance = 0;
        int Indice = 0;  // the glyph the character maps to, 0 for none
        bool Medido = false, Cabe = false;
    };
    // The character's glyph in the font's style; Cabe false when the library fails to load it or
    // it reaches farther than `limite` pixels from its pen.
    const SGlifo& Glifo(TTF_Font* font, unsigned char caracter, long long limite);
    // The library's kerning between two characters' glyphs (each given by both).
    int Kerning(TTF_Font* font, unsigned char anterior, int indiceAnterior, unsigned char caracter, int indice);

private:
    // The pairs met last, one a slot: lines repeat their pairs, and the library searches its table
    // for each one afresh.
    struct SPar {
        int Clave = -1;  // the two characters, -1 for none
        int Kerning = 0;
    };
    static constexpr int Pares = 512;
    SPar ParesVistos[Pares];
    SGlifo Tabla[256];
    int Estilo = -1;
    long long Limite = -1;
};

// True when TTF_RenderText_Blended(font, text) writes only inside the surface it makes, every
// glyph stays within MaxGlyphEm em (size pixels) of its pen, and the line is at least one row
// tall and no taller than the line FontHeader allows. The font's style must be the one it will be
// drawn in; `glifos` belongs to this font alone.
bool Cabe(TTF_Font* font, int size, const char* text, CGlifos& glifos);

}  // namespace BlendedLine
