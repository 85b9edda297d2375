/*
 * Indexes pak archive members from a text listing kept beside each archive, and opens members as
 * read-only SDL or stdio streams held to their byte range. RegistrarArchivo looks for the listing
 * under the game's Paks folder, or under the game folder itself for a name starting with a
 * separator, and then under each CD-ROM drive's Game folder. It keeps the listed members that lie
 * whole inside the archive, then sorts the whole index case-insensitively. Lookups search that
 * sorted index with the same comparison. Every open makes a fresh SMiembroAbierto with its own
 * FILE on the archive, so open members never share a position.
 */
#include "Pak.h"

#include "CarpetaJuego.h"
#include "CdRom.h"
#include "LineReader.h"
#include "Log.h"
#include "MgrRecursos.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <strings.h>
#include <sys/stat.h>

namespace {

// Tar block size: a member's data starts in the block after its header block, at (Bloque + 1) *
// 512.
const int64_t kBloqueTar = 512;

// These are the characters isspace accepts in the C locale, which is what a scanf blank skips.
bool IsScanfBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// A cursor over one listing line that reads the way the listing's scanf pattern does.
class CLectorLinea {
public:
    explicit CLectorLinea(const std::string& linea) : Linea(linea) {}

    void SaltarBlancos() {
        while (Pos < Linea.size() && IsScanfBlank(Linea[Pos])) Pos++;
    }
    // Does not skip blanks itself; the caller decides where they may come.
    bool Literal(const char* texto) {
        size_t n = strlen(texto);
        if (Linea.compare(Pos, n, texto) != 0) return false;
        Pos += n;
        return true;
    }
    // An integer as %i reads it (0x hexadecimal, 0 octal); out-of-range values are clamped.
    bool Entero(int64_t& valor) {
        SaltarBlancos();
        const char* inicio = Linea.c_str() + Pos;
        char* fin = nullptr;
        errno = 0;
        // Base 0 reads as %i does: "0x1A" is 26 and "017" is 15. strtoll clamps a value out of
        // range to LLONG_MAX or LLONG_MIN.
        long long leido = strtoll(inicio, &fin, 0);
        if (fin == inicio) return false;
        valor = leido;
        Pos += (size_t)(fin - inicio);
        return true;
    }
    // Characters up to the next space; never empty.
    bool Campo(std::string& campo) {
        SaltarBlancos();
        size_t inicio = Pos;
        while (Pos < Linea.size() && Linea[Pos] != ' ') Pos++;
        campo.assign(Linea, inicio, Pos - inicio);
        return !campo.empty();
    }
    // Takes everything after the leading blanks, so a path may hold spaces.
    bool Resto(std::string& resto) {
        SaltarBlancos();
        resto.assign(Linea, Pos, std::string::npos);
        Pos = Linea.size();
        return !resto.empty();
    }

private:
    const std::string& Linea;
    size_t Pos = 0;
};

// A name relative to a folder that neither starts at the root nor climbs above the folder.
bool QuedaDentro(const std::string& relativo) {
    // Unlike a plain depth check, an empty or rooted name is refused outright. For example,
    // "Paks/../x" goes 1, 0, 1 and passes, while "../x" goes to -1 and is refused.
    if (relativo.empty() || relativo[0] == '/' || relativo[0] == '\\') return false;
    int profundidad = 0;
    size_t inicio = 0;
    while (inicio <= relativo.size()) {
        size_t fin = relativo.find_first_of("/\\", inicio);
        if (fin == std::string::npos) fin = relativo.size();
        std::string parte = relativo.substr(inicio, fin - inicio);
        if (parte == "..") {
            if (--profundidad < 0) return false;
        } else if (!parte.empty() && parte != ".") {
            profundidad++;
        }
        inicio = fin + 1;
    }
    return true;
}

// The size of a pak archive, or -1 when it is no regular file (a FIFO, a socket or a device is
// said once: none of its members can be read).
int64_t TamanoArchivo(const char* ruta, const std::string& dirBase) {
    struct stat datos;
    // stat follows links, so a link to a regular file counts by its target's size.
    if (stat(ruta, &datos) != 0) return -1;
    if (S_ISREG(datos.st_mode)) return (int64_t)datos.st_size;
    // A folder is not reported, only a FIFO, socket or device.
    if (!S_ISDIR(datos.st_mode)) AvisoNoRegular(ruta, dirBase.c_str());
    return -1;
}

// An archive of the index that cannot be opened any more (gone, unreadable, swapped for a FIFO)
// counts as missing, said once for the archive whatever member was asked for.
FILE* AbrirArchivoDePak(const CString& ruta, const std::string& dirBase) {
    // Cleared so that a failure that sets no errno is reported as "it is no file".
    errno = 0;
    bool otroTipo = false;
    FILE* archivo = AbrirArchivoDelJuego(ruta.str(), dirBase.c_str(), &otroTipo);
    // A non-regular file was already reported by AbrirArchivoDelJuego, so it gets no second line
    // here.
    if (!archivo && !otroTipo)
        Log(LOG_WARNING, "the pak archive %s cannot be opened (%s), so its members count as missing",
            NombreEnElJuego(ruta.str(), dirBase.c_str()).c_str(), errno ? strerror(errno) : "it is no file");
    return archivo;
}

// Backslashes become slashes to match the listing's names. Trailing whitespace is trimmed only
// when the caller asks, which RWFromFile does and fopen does not.
std::string ClaveBusqueda(const char* nombre, bool quitarBlancosFinales) {
    std::string clave = nombre;
    for (char& c : clave)
        if (c == '\\') c = '/';
    if (quitarBlancosFinales)
        while (!clave.empty() && IsSpace(clave.back())) clave.pop_back();
    return clave;
}

// An open member: its own handle on the archive, never read or positioned outside the member.
struct SMiembroAbierto {
    FILE* Archivo;
    // Inicio is the member's absolute offset in the archive; Posicion is relative to Inicio.
    int64_t Inicio;
    int64_t Tamano;
    int64_t Posicion;

