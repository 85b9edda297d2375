/*
 * Resolves resource names to open files, SDL streams or malloc'd paths below the game directory
 * that Init stores with a closing separator; Release clears it again. A resource lookup tries
 * every language folder of the chosen slot on disk under "resources/<folder>/", then the same
 * folders as pak members named "/<folder>/<name>". A saved file is looked up only as a bare name
 * in "saved/". Every disk path passes Confinada, which refuses a climb above the base and a path
 * longer than MAX_PATH_LEN. Written files go through the held-open game folder Juego instead of a
 * path, and the free helpers at the end read SDL streams within limits and report unreadable files
 * once.
 */
#include "MgrRecursos.h"

#include "Log.h"
#include "Pak.h"

#include <SDL/SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cerrno>
#include <set>

namespace {

// One leading separator is dropped from every name: "/a" and "a" name the same resource.
const char* SinSeparador(const char* name) {
    // An empty name has '\0' first and comes back unchanged; callers check for null before
    // calling.
    return (name[0] == '/' || name[0] == '\\') ? name + 1 : name;
}

// Both separators count everywhere, so Windows-style names resolve the same as Unix ones.
bool EsSeparador(char c) { return c == '/' || c == '\\'; }

// False when the relative path climbs above its starting folder with "..".
bool NoSubeDeLaBase(const std::string& relative) {
    // Depth counts real components while empty parts and "." are skipped. For example, "a/../../b"
    // goes 1, 0, -1 and is refused, while "a/./b/.." ends at 1 and passes. Because the loop runs
    // while start <= size, the last part is checked too, even when it is empty.
    int depth = 0;
    size_t start = 0;
    while (start <= relative.size()) {
        size_t end = start;
        while (end < relative.size() && !EsSeparador(relative[end])) end++;
        std::string part = relative.substr(start, end - start);
        if (part == "..") {
            if (--depth < 0) return false;
        } else if (!part.empty() && part != ".") {
            depth++;
        }
        start = end + 1;
    }
    return true;
}

// Any ".." substring is refused, even inside a name such as "a..b", so a folder name can never
// climb.
bool CarpetaValida(const std::string& folder) {
    return folder.find('/') == std::string::npos && folder.find('\\') == std::string::npos &&
           folder.find("..") == std::string::npos;
}

bool EsArchivoLegible(const std::string& path, const char* dirBase) {
    FILE* file = AbrirArchivoDelJuego(path, dirBase);
    if (!file) return false;
    fclose(file);
    return true;
}

// The autoclose flag 1 makes closing the stream also close the file. If the stream cannot be made,
// the file is closed here so nothing leaks.
SDL_RWops* AbrirRW(const std::string& path, const char* dirBase) {
    FILE* file = AbrirArchivoDelJuego(path, dirBase);
    SDL_RWops* rw = file ? SDL_RWFromFP(file, 1) : nullptr;
    if (file && !rw) fclose(file);
    return rw;
}

// Copies the terminator too; the caller releases the copy with free.
char* CopiaMalloc(const std::string& text) {
    char* copy = (char*)malloc(text.size() + 1);
    ENGINE_ASSERT(copy);
    memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

}  // namespace

CMgrRecursos::CMgrRecursos() : DirBase(nullptr), Pak(new PAK) {}

CMgrRecursos::~CMgrRecursos() {
    Release();
    delete Pak;
}

bool CMgrRecursos::Init(const char* dirBase, const char* segundo) {
    // Freeing first lets Init run again without leaking; DirBase starts null, so the first call
    // frees nothing.
    free(DirBase);
    Pak->Init(dirBase);
    std::string dir = dirBase ? dirBase : "";
    // For example, "games" becomes "games/", while "games\" is kept as it is.
    if (dir.empty() || !EsSeparador(dir.back())) dir += '/';
    DirBase = CopiaMalloc(dir);
    Segundo = segundo ? segundo : "";
    Juego.Abrir(dir);
    return true;
}

void CMgrRecursos::Release() {
    free(DirBase);
    DirBase = nullptr;
    Segundo.clear();
    Juego.Cerrar();
}

// ---------------------------------------------------------------------------------------------
// Language folders

const CLst<CString>& CMgrRecursos::Carpetas(int slot) const {
    // Any slot other than 0 or 1 reads slot 0's list.
    return Idiomas[(slot == 0 || slot == 1) ? slot : 0];
}

void CMgrRecursos::SetIdioma(int slot, const char* text) {
    if (slot != 0 && slot != 1) return;
    CLst<CString>& list = Idiomas[slot];
    list.Clear();
    // Only the first 255 characters are parsed; null text leaves the list empty.
    std::string rest = text ? std::string(text).substr(0, 255) : std::string();
    // Each round reads 'name' and, after the closing quote and a comma, goes on with the rest.
    while (!rest.empty() && rest[0] == '\'') {
        // Tracing "'es','en'": close is 3, so the name is "es" and rest becomes "'en'". In the
        // next round close is 3 and close + 1 equals the size, so the loop stops after adding
        // "en".
        size_t close = rest.find('\'', 1);
        std::string name = rest.substr(1, close == std::string::npos ? std::string::npos : close - 1);
        // An empty name such as '' ends the whole list, not just that entry.
        if (name.empty()) break;
        // A refused name is skipped but parsing goes on with the next one.
        if (CarpetaValida(name)) list.Add(new CString(name));
        if (close == std::string::npos || close + 1 >= rest.size() || rest[close + 1] != ',') break;
        rest = rest.substr(close + 2);
        // After a comma the rest is cut at its first newline, and a newline right after the comma
        // ends parsing.
        size_t lineEnd = rest.find('\n');
        if (lineEnd == 0) break;
        if (lineEnd != std::string::npos) rest.resize(lineEnd);
    }
}

// Gives back the format SetIdioma reads: a list holding es and en gives "'es','en'".
CString CMgrRecursos::GetIdioma(int slot) const {
    if (slot != 0 && slot != 1) return CString();
    std::string text;
    const CLst<CString>& list = Idiomas[slot];
    for (int i = 0; i < list.Count; i++) {
        if (i > 0) text += ',';
        text += '\'';
        text += list[i].c_str();
        text += '\'';
    }
    return CString(text);
}

// ---------------------------------------------------------------------------------------------
// Paths

std::string CMgrRecursos::Base() const { return DirBase ? DirBase : ""; }

// Only the relative part is checked for climbing, because the base is the game directory itself.
// The joined path must fit in MAX_PATH_LEN characters.
bool CMgrRecursos::Confinada(const std::string& relative, std::string& path) const {
    if (!NoSubeDeLaBase(relative)) return false;
    path = Base() + relative;
    return (int)path.size() <= MAX_PATH_LEN;
}

bool CMgrRecursos::RutaResource(const std::string& folder, const char* name, std::string& path) const {
    return Confinada("resources/" + folder + "/" + name, path);
}

bool CMgrRecursos::RutaGuardado(const char* name, std::string& path) const {
    // A refused name is logged there before any path is built.
    return NombreDeGuardadoAdmitido(name) && Confinada(std::string("saved/") + name, path);
}

bool CMgrRecursos::RutaDirBase(const char* name, std::string& path) const {
    return Confinada(name, path);
}

// ---------------------------------------------------------------------------------------------
// Lookups

FILE* CMgrRecursos::fopen(const char* name, int slot, ETipoDeArchivo kind) {
    if (!name) return nullptr;
    name = SinSeparador(name);
    std::string path;
    // Saved files have no language-folder or pak fallback.
    if (kind == TIPO_GUARDADO) return RutaGuardado(name, path) ? AbrirArchivoDelJuego(path, DirBase) : nullptr;
    if (kind != TIPO_RECURSO) return nullptr;
    const CLst<CString>& folders = Carpetas(slot);
    // Disk comes first across all folders, so a disk file in the last folder wins over a pak
    // member in the first.
    for (int i = 0; i < folders.Count; i++)
        if (RutaResource(folders[i].str(), name, path))
            if (FILE* file = AbrirArchivoDelJuego(path, DirBase)) return file;
    for (int i = 0; i < folders.Count; i++)
        if (FILE* file = PakFopen("/" + folders[i].str() + "/" + name)) return file;
    // Before any language folder is set (start-up), files come from the game directory itself.
    if (folders.Count == 0 && RutaDirBase(name, path)) return AbrirArchivoDelJuego(path, DirBase);
    return nullptr;
}

FILE* CMgrRecursos::fopen(const char* name, ETipoDeArchivo kind) { return fopen(name, 0, kind); }

// The search order matches fopen, except there is no fallback to the bare game directory when no
// folders are set.
SDL_RWops* CMgrRecursos::RWFromFile(const char* name, int slot, ETipoDeArchivo kind) {
    if (!name) return nullptr;
    name = SinSeparador(name);
    std::string path;
    if (kind == TIPO_GUARDADO) return RutaGuardado(name, path) ? AbrirRW(path, DirBase) : nullptr;
    if (kind != TIPO_RECURSO) return nullptr;
    const CLst<CString>& folders = Carpetas(slot);
    for (int i = 0; i < folders.Count; i++)
        if (RutaResource(folders[i].str(), name, path))
            if (SDL_RWops* rw = AbrirRW(path, DirBase)) return rw;
    for (int i = 0; i < folders.Count; i++)
        if (SDL_RWops* rw = PakRWFromFile("/" + folders[i].str() + "/" + name)) return rw;
    return nullptr;
}

SDL_RWops* CMgrRecursos::RWFromFile(const char* name, ETipoDeArchivo kind) {
    return RWFromFile(name, 0, kind);
}

char* CMgrRecursos::GetFile(const char* name, int slot, ETipoDeArchivo kind) {
    if (!name) return nullptr;
    name = SinSeparador(name);
    std::string path;
    // The path is returned without checking that the file exists, so a caller can create it.
    if (kind == TIPO_GUARDADO) return RutaGuardado(name, path) ? CopiaMalloc(path) : nullptr;
    if (kind != TIPO_RECURSO) return nullptr;
    const CLst<CString>& folders = Carpetas(slot);
    for (int i = 0; i < folders.Count; i++)
        if (RutaResource(folders[i].str(), name, path) && EsArchivoLegible(path, DirBase)) return CopiaMalloc(path);
    return nullptr;
}

char* CMgrRecursos::GetFile(const char* name, ETipoDeArchivo kind) { return GetFile(name, 0, kind); }

bool CMgrRecursos::Existe(const char* name) {
    // Opens and closes a stream just to test for it, so pak members count as existing.
    SDL_RWops* rw = RWFromFile(name, 0, TIPO_RECURSO);
    if (!rw) return false;
    SDL_RWclose(rw);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Written files

CDescriptor CMgrRecursos::CarpetaDeArchivoDelJuego(const char* name, std::string& nombre, std::string& motivo) const {
    // A null name is treated as the empty name.
    return Juego.CarpetaDe(name ? SinSeparador(name) : "", nombre, motivo);
}

bool CMgrRecursos::CrearCarpetaGuardado(std::string* motivo) {
    std::string porque;
    const int raiz = Juego.Descriptor();
    struct stat info;
    // The folder is made only when lstat-style fstatat finds nothing there. A file or a dangling
    // link standing there is left as it is, and success is judged by the Carpeta call below.
    if (raiz >= 0 && fstatat(raiz, "saved", &info, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT)
        mkdirat(raiz, "saved", 0755);
    CDescriptor carpeta = Juego.Carpeta("saved", porque);
    // When the open fails with ENOENT but an entry is still there without being followed, the
    // entry must be a link to nowhere; ENOTDIR means something other than a folder stands there.
    if (!carpeta.Valido() && errno == ENOENT && fstatat(raiz, "saved", &info, AT_SYMLINK_NOFOLLOW) == 0)
        porque = "the folder saved is a link that leads nowhere";
    else if (!carpeta.Valido() && errno == ENOTDIR)
        porque = "saved is a file where the folder of saved games belongs";
    if (motivo) *motivo = porque;
    return carpeta.Valido();
}

bool CMgrRecursos::NombreDeGuardadoAdmitido(const char* name) {
    if (IsBareFileName(name)) return true;
    Log(LOG_ERROR, "the saved file name \"%s\" is refused: a saved file is named by a bare file name, not \".\" "
        "and without \"/\", \"\\\" or \"..\"; nothing is read, written or deleted", name ? name : "");
    return false;
}

CDescriptor CMgrRecursos::CarpetaDeGuardado(const char* name, std::string& nombre, std::string& motivo) {
    // Cleared first so that a refused name leaves no stale name behind.
    nombre.clear();
    if (!NombreDeGuardadoAdmitido(name)) {
        motivo = "its name is refused";
        return CDescriptor();
    }
    // Unlike BorrarGuardado, saving makes the saved folder when it is missing.
    if (!CrearCarpetaGuardado(&motivo)) return CDescriptor();
    return Juego.CarpetaDe(std::string("saved/") + name, nombre, motivo);
}

bool CMgrRecursos::BorrarGuardado(const char* name, std::string& motivo) {
    if (!NombreDeGuardadoAdmitido(name)) {
        motivo = "its name is refused";
        return false;
    }
    std::string nombre;
    CDescriptor carpeta = Juego.CarpetaDe(std::string("saved/") + name, nombre, motivo);
    if (!carpeta.Valido()) return false;
    // With flags 0, unlinkat removes a file entry in the resolved folder, not a folder.
    if (unlinkat(carpeta.Get(), nombre.c_str(), 0) == 0) return true;
    motivo = strerror(errno);
    return false;
}

// ---------------------------------------------------------------------------------------------
// Pak archives

bool CMgrRecursos::RegistrarArchivoPak(const char* name) { return Pak->RegistrarArchivo(name); }

FILE* CMgrRecursos::PakFopen(const std::string& member) { return Pak->fopen(member.c_str(), "rb"); }

SDL_RWops* CMgrRecursos::PakRWFromFile(const std::string& member) { return Pak->RWFromFile(member.c_str(), "rb"); }

// ---------------------------------------------------------------------------------------------
// Where look-ups go

void SEstadoRecursos::Tomar(const CMgrRecursos* recursos) {
    // Keeps the slot-0 entries for which Is holds, plus the pak index size. A null manager leaves
    // NumPak at -1, so Igual then matches only a null manager again.
    Carpetas.clear();
    NumPak = -1;
    if (!recursos) return;
    const CLst<CString>& carpetas = recursos->Idiomas[0];
    for (int i = 0; i < carpetas.Count; i++)
        if (carpetas.Is(i)) Carpetas.push_back(carpetas[i].str());
    NumPak = recursos->Pak ? recursos->Pak->Indice.Count : 0;
}

// Walks the same filtered list in order without copying, so an added, removed or reordered folder
// all count as a change.
bool SEstadoRecursos::Igual(const CMgrRecursos* recursos) const {
    if (!recursos) return NumPak == -1;
    if (NumPak != (recursos->Pak ? recursos->Pak->Indice.Count : 0)) return false;
    const CLst<CString>& carpetas = recursos->Idiomas[0];
    size_t n = 0;
    for (int i = 0; i < carpetas.Count; i++) {
        if (!carpetas.Is(i)) continue;
        if (n >= Carpetas.size() || Carpetas[n] != carpetas[i].c_str()) return false;
        n++;
    }
    return n == Carpetas.size();
}

// ---------------------------------------------------------------------------------------------
// Reports of missing or unreadable resources

std::string NombreEnElJuego(const std::string& path, const char* dirBase) {
    // For example, with base "/g/" the path "/g/resources/es/a.png" is shown as
    // "resources/es/a.png"; a path outside the base is shown whole.
    const size_t base = dirBase ? strlen(dirBase) : 0;
    return path.compare(0, base, dirBase ? dirBase : "") == 0 ? path.substr(base) : path;
}

void AvisoNoRegular(const std::string& path, const char* dirBase) {
    Log(LOG_WARNING, "%s is no regular file (a FIFO, a socket or a device), so it counts as missing",
        NombreEnElJuego(path, dirBase).c_str());
}

FILE* AbrirArchivoDelJuego(const std::string& path, const char* dirBase, bool* otroTipo) {
    bool especial = false;
    // The caller reads especial to tell a non-regular file apart from one that is simply missing.
    FILE* file = AbrirArchivoRegular(path.c_str(), &especial);
    if (especial) AvisoNoRegular(path, dirBase);
    if (otroTipo) *otroTipo = especial;
    return file;
}

std::string NombreDeRecurso(const char* name) { return NombreDeRecursoEn(name); }

const char* NombreDeRecursoEn(const char* name) { return name ? SinSeparador(name) : ""; }

bool LeerFlujo(SDL_RWops* rw, std::vector<unsigned char>& datos, size_t limite) {
    datos.clear();
    // Reads in 64 KiB blocks. With limite 100000 and a 70000-byte stream, the second read stops at
    // 70000 and the third returns 0, giving true. A 200000-byte stream reaches 131072 bytes, which
    // is more than the limit, giving false.
    const size_t bloque = 1 << 16;
    for (;;) {
        const size_t antes = datos.size();
        if (antes > limite) break;
        datos.resize(antes + bloque);
        const int leidos = SDL_RWread(rw, datos.data() + antes, 1, (int)bloque);
        // Shrinks back to the bytes actually read, dropping the unused part of the block.
        datos.resize(antes + (leidos > 0 ? (size_t)leidos : 0));
        if (leidos <= 0) return true;
    }
    datos.clear();
    datos.shrink_to_fit();
    return false;
}

long LargoRestante(SDL_RWops* rw) {
    // Uses tell, then a seek to the end, then a seek back. For example, a stream standing at 10 in
    // a 100-byte stream gives 90, and any failed step gives -1.
    const int inicio = SDL_RWtell(rw);
    const int fin = inicio < 0 ? -1 : SDL_RWseek(rw, 0, RW_SEEK_END);
    if (inicio < 0 || fin < inicio || SDL_RWseek(rw, inicio, RW_SEEK_SET) != inicio) return -1;
    return (long)(fin - inicio);
}

bool LeerLargoSabido(SDL_RWops* rw, unsigned char* destino, size_t largo, size_t& leidos) {
    leidos = 0;
    // Each read asks for one byte more than the space left. With largo 90, after 90 bytes it asks
    // for 1 more, and getting it makes leidos 91, so the result is false.
    for (int n; leidos <= largo && (n = SDL_RWread(rw, destino + leidos, 1, (int)(largo + 1 - leidos))) > 0;)
        leidos += (size_t)n;
    return leidos <= largo;
}

bool PrimerAvisoDeRecurso(const char* name) {
    // The set lives for the whole run; insert's second member is true only for a name not yet in
    // it.
    static std::set<std::string> avisados;
    return avisados.insert(NombreDeRecurso(name)).second;
}
