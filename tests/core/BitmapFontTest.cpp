#include "BitmapFont.h"

#include <gtest/gtest.h>

#include <sge.h>

#include <climits>
#include <string>

namespace {

const Uint32 Marker = 0xFF0000;      // red
const Uint32 Background = 0x0000FF;  // blue, becomes transparent
const Uint32 Ink = 0x00FF00;         // green

// No alpha channel, as in a typical font image: the colour key decides what is transparent.
SDL_Surface* NewSurface(int w, int h) {
    return SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0);
}

void Put(SDL_Surface* s, int x, int y, Uint32 colour) {
    ((Uint32*)((Uint8*)s->pixels + y * s->pitch))[x] = colour;
}

Uint32 Get(SDL_Surface* s, int x, int y) { return ((Uint32*)((Uint8*)s->pixels + y * s->pitch))[x]; }

// A font image 12 x 21 with markers at x 0-1, 5-6 and 9-10: glyphs "!" (source x 1, cell 5) and
// '"' (source x 6, cell 4). "!" has ink in column 3, '"' in column 8, both in rows 2 to 4.
SDL_Surface* MakeFontImage() {
    SDL_Surface* image = NewSurface(12, 21);
    SDL_FillRect(image, nullptr, Background);
    for (int x : {0, 1, 5, 6, 9, 10}) Put(image, x, 0, Marker);
    for (int y = 2; y <= 4; y++) {
        Put(image, 3, y, Ink);
        Put(image, 8, y, Ink);
    }
    return image;
}

struct BitmapFontTest : ::testing::Test {
    SDL_Surface* image = MakeFontImage();
    SDL_Surface* target = NewSurface(64, 32);
    SBitmapFont* font = nullptr;

    void Open(int extraAdvance, int extraHeight) { font = CreateBitmapFont(image, extraAdvance, extraHeight); }
    ~BitmapFontTest() override {
        CloseBitmapFont(font);
        SDL_FreeSurface(image);
        SDL_FreeSurface(target);
    }
    // Columns of the target holding ink in row y.
    std::string InkColumns(int y) {
        std::string columns;
        for (int x = 0; x < target->w; x++)
            if (Get(target, x, y) == Ink) columns += std::to_string(x) + " ";
        return columns;
    }
};

TEST_F(BitmapFontTest, ReadsMarkersAndBackground) {
    Open(0, 0);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->NumGlyphs, 3);
    const Sint16 expected[] = {0, 2, 5, 7, 9, 11};
    for (int i = 0; i < 6; i++) EXPECT_EQ(font->pMarkers[i], expected[i]) << i;
    for (int i = 6; i < 2 * SBitmapFont::MaxMarkers; i++) ASSERT_EQ(font->pMarkers[i], 0) << i;
    EXPECT_EQ(font->GlyphHeight, 20);
    EXPECT_EQ(font->Background, Background);
    EXPECT_EQ(font->pImage->flags & SDL_SRCCOLORKEY, (Uint32)SDL_SRCCOLORKEY);
}

TEST_F(BitmapFontTest, PlacesGlyphsByMarkersWithExtraAdvance) {
    Open(4, 0);
    // "!" at pen 20 is drawn at 20 - shift 1 = 19, so its ink column 3 (source x 1) lands at 21;
    // pen moves by 3 + 4; '"' (shift 1, source x 6) then draws at 26 with its ink at 28;
    // pen moves by 2 + 4; a blank adds 3 without the extra advance; the second "!" draws at
    // 35, ink at 37.
    SBitmapTextRect area = BitmapTextOut(target, font, "!\" !", 20, 5);
    for (int y = 6; y <= 8; y++) EXPECT_EQ(InkColumns(y), "21 28 37 ") << "row " << y;
    EXPECT_EQ(InkColumns(5), "");
    EXPECT_EQ(InkColumns(9), "");
    EXPECT_EQ(area.x, 20);
    EXPECT_EQ(area.y, 5);
    EXPECT_EQ(area.w, 7 + 6 + 3 + 7 + 5);  // pen at the end plus the last cell width 5
    EXPECT_EQ(area.h, 20);
    // Nothing of the background was copied.
    for (int y = 0; y < target->h; y++)
        for (int x = 0; x < target->w; x++) ASSERT_NE(Get(target, x, y), Background);
}

