/*
 * Turns a marker-row font image into a font and draws or measures byte strings with it.
 * CreateBitmapFont copies the image, records each run of the marker colour in the top row as a
 * start/end pair, and makes the bottom-left colour transparent. BitmapTextOut walks the text with
 * a wide pen, cutting each glyph from between two neighbouring markers; BitmapTextSize is the same
 * walk with no target. GlyphWidth is shared state: each glyph walked overwrites it, and the
 * reported width adds the last value.
 */
#include "BitmapFont.h"

#include <sge.h>

#include <climits>
#include <cstdlib>

namespace {

// Marker 0 belongs to byte 33, so glyph k spans markers k and k + 1.
const int FirstGlyphCode = 33;
// Every coordinate passes through Sint16 for SGE and SDL_Rect.
const int MaxImageSide = SHRT_MAX;

int ClampToInt(long long value) { return value < INT_MIN ? INT_MIN : value > INT_MAX ? INT_MAX : (int)value; }

// The extras come from font specs in definition files; a real font needs a few pixels at most.
int ClampExtra(int value) { return value < -SHRT_MAX ? -SHRT_MAX : value > SHRT_MAX ? SHRT_MAX : value; }

struct SMarker {
    int Start;
    int End;
};

// The markers are stored flat, two Sint16 values per marker.
SMarker Marker(const SBitmapFont* font, int index) {
    return {font->pMarkers[2 * index], font->pMarkers[2 * index + 1]};
}

// Scans the top row for runs of the marker colour (the colour of pixel 0,0).
void ScanMarkers(SBitmapFont* font) {
    SDL_Surface* image = font->pImage;
    Uint32 markerColour = sge_GetPixel(image, 0, 0);
    int count = 0;
    for (int x = 0; x < image->w && count < SBitmapFont::MaxMarkers; x++) {
        if (sge_GetPixel(image, (Sint16)x, 0) != markerColour) continue;
        font->pMarkers[2 * count] = (Sint16)x;
        while (x < image->w - 1 && sge_GetPixel(image, (Sint16)x, 0) == markerColour) x++;
        font->pMarkers[2 * count + 1] = (Sint16)x;
        count++;
    }
    font->NumGlyphs = (Sint16)count;
}

bool IsInSint16(int value) { return value >= SHRT_MIN && value <= SHRT_MAX; }

void DrawGlyph(SDL_Surface* target, const SBitmapFont* font, int srcX, int dstX, int dstY) {
    if (font->GlyphWidth <= 0 || font->GlyphHeight <= 0) return;
    // SDL_Rect positions are Sint16, so a glyph whose position would wrap is not drawn.
    if (!IsInSint16(dstX) || !IsInSint16(dstY)) return;
    SDL_Rect src = {(Sint16)srcX, font->YOffset, (Uint16)font->GlyphWidth, (Uint16)font->GlyphHeight};
    SDL_Rect dst = {(Sint16)dstX, (Sint16)dstY, 0, 0};
    // A plain clipped blit: the frame is flipped once by the raster, never per glyph.
    SDL_BlitSurface(font->pImage, &src, target, &dst);
}

}  // namespace

SBitmapFont* CreateBitmapFont(SDL_Surface* image, int extraAdvance, int extraHeight) {
    if (!image || image->w <= 0 || image->h <= 0) return nullptr;
    if (image->w > MaxImageSide || image->h > MaxImageSide) return nullptr;

    SBitmapFont* font = (SBitmapFont*)calloc(1, sizeof(SBitmapFont));
    Sint16* markers = (Sint16*)calloc(2 * SBitmapFont::MaxMarkers, sizeof(Sint16));
    // The copy is tried only when both allocations succeeded, so the single failure path frees
    // whatever was allocated.
    SDL_Surface* copy = (font && markers) ? sge_copy_surface(image) : nullptr;
    if (!copy) {
        SDL_SetError("Out of memory");
        free(markers);
        free(font);
        return nullptr;
    }
    font->pImage = copy;
    font->pMarkers = markers;
    font->GlyphWidth = 0;
    font->GlyphHeight = (Sint16)(copy->h - 1);
    font->YOffset = 1;
    font->ExtraAdvance = ClampExtra(extraAdvance);
    font->ExtraHeight = ClampExtra(extraHeight);

    // An unlockable surface is returned unscanned: calloc left NumGlyphs at 0, so every byte
    // counts as a blank.
    if (SDL_MUSTLOCK(copy) && SDL_LockSurface(copy) < 0) return font;
    ScanMarkers(font);
    font->Background = sge_GetPixel(copy, 0, (Sint16)(copy->h - 1));
    if (SDL_MUSTLOCK(copy)) SDL_UnlockSurface(copy);
    SDL_SetColorKey(copy, SDL_SRCCOLORKEY, font->Background);
    return font;
}

SBitmapTextRect BitmapTextOut(SDL_Surface* target, SBitmapFont* font, const char* text, int x, int y) {
    SBitmapTextRect area = {x, y, 0, 0};
    if (!font || !text) return area;
    // A start beyond the target's right or bottom edge draws nothing and reports zero size.
    if (target && (x > target->w || y > target->h)) return area;

    const SMarker first = Marker(font, 0);
    // A blank advances by the gap after marker 0, e.g. markers {0,2} and {10,12} give 8.
    const int blankAdvance = Marker(font, 1).Start - first.End;
    // Wide: a long text with a large extra advance goes past the int range.
    long long pen = x;
    for (const unsigned char* p = (const unsigned char*)text; *p; p++) {
        int k = (int)*p - FirstGlyphCode;
        // A glyph lies between marker k and marker k + 1; codes beyond the last one show as blanks.
        if (k < 0 || k + 1 >= font->NumGlyphs) {
            pen += blankAdvance;
            continue;
        }
        const SMarker before = Marker(font, k);
        const SMarker after = Marker(font, k + 1);
        // Worked case: markers {10,12} and {20,22} give srcX 11, width 10 and shift 1. Source
        // column 12, the first after the marker, lands on the pen, which then moves 8 plus
        // ExtraAdvance.
        int srcX = (before.Start + before.End) / 2;
        font->GlyphWidth = (Sint16)((after.Start + after.End) / 2 - srcX);
        float shift = (before.End - before.Start) / 2.0f;
        if (target) DrawGlyph(target, font, srcX, ClampToInt((long long)((double)pen - shift)), y);
        pen += after.Start - before.End + font->ExtraAdvance;
    }
    // The pen already stands past the last glyph; the last cell width is added to it.
    area.w = ClampToInt(pen + font->GlyphWidth - x);
    area.h = font->GlyphHeight + font->ExtraHeight;
    return area;
}

SBitmapTextRect BitmapTextSize(SBitmapFont* font, const char* text) {
    return BitmapTextOut(nullptr, font, text, 0, 0);
}

void CloseBitmapFont(SBitmapFont* font) {
    if (!font) return;
    if (font->pImage) SDL_FreeSurface(font->pImage);
    free(font->pMarkers);
    free(font);
}
