#include "SDLRaster.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "BlendedLine.h"
#include "RasterTestSupport.h"

namespace {

const Uint32 Black = 0, White = 0xFFFFFF, Green = 0x00FF00;

TEST(FontSpec, ParsesNameAndBothExtras) {
    struct Case {
        const char* spec;
        const char* name;
        int advance, height;
    };
    const Case cases[] = {
        {nullptr, "", -5, -5},
        {"", "", -5, -5},
        {"Arial.ttf", "Arial.ttf", -5, -5},
        {"  fonts/a b.png , 2 , 3 ", "fonts/a b.png", 2, 3},
        {"f.png,0x10,010", "f.png", 16, 8},  // numbers read as %i
        {"f.png, -4", "f.png", -4, -5},
        {"f.png, x, 3", "f.png", -5, -5},
        {"f.png,,3", "f.png", -5, -5},
        {",1,2", "", -5, -5},
        {"ab", "ab", -5, -5},
    };
    for (const Case& c : cases) {
        SFontSpec spec = ParseFontSpec(c.spec);
        EXPECT_EQ(spec.FileName, c.name) << (c.spec ? c.spec : "null");
        EXPECT_EQ(spec.ExtraAdvance, c.advance) << (c.spec ? c.spec : "null");
        EXPECT_EQ(spec.ExtraHeight, c.height) << (c.spec ? c.spec : "null");
    }
}

class SDLRasterFonts : public RasterTest {
protected:
    void SetUp() override {
        RasterTest::SetUp();
        std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", ResourcePath("fonts/DejaVuSans.ttf"));
        SaveBitmapFont();
    }

    // The marker layout of the bitmap-font renderer's tests: "!" has ink in source column 3 and
    // '"' in column 8, rows 2 to 4.
    void SaveBitmapFont() {
        SDL_Surface* image = NewRGB(12, 21);
        SDL_FillRect(image, nullptr, 0x0000FF);
        for (int x : {0, 1, 5, 6, 9, 10}) Put(image, x, 0, 0xFF0000);
        for (int y = 2; y <= 4; y++) {
            Put(image, 3, y, Green);
            Put(image, 8, y, Green);
        }
        SaveImage(image, "fonts/bm.png");
        SDL_FreeSurface(image);
    }

    unsigned Font(const char* spec, int size, bool bold = false) {
        RASTER_SFontData data;
        data.Size = size;
        data.IndBold = bold;
        unsigned handle = 777;
        bool ok = Raster->CreateFontFromFile(spec, handle, data);
        EXPECT_EQ(ok, handle != 0) << spec;
        return handle;
    }

    RASTER_SBlitTextData Box(const char* text, int alignH, int alignV) {
        RASTER_SBlitTextData d;
        d.X = 100;
        d.Y = 100;
        d.Width = 300;
        d.Height = 200;
        d.Texto = text;
        d.Color = {255, 255, 255, 0};
        d.AlingH = alignH;
        d.AlingV = alignV;
        return d;
    }

    // A screen of many colours, so that any difference in blending shows.
    void FillNoise() {
        SDL_Surface* s = Raster->GetScreenSurface();
        if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
        for (int y = 0; y < s->h; y++) {
            Uint8* row = (Uint8*)s->pixels + y * s->pitch;
            for (int i = 0; i < s->w * s->format->BytesPerPixel; i++) row[i] = (Uint8)(i * 37 + y * 11);
        }
        if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    }

    std::vector<Uint8> DrawOnNoise(unsigned font, const RASTER_SBlitTextData& d) {
        FillNoise();
        Raster->BlitText(font, d, true);
        return ScreenBytes();
    }

    // Laid out, rendered and blended by SDL afresh: how text was drawn before any of it was kept.
    std::vector<Uint8> DrawnAfresh(unsigned font, const RASTER_SBlitTextData& d) {
        Raster->TextLines.SetLimits(0, 0);
        Raster->TextLayouts.SetLimits(0, 0);
        Raster->IndOwnBlits = false;
        std::vector<Uint8> screen = DrawOnNoise(font, d);
        Raster->IndOwnBlits = true;
        Raster->TextLines.SetLimits(CLineCache::DefaultMaxBytes, CLineCache::DefaultMaxCount);
        Raster->TextLayouts.SetLimits(CLayoutCache::DefaultMaxBytes, CLayoutCache::DefaultMaxCount);
        return screen;
    }

    unsigned long long SerialOf(unsigned font) { return Raster->FontVector[(int)(font & CSDLRaster::INDEX_MASK)].Serial; }

