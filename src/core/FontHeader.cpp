#include "FontHeader.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Bytes.h"

namespace FontHeader {

namespace {

using Bytes::BE16;
using Bytes::BE32;

long S16(const unsigned char* p) { return (int16_t)BE16(p); }

struct STabla {
    const unsigned char* Datos = nullptr;  // null when the font has no such table
    size_t Largo = 0;
};

// The font's table directory: that of the file, or of a collection's first face. Tables lie where
// their records say from the start of the file.
struct SDirectorio {
    const unsigned char* Archivo;
    size_t Tamano;
    const unsigned char* Registros;
    unsigned Tablas;

    // The library keeps only the records whose table lies inside the file, and looks a tag up as
    // the first such record with some length.
    STabla Buscar(const char* tag) const {
        for (unsigned i = 0; i < Tablas; i++) {
            const unsigned char* registro = Registros + 16 * (size_t)i;
            const size_t inicio = BE32(registro + 8), largo = BE32(registro + 12);
            if (memcmp(registro, tag, 4) != 0 || largo == 0 || inicio > Tamano || largo > Tamano - inicio) continue;
            return {Archivo + inicio, largo};
        }
        return {};
    }
};

// The table directory the library reads: the file's, or that of a collection's first face.
bool Directorio(const unsigned char* d, size_t size, SDirectorio& dir, EVeredicto& veredicto) {
    size_t inicio = 0;
    if (memcmp(d, "ttcf", 4) == 0) {
        veredicto = DANADA;
        if (size < 16 || BE32(d + 8) == 0) return false;
        inicio = BE32(d + 12);
        if (inicio > size - 12) return false;
    }
    const unsigned char* o = d + inicio;
    veredicto = NO_SOPORTADA;
    if (BE32(o) != 0x00010000ul && memcmp(o, "true", 4) != 0 && memcmp(o, "OTTO", 4) != 0) return false;
    dir = {d, size, o + 12, BE16(o + 4)};
    veredicto = DANADA;
    return dir.Tablas != 0 && 16 * (size_t)dir.Tablas <= size - inicio - 12;
}

struct SMetricas {
    long Ascendente, Descendente, Hueco;
};

// The OS/2 table as the library loads it: the fields of its version read whole from the file
// (whatever length the table declares), or no table at all.
bool Os2Legible(STabla os2, const unsigned char* fin) {
    if (!os2.Datos || fin - os2.Datos < 78) return false;
    const unsigned version = BE16(os2.Datos);
    const long necesarios = version >= 5 ? 100 : version >= 2 ? 96 : version >= 1 ? 86 : 78;
    return fin - os2.Datos >= necesarios;
}

// The ascender, descender and gap the library takes: OS/2's typographic ones when the font asks
// for them (USE_TYPO_METRICS); else the horizontal header's, unless both of its first two are 0:
// then OS/2's typographic ones, or when those are 0 too its Windows ones.
SMetricas MetricasDeLinea(STabla hhea, STabla os2, const unsigned char* fin) {
    const bool hayOs2 = Os2Legible(os2, fin);
    const unsigned char* o = os2.Datos;
    const SMetricas tipograficas = hayOs2 ? SMetricas{S16(o + 68), S16(o + 70), S16(o + 72)} : SMetricas{0, 0, 0};
    if (hayOs2 && (BE16(o + 62) & 128)) return tipograficas;
    const SMetricas cabecera = {S16(hhea.Datos + 4), S16(hhea.Datos + 6), S16(hhea.Datos + 8)};
    if (cabecera.Ascendente || cabecera.Descendente || !hayOs2) return cabecera;
    if (tipograficas.Ascendente || tipograficas.Descendente) return tipograficas;
    return {S16(o + 74), (int16_t)-S16(o + 76), 0};  // both kept in 16 bits, as the library does
}

// The glyphs that characters 1 to 255 reach through any subtable of the character map the library
// may pick, whatever its order and however it searches: every glyph each one names. False when a
// subtable is of a format not read here or does not fit its table: then any glyph may be reached.
class CAlcance {
public:
    std::vector<unsigned> Glifos;

