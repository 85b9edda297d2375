/*
 * Draws image controllers on the test screen and checks pixels and ink boxes. The tests cover
 * placement after displacement and scale, light-dependent darkening, parallax and hooking, and the
 * text pass with its alignment and minimum width. They also cover banks built from numbered files,
 * strips and embedded hex data. Update measures images without loading them and PreRender loads
 * their surfaces. The fixture counts the surfaces the raster holds, so loads and releases can be
 * seen.
 */
#include "CtrlImagen.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "ImagenTestSupport.h"
#include "ProbeControlador.h"

namespace {

const Uint32 Red = 0xFF0000;
const Uint32 White = 0xFFFFFF;

// Every test starts with a 4 x 4 red and an 8 x 8 white image in the resources.
class CtrlImagenRenderTest : public ImagenTest {
protected:
    void SetUp() override {
        ImagenTest::SetUp();
        Image("red.png", 4, 4, Red);
        Image("white.png", 8, 8, White);
    }

    // Copies a system TrueType file to fonts/comic.ttf, the font file a default font names.
    void Font() {
        std::filesystem::create_directories(ResourcePath("fonts"));
        std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", ResourcePath("fonts/comic.ttf"));
    }

    // Number of surfaces the raster holds.
    int Surfaces() {
        int n = 0;
        // Is(i) tells whether slot i holds a surface, so the sum counts occupied slots.
        for (int i = 0; i < Raster->SurfaceVector.Count; i++) n += Raster->SurfaceVector.Is(i);
        return n;
    }
};

TEST_F(CtrlImagenRenderTest, DrawsAtPositionLessDisplacementScaled) {
    CCtrlImagen* c = Make("[S]\nPOS=(10,20,0)\nBanco(red)=red.png\nImg=red\nImg(hop)=b(red), s(0), Despl(2,3)");
    Frame();
    SInk ink = InkBox(0);
    EXPECT_EQ(ink.MinX, 10);
    EXPECT_EQ(ink.MinY, 20);
    EXPECT_EQ(ink.MaxX, 13);
    EXPECT_EQ(ink.MaxY, 23);
    EXPECT_EQ(ScreenRGB(11, 21), Red);
    EXPECT_EQ(c->Ancho, 4);

    c->SetImagen("hop", false, true);
    Frame();
    ink = InkBox(0);
    // The image is drawn at the position less the displacement: 10 - 2 = 8 and 20 - 3 = 17.
    EXPECT_EQ(ink.MinX, 8);
    EXPECT_EQ(ink.MinY, 17);

    // Twice the size, and the displacement with it: 8 x 8 from (6, 14); the anti-aliased scaling
    // may fade the outermost pixels.
    c->Scale = 200;
    Frame();
    ink = InkBox(0);
    EXPECT_GE(ink.MinX, 6);
    EXPECT_LE(ink.MinX, 7);
    EXPECT_GE(ink.MaxX, 12);
    EXPECT_LE(ink.MaxX, 13);
    EXPECT_GE(ink.MinY, 14);
    EXPECT_LE(ink.MaxY, 21);
    EXPECT_EQ(ScreenRGB(9, 17), Red);
}

TEST_F(CtrlImagenRenderTest, LightAffectedImagesDrawnAtSceneBrightness) {
    // Darkening applies to scaled drawing only (the raster's rule); at 200 % the middle stays flat.
    Make("[S]\nPOS=(100,100,0)\nScale=200\nBanco(w)=white.png\nImg=w\nLightAffected=Dark", "S");
    Make("[T]\nPOS=(300,100,0)\nScale=200\nBanco(w)=white.png\nImg=w", "T");
    auto luz = [&] { return ScreenRGB(108, 108) & 0xFF; };

    // With Dark at 1 the LightAffected expression holds, and brightness 50 draws white at about
    // half, near 127.
    Lst->LstVariables.Set("Dark", 1);
    Lst->LstVariables.Set("SceneBrightness", 50);
    Frame();
    EXPECT_NEAR((int)luz(), 127, 8);
    // T has no LightAffected and stays full white.
    EXPECT_EQ(ScreenRGB(308, 108), White);

    // A scene sets the brightness from the text "100": its integer -1, read unsigned, is full light.
    Lst->LstVariables.Set("SceneBrightness", "100");
    Frame();
    EXPECT_EQ(luz(), 0xFFu);

    Lst->LstVariables.Set("SceneBrightness", 0);
    Lst->LstVariables.Set("Dark", 0);  // the expression is evaluated every frame
    Frame();
    EXPECT_EQ(luz(), 0xFFu);
}

TEST_F(CtrlImagenRenderTest, ParallaxAndHookingWriteThePosition) {
    // With Parallax 50 a scroll of 200 moves the drawing by half of it: 10 + 200 × 50 / 100 = 110.
    CCtrlImagen* far = Make("[S]\nPOS=(10,0,0)\nParallax=50\nBanco(red)=red.png\nImg=red", "S");
    Lst->ScrollX = 200;
    Frame();
    EXPECT_EQ(InkBox(0).MinX, 110);
    EXPECT_EQ(far->X, 110);  // left changed: scrolled controllers restore it themselves

    far->Parallax = 100;
    CCtrlImagen* target = Make("[T]\nPOS=(300,40,0)", "T");
    Insert(new ProbeControlador("Probe"));
    CCtrlImagen* hooked = Make("[H]\nPOS=(0,0,0)\nHookedTo=T\nBanco(red)=red.png\nImg=red", "H");
    CCtrlImagen* toProbe = Make("[P]\nPOS=(600,500,0)\nHookedTo=Probe\nBanco(red)=red.png\nImg=red", "P");
    Lst->ScrollY = 10;
    Frame();
    // The hooked image takes T's position less the scroll: 300 - 200 = 100 and 40 - 10 = 30.
    EXPECT_EQ(hooked->X, 100);
    EXPECT_EQ(hooked->Y, 30);
    EXPECT_EQ(ScreenRGB(101, 31), Red);
    EXPECT_EQ(toProbe->X, 600);  // not an image controller: not followed
    target->X = 400;
    Frame();
    EXPECT_EQ(hooked->X, 200);
}

// Text adds a second render pass at Z + 1 (5 + 1 = 6), or at ZText when set. Each box spans POS
// plus PosText: x from 110 to 310 and 40 high. With no alignment words the text centres at 100 +
// 10 + 200 / 2 = 210.
TEST_F(CtrlImagenRenderTest, TextPassAlignedInItsBox) {
    Font();
    const std::string base = "ColorText=(255,255,255)\nFontSize=16\nText=Hi\n";
    CCtrlImagen* left = Make("[L]\n" + base + "POS=(100,100,5)\nPosText=(10,0,200,40,LEFT,TOP)", "L");
    CCtrlImagen* right = Make("[R]\n" + base + "POS=(100,200,5)\nZText=40\nPosText=(10,0,200,40,RIGHT,BOTTOM)", "R");
    Make("[C]\n" + base + "POS=(100,300,5)\nPosText=(10,0,200,40)", "C");
    CCtrlImagen* none = Make("[N]\nPOS=(100,400,5)\nPosText=(10,0,200,40)", "N");

    EXPECT_EQ(left->NumRenders(), 2);
    EXPECT_EQ(left->ZOrders[1], 6);
    EXPECT_EQ(right->NumRenders(), 2);
    EXPECT_EQ(right->ZOrders[1], 40);
    EXPECT_EQ(none->NumRenders(), 1);  // no text: no text pass, whatever the font

    Frame();
    SInk l = InkBox(0, 0, 90, 800, 150);
    ASSERT_TRUE(l.Any());
    EXPECT_GE(l.MinX, 110);
    EXPECT_LE(l.MinX, 113);
    EXPECT_LE(l.MaxY, 125);
    SInk r = InkBox(0, 0, 190, 800, 250);
    ASSERT_TRUE(r.Any());
    EXPECT_LE(r.MaxX, 309);
    EXPECT_GE(r.MaxX, 305);
    EXPECT_GE(r.MinY, 215);
    SInk c = InkBox(0, 0, 290, 800, 350);
    ASSERT_TRUE(c.Any());
    EXPECT_NEAR((c.MinX + c.MaxX) / 2.0, 210, 3);
    EXPECT_FALSE(InkBox(0, 0, 390, 800, 450).Any());
}

TEST_F(CtrlImagenRenderTest, MinimumWidthTextBoxStaysOnScreen) {
    Font();
    const std::string body = "ColorText=(255,255,255)\nFontSize=16\nText=Hi\nPosText=(0,0,100,40,CENTER,TOP)\n";
    Make("[A]\n" + body + "POS=(700,100,0)", "A");
    Make("[B]\n" + body + "POS=(700,200,0)\nMinWidthText=300", "B");
    Make("[C]\n" + body + "POS=(-50,300,0)\nMinWidthText=120", "C");
    Frame();
    SInk a = InkBox(0, 0, 90, 800, 150);
    // A's box runs 700 to 800 with no minimum, so its text centres at 750.
    EXPECT_NEAR((a.MinX + a.MaxX) / 2.0, 750, 3);
    // 100 wide at 700, CENTER, minimum 300: 300 wide at 550 runs off the screen, so 300 wide at
    // 500 aligned RIGHT.
    SInk b = InkBox(0, 0, 190, 800, 250);
    ASSERT_TRUE(b.Any());
    EXPECT_GE(b.MaxX, 795);
    // 120 wide from -60 runs off the left edge: from 0 aligned LEFT.
    SInk c = InkBox(0, 0, 290, 800, 350);
    ASSERT_TRUE(c.Any());
    EXPECT_LE(c.MinX, 3);
}

// Positions, sizes and scales at the ends of the int range: the text pass sorts and places its
// box without overflowing.
TEST_F(CtrlImagenRenderTest, TextPassAtTheEndsOfTheIntRange) {
    Font();
    const std::string text = "Text=Hi\nPosText=(0,0,2147483647,40,CENTER,TOP)\n";
    CCtrlImagen* top = Make("[A]\n" + text + "Z=2147483647", "A");
    Make("[B]\n" + text + "Scale=-2147483647\nMinWidthText=300", "B");
    Make("[C]\n" + text + "POS=(-2147483647,0,0)\nMinWidthText=300\nPosText=(0,0,10,40,RIGHT,TOP)", "C");
    Frame();
    ASSERT_EQ(top->NumRenders(), 2);
    // The text pass would sit at Z + 1 but stays at 2147483647 instead of wrapping round.
    EXPECT_EQ(top->ZOrders[1], 2147483647);
}

TEST_F(CtrlImagenRenderTest, BanksEnumerateNumberedFilesAndStripPieces) {
    for (int i = 1; i <= 3; i++) Image("walk0" + std::to_string(i) + ".png", 4, 4, Red);
    Image("x1.png", 2, 2, Red);
    Image("x2.png", 2, 2, Red);
    SDL_Surface* strip = NewRGB(40, 10);
    const Uint32 colours[] = {0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF};
    for (int j = 0; j < 4; j++) {
        SDL_Rect r = {(Sint16)(j * 10), 0, 10, 10};
        SDL_FillRect(strip, &r, colours[j]);
    }
    SaveImage(strip, "defs/strip.png");
    SDL_FreeSurface(strip);

    // walk%02i.png;1-8 finds only 01 to 03, and x%i.png finds the two files that exist. The strip
    // is cut into four 10-pixel pieces. strip + 2 shows the third piece, yellow, drawn from 50 to
    // 59.
    CCtrlImagen* c = Make(
        "[S]\nDefCarga=PRECARGA\nImg(walk)=f(walk%02i.png;1-8)\nImg(late)=f(x%i.png)\nImg(strip)=f(strip.png,4)\n"
        "Img(bad)=f(w%s.png)\nImg(bad2)=f(w%i%i%i.png)\nImg=strip + 2\nPOS=(50,60,0)");
    Frame();
    ASSERT_EQ(c->LstBancos.Count, 5);
    EXPECT_EQ(c->LstBancos[0].LstImagenes.Count, 3);
    EXPECT_EQ(c->LstBancos[1].LstImagenes.Count, 2);
    const auto& pieces = c->LstBancos[2].LstImagenes;
    ASSERT_EQ(pieces.Count, 4);
    EXPECT_EQ(pieces[3].OffsetX, 30);
    EXPECT_EQ(pieces[3].Ancho, 10);
    // Only the first piece owns the strip surface; the others point into it.
    EXPECT_TRUE(pieces[0].IndPropietaria);
    EXPECT_FALSE(pieces[1].IndPropietaria);
    EXPECT_EQ(pieces[1].Superficie, pieces[0].Superficie);
    EXPECT_EQ(c->LstBancos[3].LstImagenes.Count, 0);  // unusable patterns: empty banks
    EXPECT_EQ(c->LstBancos[4].LstImagenes.Count, 0);

    SInk ink = InkBox(0);
    EXPECT_EQ(ink.MinX, 50);
    EXPECT_EQ(ink.MaxX, 59);
    EXPECT_EQ(ScreenRGB(55, 65), 0xFFFF00u);

    c->SetImagen("bad", false, true);
    Frame();
    EXPECT_FALSE(InkBox(0).Any());

    Lst.reset();  // releasing the controller frees every surface it made
    EXPECT_EQ(Surfaces(), 0);
}

// DefCarga makes every animation freeable, so a bank no longer shown gives its surfaces back.
TEST_F(CtrlImagenRenderTest, UpdateMeasuresRenderLoadsAndFreeableBanksAreFreed) {
    CCtrlImagen* c = Make("[S]\nDefCarga=LIBERABLE\nBanco(red)=red.png\nBanco(white)=white.png\nImg=r\nImg(r)=b(red), s(0)");
    const auto& red = c->LstBancos[0].LstImagenes;
    ASSERT_EQ(red.Count, 1);  // measured when the animation is stepped
    EXPECT_EQ(red[0].Superficie, 0u);
    EXPECT_EQ(c->Ancho, 4);
    EXPECT_EQ(Surfaces(), 0);
    c->PreRender();
    EXPECT_NE(red[0].Superficie, 0u);
    EXPECT_EQ(Surfaces(), 1);

    // Showing white frees red's entries, which leaves white's surface as the only one held.
    c->SetImagen("white", false, true);
    Frame();
    EXPECT_EQ(c->LstBancos[0].LstImagenes.Count, 0);  // freeable and no longer shown
    EXPECT_EQ(Surfaces(), 1);
    EXPECT_EQ(ScreenRGB(7, 7), White);
}

TEST_F(CtrlImagenRenderTest, MissingImageIsNotLookedUpAgainWhileShown) {
    // late.png is absent at first; the test later creates it and clears the raster's missing-file
    // memory.
    CCtrlImagen* c = Make("[S]\nBanco(late)=late.png\nBanco(red)=red.png\nImg=late\nImg(keep)=b(red), s(0)");
    Frame();
    EXPECT_FALSE(InkBox(0).Any());
    Image("late.png", 4, 4, White);
    Raster->ForgetMissingFiles();
    for (int i = 0; i < 3; i++) Frame();
    EXPECT_FALSE(InkBox(0).Any());

    // A freeable bank is looked for again when it is shown again.
    c->SetImagen("red", false, true);
    Frame();
    c->SetImagen("late", false, true);
    Frame();
    EXPECT_EQ(ScreenRGB(1, 1), White);
}

// Images missed before the language folders were set are looked for again once they change, also
// while they stay shown: a kept animation's bank and a freeable still image alike.
TEST_F(CtrlImagenRenderTest, MissingImageLookedForAgainWhenTheLanguageFoldersChange) {
    CIniFile* a = Def("[A]\nImg=walk\nImg(walk)=f(red.png), s(0)\nPOS=(0,0,0)", "a.TRAMOVELA");
    CIniFile* b = Def("[B]\nBanco(pic)=white.png\nImg=pic\nPOS=(100,0,0)", "b.TRAMOVELA");
    // With empty language folders neither image is found. Changing the folders makes both be
    // found, although the shown animations stay the same.
    Mgr.SetIdioma(0, "");
    Insert(new CCtrlImagen(a, "A", 0, 0, 0));
    Insert(new CCtrlImagen(b, "B", 0, 0, 0));
    for (int i = 0; i < 2; i++) Frame();
    EXPECT_FALSE(InkBox(0).Any());
    Mgr.SetIdioma(0, "'es'");
    Frame();
    EXPECT_EQ(ScreenRGB(1, 1), Red);
    EXPECT_EQ(ScreenRGB(101, 1), White);
}

TEST_F(CtrlImagenRenderTest, EmbeddedImageData) {
    Image("emb.png", 4, 4, Red);
    std::ifstream in(ResourcePath("defs/emb.png"), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string hex;
    const char* digits = "0123456789ABCDEF";
    for (unsigned char b : bytes) {
        hex += digits[b >> 4];
        hex += digits[b & 15];
    }
    // The bytes become hex in keys of 64 bytes, 128 digits each, keyed by byte offset, with
    // Thumb.Size giving the total. The file is then removed, so only the embedded data can supply
    // the image that infile(PICS,Thumb) reads.
    std::string mem = "[PICS]\nThumb.Size=" + std::to_string(bytes.size()) + "\n";
    for (size_t off = 0; off < hex.size(); off += 128)
        mem += "Thumb.Mem(" + std::to_string(off / 2) + ")=" + hex.substr(off, 128) + "\n";
    std::filesystem::remove(ResourcePath("defs/emb.png"));
    Make(mem + "[S]\nImg=pic\nImg(pic)=infile(PICS,Thumb), s(0)\nPOS=(30,30,0)");
    Frame();
    EXPECT_EQ(ScreenRGB(31, 31), Red);
}

}  // namespace
