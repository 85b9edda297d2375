// A raster started under the dummy video driver on a temporary game folder with the language
// folder "es", and helpers to put fixture files there and read the screen back.
#pragma once

#include <gtest/gtest.h>

#include <SDL/SDL.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "MgrRecursos.h"
#include "SDLRaster.h"

class RasterTest : public ::testing::Test {
protected:
    std::filesystem::path GameDir;
    CMgrRecursos Mgr;
    CSDLRaster* Raster = nullptr;

    void SetUp() override {
        char pattern[] = "/tmp/raster_test_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        GameDir = pattern;
        std::filesystem::create_directories(GameDir / "resources" / "es" / "fonts");
        Mgr.Init(GameDir.c_str(), "");
        Mgr.SetIdioma(0, "'es'");
        Raster = new CSDLRaster(&Mgr);
        ASSERT_TRUE(Raster->Init(800, 600, 16, true));
        FillScreen(0);
    }

    void TearDown() override {
        if (Raster) {
            Raster->Release();
            delete Raster;
        }
        SDL_Quit();
        std::filesystem::remove_all(GameDir);
    }

    std::filesystem::path ResourcePath(const std::string& name) { return GameDir / "resources" / "es" / name; }

    // Saved as BMP under a ".png" name: images are recognised by content, not by name.
    void SaveImage(SDL_Surface* surface, const std::string& name) {
        ASSERT_EQ(SDL_SaveBMP(surface, ResourcePath(name).c_str()), 0);
    }

    static SDL_Surface* NewRGB(int w, int h) {
        return SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0);
    }
    static void Put(SDL_Surface* s, int x, int y, Uint32 rgb) {
        ((Uint32*)((Uint8*)s->pixels + y * s->pitch))[x] = rgb;
    }

    void FillScreen(Uint32 rgb) {
        SDL_Surface* screen = Raster->GetScreenSurface();
        SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, rgb >> 16, (rgb >> 8) & 0xFF, rgb & 0xFF));
    }

    // A copy of the screen's bytes, row by row.
    std::vector<Uint8> ScreenBytes() {
        SDL_Surface* s = Raster->GetScreenSurface();
        std::vector<Uint8> bytes;
        for (int y = 0; y < s->h; y++) {
            const Uint8* row = (const Uint8*)s->pixels + y * s->pitch;
            bytes.insert(bytes.end(), row, row + s->w * s->format->BytesPerPixel);
        }
        return bytes;
    }

    // Screens (as ScreenBytes) drawn by our loops and by SDL's blit: byte for byte the same, but
    // at 24 bits ours may be one level below: SDL's blend there leaves an opaque pixel a level
    // above its colour where the screen was brighter, and what is blended over it later keeps at
    // most that level.
    bool AsSdlDraws(const std::vector<Uint8>& ours, const std::vector<Uint8>& sdls) {
        const bool rounded = Raster->GetScreenSurface()->format->BytesPerPixel == 3;
        if (ours.size() != sdls.size()) return false;
        for (size_t i = 0; i < ours.size(); i++)
            if (ours[i] != sdls[i] && !(rounded && ours[i] + 1 == sdls[i])) return false;
        return true;
    }

    // 0xRRGGBB of a screen pixel, whatever the screen's depth.
    Uint32 ScreenRGB(int x, int y) {
        SDL_Surface* s = Raster->GetScreenSurface();
        if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
        const Uint8* p = (const Uint8*)s->pixels + y * s->pitch + x * s->format->BytesPerPixel;
        Uint32 pixel = 0;
        switch (s->format->BytesPerPixel) {
            case 1: pixel = *p; break;
            case 2: pixel = *(const Uint16*)p; break;
            case 3: pixel = SDL_BYTEORDER == SDL_LIL_ENDIAN ? p[0] | p[1] << 8 | p[2] << 16 : p[2] | p[1] << 8 | p[0] << 16; break;
            default: pixel = *(const Uint32*)p; break;
        }
        if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
        Uint8 r, g, b;
        SDL_GetRGB(pixel, s->format, &r, &g, &b);
        return (Uint32)r << 16 | (Uint32)g << 8 | b;
    }

    // SDL 1.2 blends even opaque pixels of surfaces with alpha slightly off.
    static bool Near(Uint32 a, Uint32 b) {
        const int tolerance = 3;
        for (int shift = 0; shift < 24; shift += 8)
            if (abs((int)((a >> shift) & 0xFF) - (int)((b >> shift) & 0xFF)) > tolerance) return false;
        return true;
    }

    // Bounding box of the pixels that differ from the background colour.
    struct SInk {
        int MinX = 1 << 30, MinY = 1 << 30, MaxX = -1, MaxY = -1;
        bool Any() const { return MaxX >= 0; }
    };
    SInk InkBox(Uint32 background, int x0 = 0, int y0 = 0, int x1 = 800, int y1 = 600) {
        SInk ink;
        for (int y = y0; y < y1; y++)
            for (int x = x0; x < x1; x++)
                if (ScreenRGB(x, y) != background) {
                    if (x < ink.MinX) ink.MinX = x;
                    if (x > ink.MaxX) ink.MaxX = x;
                    if (y < ink.MinY) ink.MinY = y;
                    if (y > ink.MaxY) ink.MaxY = y;
                }
        return ink;
    }
};
