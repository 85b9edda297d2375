// The demo game in a real window under Xvfb: a name typed with xdotool into the options' text
// entry goes into a game saved in slot 1, and after a restart the Load/Save screen shows slot 1
// occupied. Skipped where Xvfb, xdotool or ImageMagick's import are missing.
#include <gtest/gtest.h>

#include <SDL/SDL.h>
#include <SDL/SDL_image.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "EndToEnd.h"

namespace fs = std::filesystem;

namespace {

bool EnRuta(const char* programa) {
    const char* path = getenv("PATH");
    std::string resto = path ? path : "";
    size_t inicio = 0;
    while (inicio <= resto.size()) {
        size_t fin = resto.find(':', inicio);
        if (fin == std::string::npos) fin = resto.size();
        fs::path candidato = fs::path(resto.substr(inicio, fin - inicio)) / programa;
        if (access(candidato.c_str(), X_OK) == 0) return true;
        inicio = fin + 1;
    }
    return false;
}

void Dormir(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

bool Esperar(const std::function<bool()>& condicion, int ms) {
    auto limite = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < limite) {
        if (condicion()) return true;
        Dormir(100);
    }
    return condicion();
}

// A child process, killed and reaped when the object goes.
// A child process, killed and reaped when the object goes.
class Proceso {
public:
    Proceso() = default;
    Proceso(const Proceso&) = delete;
    Proceso& operator=(const Proceso&) = delete;
    ~Proceso() { Parar(); }

    // argv[0] is the program; env entries are "NAME=value"; stdout and stderr go to logPath;
    // keepFd, when not -1, stays open in the child.
    void Lanzar(const std::vector<std::string>& argv, const std::vector<std::string>& env, const std::string& logPath,
                int keepFd = -1) {
        Id = fork();
        if (Id != 0) return;
        for (const std::string& e : env) putenv(strdup(e.c_str()));
        int out = open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out >= 0) {
            dup2(out, 1);
            dup2(out, 2);
        }
        for (int fd = 3; fd < 256; fd++)
            if (fd != keepFd) close(fd);
        if (chdir("/") != 0) _exit(126);
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    bool Vivo() const { return Id > 0 && waitpid(Id, nullptr, WNOHANG) == 0; }
    pid_t Pid() const { return Id; }
    void Parar() {
        if (Id <= 0) return;
        kill(Id, SIGKILL);
        waitpid(Id, nullptr, 0);
        Id = -1;
    }

private:
    pid_t Id = -1;
};

class SaveSlotWindowTest : public ::testing::Test {
protected:
    Proceso Xvfb;
    std::string Display;
    std::unique_ptr<FixtureGame> Game;

    void SetUp() override {
#ifndef ENGINE_PROGRAM
        GTEST_SKIP() << "the engine program is not built";
#endif
        if (!EnRuta("Xvfb") || !EnRuta("xdotool") || !EnRuta("import")) GTEST_SKIP() << "Xvfb, xdotool or import missing";
        Game = std::make_unique<FixtureGame>("save_slot_window");
        const std::string demo = std::string(ENGINE_SOURCE_DIR) + "/demo";
        for (const char* part : {"game.cfg", "Init.TRAMOVELA", "resources"}) Game->Copy(demo + "/" + part, part);
        // A display number of our own, away from the low numbers that servers choosing for
        // themselves (-displayfd) race for: the server must hold the display's lock file itself.
        for (int n = 400 + getpid() % 400, intento = 0; intento < 20; n++, intento++)
            if (ArrancarServidor(n)) return;
        FAIL() << "the X server did not start: " << Game->Read("xvfb.log");
    }

    bool ArrancarServidor(int n) {
        std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
        if (fs::exists(lock)) return false;
        Display = ":" + std::to_string(n);
        Xvfb.Lanzar({"Xvfb", Display, "-screen", "0", "800x600x24", "-nolisten", "tcp"}, {}, Game->PathOf("xvfb.log"));
        bool nuestro = Esperar(
            [&] {
                std::ifstream in(lock);
                long pid = 0;
                return Xvfb.Vivo() && (in >> pid) && pid == (long)Xvfb.Pid() && X("xdotool getmouselocation") == 0;
            },
            10000);
        if (!nuestro) Xvfb.Parar();
        return nuestro;
    }

    void IniciarMotor(Proceso& motor) {
#ifdef ENGINE_PROGRAM
        fs::path programa = Game->PathOf("engine");
        fs::remove(programa);
        fs::create_symlink(ENGINE_PROGRAM, programa);
        motor.Lanzar({programa.string()},
                     {"DISPLAY=" + Display, "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy", "ASAN_OPTIONS=detect_leaks=0"},
                     Game->PathOf("engine.log"));
#else
        (void)motor;
#endif
    }

    int X(const std::string& args) {
        std::string orden = "DISPLAY=" + Display + " " + args + " >/dev/null 2>&1";
        return system(orden.c_str());
    }
    void Click(int x, int y) {
        X("xdotool mousemove " + std::to_string(x) + " " + std::to_string(y));
        Dormir(300);
        X("xdotool click 1");
        Dormir(500);
    }

