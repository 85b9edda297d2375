// The saved-game checkpoint, taken at every "autorun" start, and the whole resume of a saved game
// (read the file, load its variables, take the checkpoint, write it) must stay linear in the
// number of script variables: "per_item" (seconds per variable) at 100,000 variables should stay
// close to its figure at 10,000.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "BenchGame.h"
#include "CLstControladores.h"
#include "IniFile.h"
#include "PuntoDeControl.h"

namespace {

const time_t kFecha = 1900000000;

std::string NombreVariable(int i) {
    char name[32];
    snprintf(name, sizeof(name), "Variable_numero_%07d", i);
    return name;
}

// Every tenth variable holds a text, as names and answers do in a game.
void LlenarVariables(CLstVariables& variables, int n) {
    for (int i = 0; i < n; i++) {
        std::string name = NombreVariable(i);
        if (i % 10 == 0) variables.Set(name.c_str(), ("texto " + std::to_string(i)).c_str());
        else variables.Set(name.c_str(), i);
    }
}

void PorVariable(benchmark::State& state, int n) {
    state.counters["per_item"] =
        benchmark::Counter(n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_PuntoDeControl(benchmark::State& state) {
    ConservarMemoria();
    const int n = (int)state.range(0);
    CLstControladores lst;
    LlenarVariables(lst.LstVariables, n);
    for (auto _ : state) {
        TomarPuntoDeControl(lst, kFecha);
        benchmark::DoNotOptimize(lst.MatchGuardado.FindValue("VARIABLES", "variable_numero_0000000"));
    }
    PorVariable(state, n);
}
BENCHMARK(BM_PuntoDeControl)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// A saved game of N variables read back, its variables loaded into an empty table, the new
// checkpoint taken and written to the saved-files folder.
void BM_ReanudarYGuardar(benchmark::State& state) {
    ConservarMemoria();
    const int n = (int)state.range(0);
    BenchGame game("reanudar");
    COutputIniFile registrar(&game.Mgr);
    {
        CLstControladores lst;
        LlenarVariables(lst.LstVariables, n);
        TomarPuntoDeControl(lst, kFecha);
        if (!lst.MatchGuardado.Save("game.sav", TIPO_GUARDADO)) abort();
    }
    CLstControladores lst;
    for (auto _ : state) {
        lst.LstVariables = CLstVariables();
        CIniFile guardado("game.sav", TIPO_GUARDADO);
        lst.LstVariables.Load(guardado);
        TomarPuntoDeControl(lst, kFecha);
        if (!lst.MatchGuardado.Save("out.sav", TIPO_GUARDADO)) abort();
    }
    if (lst.LstVariables.Count() != n) abort();
    PorVariable(state, n);
}
BENCHMARK(BM_ReanudarYGuardar)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
