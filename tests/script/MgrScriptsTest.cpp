#include "MgrScripts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>

#include "CtrlDelay.h"
#include "CtrlFade.h"
#include "ListaDePrueba.h"
#include "Log.h"
#include "PuntoDeControl.h"
#include "ReceptorCambioVariable.h"
#include "ScriptCompiler.h"

namespace {

// Stands in for the inventory: records every re-evaluation the manager asks for.
class InventarioDePrueba : public ProbeControlador, public CReceptorCambioVariable {
public:
    std::vector<std::string> Cambios;  // "name=value@x,y"
    InventarioDePrueba() : ProbeControlador("Inventario") {}
    void CambiaVariable(const CString& nombre, int valor, int x, int y) override {
        Cambios.push_back(nombre.str() + "=" + std::to_string(valor) + "@" + std::to_string(x) + "," +
                          std::to_string(y));
    }
};

class MgrScriptsTest : public ::testing::Test {
protected:
    ListaDePrueba L;
    CCtrlMgrScripts* Mgr = nullptr;
    std::vector<std::unique_ptr<CScript>> Originales;

    void SetUp() override {
        // As the activity manager starts the list.
        CCtrlMgrScripts::RegistrarFabrica();
        CLstControladores::MgrScriptsHooks.Crear(L.Lst);
        Mgr = L.Lst.pMgrScripts;
        ASSERT_NE(Mgr, nullptr);
    }

    // A compiled script as a controller would own it.
    CScript& Script(const char* nombre, const std::vector<std::string>& lineas,
                    const std::vector<std::string>& onCancel = {}) {
        auto script = std::make_unique<CScript>();
        script->Name = nombre;
        Compila(*script, lineas);
        script->OnCancel = new CScript();
        script->OnCancel->Name = "OnCancel";
        Compila(*script->OnCancel, onCancel);
        Originales.push_back(std::move(script));
        return *Originales.back();
    }
    void Ejecuta(const char* nombre, const std::vector<std::string>& lineas,
                 const std::vector<std::string>& onCancel = {}) {
        Mgr->ExeScript(Script(nombre, lineas, onCancel));
    }
    static void Compila(CScript& script, const std::vector<std::string>& lineas) {
        CScriptCompiler compilador(script.LstTokens);
        for (const std::string& linea : lineas) compilador.CompileLine(linea);
    }

