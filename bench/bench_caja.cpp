// The text box and the dialogue on their hot paths:
// - a reveal frame of a voiced line whose actor shows it word by word, with a 990-character bubble
//   against a 20-character one (the command is rebuilt only when a word is added);
// - the drawing of 10 options with the layout kept while nothing changes, against a drawing that
//   lays the lines out again every frame;
// - one dialogue turn (a line chosen, the next line offered) on a 10,000-line catalogue, against
//   one catalogue look-up.
#include <benchmark/benchmark.h>

#include <SDL/SDL.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "BenchGame.h"
#include "CLstControladores.h"
#include "CtrlScumm.h"
#include "Dialogos.h"
#include "Expresion.h"
#include "IniFile.h"

namespace {

std::string Linea(const std::string& grupo, const std::string& codigo, const std::string& texto, const char* actor) {
    return "\"" + grupo + "\";\"" + codigo + "\";\"" + texto + "\";\"" + actor + "\";\"\";\"\";\"\";\"\";\"\";\"\"\r\n";
}

struct CajaBench : BenchGame {
    std::unique_ptr<CIniFile> File;
    std::unique_ptr<CLstControladores> Lst;
    CCtrlScumm* Caja = nullptr;
    CCtrlDialogo* Dialogo = nullptr;

    CajaBench() : BenchGame("caja") {
        std::filesystem::create_directories(Dir / "resources" / "es" / "fonts");
        std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                   Dir / "resources" / "es" / "fonts" / "comic.ttf");
        std::ofstream(Defs / "caja.TRAMOVELA") << "[FileInfo]\nMain=caja\n[CAJA TEXTO]\nFont=F(fonts/comic.ttf),S(15)\n"
                                                  "TextArea=(100,300,600,290,LEFT,TOP)\n";
        std::string largo;
        while (largo.size() < 990) largo += "wordy ";
        {
            std::ofstream cat(Defs / "dlg.txt", std::ios::binary);
            for (int i = 0; i < 9990; i++) cat << Linea("F", "F_AAA_" + std::to_string(i), "filler", "AAA");
            cat << Linea("S", "SHORT", "twenty characters ok", "ACT") << Linea("S", "LONG", largo, "ACT");
            cat << Linea("G", "G_PEP_0100", "Hello", "PEP") << Linea("G", "G_BOB_0110", "Ask", "BOB")
                << Linea("G", "G_PEP_0110", "Answer", "PEP");
        }
        File = std::make_unique<CIniFile>("defs/caja.TRAMOVELA", TIPO_RECURSO);
        Lst = NewList();
        Lst->MgrLocuciones.AddFile("defs/dlg.txt");
        Lst->InsertarCtrl(new CControlador("ACT", nullptr));  // answers 1: it has a text zone
        Caja = new CCtrlScumm(File.get(), "CAJA TEXTO");
        Lst->InsertarCtrl(Caja);
        Dialogo = new CCtrlDialogo("New", "G,1");
        Dialogo->Hablante1 = "BOB";
        Dialogo->Hablante2 = "PEP";
        Lst->InsertarCtrl(Dialogo);
    }
    ~CajaBench() {
        Lst.reset();
        CExpresion::Context = SExpresionContext();
    }
};

CajaBench& Bench() {
    static CajaBench bench;
    return bench;
}

// Reveal frames over the first two seconds of the line, again and again.
void Revelar(benchmark::State& state, const char* codigo) {
    CajaBench& b = Bench();
    b.Caja->SetText(codigo, 255, 255, 255, 0, 0, 0);
    if (!(b.Caja->Actor == "ACT")) state.SkipWithError("the line has no actor");
    for (auto _ : state) {
        if (b.Caja->TiempoRevelado > 2.0f) b.Caja->TiempoRevelado = 0;
        b.Tick();
        b.Caja->Update();
    }
}
void BM_RevealFrame20(benchmark::State& state) { Revelar(state, "%SHORT%"); }
void BM_RevealFrame990(benchmark::State& state) { Revelar(state, "%LONG%"); }

void Opciones(benchmark::State& state, bool medir) {
    CajaBench& b = Bench();
    CLst<CString> lineas(true);
    for (int i = 0; i < 10; i++) lineas.Add(new CString("Option number " + std::to_string(i) + " of the ten"));
    b.Caja->SetText(lineas, 228, 228, 228, 0, 0, 0);
    b.Caja->SetSeleccionable(255, 228, 0);
    b.Caja->Render(0);
    for (auto _ : state) {
        if (medir) b.Caja->SetAling(b.Caja->AlineacionH, b.Caja->AlineacionV);  // lays out again
        b.Caja->Render(0);
    }
}
void BM_RenderOptionsCached(benchmark::State& state) { Opciones(state, false); }
void BM_RenderOptionsUncached(benchmark::State& state) { Opciones(state, true); }

// The first option chosen, the answer offered.
void BM_DialogueTurn(benchmark::State& state) {
    CajaBench& b = Bench();
    CCtrlDialogo& d = *b.Dialogo;
    for (auto _ : state) {
        d.Historia.Clear();
        d.Estado = CCtrlDialogo::ESPERA_TURNO;
        d.HablanteAct = 1;
        d.Nivel = 1;
        d.Mensajes(MSG_FINALIZADO, CControlador::TextoAParam("%G_BOB_0110%"), b.Caja);
        d.Update();
    }
    if (d.Estado != CCtrlDialogo::ESPERA_TURNO) state.SkipWithError("no line offered");
}

void BM_CatalogueLookup(benchmark::State& state) {
    CajaBench& b = Bench();
    const CString codigo("G_PEP_0110");
    for (auto _ : state) benchmark::DoNotOptimize(b.Lst->MgrLocuciones.GetText(codigo, 0));
}

BENCHMARK(BM_RevealFrame20);
BENCHMARK(BM_RevealFrame990);
BENCHMARK(BM_RenderOptionsCached);
BENCHMARK(BM_RenderOptionsUncached);
BENCHMARK(BM_DialogueTurn);
BENCHMARK(BM_CatalogueLookup);

}  // namespace
