/*
 * String and path helpers for the engine. CString grows by reallocating szCadena, so its buffer
 * must come from the malloc family. CString also splits off paths and extensions and compares
 * case-insensitively. ComposeFileName joins paths and folds each "/../". ScanInt parses like
 * strtol with base 0, but clamps to the int range. SplitCommand cuts "verb/args]" text.
 * EngineAssertFail prints the failed expression and aborts.
 */
#include "GeneralFuntions.h"

#include <cctype>
#include <climits>
#include <cstdio>
#include <strings.h>

int CString::NumCreadas = 0;
int CString::NumEnMemoria = 0;

void EngineAssertFail(const char* expr, const char* file, int line) {
    fprintf(stderr, "%s:%d: assertion failed: %s\n", file, line, expr);
    abort();
}

char* MyStrDup(const char* str) {
    ENGINE_ASSERT(str);
    size_t length = strlen(str);
    // Returns null when malloc fails; the copy must be released with free.
    char* copy = (char*)malloc(length + 10);
    if (copy) memcpy(copy, str, length + 1);
    return copy;
}

// Only tab, LF, CR and space count here, unlike isspace, which also accepts vertical tab and form
// feed.
bool IsSpace(char c) { return c == 9 || c == 10 || c == 13 || c == 32; }

char* StrDupPath(const char* path) {
    ENGINE_ASSERT(path);
    // Returns the directory part without its trailing separator: "a/b/c.txt" gives "a/b".
    return MyStrDup(CString(path).GetPath());
}

char* StrDupComposeFileName(const char* path, const char* fileName) {
    return MyStrDup(ComposeFileName(path ? path : "", fileName ? fileName : ""));
}

// ---------------------------------------------------------------------------------------------

CString& CString::Cat(const CString& str) {
    ENGINE_ASSERT(szCadena && str.szCadena);
    // Measure and copy the source before growing: it may be this very string.
    std::string tail(str.szCadena);
    size_t length = strlen(szCadena);
    // Room for the tail and its terminator, plus ten spare bytes as in MyStrDup.
    char* grown = (char*)realloc(szCadena, length + tail.size() + 11);
    ENGINE_ASSERT(grown);
    szCadena = grown;
    memcpy(szCadena + length, tail.c_str(), tail.size() + 1);
    return *this;
}

CString& CString::Cat(char c) {
    ENGINE_ASSERT(szCadena);
    // Appending '\0' would not change the C string, so it is skipped.
    if (c == '\0') return *this;
    char text[2] = {c, '\0'};
    return Cat(CString(text));
}

CString CString::GetPath() const {
    ENGINE_ASSERT(szCadena);
    const char* slash = strrchr(szCadena, '/');
    const char* backslash = strrchr(szCadena, '\\');
    // The later of the two separators marks the cut: "dir\\sub/file" gives "dir\\sub". A name
    // without separators is returned whole.
    const char* cut = slash > backslash ? slash : backslash;
    if (!cut) return *this;
    return CString(std::string(szCadena, (size_t)(cut - szCadena)));
}

CString CString::GetExtension() const {
    ENGINE_ASSERT(szCadena);
    const char* dot = strrchr(szCadena, '.');
    const char* slash = strrchr(szCadena, '/');
    const char* backslash = strrchr(szCadena, '\\');
    // A dot inside a directory component does not count: "a.b/c" gives "", while "x.tar.gz" gives
    // "gz".
    if (!dot || dot < slash || dot < backslash) return CString();
    return CString(dot + 1);
}

void CString::BorraEspacios() {
    ENGINE_ASSERT(szCadena);
    char* out = szCadena;
    for (const char* in = szCadena; *in; in++)
        if (*in != ' ') *out++ = *in;
    *out = '\0';
}

int operator==(const CString& Str1, const CString& Str2) {
    ENGINE_ASSERT(Str1.szCadena && Str2.szCadena);
    return strcasecmp(Str1.szCadena, Str2.szCadena) == 0 ? 1 : 0;
}

int operator==(const CString& Str1, const char* text) {
    ENGINE_ASSERT(Str1.szCadena);
    ENGINE_ASSERT(text);
    return strcasecmp(Str1.szCadena, text) == 0 ? 1 : 0;
}

int operator==(const char* text, const CString& Str1) { return Str1 == text; }
int operator!=(const CString& Str1, const CString& Str2) { return (Str1 == Str2) ? 0 : 1; }
int operator!=(const CString& Str1, const char* text) { return (Str1 == text) ? 0 : 1; }

CString operator+(const CString& a, const CString& b) {
    CString result(a);
    result.Cat(b);
    return result;
}

// ---------------------------------------------------------------------------------------------

