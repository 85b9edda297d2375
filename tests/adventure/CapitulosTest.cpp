#include "Capitulos.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ImagenTestSupport.h"
#include "MgrScripts.h"
#include "ProbeControlador.h"

namespace {

// A chapter over the real script manager. Activities are probes named "Activity", made by a probe
// maker that notes "keyword file"; the keyword "BROKEN" makes nothing.
class CapitulosTest : public ImagenTest {
protected:
    CCtrlMgrScripts* Mgr = nullptr;
    CCtrlCapitulo* Capitulo = nullptr;
    ProbeControlador* Hijo = nullptr;     // a child of the chapter
    ProbeControlador* Pregunta = nullptr;  // the controller that asks for activities
    std::vector<std::string> Hechas;
    std::function<CControlador*(const char*, const char*, const char*)> Original = CCtrlCapitulo::FabricaActividad;

    void SetUp() override {
        ImagenTest::SetUp();
        ProbeControlador::Traza().clear();
        Mgr = new CCtrlMgrScripts();
        Lst->pMgrScripts = Mgr;
        Insert(Mgr);
        Pregunta = Insert(new ProbeControlador("Asker"));
        CCtrlCapitulo::FabricaActividad = [this](const char* ctrl, const char* fichero, const char*) {
            Hechas.push_back(std::string(ctrl) + " " + fichero);
            return std::string(ctrl) == "BROKEN" ? nullptr : new ProbeControlador("Activity");
        };
        std::filesystem::create_directories(ResourcePath("defs/act"));
        Actividad("act/quiz(1).TRAMOVELA");
        Actividad("act/quiz(1)a.TRAMOVELA");
        Actividad("act/quiz(2b).TRAMOVELA");
        Actividad("act/broken(1).TRAMOVELA", "BROKEN");
    }
    void TearDown() override {
        CCtrlCapitulo::FabricaActividad = Original;
        ImagenTest::TearDown();
    }

    void Actividad(const std::string& nombre, const char* ctrl = "TRIVIAL") {
        Def(std::string("[main]\nCtrl=") + ctrl + "\n", nombre);
    }

    CCtrlCapitulo* MakeCapitulo(const std::string& tabla) {
        Def("[main]\nCtrl=CAPITULO\n[acts]\nCtrl=LSTACTIVIDADES\n" + tabla, "chap.TRAMOVELA");
        Capitulo = Insert(new CCtrlCapitulo("defs/chap.TRAMOVELA", "main", nullptr, nullptr));
        Hijo = new ProbeControlador("Child");
        Capitulo->InsertarCtrl(Hijo);
        return Capitulo;
    }

    intptr_t Pide(const std::string& texto) {
        return Capitulo->Mensajes(MSG_COMANDO, CControlador::TextoAParam(texto.c_str()), Pregunta);
    }

