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

#include "FuzzSupport.h"

namespace {

// The engine with saved files writable, fonts looked up under "/fonts/" and the menu's slot list.
fuzz::SEntorno* NuevoEntorno() {
    fuzz::SEntorno* e = new fuzz::SEntorno("fuzz_selmatch", false);
    std::filesystem::create_directories(e->Dir / "saved");
    std::ofstream(e->Dir / "resources" / "es" / "menu.TRAMOVELA")
        << "[FILEINFO]\nMain=Menu\n[Slots]\nCtrl=SELMATCH\nBox(1)=(0,0,121,73,slot.sav )\n"
           "LevelText(1)=Level one\nLevelText(-1)=None\nDateFormat=%a %d.%m.%Y %H:%M %j %Z\n"
           "Index=1\nVariable=SlotSel\n";
    COutputIniFile registerWriter(&e->Mgr);
    snprintf(e->Cfg.Fonts, sizeof e->Cfg.Fonts, "%s", "/fonts/");
    return e;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz::SEntorno* entorno = NuevoEntorno();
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
