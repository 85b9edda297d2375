// A scratch game folder with "es" resources, an 800 x 600 dummy-video raster and a timer on a
// counter the benchmark advances, so frames cost the same whatever the clock does.
#pragma once

#include <SDL/SDL.h>
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "CLstControladores.h"
#include "Expresion.h"
#include "GameCfg.h"
#include "IniFile.h"
#include "MgrRecursos.h"
#include "PantallaCompartida.h"
#include "SDLRaster.h"
#include "SDLTimer.h"
#include "System.h"

// One counter for every benchmark: the timer has a single tick source.
inline Uint32 g_BenchTicks = 0;
inline Uint32 BenchTicks() { return g_BenchTicks; }

// Freed memory stays with the allocator, so large and small sizes alike reuse the pages of their
// previous iteration: the figures then compare the engine's work, not the cost of the kernel
// handing out fresh pages, which is linear anyway.
inline void ConservarMemoria() {
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
}

struct BenchGame {
    std::filesystem::path Dir;
    std::filesystem::path Defs;  // resources/es/defs
    CMgrRecursos Mgr;
    CSDLRaster Raster{&Mgr};
    CSDLTimer Timer;
    SSystem System{};
    SInputInfo Input{};
    SGameCfg Cfg;  // the game's settings, once System.pGameCfg points here

    explicit BenchGame(const std::string& name) {
        std::string pattern = "/tmp/bench_" + name + "_XXXXXX";
        if (!mkdtemp(pattern.data())) abort();
        Dir = pattern;
        Defs = Dir / "resources" / "es" / "defs";
        std::filesystem::create_directories(Defs);
        Mgr.Init(Dir.c_str(), "");
        Mgr.SetIdioma(0, "'es'");
        CIniFile registerReader(&Mgr);
        IniciarEnPantalla(Raster);
        CSDLTimer::SetTickSource(BenchTicks);
        Timer.Init();
        System.pRaster = &Raster;
        System.pTimer = &Timer;
        System.pInput = &Input;
    }
    ~BenchGame() {
        SoltarDePantalla(Raster);
        CSDLTimer::SetTickSource(nullptr);
        std::filesystem::remove_all(Dir);
    }
    BenchGame(const BenchGame&) = delete;
    BenchGame& operator=(const BenchGame&) = delete;

    // Plays the bundled demo game from its folder: the Spanish resources before the shared ones,
    // and the fonts folder its game.cfg names, where the menus' widgets find their fonts.
    void JugarDemo() {
        Mgr.Init(ENGINE_DEMO_DIR, "");
        Mgr.SetIdioma(0, "'es','common'");
        snprintf(Cfg.Fonts, sizeof Cfg.Fonts, "%s", "/fonts/");
        System.pGameCfg = &Cfg;
    }

    // A controller list on this game's system, with expressions reading its variables.
    std::unique_ptr<CLstControladores> NewList() {
        auto lst = std::make_unique<CLstControladores>();
        lst->Init(&System);
        CExpresion::Context.LstVariables = &lst->LstVariables;
        return lst;
    }

    // One 16 ms frame's worth of time.
    void Tick() {
        g_BenchTicks += 16;
        Timer.Update();
    }
};
