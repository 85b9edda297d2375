// The helper's hint in a real window under Xvfb, on the fixture game tests/games/ayudante_ventana:
// outside activities the text box draws the helper's line itself; with the helper paused, as while
// an activity runs, the helper shows the line in its own text zone. A click ends each line.
#include <gtest/gtest.h>

#include <SDL/SDL.h>

#include <functional>
#include <string>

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
    const char* Fixture() const override { return "ayudante_ventana"; }
    const char* Carpeta() const override { return "ayudante_window"; }

    // Takes screenshots until one shows what `listo` waits for, within `segundos`.
    ::testing::AssertionResult EsperarPantalla(const std::function<bool(const SPantalla&)>& listo, SPantalla& vista,
                                               double segundos = 30) {
        return X.WaitForScreen(
            [&](SDL_Surface* s) {
                vista.TintaCaja = Contar(s, CAJA, [](Uint32 c) { return !NearColour(c, NEGRO); });
                vista.TintaPico = Contar(s, PICO, [](Uint32 c) { return !NearColour(c, NEGRO); });
                vista.AmarilloPico = Contar(s, PICO, [](Uint32 c) { return NearColour(c, AMARILLO); });
                return listo(vista);
            },
            segundos, &Motor);
    }

    // A click until the screen shows what `listo` waits for: the box takes a click only half a
    // second after the last one it took, which a click that follows the screen may come sooner than.
    ::testing::AssertionResult ClickHasta(const std::function<bool(const SPantalla&)>& listo, SPantalla& vista) {
        ::testing::AssertionResult hecho = ::testing::AssertionFailure() << "no click";
        for (int i = 0; i < 4 && !hecho; i++) {
            if (::testing::AssertionResult click = Click(); !click) return click;
            hecho = EsperarPantalla(listo, vista, 10);
        }
        return hecho;
    }

    // Away from both zones: a single line is ended by a click anywhere.
    ::testing::AssertionResult Click() { return X.Click(400, 350); }
};

TEST_F(AyudanteWindowTest, TheHintShowsInTheBoxAndWhilePausedInTheHelpersOwnZone) {
    ASSERT_TRUE(X.MoveTo(400, 350));
    ASSERT_TRUE(IniciarMotor()) << Game->Read("engine.log");
    SPantalla vista;
    ASSERT_TRUE(EsperarPantalla([](const SPantalla& p) { return p.TintaCaja > 50 && p.TintaPico == 0; }, vista))
        << "box " << vista.TintaCaja << ", zone " << vista.TintaPico << "\n" << Game->Read("engine.log");
    ASSERT_TRUE(ClickHasta([](const SPantalla& p) { return p.AmarilloPico > 50 && p.TintaCaja == 0; }, vista))
        << "box " << vista.TintaCaja << ", zone " << vista.AmarilloPico << "\n" << Game->Read("engine.log");
    // The click that takes the second line away, again while it comes too early for the box.
    for (int i = 0; i < 4 && Motor.Wait(0) == -1; i++) {
        ASSERT_TRUE(Click());
        Motor.Wait(10);
    }
    EXPECT_TRUE(Motor.EndsCleanly(20)) << "the script ends the program after the second line\n" << Game->Read("engine.log");
}

}  // namespace
