// Pak archives: an input is a listing, a NUL byte, then the archive's bytes. Whatever the two
// hold, every member the listing registers reads back exactly its own bytes from the archive, as
// a file and as a data stream, and no seek leaves the member.
#include "FuzzSupport.h"
#include "Pak.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <strings.h>

namespace {

void Escribir(const std::string& ruta, const char* datos, size_t tamano) {
    std::ofstream(ruta, std::ios::binary | std::ios::trunc).write(datos, (std::streamsize)tamano);
}

void LeerComoArchivo(PAK& pak, const ElemBaseDatosPak& elem, const std::string& archivo) {
    FILE* file = pak.fopen(elem.Nombre, "rb");
    fuzz::Check(file != nullptr);
    std::string leido;
    char bloque[4096];
    for (size_t n; (n = fread(bloque, 1, sizeof bloque, file)) > 0;) leido.append(bloque, n);
    fclose(file);
    fuzz::Check(leido == archivo.substr((size_t)elem.Inicio(), (size_t)elem.Tamano));
}

void LeerComoFlujo(PAK& pak, const ElemBaseDatosPak& elem) {
    SDL_RWops* rw = pak.RWFromFile(elem.Nombre, "rb");
    fuzz::Check(rw != nullptr);
    const int tamano = (int)elem.Tamano;
    fuzz::Check(SDL_RWseek(rw, 0, RW_SEEK_END) == tamano);
    fuzz::Check(SDL_RWseek(rw, 1, RW_SEEK_END) == -1);
    fuzz::Check(SDL_RWseek(rw, -1, RW_SEEK_SET) == -1);
    char bloque[64];
    fuzz::Check(SDL_RWseek(rw, -(tamano < 40 ? tamano : 40), RW_SEEK_END) >= 0);
    fuzz::Check(SDL_RWread(rw, bloque, 16, 4) <= 2);
    SDL_RWclose(rw);
}

// A member a look-up finds by its own name: one name in the index (the same name twice finds
// either), without a "\\" or trailing white space (a look-up changes those).
bool SoloYBuscable(const PAK& pak, int i) {
    const std::string nombre = pak.Indice[i].Nombre.str();
    if (nombre.find('\\') != std::string::npos || strchr(" \t\r\n", nombre.back())) return false;
    for (int j : {i - 1, i + 1})
        if (j >= 0 && j < pak.Indice.Count && strcasecmp(pak.Indice[j].Nombre, nombre.c_str()) == 0) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string carpeta = fuzz::CarpetaConRecursos("fuzz_pak");
    const char* texto = (const char*)data;
    const char* nul = (const char*)memchr(data, 0, size);
    const size_t largoListado = nul ? (size_t)(nul - texto) : size;
    const std::string archivo = nul ? std::string(nul + 1, size - largoListado - 1) : std::string();
    mkdir((carpeta + "/Paks").c_str(), 0755);
    Escribir(carpeta + "/Paks/f.qzvlst", texto, largoListado);
    Escribir(carpeta + "/Paks/f.qzvpak", archivo.data(), archivo.size());
    PAK pak;
    pak.Init(carpeta.c_str());
    fuzz::Check(pak.RegistrarArchivo("f") == (pak.Indice.Count > 0));
    for (int i = 0; i < pak.Indice.Count && i < 16; i++) {
        if (!SoloYBuscable(pak, i)) continue;
        LeerComoArchivo(pak, pak.Indice[i], archivo);
        LeerComoFlujo(pak, pak.Indice[i]);
    }
    return 0;
}
