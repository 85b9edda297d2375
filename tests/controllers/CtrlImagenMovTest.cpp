/*
 * Covers the controllers built on the image controller. CCtrlImagenMov integrates acceleration
 * into velocity and velocity into a float position on each update. CCtrlCursor shows a requested
 * image name and follows the mouse. CCtrlBaseActividad draws nothing and decides when a key
 * combination should skip. Cursor requests travel through the list to the controller named by
 * NombreCursor, and probes placed before and after the cursor show how update order decides which
 * frame a request appears in.
 */
#include <gtest/gtest.h>

#include "CtrlBaseActividad.h"
#include "CtrlImagen.h"
#include "ImagenTestSupport.h"
#include "ProbeControlador.h"

namespace {

using CtrlImagenMovTest = ImagenTest;

TEST_F(CtrlImagenMovTest, MovingImageIntegratesVelocityThenPositionWithTheFrameCap) {
    auto* m = Insert(new CCtrlImagenMov(Def("[M]\nPOS=(100,50,0)\nImg=w\nImg(w)=s(0,0), IncX(7,7), t(100)"), "M", 0, 0, 0));
    EXPECT_EQ(m->PosX, 100.0f);
    m->VelX = 80;
    Advance(125);
    m->Update();
    EXPECT_EQ(m->X, 110);  // 80 px/s for 0.125 s; the animation's step does not stick
    FakeTicksValue() += 500;  // one long frame counts as 0.2 s
    Timer.Update();
    m->Update();
    // The 500 ms jump is capped, so 110 + 80 × 0.2 = 126.
    EXPECT_EQ(m->PosX, 126.0f);
    EXPECT_EQ(m->X, 126);

    m->VelX = 0;
    m->AcelY = 256;
    Advance(125);
    m->Update();
    // Velocity is updated before position: VelY = 256 × 0.125 = 32, then PosY = 50 + 32 × 0.125 =
    // 54.
    EXPECT_EQ(m->VelY, 32.0f);
    EXPECT_EQ(m->PosY, 54.0f);
    EXPECT_EQ(m->Y, 54);

    m->PosX = -2.75f;  // truncated toward zero
    m->AcelY = 0;
    m->VelY = 0;
    m->Update();
    EXPECT_EQ(m->X, -2);
}

// Two probes bracket the cursor in list order. On each update, each probe takes the next entry of
// its own queue and asks for that cursor, and a null entry asks for nothing.
class CursorTest : public ImagenTest {
protected:
    CCtrlCursor* Cursor = nullptr;
    ProbeControlador* Before = nullptr;
    ProbeControlador* After = nullptr;
    std::vector<const char*> PedidosAntes, PedidosDespues;

    void SetUp() override {
        ImagenTest::SetUp();
        Before = Insert(new ProbeControlador("Before"));
        Before->AlUpdate = [this](ProbeControlador& p) { Pedir(p, PedidosAntes); };
        Cursor = Insert(new CCtrlCursor(
            Def("[Cursor]\nImg(HandPoint)=s(0), Despl(3,4)\nImg(Take)=s(1)\nImg(default)=s(2)\nZ=5"), "Cursor"));
        After = Insert(new ProbeControlador("After"));
        After->AlUpdate = [this](ProbeControlador& p) { Pedir(p, PedidosDespues); };
        // SetCursor requests are delivered to the controller with this name.
        Lst->NombreCursor = "Cursor";
    }

    static void Pedir(ProbeControlador& p, std::vector<const char*>& pedidos) {
        if (pedidos.empty()) return;
        if (pedidos.front()) p.SetCursor(pedidos.front());
        pedidos.erase(pedidos.begin());
    }

