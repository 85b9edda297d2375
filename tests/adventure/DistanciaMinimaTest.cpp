/*
 * Tests CDistanciaMinima2, a path search over the floor mask held by CMgrSuelo, where each cell is
 * 20 pixels wide and Cx/Cy give its centre. The fixture writes a mask as an ini resource and loads
 * it into Suelo, and AddPosPersonaje stamps other walkers as obstacles. CalculoDireccion returns
 * the direction to walk and the next leg point, or -1 with nx and ny left untouched, and caches
 * the path's leg points for Tramo and NumTramos. The tests run a table of cases, the search
 * window's limits, answers from the cache and its size limit, a comparison against a step-by-step
 * search written here, and random floors.
 */
#include "DistanciaMinima.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "GameDirFixture.h"
#include "IniFile.h"
#include "MgrSuelo.h"

namespace {

using Filas = std::vector<std::string>;

// Centre of world cell (c, r).
int Cx(int c) { return c * 20 + 10; }
int Cy(int r) { return r * 20 + 10; }

class PathSearchTest : public GameDirFixture {
protected:
    CMgrSuelo Suelo;

    // A '1' in a row is a blocked cell. Despl shifts the mask by whole cells, so with dx = -100
    // the first column is cell -100.
    void Definir(const Filas& filas, int dx = 0, int dy = 0) {
        std::string texto = "[FileInfo]\nMain=e\n[Suelo]\nWidth=" + std::to_string(filas.empty() ? 0 : filas[0].size()) +
                            "\nHeight=" + std::to_string(filas.size()) + "\nDespl=(" + std::to_string(dx) + "," +
                            std::to_string(dy) + ")\n";
        for (size_t i = 0; i < filas.size(); i++) texto += "Mask(" + std::to_string(i) + ")=" + filas[i] + "\n";
        Write("defs/suelo.TRAMOVELA", texto);
        CIniFile ini("defs/suelo.TRAMOVELA", TIPO_RECURSO);
        Suelo.DefineFromIniFile(&ini, "Suelo", "Default");
    }
};

// The cached legs as "(col,row)dir" cells, the last without its direction.
std::string Tramos(const CDistanciaMinima2& b) {
    std::string out;
    for (int i = 0; i < b.NumTramosGuardados(); i++) {
        const CDistanciaMinima2::STramo& t = b.Tramo(i);
        // Pixel centres go back to cells as (x - 10) / 20; for example, x = 90 is column 4. The
        // last point gets no direction because no leg leaves it.
        out += "(" + std::to_string((t.x - 10) / 20) + "," + std::to_string((t.y - 10) / 20) + ")";
        if (i + 1 < b.NumTramosGuardados()) out += std::to_string(t.dir);
    }
    return out;
}

TEST_F(PathSearchTest, SearchTable) {
    struct Stamp {
        int x, y;
        const char* name;
    };
    struct Case {
        const char* name;
        Filas mask;
        // Directions run clockwise from 0 (up): 2 is right, 4 is down and 6 is left, as
        // DireccionDePaso's table shows.
        int x, y, dir;     // walker
        int tx, ty;        // target
        std::vector<Stamp> stamps;
        int result;
        std::string legs;  // "" when the answer is -1
    };
    const Filas abierto3 = {"000", "000", "000"};
    const Filas muro = {"00000", "00000", "01110", "00000", "00000"};
    // In "same cell", the walker at pixel (5,5) and the target are both in cell 0. The stamp at
    // Cx(2)+3, Cy(0)-4 still lies in cell (2,0). A stamp named PEPE does not block the walker
    // pepe, so names are compared without regard to case.
    const Case cases[] = {
        {"straight corridor", {"00000"}, Cx(0), Cy(0), 2, Cx(4), Cy(0), {}, 2, "(0,0)2(4,0)"},
        {"same cell", {"00000"}, 5, 5, 2, Cx(0), Cy(0), {}, -1, ""},
        {"one-cell L corridor cuts the corner", {"000", "110", "110"}, Cx(0), Cy(0), 2, Cx(2), Cy(2), {}, 2,
         "(0,0)2(1,0)3(2,1)4(2,2)"},
        {"open rectangle keeps going right first", {"0000000", "0000000", "0000000", "0000000"}, Cx(0), Cy(0), 2,
         Cx(6), Cy(3), {}, 2, "(0,0)2(3,0)3(6,3)"},
        {"blocked target cell is still reached", {"0001"}, Cx(0), Cy(0), 2, Cx(3), Cy(0), {}, 2, "(0,0)2(3,0)"},
        {"target under another walker's stamp is reached", {"0000"}, Cx(0), Cy(0), 2, Cx(3), Cy(0),
         {{Cx(3), Cy(0), "Otro"}}, 2, "(0,0)2(3,0)"},
        {"another walker's stamp is an obstacle", {"00000", "00000"}, Cx(0), Cy(0), 2, Cx(4), Cy(0),
         {{Cx(2) + 3, Cy(0) - 4, "Otro"}}, 2, "(0,0)2(1,0)3(2,1)2(3,1)1(4,0)"},
        {"own stamp in another letter case is not", {"00000", "00000"}, Cx(0), Cy(0), 2, Cx(4), Cy(0),
         {{Cx(2), Cy(0), "PEPE"}}, 2, "(0,0)2(4,0)"},
        {"turn penalty: facing down-right prefers right then diagonal", abierto3, Cx(0), Cy(0), 2, Cx(2), Cy(1), {},
         2, "(0,0)2(1,0)3(2,1)"},
        {"turn penalty: facing down-left goes round the wall on the left", muro, Cx(2), Cy(0), 5, Cx(2), Cy(4), {}, 5,
         "(2,0)5(0,2)3(2,4)"},
        {"turn penalty: facing down-right goes round on the right", muro, Cx(2), Cy(0), 3, Cx(2), Cy(4), {}, 3,
         "(2,0)3(4,2)5(2,4)"},
        {"equal f: the entry that joined the open list last goes first",
         {"000000", "010000", "000000", "000010", "000001"}, Cx(1), Cy(0), 1, Cx(1), Cy(3), {}, 3,
         "(1,0)3(2,1)4(2,2)5(1,3)"},
        {"a leg crosses a blocked cell", {"000", "010", "000"}, Cx(1), Cy(0), 5, Cx(1), Cy(2), {}, 4, "(1,0)4(1,2)"},
        {"island", {"00100", "00100"}, Cx(0), Cy(0), 2, Cx(4), Cy(1), {}, -1, ""},
        {"start off the mask", {"000"}, Cx(0), Cy(5), 2, Cx(2), Cy(0), {}, -1, ""},
        {"target off the mask", {"000"}, Cx(0), Cy(0), 2, Cx(9), Cy(0), {}, -1, ""},
        {"start at the int limit", {"000"}, INT_MAX, INT_MIN, 2, Cx(2), Cy(0), {}, -1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Definir(c.mask);
        // Three updates clear the stamps left by the previous case.
        for (int i = 0; i < 3; i++) Suelo.Update();  // no stamps from the previous case
        for (const Stamp& s : c.stamps) Suelo.AddPosPersonaje(s.x, s.y, s.name);
        CDistanciaMinima2 busqueda(Suelo, c.tx, c.ty, "pepe");
        // The -7 sentinel shows whether a failed search leaves nx untouched.
        int nx = -7, ny = -7;
        EXPECT_EQ(busqueda.CalculoDireccion(c.x, c.y, c.dir, nx, ny), c.result);
        EXPECT_EQ(Tramos(busqueda), c.legs);
        if (c.result < 0) {
            EXPECT_EQ(nx, -7);
            EXPECT_EQ(busqueda.NumTramos(), 0);
        } else {
            // On success, the point to walk to is the second cached leg point.
            EXPECT_EQ(nx, busqueda.Tramo(1).x);
            EXPECT_EQ(ny, busqueda.Tramo(1).y);
        }
    }
}

TEST_F(PathSearchTest, NoFloorAndDetourOutsideTheWindow) {
    int nx = 0, ny = 0;
    // No mask has been defined yet, so there is no floor to search.
    CDistanciaMinima2 sinSuelo(Suelo, Cx(3), Cy(0), nullptr);
    EXPECT_EQ(sinSuelo.CalculoDireccion(Cx(0), Cy(0), 2, nx, ny), -1);

    // The only gap in the wall lies 50 cells away, beyond the 300-pixel margin.
    Definir({std::string(60, '0'), std::string(55, '1') + "01111", std::string(60, '0')});
    CDistanciaMinima2 rodeo(Suelo, Cx(5), Cy(2), "w");
    EXPECT_EQ(rodeo.CalculoDireccion(Cx(5), Cy(0), 4, nx, ny), -1);
    CDistanciaMinima2 cerca(Suelo, Cx(50), Cy(2), "w");
    EXPECT_EQ(cerca.CalculoDireccion(Cx(50), Cy(0), 4, nx, ny), 2);
    EXPECT_EQ(nx, Cx(54));
}

TEST_F(PathSearchTest, WideFloorsShrinkTheWindowToTheGrid) {
    // 400 columns: start and target 190 cells apart fit the grid, 250 apart do not.
    Definir({std::string(400, '0')}, -100, 0);
    int nx = 0, ny = 0;
    CDistanciaMinima2 cabe(Suelo, Cx(150), Cy(0), "w");
    EXPECT_EQ(cabe.CalculoDireccion(Cx(-40), Cy(0), 2, nx, ny), 2);
    EXPECT_EQ(nx, Cx(150));
    CDistanciaMinima2 noCabe(Suelo, Cx(200), Cy(0), "w");
    EXPECT_EQ(noCabe.CalculoDireccion(Cx(-50), Cy(0), 2, nx, ny), -1);
}

TEST_F(PathSearchTest, CacheHits) {
    Definir({"000", "110", "110"});
    CDistanciaMinima2 b(Suelo, Cx(2), Cy(2), "w");
    int nx = 0, ny = 0;
    ASSERT_EQ(b.CalculoDireccion(Cx(0), Cy(0), 2, nx, ny), 2);
    // With the floor released, any answer that needs a new search fails, so a non-negative result
    // here must come from the cache.
    Suelo.Release();  // answers below come from the cache alone
    EXPECT_EQ(b.CalculoDireccion(Cx(1), Cy(0), 2, nx, ny), 3);
    EXPECT_EQ(nx, Cx(2));
    EXPECT_EQ(ny, Cy(1));
    EXPECT_EQ(b.CalculoDireccion(Cx(2), Cy(1), 3, nx, ny), 4);
    // On the destination: the present direction and the destination itself.
    EXPECT_EQ(b.CalculoDireccion(Cx(2), Cy(2), 6, nx, ny), 6);
    EXPECT_EQ(nx, Cx(2));
    EXPECT_EQ(ny, Cy(2));
    // Between leg ends the walker searches again (no floor now).
    EXPECT_EQ(b.CalculoDireccion(Cx(1) + 3, Cy(0), 2, nx, ny), -1);
    EXPECT_EQ(b.NumTramos(), 0);

    // Within one pixel of the target: the walker's own direction, then the same from the cache.
    CDistanciaMinima2 cerca(Suelo, 100, 100, "w");
    for (int vez = 0; vez < 2; vez++) {
        nx = ny = 0;
        // The walker at 101,99 is within one pixel of 100,100: it keeps direction 5, is told to
        // walk to the target, and one leg is counted.
        EXPECT_EQ(cerca.CalculoDireccion(101, 99, 5, nx, ny), 5);
        EXPECT_EQ(nx, 100);
        EXPECT_EQ(ny, 100);
        EXPECT_EQ(cerca.NumTramos(), 1);
    }
}

TEST_F(PathSearchTest, LegCacheNeverOverflows) {
    // A one-cell staircase (right, then down-right, ...) makes every path cell a leg point.
    const int filas = 70, ancho = 2 * filas;
    Filas mask(filas, std::string(ancho, '1'));
    // Row r is open only at columns 2r and 2r+1, so the path alternates right and down-right, and
    // each cell starts a new leg. The 70 rows hold more points than the cache.
    for (int r = 0; r < filas; r++) mask[r][2 * r] = mask[r][2 * r + 1] = '0';
    Definir(mask);
    CDistanciaMinima2 b(Suelo, Cx(ancho - 1), Cy(filas - 1), "w");
    int nx = 0, ny = 0;
    ASSERT_EQ(b.CalculoDireccion(Cx(0), Cy(0), 2, nx, ny), 2);
    EXPECT_EQ(b.NumTramos(), CDistanciaMinima2::MAX_TRAMOS - 1);
    EXPECT_EQ(b.NumTramosGuardados(), CDistanciaMinima2::MAX_TRAMOS);
    const CDistanciaMinima2::STramo ultimo = b.Tramo(CDistanciaMinima2::MAX_TRAMOS - 1);
    const CDistanciaMinima2::STramo penultimo = b.Tramo(CDistanciaMinima2::MAX_TRAMOS - 2);
    // From the second-to-last cached point, the answer still comes from the cache and points at
    // the last one.
    EXPECT_EQ(b.CalculoDireccion(penultimo.x, penultimo.y, 0, nx, ny), penultimo.dir);
    EXPECT_EQ(nx, ultimo.x);
    EXPECT_EQ(ny, ultimo.y);
    // From the point after the searched ones the walker searches again and goes on.
    EXPECT_GE(b.CalculoDireccion(ultimo.x, ultimo.y, penultimo.dir, nx, ny), 0);
    // The new search starts its legs at the point it was asked from.
    EXPECT_EQ(b.Tramo(0).x, ultimo.x);
}

// Direction of a step (sx, sy) along a leg, or -1 when the leg is not straight or diagonal.
int DireccionDePaso(int dx, int dy) {
    // A step that is neither straight nor at 45 degrees gets -1; a zero step falls on the table's
    // centre, which is also -1.
    if (dx != 0 && dy != 0 && std::abs(dx) != std::abs(dy)) return -1;
    const int sx = (dx > 0) - (dx < 0), sy = (dy > 0) - (dy < 0);
    const int tabla[3][3] = {{7, 0, 1}, {6, -1, 2}, {5, 4, 3}};
    return tabla[sy + 1][sx + 1];
}

// The search written out step by step, with a full stable sort of the open list before every
// expansion, on a floor small enough for the window to hold all of it. Legs as Tramos() writes
// them; "" when there is no path.
std::string Referencia(const Filas& mask, int sc, int sr, int tc, int tr, int dir, const std::vector<int>& cerradas) {
    const int w = (int)mask[0].size(), h = (int)mask.size();
    // INF is a cost no path on these floors reaches, and it marks cells that have not been
    // reached.
    const int INF = 16777215;
    struct C { int estado, g = INF, hh = 0, f = 0, dir = -1, pred = -1; };
    std::vector<C> celdas((size_t)(w * h));
    // estado is 0 for blocked or stamped, 1 for free and unreached, 2 for expanded, and 3 for the
    // start, which is never entered again.
    for (int i = 0; i < w * h; i++) celdas[(size_t)i].estado = mask[(size_t)(i / w)][(size_t)(i % w)] == '1' ? 0 : 1;
    for (int i : cerradas) celdas[(size_t)i].estado = 0;
    const int s = sr * w + sc, t = tr * w + tc;
    celdas[(size_t)s] = {3, 0, 0, 0, dir, -1};
    // The target is made free even when blocked or stamped, matching the table's cases where it is
    // still reached.
    celdas[(size_t)t].estado = 1;
    std::vector<int> abierta{s};
    const int pc[8] = {0, 1, 1, 1, 0, -1, -1, -1}, pf[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
    // The search stops as soon as the target gets a cost, not when the target is expanded.
    while (!abierta.empty() && celdas[(size_t)t].g == INF) {
        // Sorting by descending f puts the lowest f at the back. The stable sort keeps insertion
        // order among ties, so the entry that joined last among the lowest f is taken.
        std::stable_sort(abierta.begin(), abierta.end(),
                         [&](int a, int b) { return celdas[(size_t)a].f > celdas[(size_t)b].f; });
        const int cur = abierta.back();
        abierta.pop_back();
        celdas[(size_t)cur].estado = 2;
        for (int d = 0; d < 8; d++) {
            const int nc = cur % w + pc[d], nf = cur / w + pf[d];
            if (nc < 0 || nc >= w || nf < 0 || nf >= h) continue;
            C& n = celdas[(size_t)(nf * w + nc)];
            if (n.estado != 1) continue;
            // A straight step costs 10, a diagonal (odd d) costs 14, and changing from the cell's
            // arrival direction adds 1. From a start facing right, a first step down-right costs
            // 15.
            const int coste = celdas[(size_t)cur].g + (d % 2 ? 14 : 10) + (d != celdas[(size_t)cur].dir ? 1 : 0);
            if (coste >= n.g) continue;
            if (n.g == INF) {
                abierta.push_back(nf * w + nc);
                // The heuristic is the Manhattan distance in cells, fixed when the cell first
                // joins the open list.
                n.hh = std::abs(nc - tc) + std::abs(nf - tr);
            }
            n.g = coste;
            n.f = coste + n.hh;
            n.dir = d;
            n.pred = cur;
        }
    }
    if (celdas[(size_t)t].g == INF) return "";
    std::vector<int> camino;
    for (int c = t; c != s; c = celdas[(size_t)c].pred) camino.insert(camino.begin(), c);
    camino.insert(camino.begin(), s);
    std::vector<int> puntos{s};
    for (size_t k = 1; k + 1 < camino.size(); k++) {
        const int dc = camino[k + 1] % w - puntos.back() % w, df = camino[k + 1] / w - puntos.back() / w;
        // A cell becomes a leg point only when the line from the last leg point to the next cell
        // is neither straight nor diagonal. In "a leg crosses a blocked cell", (1,0) to (1,2)
        // stays straight, so the detour cell is dropped.
        if (dc != 0 && df != 0 && std::abs(dc) != std::abs(df)) puntos.push_back(camino[k]);
    }
    if (puntos.back() != t) puntos.push_back(t);
    std::string out;
    for (size_t i = 0; i < puntos.size(); i++) {
        const int c = puntos[i] % w, f = puntos[i] / w;
        out += "(" + std::to_string(c) + "," + std::to_string(f) + ")";
        if (i + 1 == puntos.size()) break;
        const int c1 = puntos[i + 1] % w, f1 = puntos[i + 1] / w;
        // The next point's direction comes from its position: the same column gives 0 or 4, the
        // same row gives 6 or 2, and the rest give a diagonal.
        out += std::to_string(c1 == c ? (f1 >= f ? 4 : 0) : f1 == f ? (c1 < c ? 6 : 2)
                              : c1 < c ? (f1 < f ? 7 : 5) : (f1 >= f ? 3 : 1));
    }
    return out;
}

TEST_F(PathSearchTest, SameLegsAsTheStepByStepProcedure) {
    std::mt19937 rng(99);
    auto uno = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    int comparadas = 0;
    for (int k = 0; k < 400; k++) {
        // Floors of at most 14 by 14 cells stay within the search window, which the reference does
        // not model.
        const int w = uno(2, 14), h = uno(2, 14);
        Filas mask(h, std::string(w, '0'));
        for (std::string& fila : mask)
            for (char& c : fila)
                if (uno(0, 99) < 25) c = '1';
        Definir(mask);
        for (int i = 0; i < 3; i++) Suelo.Update();
        std::vector<int> cerradas;
        for (int i = uno(0, 3); i > 0; i--) {
            const int c = uno(0, w - 1), f = uno(0, h - 1);
            Suelo.AddPosPersonaje(Cx(c), Cy(f), "otro");
            cerradas.push_back(f * w + c);
        }
        const int sc = uno(0, w - 1), sr = uno(0, h - 1), tc = uno(0, w - 1), tr = uno(0, h - 1), dir = uno(0, 7);
        // Start and target in the same cell fail at once and are not compared.
        if (sc == tc && sr == tr) continue;
        CDistanciaMinima2 b(Suelo, Cx(tc), Cy(tr), "yo");
        int nx = 0, ny = 0;
        b.CalculoDireccion(Cx(sc), Cy(sr), dir, nx, ny);
        ASSERT_EQ(Tramos(b), Referencia(mask, sc, sr, tc, tr, dir, cerradas)) << k;
        comparadas++;
    }
    // This check confirms that most of the 400 random floors were actually compared.
    EXPECT_GT(comparadas, 300);
}

TEST_F(PathSearchTest, RandomFloorsGiveConnectedLegs) {
    std::mt19937 rng(1234);
    auto uno = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    int encontrados = 0;
    for (int suelo = 0; suelo < 40; suelo++) {
        // Sizes beyond the grid on purpose; ASan watches every write.
        const int w = uno(1, 260), h = uno(1, 110), dx = uno(-5, 5), dy = uno(-5, 5);
        Filas mask(h, std::string(w, '0'));
        const int bloqueo = uno(0, 45);
        for (std::string& fila : mask)
            for (char& c : fila)
                if (uno(0, 99) < bloqueo) c = '1';
        Definir(mask, dx, dy);
        for (int i = 0; i < 3; i++) Suelo.Update();
        // Stamps may fall well outside the floor.
        for (int s = 0; s < 20; s++) Suelo.AddPosPersonaje(uno(-50, w * 20 + 150), uno(-50, h * 20 + 150), "otro");
        for (int b = 0; b < 15; b++) {
            // Points range from two cells before the floor to two past it, shifted by the offset,
            // with up to 25 pixels of jitter, which can move a point into a neighbouring cell.
            auto punto = [&](int lado, int d) { return (uno(-2, lado + 1) + d) * 20 + uno(-25, 25); };
            const int tx = punto(w, dx), ty = punto(h, dy);
            CDistanciaMinima2 busqueda(Suelo, tx, ty, "yo");
            const int x = punto(w, dx), y = punto(h, dy), dir = uno(0, 7);
            int nx = INT_MIN, ny = INT_MIN;
            const int r = busqueda.CalculoDireccion(x, y, dir, nx, ny);
            if (r < 0) {
                EXPECT_EQ(nx, INT_MIN);
                continue;
            }
            encontrados++;
            const int n = busqueda.NumTramosGuardados();
            ASSERT_GE(n, 2);
            ASSERT_LE(n, CDistanciaMinima2::MAX_TRAMOS);
            EXPECT_EQ(nx, busqueda.Tramo(1).x);
            EXPECT_EQ(ny, busqueda.Tramo(1).y);
            // Each leg is straight or diagonal in its own direction, and the cache answers it
            // from the leg's start with the next leg's start as the point to walk to.
            const std::vector<CDistanciaMinima2::STramo> legs = [&] {
                std::vector<CDistanciaMinima2::STramo> v;
                for (int i = 0; i < n; i++) v.push_back(busqueda.Tramo(i));
                return v;
            }();
            // Only legs within NumTramos are checked, since the cache answers for those points.
            for (int i = 0; i + 1 < n && i < busqueda.NumTramos(); i++) {
                SCOPED_TRACE(i);
                EXPECT_EQ(DireccionDePaso(legs[i + 1].x - legs[i].x, legs[i + 1].y - legs[i].y), legs[i].dir);
                int cx = 0, cy = 0;
                EXPECT_EQ(busqueda.CalculoDireccion(legs[i].x, legs[i].y, 0, cx, cy), legs[i].dir);
                EXPECT_EQ(cx, legs[i + 1].x);
                EXPECT_EQ(cy, legs[i + 1].y);
            }
        }
    }
    EXPECT_GT(encontrados, 50);  // the check above really ran
}

}  // namespace