    // Removes the running activity and lets the chapter notice it.
    void TerminaActividad() {
        Lst->EliminarCtrl(Capitulo->NombreActividad);
        Capitulo->Update();
    }
};

TEST_F(CapitulosTest, RunActFindsTheCourseFileByItsPatterns) {
    struct Case {
        const char* nombre;
        const char* tabla;
        const char* curso;  // the course variable's value (a number, or else a text); null: none
        int letra;          // the random draw for the letter
        const char* lanzada;  // file launched, "" when none
    };
    const Case cases[] = {
        {"exact course", "Patron=/defs/act/%s(%s).TRAMOVELA\n", "1", 0, "TRIVIAL /defs/act/quiz(1).TRAMOVELA"},
        // Without course testing the course is the variable's text.
        {"course as text", "Patron=/defs/act/%s(%s).TRAMOVELA\n", "2b", 0, "TRIVIAL /defs/act/quiz(2b).TRAMOVELA"},
        {"no lower courses", "Patron=/defs/act/%s(%s).TRAMOVELA\n", "3", 0, ""},
        {"lower courses", "Patron=/defs/act/%s(%s).TRAMOVELA\nIndPruebaCursos=TRUE\n", "3", 0,
         "TRIVIAL /defs/act/quiz(1).TRAMOVELA"},
        // A huge course is tried at most a hundred times down.
        {"huge course", "Patron=/defs/act/%s(%s).TRAMOVELA\nIndPruebaCursos=true\n", "2147483647", 0, ""},
        {"lettered file", "Patron=/defs/act/%s(%s).TRAMOVELA\nPatron2=/defs/act/%s(%s)%s.TRAMOVELA\n", "1", 0,
         "TRIVIAL /defs/act/quiz(1)a.TRAMOVELA"},
        {"letter place as %c", "Patron=/defs/act/%s(%s).TRAMOVELA\nPatron2=/defs/act/%s(%s)%c.TRAMOVELA\n", "1", 0,
         "TRIVIAL /defs/act/quiz(1)a.TRAMOVELA"},
        {"missing letter falls back", "Patron=/defs/act/%s(%s).TRAMOVELA\nPatron2=/defs/act/%s(%s)%s.TRAMOVELA\n",
         "1", 2, "TRIVIAL /defs/act/quiz(1).TRAMOVELA"},
        // Patterns are no format strings: any other "%" finds nothing.
        {"other conversion", "Patron=/defs/act/%s(%d).TRAMOVELA\n", "1", 0, ""},
        {"%c where no letter goes", "Patron=/defs/act/%s(%c).TRAMOVELA\n", "1", 0, ""},
        {"too many places", "Patron=/defs/act/%s(%s)%s.TRAMOVELA\n", "1", 0, ""},
        {"no course variable", "Patron=/defs/act/%s(%s).TRAMOVELA\n", nullptr, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nombre);
        Lst->LstVariables.Delete("quiz");
        Lst->LstVariables.Delete("Curso");
        if (c.curso && std::string(c.curso).find_first_not_of("0123456789") == std::string::npos)
            Lst->LstVariables.Set("Curso", std::stoi(c.curso));
        else if (c.curso)
            Lst->LstVariables.Set("Curso", c.curso);
        SetEngineRandomForTests([&c](int, int) { return c.letra; });
        MakeCapitulo(c.tabla);
        Hechas.clear();
        EXPECT_EQ(Pide("RunAct/quiz"), *c.lanzada ? 0 : 1);
        EXPECT_EQ(Hechas, *c.lanzada ? std::vector<std::string>{c.lanzada} : std::vector<std::string>{});
        EXPECT_EQ(Lst->LstVariables.GetString("quiz").str(), c.curso ? "true" : "");
        Lst->EliminarCtrl(Capitulo);
    }
}

TEST_F(CapitulosTest, AnActivityAlreadyDoneOrThatMakesNothingUnpausesAtOnce) {
    Lst->LstVariables.Set("Curso", 1);
    MakeCapitulo("Patron=/defs/act/%s(%s).TRAMOVELA\n");
    Lst->LstVariables.Set("quiz", "true");
    EXPECT_EQ(Pide("RunAct/quiz"), 1);
    EXPECT_EQ(Hijo->Comandos(), std::vector<std::string>{});

    // A file whose kind makes nothing pauses and un-pauses the children in the same call.
    EXPECT_EQ(Pide("RunAct/broken"), 1);
    EXPECT_EQ(Hijo->Comandos(), (std::vector<std::string>{"PauseEngine/true", "PauseEngine/false"}));
    EXPECT_FALSE(Capitulo->IndActividad);
}

TEST_F(CapitulosTest, TheActivityEndUnpausesTheChildrenBeforeTheRequesterIsTold) {
    Lst->LstVariables.Set("Curso", 1);
    MakeCapitulo("Patron=/defs/act/%s(%s).TRAMOVELA\n");
    EXPECT_EQ(Pide("RunAct/quiz"), 0);
    EXPECT_TRUE(Capitulo->IndActividad);
    EXPECT_EQ(Capitulo->NombreActividad.str(), "Activity");
    EXPECT_EQ(Hijo->Comandos(), std::vector<std::string>{"PauseEngine/true"});

    // While it runs the chapter waits.
    Capitulo->Update();
    EXPECT_TRUE(Capitulo->IndActividad);
    EXPECT_TRUE(Pregunta->Mensajes_.empty());

    Lst->EliminarCtrl("Activity");
    ProbeControlador::Traza().clear();
    Capitulo->Update();
    EXPECT_FALSE(Capitulo->IndActividad);
    EXPECT_EQ(ProbeControlador::Traza(), (std::vector<std::string>{"Mensaje Child PauseEngine/false", "Mensaje Asker"}));
    ASSERT_EQ(Pregunta->Mensajes_.size(), 1u);
    EXPECT_EQ(Pregunta->Mensajes_[0].Code, MSG_FINALIZADO);
    EXPECT_EQ(Pregunta->Mensajes_[0].Sender, Capitulo);

    // A requester gone before the end is told nothing.
    Lst->LstVariables.Delete("quiz");
    EXPECT_EQ(Pide("RunAct/quiz"), 0);
    Lst->EliminarCtrl(Pregunta);
    TerminaActividad();
    EXPECT_FALSE(Capitulo->IndActividad);
}

TEST_F(CapitulosTest, PauseEngineLaunchesTheFirstRowWhoseConditionHolds) {
    MakeCapitulo("Act(\"act/quiz(1).TRAMOVELA\")=Level>2\nAct(\"act/quiz(2b).TRAMOVELA\")=Level>1\n"
                 "Act(\"act/quiz(1)a.TRAMOVELA\")=true\n");
    Lst->LstVariables.Set("Level", 2);
    EXPECT_EQ(Pide("PauseEngine/x"), 0);
    EXPECT_EQ(Hechas, std::vector<std::string>{"TRIVIAL defs/act/quiz(2b).TRAMOVELA"});
    // Nothing more while it runs.
    EXPECT_EQ(Pide("PauseEngine/x"), 1);
    EXPECT_EQ(Hechas.size(), 1u);
    TerminaActividad();
    Lst->LstVariables.Set("Level", 3);
    EXPECT_EQ(Pide("PauseEngine"), 0);
    EXPECT_EQ(Hechas.back(), "TRIVIAL defs/act/quiz(1).TRAMOVELA");

    EXPECT_EQ(Pide("Other/x"), 1);
    EXPECT_EQ(Capitulo->Mensajes(MSG_FINALIZADO, 0, Pregunta), 0);
}

// The helper reads the activity's help sentences from the open activity file, then speaks one;
// also when the file makes no activity.
TEST_F(CapitulosTest, TheHelperReadsTheActivityFileThroughItsHandle) {
    Def("[main]\nCtrl=BROKEN\nHelp=hint\n", "act/help.TRAMOVELA");
    MakeCapitulo("");
    ProbeControlador* ayudante = Insert(new ProbeControlador("Helper"));
    Lst->NombreAyudante = "Helper";
    std::string leido;
    ayudante->AlMensaje = [&](ProbeControlador&, const ProbeControlador::SMensaje& m) {
        SCommand comando = SplitCommand(m.Texto.c_str());
        if (!comando.Is("LeeFrasesDeAyuda")) return;
        CIniFile* file = CIniFile::FromHandle(ParseIntPrefix(comando.Args.c_str(), -1));
        leido = file ? file->GetString("main", "Help") : "no file";
    };
    EXPECT_EQ(Capitulo->CtrlActividad("defs/act/help.TRAMOVELA"), nullptr);
    EXPECT_EQ(leido, "hint");
    ASSERT_EQ(ayudante->Mensajes_.size(), 2u);
    EXPECT_EQ(ayudante->Mensajes_[1].Code, MSG_PISTA_DE_ACTIVIDAD);
    EXPECT_EQ(CIniFile::FromHandle(ParseIntPrefix(SplitCommand(ayudante->Comandos()[0].c_str()).Args.c_str())),
              nullptr);
}

// SCRIPT sections are handed to the manager in every frame while enabled: one that waits is not
// handed again until its copy has ended, so it resumes and the stack stays as it is over 30 s of
// game time; one that ends in its frame still runs in (nearly) every frame.
TEST_F(CapitulosTest, ScriptSectionsThatWaitResumeAndTheStackStaysFlat) {
    Def("[main]\nCtrl=CAPITULO\n[Cada]\nCtrl=SCRIPT\nScript(1)=\"Frames=Frames+1\"\n"
        "[Espera]\nCtrl=SCRIPT\nEnabled=Vueltas<1000\nScript(1)=\"Delay(5)\"\nScript(2)=\"Vueltas=Vueltas+1\"\n",
        "chap.TRAMOVELA");
    Capitulo = Insert(new CCtrlCapitulo("defs/chap.TRAMOVELA", "main", nullptr, nullptr));
    EXPECT_EQ(PilaMaxima(Mgr->LstScripts, 240), 2);
    EXPECT_EQ(Lst->LstVariables.Get("Vueltas"), 34);
    EXPECT_EQ(Lst->LstVariables.Get("Frames"), 239 - 35);
}

}  // namespace
