// The pointer while a dialogue's choices wait for the child's click, in a real window under
// Xvfb: away from the choices it is the ordinary arrow, not the busy ring, since the game waits
// for the child and is not busy. Over a card of the hand the pointer is the hand.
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

// Over a card of the hand, once the cards' question waits, the pointer is the hand that says
// "click here", not the talk bubble.
TEST_F(DemoAdventureXvfbTest, ThePointerOverAHandCardIsTheHand) {
    const std::string images = DEMO + "/resources/common/images/";
    const auto question = [](SDL_Surface* s) { return Find(s, 0xFFE400, 34, 8, 770, 102).Count > 100; };
    Box standing;
    ASSERT_TRUE(StartOnTheBeach(standing));
    ASSERT_TRUE(ClickUntil(770, 505, [](SDL_Surface* s) { return PicoSpeaks(s); }, 20)) << "the bottle opened no cards";
    ASSERT_TRUE(ClickLineAwayUntil(400, 130, question)) << "the cards' question never came";
    ASSERT_TRUE(MoveShown(217, 520));  // the first card of the hand
    const std::string hand = images + "cursor_hand.png", talk = images + "adv/cursor_talk.png";
    EXPECT_TRUE(WaitFor([&](SDL_Surface* s) { return ShowsImage(s, hand, 217 - 13, 520 - 1); }, 10))
        << "the pointer over a card is no hand";
    SDL_Surface* s = X.Screenshot();
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(ShowsImage(s, talk, 217 - 4, 520 - 4)) << "the talk bubble shows over the card";
    SDL_FreeSurface(s);
}

}  // namespace
