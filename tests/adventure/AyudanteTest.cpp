#include "Ayudante.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CajaTextoTestSupport.h"
#include "Capitulos.h"
#include "Dialogos.h"
#include "FabricasAventura.h"
#include "MgrScripts.h"
#include "Random.h"

namespace {

using Textos = std::vector<std::string>;

// The helper "Ayudante" at (600, 100), 1 x 1 pixels (no bank); its animations last 200 ms and do
// not loop. The box, the script manager and the player "Jugador" are there.
class AyudanteTest : public CajaTest {
protected:
    CCtrlMgrScripts* Scripts = nullptr;
    ProbeControlador* Jugador = nullptr;
    CCtrlAyudante* Ayudante = nullptr;

    void SetUp() override {
        CajaTest::SetUp();
        if (HasFatalFailure()) return;
        CCtrlMgrScripts::RegistrarFabrica();
        Scripts = new CCtrlMgrScripts();
        Lst->pMgrScripts = Scripts;
        Insert(Scripts);
        Jugador = Insert(new ProbeControlador("Jugador"));
        Lst->NombrePlayer = "Jugador";
        Lst->NombreAyudante = "Ayudante";
        Catalogo({{"S", "C1", "Single line", "PEP"}, {"G", "G_PEP_0100", "Hello", "PEP"}});
        MakeCaja();
    }

    CCtrlAyudante* MakeAyudante(const std::string& claves = "") {
        const std::string anims = "Img(Sale)=s(0,0),t(100),l(0)\nImg(Desaparece)=s(0,0),t(100),l(0)\n"
                                  "Img(0)=s(0),t(100)\nImg(1)=s(0),t(100)\nImg(default)=s(0),t(100)\n";
        CControlador* c = CFabricasAventura::Crear(
            "HELPER", Def("[Ayudante]\nPOS=(600,100,0)\nmode=Repeat\n" + anims + claves, "helper.TRAMOVELA"), "Ayudante");
        Ayudante = dynamic_cast<CCtrlAyudante*>(c);
        EXPECT_NE(Ayudante, nullptr);
        return Insert(Ayudante);
    }

    // The helper reads the sentences of a file it is handed by its registry handle.
    void Frases(const std::string& claves) {
        CIniFile* file = Def("[HelperSentences]\n" + claves, "frases.TRAMOVELA");
        Comando("LeeFrasesDeAyuda/" + std::to_string(file->Handle()));
    }

    intptr_t Comando(const std::string& texto) {
        return Ayudante->Mensajes(MSG_COMANDO, CControlador::TextoAParam(texto.c_str()), Jugador);
    }

    // A frame with the mouse on the helper and a click.
    void Click() { Paso(true, SDLK_UNKNOWN, 600, 100); }

