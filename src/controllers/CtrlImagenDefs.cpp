/*
 * Reads the small pieces of an image controller's definition text: it clamps numbers into int,
 * maps load, alignment and key words to their values, takes names out of parentheses and text out
 * of quotes, and splits "name(arguments)" lists. RecorrerTokens turns a list into (name,
 * arguments) pairs that callers test with EsToken and whose arguments they pass to
 * LeerListaDeNumeros. Every reader is bounded: lists stop at CCtrlImagen::MAX_LISTA, and the
 * output arguments are left untouched when a reader returns false.
 */
#include "CtrlImagenDefs.h"

#include <climits>
#include <cmath>

#include "GeneralFuntions.h"
#include "ValueReaders.h"

namespace CtrlImagenDefs {

// Example: 3000000000 gives INT_MAX and -3000000000 gives INT_MIN, so a sum done in long long can
// be stored back into an int field.
int Saturar(long long value) {
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return (int)value;
}

// The limits are checked before the cast because a double outside int's range has no defined
// conversion; 1e10 gives INT_MAX and -2.7 gives -2.
int Truncar(double value) {
    if (std::isnan(value)) return 0;
    if (value >= (double)INT_MAX) return INT_MAX;
    if (value <= (double)INT_MIN) return INT_MIN;
    return (int)value;
}

// "NOLIBERABLE" is not tested here: it reaches the fallback like any unknown word.
// CargaDeAnimacion below differs only in its fallback.
CCtrlImagen::TIPOCARGA CargaPorDefecto(const char* word) {
    if (EqualsNoCase("PRECARGA", word)) return CCtrlImagen::PRECARGA;
    if (EqualsNoCase("LIBERABLE", word)) return CCtrlImagen::LIBERABLE;
    return CCtrlImagen::NOLIBERABLE;
}

CCtrlImagen::TIPOCARGA CargaDeAnimacion(const char* word) {
    if (EqualsNoCase("PRECARGA", word)) return CCtrlImagen::PRECARGA;
    if (EqualsNoCase("NOLIBERABLE", word)) return CCtrlImagen::NOLIBERABLE;
    return CCtrlImagen::LIBERABLE;
}

// Example: key "Banco(Fondo)" with prefix "Banco(" gives "Fondo"; "Banco(Fondo" without ")" also
// gives "Fondo"; "Banco()" gives length 0 and returns false, leaving nombre unchanged.
bool NombreEntreParentesis(const char* key, const char* prefix, std::string& nombre) {
    if (!StartsWithNoCase(key, prefix)) return false;
    const char* start = key + strlen(prefix);
    const char* end = strchr(start, ')');
    size_t length = end ? (size_t)(end - start) : strlen(start);
    if (length == 0) return false;
    nombre.assign(start, length);
    return true;
}

// Example: x = "Hola" gives Hola. A value with one quote, or with two adjacent quotes, returns
// false and leaves text unchanged.
bool TextoEntreComillas(const char* value, std::string& text) {
    const char* open = strchr(value, '"');
    if (!open) return false;
    const char* close = strchr(open + 1, '"');
    if (!close || close == open + 1) return false;
    text.assign(open + 1, (size_t)(close - open - 1));
    return true;
}

int AlineacionHorizontal(const std::string& word) {
    if (EqualsNoCase(word, "LEFT")) return BLITTEXT_ALING::LEFT;
    if (EqualsNoCase(word, "RIGHT")) return BLITTEXT_ALING::RIGHT;
    return BLITTEXT_ALING::CENTER;
}

int AlineacionVertical(const std::string& word) {
    if (EqualsNoCase(word, "TOP")) return BLITTEXT_ALING::TOP;
    if (EqualsNoCase(word, "BOTTOM")) return BLITTEXT_ALING::BOTTOM;
    return BLITTEXT_ALING::CENTER;
}

// Each number read receives the font's current value as its third argument. An alignment word that
// matches neither side falls to CENTER.
void LeerCajaDeTexto(const std::vector<SScanField>& fields, CCtrlImagen::SElemFont& font) {
    font.X = ScanNumber(fields, 0, font.X);
    font.Y = ScanNumber(fields, 1, font.Y);
    font.W = ScanNumber(fields, 2, font.W);
    font.H = ScanNumber(fields, 3, font.H);
    font.AlignH = AlineacionHorizontal(ScanText(fields, 4, "CENTER"));
    font.AlignV = AlineacionVertical(ScanText(fields, 5, "CENTER"));
}

// Example: "Anim(1,2), Carga(PRECARGA)" calls fn("Anim", "1,2"), keeps "Carga(PRECARGA)" as the
// rest, then calls fn("Carga", "PRECARGA") and stops because no third field follows. A null list
// calls nothing.
void RecorrerTokens(const char* list, const std::function<void(const std::string&, const std::string&)>& fn) {
    std::string rest = list ? list : "";
    while (!rest.empty()) {
        std::vector<SScanField> f = ScanPattern(rest, " %[^( ] ( %[^)] ) , %[^\n]");
        if (f.size() < 2) return;
        fn(f[0].Text, f[1].Text);
        if (f.size() < 3) return;
        rest = f[2].Text;
    }
}

bool EsToken(const std::string& token, const char* name, const char* other) {
    return EqualsNoCase(token, name) || (other && EqualsNoCase(token, other));
}

// The cap counts the numbers already in the list, so a list that is already full takes none.
void LeerListaDeNumeros(const std::string& args, std::vector<int>& list) {
    RecorrerNumeros(args, [&](int n) {
        if ((int)list.size() < CCtrlImagen::MAX_LISTA) list.push_back(n);
    });
}

// count is read and advanced in place, so the caller's array must have room for MAX_LISTA ints.
void LeerListaDeNumeros(const std::string& args, int* list, int& count) {
    RecorrerNumeros(args, [&](int n) {
        if (count < CCtrlImagen::MAX_LISTA) list[count++] = n;
    });
}

}  // namespace CtrlImagenDefs
