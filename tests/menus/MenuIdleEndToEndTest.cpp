// Menu layers are idle elements: the engine runs a fixture menu whose scripts drive its layers
// with the idle-element keywords and save what they observed.
#include <gtest/gtest.h>

#include <string>

#include "EndToEnd.h"

namespace {

TEST(MenuIdleEndToEnd, LayersFollowTheIdleKeywordsAndComeBackAsTheyWereLeft) {
    FixtureGame game("menu_idle");
    game.Copy(std::string(ENGINE_TEST_GAMES_DIR) + "/menu_idle", ".");
    EngineRun run = game.Run(30.0);
    ASSERT_FALSE(run.TimedOut);
    ASSERT_EQ(run.Status, 0) << run.Stderr;
    EXPECT_EQ(run.Stderr, "");

    const std::string saved = game.Read("saved/idle.sav");
    auto has = [&](const std::string& line) { return saved.find("\n" + line + "\n") != std::string::npos; };
    // What the layers recorded for themselves.
    EXPECT_TRUE(has("Start.IDLE_A.Visible=false")) << saved;
    EXPECT_TRUE(has("Start.IDLE_B.Mode=Repeat")) << saved;
    EXPECT_TRUE(has("Start.IDLE_B.Image=3")) << saved;
    // The play-once reported its end; "Wait" after it answered at once. The wait on the resting
    // layer came back when another script had played it once.
    EXPECT_TRUE(has("LoopedC=1")) << saved;
    EXPECT_TRUE(has("WaitedC=1")) << saved;
    EXPECT_TRUE(has("WaitedD=1")) << saved;
    // Made again, B shows its image "3"; A, still hidden, counts its play-once as over.
    EXPECT_TRUE(has("LoopedAgainB=1")) << saved;
    EXPECT_TRUE(has("LoopedAgainA=1")) << saved;
    EXPECT_TRUE(has("ReadyA=1")) << saved;
}

}  // namespace
