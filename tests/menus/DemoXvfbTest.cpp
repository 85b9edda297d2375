// The bundled demo in a real X window: a virtual X server, the engine on its x11 driver, a
// screenshot read back, and a click made with xdotool.
#include <gtest/gtest.h>

#include <SDL/SDL.h>
#include <SDL/SDL_image.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "EndToEnd.h"
#include "XvfbSession.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

class DemoXvfbTest : public ::testing::Test {
protected:
    XvfbSession X;
    ChildProcess Engine;
    std::string LogServidor;

    void SetUp() override {
        if (const char* missing = MissingXTool()) GTEST_SKIP() << missing << " is not installed";
        // Kept when the test fails.
        LogServidor = std::string(ENGINE_TEST_WORK_DIR) + "/xvfb-" + std::to_string(getpid()) + ".log";
        ASSERT_TRUE(X.Start(LogServidor)) << "the X server did not start on a display a client can reach";
    }
    void TearDown() override {
        Engine.Stop();
        if (!HasFailure() && !LogServidor.empty()) fs::remove(LogServidor);
    }

    void StartEngine(FixtureGame& game) {
        Engine.Start({game.PathOf("engine")},
                     {"DISPLAY=" + X.Display(), "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy"},
                     game.PathOf("stderr.txt"));
    }
};

TEST_F(DemoXvfbTest, ShowsTheMainMenuAndExitEndsTheProgram) {
#ifndef ENGINE_PROGRAM
    GTEST_SKIP() << "the engine program is not built";
#else
    const std::string demo = std::string(ENGINE_SOURCE_DIR) + "/demo";
    FixtureGame game("demo_xvfb");
    for (const char* part : {"game.cfg", "Init.TRAMOVELA", "resources"})
        game.Copy(demo + "/" + part, part);
    fs::create_symlink(ENGINE_PROGRAM, game.PathOf("engine"));

    SDL_Surface* fondo = IMG_Load((demo + "/resources/common/images/menu_bg.png").c_str());
    SDL_Surface* salir = IMG_Load((demo + "/resources/es/images/btn_exit.png").c_str());
    SDL_Surface* jugar = IMG_Load((demo + "/resources/es/images/btn_play.png").c_str());
    ASSERT_TRUE(fondo && salir && jugar);

    StartEngine(game);
    // The mouse away from the buttons, so they show their idle images; the intro video plays first.
    X.Run({"xdotool", "mousemove", "20", "580"});
    SDL_Surface* shot = nullptr;
    bool menu = false;
    for (auto deadline = Clock::now() + std::chrono::seconds(40); !menu && Clock::now() < deadline;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        ASSERT_TRUE(Engine.Running()) << game.Read("stderr.txt");
        if (shot) SDL_FreeSurface(shot);
        shot = X.Screenshot(game.PathOf("shot.png"));
        menu = shot && NearColour(PixelRGB(shot, 5, 5), PixelRGB(fondo, 5, 5)) &&
               NearColour(PixelRGB(shot, 320, 462), PixelRGB(salir, 20, 32));
    }
    ASSERT_TRUE(menu) << "the main menu never showed";
    EXPECT_TRUE(NearColour(PixelRGB(shot, 790, 590), PixelRGB(fondo, 790, 590)));
    EXPECT_TRUE(NearColour(PixelRGB(shot, 400, 445), PixelRGB(salir, 100, 15)));
    EXPECT_TRUE(NearColour(PixelRGB(shot, 320, 222), PixelRGB(jugar, 20, 32)));
    EXPECT_TRUE(NearColour(PixelRGB(shot, 299, 462), PixelRGB(fondo, 299, 462)));  // left of the button
    SDL_FreeSurface(shot);
    SDL_FreeSurface(fondo);
    SDL_FreeSurface(salir);
    SDL_FreeSurface(jugar);
    // The window carries the start menu's AppName.
    EXPECT_EQ(X.Run({"xdotool", "search", "--name", "Lumo's Island"}), 0);

    EXPECT_EQ(X.Run({"xdotool", "mousemove", "400", "462", "click", "1"}), 0);
    int status = Engine.Wait(20);
    EXPECT_EQ(status, 0) << game.Read("stderr.txt");
#endif
}

// Escape skips the demo's intro: the demo's main menu opened by a start file of the test's own,
// which marks the time before and after the four-second clip. Escape is pressed over and over
// from the start, so the clip is stopped soon after it begins.
TEST_F(DemoXvfbTest, EscapeSkipsTheIntro) {
#ifndef ENGINE_PROGRAM
    GTEST_SKIP() << "the engine program is not built";
#else
    const std::string demo = std::string(ENGINE_SOURCE_DIR) + "/demo";
    FixtureGame game("demo_xvfb_escape");
    game.Copy(demo + "/game.cfg", "game.cfg");
    game.Copy(demo + "/resources", "resources");
    game.Copy(std::string(ENGINE_TEST_GAMES_DIR) + "/demo_main_menu/Init.TRAMOVELA", "Init.TRAMOVELA");
    fs::create_symlink(ENGINE_PROGRAM, game.PathOf("engine"));

    StartEngine(game);
    for (auto deadline = Clock::now() + std::chrono::seconds(30);
         !game.Exists("saved/after.cfg") && Engine.Running() && Clock::now() < deadline;) {
        X.Run({"xdotool", "key", "Escape"});
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    int status = Engine.Wait(20);
    EXPECT_EQ(status, 0) << game.Read("stderr.txt");
    ASSERT_TRUE(game.Exists("saved/before.cfg"));
    ASSERT_TRUE(game.Exists("saved/after.cfg"));
    auto held = fs::last_write_time(game.PathOf("saved/after.cfg")) - fs::last_write_time(game.PathOf("saved/before.cfg"));
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(held).count(), 3000);
#endif
}

}  // namespace
