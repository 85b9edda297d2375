// The script manager's interpreter: one frame of a script that loops without waiting (it yields
// after a fixed number of tokens), by the number of variables in the table, and one frame of an
// idle manager, the cost every frame pays.
#include <benchmark/benchmark.h>

#include <string>

#include "CLstControladores.h"
#include "Expresion.h"
#include "MgrScripts.h"
#include "ScriptCompiler.h"
#include "System.h"

namespace {

struct SEntorno {
    SSystem System{};
    CLstControladores Lst;
    CCtrlMgrScripts* Mgr;

    explicit SEntorno(int variables) {
        Lst.Init(&System);
        CExpresion::Context.LstVariables = &Lst.LstVariables;
        for (int i = 0; i < variables; i++) Lst.LstVariables.Set(("Var" + std::to_string(i)).c_str(), i);
        CCtrlMgrScripts::RegistrarFabrica();
        CLstControladores::MgrScriptsHooks.Crear(Lst);
        Mgr = Lst.pMgrScripts;
    }
    ~SEntorno() {
        Lst.Release();
        CLstControladores::MgrScriptsHooks = {};
        CExpresion::Context = SExpresionContext{};
    }
};

void BM_FrameOfALoopingScript(benchmark::State& state) {
    SEntorno entorno((int)state.range(0));
    CScript script;
    CScriptCompiler compilador(script.LstTokens);
    for (const char* linea : {"N=0", ":vuelta", "IF(N<1000000000)", "IncVariable(N)", "}", "GotoLabel(vuelta)"})
        compilador.CompileLine(linea);
    entorno.Mgr->ExeScript(script);
    for (auto _ : state) entorno.Lst.Update();
    state.SetItemsProcessed(state.iterations() * CCtrlMgrScripts::MAX_TOKENS_POR_FRAME);
}
BENCHMARK(BM_FrameOfALoopingScript)->Arg(10)->Arg(200)->Unit(benchmark::kMillisecond);

void BM_FrameOfAnIdleManager(benchmark::State& state) {
    SEntorno entorno(200);
    for (auto _ : state) entorno.Lst.Update();
}
BENCHMARK(BM_FrameOfAnIdleManager);

}  // namespace
