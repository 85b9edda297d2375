// Text drawn in every frame with its rendered lines kept between frames, against the drawing as it
// was before:
// - the text box offering 10 options, its layout kept ("relayout" 0) or made again every frame
//   (1); "lines" 0 renders every line afresh and blends it through SDL (the drawing before lines
//   were kept), 1 renders afresh and blends with the raster's own loops, 2 draws kept lines;
// - the demo village's busiest frame with the options of Nilo's dialogue open in the text box,
//   with lines rendered every frame (0) or kept (1); its yardstick is the opaque copies of the
//   same pictures (BM_AventuraVillageOpaqueCopies).
// Each reports the heap allocations of a steady frame.
#include <benchmark/benchmark.h>

#include <SDL/SDL.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "BenchAventura.h"
#include "BenchGame.h"
#include "CLstControladores.h"
#include "ContadorAsignaciones.h"
#include "CtrlScumm.h"
#include "Expresion.h"
#include "IniFile.h"

namespace {

void KeepTexts(CSDLRaster& raster, bool keep) {
    raster.TextLines.SetLimits(keep ? CLineCache::DefaultMaxBytes : 0, keep ? CLineCache::DefaultMaxCount : 0);
    raster.TextLayouts.SetLimits(keep ? CLayoutCache::DefaultMaxBytes : 0, keep ? CLayoutCache::DefaultMaxCount : 0);
}

template <typename FrameFn>
void TimeFrames(benchmark::State& state, FrameFn frame) {
    for (int i = 0; i < 3; i++) frame();  // lines rendered and kept
    const long long before = AsignacionesHechas();
    for (auto _ : state) frame();
    state.counters["allocs/frame"] = (double)(AsignacionesHechas() - before) / (double)state.iterations();
}

struct OptionsBench : BenchGame {
    std::unique_ptr<CIniFile> File;
    std::unique_ptr<CLstControladores> Lst;
    CCtrlScumm* Caja = nullptr;

    OptionsBench() : BenchGame("options") {
        std::filesystem::create_directories(Dir / "resources" / "es" / "fonts");
        std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                   Dir / "resources" / "es" / "fonts" / "comic.ttf");
        std::ofstream(Defs / "caja.TRAMOVELA") << "[FileInfo]\nMain=caja\n[CAJA TEXTO]\nFont=F(fonts/comic.ttf),S(15)\n"
                                                  "TextArea=(100,300,600,290,LEFT,TOP)\n";
        File = std::make_unique<CIniFile>("defs/caja.TRAMOVELA", TIPO_RECURSO);
        Lst = NewList();
        Caja = new CCtrlScumm(File.get(), "CAJA TEXTO");
        Lst->InsertarCtrl(Caja);
        CLst<CString> lineas(true);
        for (int i = 0; i < 10; i++) lineas.Add(new CString("Option number " + std::to_string(i) + " of the ten"));
        Caja->SetText(lineas, 228, 228, 228, 0, 0, 0);
        Caja->SetSeleccionable(255, 228, 0);
    }
    ~OptionsBench() {
        Lst.reset();
        CExpresion::Context = SExpresionContext();
    }
};

OptionsBench& Options() {
    static OptionsBench bench;
    return bench;
}

void BM_TextBoxOptions(benchmark::State& state) {
    OptionsBench& b = Options();
    const bool relayout = state.range(0) != 0;
    const int lines = (int)state.range(1);
    KeepTexts(b.Raster, lines == 2);
    b.Raster.IndOwnBlits = lines != 0;  // the box has no picture: this changes only the text's blending
    TimeFrames(state, [&] {
        if (relayout) b.Caja->SetAling(b.Caja->AlineacionH, b.Caja->AlineacionV);
        b.Caja->Render(0);
    });
    b.Raster.IndOwnBlits = true;
    KeepTexts(b.Raster, true);
}

// The village's text box offering the options of Nilo's dialogue, as the dialogue puts them there.
void OfferOptions(AventuraBench& b, benchmark::State& state) {
    CCtrlScumm* caja = dynamic_cast<CCtrlScumm*>(CCajaTexto::Buscar(b.Lst.get()));
    if (!caja) return state.SkipWithError("no text box");
    CLst<CString> lineas(true);
    for (const char* code : {"%N1_LUM_0110%", "%N1_LUM_0120%", "%N1_LUM_0130%"}) lineas.Add(new CString(code));
    caja->SetText(lineas, 255, 255, 255, 0, 0, 0);
    caja->SetSeleccionable(255, 228, 0);
    for (int i = 0; i < caja->Lineas.Count; i++)
        if (caja->Lineas[i].Texto == "Error") return state.SkipWithError("an option is not in the catalogue");
}

void ShowLine(AventuraBench& b) {
    if (CCajaTexto* caja = CCajaTexto::Buscar(b.Lst.get())) caja->SetText(VillageLine, 255, 228, 0, 0, 0, 0);
}

void BM_VillageOptionsFrame(benchmark::State& state) {
    AventuraBench& b = VillageBench();
    OfferOptions(b, state);
    KeepTexts(b.Raster, state.range(0) != 0);
    TimeFrames(state, [&] { b.Frame(); });
    KeepTexts(b.Raster, true);
    ShowLine(b);
    state.counters["pictures"] = (double)b.OpaqueCopies.size();
}

BENCHMARK(BM_TextBoxOptions)->ArgNames({"relayout", "lines"})->ArgsProduct({{0, 1}, {0, 1, 2}});
BENCHMARK(BM_VillageOptionsFrame)->ArgName("kept")->Arg(0)->Arg(1);

}  // namespace
