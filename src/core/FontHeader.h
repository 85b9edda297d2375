// What a TrueType font declares about the size of its lines and glyphs, read from its bytes before
// the font library sees them. The library scales every one of these numbers by the point size over
// the font's units per em and trusts them whole: its line surfaces are as tall as the ascender to
// the descender, its glyph pictures as large as their boxes. So only fonts with TrueType or CFF
// outlines reach it, and only when their lines and glyphs stay within MaxEm em of the pen, read the
// way the library reads them (the boxes of CFF outlines only when a line is drawn).
#pragma once

#include <cstddef>

namespace FontHeader {

// The largest font file read (fonts of whole scripts run to some tens of MiB).
constexpr size_t MaxFileBytes = 64u << 20;
// How far, in em, a line's ascender, descender and gap, and a glyph's box and advance, may reach
// from the pen. The DejaVu fonts stay within 2.2 em, their math font within 3.6.
constexpr long MaxEm = 4;

enum EVeredicto {
    ACEPTADA,      // the library may open it
    NO_SOPORTADA,  // no font with TrueType or CFF outlines (a collection, bitmaps only, another format)
    DANADA,        // a table the library needs is missing, short or outside the file
    DESMESURADA    // units per em, a line metric or a glyph out of bounds
};

EVeredicto Leer(const unsigned char* data, size_t size);

}  // namespace FontHeader
