// Loading a definition file must stay linear in its size: the time per key (or per block line,
// or per section) at the large sizes should stay close to the time per key at the small ones.
// "per_item" (seconds) is the figure to compare between the argument sizes of one benchmark.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "BenchGame.h"
#include "IniFile.h"
#include "LectorDeReferencia.h"

namespace {

double ThreadSeconds() {
    timespec now;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return (double)now.tv_sec + (double)now.tv_nsec * 1e-9;
}

// One load of the file and a look-up (which needs the key index), in the thread's CPU seconds.
template <class Lector>
double SegundosDeCarga(const std::string& name, const char* section = "s") {
    const double start = ThreadSeconds();
    Lector ini(name.c_str(), TIPO_RECURSO);
    benchmark::DoNotOptimize(ini.FindValue(section, "k"));
    return ThreadSeconds() - start;
}

// Writes the file once per size; the load (and a look-up, which needs the key index) is what is
// timed, with the freed memory kept.
void LoadLoop(benchmark::State& state, const char* shape, int items, const std::string& content,
              const char* section, const char* key) {
    ConservarMemoria();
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
    ConservarMemoria();
    BenchGame game("ini_one_key_sections");
    const int sizes[2] = {20000, 200000};
    std::string names[2];
    for (int i = 0; i < 2; i++) {
        std::string content;
        for (int s = 0; s < sizes[i]; s++) content += "[S" + std::to_string(s) + "]\nK=" + std::to_string(s) + "\n";
        names[i] = "defs/s" + std::to_string(sizes[i]) + ".TRAMOVELA";
        std::ofstream(game.Dir / "resources" / "es" / names[i]) << content;
        SegundosDeCarga<CIniFile>(names[i], "s0");
    }
    double seconds[2] = {0, 0};
    for (auto _ : state)
        for (int i = 0; i < 2; i++) seconds[i] += SegundosDeCarga<CIniFile>(names[i], "s0");
    const double small = seconds[0] / sizes[0], large = seconds[1] / sizes[1];
    state.counters["us_per_section_20k"] = small * 1e6 / (double)state.iterations();
    state.counters["us_per_section_200k"] = large * 1e6 / (double)state.iterations();
    state.counters["ratio"] = large / small;
}
BENCHMARK(BM_IniFileOneKeySectionsRatio)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

// ---------------------------------------------------------------------------------------------
// The reader against the reference reader of LectorDeReferencia.h, on the same files, shape by
// shape, at 100,000 and 1,000,000 lines: "new_over_ref" is the reader's time per line over the
// reference's (at most 1 keeps the reader within the plain parse), "large_over_small" the
// reader's time per line at the large size over the small one (near 1 while it stays linear).
// Timed in the thread's CPU time, loads interleaved, after one untimed load of each file.

namespace {

enum class EForma { ClavesUnicas, ClavesDosVeces, UnaClaveNVeces, SeccionesDeNuevo, CadenaDe16Includes };

// Writes the file (and the files it includes) of `lines` lines in that shape; gives its name.
std::string EscribirForma(const BenchGame& game, EForma forma, int lines) {
    const std::string stem = "f" + std::to_string((int)forma) + "_" + std::to_string(lines);
    std::string content;
    char line[96];
    auto add = [&](const char* format, int a, int b) {
        snprintf(line, sizeof(line), format, a, b);
        content += line;
    };
    switch (forma) {
        case EForma::ClavesUnicas:
            content = "[S]\n";
            for (int i = 0; i < lines; i++) add("K%07d=value %d\n", i, i);
            break;
        case EForma::ClavesDosVeces:
            content = "[S]\n";
            for (int round = 0; round < 2; round++)
                for (int i = 0; i < lines / 2; i++) add("K%07d=value %d\n", i, round);
            break;
        case EForma::UnaClaveNVeces:
            content = "[S]\n";
            for (int i = 0; i < lines; i++) add("Key=value %d%d\n", i, 0);
            break;
        case EForma::SeccionesDeNuevo:
            // 1,000 sections, each headed again in every round with one key of its own.
            for (int round = 0; round < lines / 2000; round++)
                for (int s = 0; s < 1000; s++) add("[S%d]\nR%d=1\n", s, round);
            break;
        case EForma::CadenaDe16Includes:
            for (int f = 0; f < 16; f++) {
                std::string part = "[S]\n";
                if (f < 15) part += "#include \"" + stem + "_" + std::to_string(f + 1) + ".TRAMOVELA\"\n";
                for (int i = 0; i < lines / 16; i++) {
                    snprintf(line, sizeof(line), "C%02d_%07d=value %d\n", f, i, i);
                    part += line;
                }
                std::ofstream(game.Defs / (stem + "_" + std::to_string(f) + ".TRAMOVELA")) << part;
            }
            return "defs/" + stem + "_0.TRAMOVELA";
    }
    std::ofstream(game.Defs / (stem + ".TRAMOVELA")) << content;
    return "defs/" + stem + ".TRAMOVELA";
}

void BM_IniFileFrenteAReferencia(benchmark::State& state, EForma forma) {
    ConservarMemoria();
    BenchGame game("ini_frente_a_referencia");
    const int sizes[2] = {100000, 1000000};
    std::string names[2];
    for (int i = 0; i < 2; i++) {
        names[i] = EscribirForma(game, forma, sizes[i]);
        SegundosDeCarga<CIniFile>(names[i]);
        SegundosDeCarga<CLectorDeReferencia>(names[i]);
    }
    double reader[2] = {0, 0}, reference[2] = {0, 0};
    for (auto _ : state) {
        for (int i = 0; i < 2; i++) {
            reader[i] += SegundosDeCarga<CIniFile>(names[i]);
            reference[i] += SegundosDeCarga<CLectorDeReferencia>(names[i]);
        }
    }
    const double n = (double)state.iterations();
    state.counters["ns_per_line_1M"] = reader[1] / sizes[1] / n * 1e9;
    state.counters["new_over_ref_100k"] = reader[0] / reference[0];
    state.counters["new_over_ref_1M"] = reader[1] / reference[1];
    state.counters["large_over_small"] = (reader[1] / sizes[1]) / (reader[0] / sizes[0]);
    state.counters["ref_large_over_small"] = (reference[1] / sizes[1]) / (reference[0] / sizes[0]);
}
BENCHMARK_CAPTURE(BM_IniFileFrenteAReferencia, unique_keys, EForma::ClavesUnicas)
    ->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_IniFileFrenteAReferencia, keys_twice, EForma::ClavesDosVeces)
    ->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_IniFileFrenteAReferencia, one_key_n_times, EForma::UnaClaveNVeces)
    ->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_IniFileFrenteAReferencia, sections_headed_again, EForma::SeccionesDeNuevo)
    ->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_IniFileFrenteAReferencia, chain_of_16_includes, EForma::CadenaDe16Includes)
    ->Iterations(3)->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------------------------------------