CString ComposeFileName(CString Path, CString FileName) {
    ENGINE_ASSERT(Path.szCadena && FileName.szCadena);
    std::string result;
    const char* name = FileName.c_str();
    // A leading separator drops Path and the separator itself, so ("data", "/x.png") gives
    // "x.png".
    if (name[0] == '/' || name[0] == '\\') {
        result = name + 1;
    } else {
        result = Path.c_str();
        char last = result.empty() ? '\0' : result.back();
        // ("data", "x.png") gives "data/x.png"; an empty Path leaves "x.png".
        if (!result.empty() && last != '/' && last != '\\') result += '/';
        result += name;
    }
    // Each "/../" removes the one component before it.
    for (size_t up; (up = result.find("/../")) != std::string::npos;) {
        std::string before = result.substr(0, up);
        std::string after = result.substr(up + 4);
        size_t sep = before.rfind('/');
        if (sep == std::string::npos) sep = before.rfind('\\');
        result = (sep == std::string::npos ? std::string() : before.substr(0, sep + 1)) + after;
    }
    return CString(result);
}

CString ComposeFileName(CString Path, CString FileName, CString Extension) {
    ENGINE_ASSERT(Path.szCadena && FileName.szCadena && Extension.szCadena);
    CString result = ComposeFileName(Path, FileName);
    // ("d", "f", "png") gives "d/f.png".
    result.Cat('.');
    result.Cat(Extension);
    return result;
}

// ---------------------------------------------------------------------------------------------

bool ScanInt(const char* text, size_t& pos, long long& value) {
    // On failure pos is left as it was; on success it moves past the last digit.
    if (!text) return false;
    size_t i = pos;
    while (text[i] && isspace((unsigned char)text[i])) i++;
    bool negative = false;
    if (text[i] == '+' || text[i] == '-') negative = text[i++] == '-';
    int base = 10;
    if (text[i] == '0') {
        base = 8;
        // "0x" counts as a prefix only when a hex digit follows; "0xg" reads as octal 0 and stops
        // at the 'x'.
        if ((text[i + 1] == 'x' || text[i + 1] == 'X') && isxdigit((unsigned char)text[i + 2])) {
            base = 16;
            i += 2;
        }
    }
    size_t digitsStart = i;
    unsigned long long magnitude = 0;
    bool overflow = false;
    for (;; i++) {
        int c = (unsigned char)text[i];
        // Non-digits map to 99, above any base; hex letters map to 10 through 15 and so end the
        // number in bases 8 and 10.
        int digit = isdigit(c) ? c - '0' : isxdigit(c) ? (tolower(c) - 'a' + 10) : 99;
        if (digit >= base) break;
        // After an overflow the remaining digits are still consumed, so pos ends after the whole
        // number.
        if (magnitude > (ULLONG_MAX - (unsigned)digit) / (unsigned)base) overflow = true;
        else magnitude = magnitude * (unsigned)base + (unsigned)digit;
    }
    // A lone sign or "0x" followed by no digits fails; "0" alone succeeds as octal zero.
    if (i == digitsStart) return false;
    // A negative value may reach INT_MIN's magnitude; with a 32-bit int, "99999999999" gives
    // 2147483647 and "-2147483648" is kept exactly.
    long long limit = negative ? -(long long)INT_MIN : INT_MAX;
    if (overflow || magnitude > (unsigned long long)limit) magnitude = (unsigned long long)limit;
    value = negative ? -(long long)magnitude : (long long)magnitude;
    pos = i;
    return true;
}

int ParseIntPrefix(const char* text, int fallback) {
    size_t pos = 0;
    long long value = 0;
    // The value is already within int range, so the cast keeps it; the fallback is used only when
    // no digits are found.
    return ScanInt(text, pos, value) ? (int)value : fallback;
}

bool SCommand::Is(const char* verb) const { return EqualsNoCase(Verb, verb); }

SCommand SplitCommand(const char* text) {
    SCommand command;
    // Null text gives an empty verb and empty arguments.
    if (!text) return command;
    while (IsSpace(*text)) text++;
    // The first slash splits the text; the verb keeps any spaces before the slash, so "say /hi]x"
    // gives verb "say " and args "hi".
    const char* slash = strchr(text, '/');
    if (!slash) {
        command.Verb = text;
    } else {
        command.Verb.assign(text, (size_t)(slash - text));
        const char* args = slash + 1;
        while (IsSpace(*args)) args++;
        // Commands have always ended their arguments at the first ']'.
        command.Args.assign(args, strcspn(args, "]"));
    }
    return command;
}

// A null b never matches.
bool EqualsNoCase(const std::string& a, const char* b) { return b && strcasecmp(a.c_str(), b) == 0; }

bool StartsWithNoCase(const char* text, const char* prefix) {
    // An empty prefix matches any non-null text.
    return text && prefix && strncasecmp(text, prefix, strlen(prefix)) == 0;
}

bool IsBareFileName(const char* name) {
    // Any ".." in the name is rejected, even inside a name such as "a..b".
    return name && name[0] && strcmp(name, ".") != 0 && !strchr(name, '/') && !strchr(name, '\\') &&
           !strstr(name, "..");
}
