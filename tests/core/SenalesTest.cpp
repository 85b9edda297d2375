// The signals the engine takes: SIGTERM and SIGINT end it, and do so even while its set-up waits
// inside a library; SIGPIPE and SIGXFSZ only fail the write they come from; a signal the program
// was started to ignore stays ignored.
#include <gtest/gtest.h>
#include <signal.h>

#include <SDL/SDL.h>

#include <filesystem>
#include <string>

#include "App.h"
#include "EndToEnd.h"
#include "JuegosDePrueba.h"
#include "XvfbSession.h"

namespace {

void (*Manejador(int senal))(int) {
    struct sigaction actual {};
    sigaction(senal, nullptr, &actual);
    return actual.sa_handler;
}

// SDL sets a handler of its own for SIGINT and SIGTERM where it finds none when its video starts;
// the engine's, set before, stays.
TEST(Senales, TheEnginesOwnHandlerTakesTheEndSignalsAndWriteSignalsAreIgnored) {
    for (int senal : {SIGTERM, SIGINT, SIGPIPE, SIGXFSZ}) signal(senal, SIG_DFL);
    CApp::EncargarSenales();
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    EXPECT_EQ(Manejador(SIGTERM), &CApp::AlPedirFin);
    EXPECT_EQ(Manejador(SIGINT), &CApp::AlPedirFin);
    EXPECT_EQ(Manejador(SIGPIPE), SIG_IGN);
    EXPECT_EQ(Manejador(SIGXFSZ), SIG_IGN);
    SDL_Quit();
}

TEST(Senales, ASignalTheProgramWasStartedToIgnoreStaysIgnored) {
    signal(SIGTERM, SIG_DFL);
    signal(SIGINT, SIG_IGN);
    CApp::EncargarSenales();
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    EXPECT_EQ(Manejador(SIGINT), SIG_IGN);
    EXPECT_EQ(Manejador(SIGTERM), &CApp::AlPedirFin);
    SDL_Quit();
}

// Started with SIGINT ignored (as a program started in the background from a shell), the engine
// goes on after a SIGINT: a file it writes in every frame is written again, and then SIGTERM ends
// it cleanly.
TEST(SenalesEndToEnd, AnIgnoredSigintLeavesTheGameRunning) {
    FixtureGame game("ignored_sigint");
    game.Write("Init.TRAMOVELA", "[FILEINFO]\nMain=Start\n[Start]\nCtrl=MENU\n"
                                 "[Tick]\nCtrl=SCRIPT\nEnabled=1\nScript(1)=\"Config.Save(tick.cfg)\"\n");
    game.Start.IgnoredSignal = SIGINT;
    bool interrupted = false;
    EngineRun run = game.RunThenQuit(
        [&](int pid) {
            if (!game.Exists("saved/tick.cfg")) return false;
            if (interrupted) return true;  // written again after the SIGINT: still running
            kill(pid, SIGINT);
            std::filesystem::remove(game.PathOf("saved/tick.cfg"));
            interrupted = true;
            return false;
        },
        30.0);
    EXPECT_TRUE(interrupted);
    EXPECT_TRUE(run.QuitSent) << "ended before the SIGTERM: " << run.Stderr;
    EXPECT_FALSE(run.TimedOut);
    EXPECT_EQ(run.Status, 0) << run.Stderr;
}

// An end signal ends the program within two seconds even while a turn of its main loop is stuck
// in a long load: here a pak listing of a terabyte (a sparse file, all one line) that a script
// registers.
TEST(SenalesEndToEnd, AnEndSignalEndsTheProgramWithinTwoSecondsDuringALongLoad) {
    FixtureGame game("signal_during_a_long_load");
    game.Write("Init.TRAMOVELA",
               Menu({"Config.Save(loading.cfg)", "Paks.RegistrarArchivo(big)", "Config.Save(loaded.cfg)"}));
    game.Write("Paks/big.qzvlst", "");
    std::filesystem::resize_file(game.PathOf("Paks/big.qzvlst"), std::uintmax_t(1) << 40);
    for (int senal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(senal == SIGTERM ? "SIGTERM" : "SIGINT");
        std::filesystem::remove_all(game.PathOf("saved"));
        EngineRun run = game.RunThenQuit([&](int) { return game.Exists("saved/loading.cfg"); }, 20.0, nullptr, senal);
        EXPECT_TRUE(run.QuitSent);
        ASSERT_FALSE(run.TimedOut) << "still loading after the signal";
        EXPECT_LT(run.SecondsAfterQuit, 2.0);
        EXPECT_EQ(run.Status, 0) << run.Stderr;
        EXPECT_FALSE(game.Exists("saved/loaded.cfg"));
    }
}

// A second engine started on a display that another one holds in full screen waits inside its
// video set-up for as long as the first one runs. SIGTERM there ends it at once.
TEST(SenalesXvfbTest, ASignalDuringTheVideoSetUpEndsTheProgram) {
    ASSERT_TRUE(EngineProgramBuilt());
    if (const char* missing = MissingXTool()) GTEST_SKIP() << missing << " is not installed";
    const std::string idle = "[FILEINFO]\nMain=Start\n[Start]\nCtrl=MENU\n";
    FixtureGame first("setup_signal_first"), second("setup_signal_second");
    first.Write("Init.TRAMOVELA", idle);
    second.Write("Init.TRAMOVELA", idle);
    XvfbSession x;
    ASSERT_TRUE(x.Start(first.PathOf("xvfb.log"))) << "the X server did not start: " << first.Read("xvfb.log");
    ChildProcess holder, waiting;
    ASSERT_TRUE(x.StartEngine(holder, first.Dir()));
    const std::string program = second.PathOf("engine");
    std::filesystem::remove(program);
    std::filesystem::create_symlink(EngineProgramPath, program);
    waiting.Start({program},
                  {"DISPLAY=" + x.Display(), "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy", "ASAN_OPTIONS=detect_leaks=0"},
                  second.PathOf("engine.log"));
    // Its window is there once it has reached the set-up's wait for the display.
    ASSERT_TRUE(WaitUntil(
        [&] {
            x.Run({"sh", "-c", "xdotool search --onlyvisible --classname . > " + second.PathOf("windows.txt")});
            const std::string windows = second.Read("windows.txt");
            return std::count(windows.begin(), windows.end(), '\n') >= 2;
        },
        60, &waiting));
    ASSERT_TRUE(waiting.Running());
    ASSERT_TRUE(holder.Running());
    waiting.Signal(SIGTERM);
    EXPECT_EQ(waiting.Wait(5), 0) << second.Read("engine.log");
    EXPECT_TRUE(holder.Running());
}

}  // namespace