TEST_F(BitmapFontTest, MeasuresWithExtraHeightAndKeepsLastCellForBlanks) {
    Open(0, -5);
    SBitmapTextRect size = BitmapTextSize(font, "A");  // no glyph for "A": drawn as a blank
    EXPECT_EQ(size.h, 15);
    EXPECT_EQ(size.w, 3);  // blank advance; no glyph measured yet
    BitmapTextSize(font, "\"");  // leaves cell width 4
    EXPECT_EQ(BitmapTextSize(font, "  ").w, 3 + 3 + 4);
}

TEST_F(BitmapFontTest, CodesWithoutGlyphDrawAsBlanks) {
    Open(0, 0);
    // '#' would need a fourth marker; bytes above 127 must not be read as negative codes.
    const char text[] = {'#', (char)0xE9, (char)0xFF, '!', 0};
    SBitmapTextRect area = BitmapTextOut(target, font, text, 0, 0);
    EXPECT_EQ(InkColumns(1), std::to_string(3 * 3 - 1 + 2) + " ");
    EXPECT_EQ(area.w, 3 * 3 + 3 + 5);
}

TEST_F(BitmapFontTest, OutsideTheTargetDrawsNothing) {
    Open(0, 0);
    SBitmapTextRect area = BitmapTextOut(target, font, "!", 65, 0);
    EXPECT_EQ(area.w, 0);
    BitmapTextOut(target, font, "!", -40000, -40000);
    for (int y = 0; y < target->h; y++) EXPECT_EQ(InkColumns(y), "");
}

// Extras come from font specs in data: they are bounded, and a long text measures without
// overflowing.
TEST_F(BitmapFontTest, ExtremeExtrasAndLongTextsStayInRange) {
    Open(INT_MAX, INT_MIN);
    EXPECT_EQ(font->ExtraAdvance, 32767);
    EXPECT_EQ(font->ExtraHeight, -32767);
    SBitmapTextRect area = BitmapTextSize(font, "!!");
    EXPECT_EQ(area.w, 2 * (3 + 32767) + 5);
    EXPECT_EQ(area.h, 20 - 32767);
    EXPECT_EQ(BitmapTextSize(font, std::string(70000, '!').c_str()).w, INT_MAX);
    BitmapTextOut(target, font, "!!!", 0, 0);  // the pen leaves the target at once
    EXPECT_EQ(InkColumns(1), "1 ");
}

TEST(BitmapFont, RefusesUnusableImages) {
    EXPECT_EQ(CreateBitmapFont(nullptr, 0, 0), nullptr);
    // Marker positions are 16-bit; SDL only makes such a surface over memory of our own.
    static Uint8 pixels[2 * 32768];
    SDL_Surface* wide = SDL_CreateRGBSurfaceFrom(pixels, 32768, 2, 8, 32768, 0, 0, 0, 0);
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(CreateBitmapFont(wide, 0, 0), nullptr);
    SDL_FreeSurface(wide);
    SDL_Surface* widest = SDL_CreateRGBSurface(SDL_SWSURFACE, 16383, 2, 16, 0xF800, 0x07E0, 0x001F, 0);
    SBitmapFont* font = CreateBitmapFont(widest, 0, 0);
    EXPECT_NE(font, nullptr);
    CloseBitmapFont(font);
    SDL_FreeSurface(widest);
    CloseBitmapFont(nullptr);
    EXPECT_EQ(BitmapTextSize(nullptr, "abc").w, 0);
}

TEST(BitmapFont, ImageOfOneColourHasOneMarker) {
    SDL_Surface* image = NewSurface(7, 3);
    SDL_FillRect(image, nullptr, Marker);
    SBitmapFont* font = CreateBitmapFont(image, 0, 0);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->NumGlyphs, 1);
    EXPECT_EQ(font->pMarkers[1], 6);  // a run reaching the last column ends on it
    EXPECT_EQ(BitmapTextSize(font, "!!").w, 2 * (0 - 6));
    CloseBitmapFont(font);
    SDL_FreeSurface(image);
}

}  // namespace
