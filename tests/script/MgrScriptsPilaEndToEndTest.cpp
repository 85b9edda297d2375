// The script stack run by the real engine program for good: a chapter section that waits, and a
// scene whose "autorun" goes to its own scene, go on turn after turn while the program's memory
// stays where it was. Every copy of their scripts carries lines that never run, so copies kept on
// the stack would show at once.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "EndToEnd.h"

namespace {

std::string Relleno(int primera, int lineas) {
    std::string texto;
    for (int i = 0; i < lineas; i++)
        texto += "Script(" + std::to_string(primera + i) + ")=\"Relleno=Relleno+" + std::to_string(i) + "\"\n";
    return texto;
}

// The count the game last saved in the sound volume of saved/cuenta.cfg; -1 before the first.
int Cuenta(const FixtureGame& game) {
    std::string cfg = game.Read("saved/cuenta.cfg");
    size_t sonido = cfg.find("[Sound]\nVolume=");
    return sonido == std::string::npos ? -1 : std::stoi(cfg.substr(sonido + 15)) - 100;
}

long RssKb(int pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string linea;
    while (std::getline(status, linea))
        if (linea.rfind("VmRSS:", 0) == 0) return std::stol(linea.substr(6));
    return -1;
}

TEST(PilaEndToEnd, WaitingSectionsAndScenesGoingToThemselvesRunInFlatMemory) {
    const std::string inicio =
        "[FILEINFO]\nMain=Start\n[Start]\nCtrl=CAPITULO\nMainScene=/aventura/playa.TRAMOVELA\n";
    // Saves the count each tenth turn.
    auto registro = [](const std::string& cuenta) {
        return "[Registro]\nCtrl=SCRIPT\nEnabled=" + cuenta + ">=Siguiente\nScript(1)=\"Siguiente=" + cuenta +
               "+10\"\nScript(2)=\"SoundSystem.SetVolume(100+" + cuenta + ")\"\nScript(3)=\"Config.Save(cuenta.cfg)\"\n";
    };
    const std::string escena = "[FILEINFO]\nMain=Playa\n[Playa]\nCtrl=ESCENA\n";
    struct Caso {
        const char* nombre;
        std::string init;
        std::string playa;
    };
    const Caso casos[] = {
        {"espera",
         inicio + "[Espera]\nCtrl=SCRIPT\nScript(1)=\"Delay(0)\"\nScript(2)=\"Vueltas=Vueltas+1\"\nScript(3)=\"IF(0==1)\"\n" +
             Relleno(4, 400) + "Script(404)=\"}\"\n" + registro("Vueltas"),
         escena},
        {"autorun",
         inicio + registro("Cambios"),
         escena + "[autorun]\nCtrl=SCRIPT\nScript(1)=\"Delay(0)\"\nScript(2)=\"Cambios=Cambios+1\"\n"
                  "Script(3)=\"IF(0==1)\"\n" + Relleno(4, 400) + "Script(404)=\"}\"\nScript(405)=\"Scene.GoTo(playa)\"\n"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        FixtureGame game(std::string("pila_") + caso.nombre);
        game.Write("game.cfg", "[PATHS]\nFonts=/fonts/\n");
        game.Write("Init.TRAMOVELA", caso.init);
        game.Write("aventura/playa.TRAMOVELA", caso.playa);
        // Memory is measured after 20 turns and after 200 more.
        long antes = -1, despues = -1;
        auto medir = [&](int pid) {
            int cuenta = Cuenta(game);
            if (antes < 0 && cuenta >= 20) antes = RssKb(pid);
            if (cuenta < 220) return false;
            despues = RssKb(pid);
            return true;
        };
        // Freed memory is reused at once, so that only what is kept shows.
        EngineRun run = game.RunThenQuit(medir, 60.0, "ASAN_OPTIONS=detect_leaks=1:quarantine_size_mb=0");
        EXPECT_FALSE(run.TimedOut) << "the turns stopped at " << Cuenta(game);
        EXPECT_EQ(run.Status, 0) << run.Stderr;
        EXPECT_EQ(run.Stderr, "");
        if (despues > 0) {
            EXPECT_LT(despues - antes, 5 * 1024) << antes << " KB, then " << despues << " KB";
        }
    }
}

}  // namespace
