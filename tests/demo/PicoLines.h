// Pico's words as a window test reads them: a line of the catalogue laid out as the engine lays
// out the zone that draws it, each laid-out line found on the screen.
#pragma once

#include <SDL/SDL.h>
#include <SDL/SDL_ttf.h>

#include <algorithm>
#include <string>
#include <vector>

#include "DemoAdventureXvfb.h"
#include "TextLayout.h"

// Where Pico's words are drawn: in an activity his own zone (comic.ttf, centred), over a scene
// the strip's text box (arial.ttf, left-aligned); both at size 20.
struct Zona {
    const char* Fuente;
    int X, Ancho;
    bool Centrada;
};
const Zona ZONA_DE_PICO = {"comic.ttf", 30, 740, true};
const Zona CAJA_TEXTO = {"arial.ttf", 34, 736, false};

// Pico's instruction of an activity, as the catalogue of the language has it and as the strip
// draws it: laid out as the engine lays out the zone, each line drawn here and found on the
// screen, below the line before it, where its ink and the screen's pixels of Pico's colour
// mostly coincide.
class PicoLines {
public:
    PicoLines(const std::string& catalogue, const std::string& code, const Zona& zona) : Donde(zona) {
        const std::string mark = "\"" + code + "\";\"";
        const size_t at = catalogue.find(mark);
        if (at != std::string::npos) Text = catalogue.substr(at + mark.size(), catalogue.find('"', at + mark.size()) - at - mark.size());
        TTF_Init();
        TTF_Font* font = TTF_OpenFont((DEMO + "/resources/common/fonts/" + zona.Fuente).c_str(), 20);
        if (!font) return;
        CTextLayout layout;
        layout.Layout(Text.c_str(), zona.Ancho, [font](const char* t) {
            int w = 0, h = 0;
            TTF_SizeText(font, t, &w, &h);
            return w;
        });
        for (int i = 0; i < layout.NumLines(); i++) Lines.push_back(Ink(font, layout.LineText(i)));
        TTF_CloseFont(font);
    }
    ~PicoLines() { TTF_Quit(); }

    std::string Text;  // Latin-1, as the catalogue stores it

    size_t Count() const { return Lines.size(); }
    bool Shown(SDL_Surface* s) const {
        int top = 8;
        Found = 0;
        for (const Mask& line : Lines) {
            if ((top = Place(s, line, top)) < 0) return false;
            Found++;
        }
        return true;
    }
    // For a failure's message.
    std::string Compared() const { return std::to_string(Found) + " of " + std::to_string(Lines.size()) + " lines found"; }

private:
    struct Mask {
        int W = 0, H = 0;
        std::vector<bool> On;
    };
    Zona Donde;
    std::vector<Mask> Lines;
    mutable size_t Found = 0;

    static bool Pico(SDL_Surface* s, int x, int y) {
        const Uint32 c = PixelRGB(s, x, y);
        const int dr = (int)(c >> 16) - 0x78, dg = (int)((c >> 8) & 0xFF) - 0xE6, db = (int)(c & 0xFF) - 0x78;
        return dr * dr + dg * dg + db * db < 70 * 70;
    }
    // The row just below the first place of the line (within 6 pixels of where the zone puts
    // it), from `top` down, where three in five of the pixels lit in either coincide; else -1.
    int Place(SDL_Surface* s, const Mask& m, int top) const {
        const int at = Donde.Centrada ? Donde.X + Donde.Ancho / 2 - m.W / 2 : Donde.X;
        for (int y = top; y + m.H <= 102; y++)
            for (int x = at - 6; x <= at + 6; x++) {
                int both = 0, either = 0;
                for (int j = 0; j < m.H; j++)
                    for (int i = 0; i < m.W; i++) {
                        const bool ink = m.On[(size_t)(j * m.W + i)], lit = Pico(s, x + i, y + j);
                        both += ink && lit, either += ink || lit;
                    }
                if (either && both * 5 >= either * 3) return y + m.H - 4;
            }
        return -1;
    }
    // The text's ink, cut to its box.
    static Mask Ink(TTF_Font* font, const char* text) {
        Mask m;
        SDL_Surface* drawn = TTF_RenderText_Blended(font, text, {255, 255, 255, 0});
        if (!drawn) return m;
        SDL_LockSurface(drawn);
        const auto on = [drawn](int x, int y) {
            Uint8 r, g, b, a;
            SDL_GetRGBA(((Uint32*)drawn->pixels)[y * drawn->pitch / 4 + x], drawn->format, &r, &g, &b, &a);
            return a > 128;
        };
        Box b;
        for (int y = 0; y < drawn->h; y++)
            for (int x = 0; x < drawn->w; x++)
                if (on(x, y)) b.Left = std::min(b.Left, x), b.Right = std::max(b.Right, x), b.Top = std::min(b.Top, y),
                              b.Bottom = std::max(b.Bottom, y), b.Count++;
        m.W = b.Count ? b.Right - b.Left + 1 : 0, m.H = b.Height();
        for (int y = 0; y < m.H; y++)
            for (int x = 0; x < m.W; x++) m.On.push_back(on(b.Left + x, b.Top + y));
        SDL_UnlockSurface(drawn);
        SDL_FreeSurface(drawn);
        return m;
    }
};