    bool Leer(STabla cmap) {
        if (!cmap.Datos) return true;  // no character reaches a glyph but the missing one
        if (cmap.Largo < 4) return false;
        const unsigned subtablas = BE16(cmap.Datos + 2);
        if (4 + 8 * (size_t)subtablas > cmap.Largo) return false;
        for (unsigned i = 0; i < subtablas; i++) {
            const size_t inicio = BE32(cmap.Datos + 4 + 8 * (size_t)i + 4);
            if (inicio > cmap.Largo - 2 || !Subtabla(cmap.Datos + inicio, cmap.Largo - inicio)) return false;
        }
        return true;
    }

private:
    bool Subtabla(const unsigned char* s, size_t largo) {
        switch (BE16(s)) {
            case 0: return Formato0(s, largo);
            case 4: return Formato4(s, largo);
            case 6: return Formato6(s, largo);
            case 12: return Formato12(s, largo);
            case 14: return true;  // variation sequences only: no character alone
            default: return false;
        }
    }

    bool Formato0(const unsigned char* s, size_t largo) {
        if (largo < 6 + 256) return false;
        for (unsigned c = 1; c < 256; c++) Glifos.push_back(s[6 + c]);
        return true;
    }

    bool Formato6(const unsigned char* s, size_t largo) {
        if (largo < 10) return false;
        const unsigned primero = BE16(s + 6), cuantos = BE16(s + 8);
        if (10 + 2 * (size_t)cuantos > largo) return false;
        for (unsigned c = std::max(primero, 1u); c < 256 && c - primero < cuantos; c++)
            Glifos.push_back(BE16(s + 10 + 2 * (size_t)(c - primero)));
        return true;
    }

    bool Formato4(const unsigned char* s, size_t largo) {
        if (largo < 14) return false;
        const size_t tramos = BE16(s + 6) / 2;
        const size_t finales = 14, iniciales = 16 + 2 * tramos, deltas = 16 + 4 * tramos, rangos = 16 + 6 * tramos;
        if (rangos + 2 * tramos > largo) return false;
        for (size_t t = 0; t < tramos; t++) {
            const unsigned inicial = BE16(s + iniciales + 2 * t);
            const unsigned desde = std::max(inicial, 1u), hasta = std::min(BE16(s + finales + 2 * t), 255u);
            const unsigned delta = BE16(s + deltas + 2 * t), rango = BE16(s + rangos + 2 * t);
            for (unsigned c = desde; c <= hasta; c++) {
                if (rango == 0) {
                    Glifos.push_back((c + delta) & 0xFFFF);
                    continue;
                }
                const size_t en = rangos + 2 * t + rango + 2 * (size_t)(c - inicial);
                if (en + 2 > largo) return false;
                const unsigned glifo = BE16(s + en);
                if (glifo) Glifos.push_back((glifo + delta) & 0xFFFF);
            }
        }
        return true;
    }

