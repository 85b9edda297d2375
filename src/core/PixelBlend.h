// Our own per-pixel alpha blits of the engine's images (32 bits with alpha in the top byte, as
// the display-format-with-alpha conversion makes them) onto the screen formats the engine uses:
// 32, 24 and 16 (5-6-5) bits. Each one draws, pixel for pixel and rounding included, what SDL
// 1.2's own blitter draws for that pair of formats, but skips runs of fully transparent pixels
// and copies runs of fully opaque ones. A fully opaque pixel always comes out as its own colour,
// also at 24 bits, where SDL's blend leaves a trace of what was there before. Any other pair is
// left to SDL.
#pragma once

#include <SDL/SDL.h>

#include <vector>

namespace PixelBlend {

enum class EFormat { None, Rgb32, Rgb24, Rgb565 };

// The loop that draws source onto target as SDL_BlitSurface would, or None when only SDL can.
EFormat FormatFor(const SDL_Surface* source, const SDL_Surface* target);

// True when every pixel of a 32-bit surface with alpha in the top byte is fully opaque. The
// surface must be readable (locked when SDL requires it).
bool IsOpaque(const SDL_Surface* source);

// A rectangle already clipped to both surfaces.
struct SRect {
    int SrcX, SrcY, DstX, DstY, W, H;
};

// The colours of an image in the target's format, made once, so that its opaque pixels are
// copied rather than converted. The 32-bit format copies straight from the image and needs none.
struct SColourPlane {
    struct SSpan {
        int Begin = 0, End = 0;
    };
    EFormat Format = EFormat::None;
    int Pitch = 0;
    std::vector<Uint8> Bytes;
    std::vector<SSpan> Solid;  // each row's longest run of fully opaque pixels
    size_t Size() const { return Bytes.size() + Solid.size() * sizeof(SSpan); }
};
bool NeedsPlane(EFormat format);
void MakeColourPlane(EFormat format, const SDL_Surface* source, SColourPlane& plane);

// Blends the rectangle of source onto target; both readable and writable (locked if need be).
// The plane, when made for this format, serves the opaque runs.
void Blend(EFormat format, const SDL_Surface* source, const SColourPlane* plane, SDL_Surface* target,
           const SRect& r);

// Draws the rectangle of a fully opaque source, whose plane is made for this format when it needs
// one: a plain copy.
void DrawOpaque(EFormat format, const SDL_Surface* source, const SColourPlane& plane, SDL_Surface* target,
                const SRect& r);

}  // namespace PixelBlend
