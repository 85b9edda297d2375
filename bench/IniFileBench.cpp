// Loading a definition file must stay linear in its size: the time per key (or per block line,
// or per section) at the large sizes should stay close to the time per key at the small ones.
// "per_item" (seconds) is the figure to compare between the argument sizes of one benchmark.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <time.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "BenchGame.h"
#include "IniFile.h"

namespace {

double ThreadSeconds() {
    timespec now;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return (double)now.tv_sec + (double)now.tv_nsec * 1e-9;
}

// Writes the file once per size; the load (and a look-up, which needs the key index) is what is
// timed. Freed memory is kept by the allocator, so a large load, like a small one, reuses the
// pages of its previous iteration: the figures then compare the reader's work, not the cost of
// the kernel handing out fresh pages, which is linear anyway.
void LoadLoop(benchmark::State& state, const char* shape, int items, const std::string& content,
              const char* section, const char* key) {
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    BenchGame game(std::string("ini_") + shape);
    std::ofstream(game.Defs / "big.TRAMOVELA") << content;
    for (auto _ : state) {
        CIniFile ini("defs/big.TRAMOVELA", TIPO_RECURSO);
        benchmark::DoNotOptimize(ini.FindValue(section, key));
    }
    state.counters["per_item"] =
        benchmark::Counter(items, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["file_MB"] = (double)content.size() / 1e6;
}

// One section of N distinct keys (300,000 of them make a file of about 4.5 MB), with every
// hundredth key defined twice so the redefinition rule is exercised too.
void BM_IniFileKeys(benchmark::State& state) {
    const int n = (int)state.range(0);
    std::string content = "[Main]\nCtrl=MENU\n[Big]\n";
    char line[64];
    for (int i = 0; i < n; i++) {
        snprintf(line, sizeof(line), "K%06d=%d\n", i, i);
        content += line;
        if (i % 100 == 99) {
            snprintf(line, sizeof(line), "K%06d=again\n", i - 50);
            content += line;
        }
    }
    LoadLoop(state, "keys", n, content, "Big", "k000000");
}
BENCHMARK(BM_IniFileKeys)->Arg(10000)->Arg(300000)->Unit(benchmark::kMillisecond);

// A multi-line block of N lines without its end.
void BM_IniFileBlock(benchmark::State& state) {
    const int n = (int)state.range(0);
    std::string content = "[Big]\nScript=*{{{\n";
    for (int i = 0; i < n; i++) content += "line " + std::to_string(i) + "\n";
    LoadLoop(state, "block", n, content, "big", "script(0)");
}
BENCHMARK(BM_IniFileBlock)->Arg(10000)->Arg(200000)->Unit(benchmark::kMillisecond);

// N small sections, as a scene with many layers has.
void BM_IniFileSections(benchmark::State& state) {
    const int n = (int)state.range(0);
    std::string content;
    for (int i = 0; i < n; i++)
        content += "[LAYER" + std::to_string(i) + "]\nCtrl=LAYER\nBanco(default)=l.png\nX=" + std::to_string(i) + "\n";
    LoadLoop(state, "sections", n, content, "layer0", "x");
}
BENCHMARK(BM_IniFileSections)->Arg(1000)->Arg(20000)->Unit(benchmark::kMillisecond);

// Files of one-key sections, 20,000 and 200,000 of them, loaded in turn in each iteration:
// "ratio" is the time per section of the large file over that of the small one, which stays
// near 1 while noting a section written twice costs each header one look-up. Timed in the
// thread's CPU time, after one untimed load of each, so that neither a loaded machine nor the
// first touch of fresh pages weighs on one size more than on the other.
void BM_IniFileOneKeySectionsRatio(benchmark::State& state) {
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    BenchGame game("ini_one_key_sections");
    const int sizes[2] = {20000, 200000};
    std::string names[2];
    for (int i = 0; i < 2; i++) {
        std::string content;
        for (int s = 0; s < sizes[i]; s++) content += "[S" + std::to_string(s) + "]\nK=" + std::to_string(s) + "\n";
        names[i] = "defs/s" + std::to_string(sizes[i]) + ".TRAMOVELA";
        std::ofstream(game.Dir / "resources" / "es" / names[i]) << content;
        CIniFile warm(names[i].c_str(), TIPO_RECURSO);
    }
    double seconds[2] = {0, 0};
    for (auto _ : state) {
        for (int i = 0; i < 2; i++) {
            const double start = ThreadSeconds();
            CIniFile ini(names[i].c_str(), TIPO_RECURSO);
            benchmark::DoNotOptimize(ini.FindValue("s0", "k"));
            seconds[i] += ThreadSeconds() - start;
        }
    }
    const double small = seconds[0] / sizes[0], large = seconds[1] / sizes[1];
    state.counters["us_per_section_20k"] = small * 1e6 / (double)state.iterations();
    state.counters["us_per_section_200k"] = large * 1e6 / (double)state.iterations();
    state.counters["ratio"] = large / small;
}
BENCHMARK(BM_IniFileOneKeySectionsRatio)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
