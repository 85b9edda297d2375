// Clicks on the edges of the demo's pictures, in a real window under Xvfb: a click on any part
// of a picture starts what the picture stands for, and a click beside it (the menu button's edge
// below the bottle) starts nothing; a double click on Play starts the game with Lumo standing; and
// the click that takes the shells' instruction away picks no shell.
#include <gtest/gtest.h>

#include <SDL/SDL.h>

#include <string>

#include "DemoAdventureXvfb.h"

namespace {

const std::string ADV = DEMO + "/resources/common/images/adv/";

bool ActivityOpen(SDL_Surface* s) { return ShowsImage(s, ADV + "btn_leave.png", 742, 112); }
bool KeyInTheBag(SDL_Surface* s) { return Find(s, KEY, 20, 529, 80, 589).Count > 50; }
bool NiloSpeaks(SDL_Surface* s) { return Find(s, 0x78C8FF, 40, 15, 760, 100).Count > 30; }

enum class Starts { Nothing, AnActivity, PicosHint, TheKeysTaking, NilosTalk };

struct Borde {
    const char* Que;
    bool Village;
    int LumoX;  // where Lumo starts on the beach; 0 where the chapter puts him
    int X, Y;   // on the screen
    Starts Expected;
};

const Borde BORDES[] = {
    {"MenuButtonsTopEdgeBelowTheBottle", false, 0, 770, 539, Starts::Nothing},
    {"TopOfTheCrabButtonsCap", false, 0, 470, 491, Starts::PicosHint},
    // Lumo beside the key: the world has scrolled to its end and the key lies at x 600 on the screen.
    {"TopOfTheKey", false, 900, 612, 451, Starts::TheKeysTaking},
    {"NoticeBoardsPost", true, 0, 303, 330, Starts::AnActivity},
    {"NoticeBoardsCorner", true, 0, 289, 229, Starts::AnActivity},
    {"StallsLeftEdge", true, 0, 650, 345, Starts::AnActivity},
    {"StallsBottomEdge", true, 0, 720, 421, Starts::AnActivity},
    {"NilosFeet", true, 0, 540, 433, Starts::NilosTalk},
};

void PrintTo(const Borde& b, std::ostream* out) { *out << b.Que << " at (" << b.X << ", " << b.Y << ")"; }

class DemoHotspotsXvfbTest : public DemoAdventureXvfbTest, public ::testing::WithParamInterface<Borde> {};

TEST_P(DemoHotspotsXvfbTest, AClickOnThePictureStartsWhatItStandsFor) {
    const Borde& b = GetParam();
    Box standing;
    if (b.LumoX) {
        ASSERT_TRUE(ChangeChapter({{"FootPos=(210,430,0)", "FootPos=(" + std::to_string(b.LumoX) + ",450,0)"}}));
    }
    ASSERT_TRUE(b.Village ? StartInTheVillage(false, standing) : StartOnTheBeach(standing));
    ASSERT_TRUE(X.Click(b.X, b.Y));
    switch (b.Expected) {
        case Starts::Nothing:
            EXPECT_TRUE(HoldsWhileTheSceneSteps(
                [](SDL_Surface* s) { return !ActivityOpen(s) && NoTextBox(s) && !InGameMenu(s); }, 4, 30))
                << "the click started something";
            break;
        case Starts::AnActivity: EXPECT_TRUE(WaitFor(ActivityOpen, 30)) << "no activity opened"; break;
        case Starts::PicosHint: EXPECT_TRUE(WaitFor(PicoSpeaks, 30)) << "Pico said nothing"; break;
        case Starts::TheKeysTaking: EXPECT_TRUE(WaitFor(KeyInTheBag, 30)) << "the key never reached the inventory"; break;
        case Starts::NilosTalk: EXPECT_TRUE(WaitFor(NiloSpeaks, 30)) << "Nilo said nothing"; break;
    }
    EXPECT_TRUE(Engine->Running()) << Game->Read("engine.log");
}

INSTANTIATE_TEST_SUITE_P(Edges, DemoHotspotsXvfbTest, ::testing::ValuesIn(BORDES),
                         [](const ::testing::TestParamInfo<Borde>& info) { return std::string(info.param.Que); });

// A child's double click on Play: the second click reaches the beach as it shows, and Lumo
// stays where the game puts him while the scene goes on.
class DemoPlayXvfbTest : public DemoAdventureXvfbTest {};

TEST_F(DemoPlayXvfbTest, ADoubleClickOnPlayStartsTheGameWithLumoStanding) {
    ASSERT_TRUE(Start(false)) << Game->Read("engine.log");
    ASSERT_TRUE(WaitFor([](SDL_Surface* s) { return NearColour(PixelRGB(s, 5, 5), 0x6EC3F5); }, 60, true))
        << "the main menu never showed";
    ASSERT_TRUE(X.MoveTo(400, 222));
    ASSERT_TRUE(X.Xdotool({"click", "--repeat", "2", "--delay", "300", "1"}));
    Box first;
    const auto beach = [&](SDL_Surface* s) {
        return Find(s, 0xF2D58E, 560, 570, 640, 590).Count > 1000 && (first = Find(s, SHIRT, 0, 300, 800, 470)).Count > 100;
    };
    ASSERT_TRUE(WaitFor(beach, 60))
        << "the beach never showed";
    EXPECT_TRUE(HoldsWhileTheSceneSteps(
        [&](SDL_Surface* s) {
            const Box now = Find(s, SHIRT, 0, 300, 800, 470);
            return now.Left == first.Left && now.Top == first.Top;
        },
        6, 30))
        << "Lumo walked";
    EXPECT_TRUE(Engine->Running()) << Game->Read("engine.log");
}

// The shells: a click on a shell while Pico's instruction shows takes the instruction away and
// nothing else. The shell glows while the pointer rests on it, as it did under the instruction;
// once the pointer leaves, it lies at home, untaken.
class DemoInstructionXvfbTest : public DemoAdventureXvfbTest {};

TEST_F(DemoInstructionXvfbTest, TheClickThatTakesTheShellsInstructionAwayPicksNoShell) {
    const std::string act = DEMO + "/resources/common/images/act/";
    Box standing;
    ASSERT_TRUE(StartOnTheBeach(standing));
    ASSERT_TRUE(ClickUntil(330, 510, ActivityOpen, 30)) << "the shells never opened";
    ASSERT_TRUE(WaitFor(PicoSpeaks, 20)) << "Pico gave no instruction";
    // On the first shell, at home at (130, 290); again while the line is too young for the text box,
    // which consumes such a click too.
    ASSERT_TRUE(ClickLineAwayUntil(162, 322, [](SDL_Surface* s) { return !PicoSpeaks(s); })) << "the instruction stayed";
    ASSERT_TRUE(X.MoveTo(240, 480));
    EXPECT_TRUE(WaitFor([&](SDL_Surface* s) { return ShowsImage(s, act + "shell.png", 130, 290); }, 10))
        << "the shell left its home with the pointer";
    EXPECT_TRUE(Engine->Running()) << Game->Read("engine.log");
}

}  // namespace
