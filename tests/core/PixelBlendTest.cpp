#include "PixelBlend.h"

#include <gtest/gtest.h>

#include <SDL/SDL.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

using PixelBlend::EFormat;

const int W = 67, H = 23;  // odd sizes, so no row is a multiple of anything

enum class EImage { Opaque, Clear, SoftEdges, RandomAlpha };
const EImage Images[] = {EImage::Opaque, EImage::Clear, EImage::SoftEdges, EImage::RandomAlpha};
const char* Name(EImage image) {
    switch (image) {
        case EImage::Opaque: return "opaque";
        case EImage::Clear: return "transparent";
        case EImage::SoftEdges: return "soft edges";
        default: return "random alpha";
    }
}

struct SRandom {
    Uint32 State = 12345;
    Uint32 Next() {
        State = State * 1103515245u + 12345u;
        return State >> 8;
    }
};

Uint32 AlphaOf(EImage image, int x, SRandom& random) {
    switch (image) {
        case EImage::Opaque: return 255;
        case EImage::Clear: return 0;
        case EImage::SoftEdges: return x < W / 3 ? 0 : x >= 2 * W / 3 ? 255 : (Uint32)((x - W / 3) * 255 / (W / 3));
        default: {
            // Plenty of the values where formats round apart: 0 to 7, 248 to 255.
            Uint32 r = random.Next();
            return r % 4 == 0 ? 248 + r / 4 % 8 : r % 4 == 1 ? r / 4 % 8 : r / 4 % 256;
        }
    }
}

// The picture as the raster holds it: loaded as 32 bits with alpha, marked for per-pixel alpha
// (with run-length acceleration when rle, as loaded images are; without, as scaled copies are)
// and converted to the display format with alpha.
SDL_Surface* MakeImage(EImage image, bool rle) {
    SDL_Surface* raw = SDL_CreateRGBSurface(SDL_SWSURFACE, W, H, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000);
    SRandom random;
    for (int y = 0; y < H; y++)
        for (int x = 0; x < W; x++)
            ((Uint32*)((Uint8*)raw->pixels + y * raw->pitch))[x] = AlphaOf(image, x, random) << 24 | (random.Next() & 0xFFFFFF);
    SDL_SetAlpha(raw, SDL_SRCALPHA | (rle ? SDL_RLEACCEL : 0), 255);
    SDL_Surface* converted = SDL_DisplayFormatAlpha(raw);
    SDL_FreeSurface(raw);
    return converted;
}

