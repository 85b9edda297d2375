/*
 * Implements the scanf-like reading declared in the header. ScanPattern walks the pattern one
 * character at a time and hands each conversion to a reader. That reader advances the shared text
 * position and fills one SScanField. NumberCutShort uses the same ScanInt reading to find a number
 * whose reading stops inside its word. ScanText and ScanNumber return defaults for fields that a
 * stopped scan never reached.
 */
#include "PatternScan.h"

#include "GeneralFuntions.h"
#include "Log.h"

#include <cctype>
#include <cstring>

namespace {

bool IsScanSpace(char c) { return isspace((unsigned char)c) != 0; }

void SkipSpace(const std::string& text, size_t& pos) {
    while (pos < text.size() && IsScanSpace(text[pos])) pos++;
}

bool ReadNumber(const std::string& text, size_t& pos, SScanField& field) {
    long long value = 0;
    size_t start = pos;
    // Text runs from where the reading began to wherever ScanInt left pos, so it holds exactly
    // what ScanInt consumed.
    if (!ScanInt(text.c_str(), pos, value)) return false;
    field.Value = (int)value;
    field.Text = text.substr(start, pos - start);
    return true;
}

bool ReadWord(const std::string& text, size_t& pos, SScanField& field) {
    SkipSpace(text, pos);
    size_t start = pos;
    while (pos < text.size() && !IsScanSpace(text[pos])) pos++;
    field.Text = text.substr(start, pos - start);
    return pos > start;
}

// The pattern is at "[^...]"; reads the excluded set and moves the pattern past its "]".
bool ReadExcludedRun(const std::string& text, size_t& pos, const char*& pattern, SScanField& field) {
    if (pattern[1] != '^') return false;  // only negated sets are used
    const char* set = pattern + 2;
    // A ']' right after "^" belongs to the set, as in scanf: "[^]x]" excludes ']' and 'x'.
    const char* close = strchr(*set == ']' ? set + 1 : set, ']');
    if (!close) return false;
    std::string excluded(set, (size_t)(close - set));
    // The pattern is left on the ']', so the caller's p++ moves past it.
    pattern = close;
    size_t start = pos;
    while (pos < text.size() && text[pos] != '\0' && excluded.find(text[pos]) == std::string::npos) pos++;
    field.Text = text.substr(start, pos - start);
    return pos > start;
}

}  // namespace

std::vector<SScanField> ScanPattern(const std::string& text, const char* pattern) {
    std::vector<SScanField> fields;
    size_t pos = 0;
    for (const char* p = pattern; p && *p; p++) {
        if (IsScanSpace(*p)) {
            SkipSpace(text, pos);
            continue;
        }
        if (*p != '%') {
            if (pos >= text.size() || text[pos] != *p) break;
            pos++;
            continue;
        }
        p++;
        // A lone '%' at the end of the pattern ends the scan without adding a field.
        if (!*p) break;
        SScanField field;
        bool read = false;
        if (*p == 'i') read = ReadNumber(text, pos, field);
        else if (*p == 's') read = ReadWord(text, pos, field);
        else if (*p == '[') read = ReadExcludedRun(text, pos, p, field);
        // An unknown conversion letter also lands here, so the fields read before it are what is
        // returned.
        if (!read) break;
        fields.push_back(field);
    }
    return fields;
}

SScanField NumberCutShort(const std::string& text) {
    auto glued = [&](size_t i) {
        return i < text.size() && (isalnum((unsigned char)text[i]) || text[i] == '.');
    };
    for (size_t i = 0; i < text.size(); i++) {
        // Digits that follow a glued character are inside a word, as in "a12", and are not taken
        // as a number.
        if (!isdigit((unsigned char)text[i]) || (i > 0 && glued(i - 1))) continue;
        // A sign just before the digits is part of the number's text. For "x=34O", start is at
        // '3', ScanInt stops at 'O', and Text becomes "34O" with Value 34.
        size_t start = i > 0 && (text[i - 1] == '-' || text[i - 1] == '+') ? i - 1 : i;
        size_t pos = start;
        long long value = 0;
        if (!ScanInt(text.c_str(), pos, value)) continue;
        if (!glued(pos)) {
            // The character at pos is not glued, so the loop's i++ may step past it.
            i = pos;
            continue;
        }
        size_t end = pos;
        while (glued(end)) end++;
        SScanField field;
        field.Text = text.substr(start, end - start);
        field.Value = (int)value;
        return field;
    }
    return SScanField();
}

void LogNumberCutShort(const char* fichero, const char* seccion, const char* clave, const std::string& valor) {
    SScanField number = NumberCutShort(valor);
    if (!number.Text.empty())
        Log(LOG_INFO, "%s, section [%s]: %s=%s: the number %s is read as %d, and the numbers after it are not read",
            fichero, seccion, clave, valor.c_str(), number.Text.c_str(), number.Value);
}

std::string ScanText(const std::vector<SScanField>& fields, size_t i, const char* fallback) {
    return i < fields.size() ? fields[i].Text : std::string(fallback ? fallback : "");
}

int ScanNumber(const std::vector<SScanField>& fields, size_t i, int fallback) {
    return i < fields.size() ? fields[i].Value : fallback;
}
