#include "SDLRaster.h"

#include <gtest/gtest.h>

#include <SDL/SDL_image.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "PakTestTools.h"
#include "RasterTestSupport.h"

namespace {

const Uint32 Red = 0xFF0000, Green = 0x00FF00, Blue = 0x0000FF, White = 0xFFFFFF, Black = 0;
const Uint32 Orange = 0xC86432;  // 200, 100, 50

class SDLRasterSurfaces : public RasterTest {
protected:
    // A w x h image of one colour saved under name.
    void SaveSolid(const std::string& name, int w, int h, Uint32 rgb) {
        SDL_Surface* s = NewRGB(w, h);
        SDL_FillRect(s, nullptr, rgb);
        SaveImage(s, name);
        SDL_FreeSurface(s);
    }
    unsigned Load(const char* name) {
        RASTER_SSurfaceData data;
        unsigned handle = 12345;
        bool ok = Raster->CreateSurfaceFromFile(name, handle, data);
        EXPECT_EQ(ok, handle != 0) << name;
        return handle;
    }
    // The scaled copy comes from SGE with a transparent first row and column, so a scaled image
    // may start one pixel in and lose its last row and column.
    void ExpectScaledInk(const SInk& ink, int x, int y, int w, int h) {
        EXPECT_GE(ink.MinX, x);
        EXPECT_LE(ink.MinX, x + 1);
        EXPECT_GE(ink.MinY, y);
        EXPECT_LE(ink.MinY, y + 1);
        EXPECT_LE(ink.MaxX, x + w - 1);
        EXPECT_GE(ink.MaxX, x + w - 2);
        EXPECT_LE(ink.MaxY, y + h - 1);
        EXPECT_GE(ink.MaxY, y + h - 2);
    }
    RASTER_SBlitData At(int x, int y, int w, int h, float scaleX = 100, float scaleY = 100) {
        RASTER_SBlitData d;
        d.DstX = x;
        d.DstY = y;
        d.Width = w;
        d.Height = h;
        d.ScaleX = scaleX;
        d.ScaleY = scaleY;
        return d;
    }
};

TEST_F(SDLRasterSurfaces, SharesImagesByNameWithReferenceCounts) {
    SaveSolid("pic.png", 4, 3, Red);
    RASTER_SSurfaceData data;
    unsigned first = 0;
    ASSERT_TRUE(Raster->CreateSurfaceFromFile("pic.JPG \t\r\n", first, data));  // ".jpg" loads the PNG
    EXPECT_EQ(first & 0xC00000, CSDLRaster::SURFACE_TAG);
    EXPECT_EQ(data.Width, 4);
    EXPECT_EQ(data.Height, 3);
    EXPECT_EQ(Load("PIC.png"), first);

    int w = 0, h = 0;
    EXPECT_TRUE(Raster->DeleteSurface(first));
    EXPECT_TRUE(Raster->GetSurfaceDim(first, w, h));  // one reference left
    EXPECT_EQ(w, 4);
    EXPECT_EQ(h, 3);
    EXPECT_TRUE(Raster->DeleteSurface(first));
    EXPECT_FALSE(Raster->DeleteSurface(first));

    // Freed slots are reused; images made from memory are never shared.
    EXPECT_EQ(Load("pic.png"), first);
    std::vector<char> bytes(4096);
    FILE* f = fopen(ResourcePath("pic.png").c_str(), "rb");
    int size = (int)fread(bytes.data(), 1, bytes.size(), f);
    fclose(f);
    unsigned fromMem1 = 0, fromMem2 = 0;
    EXPECT_TRUE(Raster->CreateSurfaceFromMem(bytes.data(), size, fromMem1, data));
    EXPECT_TRUE(Raster->CreateSurfaceFromMem(bytes.data(), size, fromMem2, data));
    EXPECT_NE(fromMem1, fromMem2);
    EXPECT_NE(fromMem1, first);
    char notAnImage[] = "plain text, no image at all";
    EXPECT_FALSE(Raster->CreateSurfaceFromMem(notAnImage, sizeof notAnImage, fromMem2, data));
    EXPECT_EQ(fromMem2, 0u);
}

TEST_F(SDLRasterSurfaces, InvalidHandlesAreRefused) {
    SaveSolid("pic.png", 4, 3, Red);
    unsigned handle = Load("pic.png");
    unsigned untagged = handle & CSDLRaster::INDEX_MASK;  // 0: "no surface"
    RASTER_SBlitData d = At(0, 0, 4, 3);
    EXPECT_FALSE(Raster->Blit(untagged, d));
    EXPECT_FALSE(Raster->Blit(handle + 7, d));
    EXPECT_FALSE(Raster->DeleteSurface(0));
    EXPECT_FALSE(Raster->SetAlpha(untagged, 10));
    EXPECT_EQ(Load("ab"), 0u);
    EXPECT_EQ(Load(""), 0u);
    int w = 0, h = 0;
    EXPECT_DEATH(Raster->GetSurfaceDim(0, w, h), "assertion");
}

TEST_F(SDLRasterSurfaces, MissingImagesAreNotLookedUpAgainUntilFoldersChange) {
    EXPECT_EQ(Load("late.png"), 0u);
    SaveSolid("late.png", 2, 2, Green);
    EXPECT_EQ(Load("late.png"), 0u);  // remembered as missing
    Mgr.SetIdioma(0, "'en','es'");
    EXPECT_NE(Load("late.png"), 0u);

    // A pak archive registered later may bring the image.
    EXPECT_EQ(Load("inpak.png"), 0u);
    std::string tree = (GameDir / "tree").string() + "/";
    SaveSolid("inpak.png", 2, 2, Green);
    paktest::WriteFile(tree + "resources/es/inpak.png", paktest::ReadFile(ResourcePath("inpak.png")));
    std::filesystem::remove(ResourcePath("inpak.png"));
    paktest::MakePak(tree, (GameDir / "Paks").string(), "data");
    EXPECT_EQ(Load("inpak.png"), 0u);
    ASSERT_TRUE(Mgr.RegistrarArchivoPak("data"));
    EXPECT_NE(Load("inpak.png"), 0u);

    EXPECT_EQ(Load("later.png"), 0u);
    SaveSolid("later.png", 2, 2, Green);
    Raster->ForgetMissingFiles();
    EXPECT_NE(Load("later.png"), 0u);

    // Files on disk go by the name as written: a miss in one letter case is no miss in another.
    SaveSolid("lower.png", 2, 2, Green);
    EXPECT_EQ(Load("LOWER.png"), 0u);
    EXPECT_NE(Load("lower.png"), 0u);
}

TEST_F(SDLRasterSurfaces, BlitsTheSourceRectangleUnscaled) {
    // 4 x 4: red, with a green pixel at (1, 1) and a blue one at (2, 2).
    SDL_Surface* s = NewRGB(4, 4);
    SDL_FillRect(s, nullptr, Red);
    Put(s, 1, 1, Green);
    Put(s, 2, 2, Blue);
    SaveImage(s, "quad.png");
    SDL_FreeSurface(s);
    unsigned handle = Load("quad.png");

    RASTER_SBlitData d = At(10, 20, 2, 2);
    d.SrcX = 1;
    d.SrcY = 1;
    ASSERT_TRUE(Raster->Blit(handle, d));
    EXPECT_PRED2(Near, ScreenRGB(10, 20), Green);
    EXPECT_PRED2(Near, ScreenRGB(11, 21), Blue);
    EXPECT_PRED2(Near, ScreenRGB(11, 20), Red);
    SInk ink = InkBox(Black, 0, 0, 40, 40);
    EXPECT_EQ(ink.MinX, 10);
    EXPECT_EQ(ink.MaxX, 11);
    EXPECT_EQ(ink.MinY, 20);
    EXPECT_EQ(ink.MaxY, 21);
}

TEST_F(SDLRasterSurfaces, SourceRectanglesAreClippedOnBothPaths) {
    SDL_Surface* s = NewRGB(4, 4);
    SDL_FillRect(s, nullptr, Red);
    Put(s, 0, 0, Green);
    SaveImage(s, "quad.png");
    SDL_FreeSurface(s);
    unsigned handle = Load("quad.png");

    // Starting one pixel left of and above the image: the image's corner lands one pixel in.
    RASTER_SBlitData d = At(100, 100, 50, 50);
    d.SrcX = -1;
    d.SrcY = -1;
    EXPECT_TRUE(Raster->Blit(handle, d));
    EXPECT_PRED2(Near, ScreenRGB(101, 101), Green);
    SInk ink = InkBox(Black, 90, 90, 160, 160);
    EXPECT_EQ(ink.MinX, 101);
    EXPECT_EQ(ink.MaxX, 104);
    EXPECT_EQ(ink.MaxY, 104);

    // Scaled: the rectangle far beyond the image reads nothing outside it.
    FillScreen(Black);
    d = At(200, 200, 1000, 1000, 200, 200);
    d.SrcX = 2;
    d.SrcY = 2;
    EXPECT_TRUE(Raster->Blit(handle, d));
    ExpectScaledInk(InkBox(Black, 190, 190, 220, 220), 200, 200, 4, 4);

    // Wholly outside the image or the screen, with numbers past 16 bits: nothing, no crash.
    FillScreen(Black);
    for (RASTER_SBlitData far : {At(100000, 5, 4, 4), At(-100000, 5, 4, 4), At(5, 5, -4, 4), At(5, 5, 4, 4, 300, 300)}) {
        if (far.DstX == 5 && far.ScaleX > 200) far.SrcX = 70000;
        Raster->Blit(handle, far);
    }
    EXPECT_FALSE(InkBox(Black, 0, 0, 100, 100).Any());
}

TEST_F(SDLRasterSurfaces, ScalesAndDarkensByPercentAndLight) {
    SaveSolid("solid.png", 10, 10, Orange);
    unsigned handle = Load("solid.png");
    struct Case {
        float scaleX, scaleY, light;
        int inkW, inkH;
        Uint32 inside;
    };
    const Case cases[] = {
        {100, 100, 1.0f, 10, 10, Orange},
        {100, 96, 0.5f, 10, 10, Orange},    // still unscaled: light is ignored
        {100, 95, 0.5f, 10, 9, 0x643219},   // scaled and darkened (truncated halves)
        {200, 200, 1.0f, 20, 20, Orange},
        {200, 50, 0.5f, 20, 5, 0x643219},
        {150, 150, 7.0f, 15, 15, Orange},   // light above 1 is 1
        {150, 150, -3.0f, 15, 15, Black},   // light below 0 is 0
    };
    for (const Case& c : cases) {
        FillScreen(White);
        ASSERT_TRUE(Raster->Blit(handle, At(100, 100, 10, 10, c.scaleX, c.scaleY), c.light));
        SInk ink = InkBox(White, 90, 90, 140, 140);
        SCOPED_TRACE(testing::Message() << c.scaleX << " x " << c.scaleY << " light " << c.light);
        ExpectScaledInk(ink, 100, 100, c.inkW, c.inkH);
        if (c.scaleX == 100 && c.scaleY >= 96) {  // unscaled: exactly in place
            EXPECT_EQ(ink.MinX, 100);
            EXPECT_EQ(ink.MaxX, 109);
            EXPECT_EQ(ink.MaxY, 109);
        }
        EXPECT_PRED2(Near, ScreenRGB(103, 103), c.inside);
    }
}

TEST_F(SDLRasterSurfaces, DegenerateScalesDrawNothing) {
    SaveSolid("solid.png", 10, 10, Orange);
    unsigned handle = Load("solid.png");
    FillScreen(White);
    for (float scale : {0.0f, -100.0f, 5.0f, NAN, 1e9f, INFINITY}) Raster->Blit(handle, At(100, 100, 10, 10, scale, 100));
    EXPECT_FALSE(InkBox(White, 0, 0, 300, 300).Any());
}

TEST_F(SDLRasterSurfaces, MadeSurfacesAreBlackWithSettableAlpha) {
    unsigned handle = 0;
    ASSERT_TRUE(Raster->CreateSurface(handle, 8, 8, 1, 2, 3, 4));
    FillScreen(White);
    Raster->Blit(handle, At(0, 0, 8, 8));
    Uint32 quarter = ScreenRGB(3, 3);
    EXPECT_GT(quarter & 0xFF, 0xA0u);  // black at alpha 0x40 over white
    EXPECT_LT(quarter & 0xFF, 0xFFu);
    ASSERT_TRUE(Raster->SetAlpha(handle, 255));
    Raster->Blit(handle, At(0, 0, 8, 8));
    EXPECT_PRED2(Near, ScreenRGB(3, 3), Black);
    FillScreen(White);
    Raster->SetAlpha(handle, 0);
    Raster->Blit(handle, At(0, 0, 8, 8));
    EXPECT_PRED2(Near, ScreenRGB(3, 3), White);
    EXPECT_FALSE(Raster->CreateSurface(handle, 0, 8));
}

TEST_F(SDLRasterSurfaces, PauseLeavesTheScreenAloneAndResumesWithThreeClears) {
    SaveSolid("solid.png", 10, 10, Orange);
    unsigned handle = Load("solid.png");
    // Init asks for three clearing frames.
    for (int frame = 0; frame < 4; frame++) {
        FillScreen(White);
        Raster->BeginScene();
        EXPECT_EQ(ScreenRGB(5, 5), frame < 3 ? Black : White) << frame;
        Raster->EndScene();
    }

    Raster->SetPause(true);
    EXPECT_EQ(ScreenRGB(5, 5), Black);  // cleared for the video
    FillScreen(Blue);                    // the video draws
    Raster->SetPause(true);              // a second pause does not clear the video's frame
    for (int frame = 0; frame < 4; frame++) {
        Raster->BeginScene();
        EXPECT_TRUE(Raster->Blit(handle, At(0, 0, 10, 10)));
        Raster->EndScene();
        EXPECT_EQ(ScreenRGB(5, 5), Blue) << frame;
    }

    Raster->SetPause(false);
    for (int frame = 0; frame < 4; frame++) {
        FillScreen(White);
        Raster->BeginScene();
        EXPECT_EQ(ScreenRGB(5, 5), frame < 3 ? Black : White) << frame;
    }
    Raster->Blit(handle, At(0, 0, 10, 10));
    EXPECT_PRED2(Near, ScreenRGB(5, 5), Orange);
}

// Under a driver that draws no pointer of its own SDL would draw the hidden one into the screen,
// saving what it covers and putting that back when the pointer moves on, over whatever the game
// drew there in between.
TEST_F(SDLRasterSurfaces, AHiddenPointerLeavesTheScreenAsTheGameDrewIt) {
    Raster->HideSystemPointer();
    FillScreen(White);
    SDL_WarpMouse(100, 100);
    FillScreen(Blue);
    SDL_WarpMouse(300, 300);
    Raster->EndScene();
    SDL_WarpMouse(500, 500);
    for (int at : {100, 105, 300, 305}) EXPECT_EQ(ScreenRGB(at, at), Blue) << at;
}

TEST_F(SDLRasterSurfaces, SaveSceneWritesAScaledBmpAndZeroesTheRest) {
    SDL_Surface* screen = Raster->GetScreenSurface();
    SDL_Rect left = {0, 0, 400, 600}, right = {400, 0, 400, 600};
    SDL_FillRect(screen, &left, SDL_MapRGB(screen->format, 255, 0, 0));
    SDL_FillRect(screen, &right, SDL_MapRGB(screen->format, 0, 0, 255));

    std::vector<Uint8> block(32768, 0xAA);
    Raster->SaveScene(block.data(), (int)block.size(), 121, 73);
    ASSERT_EQ(block[0], 'B');
    ASSERT_EQ(block[1], 'M');
    Uint32 fileSize = block[2] | block[3] << 8 | block[4] << 16 | (Uint32)block[5] << 24;
    ASSERT_LT(fileSize, block.size());
    for (size_t i = fileSize; i < block.size(); i++) ASSERT_EQ(block[i], 0) << i;

    SDL_Surface* image = SDL_LoadBMP_RW(SDL_RWFromMem(block.data(), (int)block.size()), 1);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->w, 121);
    EXPECT_EQ(image->h, 73);
    auto rgb = [&](int x, int y) {
        Uint8* p = (Uint8*)image->pixels + y * image->pitch + x * image->format->BytesPerPixel;
        Uint32 pixel = p[0] | p[1] << 8 | p[2] << 16;
        Uint8 r, g, b;
        SDL_GetRGB(pixel, image->format, &r, &g, &b);
        return (Uint32)r << 16 | (Uint32)g << 8 | b;
    };
    EXPECT_EQ(rgb(10, 36), Red);
    EXPECT_EQ(rgb(110, 36), Blue);
    SDL_FreeSurface(image);

