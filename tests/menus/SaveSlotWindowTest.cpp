// The demo game in a real window under Xvfb: a name typed with xdotool into the options' text
// entry goes into a game saved in slot 1 from the in-game menu, and after a restart the main
// menu's saved-games screen shows slot 1 occupied; a saved game the engine refuses keeps Load
// off, and one refused when Load is clicked leaves a screen that answers. Skipped where Xvfb,
// xdotool or ImageMagick's import are missing.
#include <gtest/gtest.h>

#include <SDL/SDL.h>
#include <SDL/SDL_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "EndToEnd.h"
#include "XvfbSession.h"


namespace {

// Pixels of the slots' text colour (43, 58, 103) in a rectangle.
int Tinta(SDL_Surface* s, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; y++)
        for (int x = x0; x < x1; x++) {
            Uint32 c = PixelRGB(s, x, y);
            int dr = (int)(c >> 16) - 43, dg = (int)((c >> 8) & 0xFF) - 58, db = (int)(c & 0xFF) - 103;
            if (dr * dr + dg * dg + db * db < 40 * 40) n++;
        }
    return n;
}

// The left part of the name entry's text area (the field at (430, 452), 320 x 48, less its
// margins of 4), and below it the rows where the caret, a "_" on the text's last line, reaches
// out of the field. The pointer clicks the field further right, where it covers no letter.
const int ENTRADA_X0 = 434, ENTRADA_Y0 = 456, ENTRADA_X1 = 640, ENTRADA_Y1 = 506;

// Pixels of the entry's text area that differ from the empty field, as rows of ink from the
// top: the letters and, while it blinks on, the caret, a "_" on the lowest rows of ink.
std::vector<int> TintaPorFilas(SDL_Surface* s, SDL_Surface* vacia) {
    std::vector<int> filas(ENTRADA_Y1 - ENTRADA_Y0, 0);
    for (int y = ENTRADA_Y0; y < ENTRADA_Y1; y++)
        for (int x = ENTRADA_X0; x < ENTRADA_X1; x++)
            if (!NearColour(PixelRGB(s, x, y), PixelRGB(vacia, x, y))) filas[y - ENTRADA_Y0]++;
    return filas;
}

bool Shows(SDL_Surface* s, const char* image, int x, int y) {
    return ShowsImage(s, std::string(ENGINE_SOURCE_DIR) + "/demo/resources/es/images/" + image, x, y);
}
// The in-game menu's Save button shows its own image, not the disabled one, once a slot is selected.
bool SaveEnabled(SDL_Surface* s) { return Shows(s, "btn_save.png", 70, 330); }
// The in-game menu, over the adventure.
bool InGameMenu(SDL_Surface* s) { return NearColour(PixelRGB(s, 400, 540), 0xFFF8E7); }
// The picture that marks slot n (1 or 2) as selected, 6 pixels round its box.
bool SlotSelected(SDL_Surface* s, int n) {
    return ShowsImage(s, std::string(ENGINE_SOURCE_DIR) + "/demo/resources/common/images/slot_sel.png", n == 1 ? 104 : 334, 144);
}
// The Load button: its own image, or (under the pointer) the highlighted one, or the disabled one.
bool LoadEnabled(SDL_Surface* s) { return Shows(s, "btn_load.png", 300, 330); }
bool LoadDisabled(SDL_Surface* s) { return Shows(s, "btn_load_dis.png", 300, 330); }

class SaveSlotWindowTest : public ::testing::Test {
protected:
    XvfbSession X;
    std::unique_ptr<FixtureGame> Game;

