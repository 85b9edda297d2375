// The engine's log: one plain line per distinct message, on stderr (errors and warnings) and in
// the game's log file when one is open (every kind the level lets through).
#pragma once

#include <cstdarg>
#include <cstdio>

enum ELogType {
    LOG_NONE = 0,
    LOG_ERROR = 1,
    LOG_WARNING = 2,
    LOG_INFO = 3,  // a note: something that may be meant
    LOG_DEBUG = 4,
    LOG_ALL = 5,
};

// The first line of every log file. A file is taken as a log, and so emptied and rewritten, only
// when it is empty or begins with this line.
extern const char LOG_PRIMERA_LINEA[];

// What one run writes at most: distinct messages remembered, and bytes in the log file and on
// stderr each. Past either, one last line says so and nothing more is written in that run.
const int LOG_MAX_MENSAJES = 4096;
const long LOG_MAX_BYTES = 512 * 1024;

// Starts afresh: level LOG_ALL, no file, nothing written yet. True.
bool StartLog();
// Closes the log file.
void EndLog();
// Messages of a kind above the level are dropped; LOG_NONE drops them all.
void SetLogLevel(ELogType level);
// Opens the log file `nombre` of the folder open as `carpeta`, closing any earlier one; a null or
// empty name closes it. The file is opened without following a link, without blocking, only when
// it is a regular file of one name (or a new one) that is empty or an earlier log; it is then
// emptied and begins with LOG_PRIMERA_LINEA. False when it is not opened; *motivo (when given)
// then says why.
bool SetLogFile(int carpeta, const char* nombre, const char** motivo = nullptr);

// Writes the message once per run: a repeat formats it into a stack buffer, finds it among the
// lines already written and allocates nothing. The format is never taken from data: names from
// data go in as arguments. Control characters become blanks, so a message stays one line.
// Returns 1 when the line was written, 0 otherwise.
int Log(ELogType type, const char* format, ...) __attribute__((format(printf, 2, 3)));
int LogV(ELogType type, const char* format, va_list args);

// Where a line comes from ("FILE, script S, line N"), kept as pointers to the caller's own
// texts and joined only into the line's stack buffer: naming an origin allocates nothing, and a
// line that is dropped or repeated builds no text on the heap. The pieces must outlive the call.
class SOrigenLog {
public:
    SOrigenLog() = default;  // no origin: the message alone
    static SOrigenLog Script(const char* fichero, const char* script, int linea) {
        return SOrigenLog("%s, script %s, line %d", fichero, script, linea);
    }
    static SOrigenLog Seccion(const char* fichero, const char* seccion) {
        return SOrigenLog("%s, section [%s]", fichero, seccion, 0);
    }
    static SOrigenLog Catalogo(const char* catalogo, const char* codigo) {
        return SOrigenLog("voice-line catalogue %s, line %s", catalogo, codigo, 0);
    }
    // For a caller that reports through an origin: nothing is to be reported.
    static SOrigenLog Silencio() {
        SOrigenLog origen;
        origen.Mudo = true;
        return origen;
    }
    bool EsSilencio() const { return Mudo; }
    // Whether an origin is named (a silent or empty one names none).
    bool Nombrado() const { return Formato != nullptr && !Mudo; }
    // Writes "origin: " (nothing without one) at the start of the buffer; the characters written.
    int Escribir(char* buffer, int size) const;

private:
    // Every format takes two texts and may take the number: the forms above, never data.
    const char* Formato = nullptr;
    const char* Texto1 = "";
    const char* Texto2 = "";
    int Numero = 0;
    bool Mudo = false;

    SOrigenLog(const char* formato, const char* texto1, const char* texto2, int numero)
        : Formato(formato), Texto1(texto1 ? texto1 : ""), Texto2(texto2 ? texto2 : ""), Numero(numero) {}
};

inline const SOrigenLog SIN_ORIGEN;

// Log with the origin written before the message, "origin: message".
int LogDesde(ELogType type, const SOrigenLog& origen, const char* format, ...) __attribute__((format(printf, 3, 4)));
