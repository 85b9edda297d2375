#include "CtrlScumm.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AudioFixture.h"
#include "CajaTextoTestSupport.h"
#include "FabricasAventura.h"

namespace {

using Textos = std::vector<std::string>;

class CtrlScummTest : public CajaTest {
protected:
    ProbeControlador* Pep = nullptr;
    ProbeEspera* Espera = nullptr;

    void SetUp() override {
        CajaTest::SetUp();
        if (HasFatalFailure()) return;
        Catalogo({{"G", "C1", "Hello there my friend", "PEP", "", "", "", "v.wav"},
                  {"G", "C2", "Second option", "PEP", "", "", "255"},
                  {"G", "C3", "Plain", "NOBODY"}},
                 {{"G", "C1", "Hi in english", "PEP", "", "", "", "v.wav"}, {"G", "C2", "Two", "PEP"}});
        Pep = Insert(new ProbeControlador("PEP"));
        Pep->Responde("Get/TieneZonaTexto", 1);
        Espera = Insert(new ProbeEspera("Espera"));
        MakeCaja();
    }

    void Esperar() { Espera->EnviarComando(Caja, "Wait"); }

    // The "Set/Text=" commands the actor received: the revealed part before the byte 1.
    Textos Revelados() {
        Textos out;
        for (const std::string& c : Pep->Comandos())
            if (c.rfind("Set/Text=", 0) == 0) out.push_back(c.substr(9, c.find('\x01') == std::string::npos ? std::string::npos : c.find('\x01') - 9));
        return out;
    }

