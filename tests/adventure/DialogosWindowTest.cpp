// A group dialogue clicked through in a real window under Xvfb, on the fixture game
// tests/games/dialogos: PEP's opening line, BOB's two options (the second chosen, shown again
// alone and confirmed) and PEP's answer, which ends the dialogue. The chosen option's assignment
// and its line for next time reach the game that the chapter's script saves afterwards.
#include <gtest/gtest.h>

#include <SDL/SDL.h>

#include <functional>
#include <string>
#include <utility>

#include "MotorEnVentana.h"

namespace {

// The box's text area in the fixture: (40, 440), 720 x 150.
const int AREA_X0 = 40, AREA_Y0 = 440, AREA_X1 = 760, AREA_Y1 = 590;
const Uint32 AMARILLO = 0xFFE400;  // a chosen option shown again alone, and the hovered option
const Uint32 GRIS = 0xE4E4E4;      // the lines a turn offers

// What the text area shows: pixels of each ink, the lines (runs of rows with ink) and the
// lowest row of grey ink.
struct STinta {
    int Amarillo = 0;
    int Gris = 0;
    int Lineas = 0;
    int UltimaFilaGris = -1;
    bool operator==(const STinta& o) const {
        return Amarillo == o.Amarillo && Gris == o.Gris && Lineas == o.Lineas;
    }
};

STinta Leer(SDL_Surface* s) {
    STinta t;
    bool filaAnterior = false;
    for (int y = AREA_Y0; y < AREA_Y1; y++) {
        bool fila = false;
        for (int x = AREA_X0; x < AREA_X1; x++) {
            Uint32 c = PixelRGB(s, x, y);
            const bool amarillo = NearColour(c, AMARILLO), gris = NearColour(c, GRIS);
            if (amarillo) t.Amarillo++;
            if (gris) {
                t.Gris++;
                t.UltimaFilaGris = y;
            }
            fila = fila || amarillo || gris;
        }
        if (fila && !filaAnterior) t.Lineas++;
        filaAnterior = fila;
    }
    return t;
}

class DialogosWindowTest : public JuegoEnVentanaTest {
protected:
    const char* Fixture() const override { return "dialogos"; }
    const char* Carpeta() const override { return "dialogos_window"; }

    // Waits until the text area shows something else than `antes` that `listo` accepts.
    ::testing::AssertionResult EsperarCambio(const STinta& antes, const std::function<bool(const STinta&)>& listo,
                                             STinta& ahora, double segundos = 30) {
        return X.WaitForScreen(
            [&](SDL_Surface* s) {
                ahora = Leer(s);
                return !(ahora == antes) && listo(ahora);
            },
            segundos, &Motor);
    }
    // A click at (x, y) until the text area changes so: the box takes a click only half a second
    // after the last one it took, which a click that follows the screen may come sooner than.
    // Each click waits long enough for a busy machine to draw its effect, so a click taken late
    // is not followed by another.
    ::testing::AssertionResult ClickHastaCambio(int x, int y, const STinta& antes,
                                                const std::function<bool(const STinta&)>& listo, STinta& ahora) {
        ::testing::AssertionResult cambio = ::testing::AssertionFailure() << "no click";
        for (int i = 0; i < 4 && !cambio; i++) {
            if (::testing::AssertionResult click = X.Click(x, y); !click) return click;
            cambio = EsperarCambio(antes, listo, ahora, 10);
        }
        return cambio;
    }
};

TEST_F(DialogosWindowTest, ThreeLinesClickedThroughSaveTheChosenOptionsAssignment) {
    ASSERT_TRUE(X.MoveTo(400, 100));
    ASSERT_TRUE(X.StartEngine(Motor, Game->Dir())) << Game->Read("engine.log");
    auto unaGris = [](const STinta& t) { return t.Lineas == 1 && t.Gris > 20 && t.Amarillo == 0; };

    STinta apertura;  // PEP's opening line, offered alone
    ASSERT_TRUE(EsperarCambio(STinta(), unaGris, apertura)) << Game->Read("engine.log");
    STinta opciones;  // BOB's two options; a single line is clicked away anywhere
    ASSERT_TRUE(ClickHastaCambio(400, 100, apertura, [](const STinta& t) { return t.Lineas == 2 && t.Gris > 20; },
                                 opciones))
        << Game->Read("engine.log");
    // The second option is the last line: its lowest grey row lies within its glyphs.
    STinta elegida;  // shown again alone, in the selection colour
    ASSERT_TRUE(ClickHastaCambio(
        AREA_X0 + 20, opciones.UltimaFilaGris - 4, opciones,
        [](const STinta& t) { return t.Lineas == 1 && t.Amarillo > 20 && t.Gris == 0; }, elegida))
        << Game->Read("engine.log");
    STinta respuesta;  // PEP's answer to the second option, which ends the dialogue
    ASSERT_TRUE(ClickHastaCambio(400, 100, elegida, unaGris, respuesta)) << Game->Read("engine.log");  // chooses it
    EXPECT_GT(respuesta.Gris, 3 * apertura.Gris) << "the answer is the long line";
    ::testing::AssertionResult guardada = ::testing::AssertionFailure();
    for (int i = 0; i < 4 && !guardada; i++) {
        ASSERT_TRUE(X.Click(400, 100));
        guardada = WaitUntil([&] { return Game->Exists("saved/partida.sav"); }, 10, &Motor);
    }
    ASSERT_TRUE(guardada) << Game->Read("engine.log");
    EXPECT_TRUE(Motor.EndsCleanly(20)) << "the script ends the program after saving\n" << Game->Read("engine.log");
    std::string saved = Game->Read("saved/partida.sav");
    EXPECT_NE(saved.find("\nEleccion=2\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("\nDlg_G_1=G_PEP_0150\n"), std::string::npos) << saved;
}

}  // namespace
