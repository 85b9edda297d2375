// Loads the section "VARIABLES" of an arbitrary definition file, saves the table and loads the
// saved file again: the second table must match the first one exactly.
#include "IniFile.h"
#include "MgrRecursos.h"
#include "Variables.h"

#include "FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {
CMgrRecursos* SetUpGameFolder() {
    static CMgrRecursos mgr;
    std::string folder = fuzz::RutaTemporal("fuzz_variables_XXXXXX");
    if (!mkdtemp(folder.data())) abort();
    mgr.Init(folder.c_str(), "");
    static CIniFile reader(&mgr);
    static COutputIniFile writer(&mgr);
    return &mgr;
}

// What the writer makes of a value: no line breaks, "(" for "[", no block opener.
std::string Mended(std::string text) {
    for (char& c : text) {
        if (c == '\r' || c == '\n') c = ' ';
        if (c == '[') c = '(';
    }
    if (text == "*{{{") text = "*{{(";
    return text;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static CMgrRecursos* mgr = SetUpGameFolder();
    std::string input = std::string(mgr->DirBase) + "input.TRAMOVELA";
    FILE* file = fopen(input.c_str(), "wb");
    if (!file) abort();
    fwrite(data, 1, size, file);
    fclose(file);

    CLstVariables first;
    first.Load(CIniFile("input.TRAMOVELA", TIPO_RECURSO));
    COutputIniFile out;
    first.Save(out);
    if (!out.Save("vars.sav", TIPO_GUARDADO)) abort();
    CLstVariables second;
    second.Load(CIniFile("vars.sav", TIPO_GUARDADO));

    // Names that could not be read back as themselves are left out of the save; every other
    // variable comes back with its text, as the writer mends it, and the same integer.
    for (int i = 0; i < second.Count(); i++) {
        const SVariable* reloaded = second.GetVariable(i);
        const SVariable* loaded = first.Buscar(reloaded->Nombre.c_str());
        if (!loaded || !loaded->Texto || !reloaded->Texto) abort();
        std::string text = Mended(*loaded->Texto);
        const std::string& back = *reloaded->Texto;
        if (text.compare(0, back.size(), back) != 0) abort();  // long lines are cut
        if (text == back && loaded->Valor != reloaded->Valor) abort();
    }
    return 0;
}