    // "A=1 B=-" for the named variables ("-": missing).
    std::string Vars(std::initializer_list<const char*> nombres) const {
        std::string texto;
        for (const char* nombre : nombres) {
            if (!texto.empty()) texto += " ";
            texto += std::string(nombre) + "=" + (L.Hay(nombre) ? std::to_string(L.Var(nombre)) : "-");
        }
        return texto;
    }
};

TEST_F(MgrScriptsTest, ConditionsJumpsAndLabels) {
    struct Caso {
        std::vector<std::string> Lineas;
        const char* Esperado;
    };
    const Caso casos[] = {
        {{"IF(1==2)", "A=5", "}", "B=7"}, "A=- B=7 N=-"},
        {{"IF(2==2)", "A=5", "}", "B=7"}, "A=5 B=7 N=-"},
        {{"IF(1==1)", "IF(1==2)", "A=1", "}", "B=1", "}", "N=1"}, "A=- B=1 N=1"},
        {{"IF(1==2)", "A=1", "}", "IF(1==1)", "B=1", "}"}, "A=- B=1 N=-"},  // blocks in a row share "$1"
        // Author labels are looked for from the top: a loop.
        {{"N=0", ":arriba", "IncVariable(N)", "IF(N<3)", "GotoLabel(arriba)", "}", "B=1"}, "A=- B=1 N=3"},
        {{"GotoLabel(fin)", "A=1", ":fin", "B=1"}, "A=- B=1 N=-"},
        // A "$" label is only looked for forward: one behind the jump ends the script.
        {{":$atras", "A=1", "GotoLabel($atras)", "B=1"}, "A=1 B=- N=-"},
        {{"GotoLabel(nada)", "A=1"}, "A=- B=- N=-"},
        {{"A=1", "BreakScript()", "B=1"}, "A=1 B=- N=-"},
    };
    for (const Caso& caso : casos) {
        L.Lst.LstVariables.Clear();
        Ejecuta("S", caso.Lineas);
        L.Frame();
        EXPECT_EQ(Vars({"A", "B", "N"}), caso.Esperado) << caso.Lineas[0] << " ... " << caso.Lineas.back();
        EXPECT_TRUE(Mgr->EstaLibre());
    }
}

TEST_F(MgrScriptsTest, TheScriptBelowGoesOnInTheSameFrameWhenTheTopEnds) {
    Ejecuta("Abajo", {"B=A"});
    Ejecuta("Arriba", {"A=7"});
    EXPECT_EQ(Mgr->ScriptAct(), "Arriba");
    L.Frame();
    EXPECT_EQ(Vars({"A", "B"}), "A=7 B=7");
    EXPECT_EQ(Mgr->ScriptAct(), "");
}

TEST_F(MgrScriptsTest, ACommandAnsweredZeroWaitsForTheReport) {
    ProbeControlador* pepe = L.Probe("Pepe");
    pepe->Responde("GoTo", 0);
    Ejecuta("S", {"Pepe.GoTo(1,2,0)", "A=A+1"});
    L.Lst.LstVariables.Set("A", 0);

    L.Frame();
    EXPECT_EQ(pepe->Comandos(), (std::vector<std::string>{"GoTo/1,2,0"}));
    EXPECT_EQ(Mgr->Estado, CCtrlMgrScripts::ESTADO_SUSPENDIDO);
    EXPECT_FALSE(Mgr->EstaLibre());

    L.Frame();  // no report yet: this frame only wakes the manager
    EXPECT_EQ(Mgr->Estado, CCtrlMgrScripts::ESTADO_EJECUTANDO);
    EXPECT_EQ(L.Var("A"), 0);

    pepe->Informa(MSG_FINALIZADO);
    L.Frame();
    EXPECT_EQ(L.Var("A"), 1);
    EXPECT_TRUE(Mgr->EstaLibre());

    // A report later in the same frame (the receiver is updated after the manager): the script
    // goes on in the next frame.
    pepe->AlUpdate = [](ProbeControlador& self) { self.Informa(MSG_FINALIZADO); };
    Ejecuta("S2", {"Pepe.GoTo(3,4,0)", "A=A+1"});
    L.Frame();
    EXPECT_EQ(L.Var("A"), 1);
    EXPECT_EQ(Mgr->Estado, CCtrlMgrScripts::ESTADO_EJECUTANDO);
    L.Frame();
    EXPECT_EQ(L.Var("A"), 2);
}

TEST_F(MgrScriptsTest, ACancelEndsTheWaitingScriptAndRunsItsOnCancel) {
    ProbeControlador* pepe = L.Probe("Pepe");
    pepe->Responde("GoTo", 0);
    Ejecuta("Abajo", {"B=1"});
    Ejecuta("S", {"Pepe.GoTo(1,1)", "A=1"}, {"C=1"});
    L.Frame();
    EXPECT_EQ(Mgr->LstScripts.Count, 2);

    pepe->Informa(MSG_CANCELADO);
    EXPECT_EQ(Mgr->Estado, CCtrlMgrScripts::ESTADO_EJECUTANDO);
    EXPECT_EQ(Mgr->LstScripts.Count, 3);
    EXPECT_EQ(Mgr->ScriptAct(), "OnCancel");
    L.Frame();  // OnCancel, then the cancelled script is dropped and the one below runs
    EXPECT_EQ(Vars({"A", "B", "C"}), "A=- B=1 C=1");
    EXPECT_TRUE(Mgr->EstaLibre());

    // An empty OnCancel pushes nothing.
    Ejecuta("T", {"Pepe.GoTo(1,1)", "A=1"});
    L.Frame();
    pepe->Informa(MSG_CANCELADO);
    EXPECT_EQ(Mgr->LstScripts.Count, 1);
    L.Frame();
    EXPECT_FALSE(L.Hay("A"));
    EXPECT_TRUE(Mgr->EstaLibre());
}

TEST_F(MgrScriptsTest, WaitOneGoesOnAtTheFirstReportWaitAllAtTheLast) {
    for (const char* verbo : {"WaitOne", "WaitAll"}) {
        L.Lst.LstVariables.Clear();
        ProbeControlador* uno = L.Probe("Uno");
        ProbeControlador* dos = L.Probe("Dos");
        Ejecuta("S", {std::string("this.") + verbo + "(Uno,Dos)", "Hecho=1"});
        L.Frame();
        EXPECT_TRUE(uno->Mensajes_.empty());  // waiting sends nothing
        EXPECT_EQ(Mgr->Estado, CCtrlMgrScripts::ESTADO_EJECUTANDO);
        EXPECT_FALSE(L.Hay("Hecho"));

        Mgr->Mensajes(MSG_FINALIZADO, 0, uno);
        L.Frame();
        EXPECT_EQ(L.Hay("Hecho"), std::string(verbo) == "WaitOne") << verbo;

        Mgr->Mensajes(MSG_FINALIZADO, 0, dos);
        L.Frame();
        EXPECT_TRUE(L.Hay("Hecho")) << verbo;
        L.Lst.EliminarCtrl(uno);
        L.Lst.EliminarCtrl(dos);
    }

    // "Player" stands for the current player; names without a controller are skipped.
    ProbeControlador* pepe = L.Probe("Pepe");
    L.Lst.NombrePlayer = "Pepe";
    Ejecuta("P", {"this.WaitOne(Nadie,Player)", "Jugador=1"});
    L.Frame();
    EXPECT_FALSE(L.Hay("Jugador"));
    Mgr->Mensajes(MSG_FINALIZADO, 0, pepe);
    L.Frame();
    EXPECT_TRUE(L.Hay("Jugador"));
    Ejecuta("N", {"this.WaitAll(Nadie)", "Nadie2=1"});
    L.Frame();
    EXPECT_TRUE(L.Hay("Nadie2"));
}

TEST_F(MgrScriptsTest, DelayWaitsForItsChildController) {
    Ejecuta("S", {"Delay(5)", "Hecho=1"});  // 500 ms
    L.Frame();                              // the delay starts at 125 ms
    CControlador* delay = L.Lst.BuscarCtrl("GENERAL");
    ASSERT_NE(delay, nullptr);
    EXPECT_EQ(delay->pPadre, Mgr);
    for (int t = 250; t <= 750; t += 125) {
        L.Frame();
        EXPECT_FALSE(L.Hay("Hecho")) << t;
    }
    EXPECT_EQ(L.Lst.BuscarCtrl("GENERAL"), nullptr);  // reported at 750 and removed itself
    L.Frame();
    EXPECT_TRUE(L.Hay("Hecho"));

    // Without a number the delay is a second.
    Ejecuta("D", {"this.Delay(x)"});
    L.Frame();
    ASSERT_NE(L.Lst.BuscarCtrl("GENERAL"), nullptr);
    EXPECT_EQ(static_cast<CCtrlDelay*>(L.Lst.BuscarCtrl("GENERAL"))->Duracion, 1000);
}

TEST_F(MgrScriptsTest, FadeLinesCreateTheFadeAndWaitForIt) {
    Ejecuta("S", {"FADEOUT(4)", "Oscuro=1", "FADEIN(4)", "Claro=1"});  // 400 ms each
    L.Frame();  // frame n ends at n * 125 ms; the fade out starts at 125
    CControlador* fade = L.Lst.BuscarCtrl("FADE");
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->pPadre, Mgr);
    EXPECT_EQ(fade->ZOrder, 2000);
    EXPECT_EQ(static_cast<CCtrlFade*>(fade)->Alto, 470);
    EXPECT_EQ(Mgr->Estado, CCtrlMgrScripts::ESTADO_SUSPENDIDO);  // "Fade.Wait" reached the fade
    for (int frame = 2; frame <= 5; frame++) {
        L.Frame();
        EXPECT_FALSE(L.Hay("Oscuro")) << frame;
    }
    L.Frame();  // told in frame 5, the script goes on in frame 6
    EXPECT_TRUE(L.Hay("Oscuro"));
    CControlador* fadeIn = L.Lst.BuscarCtrl("FADE");  // replaced the finished fade out
    ASSERT_NE(fadeIn, nullptr);
    EXPECT_EQ(static_cast<CCtrlFade*>(fadeIn)->IndFadeIn, 1);
    for (int frame = 7; frame <= 10; frame++) {
        L.Frame();
        EXPECT_FALSE(L.Hay("Claro")) << frame;
    }
    EXPECT_EQ(L.Lst.BuscarCtrl("FADE"), nullptr);  // a fade in removes itself when complete
    L.Frame();
    EXPECT_TRUE(L.Hay("Claro"));
}

