// Builds each educational activity of this unit from an arbitrary definition file (the bytes
// follow the main section's header) and runs twenty frames with the pointer, clicks and arrow
// keys taken from the same bytes.
#include <SDL/SDL.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "CLstControladores.h"
#include "Expresion.h"
#include "FabricasActividades.h"
#include "GameCfg.h"
#include "IniFile.h"
#include "MgrRecursos.h"
#include "Random.h"
#include "SDLRaster.h"
#include "SDLTimer.h"
#include "System.h"

#include "FuzzSupport.h"

namespace {

using fuzz::Ticks;

const SDLKey TECLAS[] = {SDLK_LEFT, SDLK_RIGHT, SDLK_UP, SDLK_DOWN};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz::SEntorno* e = new fuzz::SEntorno("fuzz_actividades", true);
    {
        std::ofstream out(e->Dir / "resources" / "es" / "act.TRAMOVELA", std::ios::binary | std::ios::trunc);
        out << "[FILEINFO]\nMain=Juego\n[Juego]\n";
        out.write((const char*)data, (std::streamsize)size);
    }
    for (const char* clave : {"D&D", "CARTAS", "ENCASILLAR"}) {
        CControlador* act = CFabricasActividades::Crear(clave, "act.TRAMOVELA", "Juego");
        if (!act) abort();
        e->Lst->InsertarCtrl(act);
        for (int frame = 0; frame < 20; frame++) {
            uint8_t b = size ? data[(size_t)frame % size] : 0;
            SDL_WarpMouse((Uint16)(b * 3), (Uint16)(b * 2));
            SDL_PumpEvents();
            e->Input = SInputInfo{};
            e->Input.IndLeftDown = b & 1;
            e->Input.IndKeyDown = (b & 2) != 0;
            e->Input.KeySym.sym = TECLAS[(b >> 2) & 3];
            Ticks += 125;
            e->Timer.Update();
            e->Lst->Update();
            e->Lst->PreRender();
            e->Lst->Render();
        }
        e->Lst->EliminarCtrl(act);  // gone already when it ended: then nothing happens
        e->Lst->Update();
    }
    return 0;
}
