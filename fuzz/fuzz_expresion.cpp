// Evaluates arbitrary text against a small variable table holding integers, texts, an expression,
// a variable that names itself and ones that recurse.
#include "Expresion.h"
#include "Random.h"
#include "System.h"
#include "Variables.h"

#include <cstddef>
#include <cstdint>
#include <string>

// Set up once: Escape is held down, master volume 100, music volume 50 and not muted, and random
// returns the midpoint (lo=0, hi=10 gives 5).
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static SInputInfo input;
    static SSystem system;
    static bool ready = false;
    if (!ready) {
        system.pInput = &input;
        system.MasterVolume = 100;
        input.IndKeyDown = true;
        input.KeySym.sym = SDLK_ESCAPE;
        CExpresion::Context.System = &system;
        CExpresion::Context.MusicVolume = [] { return 50; };
        CExpresion::Context.MusicMute = [] { return false; };
        SetEngineRandomForTests([](int lo, int hi) { return lo + (hi - lo) / 2; });
        ready = true;
    }
    // Rebuilt for each input; self, loop and twice refer to themselves, so evaluation meets
    // self-reference.
    CLstVariables table;
    table.Set("n", 5);
    table.Set("t", "true");
    table.Set("word", "hello");
    table.Set("sum", "(n+2)*3");
    table.Set("self", "self");
    table.Set("loop", "loop+1");
    table.Set("twice", "twice*twice");
    table.Set("ExeCount", 2);
    CExpresion::Context.LstVariables = &table;

    // The copy gives the text a terminating NUL; an embedded NUL cuts it there.
    std::string text(reinterpret_cast<const char*>(data), size);
    CExpresion expresion(text.c_str());
    expresion.GetValue();
    expresion.IsText();
    expresion.GetString();
    // Cleared because the table is local and ends with this call.
    CExpresion::Context.LstVariables = nullptr;
    return 0;
}