    bool Formato12(const unsigned char* s, size_t largo) {
        if (largo < 16) return false;
        const unsigned long grupos = BE32(s + 12);
        if (grupos > (largo - 16) / 12) return false;
        for (unsigned long g = 0; g < grupos; g++) {
            const unsigned char* grupo = s + 16 + 12 * g;
            const unsigned long desde = std::max(BE32(grupo), 1ul), hasta = std::min(BE32(grupo + 4), 255ul);
            for (unsigned long c = desde; c <= hasta; c++)
                Glifos.push_back((unsigned)((BE32(grupo + 8) + c - BE32(grupo)) & 0xFFFFFFFFul));
        }
        return true;
    }
};

struct SMetricaH {
    unsigned long Avance = 0;
    long Izquierda = 0;  // left side bearing
};

// A glyph's advance and left side bearing: glyphs past the last full entry share its advance and
// have a bearing of their own; what lies beyond the table reads as 0.
SMetricaH MetricaH(STabla hmtx, unsigned completas, unsigned glifo) {
    SMetricaH m;
    if (completas == 0) return m;
    const size_t entrada = 4 * (size_t)(glifo < completas ? glifo : completas - 1);
    if (entrada + (glifo < completas ? 4 : 2) > hmtx.Largo) return m;
    m.Avance = BE16(hmtx.Datos + entrada);
    if (glifo < completas) {
        m.Izquierda = S16(hmtx.Datos + entrada + 2);
    } else {
        const size_t propia = 4 * (size_t)completas + 2 * (size_t)(glifo - completas);
        if (propia + 2 <= hmtx.Largo) m.Izquierda = S16(hmtx.Datos + propia);
    }
    return m;
}

struct SGlifos {
    STabla Loca, Glyf, Hmtx;
    bool LocaLarga, Cff;
    unsigned Cantidad, MetricasCompletas;
    const unsigned char* Fin;

    size_t Posicion(unsigned i) const {
        return LocaLarga ? BE32(Loca.Datos + 4 * (size_t)i) : 2 * (size_t)BE16(Loca.Datos + 2 * (size_t)i);
    }

    // The glyph's header (contours and box) where the library finds it; null for a glyph without
    // outline, one the library fails to load, and one in CFF, whose outline is boxed by its own
    // drawing instructions, which only the library reads: those are checked as each line is drawn.
    const unsigned char* Cabecera(unsigned glifo) const {
        if (Cff) return nullptr;
        const size_t desde = Posicion(glifo);
        size_t hasta = Posicion(glifo + 1);
        if (desde > Glyf.Largo) return nullptr;
        if (hasta > Glyf.Largo) {
            if (glifo + 1 != Cantidad) return nullptr;
            hasta = Glyf.Largo;  // the last glyph's end is mended
        }
        const size_t largo = hasta >= desde ? hasta - desde : desde - hasta;
        const unsigned char* cabecera = Glyf.Datos + desde;
        if (largo < 10 || Fin - cabecera < 10 || S16(cabecera) == 0) return nullptr;
        return cabecera;
    }
};

// Takes each value a font reaches into its measures, and the first one past its bound.
class CJuez {
public:
    explicit CJuez(SMedidas& m) : M(m) {}

    void Linea(const SMetricas& linea) {
        M.Ascendente = linea.Ascendente;
        M.Descendente = linea.Descendente;
        M.Hueco = linea.Hueco;
        Cota("ascender", std::abs(linea.Ascendente), MaxAscenderOctavos, -1);
        Cota("descender", std::abs(linea.Descendente), MaxDescenderOctavos, -1);
        Cota("line gap", std::abs(linea.Hueco), MaxGapOctavos, -1);
        // An ascender below the descender makes the library's line height 0 or less.
        if (linea.Ascendente < linea.Descendente) Pasada("line height", linea.Ascendente - linea.Descendente, 0, -1);
        Cota("line height", linea.Ascendente - linea.Descendente, MaxAltoLineaOctavos, -1);
    }

