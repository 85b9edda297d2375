#include "Log.h"

#include <cstdint>
#include <cstdio>
#include <unordered_set>

namespace {

const size_t MAX_LINEA = 1024;

struct SLog {
    ELogType Nivel = LOG_ALL;
    FILE* Fichero = nullptr;
    std::unordered_set<uint64_t> Escritos;  // hashes of the messages written this run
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

}  // namespace

bool StartLog() {
    EndLog();
    SLog& log = Estado();
    log.Nivel = LOG_ALL;
    log.Escritos.clear();
    log.Escritos.reserve(256);
    return true;
}

void EndLog() {
    SLog& log = Estado();
    if (log.Fichero) fclose(log.Fichero);
    log.Fichero = nullptr;
}

void SetLogLevel(ELogType level) { Estado().Nivel = level; }

bool SetLogFile(const char* path) {
    EndLog();
    if (!path || !*path) return true;
    Estado().Fichero = fopen(path, "w");
    return Estado().Fichero != nullptr;
}

int LogV(ELogType type, const char* format, va_list args) {
    SLog& log = Estado();
    if (type <= LOG_NONE || type > log.Nivel || !format) return 0;
    char linea[MAX_LINEA];
    vsnprintf(linea, sizeof linea, format, args);
    UnaLinea(linea);
    const uint64_t h = Hash(linea) ^ (uint64_t)type;
    if (log.Escritos.count(h)) return 0;
    log.Escritos.insert(h);
    if (type <= LOG_WARNING) fprintf(stderr, "engine: %s: %s\n", Clase(type), linea);
    if (log.Fichero) {
        fprintf(log.Fichero, "%s: %s\n", Clase(type), linea);
        fflush(log.Fichero);
    }
    return 1;
}

int Log(ELogType type, const char* format, ...) {
    va_list args;
    va_start(args, format);
    int written = LogV(type, format, args);
    va_end(args);
    return written;
}