    // Draws on a black screen and returns where the ink landed.
    SInk Draw(unsigned font, const RASTER_SBlitTextData& d) {
        FillScreen(Black);
        Raster->BlitText(font, d, true);
        return InkBox(Black);
    }
};

TEST_F(SDLRasterFonts, SharesFontsByNameSizeAndStyle) {
    unsigned font = Font("fonts/DejaVuSans.ttf", 20);
    ASSERT_NE(font, 0u);
    EXPECT_EQ(font & 0xC00000, CSDLRaster::FONT_TAG);
    EXPECT_EQ(Font("FONTS/dejavusans.TTF", 20), font);
    EXPECT_NE(Font("fonts/DejaVuSans.ttf", 21), font);
    EXPECT_NE(Font("fonts/DejaVuSans.ttf", 20, true), font);

    EXPECT_TRUE(Raster->Delete_Font(font));
    EXPECT_NE(Raster->BlitText(font, Box("x", 1, 4), false), 0);  // one reference left
    EXPECT_TRUE(Raster->Delete_Font(font));
    EXPECT_EQ(Raster->BlitText(font, Box("x", 1, 4), false), 0);
    EXPECT_FALSE(Raster->Delete_Font(font));
    EXPECT_FALSE(Raster->Delete_Font(0));

    unsigned bitmap = Font(" fonts/bm.png , 2 , 3 ", 10);
    ASSERT_NE(bitmap, 0u);
    const SFontElem& entry = Raster->FontVector[(int)(bitmap & CSDLRaster::INDEX_MASK)];
    EXPECT_EQ(entry.Tipo, SFontElem::TIPO_BITMAP);
    EXPECT_EQ(entry.ExtraAdvance, 2);
    EXPECT_EQ(entry.ExtraHeight, 3);
    EXPECT_STREQ(entry.FileName.c_str(), "fonts/bm.png");
}

TEST_F(SDLRasterFonts, RefusesWhatIsNoFont) {
    std::ofstream(ResourcePath("fonts/odd.otf")) << "not a font";
    std::ofstream(ResourcePath("fonts/bad.ttf")) << "not a font";
    for (const char* spec : {"fonts/missing.ttf", "fonts/odd.otf", "fonts/bad.ttf", "ab", "", ","})
        EXPECT_EQ(Font(spec, 12), 0u) << spec;
    EXPECT_EQ(Font(nullptr, 12), 0u);
    EXPECT_EQ(Font("fonts/DejaVuSans.ttf", 0), 0u);
    EXPECT_EQ(Font("fonts/DejaVuSans.ttf", 100000), 0u);
}

TEST_F(SDLRasterFonts, AlignsLinesInTheBox) {
    unsigned font = Font("fonts/DejaVuSans.ttf", 20);
    using A = BLITTEXT_ALING;
    const int step = Raster->BlitText(font, Box("Hello", A::LEFT, A::TOP), false);
    ASSERT_GT(step, 10);

    SInk top = Draw(font, Box("Hello", A::LEFT, A::TOP));
    ASSERT_TRUE(top.Any());
    EXPECT_GE(top.MinX, 100);
    EXPECT_LE(top.MinX, 103);
    EXPECT_GE(top.MinY, 100);
    EXPECT_LT(top.MaxY, 100 + step + 5);

    SInk right = Draw(font, Box("Hello", A::RIGHT, A::TOP));
    EXPECT_LE(right.MaxX, 400);
    EXPECT_GE(right.MaxX, 397);
    EXPECT_EQ(right.MinY, top.MinY);

    SInk centre = Draw(font, Box("Hello", A::CENTER, A::CENTER));
    EXPECT_NEAR((centre.MinX + centre.MaxX) / 2.0, 250, 3);
    EXPECT_EQ(centre.MinY - top.MinY, 200 / 2 - step / 2);

    // Bottom: the last line's step ends at the bottom of the box.
    SInk bottom = Draw(font, Box("Hello", A::LEFT, A::BOTTOM));
    EXPECT_EQ(bottom.MinY - top.MinY, 200 - step);

    // Anything else is left and top.
    SInk other = Draw(font, Box("Hello", 7, 7));
    EXPECT_EQ(other.MinX, top.MinX);
    EXPECT_EQ(other.MinY, top.MinY);
}

TEST_F(SDLRasterFonts, WrapsIntoLinesOneStepApart) {
    unsigned font = Font("fonts/DejaVuSans.ttf", 20);
    using A = BLITTEXT_ALING;
    const int step = Raster->BlitText(font, Box("Hello", A::LEFT, A::TOP), false);
    SInk one = Draw(font, Box("Hello", A::LEFT, A::TOP));

    RASTER_SBlitTextData three = Box("Hello Hello Hello", A::LEFT, A::TOP);
    three.Width = (one.MaxX - one.MinX) + 20;  // room for one word only
    EXPECT_EQ(Raster->BlitText(font, three, false), 3 * step);
    SInk ink = Draw(font, three);
    EXPECT_EQ(ink.MinY, one.MinY);
    EXPECT_EQ(ink.MaxY, one.MaxY + 2 * step);
    EXPECT_EQ(ink.MaxX, one.MaxX);

    // An empty text is one empty line.
    EXPECT_EQ(Raster->BlitText(font, Box("", A::LEFT, A::TOP), false), step);

    // A centred word wider than its box starts at the box's left edge.
    RASTER_SBlitTextData narrow = Box("Hello", A::CENTER, A::TOP);
    narrow.Width = 10;
    EXPECT_EQ(Draw(font, narrow).MinX, one.MinX);
}

// Numbers from data at the ends of the int range: nothing overflows, nothing is drawn off screen.
TEST_F(SDLRasterFonts, ExtremeBoxesAndExtrasStayInRange) {
    using A = BLITTEXT_ALING;
    unsigned tall = Font("fonts/bm.png, 0, 2147483647", 10);
    ASSERT_NE(tall, 0u);
    std::string many;
    for (int i = 0; i < 70000; i++) many += "! ";
    RASTER_SBlitTextData d = Box(many.c_str(), A::LEFT, A::BOTTOM);
    d.Width = 1;  // one glyph a line; each step is 20 + 32767 - 2
    EXPECT_EQ(Raster->BlitText(tall, d, false), INT_MAX);
    EXPECT_FALSE(Draw(tall, d).Any());

    unsigned font = Font("fonts/DejaVuSans.ttf", 20);
    for (int x : {INT_MIN, INT_MAX}) {
        RASTER_SBlitTextData far = Box("Hello", A::RIGHT, A::CENTER);
        far.X = x;
        far.Y = x;
        EXPECT_FALSE(Draw(font, far).Any()) << x;
    }
}

TEST_F(SDLRasterFonts, RevealKeepsTheShownPartWhereTheWholeTextWillStand) {
    unsigned font = Font("fonts/DejaVuSans.ttf", 20);
    using A = BLITTEXT_ALING;
    SInk whole = Draw(font, Box("Hello world again", A::CENTER, A::TOP));
    SInk part = Draw(font, Box("Hello world\x01Hello world again", A::CENTER, A::TOP));
    EXPECT_EQ(part.MinX, whole.MinX);
    EXPECT_LT(part.MaxX, whole.MaxX - 20);
    SInk plain = Draw(font, Box("Hello world", A::CENTER, A::TOP));
    EXPECT_GT(plain.MinX, part.MinX);  // without the tail it would be centred on its own
}

TEST_F(SDLRasterFonts, PausedTextDrawsNothingAndMeasuresTen) {
    unsigned font = Font("fonts/DejaVuSans.ttf", 20);
    Raster->SetPause(true);
    FillScreen(Black);
    EXPECT_EQ(Raster->BlitText(font, Box("Hello", 1, 4), true), 10);
    EXPECT_FALSE(InkBox(Black).Any());
}

TEST_F(SDLRasterFonts, BitmapFontsDrawTheirGlyphsWithExtras) {
    unsigned font = Font("fonts/bm.png, 1, -5", 10);
    ASSERT_NE(font, 0u);
    RASTER_SBlitTextData d = Box("!!", BLITTEXT_ALING::LEFT, BLITTEXT_ALING::TOP);
    d.X = 50;
    d.Y = 60;
    // Step: glyph height 20 - 5 - 2 = 13; the block reports 13 + 5.
    EXPECT_EQ(Raster->BlitText(font, d, false), 18);
    SInk ink = Draw(font, d);
    // "!" at pen 50 draws at 49 with its ink column 3 at 51; the pen moves 3 + 1.
    EXPECT_EQ(ink.MinX, 51);
    EXPECT_EQ(ink.MaxX, 55);
    EXPECT_EQ(ink.MinY, 61);
    EXPECT_EQ(ink.MaxY, 63);
    EXPECT_PRED2(Near, ScreenRGB(51, 61), Green);  // bitmap fonts keep their own colours
    EXPECT_PRED2(Near, ScreenRGB(53, 61), Black);

    d.AlingV = BLITTEXT_ALING::BOTTOM;  // y = 60 + 200 - 13 + 5
    EXPECT_EQ(Draw(font, d).MinY, 252 + 1);
}

TEST_F(SDLRasterFonts, KeptLinesDrawWhatFreshLinesDraw) {
    using A = BLITTEXT_ALING;
    const unsigned ttf = Font("fonts/DejaVuSans.ttf", 20);
    const unsigned bitmap = Font("fonts/bm.png, 1, -5", 10);
    ASSERT_NE(ttf, 0u);
    ASSERT_NE(bitmap, 0u);
    const SDL_Color white = {255, 255, 255, 0}, red = {230, 20, 40, 0}, yellow = {255, 228, 0, 0};
    struct Case {
        const char* text;
        bool bold, italic;
        SDL_Color color;
        int alignH, alignV, x, y, width;
        unsigned font;
    };
    const Case cases[] = {
        {"Hello world", false, false, white, A::LEFT, A::TOP, 100, 100, 300, ttf},
        {"Hello world", false, false, red, A::LEFT, A::TOP, 100, 100, 300, ttf},  // same text, other colour
        {"Hello world", true, false, red, A::CENTER, A::TOP, 100, 100, 300, ttf},
        {"Hello world", false, true, yellow, A::RIGHT, A::BOTTOM, 100, 100, 300, ttf},
        {"Hello world", true, true, white, A::CENTER, A::CENTER, 100, 100, 300, ttf},
        {"Hello world", true, true, white, A::CENTER, A::CENTER, 100, 100, 60, ttf},  // a narrower box
        {"Option number one of the ten, long enough to wrap twice", false, false, yellow, A::CENTER, A::TOP, 50, 40, 150, ttf},
        {"Hello world\x01Hello world again and again", false, false, white, A::CENTER, A::TOP, 100, 100, 300, ttf},
        {"Hello world again\x01Hello world again and again", false, false, white, A::CENTER, A::TOP, 100, 100, 300, ttf},
        {"\xA1Hola, se\xF1or! \xB7", false, false, yellow, A::LEFT, A::TOP, 100, 100, 300, ttf},  // Latin-1
        {"Clipped left and top", false, false, white, A::LEFT, A::TOP, -40, -9, 300, ttf},
        {"Clipped right and bottom", true, false, red, A::LEFT, A::TOP, 700, 590, 300, ttf},
        {"!! ! !!", false, false, white, A::CENTER, A::TOP, 100, 100, 300, bitmap},
    };
    auto request = [&](const Case& c) {
        RASTER_SBlitTextData d = Box(c.text, c.alignH, c.alignV);
        d.IndBold = c.bold;
        d.IndItalic = c.italic;
        d.Color = c.color;
        d.X = c.x;
        d.Y = c.y;
        d.Width = c.width;
        return d;
    };
    // Every reference first: then the cases share the cache, as texts of one frame do.
    std::vector<std::vector<Uint8>> fresh;
    FillNoise();
    const std::vector<Uint8> noise = ScreenBytes();
    for (const Case& c : cases) {
        fresh.push_back(DrawnAfresh(c.font, request(c)));
        ASSERT_FALSE(fresh.back() == noise) << c.text;  // something was drawn
    }
    for (const char* round : {"first drawing", "drawn from the cache"}) {
        for (size_t i = 0; i < std::size(cases); i++)
            EXPECT_TRUE(AsSdlDraws(DrawOnNoise(cases[i].font, request(cases[i])), fresh[i])) << round << ": " << cases[i].text;
    }
    EXPECT_GE(Raster->TextLines.CountFor(SerialOf(ttf)), 10u);
    EXPECT_GE(Raster->TextLayouts.CountFor(SerialOf(ttf)), 10u);
    // Bitmap glyphs are drawn straight, and laid out afresh.
    EXPECT_EQ(Raster->TextLines.CountFor(SerialOf(bitmap)), 0u);
    EXPECT_EQ(Raster->TextLayouts.CountFor(SerialOf(bitmap)), 0u);
}

TEST_F(SDLRasterFonts, AFontLoadedWhereAReleasedOneWasNeverGetsItsLines) {
    std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf", ResourcePath("fonts/Other.ttf"));
    const RASTER_SBlitTextData d = Box("Hello", BLITTEXT_ALING::LEFT, BLITTEXT_ALING::TOP);
    const unsigned sans = Font("fonts/DejaVuSans.ttf", 20);
    const std::vector<Uint8> bySans = DrawOnNoise(sans, d);
    EXPECT_EQ(Raster->TextLines.CountFor(SerialOf(sans)), 1u);
    const unsigned long long sansSerial = SerialOf(sans);
    ASSERT_TRUE(Raster->Delete_Font(sans));
    EXPECT_EQ(Raster->TextLines.Count(), 0u);  // freed with the font
    EXPECT_EQ(Raster->TextLayouts.Count(), 0u);

    const unsigned serif = Font("fonts/Other.ttf", 20);
    ASSERT_EQ(serif, sans);  // the same handle
    EXPECT_NE(SerialOf(serif), sansSerial);
    const std::vector<Uint8> bySerif = DrawOnNoise(serif, d);
    EXPECT_FALSE(bySerif == bySans);
    EXPECT_TRUE(bySerif == DrawnAfresh(serif, d));
}

TEST_F(SDLRasterFonts, KeptLinesAreBoundedAndFreedOnPauseAndRelease) {
    const unsigned font = Font("fonts/DejaVuSans.ttf", 20);
    const char* texts[] = {"one", "two", "three", "four", "five", "six"};
    Raster->TextLines.SetLimits(CLineCache::DefaultMaxBytes, 3);
    for (const char* text : texts) DrawOnNoise(font, Box(text, 1, 4));
    EXPECT_EQ(Raster->TextLines.Count(), 3u);
    // By bytes: room for the largest line alone.
    Raster->TextLines.SetLimits(Raster->TextLines.Bytes() / 2 + 1, 100);
    for (const char* text : texts) {
        DrawOnNoise(font, Box(text, 1, 4));
        EXPECT_LE(Raster->TextLines.Bytes(), Raster->TextLines.GetMaxBytes());
    }
    EXPECT_GE(Raster->TextLines.Count(), 1u);
    EXPECT_LT(Raster->TextLines.Count(), 3u);

    Raster->TextLines.SetLimits(CLineCache::DefaultMaxBytes, CLineCache::DefaultMaxCount);
    DrawOnNoise(font, Box("seven", 1, 4));
    Raster->SetPause(true);  // a video takes the screen
    EXPECT_EQ(Raster->TextLines.Count(), 0u);
    EXPECT_EQ(Raster->TextLayouts.Count(), 0u);
    Raster->SetPause(false);
    DrawOnNoise(font, Box("seven", 1, 4));
    EXPECT_EQ(Raster->TextLines.Count(), 1u);
    Raster->Release();
    EXPECT_EQ(Raster->TextLines.Count(), 0u);
    EXPECT_EQ(Raster->TextLayouts.Count(), 0u);
    EXPECT_EQ(Raster->TextLines.Bytes(), 0u);
}

const std::filesystem::path MediaFixtures = std::filesystem::path(ENGINE_SOURCE_DIR) / "tests" / "fixtures" / "media";

// Fonts whose tables made the font library write before a line's surface, ask for one of nearly
// 2^64 bytes, or spend hundreds of MB on a few strings (lines of 4 em each way from either table
// the library takes them): each is refused with the usual line (once per name), or, declaring no
// more than a font may, has the lines that would reach before their surface left undrawn, the
// first one named in the log. The sanitizer watches every drawing.
TEST_F(SDLRasterFonts, HostileFontsAreRefusedOrTheirStrayLinesLeftUndrawn) {
    struct Case {
        const char* file;
        bool refused;
    };
    const Case cases[] = {
        {"fuente_izquierda.ttf", true},
        {"fuente_metricas.ttf", true},
        {"fuente_em16.ttf", true},
        {"fuente_linea4em.ttf", true},
        {"fuente_linea4em_os2.ttf", true},
        {"fuente_corrida.ttf", false},  // "e" 1.5 em left of its pen, H upright, ascender 0
    };
    const SOrigenLog origen = SOrigenLog::Seccion("Init.TRAMOVELA", "Sign");
    for (const Case& c : cases) {
        const std::string name = std::string("fonts/") + c.file;
        std::filesystem::copy_file(MediaFixtures / c.file, ResourcePath(name));
        for (int size : {20, 40, 60}) {
            SCOPED_TRACE(name + " at " + std::to_string(size));
            RASTER_SFontData data;
            data.Size = size;
            unsigned font = 777;
            ::testing::internal::CaptureStderr();
            EXPECT_EQ(Raster->CreateFontFromFile(name.c_str(), font, data, origen, nullptr), !c.refused);
            const std::string logged = ::testing::internal::GetCapturedStderr();
            if (c.refused) {
                EXPECT_EQ(font, 0u);
                EXPECT_EQ(logged, size == 20 ? "engine: warning: Init.TRAMOVELA, section [Sign]: font file " + name +
                                                   " not found or not a font\n"
                                             : "");
                continue;
            }
            for (bool bold : {false, true}) {
                RASTER_SBlitTextData d = Box("He He He He He He He He He He", 1, 4);
                d.Width = 2000;
                d.IndBold = bold;
                ::testing::internal::CaptureStderr();
                EXPECT_FALSE(Draw(font, d).Any()) << bold;
                d.Texto = "HeHe";
                EXPECT_FALSE(Draw(font, d).Any()) << bold;
                EXPECT_EQ(::testing::internal::GetCapturedStderr(),
                          size == 20 && !bold ? "engine: warning: font file " + name +
                                                    ": the line \"He He He He He He He He He He\" is not drawn: a "
                                                    "glyph of it reaches outside the line\n"
                                              : "");
                // Each "y" and "j" reaches as far left as the first, which the line is moved right
                // for; with an ascender of 0 only what hangs below the baseline shows.
                d.Texto = "yjy";
                EXPECT_TRUE(Draw(font, d).Any()) << bold;
            }
            EXPECT_TRUE(Raster->Delete_Font(font));
        }
    }
}

// A collection's first face, and a font with a glyph far out of bounds that no character reaches,
// open and draw their lines.
TEST_F(SDLRasterFonts, FontsJudgedByWhatTheEngineDrawsOpen) {
    for (const char* file : {"fuente_coleccion.ttc", "fuente_inalcanzable.ttf"}) {
        const std::string name = std::string("fonts/") + file + ".ttf";  // the extension fonts are opened by
        std::filesystem::copy_file(MediaFixtures / file, ResourcePath(name));
        const unsigned font = Font(name.c_str(), 40);
        ASSERT_NE(font, 0u) << name;
        EXPECT_TRUE(Draw(font, Box("AVAT Tj fj W. y, Ho", 1, 4)).Any()) << name;
        EXPECT_TRUE(Raster->Delete_Font(font));
    }
}

// Every line of Latin-1 text in the demo's fonts, the DejaVu family and two CFF fonts is drawn as
// the library draws it: none is held back, in any style.
TEST_F(SDLRasterFonts, RealFontsDrawEveryLine) {
    std::vector<std::string> names;
    std::vector<std::filesystem::path> paths = {"/usr/share/fonts/opentype/urw-base35/C059-Roman.otf",
                                                "/usr/share/fonts/opentype/urw-base35/NimbusSans-BoldItalic.otf"};
    for (const char* folder : {"/usr/share/fonts/truetype/dejavu", ENGINE_SOURCE_DIR "/demo/resources/common/fonts"})
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.path().extension() == ".ttf") paths.push_back(entry.path());
    for (const auto& path : paths) {
        // CFF fonts too, under the extension the engine opens fonts by
        names.push_back("fonts/real_" + path.stem().string() + ".ttf");
        std::filesystem::copy_file(path, ResourcePath(names.back()));
    }
    ASSERT_GE(names.size(), 11u);
    std::vector<std::string> lines = {"AVAT Tj fj W. y, Yo", "H"};
    for (int c = 32; c < 256; c += 28) {
        std::string line;
        for (int k = c; k < c + 28 && k < 256; k++) line += (char)k;
        lines.push_back(line);
    }
    for (const std::string& name : names)
        for (int size : {7, 20, 60}) {
            const unsigned font = Font(name.c_str(), size);
            ASSERT_NE(font, 0u) << name;
            TTF_Font* ttf = Raster->FontVector[(int)(font & CSDLRaster::INDEX_MASK)].pTTFFont;
            BlendedLine::CGlifos glifos;
            for (int style : {0, TTF_STYLE_BOLD, TTF_STYLE_ITALIC, TTF_STYLE_BOLD | TTF_STYLE_ITALIC}) {
                TTF_SetFontStyle(ttf, style);
                for (const std::string& line : lines)
                    EXPECT_TRUE(BlendedLine::Cabe(ttf, size, line.c_str(), glifos))
                        << name << " " << size << " " << style << " " << line;
            }
        }
}

}  // namespace