    // The library draws the box from the left side bearing on and moves the pen by the advance.
    void Glifo(const SGlifos& glifos, unsigned glifo) {
        const SMetricaH h = MetricaH(glifos.Hmtx, glifos.MetricasCompletas, glifo);
        const long avance = (long)h.Avance;
        M.Avance = std::max(M.Avance, avance);
        Cota("advance", avance, MaxAvanceOctavos, glifo);
        const unsigned char* c = glifos.Cabecera(glifo);
        if (!c) return;
        // A box may lie wholly on the far side of the pen or the baseline, or be turned over.
        const long xMin = h.Izquierda, xMax = h.Izquierda + S16(c + 6) - S16(c + 2);
        const long izquierda = std::max(-xMin, -xMax), derecha = std::max(xMin, xMax);
        const long arriba = std::max(S16(c + 4), S16(c + 8)), abajo = std::max(-S16(c + 4), -S16(c + 8));
        M.Izquierda = std::max(M.Izquierda, izquierda);
        M.Derecha = std::max(M.Derecha, derecha);
        M.Arriba = std::max(M.Arriba, arriba);
        M.Abajo = std::max(M.Abajo, abajo);
        Cota("reach left of the pen", izquierda, MaxAnchoOctavos, glifo);
        Cota("reach right of the pen", derecha, MaxAnchoOctavos, glifo);
        Cota("reach above the baseline", arriba, MaxAltoOctavos, glifo);
        Cota("reach below the baseline", abajo, MaxAltoOctavos, glifo);
    }

private:
    SMedidas& M;

    void Cota(const char* nombre, long valor, long octavos, long glifo) {
        const long limite = octavos * M.PorEm / Octavos;
        if (valor > limite) Pasada(nombre, valor, limite, glifo);
    }
    void Pasada(const char* nombre, long valor, long limite, long glifo) {
        if (M.Excedida) return;
        M.Excedida = nombre;
        M.Valor = valor;
        M.Limite = limite;
        M.Glifo = glifo;
    }
};

}  // namespace

EVeredicto Leer(const unsigned char* d, size_t size, SMedidas* medidas) {
    SMedidas propias;
    SMedidas& m = medidas ? *medidas : propias;
    m = SMedidas();
    if (size < 12) return NO_SOPORTADA;
    SDirectorio dir;
    EVeredicto veredicto;
    if (!Directorio(d, size, dir, veredicto)) return veredicto;
    const bool cff = memcmp(dir.Registros - 12, "OTTO", 4) == 0;
    const STabla head = dir.Buscar("head"), hhea = dir.Buscar("hhea"), maxp = dir.Buscar("maxp"),
                 hmtx = dir.Buscar("hmtx"), loca = dir.Buscar("loca"), glyf = dir.Buscar("glyf"),
                 os2 = dir.Buscar("OS/2");
    if (cff ? !dir.Buscar("CFF ").Datos : !glyf.Datos || !loca.Datos) return NO_SOPORTADA;
    if (head.Largo < 54 || hhea.Largo < 36 || maxp.Largo < 6 || !hmtx.Datos) return DANADA;

    m.PorEm = (long)BE16(head.Datos + 18);
    if (m.PorEm < 16 || m.PorEm > 16384) {  // the library refuses these too
        m.Excedida = "units per em";
        m.Valor = m.PorEm;
        return DESMESURADA;
    }
    CJuez juez(m);
    juez.Linea(MetricasDeLinea(hhea, os2, d + size));

    const SGlifos glifos{loca, glyf, hmtx, S16(head.Datos + 50) != 0, cff, BE16(maxp.Datos + 4), BE16(hhea.Datos + 34),
                         d + size};
    if (!cff && loca.Largo / (glifos.LocaLarga ? 4 : 2) < (size_t)glifos.Cantidad + 1) return DANADA;
    CAlcance alcance;
    if (alcance.Leer(dir.Buscar("cmap"))) {
        alcance.Glifos.push_back(0);
        std::sort(alcance.Glifos.begin(), alcance.Glifos.end());
        alcance.Glifos.erase(std::unique(alcance.Glifos.begin(), alcance.Glifos.end()), alcance.Glifos.end());
        for (unsigned glifo : alcance.Glifos)
            if (glifo < glifos.Cantidad) juez.Glifo(glifos, glifo);  // the library maps the others to 0
    } else {
        for (unsigned glifo = 0; glifo < glifos.Cantidad; glifo++) juez.Glifo(glifos, glifo);
    }
    return m.Excedida ? DESMESURADA : ACEPTADA;
}

}  // namespace FontHeader
