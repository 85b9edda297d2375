// Reads arbitrary bytes as an inventory's section (boxes, objects, expressions), fills it, turns
// its variables on and off and picks and drops over its boxes.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <sys/stat.h>

#include "CLstControladores.h"
#include "Expresion.h"
#include "IniFile.h"
#include "Inventario.h"
#include "MgrRecursos.h"
#include "SDLTimer.h"
#include "System.h"

#include "FuzzSupport.h"

namespace {

using fuzz::Ticks;

// Created once per process.
const std::string& Dir() {
    static const std::string dir = fuzz::CarpetaConRecursos("fuzz_inventario");
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = Dir() + "/inv.TRAMOVELA";
    FILE* file = fopen(path.c_str(), "wb");
    if (!file) return 0;
    // Section A has a default image, and the input becomes the body of section "Inventario".
    fputs("[FileInfo]\nMain=m\n[A]\nImg(default)=s(0)\n[Inventario]\n", file);
    fwrite(data, 1, size, file);
    fclose(file);

    // The system, input, timer and list are rebuilt for each input, so no state carries over; the
    // expression context reads the list's variables.
    SSystem system{};
    SInputInfo input{};
    CSDLTimer timer;
    timer.Init();
    system.pTimer = &timer;
    system.pInput = &input;
    CLstControladores lst;
    lst.Init(&system);
    CExpresion::Context.LstVariables = &lst.LstVariables;
    CIniFile ini("inv.TRAMOVELA", TIPO_RECURSO);
    CCtrlInventario* inv = new CCtrlInventario(&ini, "Inventario");
    lst.InsertarCtrl(inv);
    const char* const vars[] = {"A", "B", "Tiene", "x"};
    for (int round = 0; round < 4; round++) {
        // (round+v)%2 alternates the four variables: in round 1, A=1, B=0, Tiene=1, x=0.
        for (int v = 0; v < 4; v++) lst.LstVariables.Set(vars[v], (round + v) % 2);
        // Coordinates run -1, 299, 599, 899 for x and -1, 199, 399, 599 for y over the four
        // rounds.
        inv->CambiaVariable("v", round, round * 300 - 1, round * 200 - 1);
        // x takes nine values from -20 to 276 in steps of 37, with y = x+480.
        for (int x = -20; x < 300; x += 37) {
            inv->IsInside(x, x + 480);
            inv->Coger(x, x + 480);
        }
        inv->Sel();
        // Each round advances the clock by 125 before one update of the list.
        Ticks += 125;
        timer.Update();
        lst.Update();
        inv->Soltar();
        inv->UnSel();
        inv->Esta(vars[round]);
    }
    lst.Release();
    // Reset because the list it points to is local and ends with this call.
    CExpresion::Context = SExpresionContext();
    return 0;
}
