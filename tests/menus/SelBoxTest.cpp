/*
 * Tests the selection-box widget: a menu section with three Box keys is built, and clicks are
 * checked against Index, the Language variable, cursor requests and where the marker image is
 * drawn after a Step.
 */
#include "SelBox.h"

#include "WidgetTestSupport.h"

namespace {

const Uint32 MARK = 0x00FF00;

class SelBoxTest : public WidgetTest {
protected:
    CCtrlSelBox* Make(const char* index) {
        // The marker is an 8 x 8 image in MARK, so ScreenRGB near a box's corner tells whether it
        // is drawn there.
        Image("mark.png", 8, 8, MARK);
        std::string body = std::string("[Lang]\nCtrl=SELBOX\nBanco(default)=mark.png\n"
                                       "Box(0)=(10, 10, 50, 50)\nBox(1)=(70,10,50,50)\nBox(2)=(130 ,10,50,50)\n"
                                       "Variable=Language\nIndex=") + index;
        return Insert(new CCtrlSelBox(Menu(body), "Lang"));
    }
};

TEST_F(SelBoxTest, ClickChoosesABoxWritesTheVariableAndMovesTheMarker) {
    CCtrlSelBox* box = Make("0");
    ASSERT_EQ(box->LstBoxes.Count, 2);  // a blank before a comma skips the key
    EXPECT_EQ(Var("Language"), 0);
    Step();
    EXPECT_TRUE(Near(ScreenRGB(12, 12), MARK));

    // The chosen box shows no cursor and ignores clicks.
    ClickAt(20, 20);
    EXPECT_TRUE(CursorRequests().empty());
    EXPECT_EQ(box->Index, 0);

    ClickAt(80, 20);
    EXPECT_EQ(box->Index, 1);
    EXPECT_EQ(Var("Language"), 1);
    EXPECT_EQ(CursorRequests(), std::vector<std::string>{"click"});
    Step();
    EXPECT_TRUE(Near(ScreenRGB(72, 12), MARK));
    EXPECT_FALSE(Near(ScreenRGB(12, 12), MARK));

    // x + w is outside the box.
    ClickAt(120, 20);
    EXPECT_EQ(box->Index, 1);
    EXPECT_EQ(Var("Language"), 1);
}

TEST_F(SelBoxTest, AnIndexThatNamesNoBoxDrawsNothing) {
    CCtrlSelBox* box = Make("7");
    Step();
    EXPECT_FALSE(InkBox(0).Any());
    EXPECT_EQ(Var("Language"), 7);
    // Box 0 is not the chosen box while Index is 7, so this click takes and moves Index to 0.
    ClickAt(20, 20);
    EXPECT_EQ(box->Index, 0);
}

}  // namespace
