// The bundled demo in a real X window: a virtual X server, the engine on its x11 driver, a
// screenshot read back, and a click made with xdotool.
#include <gtest/gtest.h>

#include <SDL/SDL.h>
#include <SDL/SDL_image.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "EndToEnd.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

bool EnElPath(const char* programa) {
    const char* path = getenv("PATH");
    std::string rest = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= rest.size()) {
        size_t end = rest.find(':', start);
        if (end == std::string::npos) end = rest.size();
        std::string candidate = rest.substr(start, end - start) + "/" + programa;
        if (access(candidate.c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}

// Starts a program with extra environment entries ("NAME=value"); stdout and stderr go to the
// given file (or /dev/null), and keepFd, when not -1, stays open in the child.
pid_t Lanzar(const std::vector<std::string>& args, const std::vector<std::string>& env, const std::string& log,
             int keepFd = -1) {
    pid_t pid = fork();
    if (pid != 0) return pid;
    for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
    int out = open(log.empty() ? "/dev/null" : log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out >= 0) {
        dup2(out, 1);
        dup2(out, 2);
    }
    for (int fd = 3; fd < 256; fd++)
        if (fd != keepFd) close(fd);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
}

// Waits for the process at most `seconds`; its exit status, or -1 when it did not end in time.
int Esperar(pid_t pid, double seconds) {
    auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
    int status = 0;
    while (Clock::now() < deadline) {
        if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return -1;
}

void Matar(pid_t pid) {
    if (pid <= 0) return;
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

class DemoXvfbTest : public ::testing::Test {
protected:
    pid_t Servidor = -1;
    pid_t Engine = -1;
    std::string Display;
    std::string LogServidor;

    void SetUp() override {
        for (const char* programa : {"Xvfb", "xdotool", "import"})
            if (!EnElPath(programa)) GTEST_SKIP() << programa << " is not installed";
        ASSERT_NO_FATAL_FAILURE(ArrancarServidor());
    }
    void TearDown() override {
        Matar(Engine);
        Matar(Servidor);
        if (!HasFailure() && !LogServidor.empty()) fs::remove(LogServidor);
    }

    // The server picks a free display and writes its number once it accepts clients.
    void ArrancarServidor() {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        // Kept when the test fails.
        LogServidor = std::string(ENGINE_TEST_WORK_DIR) + "/xvfb-" + std::to_string(getpid()) + ".log";
        // Only the abstract socket: with many servers started and killed side by side, a server
        // that takes over a stale lock can unlink the socket file of another live server, whose
        // clients then fail to connect; an abstract socket is bound by one server at a time and
        // leaves nothing behind.
        Servidor = Lanzar({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "800x600x24", "-nolisten",
                           "tcp", "-nolisten", "unix"},
                          {}, LogServidor, fds[1]);
        close(fds[1]);
        std::string number;
        char c;
        while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        ASSERT_FALSE(number.empty()) << "the X server did not start";
        Display = ":" + number;
        // A client must get through before the test goes on.
        bool listo = false;
        for (int i = 0; i < 50 && !listo; i++) {
            listo = X({"xdotool", "getmouselocation"}) == 0;
            if (!listo) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        ASSERT_TRUE(listo) << "no client can connect to the X server on " << Display;
    }

    int X(const std::vector<std::string>& args, const std::string& log = "") {
        std::vector<std::string> argv = args;
        pid_t pid = Lanzar(argv, {"DISPLAY=" + Display}, log);
        return Esperar(pid, 20);
    }

    SDL_Surface* Captura(const std::string& path) {
        if (X({"import", "-window", "root", path}) != 0) return nullptr;
        return IMG_Load(path.c_str());
    }
};

Uint32 Pixel(SDL_Surface* s, int x, int y) {
    SDL_LockSurface(s);
    const Uint8* p = (const Uint8*)s->pixels + y * s->pitch + x * s->format->BytesPerPixel;
    Uint32 raw = 0;
    memcpy(&raw, p, s->format->BytesPerPixel);
    SDL_UnlockSurface(s);
    Uint8 r, g, b;
    SDL_GetRGB(raw, s->format, &r, &g, &b);
    return (Uint32)r << 16 | (Uint32)g << 8 | b;
}

bool Cerca(Uint32 a, Uint32 b) {
    for (int shift = 0; shift < 24; shift += 8)
        if (abs((int)((a >> shift) & 0xFF) - (int)((b >> shift) & 0xFF)) > 8) return false;
    return true;
}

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

    Engine = Lanzar({game.PathOf("engine")},
                    {"DISPLAY=" + Display, "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy"}, game.PathOf("stderr.txt"));
    // The mouse away from the buttons, so they show their idle images; the intro video plays first.
    X({"xdotool", "mousemove", "20", "580"});
    SDL_Surface* shot = nullptr;
    bool menu = false;
    for (auto deadline = Clock::now() + std::chrono::seconds(40); !menu && Clock::now() < deadline;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        ASSERT_EQ(waitpid(Engine, nullptr, WNOHANG), 0) << game.Read("stderr.txt");
        if (shot) SDL_FreeSurface(shot);
        shot = Captura(game.PathOf("shot.png"));
        menu = shot && Cerca(Pixel(shot, 5, 5), Pixel(fondo, 5, 5)) &&
               Cerca(Pixel(shot, 320, 462), Pixel(salir, 20, 32));
    }
    ASSERT_TRUE(menu) << "the main menu never showed";
    EXPECT_TRUE(Cerca(Pixel(shot, 790, 590), Pixel(fondo, 790, 590)));
    EXPECT_TRUE(Cerca(Pixel(shot, 400, 445), Pixel(salir, 100, 15)));
    EXPECT_TRUE(Cerca(Pixel(shot, 320, 222), Pixel(jugar, 20, 32)));
    EXPECT_TRUE(Cerca(Pixel(shot, 299, 462), Pixel(fondo, 299, 462)));  // left of the button
    SDL_FreeSurface(shot);
    SDL_FreeSurface(fondo);
    SDL_FreeSurface(salir);
    SDL_FreeSurface(jugar);
    // The window carries the start menu's AppName.
    EXPECT_EQ(X({"xdotool", "search", "--name", "Lumo's Island"}), 0);

    EXPECT_EQ(X({"xdotool", "mousemove", "400", "462", "click", "1"}), 0);
    int status = Esperar(Engine, 20);
    if (status != -1) Engine = -1;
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

    Engine = Lanzar({game.PathOf("engine")},
                    {"DISPLAY=" + Display, "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy"}, game.PathOf("stderr.txt"));
    auto sigue = [&] {
        siginfo_t info{};
        return waitid(P_PID, Engine, &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == 0;
    };
    for (auto deadline = Clock::now() + std::chrono::seconds(30);
         !game.Exists("saved/after.cfg") && sigue() && Clock::now() < deadline;) {
        X({"xdotool", "key", "Escape"});
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    int status = Esperar(Engine, 20);
    if (status != -1) Engine = -1;
    EXPECT_EQ(status, 0) << game.Read("stderr.txt");
    ASSERT_TRUE(game.Exists("saved/before.cfg"));
    ASSERT_TRUE(game.Exists("saved/after.cfg"));
    auto held = fs::last_write_time(game.PathOf("saved/after.cfg")) - fs::last_write_time(game.PathOf("saved/before.cfg"));
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(held).count(), 3000);
#endif
}

}  // namespace
