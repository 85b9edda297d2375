// A screen leaves nothing of the one before: the demo's beach, reached from the main menu in a
// real window under Xvfb, holds exactly the pixels of its picture where nothing stands on it,
// although the menu's title and buttons were drawn there, brighter or darker, just before.
#include <gtest/gtest.h>

#include <SDL/SDL.h>
#include <SDL/SDL_image.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "EndToEnd.h"
#include "XvfbSession.h"

namespace {

const std::string DEMO = std::string(ENGINE_SOURCE_DIR) + "/demo";

// Where the beach shows only its picture while Lumo stands at the start: the sky between the text
// strip and the boat, right of Pico, and the sand right of Lumo, above the key and the hotspots.
struct SRegion {
    int Left, Top, Right, Bottom;
};
const SRegion PictureOnly[] = {{110, 112, 730, 236}, {320, 346, 730, 440}};
const int MaxScroll = 400;  // the beach is 1200 pixels wide

// A picture or a screenshot as 0xRRGGBB pixels.
class CPixels {
public:
    explicit CPixels(const std::string& path) : CPixels(IMG_Load(path.c_str()), true) {}
    CPixels(SDL_Surface* from, bool own) {
        if (!from) return;
        Surface = SDL_CreateRGBSurface(SDL_SWSURFACE, from->w, from->h, 32, 0xFF0000, 0xFF00, 0xFF, 0);
        if (Surface) SDL_BlitSurface(from, nullptr, Surface, nullptr);
        if (own) SDL_FreeSurface(from);
    }
    ~CPixels() {
        if (Surface) SDL_FreeSurface(Surface);
    }
    CPixels(const CPixels&) = delete;
    CPixels& operator=(const CPixels&) = delete;

    bool Covers(int w, int h) const { return Surface && Surface->w >= w && Surface->h >= h; }
    Uint32 At(int x, int y) const {
        return ((const Uint32*)((const Uint8*)Surface->pixels + y * Surface->pitch))[x] & 0xFFFFFF;
    }

private:
    SDL_Surface* Surface = nullptr;
};

// How a screenshot's regions differ from the picture scrolled by the offset that fits them best.
struct SComparison {
    int Scroll = -1;
    int Differing = -1;  // in any way
    int FarOff = -1;     // by more than a few levels
    std::string FirstDifference;
};

// Pixels of the regions that differ; `step` samples every step-th row and column.
int Differing(const CPixels& screen, const CPixels& picture, int scroll, int step, bool near,
              std::string* first = nullptr) {
    int differing = 0;
    for (const SRegion& r : PictureOnly)
        for (int y = r.Top; y < r.Bottom; y += step)
            for (int x = r.Left; x < r.Right; x += step) {
                const Uint32 shown = screen.At(x, y), drawn = picture.At(x + scroll, y);
                if (near ? NearColour(shown, drawn) : shown == drawn) continue;
                if (first && differing == 0) {
                    std::ostringstream text;
                    text << "at (" << x << ", " << y << ") the screen shows #" << std::hex << shown
                         << ", the picture is #" << drawn;
                    *first = text.str();
                }
                differing++;
            }
    return differing;
}

// The scroll is the offset at which a sample of the regions fits best within a few levels; there
// every pixel is compared exactly.
SComparison Compare(SDL_Surface* shot, const CPixels& picture) {
    SComparison result;
    const CPixels screen(shot, false);
    if (!screen.Covers(800, 600)) return result;
    int fewest = -1;
    for (int scroll = 0; scroll <= MaxScroll; scroll++) {
        const int off = Differing(screen, picture, scroll, 4, true);
        if (fewest < 0 || off < fewest) {
            fewest = off;
            result.Scroll = scroll;
        }
    }
    result.Differing = Differing(screen, picture, result.Scroll, 1, false, &result.FirstDifference);
    result.FarOff = Differing(screen, picture, result.Scroll, 1, true);
    return result;
}

class DemoGhostXvfbTest : public ::testing::Test {
protected:
    XvfbSession X;
    std::unique_ptr<FixtureGame> Game;
    ChildProcess Engine;

    void SetUp() override {
        ASSERT_TRUE(EngineProgramBuilt());
        // Fails instead when `make test` asks for window tests (ENGINE_REQUIRE_WINDOW_TESTS).
        if (const char* missing = MissingXTool()) GTEST_SKIP() << missing << " is not installed";
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        Game = std::make_unique<FixtureGame>(std::string("demo_ghost_xvfb_") + info->name());
        for (const char* part : {"game.cfg", "Init.TRAMOVELA", "resources"}) Game->Copy(DEMO + "/" + part, part);
        ASSERT_TRUE(X.Start(Game->PathOf("xvfb.log"))) << "the X server did not start: " << Game->Read("xvfb.log");
    }

    // Screenshots until one passes; the engine's log joins a failure.
    ::testing::AssertionResult WaitFor(const std::function<bool(SDL_Surface*)>& test, double seconds) {
        ::testing::AssertionResult seen = X.WaitForScreen(test, seconds, &Engine);
        if (!seen) seen << "\n" << Game->Read("engine.log");
        return seen;
    }
};

TEST_F(DemoGhostXvfbTest, TheBeachAfterTheMainMenuHoldsExactlyItsPicture) {
    const CPixels beach(DEMO + "/resources/common/images/adv/beach_bg.png");
    ASSERT_TRUE(beach.Covers(800 + MaxScroll, 600));
    ASSERT_TRUE(X.MoveTo(400, 160));
    ASSERT_TRUE(X.StartEngine(Engine, Game->Dir()));

    // The main menu with its title and buttons (Escape skips the intro video meanwhile).
    const std::string images = DEMO + "/resources/es/images/";
    auto menuShown = [&](SDL_Surface* s) {
        return X.Key("Escape") && ShowsImage(s, images + "title.png", 50, 30) &&
               ShowsImage(s, images + "btn_play.png", 300, 190) && ShowsImage(s, images + "btn_exit.png", 300, 430);
    };
    ASSERT_TRUE(WaitFor(menuShown, 60)) << "the main menu never showed";

    // Play: the beach shows, and once its scrolling is over it holds its picture pixel for pixel.
    ASSERT_TRUE(X.Click(400, 222));
    ASSERT_TRUE(X.MoveTo(40, 470));  // the cursor away from the regions
    SComparison last;
    auto shown = [&](SDL_Surface* s) {
        last = Compare(s, beach);
        return last.FarOff == 0;
    };
    ASSERT_TRUE(WaitFor(shown, 60)) << "the beach never showed: " << last.FarOff << " pixels far off";
    EXPECT_TRUE(WaitFor([&](SDL_Surface* s) { return shown(s) && last.Differing == 0; }, 20))
        << last.Differing << " pixels differ from the beach's picture scrolled by " << last.Scroll << "; "
        << last.FirstDifference;
    EXPECT_TRUE(Engine.Running()) << Game->Read("engine.log");
}

}  // namespace
