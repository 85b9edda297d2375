// Sends arbitrary lines as text commands to a character standing on a small floor, with a script
// manager to take its scripts; a line "!" runs one frame of the list instead.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <sys/stat.h>

#include "CLstControladores.h"
#include "Expresion.h"
#include "IniFile.h"
#include "MgrRecursos.h"
#include "MgrScripts.h"
#include "Personaje.h"
#include "SDLTimer.h"
#include "System.h"

#include "FuzzSupport.h"

namespace {

using fuzz::Ticks;

// The folder, with a character and a floor to walk on.
const std::string& Dir() {
    static const std::string dir = [] {
        std::string d = fuzz::CarpetaConRecursos("fuzz_personaje");
        FILE* f = fopen((d + "/p.TRAMOVELA").c_str(), "wb");
        if (f) {
            fputs("[FileInfo]\nMain=m\n[Pepe]\nFootPos=(30,30,0)\nACTOR=PEP\nFootAjust=5\n"
                  "Img(Walk_2)=s(0,0),Inc(5,0),t(100)\nImg(Walk_6)=s(0,0),Inc(-5,0),t(100)\n"
                  "Img(Take_0)=s(0,0),t(100),l(0)\nImg(Give_0)=s(0),t(100)\n"
                  "[Suelo]\nWidth=8\nHeight=3\nMask(0)=11111111\nMask(1)=00000000\nMask(2)=00++0011\n",
                  f);
            fclose(f);
        }
        return d;
    }();
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Dir();
    SSystem system{};
    SInputInfo input{};
    CSDLTimer timer;
    timer.Init();
    system.pTimer = &timer;
    system.pInput = &input;
    CLstControladores lst;
    lst.Init(&system);
    CExpresion::Context.LstVariables = &lst.LstVariables;
    CCtrlMgrScripts::RegistrarFabrica();
    CLstControladores::MgrScriptsHooks.Crear(lst);
    CIniFile ini("p.TRAMOVELA", TIPO_RECURSO);
    lst.MgrSuelo.DefineFromIniFile(&ini, "Suelo", nullptr);
    CControlador* waiter = new CControlador("Waiter", nullptr);
    lst.InsertarCtrl(waiter);
    CCtrlPersonaje* p = new CCtrlPersonaje(&ini, "Pepe");
    lst.InsertarCtrl(p);
    lst.NombrePlayer = "Pepe";

    const std::string text(reinterpret_cast<const char*>(data), size);
    size_t start = 0;
    int frames = 0;
    while (start <= text.size() && frames < 64) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        if (line == "!") {
            Ticks += 125;
            timer.Update();
            lst.MgrSuelo.Update();
            lst.Update();
            frames++;
            continue;
        }
        // The character may have removed itself through a script: only a live one is told.
        if (lst.BuscarCtrl("Pepe") != p) break;
        p->Mensajes(MSG_COMANDO, CControlador::TextoAParam(line.c_str()), frames % 2 ? waiter : nullptr);
        p->Render(0);
    }
    lst.Release();
    CExpresion::Context = SExpresionContext();
    return 0;
}
