/*
 * Tests a dial controller built from one section with ten image banks named "0" to "9". A command
 * text sent as MSG_COMANDO sets its target image from an expression. Before the first update the
 * dial jumps straight to the target. After that it moves one image at a time toward the target,
 * paced by frame time.
 */
#include "Dial.h"

#include "WidgetTestSupport.h"

namespace {

class DialTest : public WidgetTest {
protected:
    // Each bank gets a 4x4 image of its own grey, 0x010101 times (i+1), so no two banks share a
    // colour.
    CCtrlAstrolabio* Make() {
        std::string body = "[Dial]\nCtrl=ASTROLABIO\n";
        for (int i = 0; i <= 9; i++) {
            Image("d" + std::to_string(i) + ".png", 4, 4, 0x010101u * (Uint32)(i + 1));
            body += "Banco(" + std::to_string(i) + ")=d" + std::to_string(i) + ".png\n";
        }
        return Insert(new CCtrlAstrolabio(Menu(body), "Dial"));
    }
    // Wraps the text with TextoAParam and returns the controller's answer.
    intptr_t Send(CControlador* c, const char* text) { return c->Mensajes(MSG_COMANDO, CControlador::TextoAParam(text), nullptr); }
};

TEST_F(DialTest, JumpsBeforeItsFirstUpdateThenStepsEverySeventyMilliseconds) {
    CCtrlAstrolabio* dial = Make();
    EXPECT_EQ(dial->NombreImagen, "4");
    EXPECT_EQ(Send(dial, "Set/image=3+4"), 1);
    EXPECT_EQ(dial->NombreImagen, "7");
    EXPECT_EQ(dial->Actual, 7);

    Step(25);
    Lst->LstVariables.Set("Vol", 40);
    // Vol is 40, so the target is 4, three images below the 7 already shown.
    EXPECT_EQ(Send(dial, "Set/Image = Vol/10"), 1);
    std::vector<int> shown;
    for (int i = 0; i < 12; i++) {
        Step(25);
        shown.push_back(dial->Actual);
    }
    // One step at once, then one every third frame of 25 ms (0.07 s is not a whole frame count).
    EXPECT_EQ(shown, (std::vector<int>{6, 6, 6, 5, 5, 5, 4, 4, 4, 4, 4, 4}));
    EXPECT_EQ(dial->NombreImagen, "4");

    // Frames longer than the pause give one step per frame.
    Send(dial, "Set/image=6");
    // From 4 toward 6, each 200 ms frame moves one image: 5, then 6.
    Step(200);
    EXPECT_EQ(dial->Actual, 5);
    Step(200);
    EXPECT_EQ(dial->Actual, 6);
}

// Every text here answers 1, as does MSG_FINALIZADO, and the target stays at the 4 the dial
// started with.
TEST_F(DialTest, OtherMessagesChangeNothing) {
    CCtrlAstrolabio* dial = Make();
    for (const char* text : {"Get/image", "Set/visible=0", "Set/image", "Set", "", "Set/imagen=1", "set /image=1"})
        EXPECT_EQ(Send(dial, text), 1) << text;
    EXPECT_EQ(dial->Mensajes(MSG_FINALIZADO, 0, nullptr), 1);
    EXPECT_EQ(dial->Objetivo, 4);
}

}  // namespace
