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
    ASSERT_TRUE(ClickUntil(540, 380, TextBoxShown, 30)) << "Nilo said nothing";
    SDL_Surface* greeting = X.Screenshot();
    ASSERT_NE(greeting, nullptr);
    // Nilo's greeting, clicked away with the pointer in the middle of the screen: the choices come.
    ::testing::AssertionResult choices =
        ClickLineAwayUntil(400, 300, [&](SDL_Surface* s) { return Changed(s, greeting, 150, 50, 50) > 200; }, 5);
    SDL_FreeSurface(greeting);
    ASSERT_TRUE(choices) << "the choices never came";
    const std::string arrow = DEMO + "/resources/common/images/cursor_arrow.png";
    EXPECT_TRUE(WaitFor([&](SDL_Surface* s) { return TextBoxShown(s) && ShowsImage(s, arrow, 398, 298); }, 10))
        << "the choices wait and the pointer is no arrow";
}

}  // namespace
