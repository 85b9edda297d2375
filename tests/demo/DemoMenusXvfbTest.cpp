// The demo's menu button and menus as a child alone clicks them, in a real window under Xvfb: a
// double click on the menu button opens one in-game menu, which one Back (or Escape) closes
// without Lumo walking; the button rests while a line or a hint waits for its click, so the line
// is still there once it is clicked away; the ending, where the button rests too, and a game
// saved in the middle of it (as an earlier demo saved it) both reach the last line; and a saved
// game is replaced or deleted, and the game left, only after a yes to the question that asks;
// the main menu's name plate opens Options with the name's entry taking the keys.
#include <gtest/gtest.h>

#include <SDL/SDL.h>

#include <string>

#include "DemoAdventureXvfb.h"

namespace {

const std::string IMAGES = DEMO + "/resources/common/images/";

bool MainMenu(SDL_Surface* s) { return NearColour(PixelRGB(s, 5, 5), 0x6EC3F5); }
bool SavedGamesScreen(SDL_Surface* s) { return NearColour(PixelRGB(s, 5, 5), 0xC9B6FE); }
bool SailInTheInventory(SDL_Surface* s) { return Find(s, SAIL_RED, 20, 529, 240, 589).Count > 50; }

// A game saved on the beach, in slot 1's file; `variables` are its [VARIABLES] lines.
std::string SavedOnTheBeach(const std::string& variables) {
    return "[FILEINFO]\nMain=SAVED_MATCH\n[SAVED_MATCH]\nCtrl=SavedMatch\nLevelText=1\nDate=(2031,3,7,9,5)\n"
           "Chapter=aventura/lumo.TRAMOVELA\nScene=aventura/beach.TRAMOVELA\n[Lumo]\nPOS=(300,430,2)\n"
           "[VARIABLES]\n" + variables;
}

// Steps of the beach's waves and gulls that a line is watched for before the click that takes it
// away: in half a second of game time they step five times at most, so after six the text box
// takes the click however slowly a busy machine runs the game.
constexpr int LINEA_MADURA = 6;

class DemoAdventureXvfbTestMenus : public DemoAdventureXvfbTest {
protected:
    static bool MenuButton(SDL_Surface* s) {
        return ShowsImage(s, IMAGES + "adv/btn_menu.png", 740, 536) || ShowsImage(s, IMAGES + "adv/btn_menu_sel.png", 740, 536);
    }
    // The question of that picture (ask_replace, ask_delete, ask_leave) in the chapter's language.
    std::function<bool(SDL_Surface*)> Asks(const std::string& question) {
        const std::string picture = DEMO + "/resources/" + Language + "/images/" + question + ".png";
        return [picture](SDL_Surface* s) { return ShowsImage(s, picture, 170, 305); };
    }
    static bool NoQuestion(SDL_Surface* s) { return !NearColour(PixelRGB(s, 152, 420), 0x2B3A67); }

    // Waits until a line is shown and the scene has gone on meanwhile, then clicks it away.
    ::testing::AssertionResult ClickTheLineAway() {
        if (::testing::AssertionResult shown = WaitFor(TextBoxShown, 30); !shown) return shown << ": no line";
        return ClickLineAwayUntil(400, 300, NoTextBox);
    }

    // From the main menu (its video skipped): the saved-games screen with slot 1 selected.
    ::testing::AssertionResult SlotOneOfTheMainMenu() {
        if (::testing::AssertionResult started = Start(false); !started) return started << Game->Read("engine.log");
        if (::testing::AssertionResult menu = WaitFor(MainMenu, 60, true); !menu) return menu << ": no main menu";
        if (::testing::AssertionResult screen = ClickUntil(400, 302, SavedGamesScreen, 20); !screen)
            return screen << ": no saved-games screen";
        const std::string load = DEMO + "/resources/es/images/btn_load.png";
        return ClickUntil(170, 186, [&](SDL_Surface* s) { return ShowsImage(s, load, 300, 330); }, 10);
    }