TEST_F(MgrScriptsTest, CallsOnNamesWithoutControllerSetAndAddVariables) {
    auto* inventario = new InventarioDePrueba();
    L.Lst.InsertarCtrl(inventario);
    ProbeControlador* escena = L.Probe("Escena1");
    L.Lst.NombreEscena = "Escena1";
    ProbeControlador* luz = L.Probe("Luz");
    L.Lst.LstVariables.Set("Luz", 0);

    CScript& script = Script("S", {"Puntos=3+4", "IncVariable(Puntos)", "Puntos.Add(10)", "Puntos.Mira(2)", "Luz=5",
                                   "this.WaitOne(Nadie)"});
    script.HotArea = CHotArea(-5, 20, -2, 41);
    Mgr->ExeScript(script);
    L.Frame();

    EXPECT_EQ(L.Var("Puntos"), 18);
    // A controller that is also a variable gets the command and the variable changes too.
    EXPECT_EQ(luz->Comandos(), (std::vector<std::string>{"Set/5"}));
    EXPECT_EQ(L.Var("Luz"), 5);
    EXPECT_EQ(inventario->Cambios, (std::vector<std::string>{"Puntos=7@-3,30", "Puntos=1@-3,30", "Puntos=10@-3,30",
                                                             "Puntos=2@-3,30", "Luz=5@-3,30"}));
    // Every call but the built-in ones notifies the scene.
    EXPECT_EQ(escena->Comandos(),
              (std::vector<std::string>{"CheckScript/Puntos/Set(3+4)", "CheckScript/Puntos/Add(1)",
                                        "CheckScript/Puntos/Add(10)", "CheckScript/Puntos/Mira(2)",
                                        "CheckScript/Luz/Set(5)"}));
}

