/*
 * Parses a saved date "(year,month,day,hour,minute)" into SFechaGuardada and formats it with
 * strftime. FormatearFecha fills a struct tm from the five numbers, clamping the month and year
 * offsets, and completes the weekday and day of the year for real months and days, which the saved
 * date does not carry.
 */
#include "WidgetKeys.h"

#include <climits>
#include <cstring>
#include <ctime>
#include <vector>

#include "GeneralFuntions.h"
#include "PatternScan.h"

namespace {

int Acotar(long long value) {
    // Keeps Mes-1 and Anyo-1900 from wrapping when a saved number sits at the edge of int.
    if (value < INT_MIN) return INT_MIN;
    if (value > INT_MAX) return INT_MAX;
    return (int)value;
}

bool EsBisiesto(long long year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// Days since 1970-01-01 of a civil date (proleptic Gregorian calendar).
long long DiasDesdeEpoca(long long y, int m, int d) {
    // Counts from March so the leap day ends the year: 2004-03-01 gives doy 0, yoe 4, doe 1461,
    // era 5, so 730485+1461-719468 = 12478.
    y -= m <= 2;
    long long era = (y >= 0 ? y : y - 399) / 400;
    long long yoe = y - era * 400;
    long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// Weekday and day of the year, which the saved date does not carry; only for a real month and
// day, otherwise they stay 0.
void CompletarDia(const SFechaGuardada& f, struct tm& t) {
    if (f.Mes < 1 || f.Mes > 12 || f.Dia < 1 || f.Dia > 31) return;
    static const int antes[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    t.tm_yday = antes[f.Mes - 1] + f.Dia - 1 + (f.Mes > 2 && EsBisiesto(f.Anyo) ? 1 : 0);
    long long dias = DiasDesdeEpoca(f.Anyo, f.Mes, f.Dia);
    // Day 0 is index 4; adding 7 after the first % keeps negative day counts in range.
    t.tm_wday = (int)(((dias % 7) + 7 + 4) % 7);  // 1970-01-01 was a Thursday
}

}  // namespace

SFechaGuardada LeerFecha(const char* value) {
    SFechaGuardada fecha;
    std::vector<SScanField> f = ScanPattern(value ? value : "", " ( %i , %i , %i , %i , %i");
    fecha.Anyo = ScanNumber(f, 0, fecha.Anyo);
    fecha.Mes = ScanNumber(f, 1, fecha.Mes);
    fecha.Dia = ScanNumber(f, 2, fecha.Dia);
    fecha.Hora = ScanNumber(f, 3, fecha.Hora);
    fecha.Minuto = ScanNumber(f, 4, fecha.Minuto);
    return fecha;
}

std::string FormatearFecha(const char* format, const SFechaGuardada& fecha) {
    if (!format || !format[0]) return std::string();
    struct tm t;
    memset(&t, 0, sizeof t);
    t.tm_mday = fecha.Dia;
    t.tm_mon = Acotar((long long)fecha.Mes - 1);
    t.tm_year = Acotar((long long)fecha.Anyo - 1900);
    t.tm_hour = fecha.Hora;
    t.tm_min = fecha.Minuto;
    CompletarDia(fecha, t);
    char buffer[256];
    size_t n = strftime(buffer, sizeof buffer, format, &t);
    // strftime also gives 0 for a format that produces nothing; both cases return an empty string.
    return n == 0 ? std::string() : std::string(buffer, n);
}
