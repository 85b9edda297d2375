// Readers for the values of menu widget keys: numbered keys ("Box(3)"), box rectangles, slot
// boxes with their file, colours, saved dates and their formatting. All bounded: nothing here
// scans into a fixed buffer or takes a format from data but the date format itself.
#pragma once

#include <string>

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

// A saved date "(year,month,day,hour,minute)", blanks allowed round each number; missing numbers
// keep the defaults 2004, 1, 1, 0, 0.
struct SFechaGuardada {
    int Anyo = 2004;
    int Mes = 1;
    int Dia = 1;
    int Hora = 0;
    int Minuto = 0;
};
SFechaGuardada LeerFecha(const char* value);

// The date through strftime with the given format. The weekday and the day of the year are
// completed from the five numbers. Empty when the result does not fit in 255 characters.
std::string FormatearFecha(const char* format, const SFechaGuardada& fecha);
