// Bitmap-font parsing and drawing on arbitrary images and texts.
#include <SDL/SDL.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "BitmapFont.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4) return 0;
    int w = 1 + data[0] % 64;
    int h = 1 + data[1] % 32;
    // Small extras as fonts use them, and now and then one near the ends of the int range.
    auto extra = [](uint8_t b) { return (b & 0x60) == 0x60 ? (int8_t)b * 16777216 : (int)(int8_t)b; };
    int extraAdvance = extra(data[2]);
    int extraHeight = extra(data[3]);
    data += 4;
    size -= 4;

    // 8 bits per pixel with a grey palette: every byte is a pixel.
    size_t pixelBytes = (size_t)(w * h);
    std::vector<Uint8> pixels(pixelBytes, 0);
    memcpy(pixels.data(), data, size < pixelBytes ? size : pixelBytes);
    std::string text;
    if (size > pixelBytes) text.assign((const char*)data + pixelBytes, size - pixelBytes);

    SDL_Surface* image = SDL_CreateRGBSurfaceFrom(pixels.data(), w, h, 8, w, 0, 0, 0, 0);
    if (!image) return 0;
    SDL_Color grey[256];
    for (int i = 0; i < 256; i++) grey[i] = {(Uint8)i, (Uint8)i, (Uint8)i, 0};
    SDL_SetColors(image, grey, 0, 256);

    SBitmapFont* font = CreateBitmapFont(image, extraAdvance, extraHeight);
    SDL_Surface* target = SDL_CreateRGBSurface(SDL_SWSURFACE, 64, 32, 32, 0xFF0000, 0xFF00, 0xFF, 0);
    if (font && target) {
        BitmapTextSize(font, text.c_str());
        BitmapTextOut(target, font, text.c_str(), extraAdvance, extraHeight);
    }
    if (target) SDL_FreeSurface(target);
    CloseBitmapFont(font);
    SDL_FreeSurface(image);
    return 0;
}