// An assignment to an attribute of a name no controller bears only sets a variable, which is
// worth a warning; a script's attributes are not, as a scene hands them to its hotspot script.
TEST_F(MgrScriptsTest, AnAssignmentToNoControllerIsWarnedUnlessItSetsAScriptAttribute) {
    const struct {
        const char* Line;
        bool Warned;
    } cases[] = {
        {"Door.Enabled=false", false}, {"Door.cursor=Take", false},   {"Door.acceptobjects=Key", false},
        {"Door.DefaultObject=Key", false}, {"Door.visible=false", true}, {"Door.enabledx=1", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Line);
        StartLog();
        ::testing::internal::CaptureStderr();
        Ejecuta("S", {c.Line});
        L.Frame();
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(err.find(std::string("\"") + c.Line + "\" names no controller") != std::string::npos, c.Warned)
            << err;
    }
}

TEST_F(MgrScriptsTest, AliasesNameTheCurrentPlayerSceneHelperAndChapter) {
    L.Lst.NombrePlayer = "Pepe";
    L.Lst.NombreEscena = "Sala";
    L.Lst.NombreAyudante = "Buho";
    L.Lst.NombreCapitulo = "Cap1";
    ProbeControlador* pepe = L.Probe("Pepe");
    ProbeControlador* sala = L.Probe("Sala");
    ProbeControlador* buho = L.Probe("Buho");
    ProbeControlador* cap = L.Probe("Cap1");
    Ejecuta("S", {"player.Hola(1)", "SCENE.Mira(2)", "Helper.Talk(x)", "Chapter.RunAct(y)"});
    L.Frame();
    EXPECT_EQ(pepe->Comandos(), (std::vector<std::string>{"Hola/1"}));
    EXPECT_EQ(buho->Comandos(), (std::vector<std::string>{"Talk/x"}));
    EXPECT_EQ(cap->Comandos(), (std::vector<std::string>{"RunAct/y"}));
    EXPECT_EQ(sala->Comandos(),
              (std::vector<std::string>{"CheckScript/Pepe/Hola(1)", "Mira/2", "CheckScript/Sala/Mira(2)",
                                        "CheckScript/Buho/Talk(x)", "CheckScript/Cap1/RunAct(y)"}));

    // Without a player the alias is the empty name: the variable road under that name.
    L.Lst.NombrePlayer = "";
    Ejecuta("P", {"Player=3"});
    L.Frame();
    EXPECT_TRUE(L.Hay(""));
    EXPECT_EQ(L.Var(""), 3);
}

