// Readers for the values of menu widget keys: saved dates and their formatting, beside the shared
// readers of numbered keys, boxes and colours (ValueReaders.h). All bounded: nothing here scans
// into a fixed buffer or takes a format from data but the date format itself.
#pragma once

#include <string>

#include "ValueReaders.h"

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
