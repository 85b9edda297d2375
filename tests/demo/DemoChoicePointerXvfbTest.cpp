// The pointer while a dialogue's choices wait for the child's click, in a real window under
// Xvfb: away from the choices it is the ordinary arrow, not the busy ring, since the game waits
// for the child and is not busy.
#include <gtest/gtest.h>

#include <SDL/SDL.h>

#include <string>

#include "DemoAdventureXvfb.h"

namespace {

TEST_F(DemoAdventureXvfbTest, ThePointerAwayFromWaitingChoicesIsTheArrow) {
    Box arrived;
    ASSERT_TRUE(StartInTheVillage(false, arrived));
    ASSERT_TRUE(ToNilosChoices());
    const std::string arrow = DEMO + "/resources/common/images/cursor_arrow.png";
    EXPECT_TRUE(WaitFor([&](SDL_Surface* s) { return TextBoxShown(s) && ShowsImage(s, arrow, 398, 298); }, 10))
        << "the choices wait and the pointer is no arrow";
}

}  // namespace