TEST_F(MgrScriptsTest, ExeCountCountsRunsThatReadIt) {
    CScript& script = Script("S", {"X=ExeCount"});
    script.Id = "F.S";
    script.Init(&L.Lst.LstVariables);
    for (int vez = 1; vez <= 3; vez++) {
        Mgr->ExeScript(script);
        L.Frame();
        EXPECT_EQ(L.Var("X"), vez);
    }
}

TEST_F(MgrScriptsTest, AutorunTakesTheCheckpointWhenItStartsOnly) {
    struct tm fecha {};
    fecha.tm_year = 2031 - 1900;
    fecha.tm_mon = 2;
    fecha.tm_mday = 7;
    fecha.tm_hour = 9;
    fecha.tm_min = 5;
    fecha.tm_isdst = -1;
    static time_t instante;
    instante = mktime(&fecha);
    RelojPuntoDeControl = [] { return instante; };
    ProbeControlador* pepe = L.Probe("Pepe");
    pepe->Responde("Anda", 0);
    L.Lst.LstVariables.Set("LevelText", 4);
    const COutputIniFile& match = L.Lst.MatchGuardado;

    Ejecuta("AutoRun", {"A=1", "Pepe.Anda(1)", "B=2"});
    L.Frame();
    EXPECT_STREQ(match.FindValue("FILEINFO", "Main"), "SAVED_MATCH");
    EXPECT_STREQ(match.FindValue("SAVED_MATCH", "Ctrl"), "SavedMatch");
    EXPECT_STREQ(match.FindValue("SAVED_MATCH", "LevelText"), "4");
    EXPECT_STREQ(match.FindValue("SAVED_MATCH", "Img(default)"), "INFILE(IMAGES,Image1)");
    EXPECT_STREQ(match.FindValue("SAVED_MATCH", "Date"), "(2031,3,7,9,5)");
    EXPECT_STREQ(match.FindValue("VARIABLES", "LevelText"), "4");
    EXPECT_EQ(match.FindValue("VARIABLES", "A"), nullptr);  // taken before the first token

    pepe->Informa(MSG_FINALIZADO);
    L.Frame();
    EXPECT_EQ(L.Var("B"), 2);
    EXPECT_EQ(match.FindValue("VARIABLES", "B"), nullptr);  // not again when it resumes

    Ejecuta("Otro", {"C=1"});
    L.Frame();
    EXPECT_EQ(match.FindValue("VARIABLES", "B"), nullptr);
    Ejecuta("autorun", {});
    L.Frame();
    EXPECT_STREQ(match.FindValue("VARIABLES", "B"), "2");
    RelojPuntoDeControl = [] { return time(nullptr); };
}

