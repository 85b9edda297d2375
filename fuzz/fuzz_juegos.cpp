// Builds one of the quiz, option, mole, generic and test activities from an arbitrary definition
// file and runs twenty frames with the pointer and clicks taken from the same bytes. The first
// byte chooses the activity; the rest follows the main section's header. The chapter's text box
// "CAJA TEXTO" stands in the list, as in a chapter.
#include <SDL/SDL.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "CLstControladores.h"
#include "CtrlScumm.h"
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

const char* const CLAVES[] = {"TRIVIAL", "TRO1", "TOPOS", "GENERICA", "TEST"};

// The engine with the text box "CAJA TEXTO" in its list, as the question activities need.
fuzz::SEntorno* NuevoEntorno() {
    fuzz::SEntorno* e = new fuzz::SEntorno("fuzz_juegos", true);
    std::ofstream(e->Dir / "resources" / "es" / "caja.TRAMOVELA") << "[FILEINFO]\nMain=CAJA TEXTO\n[CAJA TEXTO]\n";
    CIniFile caja("caja.TRAMOVELA", TIPO_RECURSO);
    e->Lst->InsertarCtrl(new CCtrlScumm(&caja, "CAJA TEXTO"));
    return e;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz::SEntorno* e = NuevoEntorno();
    if (size == 0) return 0;
    const char* clave = CLAVES[data[0] % (sizeof CLAVES / sizeof CLAVES[0])];
    data++;
    size--;
    {
        std::ofstream out(e->Dir / "resources" / "es" / "act.TRAMOVELA", std::ios::binary | std::ios::trunc);
        out << "[FILEINFO]\nMain=Juego\n[Juego]\n";
        out.write((const char*)data, (std::streamsize)size);
    }
    CControlador* act = CFabricasActividades::Crear(clave, "act.TRAMOVELA", "Juego");
    if (!act) abort();
    e->Lst->InsertarCtrl(act);
    for (int frame = 0; frame < 20; frame++) {
        uint8_t b = size ? data[(size_t)frame % size] : 0;
        SDL_WarpMouse((Uint16)(b * 3), (Uint16)(b * 2));
        SDL_PumpEvents();
        e->Input = SInputInfo{};
        e->Input.IndLeftDown = b & 1;
        Ticks += 125;
        e->Timer.Update();
        e->Lst->Update();
        e->Lst->PreRender();
        e->Lst->Render();
    }
    e->Lst->EliminarCtrl(act);  // gone already when it ended: then nothing happens
    e->Lst->Update();
    return 0;
}
