// What the demo's pictures tell a child, in a real window under Xvfb: the main menu's name plate
// says "Your name" until a name is typed; a bell that rang shows its ring over itself; and an
// object pressed in the bag lights up and, let go there, Pico says where to drag it while it
// glows in its box, after a plain click too.
#include <gtest/gtest.h>

#include <SDL/SDL.h>

#include <algorithm>
#include <string>
#include <vector>

#include "DemoAdventureXvfb.h"
#include "PicoLines.h"

namespace {

bool MainMenu(SDL_Surface* s) { return NearColour(PixelRGB(s, 5, 5), 0x6EC3F5); }

// Dark pixels in a rectangle: the name (or the caret) that a text entry draws.
int Ink(SDL_Surface* s, int x0, int y0, int x1, int y1) { return Find(s, 0x000000, x0, y0, x1, y1).Count; }

class DemoPicturesXvfbTest : public DemoAdventureXvfbTest {
protected:
    // The game's own start file, in the test's language.
    ::testing::AssertionResult StartAtTheMainMenu() {
        std::string init = Game->Read("Init.TRAMOVELA");
        const std::string language = "'" + Language + "'";
        for (size_t at = 0; (at = init.find("'es'", at)) != std::string::npos; at += language.size())
            init.replace(at, 4, language);
        Game->Write("Init.TRAMOVELA", init);
        if (::testing::AssertionResult moved = X.MoveTo(400, 200); !moved) return moved;
        Engine = std::make_unique<ChildProcess>();
        if (::testing::AssertionResult started = X.StartEngine(*Engine, Game->Dir()); !started) return started;
        return WaitFor(MainMenu, 60, true);  // Escape skips the intro
    }
    std::string Image(const std::string& name) const { return DEMO + "/resources/" + Language + "/images/" + name; }
};

// The plate on the main menu shows the grey words until a name is typed in Options; then the
// name, and the words are gone.
const char* const IDIOMAS[] = {"es", "en"};

class DemoPicturesXvfbTestNombre : public DemoPicturesXvfbTest, public ::testing::WithParamInterface<int> {};

TEST_P(DemoPicturesXvfbTestNombre, ThePlateSaysYourNameUntilANameIsTyped) {
    Language = IDIOMAS[GetParam()];
    const std::string hint = Image("name_hint.png");
    const auto hinted = [&hint](SDL_Surface* s) { return ShowsImage(s, hint, 430, 524); };
    ASSERT_TRUE(StartAtTheMainMenu()) << "the main menu never showed";
    ASSERT_TRUE(WaitFor(hinted, 20)) << "the empty plate shows no words";
    const auto options = [&](SDL_Surface* s) { return ShowsImage(s, Image("label_name.png"), 90, 448); };
    ASSERT_TRUE(ClickUntil(590, 548, options, 20)) << "the plate did not open Options";
    // The name's entry takes the keyboard: its caret blinks. Each key comes in a frame of its own.
    ASSERT_TRUE(ClickUntil(500, 476, [](SDL_Surface* s) { return Ink(s, 434, 456, 746, 496) > 0; }, 20)) << "no caret";
    ASSERT_TRUE(X.Xdotool({"type", "--delay", "200", "Ana"}));
    ASSERT_TRUE(WaitFor([](SDL_Surface* s) { return Ink(s, 434, 456, 746, 496) > 100; }, 20)) << "the name was not typed";
    const auto named = [&](SDL_Surface* s) { return MainMenu(s) && !hinted(s) && Ink(s, 434, 528, 746, 568) > 40; };
    EXPECT_TRUE(ClickUntil(400, 544, named, 20)) << "the main menu's plate does not show the name alone";
    EXPECT_TRUE(Engine->Running()) << Game->Read("engine.log");
}

INSTANTIATE_TEST_SUITE_P(SpanishEnglish, DemoPicturesXvfbTestNombre, ::testing::Range(0, 2));

// The bells: each one rung shows its waves over itself, the others none. The third bell, then
// the first (the second is left, so the activity does not end meanwhile).
TEST_F(DemoPicturesXvfbTest, ABellThatRangShowsItsRingOverItself) {
    Box still;
    ASSERT_TRUE(StartInTheVillage(false, still));
    const auto bells = [](SDL_Surface* s) { return Find(s, BELL_BEAM, 80, 118, 720, 138).Count > 640 * 20 * 8 / 10; };
    ASSERT_TRUE(ClickUntil(600, 420, bells, 20)) << "the bells never showed";
    ASSERT_TRUE(WaitFor(PicoSpeaks, 10)) << "Pico gave no hint";
    ASSERT_TRUE(ClickLineAwayUntil(400, 400, [](SDL_Surface* s) { return !PicoSpeaks(s); })) << "the hint stayed";
    const int bellX[] = {140, 340, 540};  // each bell's picture, 120 wide, from y 150
    const auto ringing = [&bellX](SDL_Surface* s, int bell) {
        return Find(s, 0xFB8500, bellX[bell] - 16, 150, bellX[bell] + 136, 270).Count > 150;
    };
    // Exactly these bells show their waves.
    const auto rung = [&ringing](std::vector<int> them) {
        return [&ringing, them](SDL_Surface* s) {
            for (int bell = 0; bell < 3; bell++)
                if (ringing(s, bell) != (std::find(them.begin(), them.end(), bell) != them.end())) return false;
            return true;
        };
    };
    ::testing::AssertionResult third = ::testing::AssertionFailure();
    for (int i = 0; i < 3 && !third; i++) third = ClickUntil(bellX[2] + 60, 220, rung({2}), 5);
    ASSERT_TRUE(third) << "the third bell's ring is not over it alone";
    EXPECT_TRUE(ClickUntil(bellX[0] + 60, 220, rung({0, 2}), 10)) << "the first bell's ring is not over it";
    EXPECT_TRUE(Engine->Running()) << Game->Read("engine.log");
}

// An object of the bag, pressed in its box: while the button is held it shows its highlighted
// picture (its yellow glow) there; let go, Pico says to drag it onto the door or the boat.
struct Bolsa {
    const char* Idioma;
    bool Pueblo;          // the key in the village, else the sail on the beach
    const char* Codigo;   // Pico's line
};

const Bolsa BOLSAS[] = {
    {"es", true, "H1_PIC_0003"},
    {"en", false, "H1_PIC_0004"},
};

class DemoPicturesXvfbTestBolsa : public DemoPicturesXvfbTest, public ::testing::WithParamInterface<int> {};

TEST_P(DemoPicturesXvfbTestBolsa, AnObjectPressedInTheBagGlowsAndPicoSaysWhereToDragIt) {
    const Bolsa& b = BOLSAS[GetParam()];
    Language = b.Idioma;
    const PicoLines pico(Game->Read(std::string("resources/") + b.Idioma + "/dialogs/lumo.txt"), b.Codigo, CAJA_TEXTO);
    ASSERT_NE(pico.Text.find(b.Pueblo ? "cobertizo" : "boat"), std::string::npos) << pico.Text;
    ASSERT_GT(pico.Count(), 0u) << "arial.ttf was not found";
    Box still;
    if (b.Pueblo) {
        ASSERT_TRUE(StartInTheVillage(true, still));
    } else {
        ASSERT_TRUE(ChangeChapter({{"HasSail=0", "HasSail=1"}}));
        ASSERT_TRUE(StartOnTheBeach(still));
    }
    // The glow, rgba(255,210,63,0.6) in the object's picture, over the box.
    const auto glows = [](SDL_Surface* s) { return Find(s, 0xF3D67B, 20, 529, 76, 585).Count > 300; };
    ASSERT_TRUE(MoveShown(48, 557));
    SDL_Surface* resting = X.Screenshot();
    ASSERT_NE(resting, nullptr);
    EXPECT_FALSE(glows(resting)) << "the object glows before it is pressed";
    SDL_FreeSurface(resting);
    ASSERT_TRUE(X.Xdotool({"mousedown", "1"}));
    const bool held = WaitFor(glows, 20);
    ASSERT_TRUE(X.Xdotool({"mouseup", "1"}));
    EXPECT_TRUE(held) << "the object pressed in the bag shows no highlight";
    EXPECT_TRUE(WaitFor([&](SDL_Surface* s) { return pico.Shown(s); }, 20))
        << "Pico did not say where to drag it: " << pico.Compared();
    EXPECT_TRUE(Engine->Running()) << Game->Read("engine.log");
}

INSTANTIATE_TEST_SUITE_P(KeyAndSail, DemoPicturesXvfbTestBolsa, ::testing::Range(0, 2));

// A plain click on the key in the bag, as a child clicks: it lights up in its box while Pico
// says where to drag it, where the child looks, and goes plain again once the line is gone.
TEST_F(DemoPicturesXvfbTest, AnObjectClickedInTheBagGlowsWhilePicoSaysWhereToDragIt) {
    const PicoLines pico(Game->Read("resources/es/dialogs/lumo.txt"), "H1_PIC_0003", CAJA_TEXTO);
    ASSERT_GT(pico.Count(), 0u) << "arial.ttf was not found";
    Box still;
    ASSERT_TRUE(StartInTheVillage(true, still));
    const auto glows = [](SDL_Surface* s) { return Find(s, 0xF3D67B, 20, 529, 76, 585).Count > 300; };
    ASSERT_TRUE(MoveShown(48, 557));
    ASSERT_TRUE(X.Click(48, 557));
    EXPECT_TRUE(WaitFor([&](SDL_Surface* s) { return pico.Shown(s) && glows(s); }, 20))
        << "the clicked key does not glow in its box while Pico speaks: " << pico.Compared();
    ASSERT_TRUE(ClickLineAwayUntil(400, 300, [&](SDL_Surface* s) { return !pico.Shown(s); })) << "Pico's line stayed";
    EXPECT_TRUE(WaitFor([&](SDL_Surface* s) { return !glows(s); }, 10)) << "the key still glows after the line";
    EXPECT_TRUE(Engine->Running()) << Game->Read("engine.log");
}

}  // namespace
