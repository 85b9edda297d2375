// The activity examples of docs/authoring.md: each code block marked with a fixture file is that
// file of tests/games/guia_actividades, and each activity of that game, launched from its hotspot
// in the room, is played to its end by clicks and keys pushed into SDL while the application runs
// in this process on a stepped clock; the hotspot's script then goes on.
#include <gtest/gtest.h>

#include <SDL/SDL.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "ActividadesMgr.h"
#include "App.h"
#include "Cartas.h"
#include "CtrlScumm.h"
#include "EndToEnd.h"
#include "Encasillar.h"
#include "Log.h"
#include "SDLTimer.h"
#include "Topos.h"
#include "Trivial.h"

namespace fs = std::filesystem;

namespace {

const std::string kFixture = std::string(ENGINE_TEST_GAMES_DIR) + "/guia_actividades";
const std::string kMarca = "<!-- guia_actividades: ";

std::string Leer(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The guide's marked blocks by fixture path: a marker line names the file, and the fenced block
// that follows at once is its text.
std::map<std::string, std::string> BloquesMarcados(const std::string& guia) {
    std::map<std::string, std::string> bloques;
    std::istringstream in(guia);
    std::string linea, ruta;
    while (std::getline(in, linea)) {
        if (linea.rfind(kMarca, 0) == 0) {
            ruta = linea.substr(kMarca.size(), linea.find(" -->") - kMarca.size());
            continue;
        }
        if (ruta.empty() || linea.rfind("```", 0) != 0) {
            ruta.clear();
            continue;
        }
        std::string texto;
        while (std::getline(in, linea) && linea.rfind("```", 0) != 0) texto += linea + "\n";
        bloques[ruta] = texto;
        ruta.clear();
    }
    return bloques;
}

// Every definition file of the fixture against the guide: one line per file that differs, lacks
// its block, or is a block without a file.
std::vector<std::string> Desacuerdos(const std::string& guia) {
    std::map<std::string, std::string> bloques = BloquesMarcados(guia);
    std::vector<std::string> faltas;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(kFixture)) {
        const std::string ext = e.path().extension().string();
        if (!e.is_regular_file() || (ext != ".TRAMOVELA" && ext != ".cfg")) continue;
        const std::string ruta = fs::relative(e.path(), kFixture).string();
        auto b = bloques.find(ruta);
        if (b == bloques.end()) faltas.push_back(ruta + ": no block in the guide");
        else if (b->second != Leer(e.path())) faltas.push_back(ruta + ": the guide's block differs");
        if (b != bloques.end()) bloques.erase(b);
    }
    for (const auto& b : bloques) faltas.push_back(b.first + ": a block without a fixture file");
    return faltas;
}

std::string Guia() { return Leer(fs::path(ENGINE_SOURCE_DIR) / "docs/authoring.md"); }

TEST(GuiaActividades, TheGuidesBlocksAreTheFixtureFiles) {
    const std::string guia = Guia();
    EXPECT_EQ(BloquesMarcados(guia).size(), 13u);  // start file, game.cfg, chapter, room, nine activity files
    std::vector<std::string> faltas = Desacuerdos(guia);
    EXPECT_TRUE(faltas.empty()) << ::testing::PrintToString(faltas);
}

// The comparison sees an edit of one character in a block.
TEST(GuiaActividades, AnEditedBlockIsNamed) {
    std::string guia = Guia();
    const size_t at = guia.find("Pregunta1=\"What colour is the sky?\"");
    ASSERT_NE(at, std::string::npos);
    guia[at + 20] = 'k';
    EXPECT_EQ(Desacuerdos(guia), std::vector<std::string>{"resources/en/actividades/quiz1.TRAMOVELA: the guide's block differs"});
}

// ---------------------------------------------------------------------------------------------
// Playing

Uint32 Reloj = 1000;
Uint32 LeerReloj() { return Reloj; }
bool SiempreActiva() { return true; }

// What a player does before one frame: the pointer, the button and keys of that frame.
struct Jugada {
    CLstControladores& Lst;
    int Frame;

