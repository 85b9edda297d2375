#include "DistanciaMinima.h"

#include <strings.h>

#include <algorithm>
#include <climits>

#include "MgrSuelo.h"

namespace {

constexpr int CELDA = CMgrSuelo::CELDA;
constexpr int NUM_CELDAS = CDistanciaMinima2::MAX_COLUMNAS * CDistanciaMinima2::MAX_FILAS;
constexpr int SIN_COSTE = 16777215;  // g of a cell never reached

// Directions 0..7 clockwise from up (y grows downwards): cell step and step cost.
constexpr int PASO_COL[8] = {0, 1, 1, 1, 0, -1, -1, -1};
constexpr int PASO_FILA[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
constexpr int COSTE[8] = {10, 14, 10, 14, 10, 14, 10, 14};

enum : unsigned char { CERRADA = 0, ABIERTA = 1, EXPANDIDA = 2, INICIO = 3 };

// Kept small: a whole grid of them is walked by a search across the floor. h is not stored (the
// distance to the target in cells, worked out when needed) nor the predecessor (one step back
// against dir).
struct SCelda {
    int g;
    int f;
    int ant, sig;     // neighbours in its open-list bucket (-1 none)
    int orden;        // order within its bucket: ascending from front to back
    signed char dir;  // direction of the step that reached it
    unsigned char estado;
};

// The open list kept by f in a ring of buckets. f only grows along the search (steps cost at
// least 10 and h, in cells, changes by at most 2 a step), so every f on the list lies within
// RING of the lowest one. Within a bucket entries keep the order the list would have after a
// stable sort: an entry whose f improves moves to the front of its new bucket (it was ahead of
// every entry of that f), a new entry goes to the back.
constexpr int RING = 64;

struct SCambio {
    int celda;
    int fAntes;
    int ordenAntes;
};

struct SRejilla {
    SCelda Celdas[NUM_CELDAS];
    int Cabeza[RING];
    int Cola[RING];
    int FMin;            // f of the last entry taken; no entry has a lower one
    int OrdenDelante;    // next order for a front insertion (decreasing)
    int OrdenDetras;     // next order for a back insertion (increasing)
    int Camino[NUM_CELDAS];  // start .. target, then reused for the leg points
};

SRejilla& Rejilla() {
    static SRejilla rejilla;
    return rejilla;
}

int64_t Abs(int64_t v) { return v < 0 ? -v : v; }

bool CabeEnInt(int64_t v) { return v >= INT_MIN && v <= INT_MAX; }

// Cell of a pixel within a window axis that starts at cell `primera`: truncation toward zero,
// so the pixels just before the window's first cell fall into it.
int64_t CeldaEnEje(int64_t pixel, int64_t primera) { return (pixel - primera * CELDA) / CELDA; }

// One axis of the window: its first cell and cell count around the walker's point p and the
// target's point t, cut at the floor's edges; false when either point has no cell in it or when
// the two alone need more than maxCeldas cells. The margins shrink only as far as the grid needs.
bool EjeVentana(int64_t p, int64_t t, int64_t despl, int64_t tam, int maxCeldas, int64_t& primera, int& cuenta,
                int& cp, int& ct) {
    int64_t lo = std::min(p, t) - CDistanciaMinima2::MARGEN;
    if (lo < despl * CELDA) lo = despl * CELDA + 1;
    int64_t hi = std::max(p, t) + CDistanciaMinima2::MARGEN;
    if (hi >= (despl + tam) * CELDA) hi = (despl + tam) * CELDA - 1;
    primera = lo / CELDA;
    const int64_t n = hi / CELDA - primera + 1;
    if (n < 1) return false;
    int64_t sp = CeldaEnEje(p, primera), st = CeldaEnEje(t, primera);
    if (sp < 0 || sp >= n || st < 0 || st >= n) return false;
    if (n > maxCeldas) {
        const int64_t a = std::min(sp, st), b = std::max(sp, st);
        if (b - a + 1 > maxCeldas) return false;
        const int64_t libres = maxCeldas - (b - a + 1);
        const int64_t margenIzq = std::min(a, std::max(libres / 2, libres - (n - 1 - b)));
        primera += a - margenIzq;
        sp = CeldaEnEje(p, primera);
        st = CeldaEnEje(t, primera);
    }
    cuenta = (int)std::min<int64_t>(n, maxCeldas);
    cp = (int)sp;
    ct = (int)st;
    return true;
}

// Direction of a leg from cell (c0, r0) to cell (c1, r1), straight or diagonal.
int DireccionTramo(int c0, int r0, int c1, int r1) {
    if (c1 == c0) return r1 >= r0 ? 4 : 0;
    if (r1 == r0) return c1 < c0 ? 6 : 2;
    if (c1 < c0) return r1 < r0 ? 7 : 5;
    return r1 >= r0 ? 3 : 1;
}

void VaciarAbierta(SRejilla& r, int fInicial) {
    std::fill(r.Cabeza, r.Cabeza + RING, -1);
    std::fill(r.Cola, r.Cola + RING, -1);
    r.FMin = fInicial;
    r.OrdenDelante = -1;
    r.OrdenDetras = 0;
}

void Quitar(SRejilla& r, int i) {
    SCelda& c = r.Celdas[i];
    const int b = c.f & (RING - 1);
    (c.ant >= 0 ? r.Celdas[c.ant].sig : r.Cabeza[b]) = c.sig;
    (c.sig >= 0 ? r.Celdas[c.sig].ant : r.Cola[b]) = c.ant;
}

void Poner(SRejilla& r, int i, bool delante) {
    SCelda& c = r.Celdas[i];
    ENGINE_ASSERT(c.f >= r.FMin && c.f < r.FMin + RING);
    const int b = c.f & (RING - 1);
    if (delante) {
        c.orden = r.OrdenDelante--;
        c.ant = -1;
        c.sig = r.Cabeza[b];
        (c.sig >= 0 ? r.Celdas[c.sig].ant : r.Cola[b]) = i;
        r.Cabeza[b] = i;
    } else {
        c.orden = r.OrdenDetras++;
        c.sig = -1;
        c.ant = r.Cola[b];
        (c.ant >= 0 ? r.Celdas[c.ant].sig : r.Cabeza[b]) = i;
        r.Cola[b] = i;
    }
}

// The entry with the lowest f; among equal f the one nearest the back. -1 when empty.
int TomarMenor(SRejilla& r) {
    for (int k = 0; k < RING; k++) {
        const int b = (r.FMin + k) & (RING - 1);
        const int i = r.Cola[b];
        if (i < 0) continue;
        r.FMin += k;
        Quitar(r, i);
        return i;
    }
    return -1;
}

// Entries improved in one expansion reach their new buckets in the order they held on the
// list: higher old f first, then their old order.
void PonerMejoradas(SRejilla& r, SCambio* cambios, int n) {
    for (int i = 1; i < n; i++)
        for (int j = i; j > 0; j--) {
            const SCambio& a = cambios[j - 1];
            const SCambio& b = cambios[j];
            if (a.fAntes > b.fAntes || (a.fAntes == b.fAntes && a.ordenAntes < b.ordenAntes)) break;
            std::swap(cambios[j - 1], cambios[j]);
        }
    for (int i = n - 1; i >= 0; i--) Poner(r, cambios[i].celda, true);
}

}  // namespace

struct CDistanciaMinima2::SVentana {
    int64_t c0 = 0, r0 = 0;  // world cell of the window's first column and row
    int cols = 0, filas = 0;
    int sc = 0, sr = 0;      // start cell, in the window
    int tc = 0, tr = 0;      // target cell, in the window
};

CDistanciaMinima2::CDistanciaMinima2(CMgrSuelo& suelo, int targetX, int targetY, const char* nombre)
    : pSuelo(&suelo), TargetX(targetX), TargetY(targetY), NombreCaminante(nombre ? nombre : "") {}

int CDistanciaMinima2::CalculoDireccion(int x, int y, int dir, int& nx, int& ny) {
    int encontrada = dir;
    if (BuscarEnCache(x, y, encontrada, nx, ny)) return encontrada;
    if (Abs((int64_t)x - TargetX) <= 1 && Abs((int64_t)y - TargetY) <= 1) {
        Cache[0] = {x, y, dir};
        Cache[1] = {TargetX, TargetY, dir};
        NumBusqueda = 1;
        NumGuardados = 2;
        nx = TargetX;
        ny = TargetY;
        return dir;
    }
    NumBusqueda = NumGuardados = 0;
    SVentana v;
    if (!CalcularVentana(x, y, v)) return -1;
    if (v.sc == v.tc && v.sr == v.tr) return -1;
    PrepararRejilla(v);
    if (!Buscar(v, dir)) return -1;
    return GuardarTramos(v, nx, ny);
}

// A hit on a leg end answers its direction and the next leg end; a hit on the destination
// itself answers the present direction and the destination.
bool CDistanciaMinima2::BuscarEnCache(int x, int y, int& dir, int& nx, int& ny) const {
    for (int i = NumBusqueda - 1; i >= 0; i--) {
        if (Cache[i].x != x || Cache[i].y != y) continue;
        const bool hayOtro = i + 1 < NumGuardados;
        const STramo& siguiente = hayOtro ? Cache[i + 1] : Cache[i];
        if (hayOtro) dir = Cache[i].dir;
        nx = siguiente.x;
        ny = siguiente.y;
        return true;
    }
    return false;
}

bool CDistanciaMinima2::CalcularVentana(int x, int y, SVentana& v) const {
    const CMgrSuelo& s = *pSuelo;
    if (s.GetWidth() < 1 || s.GetHeight() < 1) return false;
    return EjeVentana(x, TargetX, s.GetDesplX(), s.GetWidth(), MAX_COLUMNAS, v.c0, v.cols, v.sc, v.tc) &&
           EjeVentana(y, TargetY, s.GetDesplY(), s.GetHeight(), MAX_FILAS, v.r0, v.filas, v.sr, v.tr);
}

// Every window cell open or closed by the walk mask, then closed under other characters' stamps.
void CDistanciaMinima2::PrepararRejilla(const SVentana& v) const {
    SRejilla& r = Rejilla();
    const CMgrSuelo& s = *pSuelo;
    const int64_t col0 = v.c0 - s.GetDesplX();  // mask column of window column 0
    for (int f = 0; f < v.filas; f++) {
        SCelda* fila = &r.Celdas[f * v.cols];
        const int64_t filaMascara = v.r0 + f - s.GetDesplY();
        const unsigned char* paso =
            filaMascara >= 0 && filaMascara < s.GetHeight() ? s.FilaPaso((int)filaMascara) : nullptr;
        for (int c = 0; c < v.cols; c++) {
            const int64_t m = col0 + c;
            fila[c].g = SIN_COSTE;
            fila[c].estado = paso && m >= 0 && m < s.GetWidth() && paso[m] == 0 ? ABIERTA : CERRADA;
        }
    }
    for (int i = 0; i < s.NumHuellas(); i++) {
        const CMgrSuelo::PosPersonajes& h = s.Huella(i);
        if (strcasecmp(h.Nombre.c_str(), NombreCaminante.c_str()) == 0) continue;
        const int64_t c = CeldaEnEje(h.x, v.c0), f = CeldaEnEje(h.y, v.r0);
        if (c >= 0 && c < v.cols && f >= 0 && f < v.filas) r.Celdas[f * v.cols + c].estado = CERRADA;
    }
}

// A* from the start cell until the target cell is first reached; false when it never is.
bool CDistanciaMinima2::Buscar(const SVentana& v, int dir) const {
    SRejilla& r = Rejilla();
    const int inicio = v.sr * v.cols + v.sc;
    const int destino = v.tr * v.cols + v.tc;
    SCelda& ci = r.Celdas[inicio];
    ci.estado = INICIO;
    ci.g = 0;
    ci.f = std::abs(v.sc - v.tc) + std::abs(v.sr - v.tr);  // alone on the list: only keeps f rising
    ci.dir = (signed char)(dir >= 0 && dir < 8 ? dir : -1);  // another value matches no step
    r.Celdas[destino].estado = ABIERTA;  // reached whatever the mask and the stamps say
    VaciarAbierta(r, ci.f);
    Poner(r, inicio, false);
    for (int actual = TomarMenor(r); actual >= 0; actual = TomarMenor(r)) {
        SCelda& ca = r.Celdas[actual];
        ca.estado = EXPANDIDA;
        const int col = actual % v.cols, fila = actual / v.cols;
        SCambio mejoradas[8];
        int nuevas[8];
        int numMejoradas = 0, numNuevas = 0;
        for (int d = 0; d < 8; d++) {
            const int nc = col + PASO_COL[d], nf = fila + PASO_FILA[d];
            if (nc < 0 || nc >= v.cols || nf < 0 || nf >= v.filas) continue;
            const int vecino = nf * v.cols + nc;
            SCelda& cv = r.Celdas[vecino];
            if (cv.estado != ABIERTA) continue;
            const int coste = ca.g + COSTE[d] + (d != ca.dir ? 1 : 0);
            if (coste >= cv.g) continue;
            if (cv.g == SIN_COSTE) {
                nuevas[numNuevas++] = vecino;
            } else {
                mejoradas[numMejoradas++] = {vecino, cv.f, cv.orden};
                Quitar(r, vecino);
            }
            cv.g = coste;
            cv.f = coste + std::abs(nc - v.tc) + std::abs(nf - v.tr);
            cv.dir = (signed char)d;
        }
        PonerMejoradas(r, mejoradas, numMejoradas);
        for (int i = 0; i < numNuevas; i++) Poner(r, nuevas[i], false);
        if (r.Celdas[destino].g != SIN_COSTE) return true;
    }
    return false;
}

// Reduces the cell path to straight legs and fills the cache; answers the first leg.
int CDistanciaMinima2::GuardarTramos(const SVentana& v, int& nx, int& ny) {
    SRejilla& r = Rejilla();
    const int inicio = v.sr * v.cols + v.sc;
    const int destino = v.tr * v.cols + v.tc;
    // The path back from the target, reversed into start .. target.
    int n = 0;
    for (int c = destino; c != inicio; c -= PASO_FILA[r.Celdas[c].dir] * v.cols + PASO_COL[r.Celdas[c].dir])
        r.Camino[n++] = c;
    r.Camino[n++] = inicio;
    std::reverse(r.Camino, r.Camino + n);
    // Leg points overwrite the path in place: leg k is never written ahead of path cell k.
    int puntos = 1;
    int ultimo = inicio;
    for (int k = 1; k + 1 < n; k++) {
        const int sig = r.Camino[k + 1];
        const int dc = sig % v.cols - ultimo % v.cols, df = sig / v.cols - ultimo / v.cols;
        if (dc != 0 && df != 0 && std::abs(dc) != std::abs(df)) ultimo = r.Camino[puntos++] = r.Camino[k];
    }
    if (ultimo != destino) r.Camino[puntos++] = destino;
    // At most MAX_TRAMOS - 1 searchable points plus the point after them.
    const int guardados = std::min(puntos, (int)MAX_TRAMOS);
    for (int i = 0; i < guardados; i++) {
        const int c = r.Camino[i] % v.cols, f = r.Camino[i] / v.cols;
        const int64_t x = (v.c0 + c) * CELDA + CELDA / 2, y = (v.r0 + f) * CELDA + CELDA / 2;
        if (!CabeEnInt(x) || !CabeEnInt(y)) return -1;
        int dir = i > 0 ? Cache[i - 1].dir : 0;  // the destination keeps the last leg's direction
        if (i + 1 < puntos) dir = DireccionTramo(c, f, r.Camino[i + 1] % v.cols, r.Camino[i + 1] / v.cols);
        Cache[i] = {(int)x, (int)y, dir};
    }
    NumGuardados = guardados;
    NumBusqueda = puntos <= MAX_TRAMOS ? puntos : MAX_TRAMOS - 1;
    nx = Cache[1].x;
    ny = Cache[1].y;
    return Cache[0].dir;
}
