#include "App.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <tuple>

#include "Audio.h"
#include "EndToEnd.h"
#include "IniFile.h"
#include "SDLTimer.h"

namespace {

TEST(App, GameDirectoryFromProgramPath) {
    EXPECT_EQ(CApp::GameDirectoryFromProgramPath("/opt/game/engine"), "/opt/game");
    EXPECT_EQ(CApp::GameDirectoryFromProgramPath("engine"), "./");
    EXPECT_EQ(CApp::GameDirectoryFromProgramPath(nullptr), "./");
    std::string longPath(5000, 'a');
    EXPECT_EQ(CApp::GameDirectoryFromProgramPath((longPath + "/engine").c_str()), longPath);
}

// Events pushed into SDL's queue land in the per-frame input record, which starts from zero.
TEST(App, ProcessSDLEventsFillsTheInputRecord) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0);
    ASSERT_NE(SDL_SetVideoMode(80, 60, 16, 0), nullptr);
    CApp app;
    SDL_Event event{};
    event.type = SDL_MOUSEBUTTONDOWN;
    event.button.button = SDL_BUTTON_LEFT;
    SDL_PushEvent(&event);
    event.type = SDL_MOUSEBUTTONUP;
    SDL_PushEvent(&event);
    event.button.button = SDL_BUTTON_MIDDLE;
    event.type = SDL_MOUSEBUTTONDOWN;
    SDL_PushEvent(&event);
    event = SDL_Event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = SDLK_a;
    SDL_PushEvent(&event);
    event.type = SDL_KEYUP;
    event.key.keysym.sym = SDLK_b;
    SDL_PushEvent(&event);
    event = SDL_Event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = 12;
    event.motion.y = 34;
    SDL_PushEvent(&event);

    ASSERT_TRUE(app.ProcessSDLEvents());
    const SInputInfo& input = *app.System.pInput;
    EXPECT_TRUE(input.IndLeftDown);
    EXPECT_TRUE(input.IndLeftUp);
    EXPECT_FALSE(input.IndRightDown);
    EXPECT_TRUE(input.IndKeyDown);
    EXPECT_TRUE(input.IndKeyUp);
    EXPECT_EQ(input.KeySym.sym, SDLK_b);
    EXPECT_EQ(input.MouseX, 12);
    EXPECT_EQ(input.MouseY, 34);

    ASSERT_TRUE(app.ProcessSDLEvents());  // a quiet frame starts from zero
    EXPECT_FALSE(input.IndLeftDown);
    EXPECT_EQ(input.MouseX, 0);

    event = SDL_Event{};
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
    EXPECT_FALSE(app.ProcessSDLEvents());
}

// The application registers its resource manager with readers, writers and sounds; once it is
// gone, none of them may reach it.
TEST(App, RegistrationsEndWithTheApplication) {
    std::filesystem::path dir = std::filesystem::path(ENGINE_TEST_WORK_DIR) / "App.Registrations";
    std::filesystem::create_directories(dir);
    {
        CApp app;
        EXPECT_FALSE(app.Init(dir.string().c_str(), "", "Init.TRAMOVELA"));  // no start file
        EXPECT_EQ(CIniFile::pMgrRecursos, &app.MgrRecursos);
        EXPECT_EQ(CAudio::GetMgrRecursos(), &app.MgrRecursos);
    }
    EXPECT_EQ(CIniFile::pMgrRecursos, nullptr);
    EXPECT_EQ(COutputIniFile::pMgrRecursos, nullptr);
    EXPECT_EQ(CAudio::GetMgrRecursos(), nullptr);
    EXPECT_FALSE(CAudio::AudioDisponible());
    CIniFile late("Init.TRAMOVELA");
    EXPECT_EQ(late.NumSections(), 0);
}

TEST(AppEndToEnd, StartUpFailuresNameTheirCause) {
    struct Case { const char* name; const char* startFile; const char* message; };
    const Case cases[] = {
        {"no_start_file", nullptr, "start file not found: Init.TRAMOVELA"},
        {"no_main", "[FILEINFO]\nOther=x\n", "no \"Main\""},
        {"no_ctrl", "[FILEINFO]\nMain=MAIN\n[MAIN]\nScene=x\n", "no \"Ctrl\""},
    };
    for (const Case& c : cases) {
        FixtureGame game(c.name);
        if (c.startFile) game.Write("Init.TRAMOVELA", c.startFile);
        EngineRun run = game.Run();
        EXPECT_FALSE(run.TimedOut) << c.name;
        EXPECT_EQ(run.Status, 1) << c.name;
        EXPECT_NE(run.Stderr.find(c.message), std::string::npos) << c.name << ": " << run.Stderr;
        EXPECT_EQ(std::count(run.Stderr.begin(), run.Stderr.end(), '\n'), 1) << run.Stderr;
    }
}


// Asked to end by SIGTERM (a logout, a process manager) or SIGINT (Ctrl+C), an idle menu ends
// cleanly every time: status 0, nothing on stderr, within a deadline. The signal comes at a
// random point of the running main loop, once the menu's AutoRun has written its mark. Each
// signal is tried by four games, one ctest case each, so they run side by side.
class AppEndToEndSignal : public ::testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(AppEndToEndSignal, EndsCleanlyWhenTerminatedOrInterrupted) {
    const int kVeces = 5;
    const auto [signal, juego] = GetParam();
    FixtureGame game(std::string("idle_menu_signals_") + sigabbrev_np(signal) + "_" + std::to_string(juego));
    game.Write("Init.TRAMOVELA",
               "[FILEINFO]\nMain=Start\n[Start]\nCtrl=MENU\nScript.AutoRun(1)=\"Config.Save(ready.cfg)\"\n");
    game.Write("game.cfg", "[LOG]\nLogLevel=2\n");
    for (int i = 0; i < kVeces; i++) {
        SCOPED_TRACE("run " + std::to_string(i));
        std::filesystem::remove(game.PathOf("saved/ready.cfg"));
        EngineRun run =
            game.RunThenQuit([&](int) { return game.Exists("saved/ready.cfg"); }, 15.0, nullptr, signal);
        EXPECT_TRUE(run.QuitSent) << "ended by itself: " << run.Stderr;
        EXPECT_FALSE(run.TimedOut) << "still running";
        EXPECT_EQ(run.Status, 0) << run.Stderr;
        EXPECT_EQ(run.Stderr, "");
    }
}

INSTANTIATE_TEST_SUITE_P(EachSignal, AppEndToEndSignal,
                         ::testing::Combine(::testing::Values(SIGTERM, SIGINT), ::testing::Range(0, 4)),
                         [](const ::testing::TestParamInfo<std::tuple<int, int>>& info) {
                             return std::string(sigabbrev_np(std::get<0>(info.param))) + "_" +
                                    std::to_string(std::get<1>(info.param));
                         });

}  // namespace
