// One frame of the controller list (update pass, pre-render, sorted render pass) by the number
// of controllers, and the cursor request every hovering controller makes each frame.
#include <benchmark/benchmark.h>

#include "CLstControladores.h"
#include "System.h"

namespace {

class CCtrlDosPasadas : public CControlador {
public:
    explicit CCtrlDosPasadas(int z) : CControlador("Bench", nullptr) {
        ZOrder = z;
        ZOrders[1] = z + 1;
    }
    int NumRenders() override { return 2; }
};

void BM_Frame(benchmark::State& state) {
    SSystem system{};
    CLstControladores lst;
    lst.Init(&system);
    for (int i = 0; i < state.range(0); i++) lst.InsertarCtrl(new CCtrlDosPasadas((i * 7919) % 500));
    for (auto _ : state) {
        lst.Update();
        lst.PreRender();
        lst.Render();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Frame)->Arg(100)->Arg(1000);

void BM_SetCursorWithoutCursor(benchmark::State& state) {
    SSystem system{};
    CLstControladores lst;
    lst.Init(&system);
    for (int i = 0; i < 500; i++) lst.InsertarCtrl(new CCtrlDosPasadas(i));
    lst.NombreCursor = "Cursor";
    for (auto _ : state) benchmark::DoNotOptimize(lst.SetCursor("HandPoint"));
}
BENCHMARK(BM_SetCursorWithoutCursor);

}  // namespace
