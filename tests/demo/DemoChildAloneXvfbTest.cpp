// The demo as a child who plays alone meets it, in a real window under Xvfb: the saved-games
// screen of the main menu loads and deletes but never saves, so a saved game survives it; the
// menu button, which would do nothing over an activity, is not drawn while one runs; and Pico's
// instructions for the sand castle and the fishing net say how each is played, in both
// languages, with the keyboard's arrow keys and words of the language drawn on the net's board.
#include <gtest/gtest.h>

#include <SDL/SDL.h>
#include <SDL/SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "DemoAdventureXvfb.h"
#include "PicoLines.h"

namespace {

const std::string IMAGES = DEMO + "/resources/common/images/";

bool MainMenu(SDL_Surface* s) { return NearColour(PixelRGB(s, 5, 5), 0x6EC3F5); }

// The picture's own pixels in a rectangle of the screen: nine in ten near their colour.
bool ShowsPart(SDL_Surface* s, SDL_Surface* picture, int x0, int y0, int x1, int y1) {
    int same = 0, all = 0;
    for (int y = y0; y < y1; y++)
        for (int x = x0; x < x1; x++, all++) same += NearColour(PixelRGB(s, x, y), PixelRGB(picture, x, y));
    return same * 10 >= all * 9;
}

class DemoAdventureXvfbTestSolo : public DemoAdventureXvfbTest {
protected:
    static bool MenuButton(SDL_Surface* s) {
        return ShowsImage(s, IMAGES + "adv/btn_menu.png", 740, 536) || ShowsImage(s, IMAGES + "adv/btn_menu_sel.png", 740, 536);
    }
};

// A game saved in slot 1 (the picture aside, as the in-game menu writes one). The main menu's
// saved-games screen shows it and has no Save: a click where Save stood, with the slot
// selected, changes nothing, and the file is byte for byte what it was after Back.
TEST_F(DemoAdventureXvfbTestSolo, TheMainMenusSavedGamesOnlyLoadAndASavedGameSurvivesThem) {
    const std::string saved = "[FILEINFO]\nMain=SAVED_MATCH\n[SAVED_MATCH]\nCtrl=SavedMatch\nLevelText=2\n"
                              "Date=(2031,3,7,9,5)\nChapter=aventura/lumo.TRAMOVELA\nScene=aventura/village.TRAMOVELA\n"
                              "[VARIABLES]\nKeyFound=1\nHasKey=1\nLevelText=2\n";
    Game->Write("saved/slot1.sav", saved);
    ASSERT_TRUE(Start(false)) << Game->Read("engine.log");
    ASSERT_TRUE(WaitFor(MainMenu, 60, true)) << "the main menu never showed";
    const auto screen = [](SDL_Surface* s) { return NearColour(PixelRGB(s, 5, 5), 0xC9B6FE); };  // its background
    const std::string es = DEMO + "/resources/es/images/";
    const auto loadOn = [&es](SDL_Surface* s) { return ShowsImage(s, es + "btn_load.png", 300, 330); };
    const auto save = [&es](SDL_Surface* s) {
        for (const char* look : {"btn_save.png", "btn_save_sel.png", "btn_save_dis.png"})
            if (ShowsImage(s, es + look, 70, 330)) return true;
        return false;
    };
    ASSERT_TRUE(ClickUntil(400, 302, screen, 20)) << "the saved-games screen never showed";
    ASSERT_TRUE(ClickUntil(170, 186, loadOn, 10)) << "slot 1 was not selected, or Load stayed off";
    SDL_Surface* s = X.Screenshot();
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(save(s)) << "the main menu's saved games offer Save";
    SDL_FreeSurface(s);

    ASSERT_TRUE(X.Click(170, 362));  // where Save stood
    ASSERT_TRUE(ClickUntil(400, 492, MainMenu, 20)) << "Back did not lead to the main menu";  // Back
    EXPECT_EQ(Game->Read("saved/slot1.sav"), saved);
    // The slot still holds a game that Load takes.
    ASSERT_TRUE(ClickUntil(400, 302, screen, 20)) << "the saved-games screen did not open again";
    EXPECT_TRUE(ClickUntil(170, 186, loadOn, 10)) << "slot 1 lost its game";
    EXPECT_TRUE(Engine->Running()) << Game->Read("engine.log");
}

// The menu button is not drawn, and takes no click, while the sand castle runs; the arrow leaves
// the castle and the button is back.
TEST_F(DemoAdventureXvfbTestSolo, TheMenuButtonIsHiddenWhileAnActivityRuns) {
    Box standing;
    ASSERT_TRUE(StartOnTheBeach(standing));
    ASSERT_TRUE(WaitFor(MenuButton, 10)) << "no menu button on the beach";
    const auto castle = [](SDL_Surface* s) { return Find(s, 0xFFAFCC, 190, 470, 290, 550).Count > 100 * 80 * 8 / 10; };
    ASSERT_TRUE(ClickUntil(330, 505, [&](SDL_Surface* s) { return castle(s) && !MenuButton(s); }, 20))
        << "the castle never showed without the menu button";
    ASSERT_TRUE(WaitFor(PicoSpeaks, 10)) << "Pico gave no instruction";
    ASSERT_TRUE(ClickLineAwayUntil(700, 150, [](SDL_Surface* s) { return !PicoSpeaks(s); })) << "the instruction stayed";
    ASSERT_TRUE(X.Click(765, 560));  // where the button stands outside activities
    EXPECT_FALSE(WaitFor([&](SDL_Surface* s) { return InGameMenu(s) || MenuButton(s) || !castle(s); }, 3))
        << "the place of the menu button answered during the castle";

    ASSERT_TRUE(X.Click(766, 136));  // the arrow
    EXPECT_TRUE(WaitFor([&](SDL_Surface* s) { return !castle(s) && MenuButton(s); }, 20))
        << "the beach came back without the menu button";
    EXPECT_TRUE(Engine->Running()) << Game->Read("engine.log");
}

struct Instruccion {
    const char* Actividad;
    const char* Idioma;
    const char* Codigo;      // Pico's line in the catalogue
    const char* DiceComo;    // the words that say how it is played (Latin-1)
};

const Instruccion INSTRUCCIONES[] = {
    {"castle", "es", "A1_PIC_0001", "y luego pulsa su cubo"},
    {"castle", "en", "A1_PIC_0001", "then click its bucket"},
    {"net", "es", "A1_PIC_0003", "las teclas de flecha"},
    {"net", "en", "A1_PIC_0003", "arrow keys on the keyboard"},
};

class DemoAdventureXvfbTestInstruccion : public DemoAdventureXvfbTestSolo, public ::testing::WithParamInterface<int> {};

TEST_P(DemoAdventureXvfbTestInstruccion, PicoSaysHowItIsPlayed) {
    const Instruccion& a = INSTRUCCIONES[GetParam()];
    SCOPED_TRACE(std::string(a.Actividad) + " " + a.Idioma);
    Language = a.Idioma;
    const bool castle = std::string(a.Actividad) == "castle";  // the net's is given over the beach
    const PicoLines pico(Game->Read(std::string("resources/") + a.Idioma + "/dialogs/lumo.txt"), a.Codigo,
                         castle ? ZONA_DE_PICO : CAJA_TEXTO);
    ASSERT_NE(pico.Text.find(a.DiceComo), std::string::npos) << pico.Text;
    ASSERT_GT(pico.Count(), 0u) << "comic.ttf was not found";
    Box standing;
    ASSERT_TRUE(StartOnTheBeach(standing));
    if (castle) {
        EXPECT_TRUE(ClickUntil(330, 505, [&](SDL_Surface* s) { return pico.Shown(s); }, 20))
            << "the castle's instruction never showed as its lines: " << pico.Compared();
        return;
    }
    // The net: Pico tells how to play over the beach.
    Box walked, net;
    ASSERT_TRUE(Walk(700, 440, standing, walked));
    ASSERT_TRUE(WaitForTheNet(net)) << "the net is not on the screen";
    EXPECT_TRUE(ClickUntil(net.CentreX(), (net.Top + net.Bottom) / 2, [&](SDL_Surface* s) { return pico.Shown(s); }, 20))
        << "the net's instruction never showed as its lines: " << pico.Compared();
    // The board of the language: the keyboard's arrow keys, under words that say to use them.
    const std::string lanes = DEMO + "/resources/" + a.Idioma + "/images/act/lanes_bg.png";
    const std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> board(IMG_Load(lanes.c_str()), SDL_FreeSurface);
    ASSERT_NE(board, nullptr) << lanes;
    const auto keys = [&board](SDL_Surface* s) {
        return ShowsPart(s, board.get(), 612, 470, 788, 584) && ShowsPart(s, board.get(), 604, 376, 796, 466);
    };
    EXPECT_TRUE(ClickUntil(400, 320, keys, 10)) << "the net's board shows no arrow keys or no words";
    EXPECT_TRUE(Engine->Running()) << Game->Read("engine.log");
}

INSTANTIATE_TEST_SUITE_P(CastleAndNet, DemoAdventureXvfbTestInstruccion, ::testing::Range(0, 4));

}  // namespace
