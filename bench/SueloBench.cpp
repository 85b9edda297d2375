// Path search on a typical floor, an open floor of the whole grid, a leg-cache hit and a floor
// with other characters' stamps; and the floor work that 20 characters make in one frame.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "AllocCounter.h"
#include "DistanciaMinima.h"
#include "IniFile.h"
#include "MgrRecursos.h"
#include "MgrSuelo.h"

namespace {

int Cx(int c) { return c * 20 + 10; }

// A scratch folder holding one floor definition, read into a floor.
struct FloorBench {
    std::filesystem::path Dir;
    CMgrRecursos Mgr;
    CMgrSuelo Suelo;

    explicit FloorBench(const std::vector<std::string>& filas) {
        std::string pattern = "/tmp/bench_suelo_XXXXXX";
        if (!mkdtemp(pattern.data())) abort();
        Dir = pattern;
        Mgr.Init(Dir.c_str(), "");
        CIniFile registerReader(&Mgr);
        std::string texto = "[FileInfo]\nMain=b\n[Suelo]\nWidth=" + std::to_string(filas[0].size()) +
                            "\nHeight=" + std::to_string(filas.size()) +
                            "\nFactorEscala1=(100,100,50)\nFactorEscala2=(500,500,100)\n";
        for (size_t i = 0; i < filas.size(); i++) texto += "Mask(" + std::to_string(i) + ")=" + filas[i] + "\n";
        std::ofstream(Dir / "suelo.TRAMOVELA") << texto;
        CIniFile ini("suelo.TRAMOVELA", TIPO_RECURSO);
        Suelo.DefineFromIniFile(&ini, "Suelo", nullptr);
    }
    ~FloorBench() { std::filesystem::remove_all(Dir); }
};

// 40 x 30 cells with a wall half across and a few pieces of furniture.
std::vector<std::string> SueloTipico() {
    std::vector<std::string> filas(30, std::string(40, '0'));
    for (int c = 0; c < 28; c++) filas[15][c] = '1';
    for (int r = 4; r < 9; r++)
        for (int c = 8; c < 14; c++) filas[r][c] = '1';
    for (int r = 20; r < 25; r++)
        for (int c = 22; c < 30; c++) filas[r][c] = '1';
    return filas;
}

void Buscar(benchmark::State& state, CMgrSuelo& suelo, int x, int y, int tx, int ty) {
    for (auto _ : state) {
        CDistanciaMinima2 busqueda(suelo, tx, ty, "Pepe");
        int nx = 0, ny = 0;
        benchmark::DoNotOptimize(busqueda.CalculoDireccion(x, y, 2, nx, ny));
    }
}

void BM_PathTypicalFloor(benchmark::State& state) {
    FloorBench b(SueloTipico());
    Buscar(state, b.Suelo, Cx(2), Cx(27), Cx(37), Cx(3));
}
BENCHMARK(BM_PathTypicalFloor);

void BM_PathOpenFullGrid(benchmark::State& state) {
    FloorBench b(std::vector<std::string>(80, std::string(200, '0')));
    Buscar(state, b.Suelo, Cx(0), Cx(0), Cx(199), Cx(79));
}
BENCHMARK(BM_PathOpenFullGrid);

void BM_PathCacheHit(benchmark::State& state) {
    FloorBench b(SueloTipico());
    CDistanciaMinima2 busqueda(b.Suelo, Cx(37), Cx(3), "Pepe");
    int nx = 0, ny = 0;
    busqueda.CalculoDireccion(Cx(2), Cx(27), 2, nx, ny);
    const CDistanciaMinima2::STramo leg = busqueda.Tramo(busqueda.NumTramos() - 2);
    for (auto _ : state) benchmark::DoNotOptimize(busqueda.CalculoDireccion(leg.x, leg.y, 2, nx, ny));
}
BENCHMARK(BM_PathCacheHit);

void BM_PathTypicalFloorWithStamps(benchmark::State& state) {
    FloorBench b(SueloTipico());
    // 50 stamps: 17 other characters spread over the floor, each walking through its last three
    // frames (one or two pixels a frame, so mostly within one cell).
    for (int i = 0; i < 50; i++) {
        const int quien = i / 3, frame = i % 3;
        const std::string nombre = "Otro" + std::to_string(quien);
        b.Suelo.AddPosPersonaje(Cx(1 + (quien * 7) % 38) + 2 * frame, Cx(1 + (quien * 11) % 28), nombre.c_str());
    }
    Buscar(state, b.Suelo, Cx(2), Cx(27), Cx(37), Cx(3));
}
BENCHMARK(BM_PathTypicalFloorWithStamps);

// One frame of floor work for 20 characters: ageing, then a stamp, a scale and a floor test each.
void BM_FloorFrame20Characters(benchmark::State& state) {
    FloorBench b(SueloTipico());
    std::vector<CString> nombres;
    for (int i = 0; i < 20; i++) nombres.emplace_back(("aventura.Personaje_numero_" + std::to_string(i)).c_str());
    auto frame = [&](int f) {
        b.Suelo.Update();
        for (int i = 0; i < 20; i++) {
            const int x = Cx(i * 2) + f % 7, y = Cx(i) + f % 5;
            b.Suelo.AddPosPersonaje(x, y, nombres[(size_t)i]);
            float scale = 0;
            int z = 0;
            b.Suelo.GetScale((float)y, scale, z);
            benchmark::DoNotOptimize(scale);
            benchmark::DoNotOptimize(b.Suelo.HaySuelo(x, y));
        }
    };
    for (int f = 0; f < 10; f++) frame(f);  // warm: the stamp slots exist
    int f = 0;
    const long antes = AllocCounter::Count();
    for (auto _ : state) frame(f++);
    state.counters["allocs_per_frame"] = (double)(AllocCounter::Count() - antes) / (double)state.iterations();
}
BENCHMARK(BM_FloorFrame20Characters);

}  // namespace
