#include "CtrlBoton.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ImagenTestSupport.h"
#include "Log.h"
#include "MgrScripts.h"
#include "ProbeControlador.h"

namespace {

// A 100 x 50 button at (200, 100) over the real script manager; a probe cursor collects the
// cursor requests.
class CtrlBotonTest : public ImagenTest {
protected:
    CCtrlMgrScripts* Mgr = nullptr;
    ProbeControlador* Cursor = nullptr;
    CCtrlBoton* Boton = nullptr;

    void SetUp() override {
        ImagenTest::SetUp();
        Mgr = new CCtrlMgrScripts();
        Lst->pMgrScripts = Mgr;
        Insert(Mgr);
        Cursor = Insert(new ProbeControlador("Cursor"));
        Cursor->EsCursor = true;
        Lst->NombreCursor = "Cursor";
        Image("btn.png", 100, 50, 0x0000FF);
        Image("btn_sel.png", 100, 50, 0x00FF00);
        Image("btn_dis.png", 100, 50, 0x808080);
    }

    CCtrlBoton* MakeBoton(const std::string& extra = "") {
        const std::string body =
            "[B]\nPOS=(200,100)\nBanco(default)=btn.png\nBanco(Sel)=btn_sel.png\nBanco(Disabled)=btn_dis.png\n"
            "Script.Sel(1)=\"Trace=1\"\nScript.UnSel(1)=\"Trace=2\"\nScript.Click(1)=\"Trace=3\"\n" +
            extra;
        Boton = Insert(new CCtrlBoton(Def(body), "B"));
        return Boton;
    }

    // One frame with the mouse at (x, y) and, when asked, a click; returns the names of the
    // scripts the button handed to the manager in this frame (the manager runs them in the next).
    std::vector<std::string> FrameAt(int x, int y, bool click = false) {
        SDL_WarpMouse((Uint16)x, (Uint16)y);
        Input.IndLeftDown = click;
        Advance(125);
        Frame();
        std::vector<std::string> handed;
        for (int i = 0; i < Mgr->LstScripts.Count; i++) handed.push_back(Mgr->LstScripts[i].Name.str());
        return handed;
    }
};

using Scripts = std::vector<std::string>;

TEST_F(CtrlBotonTest, OnlyTheInnerEightyPercentOfTheImageCounts) {
    MakeBoton();
    FrameAt(0, 0);
    ASSERT_EQ(Boton->Ancho, 100);
    ASSERT_EQ(Boton->Alto, 50);
    struct Case { int x, y; bool inside; };
    const Case cases[] = {
        {211, 106, true}, {289, 144, true}, {250, 125, true},
        {210, 125, false}, {290, 125, false}, {250, 105, false}, {250, 145, false},  // the boundary
        {205, 125, false}, {295, 140, false}, {250, 102, false},                     // the outer tenth
    };
    // Placed by data at the end of the int range: nothing is over it, and nothing overflows.
    CCtrlBoton far(Def("[F]\nPOS=(2147483647,2147483647)", "far.TRAMOVELA"), "F");
    far.Ancho = 100;
    far.Alto = 50;
    EXPECT_FALSE(far.Dentro(250, 125));
    for (const Case& c : cases) {
        EXPECT_EQ(Boton->Dentro(c.x, c.y), c.inside) << c.x << "," << c.y;
        FrameAt(0, 0);  // leave, so each click starts from the idle state
        Scripts handed = FrameAt(c.x, c.y, true);
        EXPECT_EQ(handed, c.inside ? Scripts{"B.Click"} : Scripts{}) << c.x << "," << c.y;
        EXPECT_EQ(Input.IndLeftDown, !c.inside) << "a click is consumed only by a hit";
    }
}

TEST_F(CtrlBotonTest, SelUnSelAndClickOverFrames) {
    MakeBoton();
    struct Step {
        int x;
        bool click;
        Scripts handed;
        const char* image;
        bool consumed;
    };
    const int in = 250, out = 100;
    const Step steps[] = {
        {out, false, {}, "default", false},
        {in, false, {"B.Sel"}, "Sel", false},
        {in, false, {}, "Sel", false},          // hovering runs "Sel" once
        {in, true, {"B.Click"}, "Sel", true},   // a click keeps the image
        {in, true, {}, "Sel", false},           // the very next frame: ignored, not consumed
        {in, false, {"B.Sel"}, "Sel", false},   // back to hovering
        {in, true, {"B.Click"}, "Sel", true},   // two frames later: runs again
        {out, false, {}, "default", false},     // leaving a pressed button runs no "UnSel"
        {in, false, {"B.Sel"}, "Sel", false},
        {out, false, {"B.UnSel"}, "default", false},
        {out, false, {}, "default", false},
    };
    int n = 0;
    for (const Step& s : steps) {
        Lst->NombreCtrlPulsado = "TextEntry";
        EXPECT_EQ(FrameAt(s.x, 125, s.click), s.handed) << "step " << n;
        EXPECT_EQ(Boton->NombreImagen, s.image) << "step " << n;
        EXPECT_EQ(Input.IndLeftDown, s.click && !s.consumed) << "step " << n;
        // Any click on the button takes the focus, consumed or not.
        EXPECT_STREQ(Lst->NombreCtrlPulsado.c_str(), s.click ? "B" : "TextEntry") << "step " << n;
        n++;
    }
    // The manager ran every script it was handed.
    FrameAt(out, 125);
    EXPECT_EQ(Lst->LstVariables.Get("Trace"), 2);
    // The widget cursor is asked for in every frame over the button, and only then.
    EXPECT_EQ(Cursor->CursoresPedidos, std::vector<std::string>(7, "click"));
}

TEST_F(CtrlBotonTest, ADisabledButtonIgnoresTheMouse) {
    MakeBoton("Enabled=On==1\nCursor=pointing\n");
    Lst->LstVariables.Set("On", 0);
    EXPECT_EQ(FrameAt(250, 125), Scripts{});
    EXPECT_EQ(Boton->NombreImagen, "Disabled");
    EXPECT_EQ(Boton->Estado, CCtrlBoton::DESACTIVADO);
    EXPECT_EQ(FrameAt(250, 125, true), Scripts{});
    EXPECT_TRUE(Input.IndLeftDown);
    EXPECT_TRUE(Cursor->CursoresPedidos.empty());

    // Enabled again with the mouse outside: the idle image, and no "UnSel".
    Lst->LstVariables.Set("On", 1);
    EXPECT_EQ(FrameAt(100, 125), Scripts{});
    EXPECT_EQ(Boton->NombreImagen, "default");
    EXPECT_EQ(FrameAt(250, 125), Scripts{"B.Sel"});
    EXPECT_EQ(Cursor->CursoresPedidos, std::vector<std::string>{"pointing"});
}

// An Enabled with a "(" left open always gives false: reading the button says so, once.
TEST_F(CtrlBotonTest, AnEnabledWithAnUnclosedBracketIsReported) {
    const struct {
        const char* Enabled;
        std::string Stderr;
    } cases[] = {
        {"(On==1", "engine: warning: defs/test.TRAMOVELA, section [B]: Enabled=(On==1 has a \"(\" without its \")\", "
                   "so it always gives 0 (false)\n"},
        {"(On==1)", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Enabled);
        StartLog();
        ::testing::internal::CaptureStderr();
        MakeBoton(std::string("Enabled=") + c.Enabled + "\n");
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.Stderr);
    }
}

