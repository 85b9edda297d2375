// Escape in the demo's menus, in a real window under Xvfb: wherever a Back button leads back,
// one press of Escape leads back too, and at a yes/no question it answers No. One press is one
// step: the question closes and the menu under it stays, Options and the saved games lead to a
// main menu that stays, and the in-game menu gives the game back. Each row reaches its screen,
// presses Escape once, waits for the screen one step back, and then uses that screen, which
// would fail had the same press gone one step further.
#include <gtest/gtest.h>

#include <SDL/SDL.h>

#include <ostream>
#include <string>

#include "DemoAdventureXvfb.h"

namespace {

bool MainMenu(SDL_Surface* s) { return NearColour(PixelRGB(s, 5, 5), 0x6EC3F5); }
bool SavedGamesScreen(SDL_Surface* s) { return NearColour(PixelRGB(s, 5, 5), 0xC9B6FE); }
bool NoQuestion(SDL_Surface* s) { return !NearColour(PixelRGB(s, 152, 420), 0x2B3A67); }

class DemoEscapeXvfbTest;
using Paso = ::testing::AssertionResult (DemoEscapeXvfbTest::*)();

struct Fila {
    const char* Nombre;
    const char* Idioma;
    Paso Llegar;      // to the screen where Escape is pressed
    Paso UnoAtras;    // waits for the screen one step back
    Paso UsarlaAun;   // uses that screen: it is still there
};

void PrintTo(const Fila& f, std::ostream* os) { *os << f.Nombre; }

class DemoEscapeXvfbTest : public DemoAdventureXvfbTest, public ::testing::WithParamInterface<Fila> {
public:
    std::function<bool(SDL_Surface*)> Shows(const std::string& picture, int x, int y) {
        const std::string path = DEMO + "/resources/" + Language + "/images/" + picture + ".png";
        return [path, x, y](SDL_Surface* s) { return ShowsImage(s, path, x, y); };
    }
    std::function<bool(SDL_Surface*)> Asks(const std::string& question) { return Shows(question, 170, 305); }

    // From the title screen, its video skipped.
    ::testing::AssertionResult ToTheMainMenu() {
        if (::testing::AssertionResult started = Start(false); !started) return started << Game->Read("engine.log");
        return WaitFor(MainMenu, 60, true) << ": no main menu";
    }
    ::testing::AssertionResult ToOptions() {
        if (::testing::AssertionResult menu = ToTheMainMenu(); !menu) return menu;
        return ClickUntil(400, 382, Shows("title_options", 150, 15), 20) << ": no Options";
    }
    ::testing::AssertionResult ToTheSavedGames() {
        if (::testing::AssertionResult menu = ToTheMainMenu(); !menu) return menu;
        return ClickUntil(400, 302, SavedGamesScreen, 20) << ": no saved games";
    }
    // The saved games, slot 1 (which holds a game) selected, and Delete asking.
    ::testing::AssertionResult ToTheDeleteQuestion() {
        Game->Write("saved/slot1.sav", SavedGame());
        if (::testing::AssertionResult screen = ToTheSavedGames(); !screen) return screen;
        if (::testing::AssertionResult selected = ClickUntil(170, 186, Shows("btn_delete", 530, 330), 10); !selected)
            return selected << ": slot 1 was not selected";
        return ClickUntil(630, 362, Asks("ask_delete"), 10) << ": Delete did not ask";
    }
    ::testing::AssertionResult ToTheInGameMenu() {
        Box standing;
        if (::testing::AssertionResult beach = StartOnTheBeach(standing); !beach) return beach;
        Standing = standing;
        return ClickUntil(765, 560, InGameMenu, 20) << ": no in-game menu";
    }
    ::testing::AssertionResult ToTheLeaveQuestion() {
        if (::testing::AssertionResult menu = ToTheInGameMenu(); !menu) return menu;
        return ClickUntil(170, 492, Asks("ask_leave"), 10) << ": Exit did not ask";
    }

