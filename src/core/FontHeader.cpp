#include "FontHeader.h"

#include <cstdint>
#include <cstring>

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

// The library keeps only the records whose table lies inside the file, and looks a tag up as the
// first such record with some length.
STabla Buscar(const unsigned char* d, size_t size, unsigned tablas, const char* tag) {
    for (unsigned i = 0; i < tablas; i++) {
        const unsigned char* registro = d + 12 + 16 * (size_t)i;
        const size_t inicio = BE32(registro + 8), largo = BE32(registro + 12);
        if (memcmp(registro, tag, 4) != 0 || largo == 0 || inicio > size || largo > size - inicio) continue;
        return {d + inicio, largo};
    }
    return {};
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

bool Dentro(long valor, long limite) { return valor >= -limite && valor <= limite; }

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
    bool LocaLarga;
    unsigned Cantidad, MetricasCompletas;
    const unsigned char* Fin;

    size_t Posicion(unsigned i) const {
        return LocaLarga ? BE32(Loca.Datos + 4 * (size_t)i) : 2 * (size_t)BE16(Loca.Datos + 2 * (size_t)i);
    }

    // The glyph's header (contours and box) where the library finds it; null for a glyph without
    // outline or one the library fails to load.
    const unsigned char* Cabecera(unsigned glifo) const {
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

    // Outlines in CFF are boxed by their own drawing instructions, which only the library reads:
    // their glyphs are held to their advances here, and each line is checked as it is drawn.
    bool AvancesMedidos(long limite) const {
        for (unsigned glifo = 0; glifo < Cantidad; glifo++)
            if (MetricaH(Hmtx, MetricasCompletas, glifo).Avance > (unsigned long)limite) return false;
        return true;
    }

    // The library draws the box from the left side bearing on and moves the pen by the advance.
    bool Medido(unsigned glifo, long limite) const {
        const SMetricaH h = MetricaH(Hmtx, MetricasCompletas, glifo);
        if (h.Avance > (unsigned long)limite) return false;
        const unsigned char* c = Cabecera(glifo);
        if (!c) return true;
        const long xMin = S16(c + 2), yMin = S16(c + 4), xMax = S16(c + 6), yMax = S16(c + 8);
        return Dentro(h.Izquierda, limite) && Dentro(h.Izquierda + xMax - xMin, limite) && Dentro(yMin, limite) &&
               Dentro(yMax, limite);
    }
};

}  // namespace

EVeredicto Leer(const unsigned char* d, size_t size) {
    if (size < 12) return NO_SOPORTADA;
    const unsigned long version = BE32(d);
    const bool cff = memcmp(d, "OTTO", 4) == 0;
    if (version != 0x00010000ul && memcmp(d, "true", 4) != 0 && !cff) return NO_SOPORTADA;
    const unsigned tablas = BE16(d + 4);
    if (tablas == 0 || 12 + 16 * (size_t)tablas > size) return DANADA;
    const STabla head = Buscar(d, size, tablas, "head"), hhea = Buscar(d, size, tablas, "hhea"),
                 maxp = Buscar(d, size, tablas, "maxp"), hmtx = Buscar(d, size, tablas, "hmtx"),
                 loca = Buscar(d, size, tablas, "loca"), glyf = Buscar(d, size, tablas, "glyf"),
                 os2 = Buscar(d, size, tablas, "OS/2");
    if (cff ? !Buscar(d, size, tablas, "CFF ").Datos : !glyf.Datos || !loca.Datos) return NO_SOPORTADA;
    if (head.Largo < 54 || hhea.Largo < 36 || maxp.Largo < 6 || !hmtx.Datos) return DANADA;

    const long porEm = (long)BE16(head.Datos + 18);
    if (porEm < 16 || porEm > 16384) return DESMESURADA;  // the library refuses these too
    const long limite = MaxEm * porEm;
    const SMetricas linea = MetricasDeLinea(hhea, os2, d + size);
    // An ascender below the descender makes the library's line height 0 or less.
    if (linea.Ascendente < linea.Descendente || !Dentro(linea.Ascendente, limite) ||
        !Dentro(linea.Descendente, limite) || !Dentro(linea.Hueco, limite))
        return DESMESURADA;

    SGlifos glifos{loca, glyf, hmtx, S16(head.Datos + 50) != 0, BE16(maxp.Datos + 4), BE16(hhea.Datos + 34), d + size};
    if (cff) return glifos.AvancesMedidos(limite) ? ACEPTADA : DESMESURADA;
    if (loca.Largo / (glifos.LocaLarga ? 4 : 2) < (size_t)glifos.Cantidad + 1) return DANADA;
    for (unsigned glifo = 0; glifo < glifos.Cantidad; glifo++)
        if (!glifos.Medido(glifo, limite)) return DESMESURADA;
    return ACEPTADA;
}

}  // namespace FontHeader
