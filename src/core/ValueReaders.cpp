/*
 * Parses a key written as prefix(n), and boxes, a box with a file, and colours written in
 * parentheses, through the shared scanning helpers; the box readers write their outputs only once
 * every field is found.
 */
#include "ValueReaders.h"

#include <cstring>

#include "GeneralFuntions.h"

bool LeerClaveNumerada(const char* key, const char* prefix, int& n) {
    if (!key || !prefix || !StartsWithNoCase(key, prefix)) return false;
    const char* rest = key + strlen(prefix);
    // The number must follow the prefix directly inside parentheses, as in "Foo(3)" for prefix
    // "Foo"; scanning starts just after the '('.
    if (*rest != '(') return false;
    size_t pos = 1;
    long long value = 0;
    if (!ScanInt(rest, pos, value)) return false;
    n = (int)value;
    return true;
}

bool LeerCaja(const char* value, int& x, int& y, int& w, int& h) {
    std::vector<SScanField> f = ScanPattern(value ? value : "", "(%i,%i,%i,%i)");
    // With fewer than four fields, x, y, w and h stay as they were.
    if (f.size() < 4) return false;
    x = f[0].Value;
    y = f[1].Value;
    w = f[2].Value;
    h = f[3].Value;
    return true;
}

bool LeerCajaConFichero(const char* value, int& x, int& y, int& w, int& h, std::string& file) {
    std::vector<SScanField> f = ScanPattern(value ? value : "", "(%i,%i,%i,%i,%s)");
    if (f.size() < 5) return false;
    x = f[0].Value;
    y = f[1].Value;
    w = f[2].Value;
    h = f[3].Value;
    file = f[4].Text;
    return true;
}

void LeerColor(const char* value, int& r, int& g, int& b) {
    std::vector<SScanField> f = ScanPattern(value ? value : "", " ( %i , %i , %i ) ");
    // Each channel's current value goes to ScanNumber along with the field's index.
    r = ScanNumber(f, 0, r);
    g = ScanNumber(f, 1, g);
    b = ScanNumber(f, 2, b);
}