    ::testing::AssertionResult BackAtTheMainMenu() { return WaitFor(MainMenu, 10) << ": no main menu"; }
    ::testing::AssertionResult BackAtTheSavedGames() {
        return WaitFor([&](SDL_Surface* s) { return NoQuestion(s) && SavedGamesScreen(s); }, 10)
               << ": the question did not close over the saved games";
    }
    ::testing::AssertionResult BackInTheGame() {
        return WaitFor([](SDL_Surface* s) { return !InGameMenu(s); }, 10) << ": the menu stayed";
    }
    ::testing::AssertionResult BackAtTheInGameMenu() {
        return WaitFor([](SDL_Surface* s) { return NoQuestion(s) && InGameMenu(s); }, 10)
               << ": the question did not close over the in-game menu";
    }

    ::testing::AssertionResult TheMainMenuOpensOptions() {
        return ClickUntil(400, 382, Shows("title_options", 150, 15), 20) << ": the main menu opened no Options";
    }
    ::testing::AssertionResult TheMainMenuOpensTheSavedGames() {
        return ClickUntil(400, 302, SavedGamesScreen, 20) << ": the main menu opened no saved games";
    }
    ::testing::AssertionResult DeleteAsksAgain() {
        if (!Game->Exists("saved/slot1.sav")) return ::testing::AssertionFailure() << "the saved game was deleted";
        return ClickUntil(630, 362, Asks("ask_delete"), 10) << ": Delete did not ask again";
    }
    ::testing::AssertionResult LumoWalks() {
        Box walked;
        return Walk(410, 350, Standing, walked) << ": the game did not go on";
    }
    ::testing::AssertionResult ExitAsksAgain() {
        return ClickUntil(170, 492, Asks("ask_leave"), 10) << ": Exit did not ask again";
    }

    static std::string SavedGame() {
        return "[FILEINFO]\nMain=SAVED_MATCH\n[SAVED_MATCH]\nCtrl=SavedMatch\nLevelText=1\nDate=(2031,3,7,9,5)\n"
               "Chapter=aventura/lumo.TRAMOVELA\nScene=aventura/beach.TRAMOVELA\n[Lumo]\nPOS=(300,430,2)\n"
               "[VARIABLES]\nKeyFound=1\nHasKey=1\nLevelText=1\n";
    }

private:
    Box Standing;
};

using T = DemoEscapeXvfbTest;
const Fila FILAS[] = {
    {"Options", "es", &T::ToOptions, &T::BackAtTheMainMenu, &T::TheMainMenuOpensTheSavedGames},
    {"SavedGames", "es", &T::ToTheSavedGames, &T::BackAtTheMainMenu, &T::TheMainMenuOpensOptions},
    {"DeleteQuestion", "es", &T::ToTheDeleteQuestion, &T::BackAtTheSavedGames, &T::DeleteAsksAgain},
    {"InGameMenu", "en", &T::ToTheInGameMenu, &T::BackInTheGame, &T::LumoWalks},
    {"LeaveQuestion", "en", &T::ToTheLeaveQuestion, &T::BackAtTheInGameMenu, &T::ExitAsksAgain},
};

TEST_P(DemoEscapeXvfbTest, OneEscapeGoesOneStepBack) {
    const Fila& f = GetParam();
    Language = f.Idioma;
    ASSERT_TRUE((this->*f.Llegar)());
    ASSERT_TRUE(X.Key("Escape"));
    ASSERT_TRUE((this->*f.UnoAtras)()) << "after Escape";
    EXPECT_TRUE((this->*f.UsarlaAun)()) << "after Escape";
    EXPECT_TRUE(Engine->Running()) << Game->Read("engine.log");
}

INSTANTIATE_TEST_SUITE_P(Menus, DemoEscapeXvfbTest, ::testing::ValuesIn(FILAS),
                         [](const ::testing::TestParamInfo<Fila>& info) { return std::string(info.param.Nombre); });

}  // namespace
