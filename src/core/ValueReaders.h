// Readers for definition-file values that several subsystems share: numbered keys ("Box(3)"),
// box rectangles, colours and lists of numbers. All bounded: nothing here scans into a fixed
// buffer or takes a format from data.
#pragma once

#include <string>
#include <vector>

#include "PatternScan.h"

// key is prefix (ignoring ASCII case), "(" and an integer read as by %i; n gets the integer.
bool LeerClaveNumerada(const char* key, const char* prefix, int& n);

// "(x,y,w,h)": numbers as by %i, blanks allowed before a number but not before a comma. False
// unless all four are read.
bool LeerCaja(const char* value, int& x, int& y, int& w, int& h);

// "(x,y,w,h,file)": the file is the text after the fourth comma, leading blanks skipped, up to the
// next blank or the end (a ")" written straight after the name belongs to it). False unless all
// five fields are read.
bool LeerCajaConFichero(const char* value, int& x, int& y, int& w, int& h, std::string& file);

// " ( r , g , b ) ": each number read replaces its default; reading stops at the first mismatch.
void LeerColor(const char* value, int& r, int& g, int& b);

// Calls append(n) for each number of "n, n, ..." (read as by %i), stopping at the first item
// that is not a number.
template <class Append>
void RecorrerNumeros(const std::string& args, Append append) {
    std::string rest = args;
    for (;;) {
        std::vector<SScanField> f = ScanPattern(rest, " %i , %[^\n]");
        if (f.empty()) return;
        append(f[0].Value);
        if (f.size() < 2) return;
        rest = f[1].Text;
    }
}
