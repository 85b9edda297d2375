// Clicks of a child who plays the demo alone, in a real window under Xvfb: a double click on
// Pico, on the bottle or on the boat leaves the line it brought on the screen; the click that
// takes the quiz's instruction away does not roll the die, the next one anywhere does, and the
// instruction says so; one click on Nilo walks Lumo to him and starts the talk, and one click
// takes his greeting away once the text box takes clicks; the way out on the village's left
// edge shows an arrow that points left.
#include <gtest/gtest.h>

#include <SDL/SDL.h>

#include <string>

#include "DemoAdventureXvfb.h"
#include "PicoLines.h"

namespace {

const std::string ADV = DEMO + "/resources/common/images/adv/";
const std::string ACT = DEMO + "/resources/common/images/act/";

class DemoClicksXvfbTest : public DemoAdventureXvfbTest {
protected:
    // Two clicks 0.4 s apart at (x, y), a child's slow double click: the second comes once even
    // an activity has had the time to open and show its instruction, and within half a second
    // of any line the first brought.
    ::testing::AssertionResult DoubleClick(int x, int y) {
        if (::testing::AssertionResult moved = X.MoveTo(x, y); !moved) return moved;
        return X.Xdotool({"click", "--repeat", "2", "--delay", "400", "1"});
    }

