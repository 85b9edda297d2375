/*
 * Tests the dialogue control against a real text box built by CajaTest, with probe controls
 * standing in for the actors and for a control that waits on the dialogue. A test either inserts a
 * dialogue directly through Dialogo(), or compiles script lines and runs them through Corre(). It
 * then advances frames with Paso(), reads the box's lines as their sources with Fuentes(), and
 * clicks lines with Elige() or through a whole conversation with Conversacion(). The checks cover
 * the commands the actors receive, the reports the waiter collects, script variables, the box's
 * state afterwards and the static redirection table that MgrDialogos.SetTbl refills.
 */
#include "Dialogos.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "CajaTextoTestSupport.h"
#include "MgrScripts.h"
#include "ScriptCompiler.h"

namespace {

using Textos = std::vector<std::string>;

// A box, the script manager, the player "Jugador" playing the actor BOB, the actor PEP and the
// helper "Ayudante"; a catalogue with a single line C1, a two-level tree G 1 between PEP and BOB,
// and a one-line dialogue H 1 that names a line for next time and ends.
class DialogosTest : public CajaTest {
protected:
    CCtrlMgrScripts* Scripts = nullptr;
    ProbeControlador* Jugador = nullptr;
    ProbeControlador* Pep = nullptr;
    ProbeControlador* Ayudante = nullptr;
    ProbeEspera* Espera = nullptr;
    // Every script run by Corre stays alive until the fixture ends. The first test shows a script
    // that waits on the dialogue and only sets Hecho frames later, so the script must outlive the
    // Corre call.
    std::vector<std::unique_ptr<CScript>> Originales;

    void SetUp() override {
        CajaTest::SetUp();
        if (HasFatalFailure()) return;
        Scripts = new CCtrlMgrScripts();
        // The list's script manager is the one Corre runs scripts through.
        Lst->pMgrScripts = Scripts;
        Insert(Scripts);
        Jugador = Insert(new ProbeControlador("Jugador"));
        Pep = Insert(new ProbeControlador("PEP"));
        Ayudante = Insert(new ProbeControlador("Ayudante"));
        Espera = Insert(new ProbeEspera("Espera"));
        // The player control is named Jugador and plays the actor BOB, so BOB's lines go to that
        // control; the tree test expects it to receive InicDialog.
        Lst->NombrePlayer = "Jugador";
        Lst->NombreAyudante = "Ayudante";
        Lst->AddActor("BOB", "Jugador");
        // Columns are group, code, text and speaker, then optional ones: H_PEP_0100 ends the
        // dialogue ("true"), assigns a variable that never exists and names H_PEP_0150 as its line
        // for next time with a trailing space; G_BOB_0112 assigns Seen. The G codes form the tree:
        // 0100 opens, 0110 and 0120 are BOB's options, and 0111 and 0112 sit below 0110.
        Catalogo({{"S", "C1", "Single line", "PEP"},
                  {"G", "G_PEP_0100", "Hello", "PEP"},
                  {"G", "G_BOB_0110", "Ask one", "BOB"},
                  {"G", "G_BOB_0120", "Ask two", "BOB"},
                  {"G", "G_PEP_0110", "Answer one", "PEP"},
                  {"G", "G_PEP_0120", "Answer two", "PEP"},
                  {"G", "G_BOB_0111", "Deeper a", "BOB"},
                  {"G", "G_BOB_0112", "Deeper b", "BOB", "", "Seen=yes"},
                  {"G", "G_PEP_0111", "Reply a", "PEP"},
                  {"G", "G_PEP_0112", "Reply b", "PEP"},
                  {"H", "H_PEP_0100", "Once", "PEP", "true", "Missing=5", "", "", "", "H_PEP_0150 "},
                  {"H", "H_PEP_0150", "Again", "PEP"},
                  {"H", "H_BOB_0110", "Bye", "BOB"}});
        MakeCaja();
    }

    void Corre(const Textos& lineas) {
        auto script = std::make_unique<CScript>();
        script->Name = "S";
        script->FileName = "defs/escena.TRAMOVELA";
        // Each line is compiled into the script's own token list before the whole script is run
        // once.
        CScriptCompiler compilador(script->LstTokens);
        for (const std::string& linea : lineas) compilador.CompileLine(linea);
        Scripts->ExeScript(*script);
        Originales.push_back(std::move(script));
    }

