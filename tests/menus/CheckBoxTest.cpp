#include "CheckBox.h"

#include "MgrScripts.h"
#include "WidgetTestSupport.h"

namespace {

const Uint32 ON = 0xFF0000, OFF = 0x0000FF;

class CheckBoxTest : public WidgetTest {
protected:
    CCtrlCheckBox* Box = nullptr;

    void SetUp() override {
        WidgetTest::SetUp();
        Image("on.png", 40, 40, ON);
        Image("off.png", 40, 40, OFF);
        Box = Insert(new CCtrlCheckBox(Menu("[Music]\nCtrl=CHECKBOX\nPOS=(100,100)\n"
                                            "Banco(Enabled)=on.png\nBanco(Disabled)=off.png\nImg=Disabled\n"
                                            "Enabled=MusicOn\n"
                                            "Script.Enabled(1)=\"MusicOn=1\"\nScript.Disabled(1)=\"MusicOn=0\""),
                                       "Music"));
    }
};

TEST_F(CheckBoxTest, ShowsTheExpressionAndRunsTheScriptThatFlipsIt) {
    Lst->LstVariables.Set("MusicOn", 1);
    Step();
    EXPECT_EQ(Box->NombreImagen, "Enabled");
    EXPECT_TRUE(Near(ScreenRGB(120, 120), ON));

    // A click on the outer tenth does not count; inside, the "Disabled" script goes to the
    // manager, the cursor asks for "click" and the click stays for the controllers after it.
    ClickAt(104, 120);
    EXPECT_TRUE(Scripts.empty());
    EXPECT_TRUE(CursorRequests().empty());
    Pointer(120, 120);
    PushButton(SDL_MOUSEBUTTONDOWN);
    Drain();
    Lst->Update();
    EXPECT_TRUE(Input.IndLeftDown);
    EXPECT_EQ(Scripts, std::vector<std::string>{"Music.Disabled"});
    EXPECT_EQ(CursorRequests(), std::vector<std::string>{"click"});

    // The script's effect shows in the update after it ran.
    Lst->LstVariables.Set("MusicOn", 0);
    Step();
    EXPECT_EQ(Box->NombreImagen, "Disabled");
    EXPECT_TRUE(Near(ScreenRGB(120, 120), OFF));
    ClickAt(120, 120);
    EXPECT_EQ(Scripts.back(), "Music.Enabled");
}

TEST_F(CheckBoxTest, WithTheScriptManagerAClickFlipsTheVariable) {
    CCtrlMgrScripts::RegistrarFabrica();
    auto* mgr = new CCtrlMgrScripts();
    Lst->pMgrScripts = mgr;
    Lst->InsertarCtrl(mgr);
    Lst->LstVariables.Set("MusicOn", 1);
    Step();  // the image's size is known once it was drawn
    for (int expected : {0, 1}) {
        // The manager, later in the list, runs the script in the same pass; the image follows
        // in the next update.
        ClickAt(120, 120);
        ASSERT_EQ(Var("MusicOn"), expected);
        EXPECT_EQ(Box->NombreImagen, expected ? "Disabled" : "Enabled");
        Pointer(0, 0);
        Step();
        EXPECT_EQ(Box->NombreImagen, expected ? "Enabled" : "Disabled");
    }
}

}  // namespace
