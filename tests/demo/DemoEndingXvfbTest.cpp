// The way to the demo's ending as a child alone clicks it, in a real window under Xvfb: with the
// sail held, the boat is clicked and the menu button is clicked at a moment of the boat's script
// (as Lumo sets off, while he walks, as his line shows). No menu opens over the ending; the
// ending is played to the main menu, a saved game is loaded, the game is left and a new one
// played: each time one Lumo stands on the beach, without Nilo and without a menu over it. The
// view scrolls with Lumo to the boat, and the ending's fade darkens the whole screen.
#include <gtest/gtest.h>

#include <SDL/SDL.h>

#include <cstdlib>
#include <string>

#include "DemoAdventureXvfb.h"

namespace {

const std::string ES = DEMO + "/resources/es/images/";
const Uint32 NILO_SHIRT = 0x457B9D;

bool SailInTheInventory(SDL_Surface* s) { return Find(s, SAIL_RED, 20, 529, 240, 589).Count > 50; }
bool MainMenu(SDL_Surface* s) {
    return ShowsImage(s, ES + "title.png", 50, 30) || ShowsImage(s, ES + "btn_play.png", 300, 190) ||
           ShowsImage(s, ES + "btn_play_sel.png", 300, 190);
}
bool SavedGamesScreen(SDL_Surface* s) { return NearColour(PixelRGB(s, 5, 5), 0xC9B6FE); }
// The in-game menu, told by its Exit at the left (the main menu's stands in the middle).
bool GameMenu(SDL_Surface* s) {
    for (const char* look : {"btn_exit.png", "btn_exit_sel.png", "btn_exit_dis.png"})
        if (ShowsImage(s, ES + look, 70, 460)) return true;
    return false;
}

// Lumos on the floor: runs of screen columns that hold his shirt's colour, apart by more than a
// shirt's width.
int Lumos(SDL_Surface* s) {
    int runs = 0, gap = 1000;
    for (int x = 0; x < 800; x++) {
        bool shirt = false;
        for (int y = 300; y < 470 && !shirt; y++) {
            const Uint32 c = PixelRGB(s, x, y);
            shirt = std::abs((int)(c >> 16) - 0xFF) < 24 && std::abs((int)((c >> 8) & 0xFF) - 0x9F) < 24 &&
                    std::abs((int)(c & 0xFF) - 0x1C) < 24;
        }
        if (shirt && gap > 40) runs++;
        gap = shirt ? 0 : gap + 1;
    }
    return runs;
}
// Nilo's shirt below the waves, where he would stand.
bool NiloShown(SDL_Surface* s) { return Find(s, NILO_SHIRT, 0, 345, 800, 470).Count > 40; }

// The moments of the boat's script at which the menu button is clicked.
enum class EMomento { AlPartir, Andando, AlHablar };
struct SFila {
    const char* Nombre;
    EMomento Cuando;
};
const SFila FILAS[] = {{"as Lumo sets off", EMomento::AlPartir},
                       {"while Lumo walks to the boat", EMomento::Andando},
                       {"as Lumo's line shows", EMomento::AlHablar}};

class DemoEndingXvfbTest : public DemoAdventureXvfbTest, public ::testing::WithParamInterface<int> {
protected:
    // A line in the text strip: the strip's own picture, under the few pixels of its words.
    static bool LineShown(SDL_Surface* s) {
        return TextBoxShown(s) && ShowsImage(s, DEMO + "/resources/common/images/adv/textbox.png", 0, 0);
    }

    // Waits for the moment after the boat's click; `standing` is where Lumo stood.
    ::testing::AssertionResult WaitForTheMoment(EMomento cuando, const Box& standing, SDL_Surface* before) {
        const auto walked = [&standing](SDL_Surface* s, int pixels) {
            const Box now = Find(s, SHIRT, 0, 300, 800, 470);
            return now.Count && (std::abs(now.Left - standing.Left) >= pixels || std::abs(now.Top - standing.Top) >= pixels);
        };
        switch (cuando) {
        case EMomento::AlPartir:
            // The first frame that shows the click taken: the pointer's look over the boat, or a step.
            return WaitFor([&](SDL_Surface* s) { return Changed(s, before, 150, 300, 16) > 20 || walked(s, 1); }, 20);
        case EMomento::Andando:
            return WaitFor([&](SDL_Surface* s) { return walked(s, 40) || TextBoxShown(s); }, 20);
        case EMomento::AlHablar:
            return WaitFor(TextBoxShown, 30);
        }
        return ::testing::AssertionFailure() << "no such moment";
    }