// The button's images are drawn where its definition puts them.
TEST_F(CtrlBotonTest, DrawsTheImageOfItsState) {
    MakeBoton();
    FrameAt(100, 125);
    EXPECT_TRUE(Near(ScreenRGB(201, 101), 0x0000FF));
    EXPECT_TRUE(Near(ScreenRGB(299, 149), 0x0000FF));
    EXPECT_EQ(ScreenRGB(199, 101), 0u);
    FrameAt(250, 125);
    EXPECT_TRUE(Near(ScreenRGB(201, 101), 0x00FF00));
}

// Without "Sel" images the button falls back to "default", and hovering does not restart its
// animation in every frame.
TEST_F(CtrlBotonTest, HoveringWithoutSelImagesKeepsTheDefaultAnimationRunning) {
    Image("anim.png", 200, 50, 0xFF0000);
    Boton = Insert(new CCtrlBoton(Def("[B]\nPOS=(200,100)\nImg(default)=f(anim.png,2),t(100)\n"), "B"));
    FrameAt(250, 125);
    int started = Boton->TiempoInicio;
    for (int i = 0; i < 3; i++) FrameAt(250, 125);
    EXPECT_EQ(Boton->NombreImagen, "default");
    EXPECT_EQ(Boton->TiempoInicio, started);
    EXPECT_EQ(Boton->ImagenAct, 1);  // 375 ms into 200 ms cycles
}

// A controller linked to the button follows it in every frame: changed by something else while
// the button stays hovered (or idle), it shows "Sel" (or "default") again at the next frame.
TEST_F(CtrlBotonTest, LinkedControllersAreBroughtBackEveryFrame) {
    Image("lbl.png", 10, 10, 0x111111);
    Image("lbl_sel.png", 10, 10, 0x222222);
    Image("lbl_other.png", 10, 10, 0x333333);
    CCtrlImagen* label = Insert(new CCtrlImagen(
        Def("[L]\nBanco(default)=lbl.png\nBanco(Sel)=lbl_sel.png\nBanco(Other)=lbl_other.png\n", "l.TRAMOVELA"), "L",
        0, 0, 0));
    MakeBoton("ImagesLink=\"L\"\n");
    FrameAt(100, 125);  // the first warp of the pointer is seen from the next frame on
    for (int x : {250, 100}) {
        const char* shown = x == 250 ? "Sel" : "default";
        FrameAt(x, 125);
        EXPECT_EQ(label->NombreImagen, shown);
        label->SetImagen("Other", false, false);
        FrameAt(x, 125);
        EXPECT_EQ(label->NombreImagen, shown) << "after a change made while the button kept its state";
        EXPECT_EQ(Boton->NombreImagen, shown);
    }
}

// Hovering frame after frame under a real cursor, with the default "Enabled", makes no strings:
// "true" needs no evaluation and choosing the image's font copies no name.
TEST_F(CtrlBotonTest, SteadyHoverMakesNoStrings) {
    MakeBoton();
    CCtrlCursor* arrow =
        Insert(new CCtrlCursor(Def("[Arrow]\nImg(HandPoint)=s(0)\nImg(click)=s(1)", "arrow.TRAMOVELA"), "Arrow"));
    Lst->NombreCursor = "Arrow";
    for (int i = 0; i < 3; i++) FrameAt(250, 125);
    const int antes = CString::NumCreadas;
    for (int i = 0; i < 5; i++) FrameAt(250, 125);
    EXPECT_EQ(CString::NumCreadas, antes);
    EXPECT_EQ(arrow->NombreImagen, "click");
    EXPECT_EQ(Boton->NombreImagen, "Sel");
}

}  // namespace