    int64_t Quedan() const { return Tamano - Posicion; }

    int64_t Leer(void* destino, int64_t bytes) {
        // Clamped to the member's end, so a read never runs into the next member's bytes.
        if (bytes > Quedan()) bytes = Quedan();
        if (bytes <= 0) return 0;
        // A short fread moves Posicion only by what was actually read.
        size_t leidos = fread(destino, 1, (size_t)bytes, Archivo);
        Posicion += (int64_t)leidos;
        return (int64_t)leidos;
    }

    bool Destino(int64_t desplazamiento, int desde, int64_t& destino) const {
        // An unknown origin gives -1 and is refused.
        int64_t base = desde == SEEK_SET ? 0 : desde == SEEK_END ? Tamano : desde == SEEK_CUR ? Posicion : -1;
        if (base < 0) return false;
        // Refuses any base plus offset that would overflow int64_t.
        if (desplazamiento > 0 ? base > INT64_MAX - desplazamiento : base < INT64_MIN - desplazamiento)
            return false;
        destino = base + desplazamiento;
        // The end itself is a valid target, as it is for an ordinary file.
        return destino >= 0 && destino <= Tamano;
    }

    bool MoverA(int64_t destino) {
        // Posicion changes only when the underlying seek succeeds.
        if (fseeko(Archivo, (off_t)(Inicio + destino), SEEK_SET) != 0) return false;
        Posicion = destino;
        return true;
    }

    static SMiembroAbierto* Abrir(const ElemBaseDatosPak& elem, const std::string& dirBase) {
        FILE* archivo = AbrirArchivoDePak(elem.Archivo, dirBase);
        if (!archivo) return nullptr;
        SMiembroAbierto* miembro = new SMiembroAbierto{archivo, elem.Inicio(), elem.Tamano, 0};
        // Places the new handle at the member's first byte.
        if (!miembro->MoverA(0)) {
            miembro->Cerrar();
            return nullptr;
        }
        return miembro;
    }