    // Plays on as a child would until the main menu shows: a menu is closed with Back, a line
    // clicked away.
    ::testing::AssertionResult PlayOnToTheMainMenu() {
        for (int turn = 0; turn < 30; turn++) {
            bool menu = false, line = false, main = false;
            ::testing::AssertionResult seen = WaitFor(
                [&](SDL_Surface* s) {
                    menu = GameMenu(s);
                    main = !menu && MainMenu(s);
                    line = !menu && !main && LineShown(s);
                    return menu || main || line;
                },
                60, true);
            if (!seen) return seen << ": neither a line nor a menu showed";
            if (main) return ::testing::AssertionSuccess();
            ::testing::AssertionResult clicked =
                menu ? ClickUntil(630, 362, [](SDL_Surface* s) { return !GameMenu(s); }, 5)  // Back
                     : ClickLineAwayUntil(400, 300, NoTextBox);
            if (!clicked && !menu) return clicked << ": a line stayed";
        }
        return ::testing::AssertionFailure() << "the main menu never came";
    }

    // One Lumo on the beach, no Nilo and no menu, while the beach goes on for a few steps.
    ::testing::AssertionResult NoGhost() {
        std::string seen;
        ::testing::AssertionResult held = HoldsWhileTheSceneSteps(
            [&](SDL_Surface* s) {
                const int lumos = Lumos(s);
                const bool nilo = NiloShown(s), menu = GameMenu(s), main = MainMenu(s);
                seen = std::to_string(lumos) + " Lumos" + (nilo ? ", Nilo" : "") + (menu ? ", the in-game menu" : "") +
                       (main ? ", the main menu" : "");
                return lumos == 1 && !nilo && !menu && !main;
            },
            4, 30);
        if (!held) return held << ": the beach shows " << seen;
        return held;
    }
};

TEST_P(DemoEndingXvfbTest, NoMenuOpensOnTheWayToTheEndingAndNoGhostRemains) {
    const SFila& fila = FILAS[GetParam()];
    SCOPED_TRACE(fila.Nombre);
    // Lumo holds the sail and stands where his walk to the boat takes a couple of seconds.
    ASSERT_TRUE(ChangeChapter({{"TalkedNilo=0", "TalkedNilo=1"}, {"KeyFound=0", "KeyFound=1"},
                               {"DoorOpen=0", "DoorOpen=1"}, {"HasSail=0", "HasSail=1"},
                               {"FootPos=(210,430,0)", "FootPos=(400,440,0)"}}));
    // A game saved on the beach, Lumo away from where a new game puts him.
    Game->Write("saved/slot1.sav", "[FILEINFO]\nMain=SAVED_MATCH\n[SAVED_MATCH]\nCtrl=SavedMatch\nLevelText=1\n"
                                   "Date=(2031,3,7,9,5)\nChapter=aventura/lumo.TRAMOVELA\n"
                                   "Scene=aventura/beach.TRAMOVELA\n[Lumo]\nPOS=(560,440,2)\n"
                                   "[VARIABLES]\nKeyFound=1\nHasKey=1\nLevelText=1\n");
    Box standing;
    ASSERT_TRUE(StartOnTheBeach(standing));
    ASSERT_TRUE(WaitFor(SailInTheInventory, 20)) << "Lumo holds no sail";

    // The boat, then the menu button at the moment.
    ASSERT_TRUE(MoveShown(150, 300));
    SDL_Surface* before = X.Screenshot();
    ASSERT_TRUE(before);
    ASSERT_TRUE(X.Click(150, 300));
    const ::testing::AssertionResult moment = WaitForTheMoment(fila.Cuando, standing, before);
    SDL_FreeSurface(before);
    ASSERT_TRUE(moment) << "the boat's click showed nothing";
    ASSERT_TRUE(X.Click(765, 560));
    EXPECT_TRUE(HoldsWhileTheSceneSteps([](SDL_Surface* s) { return !GameMenu(s); }, 8, 30))
        << "the menu opened on the way to the ending";
    ASSERT_TRUE(PlayOnToTheMainMenu());

    // Load: the saved game alone.
    ASSERT_TRUE(ClickUntil(400, 302, SavedGamesScreen, 20)) << "no saved-games screen";
    ASSERT_TRUE(ClickUntil(170, 186, [](SDL_Surface* s) { return ShowsImage(s, ES + "btn_load.png", 300, 330); }, 10))
        << "slot 1 was not selected";
    ASSERT_TRUE(X.Click(400, 362));
    Box resumed;
    ASSERT_TRUE(WaitStill(resumed, 40)) << "the saved game did not resume";
    EXPECT_TRUE(NoGhost()) << "after Load";

    // Exit, then Play: the new game alone.
    ASSERT_TRUE(ClickUntil(765, 560, GameMenu, 20)) << "the menu button opened nothing";
    ASSERT_TRUE(ClickUntil(170, 492, [](SDL_Surface* s) { return ShowsImage(s, ES + "ask_leave.png", 170, 305); }, 10))
        << "Exit did not ask";
    ASSERT_TRUE(ClickUntil(510, 500, MainMenu, 20)) << "Yes did not lead to the main menu";
    ASSERT_TRUE(ClickUntil(400, 222, [](SDL_Surface* s) { return !MainMenu(s); }, 20)) << "Play did nothing";
    Box played;
    ASSERT_TRUE(WaitStill(played, 40)) << "the new game did not start";
    EXPECT_TRUE(NoGhost()) << "after Play";

    EXPECT_EQ(Game->Read("engine.log").find("no controller"), std::string::npos) << Game->Read("engine.log");
    EXPECT_TRUE(Engine->Running()) << Game->Read("engine.log");
}

INSTANTIATE_TEST_SUITE_P(MomentsOfTheBoatsScript, DemoEndingXvfbTest, ::testing::Range(0, 3));

// Mean brightness, 0 to 255, of a rectangle of the screen (every other pixel).
double Brightness(SDL_Surface* s, int x0, int y0, int x1, int y1) {
    double sum = 0;
    int n = 0;
    for (int y = y0; y < y1; y += 2)
        for (int x = x0; x < x1; x += 2, n++) {
            const Uint32 c = PixelRGB(s, x, y);
            sum += ((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF);
        }
    return n ? sum / (3.0 * n) : 0;
}

// The ending's fade darkens the whole picture: once the sky has lost most of its light, the
// sand, the bag and the castle below Lumo's floor have lost as much (the band covers all 600
// rows), and so has Pico on his perch.
class DemoEndingXvfbTestFundido : public DemoEndingXvfbTest {};

TEST_F(DemoEndingXvfbTestFundido, TheEndingsFadeDarkensTheWholeScreen) {
    ASSERT_TRUE(ChangeChapter({{"TalkedNilo=0", "TalkedNilo=1"}, {"KeyFound=0", "KeyFound=1"},
                               {"DoorOpen=0", "DoorOpen=1"}, {"HasSail=0", "HasSail=1"},
                               {"FootPos=(210,430,0)", "FootPos=(400,440,0)"}}));
    Box standing;
    ASSERT_TRUE(StartOnTheBeach(standing));
    ASSERT_TRUE(WaitFor(SailInTheInventory, 20)) << "Lumo holds no sail";
    SDL_Surface* lit = X.Screenshot();
    ASSERT_TRUE(lit);
    const double sky = Brightness(lit, 100, 120, 800, 300), sand = Brightness(lit, 0, 480, 800, 600),
                 pico = Brightness(lit, 6, 116, 90, 210);
    SDL_FreeSurface(lit);

    ASSERT_TRUE(X.Click(150, 300));  // the boat: Lumo boards, says his lines, and the fade comes
    double skyNow = sky, sandNow = sand, picoNow = pico;
    bool dark = false;
    for (int turn = 0; turn < 10 && !dark; turn++) {
        bool line = false;
        ASSERT_TRUE(WaitFor(
            [&](SDL_Surface* s) {
                skyNow = Brightness(s, 100, 120, 800, 300);
                sandNow = Brightness(s, 0, 480, 800, 600);
                picoNow = Brightness(s, 6, 116, 90, 210);
                dark = !MainMenu(s) && skyNow < 0.4 * sky;
                line = !dark && LineShown(s);
                return dark || line;
            },
            60))
            << "neither a line nor the fade came";
        if (line) {
            ASSERT_TRUE(ClickLineAwayUntil(400, 300, [](SDL_Surface* s) { return !LineShown(s); })) << "a line stayed";
        }
    }
    ASSERT_TRUE(dark) << "the fade never came";
    EXPECT_LT(sandNow, 0.6 * sand) << "the sky is at " << skyNow << " of " << sky << ", the bottom at " << sandNow
                                   << " of " << sand;
    EXPECT_LT(picoNow, 0.6 * pico) << "the sky is at " << skyNow << " of " << sky << ", Pico at " << picoNow << " of "
                                   << pico;
    EXPECT_TRUE(WaitFor(MainMenu, 30)) << "the ending did not lead to the main menu";
}

// With the beach scrolled, the boat clicked with the sail held: the view follows Lumo to the boat
// and scrolls back to the beach's left edge through the places between, as the bottle's place on
// the screen shows, before the sail goes on the boat.
TEST_F(DemoEndingXvfbTestFundido, TheViewScrollsToTheBoatWithLumo) {
    ASSERT_TRUE(ChangeChapter({{"TalkedNilo=0", "TalkedNilo=1"}, {"KeyFound=0", "KeyFound=1"},
                               {"DoorOpen=0", "DoorOpen=1"}, {"HasSail=0", "HasSail=1"},
                               {"FootPos=(210,430,0)", "FootPos=(560,440,0)"}}));
    Box standing;
    ASSERT_TRUE(StartOnTheBeach(standing));
    const auto bottle = [](SDL_Surface* s) { return Find(s, 0x2A9D8F, 0, 460, 800, 530).Left; };
    SDL_Surface* scrolled = X.Screenshot();
    ASSERT_TRUE(scrolled);
    const int from = bottle(scrolled);
    SDL_FreeSurface(scrolled);
    ASSERT_LT(from, 700) << "the beach is not scrolled";
    ASSERT_TRUE(X.Click(40, 300));  // the boat's stern, at the screen's left edge
    std::vector<int> seen;
    ASSERT_TRUE(WaitFor(
        [&](SDL_Surface* s) {
            const int now = bottle(s);
            if (seen.empty() || seen.back() != now) seen.push_back(now);
            return TextBoxShown(s);  // "The sail fits!": the sail is on the boat
        },
        60))
        << "the boat took no sail";
    const int to = seen.back();
    EXPECT_GE(to, from + 150) << "the view did not come back to the beach's left edge";
    int between = 0;
    for (int at : seen) between += at > from + 10 && at < to - 10;
    EXPECT_GT(between, 0) << "the view went from " << from << " to " << to << " in one step";
}

// The menu opened while Lumo walks to a hotspot stops what he was walking to do: Lumo walks to
// Nilo, the menu opens on his way and Back closes it; Lumo stands where the menu stopped him and
// no line of Nilo's dialogue shows.
class DemoEndingXvfbTestCamino : public DemoAdventureXvfbTest {};

TEST_F(DemoEndingXvfbTestCamino, TheMenuOpenedOnTheWayToNiloStopsWhatLumoWalkedFor) {
    Box standing;
    ASSERT_TRUE(StartInTheVillage(false, standing));
    ASSERT_TRUE(X.Click(540, 380));  // Nilo
    ASSERT_TRUE(WaitFor([&](SDL_Surface* s) { return std::abs(Find(s, SHIRT, 0, 300, 800, 470).Left - standing.Left) >= 40; },
                        20))
        << "Lumo did not walk to Nilo";
    ASSERT_TRUE(ClickUntil(765, 560, GameMenu, 20)) << "the menu did not open on the way";
    ASSERT_TRUE(ClickUntil(630, 362, [](SDL_Surface* s) { return !GameMenu(s); }, 10)) << "Back did not close the menu";
    Box stopped;
    ASSERT_TRUE(WaitStill(stopped, 20));
    EXPECT_TRUE(HoldsWhileTheSceneSteps(NoTextBox, 4, 60)) << "Nilo's dialogue went on under the menu";
}

}  // namespace
