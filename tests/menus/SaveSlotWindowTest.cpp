// The demo game in a real window under Xvfb: a name typed with xdotool into the options' text
// entry goes into a game saved in slot 1, and after a restart the Load/Save screen shows slot 1
// occupied. Skipped where Xvfb, xdotool or ImageMagick's import are missing.
#include <gtest/gtest.h>

#include <SDL/SDL.h>
#include <SDL/SDL_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "EndToEnd.h"
#include "XvfbSession.h"

namespace fs = std::filesystem;

namespace {

void Dormir(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

bool Esperar(const std::function<bool()>& condicion, int ms) {
    auto limite = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < limite) {
        if (condicion()) return true;
        Dormir(100);
    }
    return condicion();
}

class SaveSlotWindowTest : public ::testing::Test {
protected:
    XvfbSession X;
    std::unique_ptr<FixtureGame> Game;

    void SetUp() override {
#ifndef ENGINE_PROGRAM
        GTEST_SKIP() << "the engine program is not built";
#endif
        if (MissingXTool()) GTEST_SKIP() << "Xvfb, xdotool or import missing";
        Game = std::make_unique<FixtureGame>("save_slot_window");
        const std::string demo = std::string(ENGINE_SOURCE_DIR) + "/demo";
        for (const char* part : {"game.cfg", "Init.TRAMOVELA", "resources"}) Game->Copy(demo + "/" + part, part);
        ASSERT_TRUE(X.Start(Game->PathOf("xvfb.log"))) << "the X server did not start: " << Game->Read("xvfb.log");
    }

    void IniciarMotor(ChildProcess& motor) {
#ifdef ENGINE_PROGRAM
        fs::path programa = Game->PathOf("engine");
        fs::remove(programa);
        fs::create_symlink(ENGINE_PROGRAM, programa);
        motor.Start({programa.string()},
                    {"DISPLAY=" + X.Display(), "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy", "ASAN_OPTIONS=detect_leaks=0"},
                    Game->PathOf("engine.log"));
#else
        (void)motor;
#endif
    }

    void Click(int x, int y) {
        X.Run({"xdotool", "mousemove", std::to_string(x), std::to_string(y)});
        Dormir(300);
        X.Run({"xdotool", "click", "1"});
        Dormir(500);
    }

    // The screen as a surface (the caller frees it), or null.
    SDL_Surface* Captura() { return X.Screenshot(Game->PathOf("screen.png")); }
    // Pixels of the slots' text colour (43, 58, 103) in a rectangle.
    static int Tinta(SDL_Surface* s, int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; y++)
            for (int x = x0; x < x1; x++) {
                Uint32 c = PixelRGB(s, x, y);
                int dr = (int)(c >> 16) - 43, dg = (int)((c >> 8) & 0xFF) - 58, db = (int)(c & 0xFF) - 103;
                if (dr * dr + dg * dg + db * db < 40 * 40) n++;
            }
        return n;
    }
    // Waits until the screen shows the background image of a menu at two corners, pressing
    // Escape meanwhile when asked (it skips the intro video). A screen that shows its background
    // has been drawn, so its widgets know their sizes and take clicks.
    bool EsperarMenu(const char* fondo, bool escape = false) {
        std::string png = std::string(ENGINE_SOURCE_DIR) + "/demo/resources/common/images/" + fondo;
        SDL_Surface* esperado = IMG_Load(png.c_str());
        if (!esperado) return false;
        bool visto = Esperar(
            [&] {
                if (escape) X.Run({"xdotool", "key", "Escape"});
                SDL_Surface* s = Captura();
                bool igual = s && NearColour(PixelRGB(s, 5, 5), PixelRGB(esperado, 5, 5)) &&
                             NearColour(PixelRGB(s, 790, 590), PixelRGB(esperado, 790, 590));
                if (s) SDL_FreeSurface(s);
                return igual;
            },
            60000);
        SDL_FreeSurface(esperado);
        return visto;
    }
};

TEST_F(SaveSlotWindowTest, ANameTypedIntoTheEntryIsSavedInSlotOneAndShownAfterARestart) {
    {
        ChildProcess motor;
        IniciarMotor(motor);
        X.Run({"xdotool", "mousemove", "400", "300"});
        ASSERT_TRUE(EsperarMenu("menu_bg.png", true)) << Game->Read("engine.log");
        Click(400, 382);  // Options
        ASSERT_TRUE(EsperarMenu("panel_bg.png"));
        Click(500, 476);  // the name entry takes the focus
        X.Run({"xdotool", "type", "--delay", "150", "Lumo"});
        Click(400, 544);  // Back: saves the settings
        ASSERT_TRUE(EsperarMenu("menu_bg.png"));
        Click(400, 302);  // Load: the saved-games screen takes a checkpoint
        ASSERT_TRUE(EsperarMenu("loadsave_bg.png"));
        Click(170, 186);  // slot 1, empty
        Click(170, 362);  // Save
        ASSERT_TRUE(Esperar([&] { return Game->Exists("saved/slot1.sav"); }, 10000)) << Game->Read("engine.log");
        ASSERT_TRUE(motor.Running()) << Game->Read("engine.log");
    }
    std::string saved = Game->Read("saved/slot1.sav");
    EXPECT_NE(saved.find("Ctrl=SavedMatch"), std::string::npos) << saved;
    EXPECT_NE(saved.find("PlayerName=Lumo"), std::string::npos) << saved;

    ChildProcess motor;
    IniciarMotor(motor);
    X.Run({"xdotool", "mousemove", "400", "300"});
    ASSERT_TRUE(EsperarMenu("menu_bg.png", true)) << Game->Read("engine.log");
    Click(400, 302);  // Load
    ASSERT_TRUE(EsperarMenu("loadsave_bg.png"));
    SDL_Surface* s = Captura();
    ASSERT_NE(s, nullptr);
    // Under slot 1 the level label and the date; under the empty slot 2 nothing of that colour.
    int uno = Tinta(s, 110, 223, 231, 265);
    int dos = Tinta(s, 340, 223, 461, 265);
    SDL_FreeSurface(s);
    EXPECT_GT(uno, 30);
    EXPECT_LT(dos, uno / 4);
    EXPECT_TRUE(motor.Running()) << Game->Read("engine.log");
}

}  // namespace
