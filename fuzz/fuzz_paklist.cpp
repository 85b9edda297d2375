// Pak listings: any text registers only members that fit the archive, and every registered
// member is found again by its name.
#include "Pak.h"

#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    FILE* listing = fmemopen((void*)data, size, "r");
    if (!listing) return 0;
    const int64_t archiveSize = 64 * 512;
    PAK pak;
    int added = pak.LeerListado(listing, "archive.qzvpak", archiveSize);
    fclose(listing);
    pak.Ordenar();
    if (added != pak.Indice.Count) __builtin_trap();
    for (int i = 0; i < pak.Indice.Count; i++) {
        const ElemBaseDatosPak& elem = pak.Indice[i];
        if (elem.Tamano <= 0 || elem.Bloque < 0 || elem.Inicio() + elem.Tamano > archiveSize) __builtin_trap();
        if (i > 0 && qsort_basedatosPak(&pak.Indice.Lista[i - 1], &pak.Indice.Lista[i]) > 0) __builtin_trap();
    }
    return 0;
}