    // A block too small for the image is filled up to its end and no further.
    std::vector<Uint8> small(1000 + 16, 0xAA);
    Raster->SaveScene(small.data(), 1000, 121, 73);
    for (size_t i = 1000; i < small.size(); i++) ASSERT_EQ(small[i], 0xAA);
}

// The demo's pictures: an opaque background and a title and cursor with soft alpha edges.
class SDLRasterOwnBlits : public SDLRasterSurfaces {
protected:
    void SetUp() override {
        SDLRasterSurfaces::SetUp();
        const std::filesystem::path demo = std::filesystem::path(ENGINE_SOURCE_DIR) / "demo" / "resources";
        for (const char* image : {"common/images/menu_bg.png", "es/images/title.png", "common/images/cursor_arrow.png"})
            std::filesystem::copy_file(demo / image, ResourcePath(std::filesystem::path(image).filename().string()));
    }

    // Scaled, darkened, plain and clipped blits over a coloured screen. The scaled ones come
    // first: at 32 and 16 bits SDL's run-length blitter rewrites an image's pixels the first time
    // it draws it (fully transparent pixels lose their colour; at 16 bits translucent ones are
    // rounded to 5-6-5), and copies scaled later are made of those. Our loops leave images as
    // loaded, so the reference is taken before SDL has drawn them unscaled.
    void DrawFrame(unsigned background, unsigned title, unsigned cursor) {
        FillScreen(0x336699);
        Raster->Blit(background, At(0, 0, 800, 600, 50, 50), 0.8f);
        Raster->Blit(title, At(-40, 200, 620, 130, 150, 150));
        Raster->Blit(title, At(300, 420, 620, 130, 73, 90), 0.5f);
        Raster->Blit(title, At(200, 100, 620, 130, 150, 150));  // the same copy elsewhere
        Raster->Blit(background, At(-13, 7, 800, 600));
        Raster->Blit(title, At(90, 30, 620, 130));
        RASTER_SBlitData part = At(700, 540, 300, 100);
        part.SrcX = 200;
        part.SrcY = 20;
        Raster->Blit(title, part);
        Raster->Blit(cursor, At(790, 590, 32, 32));
    }

