// Reads a text by a scanf-like pattern into std::string fields: the bounded, overflow-free way to
// take apart the argument texts of script lines and attribute assignments.
#pragma once

#include <string>
#include <vector>

// One converted field: the text it read and, for %i, its value.
struct SScanField {
    std::string Text;
    int Value = 0;
};

// Applies a pattern the way sscanf does, for the conversions %i (scanf's integer reading: 0x
// hexadecimal, leading 0 octal, clamped to 32 bits), %s (a run of non-white characters) and
// %[^set] (a non-empty run of characters outside the set); white space in the pattern skips any
// white space, other characters must match literally. Stops at the first conversion that fails
// and returns the fields read up to there.
std::vector<SScanField> ScanPattern(const std::string& text, const char* pattern);

// The first number of a text, read as %i reads it, whose reading stops at a letter, digit or point
// glued to it ("34O", "4x0", "089", "3.5"): Text is its whole word, Value what is read of it. An
// empty Text when every number ends cleanly.
SScanField NumberCutShort(const std::string& text);
// Logs a note for a key whose value holds such a number: it is read partly and, in a list read
// by a pattern, the numbers after it are not read at all.
void LogNumberCutShort(const char* fichero, const char* seccion, const char* clave, const std::string& valor);

// The i-th field of a scan, or the default when the scan did not reach it.
std::string ScanText(const std::vector<SScanField>& fields, size_t i, const char* fallback = "");
int ScanNumber(const std::vector<SScanField>& fields, size_t i, int fallback = 0);
