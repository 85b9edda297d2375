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
#include <memory>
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

// The classroom game running in this process on a stepped clock.
class Aula : public ::testing::Test {
protected:
    std::unique_ptr<FixtureGame> Game;
    CApp App;
    int N = 0;  // frames run

    void SetUp() override {
        CSDLTimer::SetTickSource(LeerReloj);
        CApp::IsAppActive = SiempreActiva;
    }
    void TearDown() override {
        CSDLTimer::SetTickSource(nullptr);
        SDL_SetModState(KMOD_NONE);
    }
    // The fixture copied under its own name, with the fonts of section 1; cambio edits it first.
    ::testing::AssertionResult Abrir(const std::string& nombre,
                                     const std::function<void(FixtureGame&)>& cambio = nullptr) {
        Game = std::make_unique<FixtureGame>("guia_actividades_" + nombre);
        Game->Copy(kFixture, ".");
        const std::string fonts = std::string(ENGINE_SOURCE_DIR) + "/demo/resources/common/fonts/";
        for (const std::string font : {"arial.ttf", "comic.ttf", "cour.ttf"})
            Game->Copy(fonts + font, "resources/en/fonts/" + font);
        if (cambio) cambio(*Game);
        if (!App.Init(Game->Dir().c_str(), "", "Init.TRAMOVELA")) return ::testing::AssertionFailure() << App.StartError();
        return ::testing::AssertionSuccess();
    }
    CLstControladores& Lst() { return App.pActividadesMgr->LstControladores; }
    Jugada Ahora(int frame) { return Jugada{Lst(), frame}; }
    ::testing::AssertionResult Frame() {
        Reloj += 125;
        if (App.IdleApplication()) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "frame " << N << "\n" << Game->Read("engine.log");
    }
    bool Existe(const char* nombre) { return Lst().BuscarCtrl(nombre) != nullptr; }
    long long Variable(const char* nombre) { return Lst().LstVariables.Is(nombre) ? Lst().LstVariables.Get(nombre) : -1; }
    // Frames with a click every 6, the first at (x, y) and the others on the strip (away from any
    // hotspot), until `hasta` holds; false when it never does.
    template <class F>
    bool ClicsEnLaFranja(F hasta, int frames = 120, int x = 400, int y = 540) {
        for (int i = 0; i < frames && !hasta(); i++, N++) {
            if (i % 6 == 0) Ahora(i).Clic(i == 0 ? x : 400, i == 0 ? y : 540);
            if (!Frame()) return false;
        }
        return hasta();
    }
    // Clicks the hotspot of square k, then the line its script says, until `hasta` holds; false
    // when it never does within 200 frames.
    template <class F>
    bool Lanzar(int k, F hasta) {
        return ClicsEnLaFranja(hasta, 200, 20 + 85 * k + 37, 60);
    }
};

class GuiaActividadesJuego : public Aula, public ::testing::WithParamInterface<Caso> {};

TEST_P(GuiaActividadesJuego, PlayedToItsEndTheHotspotsScriptGoesOn) {
    const Caso& caso = GetParam();
    ASSERT_TRUE(Abrir(caso.Actividad));
    auto enJuego = [&] { return Existe(caso.Actividad); };
    ASSERT_TRUE(Lanzar(caso.Hotspot, enJuego)) << Game->Read("engine.log");
    EXPECT_EQ(Variable("InActivity"), 1);
    // Two seconds untouched: an activity with nothing to play would have closed by then.
    for (int i = 0; i < 16; i++, N++) ASSERT_TRUE(Frame());
    ASSERT_TRUE(enJuego()) << "it closed by itself\n" << Game->Read("engine.log");
    for (int jugadas = 0; jugadas < 3000 && enJuego(); jugadas++, N++) {
        caso.Jugar(Ahora(jugadas));
        ASSERT_TRUE(Frame());
    }
    ASSERT_FALSE(enJuego()) << Game->Read("engine.log");
    // The woken script praises; once the praise is clicked away it goes on.
    ASSERT_TRUE(ClicsEnLaFranja([&] { return Existe("Dialogo"); }, 8)) << Game->Read("engine.log");
    EXPECT_EQ(Variable("InActivity"), 0);  // the arrow is gone while the praise shows
    EXPECT_TRUE(ClicsEnLaFranja([&] { return Variable(caso.Hecho) == 1; })) << Game->Read("engine.log");
    // The chapter set the activity's variable at the launch; the activity's end deleted it.
    EXPECT_FALSE(Lst().LstVariables.Is(caso.Actividad));
    // Every picture and font the example names is there: the log names only the sounds it lacks.
    EXPECT_EQ(LineasSalvoSonidos(Game->Read("engine.log")), LOG_PRIMERA_LINEA);
}