    void Cerrar() {
        // Releases the handle and the object together, so nothing may use the member after this
        // call.
        fclose(Archivo);
        delete this;
    }
};

// --- the member as an SDL data stream ---------------------------------------------------------

SMiembroAbierto* MiembroDe(SDL_RWops* rw) { return (SMiembroAbierto*)rw->hidden.unknown.data1; }

// SDL's interface works in int, so a target above INT_MAX is refused rather than truncated.
int RWSeek(SDL_RWops* rw, int desplazamiento, int desde) {
    SMiembroAbierto* miembro = MiembroDe(rw);
    int64_t destino = 0;
    if (!miembro->Destino(desplazamiento, desde, destino) || destino > INT_MAX) return -1;
    return miembro->MoverA(destino) ? (int)destino : -1;
}

int RWRead(SDL_RWops* rw, void* destino, int tamano, int cuantos) {
    if (tamano <= 0 || cuantos <= 0) return 0;
    SMiembroAbierto* miembro = MiembroDe(rw);
    // Whole objects only, so the position always matches the count returned.
    int64_t bytes = (int64_t)tamano * cuantos;
    // For example, with tamano 4, cuantos 10 and 10 bytes left, 8 bytes are read and 2 is
    // returned.
    if (bytes > miembro->Quedan()) bytes = miembro->Quedan() / tamano * tamano;
    return (int)(miembro->Leer(destino, bytes) / tamano);
}

// Members are read-only, so a write always stores 0 objects.
int RWWrite(SDL_RWops*, const void*, int, int) { return 0; }

// Closing the member also closes its FILE; the SDL stream is freed after that.
int RWClose(SDL_RWops* rw) {
    if (!rw) return 0;
    MiembroDe(rw)->Cerrar();
    SDL_FreeRW(rw);
    return 0;
}

// --- the member as a stdio stream -------------------------------------------------------------

#if defined(__GLIBC__)
ssize_t CookieRead(void* cookie, char* destino, size_t bytes) {
    // Clamped so that a huge size_t does not become a negative byte count.
    int64_t pedido = bytes > (size_t)INT64_MAX ? INT64_MAX : (int64_t)bytes;
    return (ssize_t)((SMiembroAbierto*)cookie)->Leer(destino, pedido);
}

int CookieSeek(void* cookie, off64_t* desplazamiento, int desde) {
    SMiembroAbierto* miembro = (SMiembroAbierto*)cookie;
    int64_t destino = 0;
    // A refused target and a failing seek both report EINVAL.
    if (!miembro->Destino(*desplazamiento, desde, destino) || !miembro->MoverA(destino)) {
        errno = EINVAL;
        return -1;
    }
    *desplazamiento = destino;
    return 0;
}

int CookieClose(void* cookie) {
    ((SMiembroAbierto*)cookie)->Cerrar();
    return 0;
}

FILE* StdioDeMiembro(SMiembroAbierto* miembro) {
    // If fopencookie fails, the member is closed here; on success the stream owns it and
    // CookieClose releases it.
    cookie_io_functions_t funciones = {CookieRead, nullptr, CookieSeek, CookieClose};
    FILE* stream = fopencookie(miembro, "rb", funciones);
    if (!stream) miembro->Cerrar();
    return stream;
}
#else
// Without custom streams: a private temporary copy of the member.
FILE* StdioDeMiembro(SMiembroAbierto* miembro) {
    // If tmpfile fails, the loop never runs: the member is still closed and null is returned.
    FILE* copia = tmpfile();
    char bloque[8192];
    for (int64_t n; copia && (n = miembro->Leer(bloque, sizeof bloque)) > 0;)
        if (fwrite(bloque, 1, (size_t)n, copia) != (size_t)n) {
            fclose(copia);
            copia = nullptr;
        }
    miembro->Cerrar();
    // Rewinds so a reader starts at the member's first byte.
    if (copia) rewind(copia);
    return copia;
}
#endif

// The folder that holds paks below a game folder, and the archive and listing paths in it.
struct SRutasPak {
    CString Archivo;
    CString Listado;

    SRutasPak(const CString& carpetaJuego, const std::string& relativo, bool desdeJuego) {
        // With desdeJuego the files sit in the game folder itself rather than in Paks; the archive
        // and its listing differ only in the last argument to ComposeFileName.
        CString carpeta = desdeJuego ? carpetaJuego : ComposeFileName(carpetaJuego, "Paks");
        Archivo = ComposeFileName(carpeta, relativo.c_str(), "qzvpak");
        Listado = ComposeFileName(carpeta, relativo.c_str(), "qzvlst");
    }
};

}  // namespace

