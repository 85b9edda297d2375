// Expressions are evaluated afresh every frame (the "Enabled" attributes of scripts and
// controllers), so their cost per evaluation matters; the runaway case shows the guard's ceiling.
#include "Expresion.h"
#include "Variables.h"

#include <benchmark/benchmark.h>

namespace {

struct SFixture {
    CLstVariables Vars;
    SFixture() {
        for (int i = 0; i < 200; i++) Vars.Set(("Scene.Script" + std::to_string(i) + ".Enabled").c_str(), "true");
        Vars.Set("Puerta", 1);
        Vars.Set("Llave", "Variables.IsDefine(Puerta)&&Puerta==1");
        Vars.Set("twice", "twice*twice");
        CExpresion::Context.LstVariables = &Vars;
    }
    ~SFixture() { CExpresion::Context.LstVariables = nullptr; }
};

void Evaluate(benchmark::State& state, const char* text) {
    SFixture fixture;
    for (auto _ : state) benchmark::DoNotOptimize(CExpresion::Evaluate(text));
}

BENCHMARK_CAPTURE(Evaluate, truth_word, "true");
BENCHMARK_CAPTURE(Evaluate, late_variable, "Scene.Script199.Enabled");
BENCHMARK_CAPTURE(Evaluate, condition, "(Llave)&&Puerta!=0||Variables.IsDefine(Nada)");
BENCHMARK_CAPTURE(Evaluate, runaway_guard, "twice");

}  // namespace