// Memory of includes: the peak resident memory a load adds, measured in a child process (so the
// benchmark's own heap does not count) from the kernel's high-water mark, reset just before the
// load. A start file including one file of 300,000 keys 1, 16 and 64 times should peak near the
// same figure ("peak_16_over_1", "peak_64_over_1" at most 2); a file of 100,000 keys that includes
// itself twice (256 files read through the include cap) should peak near the same keys read once
// ("self_peak_over_once"); the time per line read should not grow with the lines read
// ("line_time_64_over_16", "self_line_time_over_once" near 1).

long StatusKB(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(field) + ":";
    while (std::getline(status, line))
        if (line.compare(0, prefix.size(), prefix) == 0) return std::stol(line.substr(prefix.size()));
    return -1;
}

struct SCarga {
    double PicoMB;
    double Segundos;
};

SCarga CargarEnHijo(const std::string& name) {
    int fds[2];
    if (pipe(fds) != 0) abort();
    const pid_t pid = fork();
    if (pid < 0) abort();
    if (pid == 0) {
        close(fds[0]);
        malloc_trim(0);
        std::ofstream("/proc/self/clear_refs") << "5";
        const long base = StatusKB("VmRSS");
        SCarga carga{0, SegundosDeCarga<CIniFile>(name)};
        const long peak = StatusKB("VmHWM");
        carga.PicoMB = base < 0 || peak < 0 ? -1 : (double)(peak - base) / 1024.0;
        _exit(write(fds[1], &carga, sizeof carga) == (ssize_t)sizeof carga ? 0 : 1);
    }
    close(fds[1]);
    SCarga carga{-1, 0};
    if (read(fds[0], &carga, sizeof carga) != (ssize_t)sizeof carga) carga.PicoMB = -1;
    close(fds[0]);
    waitpid(pid, nullptr, 0);
    return carga;
}