    // A dialogue waited on by the probe, after the two frames that start it.
    void Dialogo(const char* argumento) {
        CCtrlDialogo* d = Insert(new CCtrlDialogo("New", argumento));
        Espera->EnviarComando(d, "Wait");
        // Two frames start the dialogue, as the comment above says; callers step once more before
        // the first line is in the box.
        Paso();
        Paso();
    }

    bool HayDialogo() { return Lst->BuscarCtrl("Dialogo") != nullptr; }

    // Clicks the shown line with that source: an option is first shown alone, then chosen. The
    // box takes a click half a second after the last one it took, so the clicks are so spaced.
    void Elige(const std::string& fuente) {
        Textos fuentes = Fuentes(*Caja);
        auto it = std::find(fuentes.begin(), fuentes.end(), fuente);
        ASSERT_NE(it, fuentes.end()) << fuente;
        if (fuentes.size() > 1) {
            Paso();  // drawn: the lines have their heights
            // The click lands 2 pixels into the wanted line: the area's top plus its offset, plus
            // the heights of the lines above it. For the second of two lines, y = AreaY + OffsetY
            // + 2 + AltoLineas[0].
            int y = Caja->AreaY + Caja->OffsetY + 2;
            for (auto i = fuentes.begin(); i != it; ++i) y += Caja->AltoLineas[i - fuentes.begin()];
            Paso(false, SDLK_UNKNOWN, 250, y);
            Paso(true, SDLK_UNKNOWN, 250, y);
            ASSERT_EQ(Fuentes(*Caja), Textos({fuente}));
        }
        // A single line skips the hover-and-pick step. Idle frames keep the confirming click apart
        // from the last click the box took, and the last frame lets the dialogue act on it.
        for (int i = 0; i < 4; i++) Paso();
        Paso(true);
        Paso();
    }

