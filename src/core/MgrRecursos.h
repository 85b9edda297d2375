// Resource lookup: turns a resource name into an open file, a data stream or a full path,
// searching the language folders on disk, then the pak archives, and the saved-files folder.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "CarpetaJuego.h"
#include "GeneralFuntions.h"

struct SDL_RWops;
class PAK;

// Kind of file in every lookup.
enum ETipoDeArchivo {
    TIPO_RECURSO = 0,   // game resource: language folders, then pak archives
    TIPO_GUARDADO = 1,  // saved file: the game directory's "saved" folder
};

class CMgrRecursos {
public:
    static constexpr int NUM_IDIOMAS = 2;  // language slots 0 and 1
    static constexpr int MAX_PATH_LEN = 1023;

    char* DirBase;  // game directory, ends in a separator after Init (malloc)
    CLst<CString> Idiomas[NUM_IDIOMAS];
    PAK* Pak;  // pak index, owned

    CMgrRecursos();
    ~CMgrRecursos();
    CMgrRecursos(const CMgrRecursos&) = delete;
    CMgrRecursos& operator=(const CMgrRecursos&) = delete;

    // Stores the game directory (a closing "/" is added when missing). Always true.
    bool Init(const char* dirBase, const char* segundo);
    void Release();

    // Folder-list text: 'es','en' (single-quoted names, comma-separated, no blanks).
    // Slots other than 0 and 1 do nothing / give the empty text. Names holding "/", "\" or ".."
    // are refused.
    void SetIdioma(int slot, const char* text);
    CString GetIdioma(int slot) const;

    // All lookups drop one leading "/" or "\" from the name; a slot other than 0 or 1 means 0.
    // A path that would climb above the game directory is not found; saved files must be bare
    // file names.
    FILE* fopen(const char* name, int slot, ETipoDeArchivo kind);
    FILE* fopen(const char* name, ETipoDeArchivo kind = TIPO_RECURSO);
    SDL_RWops* RWFromFile(const char* name, int slot, ETipoDeArchivo kind);
    SDL_RWops* RWFromFile(const char* name, ETipoDeArchivo kind = TIPO_RECURSO);
    // Full path (malloc, the caller frees it) or null. Resources: only an existing disk file;
    // saved files: the path in the saved folder whether or not the file exists yet.
    char* GetFile(const char* name, int slot, ETipoDeArchivo kind);
    char* GetFile(const char* name, ETipoDeArchivo kind = TIPO_RECURSO);
    // True when the name opens as a resource of slot 0.
    bool Existe(const char* name);
    // Written files are resolved beneath the game folder held open (see CCarpetaJuego): a link on
    // the way that stays inside is followed, one that leads out is not, even while folders are
    // swapped meanwhile. Each gives the folder the file goes in, its own name there and, when the
    // folder is invalid, the reason.
    // A file of the game folder itself named from its top (the log file): one leading "/" or "\"
    // is dropped as in every look-up.
    CDescriptor CarpetaDeArchivoDelJuego(const char* name, std::string& nombre, std::string& motivo) const;
    // A saved file: a bare file name in the saved folder, which is made when missing.
    CDescriptor CarpetaDeGuardado(const char* name, std::string& nombre, std::string& motivo);
    // True for a name a saved file may have (IsBareFileName); any other is refused with the one
    // line every save, load and delete of a saved file gives for it.
    static bool NombreDeGuardadoAdmitido(const char* name);
    // Deletes a saved file so resolved; false with the reason.
    bool BorrarGuardado(const char* name, std::string& motivo);

    bool RegistrarArchivoPak(const char* name);

    // Creates the saved-files folder when it does not exist yet; true when it exists afterwards.
    // False with the reason when something else stands there or it resolves out of the game.
    bool CrearCarpetaGuardado(std::string* motivo = nullptr);

private:
    std::string Segundo;
    CCarpetaJuego Juego;

    const CLst<CString>& Carpetas(int slot) const;
    std::string Base() const;
    bool RutaResource(const std::string& folder, const char* name, std::string& path) const;
    bool RutaGuardado(const char* name, std::string& path) const;
    bool RutaDirBase(const char* name, std::string& path) const;
    bool Confinada(const std::string& relative, std::string& path) const;

    // Pak seam: members are named "/<folder>/<name>".
    FILE* PakFopen(const std::string& member);
    SDL_RWops* PakRWFromFile(const std::string& member);
};

// Where resources of slot 0 are looked for: its language folders and the size of the pak index.
// While neither changes, a look-up of a name finds the same file; a result kept from one (a bank
// found missing, a parsed definition file) holds until then.
struct SEstadoRecursos {
    std::vector<std::string> Carpetas;
    int NumPak = -1;  // -1: taken without a resource manager

    void Tomar(const CMgrRecursos* recursos);
    // Compared in place, without allocating: some callers ask in every frame.
    bool Igual(const CMgrRecursos* recursos) const;
};

// A resource that is missing or unreadable is reported once per run, whatever its spelling:
// `NombreDeRecurso` is the name as every look-up takes it (one leading "/" or "\" dropped), the
// form a report shows, and `PrimerAvisoDeRecurso` is true only the first time it is asked about a
// name of that form. Letter case counts, as it does for files on disk. Every report of a file
// (image, sound, font) asks here, so the one set holds them all.
std::string NombreDeRecurso(const char* name);
// The same name as a pointer into `name`, for a report that must not allocate.
const char* NombreDeRecursoEn(const char* name);
bool PrimerAvisoDeRecurso(const char* name);

// Reads a stream from where it stands to its end into `datos`, so that what a library is given
// is what was checked. False, with `datos` emptied, when it holds more than `limite` bytes.
bool LeerFlujo(SDL_RWops* rw, std::vector<unsigned char>& datos, size_t limite);
// The bytes from the stream's place to its end, as it tells them by seeking (left at its place);
// -1 when it cannot tell.
long LargoRestante(SDL_RWops* rw);
// Reads into `destino`, which holds largo + 1 bytes, until the stream ends; true when it held no
// more than `largo` (one byte more tells a stream that grew since it told its length).
bool LeerLargoSabido(SDL_RWops* rw, unsigned char* destino, size_t largo, size_t& leidos);
// Opens a file of the game for reading when it is a regular file (AbrirArchivoRegular); anything
// else counts as missing, and all but a folder (a name that ends in a folder is how an empty file
// name looks here) are reported once with AvisoNoRegular. `otroTipo` as for AbrirArchivoRegular.
FILE* AbrirArchivoDelJuego(const std::string& path, const char* dirBase, bool* otroTipo = nullptr);
// The one line for a file of the game that is a FIFO, a socket or a device, named below the game
// folder `dirBase` (ending in "/").
void AvisoNoRegular(const std::string& path, const char* dirBase);
// The name of a file as a report shows it: below the game folder `dirBase` when it lies there.
std::string NombreEnElJuego(const std::string& path, const char* dirBase);