    // Whether any pixel of the text area differs from black.
    bool HayTexto() { return InkBox(0, 100, 400, 400, 500).Any(); }
};

TEST_F(CtrlScummTest, MadeByTheChapterMakerUnderTheBoxName) {
    CControlador* c = CFabricasAventura::Crear("cajatexto", Def("[CAJA TEXTO]\nPOS=(10,20,0)\nTextArea=(1,2,3,4,LEFT,BOTTOM)"), "CAJA TEXTO");
    CCtrlScumm* caja = dynamic_cast<CCtrlScumm*>(c);
    ASSERT_NE(caja, nullptr);
    EXPECT_EQ(caja->Nombre, "CAJA TEXTO");
    EXPECT_EQ(caja->AreaX, 11);
    EXPECT_EQ(caja->AreaY, 22);
    EXPECT_EQ(caja->AreaW, 3);
    EXPECT_EQ(caja->AlineacionH, BLITTEXT_ALING::LEFT);
    EXPECT_EQ(caja->AlineacionV, BLITTEXT_ALING::BOTTOM);
    EXPECT_EQ(caja->SizeFont, 15);
    EXPECT_EQ(caja->NombreFont, "comic.ttf");
    delete c;
    EXPECT_EQ(CCajaTexto::Buscar(Lst.get()), static_cast<CCajaTexto*>(Caja));
}

TEST_F(CtrlScummTest, EmptyTextKeepsTheBoxBusyForAFifthOfASecond) {
    EXPECT_TRUE(Caja->IsEmpty());
    Caja->SetText("", 255, 255, 255, 0, 0, 0);
    EXPECT_EQ(Caja->Lineas.Count, 0);
    EXPECT_FALSE(Caja->IsEmpty());
    Paso();
    EXPECT_FALSE(Caja->IsEmpty());
    Paso();
    EXPECT_TRUE(Caja->IsEmpty());
}

TEST_F(CtrlScummTest, LinesResolveCodesWithOrWithoutTheClosingSign) {
    struct Caso {
        const char* fuente;
        const char* texto;
        int r, g, b;
    };
    const Caso casos[] = {
        {"%C1%", "Hello there my friend", -1, -1, -1},
        {"%C1", "Hello there my friend", -1, -1, -1},
        {"%C2%", "Second option", 255, 0, 0},
        {"%ZZ%", "Error", 128, 128, 128},
        {"plain text", "plain text", -1, -1, -1},
        {"%", "%", -1, -1, -1},
    };
    for (const Caso& c : casos) {
        Caja->SetText(c.fuente, 1, 2, 3, 0, 0, 0);
        ASSERT_EQ(Caja->Lineas.Count, 1) << c.fuente;
        const CElemScumm& l = Caja->Lineas[0];
        EXPECT_EQ(l.Fuente, c.fuente);
        EXPECT_EQ(l.Texto, c.texto) << c.fuente;
        EXPECT_EQ(Textos({std::to_string(l.Rojo), std::to_string(l.Verde), std::to_string(l.Azul)}),
                  Textos({std::to_string(c.r), std::to_string(c.g), std::to_string(c.b)}))
            << c.fuente;
    }
}

TEST_F(CtrlScummTest, AVoicedLineTalksRevealsWordByWordAndStopsAtTheVoicesEnd) {
    AbrirMezclador();
    std::ofstream(ResourcePath("v.wav"), std::ios::binary) << WaveFile(0.3);
    Caja->SetText("%C1%", 255, 228, 0, 0, 0, 0);
    EXPECT_EQ(Pep->Comandos(), Textos({"Talk", "Get/TieneZonaTexto"}));
    EXPECT_FALSE(Caja->IndDrawText);
    ASSERT_NE(Caja->pAudio, nullptr);

    for (int i = 0; i < 4; i++) Paso();
    // One more word every 0.13 s, the separators after each word kept.
    EXPECT_EQ(Revelados(), Textos({"", "Hello ", "Hello there ", "Hello there my "}));
    const std::string ultimo = Pep->Comandos().back();
    EXPECT_EQ(ultimo.substr(ultimo.find('\x01') + 1), "Hello there my friend");
    EXPECT_FALSE(HayTexto());  // the actor shows it, not the box

    // The voice ends in real time; the actor is told once.
    for (int i = 0; i < 200 && Caja->pAudio; i++) {
        SDL_Delay(10);
        Paso();
    }
    EXPECT_EQ(Caja->pAudio, nullptr);
    Textos comandos = Pep->Comandos();
    EXPECT_EQ(std::count(comandos.begin(), comandos.end(), "StopTalk"), 1);

    // Reported: the actor's text is emptied and the reveal stops.
    Esperar();
    Paso();
    EXPECT_EQ(Espera->Informes, Textos({"%C1%"}));
    EXPECT_EQ(Pep->Comandos().back(), "Set/Text=");
    EXPECT_TRUE(Caja->Actor.IsEmpty());
    size_t antes = Pep->Comandos().size();
    Paso();
    EXPECT_EQ(Pep->Comandos().size(), antes);

    // Replaced while the actor shows it (an activity's question over the helper's hint): the
    // actor's text is emptied too, and it is told to stop talking.
    Caja->SetText("%C3%", 255, 228, 0, 0, 0, 0);
    Caja->SetText("%C1%", 255, 228, 0, 0, 0, 0);
    Paso();
    const size_t revelando = Pep->Comandos().size();
    Caja->SetText("the question", 255, 228, 0, 0, 0, 0);
    const Textos todos = Pep->Comandos();
    const Textos despues(todos.begin() + (long)revelando, todos.end());
    EXPECT_EQ(despues, Textos({"Set/Text=", "StopTalk"}));
    // Emptied while the actor shows it (an activity left during the hint): the same, and the
    // reveal does not go on into the actor's zone afterwards.
    Caja->SetText("%C1%", 255, 228, 0, 0, 0, 0);
    Paso();
    Caja->Clear();
    EXPECT_EQ(Pep->Comandos().back(), "StopTalk");
    const size_t vaciada = Pep->Comandos().size();
    EXPECT_EQ(Pep->Comandos()[vaciada - 2], "Set/Text=");
    Caja->SetText("", 255, 228, 0, 0, 0, 0);
    Paso();
    const Textos luego = Pep->Comandos();
    EXPECT_EQ(std::count_if(luego.begin() + (long)vaciada, luego.end(),
                            [](const std::string& c) { return c.rfind("Set/Text=", 0) == 0; }),
              0);
}

TEST_F(CtrlScummTest, WithoutATextZoneTheBoxDrawsTheLineAndAnUnplayableVoiceStopsAtOnce) {
    Pep->Respuestas.clear();
    Pep->Responde("Get/TieneZonaTexto", 0);
    Caja->SetText("%C1%", 255, 228, 0, 0, 0, 0);
    EXPECT_TRUE(Caja->IndDrawText);
    Paso();
    EXPECT_TRUE(HayTexto());
    EXPECT_EQ(Pep->Comandos(), Textos({"Talk", "Get/TieneZonaTexto", "StopTalk", "Set/Text=\x01Hello there my friend"}));
    // Several coded lines speak nothing and tell nobody to talk.
    Pep->Mensajes_.clear();
    CLst<CString> dos = Lista({"%C1%", "%C2%"});
    Caja->SetText(dos, 255, 255, 255, 0, 0, 0);
    EXPECT_EQ(Caja->pAudio, nullptr);
    EXPECT_EQ(Pep->Comandos(), Textos({"StopTalk"}));
}

TEST_F(CtrlScummTest, TwoOptionsWithAndWithoutRepeatSelection) {
    for (bool repite : {true, false}) {
        Espera->Informes.clear();
        CLst<CString> opciones = Lista({"%C3%", "plain two"});
        Caja->SetText(opciones, 228, 228, 228, 0, 0, 0);
        Caja->SetSeleccionable(255, 228, 0);
        Caja->SetIndRepiteSeleccion(repite);
        Esperar();
        Paso(false, SDLK_UNKNOWN, 250, 405);  // drawn once: the lines have their heights
        Paso(false, SDLK_UNKNOWN, 250, 405);
        EXPECT_EQ(Caja->LineaSel, 0);
        EXPECT_EQ(Cursor->CursoresPedidos.back(), "SentenceClick");
        Paso(false, SDLK_UNKNOWN, 250, 599);  // below the last line
        EXPECT_EQ(Caja->LineaSel, -1);
        Paso(true, SDLK_UNKNOWN, 250, 599);
        EXPECT_TRUE(Espera->Informes.empty());

        Paso(true, SDLK_UNKNOWN, 250, 405 + Caja->AltoLineas[0]);
        if (repite) {
            EXPECT_TRUE(Espera->Informes.empty());
            EXPECT_EQ(Fuentes(*Caja), Textos({"plain two"}));
            EXPECT_TRUE(Caja->IndSeleccionable);
            Paso(true, SDLK_UNKNOWN, 5, 5);  // the second click of a double click
            EXPECT_TRUE(Espera->Informes.empty());
            for (int i = 0; i < 2; i++) Paso(false, SDLK_UNKNOWN, 5, 5);
            Paso(true, SDLK_UNKNOWN, 5, 5);  // half a second after the first
        }
        EXPECT_EQ(Espera->Informes, Textos({"plain two"}));
    }
}

// The box waits for a choice only while two or more selectable lines have a waiter: not before
// the waiter comes, nor for one line or lines that are not selectable, nor once the choice is
// reported (the lines stay shown).
TEST_F(CtrlScummTest, WaitsForAChoiceWhileSeveralSelectableLinesHaveAWaiter) {
    const struct {
        const char* nombre;
        std::vector<std::string> lineas;
        bool seleccionable, espera, eleccion;
    } casos[] = {
        {"no waiter yet", {"one", "two"}, true, false, false},
        {"not selectable", {"one", "two"}, false, true, false},
        {"one selectable line", {"one"}, true, true, false},
        {"two choices and a waiter", {"one", "two"}, true, true, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        Caja->Clear();
        CLst<CString> lineas = Lista(c.lineas);
        Caja->SetText(lineas, 228, 228, 228, 0, 0, 0);
        if (c.seleccionable) Caja->SetSeleccionable(255, 228, 0);
        Caja->SetIndRepiteSeleccion(false);
        if (c.espera) Esperar();
        EXPECT_EQ(Caja->EsperaEleccion(), c.eleccion);
    }
    Espera->Informes.clear();
    for (int i = 0; i < 4; i++) Paso(false, SDLK_UNKNOWN, 250, 405);  // half a second: a click counts
    EXPECT_TRUE(Caja->EsperaEleccion());
    Paso(true, SDLK_UNKNOWN, 250, 405);
    EXPECT_EQ(Espera->Informes, Textos({"one"}));
    EXPECT_FALSE(Caja->EsperaEleccion());
}

TEST_F(CtrlScummTest, OneSelectableLineIsChosenByAnyClick) {
    Caja->SetText("plain", 255, 255, 255, 0, 0, 0);
    Caja->SetSeleccionable(255, 228, 0);
    Esperar();
    for (int i = 0; i < 3; i++) Paso(false, SDLK_UNKNOWN, 3, 3);
    EXPECT_EQ(Cursor->CursoresPedidos.back(), "SentenceClick");
    EXPECT_TRUE(Espera->Informes.empty());
    Paso(true, SDLK_UNKNOWN, 790, 10);
    EXPECT_EQ(Espera->Informes, Textos({"plain"}));
    // Reported once; the line stays shown.
    Paso(true);
    EXPECT_EQ(Espera->Informes.size(), 1u);
    EXPECT_EQ(Fuentes(*Caja), Textos({"plain"}));
    // Not selectable, one line: reported at once.
    Caja->SetText("other", 255, 255, 255, 0, 0, 0);
    Esperar();
    Paso();
    EXPECT_EQ(Espera->Informes, Textos({"plain", "other"}));
}

// A line takes a click only half a second after it was shown, whatever brought it: the click
// that took the line before (a dialogue's next line comes with it) or one that something else
// took (a hotspot's, a character's). The second click of a double click, an eighth of a second
// later, and one three eighths later are the box's all the same: later controllers do not see
// them.
TEST_F(CtrlScummTest, TheSecondClickOfADoubleClickLeavesTheNextLine) {
    Espera->AlMensaje = [&](ProbeControlador& p, const ProbeControlador::SMensaje& m) {
        if (m.Code != MSG_FINALIZADO) return;
        Espera->Informes.push_back(ProbeControlador::ParamATexto(m.Param));
        if (Espera->Informes.size() > 1) return;
        Caja->SetText("answer", 255, 255, 255, 0, 0, 0);
        Caja->SetSeleccionable(255, 228, 0);
        p.EnviarComando(Caja, "Wait");
    };
    // Whether a click in this frame reaches the box's report, or a controller updated after it.
    auto clic = [&] {
        Paso(true, SDLK_UNKNOWN, 400, 300);
        return Input.IndLeftDown;
    };
    Caja->SetText("asked", 255, 255, 255, 0, 0, 0);
    Caja->SetSeleccionable(255, 228, 0);
    Esperar();
    EXPECT_FALSE(clic());  // an eighth of a second after the line showed
    Paso(false, SDLK_UNKNOWN, 400, 300);
    EXPECT_FALSE(clic());
    EXPECT_TRUE(Espera->Informes.empty());
    EXPECT_FALSE(clic());  // half a second
    EXPECT_EQ(Espera->Informes, Textos({"asked"}));
    EXPECT_EQ(Fuentes(*Caja), Textos({"answer"}));
    EXPECT_FALSE(clic());
    Paso(false, SDLK_UNKNOWN, 400, 300);
    EXPECT_FALSE(clic());
    EXPECT_EQ(Espera->Informes, Textos({"asked"}));
    EXPECT_FALSE(clic());
    EXPECT_EQ(Espera->Informes, Textos({"asked", "answer"}));
    // Nobody waits: the box leaves the click to the others.
    EXPECT_TRUE(clic());
}

// The half second is the clock's: frames of a starved engine, cut to the timer's cap of 200 ms of
// game time, do not stretch it. A click 0.4 s of the clock after the line showed is the second of
// a double click; one 0.55 s after takes the line, though the game has seen only 0.35 s.
TEST_F(CtrlScummTest, TheDoubleClickGuardCountsTheClockHoweverSlowTheFrames) {
    auto fotograma = [&](bool click, Uint32 ms) {
        SDL_WarpMouse(400, 300);
        Input = SInputInfo{};
        Input.IndLeftDown = click;
        FakeTicksValue() += ms;
        Timer.Update();
        Frame();
    };
    Caja->SetText("asked", 255, 255, 255, 0, 0, 0);
    Caja->SetSeleccionable(255, 228, 0);
    Esperar();
    fotograma(true, 400);
    EXPECT_FLOAT_EQ(Timer.GetElapsedTime(), 0.2f);
    EXPECT_FLOAT_EQ(Timer.GetClockElapsedTime(), 0.4f);
    EXPECT_TRUE(Espera->Informes.empty());
    fotograma(true, 150);
    EXPECT_EQ(Espera->Informes, Textos({"asked"}));
}

TEST_F(CtrlScummTest, F3ShowsTheTextOfSlotOneAndSpeaksAgainInSlotZero) {
    Caja->SetText("%C1%", 10, 10, 10, 0, 0, 0);
    Caja->SetSeleccionable(1, 2, 3);
    Pep->Mensajes_.clear();
    Paso(false, SDLK_F3);
    EXPECT_EQ(Caja->IdiomaVoz, 0);
    EXPECT_EQ(Caja->IdiomaTexto, 1);
    EXPECT_EQ(Caja->Lineas[0].Texto, "Hi in english");
    EXPECT_EQ(Caja->ColorNormal.G, 228);
    EXPECT_EQ(Caja->ColorSel.B, 3);
    EXPECT_TRUE(Caja->IndSeleccionable);
    // The actor's zone is emptied of the line, which is then spoken again.
    EXPECT_EQ(Pep->Comandos()[0], "Set/Text=");
    EXPECT_EQ(Pep->Comandos()[1], "StopTalk");
    EXPECT_EQ(Pep->Comandos()[2], "Talk");
    // Not selectable, or paused: the keys do nothing.
    Caja->SetText("%C1%", 10, 10, 10, 0, 0, 0);
    Paso(false, SDLK_F2);
    EXPECT_EQ(Caja->IdiomaVoz, 0);
    Caja->SetSeleccionable(1, 2, 3);
    Caja->IndPausa = true;
    Paso(false, SDLK_F4);
    EXPECT_EQ(Caja->IdiomaVoz, 0);
}

TEST_F(CtrlScummTest, BlinkHidesAndShowsTheTextInTurnsAndEndsShown) {
    struct Caso {
        float s;
        float duracion;
    };
    // Negative times keep the integer division's truncation toward zero: a small one still blinks
    // for 0.39 s, a larger one gives a negative duration.
    for (Caso c : {Caso{2, 2.79f}, Caso{0.5f, 1.19f}, Caso{0.001f, 1.19f}, Caso{-0.5f, 0.39f}, Caso{-3, -1.21f},
                   Caso{1e30f, 10000.39f}, Caso{-1e30f, -9998.81f}})
        EXPECT_NEAR(CCtrlScumm::DuracionParpadeo(c.s), c.duracion, 0.002) << c.s;

    Caja->SetText("plain", 255, 255, 255, 2, 0, 0);
    std::string vistos;
    for (int i = 0; i < 24; i++) {
        Paso();
        vistos += HayTexto() ? '#' : '.';
    }
    // 2.79 s left after the first frame 2.665: hidden while the milliseconds modulo 800 are 400 or less.
    EXPECT_EQ(vistos, "...###...###...####...##");

    // A negative blink duration never hides the text.
    Caja->SetText("plain", 255, 255, 255, -3, 0, 0);
    vistos.clear();
    for (int i = 0; i < 8; i++) {
        Paso();
        vistos += HayTexto() ? '#' : '.';
    }
    EXPECT_EQ(vistos, "########");

    // A box defined with ParpadeoFijo=true draws a blinking line all the time, in the selection
    // colour while the blink lasts.
    std::unique_ptr<CControlador> fija(CFabricasAventura::Crear("cajatexto", Def("[Fija]\nParpadeoFijo=true"), "Fija"));
    ASSERT_TRUE(dynamic_cast<CCtrlScumm*>(fija.get()));
    EXPECT_TRUE(dynamic_cast<CCtrlScumm*>(fija.get())->IndParpadeoFijo);
    Caja->IndParpadeoFijo = true;
    Caja->SetText("plain", 255, 255, 255, 0, 0, 0);
    Caja->SetParpadeoText(255, 0, 0, 2);
    vistos.clear();
    for (int i = 0; i < 24; i++) {
        Paso();
        vistos += HayTexto() ? '#' : '.';
    }
    EXPECT_EQ(vistos, std::string(24, '#'));
}

TEST_F(CtrlScummTest, PauseEngineTellsTheWaiterAndEmptiesEverything) {
    Caja->SetText("%C1%", 255, 255, 255, 0, 0, 0);
    Caja->SetSeleccionable(1, 1, 1);
    Caja->Save();
    Esperar();
    EXPECT_EQ(Caja->EnviarComando(Caja, "PauseEngine/1"), 1);
    EXPECT_EQ(Espera->Informes, Textos({""}));
    EXPECT_TRUE(Caja->IndPausa);
    EXPECT_TRUE(Caja->IsEmpty());
    EXPECT_EQ(Caja->Copia.Lineas.Count, 0);
    EXPECT_EQ(Caja->SizeFont, -1);
    // Paused, lines resolve in slot 0 whatever the slots say.
    Caja->IdiomaTexto = 1;
    Caja->SetText("%C1%", 255, 255, 255, 0, 0, 0);
    EXPECT_EQ(Caja->Lineas[0].Texto, "Hello there my friend");
}

TEST_F(CtrlScummTest, LimitsOnLinesAndTheBubble) {
    std::vector<std::string> muchas(201, "x");
    CLst<CString> lista = Lista(muchas);
    Caja->SetText(lista, 255, 255, 255, 0, 0, 0);
    EXPECT_EQ(Caja->Lineas.Count, CCtrlScumm::MAX_LINEAS);
    Paso(false, SDLK_UNKNOWN, 250, 599);

    std::string largo;
    for (int i = 0; i < 600; i++) largo += "word ";
    Catalogo({{"G", "L", largo, "PEP"}});
    Caja->SetText("%L%", 255, 255, 255, 0, 0, 0);
    EXPECT_EQ(Caja->TextoBurbuja.Length(), CCtrlScumm::MAX_BURBUJA);
    Caja->TiempoRevelado = 100;
    Paso();
    const std::string ultimo = Pep->Comandos().back();
    EXPECT_EQ(ultimo.size(), 9u + 990 + 1 + 990);
}

TEST_F(CtrlScummTest, WordCut) {
    struct Caso {
        const char* texto;
        int n;
        const char* cortado;
    };
    const Caso casos[] = {{"  a b", 0, "  "}, {"a  b\tc", 1, "a  "}, {"a  b\tc", 2, "a  b\t"},
                          {"a b", 9, "a b"},  {"", 3, ""},           {"a\n\nb ", 2, "a\n\nb "}};
    for (const Caso& c : casos)
        EXPECT_EQ(std::string(c.texto, CCtrlScumm::CorteDePalabras(c.texto, c.n)), c.cortado) << c.texto << c.n;
}

TEST_F(CtrlScummTest, TheReportIsACopyAndTheWaiterIsForgottenFirst) {
    Caja->SetText("%C3%", 255, 255, 255, 0, 0, 0);
    std::string leido;
    int informes = 0;
    Espera->AlMensaje = [&](ProbeControlador& p, const ProbeControlador::SMensaje& m) {
        if (m.Code != MSG_FINALIZADO) return;
        informes++;
        Caja->SetText("", 255, 228, 0, 0, 0, 0);  // frees the box's own line
        leido = ProbeControlador::ParamATexto(m.Param);
        if (informes == 1) p.EnviarComando(Caja, "Wait");  // waits again during the report
    };
    Esperar();
    Paso();
    EXPECT_EQ(leido, "%C3%");
    EXPECT_EQ(Caja->pCtrlRemitenteFuncion, Espera);
    Caja->Clear();  // told once more, with an empty text
    EXPECT_EQ(informes, 2);
    EXPECT_EQ(leido, "");

    // A waiter that has gone is not told.
    Caja->SetText("plain", 255, 255, 255, 0, 0, 0);
    Esperar();
    Lst->EliminarCtrl(Espera);
    Paso();
    EXPECT_EQ(Caja->pCtrlRemitenteFuncion, nullptr);
}

TEST_F(CtrlScummTest, SaveAndReLoadGiveTheBoxBackAsItWas) {
    CLst<CString> opciones = Lista({"%C2%", "b"});
    Caja->SetText(opciones, 1, 2, 3, 0, BLITTEXT_ALING::LEFT, 0);
    Caja->SetSeleccionable(4, 5, 6);
    Caja->SetIndRepiteSeleccion(false);
    Caja->Propietario() = "Activity";
    Caja->Save();
    Caja->SetFont("other.ttf", 30);
    Caja->SetText("x", 9, 9, 9, 1, BLITTEXT_ALING::RIGHT, BLITTEXT_ALING::BOTTOM);
    Caja->Propietario() = "Dialogo";
    Caja->ReLoad();
    EXPECT_EQ(Fuentes(*Caja), Textos({"%C2%", "b"}));
    EXPECT_EQ(Caja->Lineas[0].Rojo, 255);
    EXPECT_EQ(Caja->ColorNormal.B, 3);
    EXPECT_EQ(Caja->ColorSel.G, 5);
    EXPECT_TRUE(Caja->IndSeleccionable);
    EXPECT_FALSE(Caja->IndRepiteSeleccion);
    EXPECT_EQ(Caja->TiempoParpadeo, 0);
    EXPECT_EQ(Caja->AlineacionH, BLITTEXT_ALING::LEFT);
    EXPECT_EQ(Caja->AlineacionV, BLITTEXT_ALING::TOP);
    EXPECT_EQ(Caja->SizeFont, 15);
    EXPECT_EQ(Caja->Propietario(), "Activity");
    EXPECT_NE(Caja->FontNormal, 0u);
}

TEST_F(CtrlScummTest, SetFontComparesTheSizeOnly) {
    const unsigned antes = Caja->FontNormal;
    ASSERT_NE(antes, 0u);
    Caja->SetFont("missing.ttf", 15);
    EXPECT_EQ(Caja->FontNormal, antes);
    Caja->SetFont(nullptr, 20);  // the definition's file at another size
    EXPECT_NE(Caja->FontNormal, 0u);
    EXPECT_EQ(Caja->SizeFont, 20);
    Caja->SetFont("missing.ttf", 21);
    EXPECT_EQ(Caja->FontNormal, 0u);
    Caja->SetText("no font", 255, 255, 255, 0, 0, 0);
    Paso();  // draws nothing, breaks nothing
}

}  // namespace