    struct SImages {
        unsigned Background, Title, Cursor;
    };
    SImages LoadImages() {
        SImages images = {Load("menu_bg.png"), Load("title.png"), Load("cursor_arrow.png")};
        EXPECT_TRUE(images.Background && images.Title && images.Cursor);
        return images;
    }
    void DeleteImages(const SImages& images) {
        for (unsigned handle : {images.Background, images.Title, images.Cursor}) Raster->DeleteSurface(handle);
    }
};

TEST_F(SDLRasterOwnBlits, DrawWhatSdlDrawsOnEveryScreenDepth) {
    for (int bpp : {32, 24, 16}) {
        SCOPED_TRACE(testing::Message() << bpp << " bits");
        Raster->pScreen = SDL_SetVideoMode(800, 600, bpp, 0);
        ASSERT_NE(Raster->pScreen, nullptr);
        ASSERT_EQ(Raster->pScreen->format->BitsPerPixel, bpp);

        Raster->IndOwnBlits = false;
        Raster->ScaleCache.SetMaxBytes(0);
        SImages images = LoadImages();
        DrawFrame(images.Background, images.Title, images.Cursor);
        const std::vector<Uint8> bySdl = ScreenBytes();
        EXPECT_EQ(Raster->ScaleCache.Count(), 0u);
        DeleteImages(images);

        Raster->IndOwnBlits = true;
        Raster->ScaleCache.SetMaxBytes(CScaleCache::DefaultMaxBytes);
        images = LoadImages();
        EXPECT_TRUE(Raster->SurfaceVector[images.Background & CSDLRaster::INDEX_MASK].IndOpaque);
        EXPECT_FALSE(Raster->SurfaceVector[images.Title & CSDLRaster::INDEX_MASK].IndOpaque);
        for (int frame = 0; frame < 2; frame++) {  // the second one from the cache
            DrawFrame(images.Background, images.Title, images.Cursor);
            EXPECT_TRUE(AsSdlDraws(ScreenBytes(), bySdl)) << "frame " << frame;
            EXPECT_EQ(Raster->ScaleCache.Count(), 3u);
        }
        DeleteImages(images);
        EXPECT_EQ(Raster->ScaleCache.Count(), 0u);
    }
}

