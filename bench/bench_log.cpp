// A frame of 100 image controllers whose image file is missing, once with the log on (their lines
// written while they were made) and once with it off: the failed look-ups cost the same either
// way and allocate nothing. Beside it, the cost of a repeated log line on its own.
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>

#include "AllocCounter.h"
#include "BenchGame.h"
#include "CLstControladores.h"
#include "CtrlImagen.h"
#include "Expresion.h"
#include "Log.h"

namespace {

const int NumCtrls = 100;

struct FaltaBench : BenchGame {
    std::unique_ptr<CLstControladores> Lst;
    std::unique_ptr<CIniFile> File;

    FaltaBench() : BenchGame("log") {
        std::ofstream(Defs / "bench.TRAMOVELA") << "[FileInfo]\nMain=bench\n[Sign]\nBanco(default)=sing.png\n";
        StartLog();  // the controllers' one line is written while they are made
        Lst = NewList();
        File = std::make_unique<CIniFile>("defs/bench.TRAMOVELA", TIPO_RECURSO);
        for (int i = 0; i < NumCtrls; i++)
            Lst->InsertarCtrl(new CCtrlImagen(File.get(), "Sign", (i % 10) * 80, (i / 10) * 60, i));
    }

    void Frame() {
        Tick();
        Lst->Update();
        Lst->PreRender();
        Lst->Render();
    }
};

FaltaBench& Bench() {
    static FaltaBench bench;
    return bench;
}

void Medir(benchmark::State& state, ELogType nivel) {
    FaltaBench& b = Bench();
    SetLogLevel(nivel);
    b.Frame();
    long antes = AllocCounter::Count();
    for (auto _ : state) b.Frame();
    state.counters["allocs/frame"] = double(AllocCounter::Count() - antes) / double(state.iterations());
    SetLogLevel(LOG_NONE);
}

void BM_Frame100MissingImagesLogOn(benchmark::State& state) { Medir(state, LOG_ALL); }
void BM_Frame100MissingImagesLogOff(benchmark::State& state) { Medir(state, LOG_NONE); }

// A line already written, asked for again: formatted on the stack, found, not written.
void BM_RepeatedLogLine(benchmark::State& state) {
    StartLog();
    SetLogLevel(LOG_INFO);
    Log(LOG_INFO, "%s, section [%s]: image file %s not found", "defs/bench.TRAMOVELA", "Sign", "sing.png");
    long antes = AllocCounter::Count();
    for (auto _ : state)
        benchmark::DoNotOptimize(
            Log(LOG_INFO, "%s, section [%s]: image file %s not found", "defs/bench.TRAMOVELA", "Sign", "sing.png"));
    state.counters["allocs/call"] = double(AllocCounter::Count() - antes) / double(state.iterations());
    SetLogLevel(LOG_NONE);
}

BENCHMARK(BM_Frame100MissingImagesLogOn);
BENCHMARK(BM_Frame100MissingImagesLogOff);
BENCHMARK(BM_RepeatedLogLine);

}  // namespace