// ---------------------------------------------------------------------------------------------

int qsort_basedatosPak(const void* a, const void* b) {
    const ElemBaseDatosPak* ea = *(const ElemBaseDatosPak* const*)a;
    const ElemBaseDatosPak* eb = *(const ElemBaseDatosPak* const*)b;
    // strcasecmp gives a case-insensitive order that bsearch_basedatosPak must share.
    return strcasecmp(ea->Nombre, eb->Nombre);
}

int bsearch_basedatosPak(const void* clave, const void* elem) {
    const ElemBaseDatosPak* e = *(const ElemBaseDatosPak* const*)elem;
    // The key is a plain C string and is compared the same way, so "/ES/A.PNG" finds "/es/a.png".
    return strcasecmp((const char*)clave, e->Nombre);
}

void PAK::Init(const char* dirBase) { DirBase = dirBase ? dirBase : ""; }

std::string PAK::Carpeta() const {
    std::string carpeta = DirBase.str();
    if (!carpeta.empty() && carpeta.back() != '/') carpeta += '/';
    return carpeta;
}

// For example, "block 12: -rw-r--r-- u/g 2048 D T ./resources/es/a.png" gives Bloque 12, Tamano
// 2048 and Ruta "./resources/es/a.png".
bool PAK::ParseLineaListado(const std::string& linea, SLineaListadoPak& out) {
    CLectorLinea lector(linea);
    std::string permisos, propietario, fecha, hora;
    lector.SaltarBlancos();
    if (!lector.Literal("block") || !lector.Entero(out.Bloque)) return false;
    lector.SaltarBlancos();
    if (!lector.Literal(":")) return false;
    if (!lector.Campo(permisos) || !lector.Campo(propietario) || !lector.Entero(out.Tamano) ||
        !lector.Campo(fecha) || !lector.Campo(hora) || !lector.Resto(out.Ruta))
        return false;
    // A listing written with CR LF line ends keeps no CR in its names.
    if (out.Ruta.back() == '\r') out.Ruta.pop_back();
    // Stripping the CR can leave the path empty, and such a line is refused.
    return !out.Ruta.empty();
}

std::string PAK::NombreMiembro(const std::string& ruta) {
    // "./resources/es/a.png" becomes "/es/a.png", the "/<folder>/<name>" form that CMgrRecursos
    // asks for; a path without "/resources/" is kept whole.
    size_t corte = ruta.find("/resources/");
    return corte == std::string::npos ? ruta : ruta.substr(corte + strlen("/resources"));
}

bool PAK::AnadirMiembro(const SLineaListadoPak& linea, const CString& archivo, int64_t tamanoArchivo) {
    // Folder entries, which end in '/', and empty members are skipped.
    if (linea.Tamano <= 0 || linea.Ruta.back() == '/') return false;
    // Bounds Bloque so that (Bloque + 1) * 512 cannot overflow.
    if (linea.Bloque < 0 || linea.Bloque > INT64_MAX / kBloqueTar - 1) return false;
    int64_t inicio = (linea.Bloque + 1) * kBloqueTar;
    // The member must fit inside the archive. A tamanoArchivo of -1 rejects every member, because
    // inicio is at least 512.
    if (inicio > tamanoArchivo || linea.Tamano > tamanoArchivo - inicio) return false;
    ElemBaseDatosPak* elem = new ElemBaseDatosPak;
    elem->Archivo = archivo;
    elem->Nombre = NombreMiembro(linea.Ruta);
    elem->Bloque = linea.Bloque;
    elem->Tamano = linea.Tamano;
    Indice.Add(elem);
    return true;
}

