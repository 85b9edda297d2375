// The bundled demo run by the real engine program under the dummy drivers.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "EndToEnd.h"
#include "XvfbSession.h"

namespace {

namespace fs = std::filesystem;

const std::string Demo = std::string(ENGINE_SOURCE_DIR) + "/demo";

void CopyDemo(const FixtureGame& game, bool withStartFile) {
    game.Copy(Demo + "/game.cfg", "game.cfg");
    game.Copy(Demo + "/resources", "resources");
    if (withStartFile) game.Copy(Demo + "/Init.TRAMOVELA", "Init.TRAMOVELA");
}

// Start-up, the intro clip, the main menu with its music, and the quit event of a closed window,
// both while the intro plays (its file is open) and a second after it has closed.
TEST(DemoEndToEnd, RunsUntilTheWindowIsClosedDuringTheIntroOrInTheMainMenu) {
    const std::string intro = "/video/intro.mpg";
    auto duringIntro = [&](int pid) { return HoldsOpen(pid, intro); };
    bool seen = false;
    std::chrono::steady_clock::time_point closed{};
    auto inMainMenu = [&](int pid) {
        bool open = HoldsOpen(pid, intro);
        if (open || !seen) {
            seen = seen || open;
            return false;
        }
        if (closed == std::chrono::steady_clock::time_point{}) closed = std::chrono::steady_clock::now();
        return std::chrono::steady_clock::now() - closed > std::chrono::seconds(1);
    };
    struct Case {
        const char* Name;
        std::function<bool(int)> QuitNow;
    };
    for (const Case& c : {Case{"during the intro", duringIntro}, Case{"in the main menu", inMainMenu}}) {
        FixtureGame game("demo_dummy");
        CopyDemo(game, true);
        EngineRun run = game.RunThenQuit(c.QuitNow, 30.0);
        EXPECT_TRUE(run.QuitSent) << c.Name << ": ended before it was told to quit: " << run.Stderr;
        EXPECT_FALSE(run.TimedOut) << c.Name;
        EXPECT_EQ(run.Status, 0) << c.Name << ": " << run.Stderr;
        EXPECT_EQ(run.Stderr, "") << c.Name;
    }
}

// The demo's main menu opened by a start file of the test's own: its intro holds the opening
// script for the clip's four seconds, and the script's exit ends the program.
TEST(DemoEndToEnd, TheMainMenuPlaysTheIntroAndAScriptExitEndsTheProgram) {
    FixtureGame game("demo_intro");
    CopyDemo(game, false);
    game.Copy(std::string(ENGINE_TEST_GAMES_DIR) + "/demo_main_menu/Init.TRAMOVELA", "Init.TRAMOVELA");
    EngineRun run = game.Run(30.0);
    ASSERT_FALSE(run.TimedOut);
    EXPECT_EQ(run.Status, 0) << run.Stderr;
    EXPECT_EQ(run.Stderr, "");
    ASSERT_TRUE(game.Exists("saved/before.cfg"));
    ASSERT_TRUE(game.Exists("saved/after.cfg"));
    auto held = fs::last_write_time(game.PathOf("saved/after.cfg")) - fs::last_write_time(game.PathOf("saved/before.cfg"));
    EXPECT_GE(std::chrono::duration_cast<std::chrono::milliseconds>(held).count(), 3500);
}

// The demo writes its log where its game.cfg says, and logs no mistake of its own: no warning and
// no error from the start to the main menu, whose intro it plays first. The copy of the main menu
// writes a file once its script has gone on past the intro: then the main menu runs, and the
// program is told to quit.
TEST(DemoEndToEnd, LogsNoWarningOrErrorUpToTheMainMenu) {
    FixtureGame game("demo_log");
    CopyDemo(game, true);
    const std::string menu = "resources/common/menus/main.TRAMOVELA";
    game.Write(menu, game.Read(menu) + "\n[zzReached]\nCtrl=SCRIPT\nEnabled=IntroSeen==1&&Reached!=1\n"
                                       "Script(1)=\"Reached=1\"\nScript(2)=\"Config.Save(reached.cfg)\"\n");
    bool intro = false;
    EngineRun run = game.RunThenQuit(
        [&](int pid) {
            intro = intro || HoldsOpen(pid, "/video/intro.mpg");
            return game.Exists("saved/reached.cfg");
        },
        30.0);
    EXPECT_TRUE(intro) << "the intro never played";
    EXPECT_TRUE(run.QuitSent) << "the main menu was never reached: " << run.Stderr;
    EXPECT_FALSE(run.TimedOut);
    EXPECT_EQ(run.Status, 0) << run.Stderr;
    EXPECT_EQ(run.Stderr, "");
    ASSERT_TRUE(game.Exists("engine.log"));
    std::string log = game.Read("engine.log");
    EXPECT_EQ(log.find("warning:"), std::string::npos) << log;
    EXPECT_EQ(log.find("error:"), std::string::npos) << log;
}

}  // namespace