TEST_F(SDLRasterOwnBlits, ScaledCopiesAreBoundedAndGoWithTheirImage) {
    unsigned title = Load("title.png"), cursor = Load("cursor_arrow.png");
    const SDL_Surface* titleSurface = Raster->SurfaceVector[title & CSDLRaster::INDEX_MASK].pSurface;
    const SDL_Surface* cursorSurface = Raster->SurfaceVector[cursor & CSDLRaster::INDEX_MASK].pSurface;

    // One copy per scale and light.
    for (int i = 0; i < 3; i++) Raster->Blit(title, At(0, 0, 620, 130, 150, 150));
    Raster->Blit(title, At(0, 0, 620, 130, 150, 150), 0.5f);
    Raster->Blit(cursor, At(0, 0, 32, 32, 200, 200));
    EXPECT_EQ(Raster->ScaleCache.CountFor(titleSurface), 2u);

    // Many scales under a bound of 4 MB: the bound holds and the latest copies stay.
    const size_t bound = 4u << 20;
    Raster->ScaleCache.SetMaxBytes(bound);
    for (int scale = 101; scale <= 300; scale += 5) {
        Raster->Blit(title, At(0, 0, 620, 130, (float)scale, 60), 0.5f);
        ASSERT_LE(Raster->ScaleCache.Bytes(), bound) << scale;
    }
    EXPECT_GE(Raster->ScaleCache.CountFor(titleSurface), 1u);
    const size_t before = Raster->ScaleCache.Count();
    FillScreen(White);
    Raster->Blit(title, At(0, 0, 620, 130, 400, 400));  // 2480 x 520: too large to keep, still drawn
    EXPECT_EQ(Raster->ScaleCache.Count(), before);
    EXPECT_TRUE(InkBox(White, 0, 0, 800, 600).Any());

    // A shared image keeps its copies until its last reference goes.
    Raster->ScaleCache.SetMaxBytes(CScaleCache::DefaultMaxBytes);
    Raster->Blit(cursor, At(0, 0, 32, 32, 200, 200));
    EXPECT_EQ(Load("title.png"), title);
    Raster->DeleteSurface(title);
    EXPECT_GE(Raster->ScaleCache.CountFor(titleSurface), 1u);
    Raster->DeleteSurface(title);
    EXPECT_EQ(Raster->ScaleCache.CountFor(titleSurface), 0u);
    EXPECT_EQ(Raster->ScaleCache.CountFor(cursorSurface), 1u);
}