    // Plays the ending from a click on the boat with the sail held: "The sail fits!" shows with
    // the menu button at rest; a click at the button's place opens nothing (it takes the line
    // away, as a click anywhere does); the boat sails, the last line shows and its click leads
    // to the main menu.
    void PlayTheEnding() {
        ASSERT_TRUE(WaitFor(SailInTheInventory, 20)) << "Lumo holds no sail";
        ASSERT_TRUE(ClickUntil(150, 300, TextBoxShown, 30)) << "the boat took no sail";
        ASSERT_TRUE(HoldsWhileTheSceneSteps([](SDL_Surface* s) { return TextBoxShown(s) && !MenuButton(s); },
                                            LINEA_MADURA, 20))
            << "the menu button is there during the ending";
        ASSERT_TRUE(X.Click(765, 560));
        EXPECT_FALSE(WaitFor(InGameMenu, 2)) << "the menu opened in the ending";
        ASSERT_TRUE(WaitFor(NoTextBox, 10)) << "\"The sail fits!\" stayed";
        ASSERT_TRUE(WaitFor(TextBoxShown, 40)) << "the last line never came";
        ASSERT_TRUE(ClickLineAwayUntil(400, 300, MainMenu, 8)) << "the last line did not end the game";
    }
};

// A double click on the menu button, as children click: one menu, which one click on Back
// closes; that click does not walk Lumo. The next time Escape closes it.
TEST_F(DemoAdventureXvfbTestMenus, ADoubleClickOpensOneMenuThatBackOrEscapeCloses) {
    Box standing;
    ASSERT_TRUE(StartOnTheBeach(standing));
    ASSERT_TRUE(WaitFor(MenuButton, 10)) << "no menu button on the beach";
    ASSERT_TRUE(X.MoveTo(765, 560));
    ASSERT_TRUE(X.Xdotool({"click", "--repeat", "2", "--delay", "150", "1"}));
    ASSERT_TRUE(WaitFor(InGameMenu, 20)) << "the in-game menu never showed";
    ASSERT_TRUE(X.Click(630, 362));  // Back
    const auto inPlay = [&](SDL_Surface* s) {
        const Box lumo = Find(s, SHIRT, 0, 300, 800, 470);
        return !InGameMenu(s) && lumo.Left == standing.Left && lumo.Top == standing.Top;
    };
    ASSERT_TRUE(WaitFor(inPlay, 10)) << "one Back did not close the menu";
    EXPECT_TRUE(HoldsWhileTheSceneSteps(inPlay, 4, 20)) << "a second menu showed, or Lumo walked";

    ASSERT_TRUE(ClickUntil(765, 560, InGameMenu, 20)) << "the menu button opened nothing after Back";
    ASSERT_TRUE(X.Key("Escape"));
    EXPECT_TRUE(WaitFor([](SDL_Surface* s) { return !InGameMenu(s); }, 10)) << "Escape did not close the menu";
    Box walked;
    EXPECT_TRUE(Walk(410, 350, standing, walked)) << "the game did not go on after Escape";
}

// While a line waits for its click (Lumo's when the boat has no sail, Pico's hint) the menu
// button rests: it is not drawn, and a click at its place opens no menu (it takes the line
// away, as a click anywhere does). Once the line is gone the button opens the menu.
struct Linea {
    const char* Quien;
    int X, Y;  // what is clicked to hear it
};
const Linea LINEAS[] = {{"Lumo", 150, 300}, {"Pico", 40, 150}};

class DemoAdventureXvfbTestMenusLinea : public DemoAdventureXvfbTestMenus, public ::testing::WithParamInterface<int> {};

TEST_P(DemoAdventureXvfbTestMenusLinea, TheMenuButtonRestsWhileALineWaits) {
    const Linea& l = LINEAS[GetParam()];
    SCOPED_TRACE(l.Quien);
    Box standing;
    ASSERT_TRUE(StartOnTheBeach(standing));
    ASSERT_TRUE(ClickUntil(l.X, l.Y, TextBoxShown, 30)) << "no line";
    ASSERT_TRUE(HoldsWhileTheSceneSteps([](SDL_Surface* s) { return TextBoxShown(s) && !MenuButton(s); },
                                        LINEA_MADURA, 20))
        << "the menu button is there while the line waits";
    ASSERT_TRUE(X.Click(765, 560));
    EXPECT_FALSE(WaitFor(InGameMenu, 2)) << "the menu opened over the line";
    ASSERT_TRUE(WaitFor(NoTextBox, 10)) << "the click did not take the line away";
    ASSERT_TRUE(X.MoveTo(400, 200));  // the cursor drawn over the button would hide its picture
    ASSERT_TRUE(WaitFor(MenuButton, 10)) << "the menu button did not come back";
    EXPECT_TRUE(ClickUntil(765, 560, InGameMenu, 20)) << "the menu button opened nothing";
}

INSTANTIATE_TEST_SUITE_P(LumoAndPico, DemoAdventureXvfbTestMenusLinea, ::testing::Range(0, 2));

// The ending played with the sail: the menu button rests through it and the last line comes.
// Then a game saved during the ending by an earlier demo (the sail on the boat, Sailing=1) is
// loaded: the sail is Lumo's again and the ending, played again, reaches the last line.
TEST_F(DemoAdventureXvfbTestMenus, TheEndingAndAGameSavedDuringItReachTheLastLine) {
    ASSERT_TRUE(ChangeChapter({{"TalkedNilo=0", "TalkedNilo=1"}, {"KeyFound=0", "KeyFound=1"},
                               {"DoorOpen=0", "DoorOpen=1"}, {"HasSail=0", "HasSail=1"}}));
    Box standing;
    ASSERT_TRUE(StartOnTheBeach(standing));
    ASSERT_NO_FATAL_FAILURE(PlayTheEnding());

    Engine->Stop();
    Game->Write("saved/slot1.sav", SavedOnTheBeach("TalkedNilo=1\nKeyFound=1\nHasKey=0\nDoorOpen=1\nHasSail=0\n"
                                                   "Sailing=1\nInMenu=0\nLevelText=1\n"));
    ASSERT_TRUE(SlotOneOfTheMainMenu()) << "slot 1 holds no game that Load takes";
    ASSERT_TRUE(ClickUntil(400, 362, SailInTheInventory, 40)) << "the game saved in the ending resumed without the sail";
    Box resumed;
    ASSERT_TRUE(WaitStill(resumed, 20));
    ASSERT_NO_FATAL_FAILURE(PlayTheEnding());
    EXPECT_TRUE(Engine->Running()) << Game->Read("engine.log");
}

// In game (in English): Save on a slot that holds a game asks first; No keeps the file, Yes
// replaces it; a game saved from the in-game menu resumes with its menu button. Exit asks
// too: No stays in the menu, Yes leads to the main menu.
TEST_F(DemoAdventureXvfbTestMenus, SavingOverAGameAndLeavingAskFirst) {
    Language = "en";
    const std::string old = SavedOnTheBeach("KeyFound=1\nHasKey=1\nLevelText=1\n");
    Game->Write("saved/slot1.sav", old);
    Box standing;
    ASSERT_TRUE(StartOnTheBeach(standing));
    ASSERT_TRUE(ClickUntil(765, 560, InGameMenu, 20)) << "the in-game menu never showed";
    const std::string en = DEMO + "/resources/en/images/";
    const auto saveOn = [&en](SDL_Surface* s) { return ShowsImage(s, en + "btn_save.png", 70, 330); };
    ASSERT_TRUE(ClickUntil(170, 186, saveOn, 10)) << "slot 1 was not selected";
    ASSERT_TRUE(ClickUntil(170, 362, Asks("ask_replace"), 10)) << "Save over a game did not ask";
    ASSERT_TRUE(ClickUntil(290, 500, NoQuestion, 10)) << "No did not close the question";  // No
    EXPECT_EQ(Game->Read("saved/slot1.sav"), old);
    ASSERT_TRUE(ClickUntil(170, 362, Asks("ask_replace"), 10)) << "Save did not ask again";
    ASSERT_TRUE(ClickUntil(510, 500, [&](SDL_Surface* s) { return NoQuestion(s) && Game->Read("saved/slot1.sav") != old; },
                           10))
        << "Yes did not replace the saved game";  // Yes

    ASSERT_TRUE(ClickUntil(170, 492, Asks("ask_leave"), 10)) << "Exit did not ask";
    ASSERT_TRUE(ClickUntil(290, 500, NoQuestion, 10));  // No
    EXPECT_TRUE(WaitFor(InGameMenu, 0)) << "No left the in-game menu";
    ASSERT_TRUE(ClickUntil(170, 492, Asks("ask_leave"), 10)) << "Exit did not ask again";
    ASSERT_TRUE(ClickUntil(510, 500, MainMenu, 20)) << "Yes did not lead to the main menu";

    // The game just saved resumes with the menu button, which opens the menu.
    ASSERT_TRUE(ClickUntil(400, 302, SavedGamesScreen, 20));
    ASSERT_TRUE(ClickUntil(170, 186, [&en](SDL_Surface* s) { return ShowsImage(s, en + "btn_load.png", 300, 330); }, 10));
    ASSERT_TRUE(ClickUntil(400, 362, MenuButton, 40)) << "the saved game resumed without its menu button";
    EXPECT_TRUE(ClickUntil(765, 560, InGameMenu, 20)) << "the menu button of the resumed game opened nothing";
    EXPECT_TRUE(Engine->Running()) << Game->Read("engine.log");
}

// The main menu's saved games (in Spanish): Delete asks; No keeps the file, Yes deletes it.
TEST_F(DemoAdventureXvfbTestMenus, DeletingASavedGameAsksFirst) {
    const std::string saved = SavedOnTheBeach("KeyFound=1\nHasKey=1\nLevelText=1\n");
    Game->Write("saved/slot1.sav", saved);
    ASSERT_TRUE(SlotOneOfTheMainMenu());
    ASSERT_TRUE(ClickUntil(630, 362, Asks("ask_delete"), 10)) << "Delete did not ask";
    ASSERT_TRUE(ClickUntil(290, 500, NoQuestion, 10)) << "No did not close the question";
    EXPECT_EQ(Game->Read("saved/slot1.sav"), saved);
    ASSERT_TRUE(ClickUntil(630, 362, Asks("ask_delete"), 10)) << "Delete did not ask again";
    EXPECT_TRUE(ClickUntil(510, 500, [&](SDL_Surface* s) { return NoQuestion(s) && !Game->Exists("saved/slot1.sav"); },
                           10))
        << "Yes did not delete the saved game";
    EXPECT_TRUE(Engine->Running()) << Game->Read("engine.log");
}

// A click on the main menu's name plate opens Options with the name's entry ready: what the
// child types at once, without a click on the entry, is the name; Back shows it on the plate.
TEST_F(DemoAdventureXvfbTestMenus, TheNamePlateOpensOptionsReadyForTheName) {
    const auto ink = [](SDL_Surface* s, int y0, int y1) { return Find(s, 0x000000, 434, y0, 746, y1).Count; };
    ASSERT_TRUE(Start(false)) << Game->Read("engine.log");
    ASSERT_TRUE(WaitFor(MainMenu, 60, true)) << "no main menu";
    const std::string label = DEMO + "/resources/es/images/label_name.png";
    ASSERT_TRUE(ClickUntil(590, 548, [&](SDL_Surface* s) { return ShowsImage(s, label, 90, 448); }, 20))
        << "the plate did not open Options";
    ASSERT_TRUE(X.MoveTo(200, 300));  // away from the entry, as a child's hand goes to the keys
    ASSERT_TRUE(X.Xdotool({"type", "--delay", "200", "Ana"}));
    EXPECT_TRUE(WaitFor([&](SDL_Surface* s) { return ink(s, 456, 496) > 100; }, 20)) << "the letters went nowhere";
    EXPECT_TRUE(ClickUntil(400, 544, [&](SDL_Surface* s) { return MainMenu(s) && ink(s, 528, 568) > 40; }, 20))
        << "the main menu's plate does not show the name";
    EXPECT_TRUE(Engine->Running()) << Game->Read("engine.log");
}

}  // namespace