void BM_IniFileMemoriaDeIncludes(benchmark::State& state) {
    BenchGame game("ini_memoria");
    auto claves = [](int n) {
        std::string text;
        char line[64];
        for (int i = 0; i < n; i++) {
            snprintf(line, sizeof(line), "K%06d=value %06d\n", i, i);
            text += line;
        }
        return text;
    };
    std::ofstream(game.Defs / "big.TRAMOVELA") << "[Big]\n" + claves(300000);
    for (int times : {1, 16, 64}) {
        std::string start = "[Main]\nCtrl=MENU\n";
        for (int i = 0; i < times; i++) start += "#include \"big.TRAMOVELA\"\n";
        std::ofstream(game.Defs / ("start" + std::to_string(times) + ".TRAMOVELA")) << start;
    }
    const std::string keys = claves(100000);
    std::ofstream(game.Defs / "once.TRAMOVELA") << "[S]\n" + keys;
    const std::string includeSelf = "#include \"self.TRAMOVELA\"\n";
    std::ofstream(game.Defs / "self.TRAMOVELA") << "[S]\n" + includeSelf + includeSelf + keys;
    SCarga one{}, sixteen{}, sixtyFour{}, once{}, self{};
    double secondsSixteen = 0, secondsSixtyFour = 0, secondsOnce = 0;
    for (auto _ : state) {
        one = CargarEnHijo("defs/start1.TRAMOVELA");
        sixteen = CargarEnHijo("defs/start16.TRAMOVELA");
        sixtyFour = CargarEnHijo("defs/start64.TRAMOVELA");
        once = CargarEnHijo("defs/once.TRAMOVELA");
        self = CargarEnHijo("defs/self.TRAMOVELA");
        // Times per line from warm loads here, where the pages a child touches first cost nothing.
        SegundosDeCarga<CIniFile>("defs/start1.TRAMOVELA");
        SegundosDeCarga<CIniFile>("defs/once.TRAMOVELA");
        secondsSixteen = SegundosDeCarga<CIniFile>("defs/start16.TRAMOVELA");
        secondsSixtyFour = SegundosDeCarga<CIniFile>("defs/start64.TRAMOVELA");
        secondsOnce = SegundosDeCarga<CIniFile>("defs/once.TRAMOVELA");
    }
    const double selfFiles = (double)(CIniFile::MAX_INCLUDED_FILES + 1);  // files read, each of the same lines
    state.counters["peak_MB_1"] = one.PicoMB;
    state.counters["peak_MB_16"] = sixteen.PicoMB;
    state.counters["peak_16_over_1"] = sixteen.PicoMB / one.PicoMB;
    state.counters["peak_64_over_1"] = sixtyFour.PicoMB / one.PicoMB;
    state.counters["line_time_64_over_16"] = secondsSixtyFour / 64 / (secondsSixteen / 16);
    state.counters["self_peak_MB"] = self.PicoMB;
    state.counters["self_peak_over_once"] = self.PicoMB / once.PicoMB;
    state.counters["self_seconds"] = self.Segundos;
    state.counters["self_line_time_over_once"] = self.Segundos / selfFiles / secondsOnce;
}
BENCHMARK(BM_IniFileMemoriaDeIncludes)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