// Leaving: the arrow, shown only while an activity runs, or Escape deletes the activity; the
// hotspot's script goes on without praise and puts InActivity back to 0.
TEST_F(Aula, TheArrowOrEscapeLeavesWithoutPraise) {
    ASSERT_TRUE(Abrir("salir"));
    for (int i = 0; i < 8 && !Existe("BtnVolver"); i++, N++) ASSERT_TRUE(Frame());
    auto* flecha = dynamic_cast<CCtrlImagen*>(Lst().BuscarCtrl("BtnVolver"));
    ASSERT_NE(flecha, nullptr);
    for (int i = 0; i < 4; i++, N++) ASSERT_TRUE(Frame());
    EXPECT_EQ(flecha->NombreImagen, "Disabled");
    for (bool conFlecha : {true, false}) {
        ASSERT_TRUE(Lanzar(0, [&] { return Existe("castle"); })) << Game->Read("engine.log");
        for (int i = 0; i < 4; i++, N++) ASSERT_TRUE(Frame());
        EXPECT_NE(flecha->NombreImagen, "Disabled");
        if (conFlecha) Ahora(0).Clic(770, 130);
        else Ahora(0).Tecla(SDLK_ESCAPE);
        for (int i = 0; i < 8 && Existe("castle"); i++, N++) ASSERT_TRUE(Frame());
        EXPECT_FALSE(Existe("castle")) << conFlecha;
        for (int i = 0; i < 16; i++, N++) {
            ASSERT_TRUE(Frame());
            EXPECT_FALSE(Existe("Dialogo")) << conFlecha;
        }
        EXPECT_EQ(Variable("InActivity"), 0);
        EXPECT_EQ(Variable("CastleDone"), -1);
        EXPECT_EQ(flecha->NombreImagen, "Disabled");
    }
    EXPECT_EQ(LineasSalvoSonidos(Game->Read("engine.log")), LOG_PRIMERA_LINEA);
}

// A launch that makes no activity leaves the activity's variable set, so the hotspot's IF(castle)
// ends the script there: no praise, and the arrow is not left on.
class AulaSinActividad : public Aula, public ::testing::WithParamInterface<int> {};

TEST_P(AulaSinActividad, ALaunchThatMakesNoActivityIsNotPraised) {
    const bool sinFichero = GetParam() == 0;
    const std::string fichero = "resources/en/actividades/castle1.TRAMOVELA";
    ASSERT_TRUE(Abrir(sinFichero ? "sin_fichero" : "otro_ctrl", [&](FixtureGame& g) {
        if (sinFichero) fs::remove(g.PathOf(fichero));
        else g.Write(fichero, "[FILEINFO]\nMain=castle\n[castle]\nCtrl=DRAGDROP\n");
    }));
    ASSERT_TRUE(Lanzar(0, [&] { return Lst().LstVariables.Is("castle"); })) << Game->Read("engine.log");
    for (int i = 0; i < 16; i++, N++) {
        ASSERT_TRUE(Frame());
        EXPECT_FALSE(Existe("Dialogo"));
    }
    EXPECT_EQ(Variable("InActivity"), 0);
    EXPECT_EQ(Variable("CastleDone"), -1);
    EXPECT_NE(Game->Read("engine.log").find("nothing is launched"), std::string::npos) << Game->Read("engine.log");
}

INSTANTIATE_TEST_SUITE_P(Guia, AulaSinActividad, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(info.param == 0 ? "MissingFile" : "CtrlOfNoActivity");
                         });

INSTANTIATE_TEST_SUITE_P(Guia, GuiaActividadesJuego, ::testing::ValuesIn(kCasos),
                         [](const ::testing::TestParamInfo<Caso>& info) { return std::string(info.param.Actividad); });

}  // namespace