TEST_F(MgrScriptsTest, ReturnCodesHandTheRestOfTheScriptAcrossDormirAndDespertar) {
    ProbeControlador* escena = L.Probe("Escena");
    L.Lst.LstVariables.Set("B", 0);
    Ejecuta("S", {"A=1", "this.return(Dormir)", "B=B+1", "this.return(despertar)", "C=3"});
    EXPECT_EQ(L.Frame(), 0);
    // Suspended, a new manager ran the rest up to Despertar, which brought the first set back and
    // handed it the rest again: all in one frame.
    EXPECT_EQ(Vars({"A", "B", "C"}), "A=1 B=1 C=3");
    EXPECT_EQ(L.Lst.pMgrScripts, Mgr);
    EXPECT_EQ(L.Lst.BuscarCtrl("Escena"), escena);
    EXPECT_TRUE(L.Lst.Dormidos.Vacio());
    EXPECT_EQ(L.Lst.ScriptPendiente, nullptr);
    EXPECT_TRUE(Mgr->EstaLibre());

    // Any other word returns 0 for this frame; the script goes on in the next.
    Ejecuta("T", {"this.return(Hola)", "D=1"});
    L.Frame();
    EXPECT_FALSE(L.Hay("D"));
    L.Frame();
    EXPECT_TRUE(L.Hay("D"));

    Ejecuta("X", {"exit()", "E=1"});
    EXPECT_EQ(L.Frame(), 1);
    EXPECT_EQ(L.Lst.NumControladores, 0);
    EXPECT_FALSE(L.Hay("E"));
}

TEST_F(MgrScriptsTest, ACallThatClearsTheStackDoesNotFreeTheRunningScript) {
    // A chapter made by a call clears the manager from its Init; here the receiver also answers
    // 0 and bears a variable's name, so the interpreter goes on using the running script.
    ProbeControlador* capitulo = L.Probe("Capitulo");
    capitulo->Responde("Abre", 0);
    capitulo->AlMensaje = [this](ProbeControlador&, const ProbeControlador::SMensaje&) { Mgr->Clear(); };
    auto* inventario = new InventarioDePrueba();
    L.Lst.InsertarCtrl(inventario);
    L.Lst.LstVariables.Set("Capitulo", 0);
    Ejecuta("Abajo", {"B=1"});
    Ejecuta("S", {"Delay(5)"});
    L.Frame();
    ASSERT_NE(L.Lst.BuscarCtrl("GENERAL"), nullptr);
    Ejecuta("Arriba", {"Capitulo.Abre(1)", "A=1"});
    L.Frame();
    EXPECT_EQ(Vars({"A", "B"}), "A=- B=-");
    EXPECT_EQ(inventario->Cambios.size(), 1u);
    EXPECT_EQ(Mgr->LstScripts.Count, 0);
    EXPECT_EQ(L.Lst.BuscarCtrl("GENERAL"), nullptr);  // its children went too
    L.Frame();
    EXPECT_TRUE(Mgr->EstaLibre());
    EXPECT_EQ(Vars({"A", "B"}), "A=- B=-");

    // The chapter then starts its own script: it runs at once, in place of the cleared ones.
    CScript& propio = Script("Propio", {"Nuevo=1"});
    capitulo->Respuestas.clear();
    capitulo->AlMensaje = [this, &propio](ProbeControlador&, const ProbeControlador::SMensaje&) {
        Mgr->Clear();
        Mgr->ExeScript(propio);
    };
    Ejecuta("Abajo", {"B=1"});
    Ejecuta("Arriba", {"Capitulo.Abre(1)", "A=1"});
    L.Frame();
    EXPECT_EQ(Vars({"A", "B", "Nuevo"}), "A=- B=- Nuevo=1");
    EXPECT_TRUE(Mgr->EstaLibre());
}

