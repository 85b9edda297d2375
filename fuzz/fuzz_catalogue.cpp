// Feeds arbitrary bytes to the catalogue reader, then runs lookups, patterns, scene overrides and
// a dialogue-table rewrite over what it read.
#include "IniFile.h"
#include "MgrLocuciones.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "FuzzSupport.h"

namespace {

using fuzz::Check;

// True when all three channels are -1 (no color) or all three lie in 0..255; a mix such as Rojo=-1
// with Verde=10 fails.
bool ColorValido(const ElemLocucion& e) {
    bool sinColor = e.Rojo == -1 && e.Verde == -1 && e.Azul == -1;
    bool enRango = e.Rojo >= 0 && e.Rojo <= 255 && e.Verde >= 0 && e.Verde <= 255 && e.Azul >= 0 && e.Azul <= 255;
    return sinColor || enRango;
}

}  // namespace

// The bytes are used in order: an overrides section, a table section, two group names of at most
// 20 characters, then the rest as catalogue text; an empty catalogue ends the run.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    CIniFile overrides, tabla;
    fuzz::LlenarSeccion(input, overrides, "DIALOGOS");
    fuzz::LlenarSeccion(input, tabla, "DIALOGOS");
    std::string grupos[2] = {input.ConsumeRandomLengthString(20), input.ConsumeRandomLengthString(20)};
    std::string catalogo = input.ConsumeRemainingBytesAsString();
    if (catalogo.empty()) return 0;

    CMgrLocuciones mgr;
    // Each slot reads the same catalogue through its own fmemopen stream, because one read
    // consumes a stream to its end.
    for (CLst<ElemLocucion>& lista : mgr.Locuciones) {
        FILE* file = fmemopen(const_cast<char*>(catalogo.data()), catalogo.size(), "rb");
        if (!file) return 0;
        CMgrLocuciones::LeerCatalogo(file, "dir/cat.txt", lista);
        fclose(file);
    }
    CLst<ElemLocucion>& lista = mgr.Locuciones[0];
    // Only slot 0 is checked; i % 3 - 1 cycles the last argument of GetColor through -1, 0 and 1.
    for (int i = 0; i < lista.Count; i++) {
        const ElemLocucion& e = lista[i];
        Check(ColorValido(e));
        Check(e.Texto.Length() <= 2999 && e.IndFinal.Length() <= 255 && e.SiguienteVez.Length() <= 255);
        int r, g, b;
        mgr.GetColor(e.Codigo, r, g, b, i % 3 - 1);
        mgr.GetText(e.Codigo, 1);
        // The unique_ptr frees the list that GetCoincidencias returns.
        std::unique_ptr<CLst<CString>> iguales(mgr.GetCoincidencias(e.Texto, 0));
    }
    mgr.SetFromIniFile(&overrides);
    mgr.SetTbl(grupos[0], grupos[1], tabla);
    for (CLst<ElemLocucion>& slot : mgr.Locuciones)
        for (int i = 0; i < slot.Count; i++) Check(!(slot[i].Grupo == grupos[1].c_str()));
    return 0;
}
