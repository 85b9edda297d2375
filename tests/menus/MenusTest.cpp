/*
 * Tests how a menu file turns into a running menu. Its sections become child controllers, and
 * SCRIPT sections become scripts kept by the menu. AutoRun goes to the script manager, and AppName
 * sets the window caption. SetUp puts a script manager into the list before any menu is made,
 * because a menu hands its AutoRun over while it is being built. The tests also cover drawing, the
 * script stack over long waits, and what happens when the controller list is full.
 */
#include "Menus.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CheckBox.h"
#include "CtrlBoton.h"
#include "Dial.h"
#include "Idle.h"
#include "SelBox.h"
#include "SelMatch.h"
#include "TextEdit.h"
#include "ImagenTestSupport.h"
#include "MgrScripts.h"
#include "ProbeControlador.h"

namespace {

class MenusTest : public ImagenTest {
protected:
    // The script manager installed as the list's pMgrScripts; menus send their scripts here.
    CCtrlMgrScripts* Mgr = nullptr;

    void SetUp() override {
        ImagenTest::SetUp();
        Mgr = new CCtrlMgrScripts();
        Lst->pMgrScripts = Mgr;
        Insert(Mgr);
    }

    // A menu file "defs/<name>" whose main section is "Menu".
    CCtrlMenu* MakeMenu(const std::string& body, const std::string& name = "menu.TRAMOVELA") {
        Def(body, name);
        // "Menu" names the section that holds the menu's own keys; each other section is read as a
        // widget or a script.
        return Insert(new CCtrlMenu(("defs/" + name).c_str(), "Menu"));
    }

    // Each frame advances 125 ms of game time, so 8 frames make one second and 240 frames make 30
    // s.
    void Frames(int n) {
        for (int i = 0; i < n; i++) {
            Advance(125);
            Frame();
        }
    }

