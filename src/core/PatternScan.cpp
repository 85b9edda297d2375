#include "PatternScan.h"

#include "GeneralFuntions.h"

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
    const char* close = strchr(*set == ']' ? set + 1 : set, ']');
    if (!close) return false;
    std::string excluded(set, (size_t)(close - set));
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
        if (!*p) break;
        SScanField field;
        bool read = false;
        if (*p == 'i') read = ReadNumber(text, pos, field);
        else if (*p == 's') read = ReadWord(text, pos, field);
        else if (*p == '[') read = ReadExcludedRun(text, pos, p, field);
        if (!read) break;
        fields.push_back(field);
    }
    return fields;
}

std::string ScanText(const std::vector<SScanField>& fields, size_t i, const char* fallback) {
    return i < fields.size() ? fields[i].Text : std::string(fallback ? fallback : "");
}

int ScanNumber(const std::vector<SScanField>& fields, size_t i, int fallback) {
    return i < fields.size() ? fields[i].Value : fallback;
}