// A scene change run by a scene's own "autorun" starts the new "autorun" above its caller: a caller
// with nothing left to run goes at once, one with more lines goes on when the new one has ended.
TEST_F(MgrScriptsTest, AScriptWhoseLastCallPutAnotherAboveItGoesAtOnce) {
    ProbeControlador* escena = L.Probe("Escena");
    CScript& nuevo = Script("Nuevo", {"Delay(1)"});
    escena->AlMensaje = [this, &nuevo](ProbeControlador&, const ProbeControlador::SMensaje&) { Mgr->ExeScript(nuevo); };
    // Answers 0: its caller waits for the report (or runs its OnCancel) even with no line left.
    ProbeControlador* capitulo = L.Probe("Capitulo");
    capitulo->Responde("RunAct", 0);
    capitulo->AlMensaje = escena->AlMensaje;
    struct Caso {
        std::vector<std::string> Lineas;
        std::vector<std::string> Pila;  // after the first frame
    };
    const Caso casos[] = {
        {{"Escena.GoTo(1)"}, {"Nuevo"}},
        {{"IF(1==1)", "Escena.GoTo(1)", "}"}, {"Nuevo"}},
        {{"Escena.GoTo(1)", "GotoLabel(fin)", "A=1", ":fin"}, {"Nuevo"}},
        {{"Escena.GoTo(1)", "A=1"}, {"S", "Nuevo"}},
        {{":arriba", "Escena.GoTo(1)", "GotoLabel(arriba)"}, {"S", "Nuevo"}},
        {{"Capitulo.RunAct(1)"}, {"S", "Nuevo"}},
    };
    for (const Caso& caso : casos) {
        Ejecuta("S", caso.Lineas);
        L.Frame();
        std::vector<std::string> pila;
        for (int i = 0; i < Mgr->LstScripts.Count; i++) pila.push_back(Mgr->LstScripts[i].Name.str());
        EXPECT_EQ(pila, caso.Pila) << caso.Lineas[0] << " ... " << caso.Lineas.back();
        Mgr->Clear();
    }
    // The caller with more lines runs them once the new script has ended.
    Ejecuta("S", {"Escena.GoTo(1)", "A=1"});
    for (int i = 0; i < 3; i++) L.Frame();
    EXPECT_EQ(Vars({"A"}), "A=1");
    EXPECT_TRUE(Mgr->EstaLibre());
}

// A section its owner hands over every frame runs again only once its copy has ended: a waiting
// copy resumes, and the stack stays as it is over 30 s of game time.
TEST_F(MgrScriptsTest, ASectionHandedOverEveryFrameIsNotPushedWhileItsCopyRuns) {
    CScript& espera = Script("Espera", {"Delay(5)", "Vueltas=Vueltas+1"});
    CScript& cada = Script("Cada", {"Frames=Frames+1"});
    CScript& ultima = Script("Ultima", {"Ultimas=Ultimas+1", "Delay(100000)"});  // waits on its last line
    unsigned long long copiaEspera = 0, copiaCada = 0, copiaUltima = 0;
    Mgr->ExeScriptSinRepetir(ultima, copiaUltima);
    L.Frame();  // it waits at the bottom of the stack from now on
    int maxima = 0;
    for (int frame = 0; frame < 240; frame++) {
        // Handed over in this order, the waiting section lies above the other's fresh copy.
        Mgr->ExeScriptSinRepetir(ultima, copiaUltima);
        Mgr->ExeScriptSinRepetir(cada, copiaCada);
        Mgr->ExeScriptSinRepetir(espera, copiaEspera);
        maxima = std::max(maxima, Mgr->LstScripts.Count);
        L.Frame();
    }
    EXPECT_EQ(maxima, 3);
    EXPECT_EQ(L.Var("Ultimas"), 1);
    // The delay reports in the fifth frame after it started, the copy goes on and ends in the
    // sixth, and a new copy starts in the seventh: 35 starts, 34 turns.
    EXPECT_EQ(L.Var("Vueltas"), 34);
    // The other section runs in every frame, also while the copy above it waits, but for the 35
    // in which a fresh copy of the waiting one starts above it.
    EXPECT_EQ(L.Var("Frames"), 240 - 35);

    // Handed over twice before the manager runs, a section is pushed once.
    Mgr->Clear();
    Mgr->ExeScriptSinRepetir(cada, copiaCada);
    Mgr->ExeScriptSinRepetir(cada, copiaCada);
    EXPECT_EQ(Mgr->LstScripts.Count, 1);
}