    CCtrlDialogo* Dialogo() { return dynamic_cast<CCtrlDialogo*>(Lst->BuscarCtrl("Dialogo")); }
};

TEST_F(AyudanteTest, AClickIsTakenOnTheThirdFrameOfTheHintTest) {
    MakeAyudante();
    Frases("Sentence(A)=(%C1%,,true)");
    for (int frame = 1; frame <= 2; frame++) {
        Click();
        EXPECT_TRUE(Input.IndLeftDown) << frame;  // left for others
        EXPECT_EQ(Cursor->CursoresPedidos.back(), "Talk");
        EXPECT_EQ(Dialogo(), nullptr);
    }
    Click();
    EXPECT_FALSE(Input.IndLeftDown);
    EXPECT_EQ(Jugador->Comandos().back(), "Abort");
    Paso();  // the manager makes the dialogue
    ASSERT_NE(Dialogo(), nullptr);
    EXPECT_EQ(Dialogo()->Actor, "Ayudante");
    EXPECT_EQ(Fuentes(*Caja), Textos({"%C1%"}));
    EXPECT_EQ(Ayudante->EstadoAyudante, CCtrlAyudante::SALIENDO);  // "InicDialog"

    // Busy box, a player without control: no hint, no cursor.
    Cursor->CursoresPedidos.clear();
    for (int i = 0; i < 4; i++) Click();
    EXPECT_TRUE(Cursor->CursoresPedidos.empty() || Cursor->CursoresPedidos.back() != "Talk");
}

TEST_F(AyudanteTest, ValidSentencesGroupDialoguesAssignmentsAndTheRandomKey) {
    struct Caso {
        const char* claves;
        std::function<int(int, int)> azar;
        int r;
    };
    const Caso casos[] = {
        {"Random=false", nullptr, 1},
        {"", [](int, int hi) { return hi; }, 2},
        {"", [](int lo, int) { return lo; }, 1},
    };
    for (const Caso& c : casos) {
        Lst->EliminarCtrl("Ayudante");
        Lst->LstVariables.Delete("R");
        SetEngineRandomForTests(c.azar);
        MakeAyudante(c.claves);
        Frases("Sentence(A)=(%G:1%,R=1,true)\nSentence(F)=(%C1%, Never = 9, 1==2)\nSentence(B)=( %C1% , R = 2 , Seen==0)");
        Lst->LstVariables.Set("Seen", 0);
        for (int i = 0; i < 3; i++) Click();
        EXPECT_EQ(Lst->LstVariables.Get("R"), c.r) << c.claves;
        EXPECT_FALSE(Lst->LstVariables.Is("Never"));
        Paso();
        ASSERT_NE(Dialogo(), nullptr);
        if (c.r == 1) {
            EXPECT_EQ(Dialogo()->Grupo, "G");
            EXPECT_EQ(Dialogo()->NumDialogo, 1);
        } else {
            EXPECT_EQ(Dialogo()->Linea, "%C1%");
        }
        Lst->EliminarCtrl("Dialogo");
        Caja->Clear();
        Paso();
        Paso();
    }
    // A group dialogue as soon as the number is read; what follows it is not looked at.
    const std::pair<const char*, const char*> formas[] = {
        {"% G1:\t3 %", "G1,3"},
        {"%G1:3", "G1,3"},
        {"%G1:0x1Fgarbage", "G1,31"},
        {"%G1:-2)", "G1,-2"},
        {"%G1:x%", "Talk(Helper,%G1:x%)"},
        {"%:3%", "Talk(Helper,%:3%)"},
        {"%G1%", "Talk(Helper,%G1%)"},
        {"G1:3", "Talk(Helper,G1:3)"},
        {"", "Talk(Helper,)"},
    };
    for (const auto& f : formas) EXPECT_EQ(CCtrlAyudante::ArgumentoDialogo(f.first), f.second) << f.first;
}

TEST_F(AyudanteTest, OnlyWhilePausedDoesTheHelperClaimATextZone) {
    struct Caso {
        bool pausa;
        const char* comando;  // null: a report (code 2)
        intptr_t respuesta;
    };
    const Caso casos[] = {
        // Not paused: queries get 0; other commands 1, since a script would wait on a 0 for ever.
        {false, "Get/TieneZonaTexto", 0}, {false, "Get/Anything", 0}, {false, "Set/Visible=true", 1},
        {false, "Unknown/x", 1}, {false, "ForzarAyuda", 1}, {false, "LeeFrasesDeAyuda/987654", 1},
        {false, nullptr, 0},
        // Paused: the idle element answers, with its text zone.
        {true, "Get/TieneZonaTexto", 1}, {true, "Get/Anything", 1}, {true, "ForzarAyuda", 1}, {true, nullptr, 1},
    };
    MakeAyudante("PosText=(0,0,200,50,CENTER,CENTER)\n");
    ASSERT_GE(Ayudante->TextW, 1);
    for (const Caso& c : casos) {
        Ayudante->IndPausa = c.pausa;
        const intptr_t r = c.comando ? Comando(c.comando) : Ayudante->Mensajes(MSG_FINALIZADO, 0, Jugador);
        EXPECT_EQ(r, c.respuesta) << c.pausa << " " << (c.comando ? c.comando : "code 2");
    }

    // Outside activities the box draws the helper's line itself.
    Ayudante->IndPausa = false;
    Catalogo({{"S", "H1", "A hint", "Ayudante"}});
    Caja->SetText("%H1%", 255, 255, 255, 0, 0, 0);
    EXPECT_TRUE(Caja->IndDrawText);
    Ayudante->IndPausa = true;
    Caja->SetText("%H1%", 255, 255, 255, 0, 0, 0);
    EXPECT_FALSE(Caja->IndDrawText);
}

TEST_F(AyudanteTest, NoValidSentenceSaysTheDefaultOne) {
    MakeAyudante("DefaultSentence=%C1%\nCursor=Hint");
    Frases("Sentence=(%G:1%,x=1,false)");
    ASSERT_EQ(Ayudante->Frases.Count, 1);
    EXPECT_EQ(Ayudante->Frases[0].Id, "0");
    Click();
    EXPECT_EQ(Cursor->CursoresPedidos.back(), "Hint");
    Comando("ForzarAyuda");  // no need of the mouse, nor of the wait
    Paso();
    Paso();
    ASSERT_NE(Dialogo(), nullptr);
    EXPECT_EQ(Dialogo()->Linea, "%C1%");
}

TEST_F(AyudanteTest, StatesAndTheirAnimations) {
    MakeAyudante();
    auto imagen = [&] { return Ayudante->NombreImagen; };
    auto paso = [&](int veces) {
        for (int i = 0; i < veces; i++) Paso();
    };
    EXPECT_EQ(Comando("InicDialog"), 1);
    EXPECT_EQ(Ayudante->EstadoAyudante, CCtrlAyudante::SALIENDO);
    EXPECT_EQ(imagen(), "Sale");
    paso(5);
    EXPECT_EQ(Ayudante->EstadoAyudante, CCtrlAyudante::VISIBLE);
    EXPECT_EQ(imagen(), "0");
    Comando("Talk");
    EXPECT_EQ(imagen(), "1");
    Comando("StopTalk");  // in a dialogue: silent, still shown
    EXPECT_EQ(imagen(), "0");
    EXPECT_EQ(Ayudante->EstadoAyudante, CCtrlAyudante::VISIBLE);
    Comando("FinDialog");
    EXPECT_EQ(imagen(), "Desaparece");
    paso(5);
    EXPECT_EQ(Ayudante->EstadoAyudante, CCtrlAyudante::OCULTO);
    EXPECT_EQ(imagen(), "default");

    // Talking brings it out; "StopTalk" outside a dialogue makes it vanish.
    Comando("Talk");
    EXPECT_EQ(Ayudante->EstadoAyudante, CCtrlAyudante::SALIENDO);
    paso(5);
    EXPECT_EQ(imagen(), "1");
    Comando("StopTalk");
    EXPECT_EQ(Ayudante->EstadoAyudante, CCtrlAyudante::DESAPARECIENDO);
    EXPECT_EQ(imagen(), "Desaparece");
    Comando("InicDialog");  // back while vanishing
    EXPECT_EQ(imagen(), "Sale");
}

// An activity launched while the helper still shows its last line, or is vanishing after it,
// gets its opening hint once the helper is out of view; the hint uses the request up. A
// "ForzarAyuda" command, whoever sends it (the chapter too), lasts the frame it arrives in.
TEST_F(AyudanteTest, OnlyTheChaptersForcedHintWaitsUntilTheHelperIsOutOfView) {
    CCtrlCapitulo capitulo("", "", nullptr, nullptr);
    struct Caso {
        CControlador* remitente;
        bool pista;  // the chapter's own request, not the command
    };
    const Caso casos[] = {{Jugador, false}, {Scripts, false}, {&capitulo, false}, {&capitulo, true}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.remitente->Nombre.str() + (c.pista ? ", its request" : ", the command"));
        Lst->EliminarCtrl("Ayudante");
        MakeAyudante();
        Comando("InicDialog");  // the helper's line before the launch
        for (int i = 0; i < 5; i++) Paso();
        ASSERT_EQ(Ayudante->EstadoAyudante, CCtrlAyudante::VISIBLE);
        Comando("PauseEngine/true");
        Frases("Sentence(1)=(%C1%,,true)");
        if (c.pista) Ayudante->Mensajes(MSG_PISTA_DE_ACTIVIDAD, 0, c.remitente);
        else Ayudante->Mensajes(MSG_COMANDO, CControlador::TextoAParam("ForzarAyuda"), c.remitente);
        Paso();
        Paso();
        EXPECT_EQ(Dialogo(), nullptr);  // in view
        Comando("FinDialog");
        Paso();
        ASSERT_EQ(Ayudante->EstadoAyudante, CCtrlAyudante::DESAPARECIENDO);
        EXPECT_EQ(Dialogo(), nullptr);
        for (int i = 0; i < 6 && !Dialogo(); i++) Paso();
        ASSERT_EQ(Dialogo() != nullptr, c.pista);
        if (c.pista) {
            EXPECT_EQ(Dialogo()->Linea, "%C1%");
        }
        EXPECT_FALSE(Ayudante->IndForzado);
    }
}

