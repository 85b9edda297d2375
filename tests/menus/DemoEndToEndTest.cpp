// The bundled demo run by the real engine program under the dummy drivers.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "EndToEnd.h"

namespace {

namespace fs = std::filesystem;

const std::string Demo = std::string(ENGINE_SOURCE_DIR) + "/demo";

void CopyDemo(const FixtureGame& game, bool withStartFile) {
    game.Copy(Demo + "/game.cfg", "game.cfg");
    game.Copy(Demo + "/resources", "resources");
    if (withStartFile) game.Copy(Demo + "/Init.TRAMOVELA", "Init.TRAMOVELA");
}

// Start-up, the intro clip, the main menu with its music, and the quit event of a closed window:
// during the intro (it starts some tenths of a second after launch and lasts four seconds) and
// in the main menu.
TEST(DemoEndToEnd, RunsUntilTheWindowIsClosedDuringTheIntroOrInTheMainMenu) {
    for (double quitAfter : {2.0, 7.0}) {
        FixtureGame game("demo_dummy");
        CopyDemo(game, true);
        EngineRun run = game.RunThenQuit(quitAfter, 30.0);
        EXPECT_TRUE(run.QuitSent) << quitAfter << ": ended before it was told to quit: " << run.Stderr;
        EXPECT_FALSE(run.TimedOut) << quitAfter;
        EXPECT_EQ(run.Status, 0) << quitAfter << ": " << run.Stderr;
        EXPECT_EQ(run.Stderr, "") << quitAfter;
    }
}

// A start file of the test's own opens the demo's main menu the way the demo's start file does.
// The menu's AutoRun runs on top of the opening script at once and plays the four-second intro;
// the opening script goes on after it, marks the time with a settings file and ends the program.
TEST(DemoEndToEnd, TheMainMenuPlaysTheIntroAndAScriptExitEndsTheProgram) {
    FixtureGame game("demo_intro");
    CopyDemo(game, false);
    game.Write("Init.TRAMOVELA",
               "[FILEINFO]\nMain=Boot\n[Boot]\nCtrl=MENU\n"
               "Script.AutoRun(1)=\"MgrRecursos.SetIdioma(0,'es','common')\"\n"
               "Script.AutoRun(2)=\"MgrRecursos.SetIdioma(1,'es','common')\"\n"
               "Script.AutoRun(3)=\"Config.Save(before.cfg)\"\n"
               "Script.AutoRun(4)=\"InsertCtrlFromIniFile(/menus/main.TRAMOVELA)\"\n"
               "Script.AutoRun(5)=\"Config.Save(after.cfg)\"\n"
               "Script.AutoRun(6)=\"exit\"\n");
    EngineRun run = game.Run(30.0);
    ASSERT_FALSE(run.TimedOut);
    EXPECT_EQ(run.Status, 0) << run.Stderr;
    EXPECT_EQ(run.Stderr, "");
    ASSERT_TRUE(game.Exists("saved/before.cfg"));
    ASSERT_TRUE(game.Exists("saved/after.cfg"));
    auto held = fs::last_write_time(game.PathOf("saved/after.cfg")) - fs::last_write_time(game.PathOf("saved/before.cfg"));
    EXPECT_GE(std::chrono::duration_cast<std::chrono::milliseconds>(held).count(), 3500);
}

}  // namespace