    // Whether every screen from now on passes `test` until one passes `until`.
    ::testing::AssertionResult HoldsUntil(const std::function<bool(SDL_Surface*)>& test,
                                          const std::function<bool(SDL_Surface*)>& until, double seconds) {
        bool broken = false;
        ::testing::AssertionResult seen = WaitFor(
            [&](SDL_Surface* s) {
                broken = broken || !test(s);
                return broken || until(s);
            },
            seconds);
        if (broken) return ::testing::AssertionFailure() << "it stopped holding";
        return seen;
    }
};

// A double click on what brings a line: Pico over the beach (his hint, drawn by the strip), the
// bottle (the cards open and Pico's instruction is revealed word by word in his own zone), the
// boat where Lumo already stands (his line comes at once). The second click finds the line
// there and leaves it: it holds while the scene goes on, or until the instruction is whole.
struct DobleClick {
    const char* Que;
    int X, Y;
    bool EnActividad;  // the line is Pico's instruction of the activity it opens
};

const DobleClick DOBLES_CLICKS[] = {
    {"Pico", 46, 156, false},
    {"bottle", 770, 505, true},
    {"boat", 150, 320, false},
};

class DemoClicksXvfbTestDoble : public DemoClicksXvfbTest, public ::testing::WithParamInterface<int> {};

TEST_P(DemoClicksXvfbTestDoble, TheSecondClickLeavesTheLineTheFirstBrought) {
    const DobleClick& d = DOBLES_CLICKS[GetParam()];
    SCOPED_TRACE(d.Que);
    const PicoLines instruction(Game->Read("resources/es/dialogs/lumo.txt"), "A1_PIC_0002", ZONA_DE_PICO);
    ASSERT_GT(instruction.Count(), 0u) << "the cards' instruction was not laid out";
    Box standing;
    ASSERT_TRUE(StartOnTheBeach(standing));
    if (std::string(d.Que) == "boat") {
        // Lumo walks to the boat and complains once; that line is clicked away.
        ASSERT_TRUE(ClickUntil(d.X, d.Y, TextBoxShown, 30)) << "Lumo said nothing at the boat";
        ASSERT_TRUE(ClickLineAwayUntil(400, 200, NoTextBox));
        ASSERT_TRUE(WaitStill(standing, 20));
    }
    ASSERT_TRUE(DoubleClick(d.X, d.Y));
    if (d.EnActividad) {
        ASSERT_TRUE(WaitFor(PicoSpeaks, 20)) << "Pico gave no instruction";
        EXPECT_TRUE(HoldsUntil(PicoSpeaks, [&](SDL_Surface* s) { return instruction.Shown(s); }, 20))
            << "the instruction went before it was whole: " << instruction.Compared();
    } else {
        ASSERT_TRUE(WaitFor(TextBoxShown, 20)) << "no line came";
        EXPECT_TRUE(HoldsWhileTheSceneSteps(TextBoxShown, 4, 20)) << "the line went by itself";
    }
    EXPECT_TRUE(Engine->Running()) << Game->Read("engine.log");
}

INSTANTIATE_TEST_SUITE_P(PicoBottleBoat, DemoClicksXvfbTestDoble, ::testing::Range(0, 3));

// The board quiz in either language: Pico's instruction says that a click anywhere rolls the
// die. The click that takes it away leaves the die waiting (its prompt blinks on, lit and plain,
// twice over); the next click, far from the die, rolls it.
struct Idioma {
    const char* Codigo;
    const char* DondeSea;  // the words of the instruction that say where to click (Latin-1)
};

const Idioma IDIOMAS[] = {{"es", "en cualquier sitio"}, {"en", "anywhere"}};

class DemoClicksXvfbTestQuiz : public DemoClicksXvfbTest, public ::testing::WithParamInterface<int> {};

TEST_P(DemoClicksXvfbTestQuiz, TheClickThatTakesTheInstructionAwayDoesNotRollTheDie) {
    const Idioma& idioma = IDIOMAS[GetParam()];
    SCOPED_TRACE(idioma.Codigo);
    Language = idioma.Codigo;
    const PicoLines instruction(Game->Read(std::string("resources/") + idioma.Codigo + "/dialogs/lumo.txt"),
                                "A1_PIC_0004", ZONA_DE_PICO);
    EXPECT_NE(instruction.Text.find(idioma.DondeSea), std::string::npos) << instruction.Text;
    ASSERT_GT(instruction.Count(), 0u);
    const auto prompt = [](SDL_Surface* s, int frame) {
        return ShowsImage(s, ACT + "die_prompt_" + std::to_string(frame) + ".png", 600, 130);
    };
    const auto waiting = [&](SDL_Surface* s) { return prompt(s, 0) || prompt(s, 1); };
    const auto rolled = [](SDL_Surface* s) {
        for (int n = 1; n <= 6; n++)
            if (ShowsImage(s, ACT + "die_" + std::to_string(n) + ".png", 600, 130)) return true;
        return false;
    };
    Box still;
    ASSERT_TRUE(StartInTheVillage(false, still));
    ASSERT_TRUE(ClickUntil(328, 260, waiting, 20)) << "the quiz never showed its die";
    ASSERT_TRUE(WaitFor([&](SDL_Surface* s) { return instruction.Shown(s); }, 20))
        << "the instruction never showed whole: " << instruction.Compared();

    ASSERT_TRUE(ClickUntil(400, 560, [](SDL_Surface* s) { return !PicoSpeaks(s); }, 10)) << "the instruction stayed";
    int blinks = 0, last = -1;
    EXPECT_TRUE(HoldsUntil(waiting,
                           [&](SDL_Surface* s) {
                               const int frame = prompt(s, 0) ? 0 : prompt(s, 1) ? 1 : last;
                               if (frame != last) blinks++, last = frame;
                               return blinks > 4;
                           },
                           20))
        << "the die rolled with the click that took the instruction away";
    EXPECT_TRUE(ClickUntil(400, 560, rolled, 10)) << "a click anywhere did not roll the die";
    EXPECT_TRUE(Engine->Running()) << Game->Read("engine.log");
}

INSTANTIATE_TEST_SUITE_P(SpanishEnglish, DemoClicksXvfbTestQuiz, ::testing::Range(0, 2));

// The board quiz played on from an answer, as a child plays it: the die's face is the number of
// squares the token moves from square 0; the answer clicked stays shown, red when wrong and then
// the right one in green, never hidden meanwhile; and once the die asks for a roll again, the
// first click on it rolls.
TEST_F(DemoClicksXvfbTest, AnAnswerStaysShownAndTheNextClickOnTheDieRolls) {
    const PicoLines instruction(Game->Read("resources/es/dialogs/lumo.txt"), "A1_PIC_0004", ZONA_DE_PICO);
    ASSERT_GT(instruction.Count(), 0u);
    const auto prompt = [](SDL_Surface* s) {
        return ShowsImage(s, ACT + "die_prompt_0.png", 600, 130) || ShowsImage(s, ACT + "die_prompt_1.png", 600, 130);
    };
    // The faces differ only in their dots, so several pass ShowsImage: the one matched best.
    const auto face = [](SDL_Surface* s) {
        int best = 0;
        double bestMatch = 0.9;
        for (int n = 1; n <= 6; n++) {
            const double match = ImageMatch(s, ACT + "die_" + std::to_string(n) + ".png", 600, 130);
            if (match >= bestMatch) best = n, bestMatch = match;
        }
        return best;
    };
    // The answer panel's text: light lines of answers, or one answer in red or green.
    const auto inPanel = [](SDL_Surface* s, Uint32 colour) { return Find(s, colour, 192, 155, 380, 345).Count; };
    const auto asked = [&](SDL_Surface* s) { return inPanel(s, 0xE4E4E4) > 150; };
    // Where the token stands: the square (quiz_body's Casilla(n)) nearest its red body.
    const int squares[9][2] = {{60, 426}, {150, 386}, {240, 426}, {330, 386}, {420, 426},
                               {510, 386}, {600, 426}, {680, 356}, {680, 266}};
    const auto square = [&](SDL_Surface* s) {
        const Box token = Find(s, 0xE63946, 40, 250, 760, 500);
        int best = -1, nearest = 1 << 30;
        for (int n = 0; token.Count && n < 9; n++) {
            const int dx = token.CentreX() - (squares[n][0] + 20), dy = token.Top - (squares[n][1] + 4);
            if (dx * dx + dy * dy < nearest) nearest = dx * dx + dy * dy, best = n;
        }
        return best;
    };
    Box still;
    ASSERT_TRUE(StartInTheVillage(false, still));
    ASSERT_TRUE(ClickUntil(328, 260, prompt, 20)) << "the quiz never showed its die";
    ASSERT_TRUE(WaitFor([&](SDL_Surface* s) { return instruction.Shown(s); }, 20)) << instruction.Compared();
    ASSERT_TRUE(ClickUntil(400, 560, [](SDL_Surface* s) { return !PicoSpeaks(s); }, 10)) << "the instruction stayed";
    int rolled = 0;
    ASSERT_TRUE(ClickUntil(640, 170, [&](SDL_Surface* s) { return (rolled = face(s)) > 0; }, 10)) << "the die did not roll";
    ASSERT_TRUE(X.MoveTo(280, 172));  // over the first answer, once they show
    ASSERT_TRUE(WaitFor(asked, 30)) << "no answers came";
    SDL_Surface* s = X.Screenshot();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(square(s), rolled) << "the die showed " << rolled;
    EXPECT_EQ(face(s), rolled) << "the die changed its face";
    SDL_FreeSurface(s);

    // The first answer, right or wrong, clicked again until the answers go.
    ASSERT_TRUE(ClickLineAwayUntil(280, 172, [&](SDL_Surface* now) { return !asked(now); }));
    bool hidden = false, red = false;
    ASSERT_TRUE(WaitFor(
        [&](SDL_Surface* now) {
            const bool green = inPanel(now, 0x00FF00) > 30;
            red = red || inPanel(now, 0xFF0000) > 30;
            hidden = hidden || (!green && inPanel(now, 0xFF0000) <= 30);
            return green;
        },
        15))
        << "the right answer never showed in green";
    EXPECT_FALSE(hidden) << "the answer given vanished before the right one showed" << (red ? " (it was wrong)" : "");
    ASSERT_TRUE(X.MoveTo(640, 170));
    ASSERT_TRUE(WaitFor(prompt, 30)) << "the die did not ask for a roll again";
    ASSERT_TRUE(X.Click(640, 170));
    EXPECT_TRUE(WaitFor([&](SDL_Surface* now) { return face(now) > 0; }, 10)) << "the first click on the die did not roll it";
    EXPECT_TRUE(Engine->Running()) << Game->Read("engine.log");
}

// One click on Nilo, in either language, walks Lumo over and Nilo's greeting follows in his
// colour with no second click.
class DemoClicksXvfbTestNilo : public DemoClicksXvfbTest, public ::testing::WithParamInterface<int> {};

TEST_P(DemoClicksXvfbTestNilo, OneClickWalksToNiloAndHeTalks) {
    Language = IDIOMAS[GetParam()].Codigo;
    SCOPED_TRACE(Language);
    Box still;
    ASSERT_TRUE(StartInTheVillage(false, still));
    const auto niloSpeaks = [](SDL_Surface* s) { return Find(s, 0x78C8FF, 40, 15, 760, 100).Count > 30; };
    ASSERT_TRUE(X.Click(540, 380));
    ASSERT_TRUE(X.MoveTo(400, 200));  // the talk cursor is a bubble too
    EXPECT_TRUE(WaitFor(niloSpeaks, 30)) << "Nilo said nothing after one click";
    EXPECT_TRUE(Engine->Running()) << Game->Read("engine.log");
}

INSTANTIATE_TEST_SUITE_P(SpanishEnglish, DemoClicksXvfbTestNilo, ::testing::Range(0, 2));

// Nilo's greeting goes with the first click once the text box takes clicks, half a second of the
// clock after the line showed, however slowly a busy machine runs the game: one click, no other.
TEST_F(DemoClicksXvfbTest, OneClickTakesNilosGreetingAwayOnceTheBoxTakesClicks) {
    Box still;
    ASSERT_TRUE(StartInTheVillage(false, still));
    const auto niloSpeaks = [](SDL_Surface* s) { return Find(s, 0x78C8FF, 40, 15, 760, 100).Count > 30; };
    ASSERT_TRUE(X.Click(540, 380));
    ASSERT_TRUE(X.MoveTo(400, 200));
    ASSERT_TRUE(WaitFor(niloSpeaks, 30)) << "Nilo said nothing";
    const auto takesClicks = std::chrono::steady_clock::now() + std::chrono::milliseconds(600);
    ASSERT_TRUE(WaitFor([&](SDL_Surface* s) { return niloSpeaks(s) && std::chrono::steady_clock::now() > takesClicks; }, 10))
        << "the greeting went by itself";
    ASSERT_TRUE(X.Click(400, 300));
    EXPECT_TRUE(WaitFor([&](SDL_Surface* s) { return !niloSpeaks(s) && TextBoxShown(s); }, 20))
        << "the click did not take the greeting away for Lumo's choices";
    EXPECT_TRUE(Engine->Running()) << Game->Read("engine.log");
}

// The way back to the beach, on the village's left edge, shows an arrow that points left, the
// way out; the beach's way to the village, on its right edge, one that points right.
TEST_F(DemoClicksXvfbTest, TheVillagesWayOutPointsLeft) {
    Box still;
    ASSERT_TRUE(StartInTheVillage(false, still));
    ASSERT_TRUE(X.MoveTo(20, 400));
    // The cursor's hot spot is the picture's centre.
    EXPECT_TRUE(WaitFor([](SDL_Surface* s) { return ShowsImage(s, ADV + "cursor_walk_left.png", 4, 384); }, 10))
        << "the way out shows no arrow pointing left";
    SDL_Surface* s = X.Screenshot();
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(ShowsImage(s, ADV + "cursor_walk.png", 4, 384));
    SDL_FreeSurface(s);
    EXPECT_TRUE(Engine->Running()) << Game->Read("engine.log");
}

}  // namespace
