// The helper's hint in a real window under Xvfb, on the fixture game tests/games/ayudante_ventana:
// outside activities the text box draws the helper's line itself; with the helper paused, as while
// an activity runs, the helper shows the line in its own text zone. A click ends each line.
#include <gtest/gtest.h>

#include <SDL/SDL.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "MotorEnVentana.h"

namespace {

struct SZona {
    int X0, Y0, X1, Y1;
};
const SZona CAJA = {40, 440, 760, 590};  // the box's text area
const SZona PICO = {100, 100, 700, 200};  // the helper's text zone
const Uint32 NEGRO = 0x000000;            // the room's background
const Uint32 AMARILLO = 0xFFFF00;         // the helper's own text

// What the two zones show: pixels other than the background, and yellow ones.
struct SPantalla {
    int TintaCaja = 0, TintaPico = 0, AmarilloPico = 0;
};

int Contar(SDL_Surface* s, const SZona& z, const std::function<bool(Uint32)>& cuenta) {
    int n = 0;
    for (int y = z.Y0; y < z.Y1; y++)
        for (int x = z.X0; x < z.X1; x++) n += cuenta(PixelRGB(s, x, y)) ? 1 : 0;
    return n;
}

class AyudanteWindowTest : public JuegoEnVentanaTest {
protected:
    void SetUp() override {
#ifndef ENGINE_PROGRAM
        GTEST_SKIP() << "the engine program is not built";
#endif
        const char* falta = MissingXTool();
        ASSERT_EQ(falta, nullptr) << falta << " is needed for window tests";
        Preparar("ayudante_ventana", "ayudante_window");
    }

    SPantalla Captura() {
        SPantalla p;
        if (SDL_Surface* s = X.Screenshot(Game->PathOf("screen.png"))) {
            p.TintaCaja = Contar(s, CAJA, [](Uint32 c) { return !NearColour(c, NEGRO); });
            p.TintaPico = Contar(s, PICO, [](Uint32 c) { return !NearColour(c, NEGRO); });
            p.AmarilloPico = Contar(s, PICO, [](Uint32 c) { return NearColour(c, AMARILLO); });
            SDL_FreeSurface(s);
        }
        return p;
    }

    // Takes screenshots until one shows what `listo` waits for; false after 30 s.
    bool EsperarPantalla(const std::function<bool(const SPantalla&)>& listo, SPantalla& vista) {
        auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        do {
            vista = Captura();
            if (listo(vista)) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
        } while (std::chrono::steady_clock::now() < limite && Motor.Running());
        return false;
    }

    // Away from both zones: a single line is ended by a click anywhere.
    void Click() { X.Run({"xdotool", "mousemove", "400", "350", "click", "1"}); }
};

TEST_F(AyudanteWindowTest, TheHintShowsInTheBoxAndWhilePausedInTheHelpersOwnZone) {
    X.Run({"xdotool", "mousemove", "400", "350"});
    IniciarMotor();
    SPantalla vista;
    EXPECT_TRUE(EsperarPantalla([](const SPantalla& p) { return p.TintaCaja > 50 && p.TintaPico == 0; }, vista))
        << "box " << vista.TintaCaja << ", zone " << vista.TintaPico << "\n" << Game->Read("engine.log");
    Click();
    EXPECT_TRUE(EsperarPantalla([](const SPantalla& p) { return p.AmarilloPico > 50 && p.TintaCaja == 0; }, vista))
        << "box " << vista.TintaCaja << ", zone " << vista.AmarilloPico << "\n" << Game->Read("engine.log");
    Click();
    EXPECT_EQ(Motor.Wait(20), 0) << "the script ends the program after the second line\n" << Game->Read("engine.log");
}

}  // namespace