    // The screen as a surface (the caller frees it), or null.
    SDL_Surface* Captura() {
        std::string bmp = Game->PathOf("screen.bmp");
        fs::remove(bmp);
        if (X("import -window root BMP3:" + bmp) != 0) return nullptr;
        return SDL_LoadBMP(bmp.c_str());
    }
    static Uint32 Pixel(SDL_Surface* s, int x, int y) {
        const Uint8* p = (const Uint8*)s->pixels + y * s->pitch + x * s->format->BytesPerPixel;
        Uint32 v = 0;
        memcpy(&v, p, s->format->BytesPerPixel);
        Uint8 r, g, b;
        SDL_GetRGB(v, s->format, &r, &g, &b);
        return (Uint32)r << 16 | (Uint32)g << 8 | b;
    }
    // Pixels of the slots' text colour (43, 58, 103) in a rectangle.
    static int Tinta(SDL_Surface* s, int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; y++)
            for (int x = x0; x < x1; x++) {
                Uint32 c = Pixel(s, x, y);
                int dr = (int)(c >> 16) - 43, dg = (int)((c >> 8) & 0xFF) - 58, db = (int)(c & 0xFF) - 103;
                if (dr * dr + dg * dg + db * db < 40 * 40) n++;
            }
        return n;
    }
    // Waits until the screen shows the background image of a menu at two corners, pressing
    // Escape meanwhile when asked (it skips the intro video). A screen that shows its background
    // has been drawn, so its widgets know their sizes and take clicks.
    bool EsperarMenu(const char* fondo, bool escape = false) {
        std::string png = std::string(ENGINE_SOURCE_DIR) + "/demo/resources/common/images/" + fondo;
        SDL_Surface* esperado = IMG_Load(png.c_str());
        if (!esperado) return false;
        bool visto = Esperar(
            [&] {
                if (escape) X("xdotool key Escape");
                SDL_Surface* s = Captura();
                bool igual = s && Cerca(Pixel(s, 5, 5), Pixel(esperado, 5, 5)) &&
                             Cerca(Pixel(s, 790, 590), Pixel(esperado, 790, 590));
                if (s) SDL_FreeSurface(s);
                return igual;
            },
            60000);
        SDL_FreeSurface(esperado);
        return visto;
    }
    static bool Cerca(Uint32 a, Uint32 b) {
        for (int shift = 0; shift < 24; shift += 8)
            if (abs((int)((a >> shift) & 0xFF) - (int)((b >> shift) & 0xFF)) > 8) return false;
        return true;
    }
};

TEST_F(SaveSlotWindowTest, ANameTypedIntoTheEntryIsSavedInSlotOneAndShownAfterARestart) {
    {
        Proceso motor;
        IniciarMotor(motor);
        X("xdotool mousemove 400 300");
        ASSERT_TRUE(EsperarMenu("menu_bg.png", true)) << Game->Read("engine.log");
        Click(400, 382);  // Options
        ASSERT_TRUE(EsperarMenu("panel_bg.png"));
        Click(500, 476);  // the name entry takes the focus
        X("xdotool type --delay 150 Lumo");
        Click(400, 544);  // Back: saves the settings
        ASSERT_TRUE(EsperarMenu("menu_bg.png"));
        Click(400, 302);  // Load: the saved-games screen takes a checkpoint
        ASSERT_TRUE(EsperarMenu("loadsave_bg.png"));
        Click(170, 186);  // slot 1, empty
        Click(170, 362);  // Save
        ASSERT_TRUE(Esperar([&] { return Game->Exists("saved/slot1.sav"); }, 10000)) << Game->Read("engine.log");
        ASSERT_TRUE(motor.Vivo()) << Game->Read("engine.log");
    }
    std::string saved = Game->Read("saved/slot1.sav");
    EXPECT_NE(saved.find("Ctrl=SavedMatch"), std::string::npos) << saved;
    EXPECT_NE(saved.find("PlayerName=Lumo"), std::string::npos) << saved;

    Proceso motor;
    IniciarMotor(motor);
    X("xdotool mousemove 400 300");
    ASSERT_TRUE(EsperarMenu("menu_bg.png", true)) << Game->Read("engine.log");
    Click(400, 302);  // Load
    ASSERT_TRUE(EsperarMenu("loadsave_bg.png"));
    SDL_Surface* s = Captura();
    ASSERT_NE(s, nullptr);
    // Under slot 1 the level label and the date; under the empty slot 2 nothing of that colour.
    int uno = Tinta(s, 110, 223, 231, 265);
    int dos = Tinta(s, 340, 223, 461, 265);
    SDL_FreeSurface(s);
    EXPECT_GT(uno, 30);
    EXPECT_LT(dos, uno / 4);
    EXPECT_TRUE(motor.Vivo()) << Game->Read("engine.log");
}

}  // namespace