    void Apuntar(int x, int y) const {
        SDL_WarpMouse((Uint16)x, (Uint16)y);
        SDL_PumpEvents();
    }
    void Clic(int x, int y) const {
        Apuntar(x, y);
        for (Uint8 tipo : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event e{};
            e.type = tipo;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = tipo == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            SDL_PushEvent(&e);
        }
    }
    void Tecla(SDLKey sym) const {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.state = SDL_PRESSED;
        e.key.keysym.sym = sym;
        SDL_PushEvent(&e);
    }
    // One click every `cada` frames, on the places in turn.
    void ClicsEnTurno(const std::vector<std::pair<int, int>>& sitios, int cada) const {
        if (Frame % cada != 0) return;
        const auto& s = sitios[(size_t)(Frame / cada) % sitios.size()];
        Clic(s.first, s.second);
    }
    template <class T>
    std::vector<T*> Piezas() const {
        std::vector<T*> r;
        for (int i = 0; i < Lst.NumControladores; i++)
            if (T* t = dynamic_cast<T*>(Lst.Controladores[i])) r.push_back(t);
        return r;
    }
};

// The log without its lines about missing sound files, which the examples do without.
std::string LineasSalvoSonidos(const std::string& log) {
    std::istringstream in(log);
    std::string linea, resto;
    while (std::getline(in, linea))
        if (linea.find(": sound file ") == std::string::npos) resto += linea + "\n";
    return resto;
}

struct Caso {
    const char* Actividad;  // its RunAct name, the name of its main section
    const char* Hecho;      // the variable the hotspot sets once RunAct returns
    int Hotspot;            // its square in the room, from the left
    std::function<void(const Jugada&)> Jugar;
};

void PrintTo(const Caso& c, std::ostream* os) { *os << c.Actividad; }

// A card of the hand (face up at y 320) that is no fish (cards 00 to 03) is sent round the table.
void JugarCartas(const Jugada& j) {
    if (j.Frame % 4 != 0) return;
    for (CCtrlImagenCartas* carta : j.Piezas<CCtrlImagenCartas>())
        if (carta->Y == 320 && carta->Numero > 3 && carta->IndBocaArriba) return j.Clic(carta->X + 45, carta->Y + 40);
}

// Each falling fish steered towards its own lane.
void JugarCarriles(const Jugada& j) {
    if (j.Frame % 4 != 0) return;
    for (CCtrlImagenEncasillar* pez : j.Piezas<CCtrlImagenEncasillar>()) j.Tecla(pez->MiCarril == 0 ? SDLK_LEFT : SDLK_RIGHT);
}

// A click rolls the die; once the answers show, the line of the right one is clicked.
void JugarTrivial(const Jugada& j) {
    if (j.Frame % 4 != 0) return;
    std::vector<CCtrlTrivial*> quiz = j.Piezas<CCtrlTrivial>();
    if (quiz.size() != 1 || quiz[0]->Estado != CCtrlTrivial::ESPERA_RESPUESTA) return j.Clic(400, 100);
    const CCtrlScumm& caja = *quiz[0]->pMiniCajaTexto;
    int y = caja.AreaY + caja.OffsetY;
    for (int k = 0; k < caja.Lineas.Count; k++) {
        if (quiz[0]->RespuestaCorrecta == caja.Lineas[k].Fuente.c_str()) return j.Clic(caja.AreaX + 20, y + caja.AltoLineas[k] / 2);
        y += caja.AltoLineas[k];
    }
}

// The hammer strikes the mole that is up with the shown question's answer.
void JugarTopos(const Jugada& j) {
    std::vector<CCtrlTopos*> topos = j.Piezas<CCtrlTopos>();
    if (j.Frame % 2 != 0 || topos.size() != 1) return;
    const int k = topos[0]->iPreguntaAct;
    if (k < 0 || k >= (int)topos[0]->LstPreguntas.size()) return;
    const std::string& respuesta = topos[0]->LstPreguntas[(size_t)k].szRespuesta;
    for (CCtrlImagenTopos* topo : j.Piezas<CCtrlImagenTopos>())
        if (topo->Estado == CCtrlImagenTopos::FUERA && topo->szEtiqueta == respuesta) return j.Clic(topo->X + 50, topo->Y + 50);
}

void JugarTest(const Jugada& j) {
    if (j.Frame % 8 != 0) return;
    SDL_SetModState((SDLMod)(KMOD_LCTRL | KMOD_LALT));
    j.Tecla(SDLK_KP_ENTER);
}

const Caso kCasos[] = {
    // Objects are dealt in order: each object, then its basket.
    {"castle", "CastleDone", 0, [](const Jugada& j) { j.ClicsEnTurno({{180, 180}, {200, 375}, {480, 180}, {550, 375}}, 2); }},
    {"cards", "CardsDone", 1, JugarCartas},
    {"net", "NetDone", 2, JugarCarriles},
    {"quiz", "QuizDone", 3, JugarTrivial},
    // Each option in turn, slower than the pause after a wrong one.
    {"fruit", "FruitDone", 4, [](const Jugada& j) { j.ClicsEnTurno({{260, 310}, {540, 310}}, 24); }},
    {"sums", "SumsDone", 5, [](const Jugada& j) { j.ClicsEnTurno({{170, 300}, {390, 300}, {610, 300}}, 24); }},
    {"crabs", "CrabsDone", 6, JugarTopos},
    {"bells", "BellsDone", 7, [](const Jugada& j) { j.ClicsEnTurno({{260, 260}, {540, 260}}, 4); }},
    {"test", "TestDone", 8, JugarTest},
};

class GuiaActividadesJuego : public ::testing::TestWithParam<Caso> {
protected:
    void SetUp() override {
        CSDLTimer::SetTickSource(LeerReloj);
        CApp::IsAppActive = SiempreActiva;
    }
    void TearDown() override {
        CSDLTimer::SetTickSource(nullptr);
        SDL_SetModState(KMOD_NONE);
    }
};

TEST_P(GuiaActividadesJuego, PlayedToItsEndTheHotspotsScriptGoesOn) {
    const Caso& caso = GetParam();
    FixtureGame game(std::string("guia_actividades_") + caso.Actividad);
    game.Copy(kFixture, ".");
    const std::string fonts = std::string(ENGINE_SOURCE_DIR) + "/demo/resources/common/fonts/";
    for (const std::string font : {"arial.ttf", "comic.ttf", "cour.ttf"}) game.Copy(fonts + font, "resources/en/fonts/" + font);

    CApp app;
    ASSERT_TRUE(app.Init(game.Dir().c_str(), "", "Init.TRAMOVELA")) << app.StartError();
    CLstControladores& lst = app.pActividadesMgr->LstControladores;
    auto frame = [&](int n) {
        Reloj += 125;
        return app.IdleApplication() ? ::testing::AssertionSuccess() : ::testing::AssertionFailure() << "frame " << n;
    };
    auto enJuego = [&] { return lst.BuscarCtrl(caso.Actividad) != nullptr; };
    const int hotspotX = 20 + 85 * caso.Hotspot + 37;
    int n = 0;
    for (; n < 200 && !enJuego(); n++) {
        Jugada{lst, n}.Clic(hotspotX, 60);
        ASSERT_TRUE(frame(n));
    }
    ASSERT_TRUE(enJuego()) << game.Read("engine.log");
    // Two seconds untouched: an activity with nothing to play would have closed by then.
    for (int i = 0; i < 16; i++, n++) ASSERT_TRUE(frame(n));
    ASSERT_TRUE(enJuego()) << "it closed by itself\n" << game.Read("engine.log");
    for (int jugadas = 0; jugadas < 3000 && enJuego(); jugadas++, n++) {
        caso.Jugar(Jugada{lst, jugadas});
        ASSERT_TRUE(frame(n));
    }
    ASSERT_FALSE(enJuego()) << game.Read("engine.log");
    // The woken script runs its next line within a few frames.
    for (int i = 0; i < 8 && !lst.LstVariables.Is(caso.Hecho); i++, n++) ASSERT_TRUE(frame(n));
    EXPECT_TRUE(lst.LstVariables.Is(caso.Hecho) && lst.LstVariables.Get(caso.Hecho) == 1) << game.Read("engine.log");
    // The chapter set the activity's variable at the launch; the activity's end deleted it.
    EXPECT_FALSE(lst.LstVariables.Is(caso.Actividad));
    // Every picture and font the example names is there: the log names only the sounds it lacks.
    EXPECT_EQ(LineasSalvoSonidos(game.Read("engine.log")), LOG_PRIMERA_LINEA);
}

INSTANTIATE_TEST_SUITE_P(Guia, GuiaActividadesJuego, ::testing::ValuesIn(kCasos),
                         [](const ::testing::TestParamInfo<Caso>& info) { return std::string(info.param.Actividad); });

}  // namespace
