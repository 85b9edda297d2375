// Loading a definition file must stay linear in its size: the time per key (or per block line,
// or per section) at the large sizes should stay close to the time per key at the small ones.
// "per_item" (seconds) is the figure to compare between the argument sizes of one benchmark.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "BenchGame.h"
#include "IniFile.h"

namespace {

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

}  // namespace
