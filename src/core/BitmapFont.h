// The engine's bitmap-font renderer. A font is an image whose top row marks where every glyph
// begins and ends (marker-row layout, first glyph "!"); the colour of the bottom-left pixel is
// transparent. Each font adds its own extra advance per glyph and extra line height.
#pragma once

#include <SDL/SDL.h>

struct SBitmapFont {
    static constexpr int MaxMarkers = 256;

    SDL_Surface* pImage;          // the font's own copy of the image
    Sint16 GlyphWidth;            // cell width of the glyph last drawn or measured
    Sint16 GlyphHeight;           // image height - 1
    Sint16* pMarkers;             // start and end (first x after the run) of every marker
    Sint16 YOffset;               // first glyph row
    Uint32 Background;            // pixel value of the transparent colour
    Sint16 NumGlyphs;             // number of markers found
    int ExtraAdvance;             // added after every glyph, not after blanks
    int ExtraHeight;              // added to the height measuring reports
};

// Area covered by a text. Plain ints: a negative extra height must not wrap like SDL_Rect's Uint16.
struct SBitmapTextRect {
    int x;
    int y;
    int w;
    int h;
};

// Null for a null or unusable image (empty, or wider or taller than 32767 pixels) or when memory
// runs out. Both extras are kept within -32767..32767. The caller keeps and frees its image;
// the font works on a copy.
SBitmapFont* CreateBitmapFont(SDL_Surface* image, int extraAdvance, int extraHeight);
// Draws onto target when it is not null; returns the covered area in any case.
SBitmapTextRect BitmapTextOut(SDL_Surface* target, SBitmapFont* font, const char* text, int x, int y);
SBitmapTextRect BitmapTextSize(SBitmapFont* font, const char* text);
void CloseBitmapFont(SBitmapFont* font);