    void SetUp() override {
        ASSERT_TRUE(EngineProgramBuilt());
        if (MissingXTool()) GTEST_SKIP() << "Xvfb, xdotool or import missing";
        Game = std::make_unique<FixtureGame>(std::string("save_slot_window_") +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        const std::string demo = std::string(ENGINE_SOURCE_DIR) + "/demo";
        for (const char* part : {"game.cfg", "Init.TRAMOVELA", "resources"}) Game->Copy(demo + "/" + part, part);
        ASSERT_TRUE(X.Start(Game->PathOf("xvfb.log"))) << "the X server did not start: " << Game->Read("xvfb.log");
    }

    // Waits until the screen shows the background image of a menu at two corners, pressing
    // Escape meanwhile when asked (it skips the intro video). A screen that shows its background
    // has been drawn, so its widgets know their sizes and take clicks.
    ::testing::AssertionResult EsperarMenu(ChildProcess& motor, const char* fondo, bool escape = false) {
        std::string png = std::string(ENGINE_SOURCE_DIR) + "/demo/resources/common/images/" + fondo;
        SDL_Surface* esperado = IMG_Load(png.c_str());
        if (!esperado) return ::testing::AssertionFailure() << "cannot load " << png;
        ::testing::AssertionResult tecla = ::testing::AssertionSuccess();
        ::testing::AssertionResult visto = X.WaitForScreen(
            [&](SDL_Surface* s) {
                if (escape && tecla) tecla = X.Key("Escape");
                return NearColour(PixelRGB(s, 5, 5), PixelRGB(esperado, 5, 5)) &&
                       NearColour(PixelRGB(s, 790, 590), PixelRGB(esperado, 790, 590));
            },
            60, &motor);
        SDL_FreeSurface(esperado);
        if (!tecla) return tecla;
        if (!visto) return ::testing::AssertionFailure() << fondo << " never showed: " << visto.message();
        return visto;
    }

    // Types `texto` (letters only) into the entry that has the focus, a key at a time. A frame
    // keeps only its last key record, so a press and its release read in one frame type nothing:
    // each key is held a moment, and pressed again when its letter does not show (after long
    // enough for a busy machine to draw it, so a letter is not typed twice); held for half a
    // second it would repeat.
    ::testing::AssertionResult Teclear(ChildProcess& motor, SDL_Surface* vacia, const std::string& texto) {
        // The caret's rows: the lowest rows with ink once it blinks on. Letters are counted above them.
        int filaCaret = -1;
        ::testing::AssertionResult caret = X.WaitForScreen(
            [&](SDL_Surface* s) {
                std::vector<int> filas = TintaPorFilas(s, vacia);
                for (int y = 0; y < (int)filas.size(); y++)
                    if (filas[y]) filaCaret = y;
                return filaCaret >= 0;
            },
            20, &motor);
        if (!caret) return ::testing::AssertionFailure() << "the entry never showed a caret: " << caret.message();
        // The caret is a "_": a few rows at most.
        filaCaret -= 3;
        auto letras = [&](SDL_Surface* s) {
            std::vector<int> filas = TintaPorFilas(s, vacia);
            int n = 0;
            for (int y = 0; y < filaCaret; y++) n += filas[y];
            return n;
        };
        SDL_Surface* ahoraMismo = X.Screenshot();
        if (!ahoraMismo) return ::testing::AssertionFailure() << "no screenshot";
        int antes = letras(ahoraMismo);
        SDL_FreeSurface(ahoraMismo);
        for (char c : texto) {
            std::string tecla = isupper((unsigned char)c) ? std::string("shift+") + (char)tolower(c) : std::string(1, c);
            bool visto = false;
            for (int intento = 0; intento < 5 && !visto; intento++) {
                ::testing::AssertionResult pulsada = X.Xdotool({"keydown", tecla, "sleep", "0.2", "keyup", tecla});
                if (!pulsada) return pulsada;
                int ahora = 0;
                visto = WaitUntil(
                    [&] {
                        SDL_Surface* s = X.Screenshot();
                        ahora = s ? letras(s) : 0;
                        if (s) SDL_FreeSurface(s);
                        return ahora > antes;
                    },
                    10, &motor);
                if (visto) antes = ahora;
                if (!motor.Running()) return ::testing::AssertionFailure() << "the program ended";
            }
            if (!visto) return ::testing::AssertionFailure() << "'" << c << "' never showed";
        }
        return ::testing::AssertionSuccess();
    }

    // The engine started with the pointer out of the way, up to its main menu.
    ::testing::AssertionResult ArrancarHastaElMenu(ChildProcess& motor) {
        if (::testing::AssertionResult movido = X.MoveTo(400, 300); !movido) return movido;
        if (::testing::AssertionResult arrancado = X.StartEngine(motor, Game->Dir()); !arrancado)
            return arrancado << "\n" << Game->Read("engine.log");
        if (::testing::AssertionResult menu = EsperarMenu(motor, "menu_bg.png", true); !menu)
            return menu << "\n" << Game->Read("engine.log");
        return ::testing::AssertionSuccess();
    }
};

TEST_F(SaveSlotWindowTest, ANameTypedIntoTheEntryIsSavedInSlotOneAndShownAfterARestart) {
    {
        ChildProcess motor;
        ASSERT_TRUE(ArrancarHastaElMenu(motor));
        ASSERT_TRUE(X.Click(400, 382));  // Options
        ASSERT_TRUE(EsperarMenu(motor, "panel_bg.png"));
        SDL_Surface* vacia = X.Screenshot();
        ASSERT_NE(vacia, nullptr);
        // The name entry takes the focus. The pointer stays: moved on before a frame has read the
        // click, it would take the click along.
        ASSERT_TRUE(X.Click(700, 476));
        ::testing::AssertionResult tecleado = Teclear(motor, vacia, "Lumo");
        SDL_FreeSurface(vacia);
        ASSERT_TRUE(tecleado) << Game->Read("engine.log");
        ASSERT_TRUE(X.Click(400, 544));  // Back: saves the settings
        ASSERT_TRUE(EsperarMenu(motor, "menu_bg.png"));
        // Play, then the menu button (clicked again while a frame of the beach has not yet
        // taken it) and slot 1, empty, in the in-game menu.
        ASSERT_TRUE(X.Click(400, 222));
        ::testing::AssertionResult menu = ::testing::AssertionFailure();
        for (int i = 0; i < 4 && !menu; i++) {
            ASSERT_TRUE(X.Click(765, 560));
            menu = X.WaitForScreen(InGameMenu, 10, &motor);
        }
        ASSERT_TRUE(menu) << "the in-game menu never showed\n" << Game->Read("engine.log");
        ASSERT_TRUE(X.Click(170, 186));
        ASSERT_TRUE(X.WaitForScreen(SaveEnabled, 10, &motor)) << "slot 1 was not selected";
        ASSERT_TRUE(X.Click(170, 362));  // Save
        ASSERT_TRUE(WaitUntil([&] { return Game->Exists("saved/slot1.sav"); }, 10, &motor)) << Game->Read("engine.log");
        ASSERT_TRUE(motor.Running()) << Game->Read("engine.log");
    }
    std::string saved = Game->Read("saved/slot1.sav");
    EXPECT_NE(saved.find("Ctrl=SavedMatch"), std::string::npos) << saved;
    EXPECT_NE(saved.find("PlayerName=Lumo"), std::string::npos) << saved;

    ChildProcess motor;
    ASSERT_TRUE(ArrancarHastaElMenu(motor));
    ASSERT_TRUE(X.Click(400, 302));  // Load
    ASSERT_TRUE(EsperarMenu(motor, "loadsave_bg.png"));
    SDL_Surface* s = X.Screenshot();
    ASSERT_NE(s, nullptr);
    // Under slot 1 the level label and the date; under the empty slot 2 nothing of that colour.
    int uno = Tinta(s, 110, 223, 231, 265);
    int dos = Tinta(s, 340, 223, 461, 265);
    SDL_FreeSurface(s);
    EXPECT_GT(uno, 30);
    EXPECT_LT(dos, uno / 4);
    EXPECT_TRUE(motor.Running()) << Game->Read("engine.log");
}

// A game saved from a menu holds no chapter and no scene: the engine refuses it. Selected, it
// leaves Load off. A saved game that was fine when the screen opened but is
// refused when Load is clicked brings the screen back, nothing selected, and Back still works.
TEST_F(SaveSlotWindowTest, ASavedGameTheEngineRefusesLeavesLoadOffAndTheScreenAnswering) {
    const std::string cabecera = "[FILEINFO]\nMain=SAVED_MATCH\n[SAVED_MATCH]\nCtrl=SavedMatch\nLevelText=1\n"
                                 "Date=(2031,3,7,9,5)\n";
    const std::string deMenu = cabecera + "[VARIABLES]\nPlayerName=Lumo\n";
    Game->Write("saved/slot1.sav", deMenu);
    Game->Write("saved/slot2.sav", cabecera + "Chapter=aventura/lumo.TRAMOVELA\nScene=aventura/beach.TRAMOVELA\n");
    ChildProcess motor;
    ASSERT_TRUE(ArrancarHastaElMenu(motor));
    ASSERT_TRUE(X.Click(400, 302));  // Load
    ASSERT_TRUE(EsperarMenu(motor, "loadsave_bg.png"));

    ASSERT_TRUE(X.Click(170, 186));  // slot 1
    bool cargaApagada = false;
    ASSERT_TRUE(X.WaitForScreen(
        [&](SDL_Surface* s) {
            cargaApagada = LoadDisabled(s);
            return SlotSelected(s, 1);
        },
        10, &motor))
        << "slot 1 was not selected";
    EXPECT_TRUE(cargaApagada) << "Load is on for a saved game the engine refuses";

    Game->Write("saved/slot2.sav", deMenu);
    ASSERT_TRUE(X.Click(400, 186));  // slot 2, read when the screen opened
    ASSERT_TRUE(X.WaitForScreen(LoadEnabled, 10, &motor)) << "slot 2 was not selected";
    ASSERT_TRUE(X.Click(400, 362));  // Load, refused
    ASSERT_TRUE(X.WaitForScreen([](SDL_Surface* s) { return LoadDisabled(s) && !SlotSelected(s, 1) && !SlotSelected(s, 2); },
                                10, &motor))
        << "the saved-games screen did not come back\n" << Game->Read("engine.log");
    ASSERT_TRUE(X.Click(400, 492));  // Back
    ASSERT_TRUE(EsperarMenu(motor, "menu_bg.png")) << Game->Read("engine.log");
}

}  // namespace