TEST_F(SDLRasterOwnBlits, NewPixelsAreDrawnFreshOnEveryPath) {
    // A fade surface changes its pixels through SetAlpha: neither its copies nor its opacity stay.
    unsigned handle = 0;
    ASSERT_TRUE(Raster->CreateSurface(handle, 40, 40));
    for (RASTER_SBlitData d : {At(100, 100, 40, 40), At(100, 100, 40, 40, 150, 150)}) {
        Raster->SetAlpha(handle, 0);
        FillScreen(White);
        Raster->Blit(handle, d);
        EXPECT_EQ(ScreenRGB(110, 110), White);
        Raster->SetAlpha(handle, 255);
        Raster->Blit(handle, d);
        EXPECT_PRED2(Near, ScreenRGB(110, 110), Black);
        Raster->SetAlpha(handle, 0);
        FillScreen(White);
        Raster->Blit(handle, d);
        EXPECT_EQ(ScreenRGB(110, 110), White);
    }
}

// An opaque picture, drawn plainly or at full light, shows exactly its own pixels whatever the
// screen held before (white, or a menu's title and cursor): nothing of the last screen stays.
TEST_F(SDLRasterOwnBlits, AnOpaquePictureLeavesNothingOfTheScreenBefore) {
    SDL_Surface* loaded = IMG_Load(ResourcePath("menu_bg.png").c_str());
    ASSERT_NE(loaded, nullptr);
    SDL_Surface* picture = SDL_CreateRGBSurface(SDL_SWSURFACE, loaded->w, loaded->h, 32, 0xFF0000, 0xFF00, 0xFF, 0);
    ASSERT_EQ(SDL_BlitSurface(loaded, nullptr, picture, nullptr), 0);
    SDL_FreeSurface(loaded);
    ASSERT_EQ(picture->w, 800);
    ASSERT_EQ(picture->h, 600);

    for (int bpp : {32, 24, 16}) {
        Raster->pScreen = SDL_SetVideoMode(800, 600, bpp, 0);
        ASSERT_NE(Raster->pScreen, nullptr);
        // The colour bits of every pixel: the spare top byte of a 32-bit screen is no colour.
        const SDL_PixelFormat* f = Raster->pScreen->format;
        const Uint32 colourBits = f->Rmask | f->Gmask | f->Bmask;
        auto screenColours = [&] {
            std::vector<Uint32> colours;
            const std::vector<Uint8> bytes = ScreenBytes();
            for (size_t i = 0; i < bytes.size(); i += f->BytesPerPixel) {
                Uint32 pixel = 0;
                memcpy(&pixel, &bytes[i], f->BytesPerPixel);
                colours.push_back(pixel & colourBits);
            }
            return colours;
        };
        std::vector<Uint32> expected;  // the picture in the screen's format
        for (int y = 0; y < 600; y++)
            for (int x = 0; x < 800; x++) {
                Uint32 rgb = ((const Uint32*)((const Uint8*)picture->pixels + y * picture->pitch))[x];
                expected.push_back(SDL_MapRGB(f, rgb >> 16, rgb >> 8 & 0xFF, rgb & 0xFF));
            }
        SImages images = LoadImages();
        for (bool menuBefore : {false, true})
            for (float light : {-1.0f, 1.0f}) {
                SCOPED_TRACE(testing::Message() << bpp << " bits, " << (menuBefore ? "over a menu" : "over white")
                                                << (light < 0 ? ", plain" : ", full light"));
                FillScreen(White);
                if (menuBefore) {
                    Raster->Blit(images.Title, At(90, 30, 620, 130));
                    Raster->Blit(images.Cursor, At(400, 300, 32, 32));
                }
                if (light < 0)
                    Raster->Blit(images.Background, At(0, 0, 800, 600));
                else
                    Raster->Blit(images.Background, At(0, 0, 800, 600), light);
                EXPECT_TRUE(screenColours() == expected);
            }
        DeleteImages(images);
    }
    SDL_FreeSurface(picture);
}

TEST(SDLRasterInit, FailsWithoutAVideoMode) {
    setenv("SDL_VIDEODRIVER", "no_such_driver", 1);
    CSDLRaster raster(nullptr);
    EXPECT_FALSE(raster.Init(800, 600, 16, true));
    // Nothing to draw on: every operation refuses quietly.
    raster.BeginScene();
    raster.EndScene();
    unsigned handle = 0;
    RASTER_SSurfaceData data;
    EXPECT_FALSE(raster.CreateSurfaceFromFile("x.png", handle, data));
    EXPECT_FALSE(raster.CreateSurface(handle, 4, 4));
    Uint8 block[64];
    raster.SaveScene(block, sizeof block, 10, 10);
    EXPECT_EQ(block[0], 0);
    raster.Release();
    SDL_Quit();
}

}  // namespace
