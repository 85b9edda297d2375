#include <gtest/gtest.h>

#include <string>

#include "EndToEnd.h"

namespace {

// The engine starts a menu from the start file; its AutoRun works out variables, waits for a
// SCRIPT section to fire once and ends the program, which exits cleanly only when all of that
// came out right (otherwise it runs on until it is killed).
TEST(MenuEndToEnd, AMenuWhoseAutoRunExitsEndsTheProgram) {
    FixtureGame game("menu_exit");
    game.Copy(std::string(ENGINE_TEST_GAMES_DIR) + "/menu_exit", ".");
    EngineRun run = game.Run(20.0);
    EXPECT_FALSE(run.TimedOut);
    EXPECT_EQ(run.Status, 0) << run.Stderr;
    // The fixture's own mistakes are reported, and change nothing.
    EXPECT_EQ(run.Stderr,
              "engine: warning: Init.TRAMOVELA, section [Ignored]: Ctrl=NOSUCHWIDGET is no kind of controller this "
              "engine makes; the section makes nothing\n");
}

}  // namespace
