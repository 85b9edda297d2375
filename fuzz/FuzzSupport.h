// Set-up shared by the fuzz targets (header-only: each fuzz_*.cpp is its own program). A
// throw-away game folder with the resource manager on it, a clock the target moves by hand, and
// for the controller targets a whole engine environment: dummy screen, timer, empty list.
#pragma once

#include <SDL/SDL.h>
#include <fuzzer/FuzzedDataProvider.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "CLstControladores.h"
#include "Expresion.h"
#include "GameCfg.h"
#include "IniFile.h"
#include "MgrRecursos.h"
#include "Random.h"
#include "SDLRaster.h"
#include "SDLTimer.h"
#include "System.h"

namespace fuzz {

// The clock of the targets that take it (CSDLTimer::SetTickSource(LeeTicks)); they move it by hand.
inline Uint32 Ticks = 0;
inline Uint32 LeeTicks() { return Ticks; }

// Stops the run (libFuzzer reports the input) when a property the target checks fails.
inline void Check(bool ok) {
    if (!ok) __builtin_trap();
}

// A path in the system's temporary folder (TMPDIR when set): the seed replay points it at a
// folder of its own, which it removes afterwards.
inline std::string RutaTemporal(const std::string& nombre) {
    return (std::filesystem::temp_directory_path() / nombre).string();
}

// "<temporary folder>/<nombre>_<pid>", made once, with a resource manager on it (kept for the whole run),
// definition files readable from it and the timer on the hand-moved clock.
inline std::string CarpetaConRecursos(const char* nombre) {
    std::string d = RutaTemporal(std::string(nombre) + "_" + std::to_string(getpid()));
    mkdir(d.c_str(), 0755);
    CMgrRecursos* mgr = new CMgrRecursos();
    mgr->Init(d.c_str(), "");
    CIniFile registerReader(mgr);
    CSDLTimer::SetTickSource(LeeTicks);
    return d;
}

// A section named nombre, with up to eight keys and values taken from the input, added to file.
inline void LlenarSeccion(FuzzedDataProvider& input, CIniFile& file, const char* nombre) {
    CIniFile::CSeccion* seccion = new CIniFile::CSeccion();
    seccion->Nombre = nombre;
    int claves = input.ConsumeIntegralInRange(0, 8);
    for (int i = 0; i < claves; i++) {
        CIniFile::SIdent* ident = new CIniFile::SIdent();
        ident->Nombre = input.ConsumeRandomLengthString(300);
        ident->Valor = input.ConsumeRandomLengthString(300);
        seccion->Idents.Add(ident);
    }
    file.Secciones.Add(seccion);
}

// The engine around a controller list: a fresh temporary folder "<nombre>_XXXXXX" with
// "resources/es" (language "es"), definition files readable, a dummy 800x600 screen, the timer
// (on the hand-moved clock, from 1000 ms, when relojDePrueba), and the expressions' context on
// the list. Made once per run and never freed.
struct SEntorno {
    std::filesystem::path Dir;
    CMgrRecursos Mgr;
    CSDLRaster* Raster = nullptr;
    CSDLTimer Timer;
    SGameCfg Cfg;
    SInputInfo Input{};
    SSystem System{};
    CLstControladores* Lst = nullptr;

    SEntorno(const char* nombre, bool relojDePrueba) {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string pattern = RutaTemporal(std::string(nombre) + "_XXXXXX");
        if (!mkdtemp(&pattern[0])) abort();
        Dir = pattern;
        std::filesystem::create_directories(Dir / "resources" / "es");
        Mgr.Init(Dir.c_str(), "");
        Mgr.SetIdioma(0, "'es'");
        CIniFile registerReader(&Mgr);
        Raster = new CSDLRaster(&Mgr);
        if (!Raster->Init(800, 600, 16, true)) abort();
        if (relojDePrueba) {
            Ticks = 1000;
            CSDLTimer::SetTickSource(LeeTicks);
        }
        Timer.Init();
        System.pRaster = Raster;
        System.pTimer = &Timer;
        System.pGameCfg = &Cfg;
        System.pInput = &Input;
        System.MasterVolume = 100;
        Lst = new CLstControladores();
        Lst->Init(&System);
        CExpresion::Context.LstVariables = &Lst->LstVariables;
        CExpresion::Context.System = &System;
        SeedEngineRandomForTests(1);
    }
};

}  // namespace fuzz
