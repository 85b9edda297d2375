// The game's pointer under absolute moves, as a touchscreen, a tablet, a remote desktop or a
// virtual machine sends them, in the full-screen window under Xvfb (fixture
// tests/games/puntero_ventana): after a jump to each edge and corner of the screen the drawn
// cursor stands where the pointer went, and a click then lands on the button it was aimed at.
#include <gtest/gtest.h>

#include <SDL/SDL.h>

#include <string>

#include "MotorEnVentana.h"

namespace {

const Uint32 COLOR_CURSOR = 0xFF00FF;  // a 16 x 16 square with its hot spot at (8, 8)
const Uint32 COLOR_BOTON = 0x00C000;   // a 40 x 40 square at (600, 400)

// The cursor's square covers (x - 8, y - 8) to (x + 7, y + 7): it shows 6 pixels from the
// pointer on every side, and 11 pixels away it does not (where those places lie on the screen).
bool CursorEn(SDL_Surface* s, int x, int y) {
    auto en = [&](int px, int py) { return px >= 0 && py >= 0 && px < s->w && py < s->h; };
    auto cursor = [&](int px, int py) { return NearColour(PixelRGB(s, px, py), COLOR_CURSOR); };
    for (int d : {-6, 0, 6})
        for (int e : {-6, 0, 6})
            if (en(x + d, y + e) && !cursor(x + d, y + e)) return false;
    for (int d : {-11, 11}) {
        if (en(x + d, y) && cursor(x + d, y)) return false;
        if (en(x, y + d) && cursor(x, y + d)) return false;
    }
    return true;
}

// Where the screen shows the cursor: the middle of its pixels, or "nowhere".
std::string DondeCursor(SDL_Surface* s) {
    long sx = 0, sy = 0, n = 0;
    for (int y = 0; y < s->h; y++)
        for (int x = 0; x < s->w; x++)
            if (NearColour(PixelRGB(s, x, y), COLOR_CURSOR)) sx += x, sy += y, n++;
    if (!n) return "nowhere";
    return "about (" + std::to_string(sx / n) + ", " + std::to_string(sy / n) + ")";
}

class PunteroWindowTest : public JuegoEnVentanaTest {
protected:
    const char* Fixture() const override { return "puntero_ventana"; }
    const char* Carpeta() const override { return "puntero_window"; }

    void SetUp() override {
        JuegoEnVentanaTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(ImagenLisa(*Game, "resources/xx/images/cursor.bmp", 16, 16, COLOR_CURSOR));
        ASSERT_TRUE(ImagenLisa(*Game, "resources/xx/images/boton.bmp", 40, 40, COLOR_BOTON));
    }

    // The pointer jumps to (x, y) at once, as an absolute device moves it; the screen then shows
    // the cursor there.
    ::testing::AssertionResult SaltarA(int x, int y) {
        const std::string sx = std::to_string(x), sy = std::to_string(y);
        if (::testing::AssertionResult movido = X.MoveTo(x, y); !movido) return movido;
        ::testing::AssertionResult visto = X.WaitForScreen([&](SDL_Surface* s) { return CursorEn(s, x, y); }, 15, &Motor);
        if (visto) return visto;
        SDL_Surface* pantalla = X.Screenshot();
        const std::string donde = pantalla ? DondeCursor(pantalla) : "in no screenshot";
        if (pantalla) SDL_FreeSurface(pantalla);
        return ::testing::AssertionFailure() << "the cursor never showed at (" << sx << ", " << sy << "); it shows "
                                             << donde;
    }
};

TEST_F(PunteroWindowTest, AfterAbsoluteMovesToTheEdgesTheCursorAndTheClickAreWhereThePointerWent) {
    ASSERT_TRUE(X.MoveTo(400, 300));
    ASSERT_TRUE(IniciarMotor()) << Game->Read("engine.log");
    ASSERT_TRUE(X.WaitForScreen([](SDL_Surface* s) { return CursorEn(s, 400, 300); }, 30, &Motor))
        << Game->Read("engine.log");
    // The corners, then the middle of each edge; every jump crosses most of the screen.
    const int saltos[][2] = {{0, 0},     {799, 0},   {0, 599}, {799, 599},
                             {400, 0},   {799, 300}, {400, 599}, {0, 300}};
    for (const auto& s : saltos) ASSERT_TRUE(SaltarA(s[0], s[1]));
    ASSERT_TRUE(SaltarA(620, 420));
    ASSERT_TRUE(X.Xdotool({"click", "1"}));
    EXPECT_TRUE(Motor.EndsCleanly(20)) << "the button's click ends the program\n" << Game->Read("engine.log");
}

}  // namespace