    // One list update runs Before, the cursor and After in insertion order, then reports what the
    // cursor shows.
    std::string ShownAfterUpdate() {
        Lst->Update();
        return Cursor->NombreImagen;
    }
};

// A request lasts one update; with none, the cursor shows HandPoint. Layer and Z come from the
// cursor's construction and section.
TEST_F(CursorTest, ShowsRequestForOneUpdateThenHandPoint) {
    EXPECT_EQ(Cursor->Layer, 3);
    EXPECT_EQ(Cursor->ZOrder, 5);
    PedidosAntes = {"Take", nullptr};
    EXPECT_EQ(ShownAfterUpdate(), "Take");  // asked before the cursor's update: this frame
    EXPECT_EQ(ShownAfterUpdate(), "HandPoint");

    PedidosDespues = {"Take", nullptr};
    EXPECT_EQ(ShownAfterUpdate(), "HandPoint");
    EXPECT_EQ(ShownAfterUpdate(), "Take");  // asked after it: the next frame
    EXPECT_EQ(ShownAfterUpdate(), "HandPoint");

    // A name the cursor has no animation for shows default, which is image 2.
    PedidosAntes = {"Nowhere"};
    ShownAfterUpdate();
    EXPECT_EQ(Cursor->NombreImagen, "default");
    EXPECT_EQ(Cursor->ImagenAct, 2);
}

// A name the cursor lacks shows its "default" animation, which keeps running while the request
// is repeated.
TEST_F(CursorTest, RepeatedMissingNameKeepsTheDefaultAnimationRunning) {
    auto* cursor = Insert(new CCtrlCursor(Def("[C3]\nImg(default)=s(4,5,6,7), t(100)", "c3.TRAMOVELA"), "C3"));
    Lst->NombreCursor = "C3";
    std::vector<int> shown;
    for (int i = 0; i < 4; i++) {
        // The same name is asked for again each update, so default is not restarted. Each 125 ms
        // step passes one 100 ms frame: 4, 5, 6, 7.
        Before->SetCursor("Look");
        Advance(125);
        Lst->Update();
        shown.push_back(cursor->ImagenAct);
    }
    EXPECT_EQ(cursor->NombreImagen, "default");
    EXPECT_EQ(shown, (std::vector<int>{4, 5, 6, 7}));
}

// X and Y hold the mouse position, and drawing subtracts Despl(3,4): 123 - 3 = 120 and 45 - 4 =
// 41.
TEST_F(CursorTest, FollowsTheMouseLessTheHotSpot) {
    Image("hand.png", 4, 4, 0xFF0000);
    auto* cursor = Insert(new CCtrlCursor(Def("[C2]\nImg(HandPoint)=f(hand.png), s(0), Despl(3,4)"), "C2"));
    Lst->NombreCursor = "C2";
    SDL_WarpMouse(123, 45);
    SDL_PumpEvents();
    Frame();  // the first update shows the request of none: "default", which it lacks
    EXPECT_FALSE(InkBox(0).Any());
    Frame();
    EXPECT_EQ(cursor->X, 123);
    EXPECT_EQ(cursor->Y, 45);
    SInk ink = InkBox(0);
    EXPECT_EQ(ink.MinX, 120);
    EXPECT_EQ(ink.MinY, 41);
}

// A name whose animation is NULL draws no pointer while it is asked for (the blank name the
// moles' hammer asks for, as the guide writes it).
TEST_F(CursorTest, ANullAnimationDrawsNoPointer) {
    Image("hand.png", 4, 4, 0xFF0000);
    auto* cursor = Insert(new CCtrlCursor(Def("[C4]\nImg(default)=f(hand.png)\nImg( )=NULL"), "C4"));
    Lst->NombreCursor = "C4";
    SDL_WarpMouse(123, 45);
    SDL_PumpEvents();
    Frame();
    EXPECT_TRUE(InkBox(0).Any());
    // The blank name selects the NULL animation, so nothing is drawn while it is asked for.
    Before->SetCursor(" ");
    Frame();
    EXPECT_EQ(cursor->NombreImagen, " ");
    EXPECT_FALSE(InkBox(0).Any());
}

// SetCursor succeeds only when NombreCursor names a CCtrlCursor. A plain image controller or an
// empty name makes it return false and leaves the earlier request in place. A null request clears
// it to an empty name.
TEST_F(CursorTest, RequestsReachOnlyACursorController) {
    EXPECT_TRUE(Before->SetCursor("Take"));
    EXPECT_EQ(Cursor->ImagenPedida, "Take");

    Insert(new CCtrlImagen(Def("[Fake]\nImg(Take)=s(1)"), "Fake", 0, 0, 0));
    Lst->NombreCursor = "Fake";
    EXPECT_FALSE(Before->SetCursor("Other"));
    EXPECT_EQ(Cursor->ImagenPedida, "Take");

    Lst->NombreCursor = "";
    EXPECT_FALSE(Before->SetCursor("Other"));
    Lst->NombreCursor = "Cursor";
    EXPECT_TRUE(Lst->SetCursor(nullptr));
    EXPECT_EQ(Cursor->ImagenPedida, "");
}

using CtrlBaseActividadTest = ImagenTest;

// The controller keeps its file and name, sits at Z 300 with no fonts and no bank, and still has
// one render pass. A full update, prerender and render cycle runs with it in the list.
TEST_F(CtrlBaseActividadTest, ShowsNothingAndKeepsItsFile) {
    auto* act = Insert(new CCtrlBaseActividad("defs/act.TRAMOVELA", "ACT"));
    EXPECT_STREQ(act->Fichero, "defs/act.TRAMOVELA");
    EXPECT_STREQ(act->Nombre, "ACT");
    EXPECT_EQ(act->ZOrder, 300);
    EXPECT_EQ(act->LstFonts.Count, 0);
    EXPECT_EQ(act->BancoAct, -1);
    EXPECT_EQ(act->IndAnimacion, 0);
    EXPECT_EQ(act->NumRenders(), 1);
    Lst->Update();
    Lst->PreRender();
    Lst->Render();
}

// Skipping needs Ctrl and Alt held on either side, keypad Enter pressed in this input, and QZVTEAM
// set to something other than 0, as 1 and 5 are here.
TEST_F(CtrlBaseActividadTest, SkipCombination) {
    CCtrlBaseActividad act("defs/act.TRAMOVELA", "ACT");
    struct {
        SDLMod Mods;
        SDLKey Key;
        bool KeyDown;
        int Team;  // -1: no QZVTEAM variable
        bool Salta;
    } casos[] = {
        {(SDLMod)(KMOD_LCTRL | KMOD_LALT), SDLK_KP_ENTER, true, 1, true},
        {(SDLMod)(KMOD_RCTRL | KMOD_RALT), SDLK_KP_ENTER, true, 5, true},
        {(SDLMod)(KMOD_LCTRL | KMOD_LALT), SDLK_KP_ENTER, true, 0, false},
        {(SDLMod)(KMOD_LCTRL | KMOD_LALT), SDLK_KP_ENTER, true, -1, false},
        {KMOD_LCTRL, SDLK_KP_ENTER, true, 1, false},
        {KMOD_LALT, SDLK_KP_ENTER, true, 1, false},
        {(SDLMod)(KMOD_LCTRL | KMOD_LALT), SDLK_RETURN, true, 1, false},
        {(SDLMod)(KMOD_LCTRL | KMOD_LALT), SDLK_KP_ENTER, false, 1, false},  // held, not pressed now
    };
    for (const auto& caso : casos) {
        SDL_SetModState(caso.Mods);
        // Input is reset for each row so that no key state carries over from the previous row.
        Input = SInputInfo{};
        Input.IndKeyDown = caso.KeyDown;
        Input.KeySym.sym = caso.Key;
        // QZVTEAM is deleted first so that the -1 row really runs without the variable.
        Lst->LstVariables.Delete("QZVTEAM");
        if (caso.Team >= 0) Lst->LstVariables.Set("QZVTEAM", caso.Team);
        EXPECT_EQ(act.DebeSaltar(), caso.Salta) << caso.Mods << " " << caso.Key << " " << caso.Team;
    }
    // The modifier state is global, so it is cleared for the tests that follow.
    SDL_SetModState(KMOD_NONE);
}

}  // namespace