    // Returns the child controllers' names in the order the list gives them.
    std::vector<std::string> Hijos(const CControlador* padre) const {
        std::vector<std::string> names;
        CLst<CControlador> hijos = Lst->BuscarTodosLosHijosCtrl(padre);
        for (int i = 0; i < hijos.Count; i++) names.push_back(hijos[i].Nombre.str());
        return names;
    }
};

// Holds one section of each kind. "Notes" has no Ctrl and "Odd" names an unknown kind, so neither
// makes a controller. "Tick" becomes a script rather than a child.
const char* const MENU_COMPLETO =
    "[Menu]\nBanco(default)=bg.png\nZ=0\nAppName=Fixture title\n"
    "[Arrow]\nCtrl=cursor\nImg=HandPoint\n"
    "[Play]\nCtrl=BOTON\nPOS=(300,200)\nBanco(default)=btn.png\n"
    "[Logo]\nCtrl=LAYER\nPOS=(10,10,5)\nBanco(default)=logo.png\n"
    "[Tick]\nCtrl=SCRIPT\nEnabled=false\nScript(1)=\"Ticks=Ticks+1\"\n"
    "[Music]\nCtrl=CHECKBOX\n"
    "[Notes]\nText=no kind\n"
    "[Odd]\nCtrl=WHATEVER\n";

TEST_F(MenusTest, SectionsBecomeChildrenAndScripts) {
    // Set beforehand to check that building a menu clears the name of the pressed controller.
    Lst->NombreCtrlPulsado = "Old";
    CCtrlMenu* menu = MakeMenu(MENU_COMPLETO);
    EXPECT_EQ(Hijos(menu), (std::vector<std::string>{"Arrow", "Play", "Logo", "Music"}));
    EXPECT_NE(dynamic_cast<CCtrlCursor*>(Lst->BuscarCtrl("Arrow")), nullptr);
    EXPECT_NE(dynamic_cast<CCtrlBoton*>(Lst->BuscarCtrl("Play")), nullptr);
    EXPECT_NE(dynamic_cast<CCtrlIdle*>(Lst->BuscarCtrl("Logo")), nullptr);
    EXPECT_STREQ(Lst->NombreCursor.c_str(), "Arrow");
    ASSERT_EQ(menu->LstScripts.Count, 1);
    EXPECT_STREQ(menu->LstScripts[0].Name.c_str(), "Tick");
    EXPECT_STREQ(Lst->NombreCtrlPulsado.c_str(), "");
    // A menu answers 0 to both Wait and MSG_FINALIZADO from the manager.
    EXPECT_EQ(menu->Mensajes(MSG_COMANDO, CControlador::TextoAParam("Wait/"), Mgr), 0);
    EXPECT_EQ(menu->Mensajes(MSG_FINALIZADO, 0, Mgr), 0);

    // The children go with the menu.
    Lst->EliminarCtrl(menu);
    EXPECT_EQ(Lst->BuscarCtrl("Play"), nullptr);
    EXPECT_EQ(Lst->BuscarCtrl("Arrow"), nullptr);
}

TEST_F(MenusTest, WidgetKeywordsMakeTheirWidgets) {
    // The keywords match whatever their case is, as "checkbox" and "SelMatch" show.
    CCtrlMenu* menu = MakeMenu("[Menu]\nZ=0\n[A]\nCtrl=checkbox\n[B]\nCtrl=SELBOX\n[C]\nCtrl=SelMatch\n"
                               "[D]\nCtrl=ASTROLABIO\n[E]\nCtrl=TEXTEDIT\n");
    EXPECT_EQ(Hijos(menu), (std::vector<std::string>{"A", "B", "C", "D", "E"}));
    EXPECT_NE(dynamic_cast<CCtrlCheckBox*>(Lst->BuscarCtrl("A")), nullptr);
    EXPECT_NE(dynamic_cast<CCtrlSelBox*>(Lst->BuscarCtrl("B")), nullptr);
    EXPECT_NE(dynamic_cast<CCtrlSelMatch*>(Lst->BuscarCtrl("C")), nullptr);
    auto* dial = dynamic_cast<CCtrlAstrolabio*>(Lst->BuscarCtrl("D"));
    ASSERT_NE(dial, nullptr);
    // A dial made by a menu gets Z order 300 and starts on image 4.
    EXPECT_EQ(dial->ZOrder, 300);
    EXPECT_EQ(dial->Actual, 4);
    EXPECT_NE(dynamic_cast<CCtrlTextEdit*>(Lst->BuscarCtrl("E")), nullptr);
}

TEST_F(MenusTest, AppNameIsTheWindowCaption) {
    SDL_WM_SetCaption("before", "before");
    MakeMenu("[Menu]\nZ=0\n", "plain.TRAMOVELA");
    char* title = nullptr;
    char* icon = nullptr;
    SDL_WM_GetCaption(&title, &icon);
    EXPECT_STREQ(title, "before");  // an empty AppName keeps the caption

    MakeMenu(MENU_COMPLETO);
    SDL_WM_GetCaption(&title, &icon);
    EXPECT_STREQ(title, "Fixture title");
    // AppName sets both the window title and the icon name.
    EXPECT_STREQ(icon, "Fixture title");
}

// The background and the button are drawn where the file puts them, the button above.
TEST_F(MenusTest, ShowsItsBackgroundAndWidgets) {
    Image("bg.png", 800, 600, 0x204060);
    Image("btn.png", 100, 40, 0xFFCC00);
    Image("logo.png", 50, 20, 0x00FF00);
    MakeMenu(MENU_COMPLETO);
    // The pointer is kept off both the button and the logo.
    SDL_WarpMouse(700, 500);
    Frames(1);
    EXPECT_TRUE(Near(ScreenRGB(5, 5), 0x204060));
    // The 100x40 button at (300,200) covers x 300 to 399 and y 200 to 239, so the pixel at
    // (400,240) shows the background.
    EXPECT_TRUE(Near(ScreenRGB(301, 201), 0xFFCC00));
    EXPECT_TRUE(Near(ScreenRGB(399, 239), 0xFFCC00));
    EXPECT_TRUE(Near(ScreenRGB(400, 240), 0x204060));
    EXPECT_TRUE(Near(ScreenRGB(11, 11), 0x00FF00));
}

TEST_F(MenusTest, AutoRunRunsAtOnceAndScriptSectionsWhileEnabled) {
    CCtrlMenu* menu = MakeMenu(
        "[Menu]\nScript.AutoRun(1)=\"Started=1\"\nScript.AutoRun(2)=\"Go=1\"\n"
        "[Tick]\nCtrl=SCRIPT\nEnabled=Go==1\nScript(1)=\"Ticks=Ticks+1\"\n"
        "[Once]\nCtrl=SCRIPT\nEnabled=Armed\nScript(1)=\"Armed=0\"\nScript(2)=\"Fired=Fired+1\"\n");
    // AutoRun is already queued when the constructor returns, before any frame runs.
    ASSERT_EQ(Mgr->LstScripts.Count, 1);
    EXPECT_STREQ(Mgr->ScriptAct().c_str(), "Menu.AutoRun");

    Frames(1);  // AutoRun runs; "Tick" is handed over in the same frame
    EXPECT_EQ(Lst->LstVariables.Get("Started"), 1);
    // "Once" fires a single time, because its first line clears Armed.
    Lst->LstVariables.Set("Armed", 1);
    Frames(4);
    EXPECT_EQ(Lst->LstVariables.Get("Ticks"), 4);
    EXPECT_EQ(Lst->LstVariables.Get("Fired"), 1);  // switched itself off

    Lst->LstVariables.Set("Go", 0);
    Frames(3);
    EXPECT_EQ(Lst->LstVariables.Get("Ticks"), 5);  // the one handed before Go fell
    EXPECT_EQ(menu->Update(), CTRL_CONTINUAR);     // a menu never ends itself
}

// A SCRIPT section that waits is not handed over again until its copy has ended: it resumes, and
// the stack stays as it is over 30 s of game time.
TEST_F(MenusTest, AScriptSectionThatWaitsResumesAndTheStackStaysFlat) {
    MakeMenu("[Menu]\n[Espera]\nCtrl=SCRIPT\nScript(1)=\"Delay(5)\"\nScript(2)=\"Vueltas=Vueltas+1\"\n");
    // Over 240 frames of 125 ms, the deepest the manager's stack gets is one script.
    EXPECT_EQ(PilaMaxima(Mgr->LstScripts, 240), 1);
    EXPECT_EQ(Lst->LstVariables.Get("Vueltas"), 34);  // a turn every 7 frames, as in a chapter
}

// A full controller list takes no more widgets: the menu stops making them.
TEST_F(MenusTest, AFullListTakesNoMoreChildren) {
    while (Lst->NumControladores < MAXCONTROLADORES - 3) Lst->InsertarCtrl(new ProbeControlador("Filler"));
    CCtrlMenu* menu = MakeMenu(
        "[Menu]\n[A]\nCtrl=BOTON\n[B]\nCtrl=BOTON\n[C]\nCtrl=BOTON\n[D]\nCtrl=LAYER\n"
        "[S]\nCtrl=SCRIPT\nScript(1)=\"X=1\"\n");
    // The menu takes one slot, A and B take the other two, and C and D are dropped. S still
    // becomes a script, because scripts take no controller slot.
    EXPECT_EQ(Lst->NumControladores, MAXCONTROLADORES);
    EXPECT_EQ(Hijos(menu), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(menu->LstScripts.Count, 1);
    Frames(2);
    EXPECT_EQ(Lst->LstVariables.Get("X"), 1);
}

}  // namespace
