// A saved-game slot reading an arbitrary saved file: the selector makes the slot's display, which
// reads the saved game's level, date and picture block, loads the picture and draws one frame.
#include <SDL/SDL.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "CLstControladores.h"
#include "Expresion.h"
#include "GameCfg.h"
#include "IniFile.h"
#include "MgrRecursos.h"
#include "SDLRaster.h"
#include "SDLTimer.h"
#include "SelMatch.h"
#include "System.h"

namespace {

struct SEntorno {
    std::filesystem::path Dir;
    CMgrRecursos Mgr;
    CSDLRaster* Raster = nullptr;
    CSDLTimer Timer;
    SGameCfg Cfg;
    SInputInfo Input{};
    SSystem System{};
    CLstControladores* Lst = nullptr;

    SEntorno() {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        char pattern[] = "/tmp/fuzz_selmatch_XXXXXX";
        if (!mkdtemp(pattern)) abort();
        Dir = pattern;
        std::filesystem::create_directories(Dir / "resources" / "es");
        std::filesystem::create_directories(Dir / "saved");
        std::ofstream(Dir / "resources" / "es" / "menu.TRAMOVELA")
            << "[FILEINFO]\nMain=Menu\n[Slots]\nCtrl=SELMATCH\nBox(1)=(0,0,121,73,slot.sav )\n"
               "LevelText(1)=Level one\nLevelText(-1)=None\nDateFormat=%a %d.%m.%Y %H:%M %j %Z\n"
               "Index=1\nVariable=SlotSel\n";
        Mgr.Init(Dir.c_str(), "");
        Mgr.SetIdioma(0, "'es'");
        CIniFile registerReader(&Mgr);
        COutputIniFile registerWriter(&Mgr);
        Raster = new CSDLRaster(&Mgr);
        if (!Raster->Init(800, 600, 16, true)) abort();
        Timer.Init();
        snprintf(Cfg.Fonts, sizeof Cfg.Fonts, "%s", "/fonts/");
        System.pRaster = Raster;
        System.pTimer = &Timer;
        System.pGameCfg = &Cfg;
        System.pInput = &Input;
        Lst = new CLstControladores();
        Lst->Init(&System);
        CExpresion::Context.LstVariables = &Lst->LstVariables;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static SEntorno* entorno = new SEntorno();
    {
        std::ofstream out(entorno->Dir / "saved" / "slot.sav", std::ios::binary | std::ios::trunc);
        out.write((const char*)data, (std::streamsize)size);
    }
    CIniFile menu("menu.TRAMOVELA", TIPO_RECURSO);
    CCtrlSelMatch* sel = new CCtrlSelMatch(&menu, "Slots");
    entorno->Lst->InsertarCtrl(sel);
    entorno->Lst->Update();
    entorno->Lst->PreRender();
    entorno->Lst->Render();
    entorno->Lst->EliminarCtrl(sel);
    return 0;
}
