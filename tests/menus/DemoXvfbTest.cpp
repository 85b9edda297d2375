// The bundled demo in a real X window: a virtual X server, the engine on its x11 driver, a
// screenshot read back, and a click made with xdotool.
#include <gtest/gtest.h>

#include <SDL/SDL.h>
#include <SDL/SDL_image.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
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
// moment the menu's script has gone on after it. Once the program holds the clip open, Escape is
// pressed over and over, so the clip is stopped soon after it begins. smpeg plays the clip by the
// wall clock, so only a stopped clip lets the script go on sooner than four seconds after the
// mark; a clip that never plays fails the wait for it.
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
    ASSERT_TRUE(WaitUntil([&] { return Engine.HoldsOpen("/video/intro.mpg"); }, 30, &Engine))
        << "the intro never played\n" << game.Read("stderr.txt");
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

// The name typed in Options is kept: Back writes it into the settings file, it shows on the main
// menu's plate and in Options again after a game was played, and after the program starts
// again. A name shows as black letters inside the white of the plate or of the field.
TEST_F(DemoXvfbTest, TheNameTypedInOptionsIsKeptAndShownOnTheMainMenu) {
    const std::string demo = std::string(ENGINE_SOURCE_DIR) + "/demo";
    FixtureGame game("demo_xvfb_name");
    for (const char* part : {"game.cfg", "Init.TRAMOVELA", "resources"}) game.Copy(demo + "/" + part, part);
    const auto letters = [](SDL_Surface* s, int y) {
        int dark = 0;
        for (int py = y; py < y + 36; py++)
            for (int px = 440; px < 740; px++) {
                Uint32 c = PixelRGB(s, px, py);
                dark += ((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF) < 150;
            }
        return dark;
    };
    const std::string options = demo + "/resources/es/images/title_options.png";
    // The main menu, told by its Play button, over which the pointer never rests while it is looked for.
    const std::string play = demo + "/resources/es/images/btn_play.png";
    const auto mainMenu = [&](SDL_Surface* s) { return ShowsImage(s, play, 300, 190); };
    const auto inOptions = [&](SDL_Surface* s) { return ShowsImage(s, options, 150, 15); };
    const auto plateNamed = [&](SDL_Surface* s) { return mainMenu(s) && letters(s, 530) > 40; };
    const auto fieldNamed = [&](SDL_Surface* s) { return inOptions(s) && letters(s, 458) > 40; };
    const auto start = [&]() {
        ::testing::AssertionResult started = X.StartEngine(Engine, game.Dir(), "stderr.txt");
        ::testing::AssertionResult key = ::testing::AssertionSuccess();
        if (started) started = X.WaitForScreen([&](SDL_Surface* s) { return (key = X.Key("Escape")) && mainMenu(s); }, 40, &Engine);
        if (!key) return key;
        return started;
    };
    const auto clickUntil = [&](int x, int y, const std::function<bool(SDL_Surface*)>& test) {
        ::testing::AssertionResult clicked = X.Click(x, y);
        if (!clicked) return clicked;
        return X.WaitForScreen(test, 30, &Engine);
    };

    ASSERT_TRUE(X.MoveTo(20, 580));
    ASSERT_TRUE(start()) << "the main menu never showed\n" << game.Read("stderr.txt");
    ASSERT_TRUE(clickUntil(400, 382, inOptions)) << "Options never showed";
    ASSERT_TRUE(clickUntil(500, 476, [&](SDL_Surface* s) { return letters(s, 458) > 0; })) << "no caret in the field";
    ASSERT_TRUE(X.Xdotool({"type", "--delay", "200", "Ana"}));
    ASSERT_TRUE(X.WaitForScreen([&](SDL_Surface* s) { return letters(s, 458) > 100; }, 10, &Engine));
    ASSERT_TRUE(clickUntil(400, 544, plateNamed)) << "the main menu shows no name";
    EXPECT_NE(game.Read("saved/settings.cfg").find("\nPlayerName=Ana\n"), std::string::npos) << game.Read("saved/settings.cfg");

    // A game played and left by the in-game menu's Exit.
    const auto lumo = [](SDL_Surface* s) {
        int shirt = 0;
        for (int y = 300; y < 470; y++)
            for (int x = 0; x < 800; x++) shirt += NearColour(PixelRGB(s, x, y), 0xFF9F1C);
        return shirt > 100;
    };
    ASSERT_TRUE(clickUntil(400, 222, lumo)) << "Play started no game";
    const auto inGameMenu = [](SDL_Surface* s) { return NearColour(PixelRGB(s, 400, 540), 0xFFF8E7); };
    ::testing::AssertionResult menu = ::testing::AssertionFailure();
    for (int i = 0; i < 10 && !menu; i++) menu = clickUntil(765, 560, inGameMenu);
    ASSERT_TRUE(menu) << "the in-game menu never showed";
    // Exit asks whether to leave what is not saved; Yes leads to the main menu.
    const auto asked = [](SDL_Surface* s) { return NearColour(PixelRGB(s, 152, 420), 0x2B3A67); };
    ASSERT_TRUE(clickUntil(170, 492, asked)) << "Exit did not ask";
    ASSERT_TRUE(clickUntil(510, 500, plateNamed)) << "back on the main menu, the plate shows no name";
    ASSERT_TRUE(clickUntil(400, 382, fieldNamed)) << "Options shows no name after the game";
    ASSERT_TRUE(clickUntil(400, 544, plateNamed));

    // The program started again.
    Engine.Stop();
    ASSERT_TRUE(X.MoveTo(20, 580));
    ASSERT_TRUE(start()) << "the main menu never showed again\n" << game.Read("stderr.txt");
    EXPECT_TRUE(X.WaitForScreen(plateNamed, 10, &Engine)) << "the name was not kept from one start to the next";
    EXPECT_TRUE(clickUntil(400, 382, fieldNamed)) << "Options shows no name after a new start";
}

}  // namespace
