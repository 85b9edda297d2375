#include "Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

const char LOG_PRIMERA_LINEA[] = "# engine log, rewritten at each start\n";

namespace {

const size_t MAX_LINEA = 1024;
// Open addressing, at most half full, so a look-up ends soon at a free slot.
const int HUECOS = 2 * LOG_MAX_MENSAJES;
const char LINEA_FINAL[] = "warning: the log is full; further messages are not written\n";

struct SLog {
    ELogType Nivel = LOG_ALL;
    int Fichero = -1;
    // Hashes of the messages written this run; 0 marks a free slot. Fixed, so that no message
    // ever allocates.
    uint64_t Escritos[HUECOS] = {};
    int NumEscritos = 0;
    long BytesFichero = 0;
    long BytesStderr = 0;
    bool Lleno = false;  // the last line was written; nothing more this run
};

SLog& Estado() {
    static SLog estado;
    return estado;
}

uint64_t Hash(const char* text) {
    uint64_t h = 1469598103934665603ull;
    for (const unsigned char* p = (const unsigned char*)text; *p; p++) h = (h ^ *p) * 1099511628211ull;
    return h;
}

// The slot that holds h, or the free slot where it goes.
uint64_t* Hueco(SLog& log, uint64_t h) {
    for (size_t i = h % HUECOS;; i = (i + 1) % HUECOS)
        if (log.Escritos[i] == h || log.Escritos[i] == 0) return &log.Escritos[i];
}

const char* Clase(ELogType type) {
    switch (type) {
        case LOG_ERROR: return "error";
        case LOG_WARNING: return "warning";
        default: return "note";
    }
}

void UnaLinea(char* text) {
    for (unsigned char* p = (unsigned char*)text; *p; p++)
        if (*p < 0x20 || *p == 0x7F) *p = ' ';
}

// A short write (a full disk) loses the rest of the line; the log never stops the game.
void Escribir(int fd, const char* text, size_t size) {
    while (size > 0) {
        ssize_t n = write(fd, text, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        text += n;
        size -= (size_t)n;
    }
}

void EscribirEnFichero(SLog& log, const char* text, size_t size) {
    if (log.Fichero < 0) return;
    Escribir(log.Fichero, text, size);
    log.BytesFichero += (long)size;
}

const char PREFIJO_STDERR[] = "engine: ";

void EscribirEnStderr(SLog& log, const char* text) {
    int n = fprintf(stderr, "%s%s", PREFIJO_STDERR, text);
    if (n > 0) log.BytesStderr += n;
}

bool EmpiezaPorPrimeraLinea(int fd) {
    const size_t size = sizeof LOG_PRIMERA_LINEA - 1;
    char head[sizeof LOG_PRIMERA_LINEA];
    return pread(fd, head, size, 0) == (ssize_t)size && memcmp(head, LOG_PRIMERA_LINEA, size) == 0;
}

// The descriptor of the log file `nombre` of the folder `carpeta`, emptied, or -1 with the reason.
// The fstatat keeps a device or a FIFO found there from being opened (opening some devices acts
// on them, a FIFO blocks). No check can keep one swapped in between from being opened: O_NOFOLLOW
// and O_NONBLOCK make that open harmless as far as they can, and fstat closes it at once. A file
// of more than one name may be another file's, outside the game.
int AbrirLog(int carpeta, const char* nombre, const char*& motivo) {
    const char* const noRegular = "it is no regular file";
    const char* const enlaces = "it has more than one name (a hard link), so it may be another file and is left alone";
    struct stat info;
    if (fstatat(carpeta, nombre, &info, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISLNK(info.st_mode)) {
            motivo = "it is a link";
            return -1;
        }
        if (!S_ISREG(info.st_mode)) {
            motivo = noRegular;
            return -1;
        }
    }
    int fd =
        openat(carpeta, nombre, O_RDWR | O_CREAT | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0) {
        motivo = errno == ELOOP ? "it is a link" : strerror(errno);
        return -1;
    }
    motivo = nullptr;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) motivo = noRegular;
    else if (info.st_nlink > 1) motivo = enlaces;
    else if (info.st_size > 0 && !EmpiezaPorPrimeraLinea(fd))
        motivo = "it does not begin with the engine's log line, so it is no log of the engine's and is left alone";
    else if (ftruncate(fd, 0) != 0) motivo = strerror(errno);
    if (motivo) {
        close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

bool StartLog() {
    EndLog();
    SLog& log = Estado();
    log.Nivel = LOG_ALL;
    memset(log.Escritos, 0, sizeof log.Escritos);
    log.NumEscritos = 0;
    log.BytesStderr = 0;
    log.Lleno = false;
    return true;
}

void EndLog() {
    SLog& log = Estado();
    if (log.Fichero >= 0) close(log.Fichero);
    log.Fichero = -1;
}

void SetLogLevel(ELogType level) { Estado().Nivel = level; }

bool SetLogFile(int carpeta, const char* nombre, const char** motivo) {
    EndLog();
    if (!nombre || !*nombre) return true;
    const char* porQue = nullptr;
    SLog& log = Estado();
    log.Fichero = AbrirLog(carpeta, nombre, porQue);
    if (log.Fichero < 0) {
        if (motivo) *motivo = porQue;
        return false;
    }
    log.BytesFichero = 0;
    EscribirEnFichero(log, LOG_PRIMERA_LINEA, sizeof LOG_PRIMERA_LINEA - 1);
    return true;
}

namespace {

bool Descartado(const SLog& log, ELogType type, const char* format) {
    return type <= LOG_NONE || type > log.Nivel || !format || log.Lleno;
}

// The line formatted in `linea`: written when it is new and within the bounds.
int Registrar(SLog& log, ELogType type, char* linea) {
    UnaLinea(linea);
    uint64_t h = Hash(linea) ^ (uint64_t)type;
    if (h == 0) h = 1;
    uint64_t* hueco = Hueco(log, h);
    if (*hueco == h) return 0;

    char salida[MAX_LINEA + 16];
    const int size = snprintf(salida, sizeof salida, "%s: %s\n", Clase(type), linea);
    const bool aStderr = type <= LOG_WARNING;
    if (log.NumEscritos >= LOG_MAX_MENSAJES || (log.Fichero >= 0 && log.BytesFichero + size > LOG_MAX_BYTES) ||
        (aStderr && log.BytesStderr + (long)sizeof PREFIJO_STDERR + size > LOG_MAX_BYTES)) {
        log.Lleno = true;
        EscribirEnStderr(log, LINEA_FINAL);
        EscribirEnFichero(log, LINEA_FINAL, sizeof LINEA_FINAL - 1);
        return 0;
    }
    *hueco = h;
    log.NumEscritos++;
    if (aStderr) EscribirEnStderr(log, salida);
    EscribirEnFichero(log, salida, (size_t)size);
    return 1;
}

}  // namespace

int LogV(ELogType type, const char* format, va_list args) {
    SLog& log = Estado();
    if (Descartado(log, type, format)) return 0;
    char linea[MAX_LINEA];
    vsnprintf(linea, sizeof linea, format, args);
    return Registrar(log, type, linea);
}

int SOrigenLog::Escribir(char* buffer, int size) const {
    if (!Formato || size <= 0) return 0;
    // The format is one of the class's own literals.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    int n = snprintf(buffer, (size_t)size, Formato, Texto1, Texto2, Numero);
#pragma GCC diagnostic pop
    if (n < 0) return 0;
    if (n < size) n += snprintf(buffer + n, (size_t)(size - n), ": ");
    return n < size ? n : size - 1;
}

int LogDesde(ELogType type, const SOrigenLog& origen, const char* format, ...) {
    SLog& log = Estado();
    if (Descartado(log, type, format)) return 0;
    char linea[MAX_LINEA];
    const int n = origen.Escribir(linea, (int)sizeof linea);
    va_list args;
    va_start(args, format);
    vsnprintf(linea + n, sizeof linea - (size_t)n, format, args);
    va_end(args);
    return Registrar(log, type, linea);
}

int Log(ELogType type, const char* format, ...) {
    va_list args;
    va_start(args, format);
    int written = LogV(type, format, args);
    va_end(args);
    return written;
}