TEST_F(AyudanteTest, PausedTheHelperKeepsItsSentencesAsideAndLetsTheIdleElementAnswer) {
    MakeAyudante();
    Frases("Sentence(Own)=(%C1%,,true)");
    EXPECT_EQ(Comando("Set/Visible=false"), 1);  // no effect while not paused
    EXPECT_TRUE(Ayudante->EsVisible());

    Comando("PauseEngine/1");
    Frases("Sentence(Act1)=(%C1%,,true)\nSentence(Act2)=(%C1%,,true)");
    EXPECT_EQ(Ayudante->Frases.Count, 2);
    Comando("Set/Text=hint text");
    EXPECT_EQ(Ayudante->Text, "hint text");
    Paso();
    Paso();
    Paso();
    EXPECT_EQ(Ayudante->EstadoAyudante, CCtrlAyudante::VISIBLE);  // a text shows it

    Comando("PauseEngine/0");
    ASSERT_EQ(Ayudante->Frases.Count, 1);
    EXPECT_EQ(Ayudante->Frases[0].Id, "Own");
    EXPECT_TRUE(Ayudante->Text.IsEmpty());

    // "Talk" with a sentence id says that sentence; an unknown id does nothing.
    Comando("Talk/nothing");
    Paso();
    EXPECT_EQ(Dialogo(), nullptr);
    Comando("Talk/own");
    Paso();
    ASSERT_NE(Dialogo(), nullptr);
    EXPECT_EQ(Dialogo()->Linea, "%C1%");

    // A handle that names no open file reads nothing.
    Comando("LeeFrasesDeAyuda/987654");
    EXPECT_EQ(Ayudante->Frases.Count, 1);
}

