// What a TrueType font declares about the size of its lines and glyphs, read from its bytes before
// the font library sees them. The library scales every one of these numbers by the point size over
// the font's units per em and trusts them whole: its line surfaces are as tall as the ascender to
// the descender, its glyph pictures as large as their boxes. So only fonts with TrueType or CFF
// outlines reach it (the first face of a collection, the one the library opens), and only when
// their lines, and the glyphs that the engine's characters (Latin-1, codes 1 to 255) and the
// missing glyph map to, stay within the bounds below, read the way the library reads them (the
// boxes of CFF outlines only when a line is drawn). Glyphs no character reaches are never drawn.
#pragma once

#include <cstddef>

namespace FontHeader {

// The largest font file read (fonts of whole scripts run to some tens of MiB).
constexpr size_t MaxFileBytes = 64u << 20;

// The bounds, in eighths of an em. The survey of Debian's font packages (tools/README.md: 2116
// faces of fonts-dejavu, -liberation, -urw-base35, -linuxlibertine, -mplus, -inconsolata,
// -noto-core, -noto-extra, -lmodern, -texgyre, -stix, -opendyslexic, -comic-neue, -sil-charis,
// -sil-gentium, -oflb-asana-math) found at most: ascender 2.60 em (STIX's large math symbols;
// DejaVu Sans 0.93), descender 1.35 em (Noto Serif Tibetan), line gap 0.20 em; among the glyphs
// that Latin-1 and the missing glyph reach, an advance of 4.56 em (Noto Sans Gunjala Gondi's
// missing glyph), a box 0.28 em left of the pen, 1.42 em right of it, 1.20 em above the baseline
// and 0.37 em below it; the tallest line, 3.11 em from ascender to descender, is STIX's too. A
// line's picture is then at most 3.5 em tall, where DejaVu Sans's is 1.16 em.
constexpr long Octavos = 8;
constexpr long MaxAscenderOctavos = 24;   // 3 em
constexpr long MaxDescenderOctavos = 12;  // 1.5 em
constexpr long MaxAltoLineaOctavos = 28;  // 3.5 em: from the ascender to the descender
constexpr long MaxGapOctavos = 8;         // 1 em
constexpr long MaxAvanceOctavos = 40;     // 5 em: a glyph's advance
constexpr long MaxAnchoOctavos = 16;      // 2 em: a glyph's box, left and right of the pen
constexpr long MaxAltoOctavos = 16;       // 2 em: a glyph's box, above and below the baseline

enum EVeredicto {
    ACEPTADA,      // the library may open it
    NO_SOPORTADA,  // no font with TrueType or CFF outlines (bitmaps only, another format)
    DANADA,        // a table the library needs is missing, short or outside the file
    DESMESURADA    // units per em, a line metric or a glyph out of bounds
};

// What a font reaches, in its own units, for each bound; and the first value past its bound.
struct SMedidas {
    long PorEm = 0;
    long Ascendente = 0, Descendente = 0, Hueco = 0;  // as the library takes them
    long Avance = 0, Izquierda = 0, Derecha = 0, Arriba = 0, Abajo = 0;  // the farthest glyph reach
    const char* Excedida = nullptr;  // the bound a value passes, null while none does
    long Valor = 0, Limite = 0;      // that value and its bound, in the font's units
    long Glifo = -1;                 // the glyph that passes it, -1 for a line metric
};

EVeredicto Leer(const unsigned char* data, size_t size, SMedidas* medidas = nullptr);

}  // namespace FontHeader