class PixelBlendTest : public ::testing::TestWithParam<int> {
protected:
    SDL_Surface* Screen = nullptr;

    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0);
        Screen = SDL_SetVideoMode(W + 10, H + 10, GetParam(), 0);
        ASSERT_NE(Screen, nullptr);
        ASSERT_EQ(Screen->format->BitsPerPixel, GetParam());
    }
    void TearDown() override { SDL_Quit(); }

    // A target in the screen's format full of noise, the same noise every time.
    SDL_Surface* NoisyTarget() {
        const SDL_PixelFormat* f = Screen->format;
        SDL_Surface* target = SDL_CreateRGBSurface(SDL_SWSURFACE, Screen->w, Screen->h, f->BitsPerPixel, f->Rmask,
                                                   f->Gmask, f->Bmask, f->Amask);
        SRandom random;
        random.State = 777;
        for (int y = 0; y < target->h; y++)
            for (int i = 0; i < target->w * f->BytesPerPixel; i++)
                ((Uint8*)target->pixels)[y * target->pitch + i] = (Uint8)random.Next();
        return target;
    }

    // SDL's drawing of the rectangle onto a noisy target, but with every fully opaque pixel of the
    // source in its own colour: SDL's 24-bit blend leaves such a pixel one level above its colour
    // where the target was brighter, and an opaque picture must leave nothing of what was there.
    // The source is read first: SDL's run-length blitter takes an image's pixels away.
    SDL_Surface* Reference(SDL_Surface* image, const PixelBlend::SRect& r) {
        SDL_Surface* target = NoisyTarget();
        const SDL_PixelFormat* f = target->format;
        std::vector<std::pair<Uint8*, Uint32>> opaque;  // target pixel, source colour in its format
        for (int y = 0; y < r.H; y++)
            for (int x = 0; x < r.W; x++) {
                Uint32 s = ((const Uint32*)((const Uint8*)image->pixels + (r.SrcY + y) * image->pitch))[r.SrcX + x];
                Uint8 red, green, blue, alpha;
                SDL_GetRGBA(s, image->format, &red, &green, &blue, &alpha);
                if (alpha == 255)
                    opaque.emplace_back((Uint8*)target->pixels + (r.DstY + y) * target->pitch + (r.DstX + x) * f->BytesPerPixel,
                                        SDL_MapRGB(f, red, green, blue));
            }
        SDL_Rect src = {(Sint16)r.SrcX, (Sint16)r.SrcY, (Uint16)r.W, (Uint16)r.H};
        SDL_Rect dst = {(Sint16)r.DstX, (Sint16)r.DstY, 0, 0};
        EXPECT_EQ(SDL_BlitSurface(image, &src, target, &dst), 0);
        const Uint32 colourBits = f->Rmask | f->Gmask | f->Bmask;
        for (const auto& [p, colour] : opaque) {
            Uint32 pixel = 0;
            memcpy(&pixel, p, f->BytesPerPixel);
            pixel = (pixel & ~colourBits) | colour;
            memcpy(p, &pixel, f->BytesPerPixel);
        }
        return target;
    }

    // The first pixel (as x, y) where the two targets differ, or "" when they are the same.
    static std::string FirstDifference(SDL_Surface* a, SDL_Surface* b) {
        const int rowBytes = a->w * a->format->BytesPerPixel;
        for (int y = 0; y < a->h; y++) {
            const Uint8* ra = (const Uint8*)a->pixels + y * a->pitch;
            const Uint8* rb = (const Uint8*)b->pixels + y * b->pitch;
            for (int i = 0; i < rowBytes; i++)
                if (ra[i] != rb[i])
                    return std::to_string(i / a->format->BytesPerPixel) + ", " + std::to_string(y) + ": " +
                           std::to_string(ra[i]) + " against " + std::to_string(rb[i]);
        }
        return "";
    }
};

EFormat Expected(int bpp) { return bpp == 32 ? EFormat::Rgb32 : bpp == 24 ? EFormat::Rgb24 : EFormat::Rgb565; }