TEST_F(AyudanteTest, TheWalkingHelperStopsThePlayerOnAClickInItsArea) {
    CControlador* c = CFabricasAventura::Crear("AYUDANTEPERSONAJE", Def("[Andante]\nPOS=(100,100,0)\nCursor=Hint", "w.TRAMOVELA"), "Andante");
    auto* andante = dynamic_cast<CCtrlAyudantePersonaje*>(c);
    ASSERT_NE(andante, nullptr);
    andante->X = 100;
    andante->Y = 50;
    andante->Ancho = 200;
    andante->Alto = 500;
    andante->Scale = 50;
    long long l, t, w, h;
    andante->Area(l, t, w, h);
    EXPECT_EQ(std::vector<long long>({l, t, w, h}), std::vector<long long>({130, 115, 40, 100}));
    andante->Scale = 1e30f;  // data far off the screen stays in range
    andante->Area(l, t, w, h);
    EXPECT_LE(l, (long long)1e15);
    delete andante;

    // Made and drawn with a 1 x 1 image at 100 % the area is (80, 230, 80, -2): never hit.
    auto* hecho = Insert(dynamic_cast<CCtrlAyudantePersonaje*>(
        CFabricasAventura::Crear("AYUDANTEPERSONAJE", Def("[Andante]\nPOS=(100,100,0)\nCursor=Hint", "w2.TRAMOVELA"), "Andante")));
    Paso(true, SDLK_UNKNOWN, 100, 240);
    EXPECT_TRUE(Input.IndLeftDown);
    EXPECT_EQ(hecho->pSysAyudante, &System);
}

}  // namespace