int PAK::LeerListado(FILE* listado, const CString& archivo, int64_t tamanoArchivo) {
    CLineReader lector(listado, MaxLineaListado);
    std::string texto;
    SLineaListadoPak linea;
    int anadidos = 0;
    while (lector.Next(texto)) {
        // A name too long to look up is of no use; the listing goes on after it.
        if (lector.Overlong()) continue;
        bool enBlanco = texto.find_first_not_of(" \t\r\v\f") == std::string::npos;
        if (enBlanco) continue;
        // The first line that does not parse ends the listing; the members added before it stay.
        if (!ParseLineaListado(texto, linea)) break;
        if (AnadirMiembro(linea, archivo, tamanoArchivo)) anadidos++;
    }
    return anadidos;
}

void PAK::Ordenar() {
    // The whole index is sorted, including the members of archives registered earlier, so bsearch
    // stays valid after each registration.
    if (Indice.Count > 1) qsort(Indice.Lista, (size_t)Indice.Count, sizeof(ElemBaseDatosPak*), qsort_basedatosPak);
}

bool PAK::RegistrarArchivo(const char* nombre) {
    if (!nombre) return false;
    // A leading separator names the pak from the game folder itself instead of Paks.
    bool desdeJuego = nombre[0] == '/' || nombre[0] == '\\';
    std::string relativo = nombre + (desdeJuego ? 1 : 0);
    // The climb check runs on the name as it will be used: "../x" is checked as "Paks/../x" and
    // passes, while "../../x" is refused.
    if (!QuedaDentro((desdeJuego ? "" : "Paks/") + relativo)) return false;

    const std::string carpeta = Carpeta();
    SRutasPak rutas(DirBase, relativo, desdeJuego);
    FILE* listado = AbrirArchivoDelJuego(rutas.Listado.str(), carpeta.c_str());
    if (!listado) {
        // Each drive rebuilds rutas, so the archive is taken from the same drive whose listing was
        // found.
        for (const std::string& unidad : CCdRom::DriveNames()) {
            CString juego = ComposeFileName(CCdRom::DriveRoot(unidad), "Game");
            rutas = SRutasPak(juego, relativo, desdeJuego);
            if ((listado = AbrirArchivoDelJuego(rutas.Listado.str(), carpeta.c_str()))) break;
        }
        if (!listado) return false;
    }
    // Measures the archive that was actually chosen, so members are bounded by its real size.
    int anadidos = LeerListado(listado, rutas.Archivo, TamanoArchivo(rutas.Archivo, carpeta));
    fclose(listado);
    Ordenar();
    return anadidos > 0;
}

const ElemBaseDatosPak* PAK::Buscar(const std::string& clave) const {
    if (Indice.Count == 0) return nullptr;
    void* hallado = bsearch(clave.c_str(), Indice.Lista, (size_t)Indice.Count, sizeof(ElemBaseDatosPak*),
                            bsearch_basedatosPak);
    return hallado ? *(const ElemBaseDatosPak* const*)hallado : nullptr;
}

FILE* PAK::fopen(const char* nombre, const char*) {
    if (!nombre) return nullptr;
    // Unlike RWFromFile, trailing blanks are kept in the key here.
    const ElemBaseDatosPak* elem = Buscar(ClaveBusqueda(nombre, false));
    if (!elem) return nullptr;
    // Members are only ever read: the archive is opened read-only whatever mode is asked for.
    SMiembroAbierto* miembro = SMiembroAbierto::Abrir(*elem, Carpeta());
    return miembro ? StdioDeMiembro(miembro) : nullptr;
}

SDL_RWops* PAK::RWFromFile(const char* nombre, const char*) {
    if (!nombre) return nullptr;
    const ElemBaseDatosPak* elem = Buscar(ClaveBusqueda(nombre, true));
    if (!elem) return nullptr;
    SMiembroAbierto* miembro = SMiembroAbierto::Abrir(*elem, Carpeta());
    if (!miembro) return nullptr;
    SDL_RWops* rw = SDL_AllocRW();
    // If the stream cannot be allocated, the member is closed so its FILE does not leak.
    if (!rw) {
        miembro->Cerrar();
        return nullptr;
    }
    rw->seek = RWSeek;
    rw->read = RWRead;
    rw->write = RWWrite;
    rw->close = RWClose;
    // MiembroDe reads the member back from here in every callback.
    rw->hidden.unknown.data1 = miembro;
    return rw;
}