TEST_P(PixelBlendTest, DrawsWhatSdlDrawsAndOpaquePixelsExactly) {
    // A source rectangle inside the image, drawn off the target's corner.
    const PixelBlend::SRect r = {3, 2, 5, 4, W - 5, H - 3};
    for (bool rle : {true, false}) {
        for (EImage kind : Images) {
            SCOPED_TRACE(testing::Message() << Name(kind) << (rle ? ", run-length image" : ", plain image"));
            SDL_Surface* image = MakeImage(kind, rle);
            ASSERT_NE(image, nullptr);
            ASSERT_EQ((image->flags & SDL_RLEACCELOK) != 0, rle);
            ASSERT_EQ(PixelBlend::FormatFor(image, Screen), Expected(GetParam()));
            EXPECT_EQ(PixelBlend::IsOpaque(image), kind == EImage::Opaque);

            const EFormat format = Expected(GetParam());
            PixelBlend::SColourPlane plane;
            PixelBlend::MakeColourPlane(format, image, plane);
            SDL_Surface* ours = NoisyTarget();
            PixelBlend::Blend(format, image, nullptr, ours, r);
            SDL_Surface* withPlane = NoisyTarget();
            PixelBlend::Blend(format, image, &plane, withPlane, r);
            SDL_Surface* copied = nullptr;
            if (kind == EImage::Opaque) {  // and as a plain copy
                copied = NoisyTarget();
                PixelBlend::DrawOpaque(format, image, plane, copied, r);
            }

            SDL_Surface* sdls = Reference(image, r);

            EXPECT_EQ(FirstDifference(ours, sdls), "");
            EXPECT_EQ(FirstDifference(withPlane, sdls), "");
            if (copied) {
                EXPECT_EQ(FirstDifference(copied, sdls), "");
            }
            if (kind == EImage::Clear) {
                SDL_Surface* untouched = NoisyTarget();
                EXPECT_EQ(FirstDifference(ours, untouched), "");
                SDL_FreeSurface(untouched);
            }
            for (SDL_Surface* s : {ours, withPlane, copied, sdls, image})
                if (s) SDL_FreeSurface(s);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(ScreenDepths, PixelBlendTest, ::testing::Values(32, 24, 16),
                         [](const testing::TestParamInfo<int>& info) { return std::to_string(info.param) + "bits"; });

TEST(PixelBlendFormats, OnlyPairsWhoseResultIsKnownAreOurs) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0);
    auto surface = [](int bpp, Uint32 r, Uint32 g, Uint32 b, Uint32 a) {
        return SDL_CreateRGBSurface(SDL_SWSURFACE, 4, 4, bpp, r, g, b, a);
    };
    SDL_Surface* argb = surface(32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000);
    SDL_Surface* abgr = surface(32, 0xFF, 0xFF00, 0xFF0000, 0xFF000000);
    SDL_Surface* rgba = surface(32, 0xFF000000, 0xFF0000, 0xFF00, 0xFF);
    SDL_Surface* odd = surface(32, 0xFF00FF, 0xFF00, 0, 0xFF000000);  // red and blue in one mask
    struct Case {
        SDL_Surface* source;
        SDL_Surface* target;
        EFormat format;
    };
    SDL_Surface* targets[] = {surface(32, 0xFF0000, 0xFF00, 0xFF, 0), surface(24, 0xFF0000, 0xFF00, 0xFF, 0),
                              surface(16, 0xF800, 0x7E0, 0x1F, 0),   surface(16, 0x1F, 0x7E0, 0xF800, 0),
                              surface(15, 0x7C00, 0x3E0, 0x1F, 0),   surface(8, 0, 0, 0, 0),
                              surface(24, 0xFF, 0xFF00, 0xFF0000, 0), surface(32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000)};
    const Case cases[] = {
        {argb, targets[0], EFormat::Rgb32},  {argb, targets[1], EFormat::Rgb24}, {argb, targets[2], EFormat::Rgb565},
        {abgr, targets[3], EFormat::Rgb565}, {abgr, targets[6], EFormat::Rgb24}, {argb, targets[3], EFormat::None},
        {argb, targets[4], EFormat::None},   {argb, targets[5], EFormat::None},  {argb, targets[6], EFormat::None},
        {argb, targets[7], EFormat::None},   {rgba, targets[0], EFormat::None},  {odd, targets[0], EFormat::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PixelBlend::FormatFor(c.source, c.target), c.format)
            << c.source->format->Rmask << " onto " << (int)c.target->format->BitsPerPixel << " bits, red "
            << c.target->format->Rmask;

    // Without per-pixel alpha switched on, or with a colour key, SDL's rules apply.
    SDL_SetAlpha(argb, 0, 255);
    EXPECT_EQ(PixelBlend::FormatFor(argb, targets[0]), EFormat::None);
    SDL_SetAlpha(argb, SDL_SRCALPHA, 255);
    SDL_SetColorKey(argb, SDL_SRCCOLORKEY, 0);
    EXPECT_EQ(PixelBlend::FormatFor(argb, targets[0]), EFormat::None);

    for (SDL_Surface* s : targets) SDL_FreeSurface(s);
    for (SDL_Surface* s : {argb, abgr, rgba, odd}) SDL_FreeSurface(s);
    SDL_Quit();
}

}  // namespace