    // Plays the dialogue G 1 to its end, choosing the given lines in turn; returns what was offered.
    std::vector<Textos> Conversacion(const Textos& elecciones) {
        std::vector<Textos> ofrecidas;
        for (const std::string& e : elecciones) {
            // What the box offers is recorded before each choice, so the result lines up with
            // elecciones.
            ofrecidas.push_back(Fuentes(*Caja));
            Elige(e);
        }
        return ofrecidas;
    }
};

TEST_F(DialogosTest, TalkAndNewWithTalkMakeTheSameSingleLineDialogue) {
    for (const char* linea : {"Dialogo.Talk(Helper,%C1%)", "Dialogo.new(Talk(Helper,%C1%))"}) {
        Ayudante->Mensajes_.clear();
        Espera->Informes.clear();
        // Deleting Hecho lets the second pass prove again that the script stalls on WaitOne until
        // the dialogue ends.
        Lst->LstVariables.Delete("Hecho");
        Corre({linea, "this.WaitOne(Dialogo)", "Hecho.Set(1)"});
        Paso();
        Paso();
        ASSERT_TRUE(HayDialogo()) << linea;
        EXPECT_EQ(Ayudante->Comandos(), Textos({"InicDialog"}));
        EXPECT_EQ(Fuentes(*Caja), Textos({"%C1%"}));
        EXPECT_EQ(Caja->Propietario(), "Dialogo");
        // The script is still blocked at WaitOne while the dialogue holds the box.
        EXPECT_FALSE(Lst->LstVariables.Is("Hecho"));
        Paso();
        Paso();
        Paso(true);  // half a second after the line showed
        Paso();
        Paso();
        EXPECT_FALSE(HayDialogo());
        EXPECT_EQ(Ayudante->Comandos(), Textos({"InicDialog", "FinDialog"}));
        EXPECT_EQ(Lst->LstVariables.Get("Hecho"), 1) << linea;
        EXPECT_TRUE(Caja->Propietario().IsEmpty());
    }
}

TEST_F(DialogosTest, ATreeOfOptionsAndAnswersClimbsBackToUnusedOptions) {
    Lst->LstVariables.Set("Seen", 0);
    // The activity's text, colour and ownership are set before the dialogue, so the checks after
    // it can see they are restored.
    Caja->SetText("activity line", 1, 2, 3, 0, 0, 0);
    Caja->Propietario() = "Activity";
    Dialogo("G,1");
    Paso();
    EXPECT_EQ(Pep->Comandos()[0], "InicDialog");
    EXPECT_EQ(Jugador->Comandos()[0], "InicDialog");
    // Traced: PEP opens with 0100; BOB is offered 0110 and 0120 and picks 0120; PEP answers 0120.
    // The dialogue climbs back, so only the unused 0110 is offered; after PEP's 0110, BOB gets
    // 0111 and 0112. Picking 0112 runs Seen=yes, and after PEP's 0111 nothing unused remains, so
    // the dialogue ends.
    std::vector<Textos> ofrecidas = Conversacion({"%G_PEP_0100%", "%G_BOB_0120%", "%G_PEP_0120%", "%G_BOB_0110%",
                                                  "%G_PEP_0110%", "%G_BOB_0112%", "%G_PEP_0112%", "%G_BOB_0111%",
                                                  "%G_PEP_0111%"});
    const std::vector<Textos> esperadas = {
        {"%G_PEP_0100%"}, {"%G_BOB_0110%", "%G_BOB_0120%"}, {"%G_PEP_0120%"}, {"%G_BOB_0110%"},
        {"%G_PEP_0110%"}, {"%G_BOB_0111%", "%G_BOB_0112%"}, {"%G_PEP_0112%"}, {"%G_BOB_0111%"},
        {"%G_PEP_0111%"}};
    EXPECT_EQ(ofrecidas, esperadas);
    EXPECT_FALSE(HayDialogo());
    // The waiter gets exactly one report, which is empty.
    EXPECT_EQ(Espera->Informes, Textos({""}));
    EXPECT_EQ(Pep->Comandos().back(), "FinDialog");
    EXPECT_EQ(Lst->LstVariables.GetString("Seen"), "yes");
    // The box is back as the activity left it.
    EXPECT_EQ(Fuentes(*Caja), Textos({"activity line"}));
    EXPECT_EQ(Caja->ColorNormal.B, 3);
    EXPECT_EQ(Caja->Propietario(), "Activity");
    EXPECT_EQ(Caja->SizeFont, 15);

    // A new conversation offers every option again.
    Caja->SetText("", 1, 2, 3, 0, 0, 0);
    Dialogo("G,1");
    Paso();
    Elige("%G_PEP_0100%");
    // Used options are tracked per conversation, so both of BOB's options are back.
    EXPECT_EQ(Fuentes(*Caja), Textos({"%G_BOB_0110%", "%G_BOB_0120%"}));
}

TEST_F(DialogosTest, NextTimeLineEndLineAndAssignmentsToMissingVariables) {
    Dialogo("H,1");
    Paso();
    ASSERT_EQ(Fuentes(*Caja), Textos({"%H_PEP_0100%"}));
    Elige("%H_PEP_0100%");  // IndFinal true: the end
    EXPECT_FALSE(HayDialogo());
    // An assignment to a variable that does not exist creates nothing.
    EXPECT_FALSE(Lst->LstVariables.Is("Missing"));
    // The line for next time is stored as the code alone, without the catalogue's trailing space.
    EXPECT_EQ(Lst->LstVariables.GetString("Dlg_H_1"), "H_PEP_0150");

    // Said again: only the stored line, then the end.
    Pep->Mensajes_.clear();
    Dialogo("H,1");
    Paso();
    EXPECT_EQ(Fuentes(*Caja), Textos({"%H_PEP_0150%"}));
    Elige("%H_PEP_0150%");
    EXPECT_FALSE(HayDialogo());
    EXPECT_EQ(Espera->Informes, Textos({"", ""}));
    EXPECT_EQ(Lst->LstVariables.GetString("Dlg_H_1"), "H_PEP_0150");
}

TEST_F(DialogosTest, WithoutBranchesTheSpeakersLinesComeOneAtATimeInCodeOrder) {
    // Without branches, each turn offers only the speaker's next line in code order. After BOB's
    // 0111 the dialogue is still alive, showing PEP's 0111.
    Lst->MgrLocuciones.AceptaRamas = false;
    Dialogo("G,1");
    Paso();
    std::vector<Textos> ofrecidas = Conversacion({"%G_PEP_0100%", "%G_BOB_0110%", "%G_PEP_0110%", "%G_BOB_0111%"});
    EXPECT_EQ(ofrecidas, (std::vector<Textos>{{"%G_PEP_0100%"}, {"%G_BOB_0110%"}, {"%G_PEP_0110%"}, {"%G_BOB_0111%"}}));
    EXPECT_TRUE(HayDialogo());
    EXPECT_EQ(Fuentes(*Caja), Textos({"%G_PEP_0111%"}));
}

TEST_F(DialogosTest, ArgumentsWithNothingToSayEndAtOnce) {
    // The arguments are an unknown form, an empty one, an unknown group, a Talk without a line and
    // a Speak. Each must end at once, report once and leave the box's text untouched.
    for (const char* argumento : {"Foo(x)", "", "Z,9", "Talk(PEP)", "Speak(4)"}) {
        Espera->Informes.clear();
        Caja->SetText("kept", 1, 2, 3, 0, 0, 0);
        Dialogo(argumento);
        Paso();
        EXPECT_FALSE(HayDialogo()) << argumento;
        EXPECT_EQ(Espera->Informes, Textos({""})) << argumento;
        EXPECT_EQ(Fuentes(*Caja), Textos({"kept"})) << argumento;
    }
    // No box: the dialogue ends instead of waiting for ever.
    Lst->EliminarCtrl(Caja);
    Espera->Informes.clear();
    Dialogo("Talk(PEP,%C1%)");
    Paso();
    EXPECT_FALSE(HayDialogo());
    EXPECT_EQ(Espera->Informes, Textos({""}));
}

TEST_F(DialogosTest, ADialogueThatGoesAwayIsNoLongerTheBoxesWaiter) {
    Dialogo("Talk(PEP,%C1%)");
    Paso();
    // While its line is shown, the dialogue is the box's waiter; removing the dialogue must clear
    // that pointer, so the click below reaches no dialogue.
    ASSERT_NE(Caja->pCtrlRemitenteFuncion, nullptr);
    Lst->EliminarCtrl("Dialogo");
    EXPECT_EQ(Caja->pCtrlRemitenteFuncion, nullptr);
    Paso(true);
}

TEST_F(DialogosTest, TheRedirectionTableIsRefilledByTheScriptVerb) {
    // G1:3 and G1:4 (spaces allowed) are kept. g1:03 neither adds a third G1 entry nor replaces
    // GX. Lines without a colon or without a number after it are dropped, and 0x10 reads as 16.
    std::ofstream(ResourcePath("defs/tabla.TRAMOVELA"))
        << "[DIALOGOS]\nG1:3=GX:1\nG1:4=GY : 2\ng1:03=GZ:9\nbad=GX:1\nG2:1=nothing\nG2:7=GW:0x10\n";
    Corre({"MgrDialogos.SetTbl(defs/tabla.TRAMOVELA)"});
    Paso();
    // The table is a static shared by all dialogues, so it is read straight from the class.
    CLst<CCtrlDialogo::CElemEscenas>& tabla = CCtrlDialogo::LstDlg;
    ASSERT_EQ(tabla.Count, 2);
    EXPECT_EQ(tabla[0].Grupo, "G1");
    ASSERT_EQ(tabla[0].Dlgs.Count, 2);
    EXPECT_EQ(tabla[0].Dlgs[0].Numero, 3);
    EXPECT_EQ(tabla[0].Dlgs[0].Grupo2, "GX");
    EXPECT_EQ(tabla[0].Dlgs[1].Numero2, 2);
    EXPECT_EQ(tabla[1].Dlgs[0].Numero2, 16);
    EXPECT_FALSE(HayDialogo());
    // A missing file empties it.
    Corre({"MgrDialogos.SetTbl(defs/none.TRAMOVELA)"});
    Paso();
    EXPECT_EQ(tabla.Count, 0);
}

}  // namespace
