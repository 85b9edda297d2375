// Pak archives: a tar archive ("qzvpak") beside the verbose block listing of it ("qzvlst").
// Registering reads only the listing; members are then opened straight inside the archive.
#pragma once

#include "GeneralFuntions.h"

#include <SDL/SDL.h>
#include <cstdint>
#include <cstdio>
#include <string>

// One member of a registered archive. Its data starts right after its 512-byte header block.
class ElemBaseDatosPak {
public:
    CString Archivo;  // path of the archive that holds the member
    CString Nombre;   // lookup name, e.g. "/es/img/a.png"
    int64_t Bloque = 0;
    int64_t Tamano = 0;

    int64_t Inicio() const { return (Bloque + 1) * 512; }
};

// The fields of one listing line that the index keeps.
struct SLineaListadoPak {
    int64_t Bloque = 0;
    int64_t Tamano = 0;
    std::string Ruta;
};

class PAK {
public:
    static const size_t MaxLineaListado = 4096;

    CLst<ElemBaseDatosPak> Indice;  // sorted by Nombre, ignoring case
    CString DirBase;

    PAK() = default;
    ~PAK() = default;
    PAK(const PAK&) = delete;
    PAK& operator=(const PAK&) = delete;

    void Init(const char* dirBase);
    // Name without extension, relative to the game's "Paks" folder (a leading separator: to the
    // game folder). True when at least one member was added.
    bool RegistrarArchivo(const char* nombre);
    // A stream of exactly the member's bytes, or null when the member is not indexed or its archive
    // cannot be opened any more (said once for the archive).
    FILE* fopen(const char* nombre, const char* modo);
    // A data stream confined to the member, or null, as for fopen.
    SDL_RWops* RWFromFile(const char* nombre, const char* modo);

    // Building blocks, public for tests and fuzzing.
    static bool ParseLineaListado(const std::string& linea, SLineaListadoPak& out);
    static std::string NombreMiembro(const std::string& ruta);
    // Reads a listing into the index (unsorted); returns the number of members added. Members
    // that do not fit inside an archive of tamanoArchivo bytes are skipped.
    int LeerListado(FILE* listado, const CString& archivo, int64_t tamanoArchivo);
    void Ordenar();

private:
    std::string Carpeta() const;  // DirBase ending in "/", as reports strip it from names
    const ElemBaseDatosPak* Buscar(const std::string& clave) const;
    bool AnadirMiembro(const SLineaListadoPak& linea, const CString& archivo, int64_t tamanoArchivo);
};

int qsort_basedatosPak(const void* a, const void* b);
int bsearch_basedatosPak(const void* clave, const void* elem);
