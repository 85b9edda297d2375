// Whether the font library's blended renderer can draw a line inside the surface it makes for it.
// The renderer sizes the surface from the whole line but moves right only for the first glyph's
// reach to the left, so a later glyph that reaches farther left (a large negative bearing, a
// kerning pair) is written before the start of the surface. The line is followed here the way the
// renderer follows it, glyph by glyph with the library's own metrics and kerning, and checked
// against the width the library measures for it.
#pragma once

#include <SDL/SDL_ttf.h>

namespace BlendedLine {

// How far, in em, a drawn glyph may reach from its pen: what a font file may declare (see
// FontHeader::MaxEm) and 2 em for hinting, synthetic bold and the slant of synthetic italics.
constexpr long MaxGlyphEm = 6;

// True when TTF_RenderText_Blended(font, text) writes only inside the surface it makes, every
// glyph stays within MaxGlyphEm em (size pixels) of its pen, and the line is at least one row
// tall. The font's style must be the one it will be drawn in.
bool Cabe(TTF_Font* font, int size, const char* text);

}  // namespace BlendedLine
