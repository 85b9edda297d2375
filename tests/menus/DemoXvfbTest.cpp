// The bundled demo in a real X window: a virtual X server, the engine on its x11 driver, a
// screenshot read back, and a click made with xdotool.
#include <gtest/gtest.h>

#include <SDL/SDL.h>
#include <SDL/SDL_image.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "EndToEnd.h"
#include "XvfbSession.h"

namespace {

namespace fs = std::filesystem;

class DemoXvfbTest : public ::testing::Test {
protected:
    XvfbSession X;
    ChildProcess Engine;
    std::string LogServidor;

    void SetUp() override {
        ASSERT_TRUE(EngineProgramBuilt());
        if (const char* missing = MissingXTool()) GTEST_SKIP() << missing << " is not installed";
        // Kept when the test fails.
        LogServidor = std::string(ENGINE_TEST_WORK_DIR) + "/xvfb-" + std::to_string(getpid()) + ".log";
        ASSERT_TRUE(X.Start(LogServidor)) << "the X server did not start on a display a client can reach";
    }
    void TearDown() override {
        Engine.Stop();
        if (!HasFailure() && !LogServidor.empty()) {
            fs::remove(LogServidor);
            fs::remove(fs::path(LogServidor).replace_extension(".bmp"));
            fs::remove(fs::path(LogServidor).replace_extension(".pointer"));
        }
    }
};

TEST_F(DemoXvfbTest, ShowsTheMainMenuAndExitEndsTheProgram) {
    const std::string demo = std::string(ENGINE_SOURCE_DIR) + "/demo";
    FixtureGame game("demo_xvfb");
    for (const char* part : {"game.cfg", "Init.TRAMOVELA", "resources"})
        game.Copy(demo + "/" + part, part);

    SDL_Surface* fondo = IMG_Load((demo + "/resources/common/images/menu_bg.png").c_str());
    SDL_Surface* salir = IMG_Load((demo + "/resources/es/images/btn_exit.png").c_str());
    SDL_Surface* jugar = IMG_Load((demo + "/resources/es/images/btn_play.png").c_str());
    ASSERT_TRUE(fondo && salir && jugar);

    // The mouse away from the buttons, so they show their idle images; the intro video plays first.
    ASSERT_TRUE(X.MoveTo(20, 580));
    ASSERT_TRUE(X.StartEngine(Engine, game.Dir(), "stderr.txt")) << game.Read("stderr.txt");
    auto menu = [&](SDL_Surface* s) {
        return NearColour(PixelRGB(s, 5, 5), PixelRGB(fondo, 5, 5)) &&
               NearColour(PixelRGB(s, 320, 462), PixelRGB(salir, 20, 32));
    };
    ASSERT_TRUE(X.WaitForScreen(menu, 40, &Engine)) << "the main menu never showed\n" << game.Read("stderr.txt");
    SDL_Surface* shot = X.Screenshot();
    ASSERT_NE(shot, nullptr);
    EXPECT_TRUE(NearColour(PixelRGB(shot, 790, 590), PixelRGB(fondo, 790, 590)));
    EXPECT_TRUE(NearColour(PixelRGB(shot, 400, 445), PixelRGB(salir, 100, 15)));
    EXPECT_TRUE(NearColour(PixelRGB(shot, 320, 222), PixelRGB(jugar, 20, 32)));
    EXPECT_TRUE(NearColour(PixelRGB(shot, 299, 462), PixelRGB(fondo, 299, 462)));  // left of the button
    SDL_FreeSurface(shot);
    SDL_FreeSurface(fondo);
    SDL_FreeSurface(salir);
    SDL_FreeSurface(jugar);
    // The window carries the start menu's AppName.
    EXPECT_TRUE(X.Xdotool({"search", "--name", "Lumo's Island"}));

    ASSERT_TRUE(X.Click(400, 462));
    EXPECT_TRUE(Engine.EndsCleanly(20)) << game.Read("stderr.txt");
}

// Escape skips the demo's intro: the demo's main menu opened by a start file of the test's own.
// The copy of the menu marks the moment it starts the four-second clip, and the start file the
// moment the menu's script has gone on after it. Escape is pressed over and over from the start,
// so the clip is stopped soon after it begins. smpeg plays the clip by the wall clock, so only
// a stopped clip lets the script go on sooner than four seconds after the mark.
TEST_F(DemoXvfbTest, EscapeSkipsTheIntro) {
    const std::string demo = std::string(ENGINE_SOURCE_DIR) + "/demo";
    FixtureGame game("demo_xvfb_escape");
    game.Copy(demo + "/game.cfg", "game.cfg");
    game.Copy(demo + "/resources", "resources");
    game.Copy(std::string(ENGINE_TEST_GAMES_DIR) + "/demo_main_menu/Init.TRAMOVELA", "Init.TRAMOVELA");
    // The menu is opened once here, so the line that remembers the intro is free for the mark.
    const std::string menuFile = "resources/common/menus/main.TRAMOVELA";
    std::string menu = game.Read(menuFile);
    const std::string remembers = "=\"IntroSeen=1\"";
    size_t at = menu.find(remembers);
    ASSERT_NE(at, std::string::npos) << menu;
    menu.replace(at, remembers.size(), "=\"Config.Save(playing.cfg)\"");
    game.Write(menuFile, menu);

    ASSERT_TRUE(X.StartEngine(Engine, game.Dir(), "stderr.txt")) << game.Read("stderr.txt");
    ::testing::AssertionResult escape = ::testing::AssertionSuccess();
    ASSERT_TRUE(WaitUntil(
        [&] {
            escape = X.Key("Escape");
            return !escape || game.Exists("saved/after.cfg");
        },
        30, &Engine))
        << game.Read("stderr.txt");
    ASSERT_TRUE(escape);
    EXPECT_TRUE(Engine.EndsCleanly(20)) << game.Read("stderr.txt");
    ASSERT_TRUE(game.Exists("saved/playing.cfg"));
    auto held = fs::last_write_time(game.PathOf("saved/after.cfg")) - fs::last_write_time(game.PathOf("saved/playing.cfg"));
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(held).count(), 3500);
}

}  // namespace
