// Fuzzes the script compiler: the input is the body of one definition-file section, read by the
// real reader and compiled under every script name that controllers compile.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Expresion.h"
#include "IniFile.h"
#include "MgrRecursos.h"
#include "Parser.h"
#include "Variables.h"

#include "FuzzSupport.h"

namespace {

// The leading nullptr makes one pass with no script name; the others are tried in turn.
const char* const kNames[] = {nullptr, "AutoRun", "Release", "Escape", "Init", "Fin", "Ok", "Error",
                              "Sel", "UnSel", "Click", "Enabled", "Disabled", "OnCancel"};

// Built once, as a static of the entry point: a temporary folder, a resource manager rooted there,
// and an expression context that reads variables from Vars.
struct SGame {
    CMgrRecursos Mgr;
    std::string Dir;
    CLstVariables Vars;

    SGame() {
        // mkdtemp fills in the XXXXXX in place, so the string must be writable; on failure no
        // input could be written, so the run aborts.
        std::string pattern = fuzz::RutaTemporal("fuzz_compiler.XXXXXX");
        const char* made = mkdtemp(pattern.data());
        if (!made) abort();
        Dir = made;
        Mgr.Init(Dir.c_str(), "");
        // Constructed only for what its constructor does with Mgr; it goes out of scope at once.
        CIniFile registerReader(&Mgr);
        CExpresion::Context.LstVariables = &Vars;
    }
    ~SGame() {
        // The file goes first, since remove deletes a folder only once it is empty.
        remove((Dir + "/f.TRAMOVELA").c_str());
        remove(Dir.c_str());
    }

    // The input becomes the body of section "S"; a false return skips the input.
    bool WriteSection(const uint8_t* data, size_t size) {
        FILE* file = fopen((Dir + "/f.TRAMOVELA").c_str(), "wb");
        if (!file) return false;
        fputs("[FileInfo]\nMain=f\n[S]\n", file);
        fwrite(data, 1, size, file);
        fclose(file);
        return true;
    }
};

// Set acts on the original while the loop walks the copy's tokens, and the copy also exercises the
// copy constructor.
void Exercise(CScript& script) {
    CScript copy(script);
    copy.IsInside(1, 1);
    copy.AcceptObjects();
    copy.IsTransparent();
    copy.IndModExeCount(true);
    script.IncExeCount();
    for (int i = 0; i < copy.LstTokens.Count; i++)
        if (SFunc* call = copy.LstTokens[i].GetFunc())
            if (EqualsNoCase(call->Verbo.str(), "Set")) script.Set(call->Argumentos.c_str());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static SGame game;
    // Inputs over 16384 bytes are skipped; Vars is cleared because the static game would otherwise
    // carry one input's variables into the next.
    if (size > 16384 || !game.WriteSection(data, size)) return 0;
    game.Vars.Clear();
    CIniFile file("f.TRAMOVELA", TIPO_RECURSO);
    CScript unnamed(file, "S", &game.Vars, nullptr);
    Exercise(unnamed);
    for (const char* name : kNames) {
        CScript script;
        script.Init(file, "S", name, true);
        script.Init(&game.Vars);
        Exercise(script);
    }
    return 0;
}
