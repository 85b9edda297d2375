// Feeds arbitrary bytes to the catalogue reader, then runs lookups and patterns over what it read.
#include "MgrLocuciones.h"

#include <cstdint>
#include <cstdio>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    FILE* file = fmemopen(const_cast<uint8_t*>(data), size, "rb");
    if (!file) return 0;
    CMgrLocuciones mgr;
    CMgrLocuciones::LeerCatalogo(file, "dir/cat.txt", mgr.Locuciones[0]);
    fclose(file);
    CLst<ElemLocucion>& lista = mgr.Locuciones[0];
    for (int i = 0; i < lista.Count; i++) {
        CString codigo = lista[i].Codigo;
        int r, g, b;
        mgr.GetColor(codigo, r, g, b, i % 3 - 1);
        const ElemLocucion& e = lista[i];
        bool sinColor = e.Rojo == -1 && e.Verde == -1 && e.Azul == -1;
        bool enRango = e.Rojo >= 0 && e.Rojo <= 255 && e.Verde >= 0 && e.Verde <= 255 && e.Azul >= 0 && e.Azul <= 255;
        if (!sinColor && !enRango) __builtin_trap();
        if (lista[i].Texto.Length() > 2999 || lista[i].IndFinal.Length() > 255) __builtin_trap();
        mgr.GetText(codigo, 0);
        std::unique_ptr<CLst<CString>> iguales(mgr.GetCoincidencias(lista[i].Texto, 0));
        mgr.SetSentencia(codigo, lista[i].Actor);
    }
    return 0;
}