TEST_F(MgrScriptsTest, AScriptThatRemovesTheManagerStopsAtOnce) {
    ProbeControlador* pepe = L.Probe("Pepe");
    pepe->AlMensaje = [](ProbeControlador& self, const ProbeControlador::SMensaje&) {
        self.pLstControladores->EliminarCtrl("MgrScripts");
    };
    for (const char* linea : {"this.EliminarCtrl(MgrScripts)", "Pepe.Quita(1)"}) {
        if (!L.Lst.pMgrScripts) CLstControladores::MgrScriptsHooks.Crear(L.Lst);
        Mgr = L.Lst.pMgrScripts;
        Ejecuta("S", {linea, "A=1"});
        L.Frame();
        EXPECT_FALSE(L.Hay("A")) << linea;
        EXPECT_EQ(L.Lst.pMgrScripts, nullptr) << linea;
        EXPECT_EQ(L.Lst.BuscarCtrl("MgrScripts"), nullptr) << linea;
    }
}

TEST_F(MgrScriptsTest, ALoopWithoutWaitsYieldsEveryFrame) {
    ProbeControlador* otro = L.Probe("Otro");
    Ejecuta("S", {"N=0", ":vuelta", "IncVariable(N)", "GotoLabel(vuelta)"});
    L.Frame();
    const int vueltas = (CCtrlMgrScripts::MAX_TOKENS_POR_FRAME - 1) / 3;  // label, add, jump
    EXPECT_EQ(L.Var("N"), vueltas);
    EXPECT_EQ(otro->NumUpdate, 1);  // the frame went on
    L.Frame();
    EXPECT_EQ(L.Var("N"), vueltas + CCtrlMgrScripts::MAX_TOKENS_POR_FRAME / 3);
    EXPECT_EQ(otro->NumUpdate, 2);
}

TEST_F(MgrScriptsTest, GetCenterAnswersTheTopScriptsHotAreaCentre) {
    auto pregunta = [this] {
        return Mgr->Mensajes(MSG_COMANDO, CControlador::TextoAParam("getcenter"), nullptr);
    };
    EXPECT_EQ(pregunta(), 0);
    EXPECT_EQ(Mgr->ScriptAct(), "");
    EXPECT_TRUE(Mgr->EstaLibre());
    ProbeControlador* pepe = L.Probe("Pepe");
    pepe->Responde("GoTo", 0);
    struct Caso {
        CHotArea Area;
        long long Esperado;
    };
    const Caso casos[] = {
        {CHotArea(10, 20, 31, 41), 20 * 4096 + 30},
        {CHotArea(-5, -5, -2, -2), -3 * 4096 - 3},
        {CHotArea(INT_MAX, INT_MAX, INT_MAX, INT_MAX), (long long)INT_MAX * 4096 + INT_MAX},
    };
    for (const Caso& caso : casos) {
        CScript& script = Script("S", {"Pepe.GoTo(1,1)"});
        script.HotArea = caso.Area;
        Mgr->ExeScript(script);
        L.Frame();
        EXPECT_EQ((long long)pregunta(), caso.Esperado);
        EXPECT_EQ(Mgr->Mensajes(MSG_COMANDO, CControlador::TextoAParam("GetCenter/x"), nullptr), 0);
        pepe->Informa(MSG_FINALIZADO);
        L.Frame();
    }
}

}  // namespace
