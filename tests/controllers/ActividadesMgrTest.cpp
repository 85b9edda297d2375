/*
 * Checks how CActividadesMgr starts a game from a start file and runs it. The fixture swaps the
 * menu, scene and chapter makers for lambdas that record each call as text and return a probe
 * named by that text. It also swaps the script-manager hook for one that inserts a probe named
 * "MgrScripts". Each test writes start files into the game folder and calls Init, then compares
 * the recorded calls, the list's names, the failure reason, the file search or the update and
 * render results. TearDown restores the makers and clears the hook so later tests get the real
 * ones.
 */
#include "ActividadesMgr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Expresion.h"
#include "GameDirFixture.h"
#include "ProbeControlador.h"

namespace {

// The makers of every kind are probes that note how they were asked; the script manager is a probe
// named "MgrScripts".
class ActividadesMgrTest : public GameDirFixture {
protected:
    // Value-initialized and only passed to Init; no test reads it back.
    SSystem System{};
    std::vector<std::string> Hechos;
    // Copied when the fixture is built, before SetUp overwrites the makers, so TearDown can put
    // the real ones back.
    CActividadesMgr::SFabricas Originales = CActividadesMgr::Fabricas;

    void SetUp() override {
        GameDirFixture::SetUp();
        // The hook inserts its probe before Init makes any activity, so the probe sits at index 0
        // and the first activity at index 1, which the tests that read Controladores[1] rely on.
        CLstControladores::MgrScriptsHooks.Crear = [](CLstControladores& lst) {
            auto* mgr = new ProbeControlador("MgrScripts");
            lst.pMgrScripts = reinterpret_cast<CCtrlMgrScripts*>(mgr);
            lst.InsertarCtrl(mgr);
        };
        // Records the file and section it was asked for, e.g. "Menu(Init.TRAMOVELA,Start)".
        CActividadesMgr::Fabricas.Menu = [this](const char* f, const char* s) {
            return Hecho("Menu(" + std::string(f) + "," + s + ")");
        };
        // The flag shows as 1 or 0, so a scene that only shows under an activity reads as
        // "...,0)".
        CActividadesMgr::Fabricas.Escena = [this](const char* f, const char* s, bool interactiva) {
            return Hecho("Escena(" + std::string(f) + "," + s + "," + (interactiva ? "1" : "0") + ")");
        };
        // Null scene or saved-game names are recorded as "-", so a plain chapter reads
        // "Capitulo(Init.TRAMOVELA,Start,-,-)".
        CActividadesMgr::Fabricas.Capitulo = [this](const char* f, const char* s, const char* escena,
                                                    const char* partida) {
            return Hecho("Capitulo(" + std::string(f) + "," + s + "," + (escena ? escena : "-") + "," +
                         (partida ? partida : "-") + ")");
        };
    }
    void TearDown() override {
        // Reset to empty so no later test keeps inserting probes as the script manager.
        CLstControladores::MgrScriptsHooks = {};
        CActividadesMgr::Fabricas = Originales;
    }

    // The probe gets the same text as its name, so Nombres on the manager's list can be compared
    // against Hechos directly.
    CControlador* Hecho(const std::string& what) {
        Hechos.push_back(what);
        return new ProbeControlador(what.c_str());
    }

    // Walks the list in order and skips empty slots, so the result shows only the controllers
    // still present.
    static std::vector<std::string> Nombres(const CActividadesMgr& mgr) {
        std::vector<std::string> names;
        const CLstControladores& lst = mgr.LstControladores;
        for (int i = 0; i < lst.NumControladores; i++)
            if (lst.Controladores[i]) names.push_back(lst.Controladores[i]->Nombre.str());
        return names;
    }
};

TEST_F(ActividadesMgrTest, EachKindMakesItsFirstActivityAfterTheScriptManager) {
    struct Case {
        const char* main;  // the main section's keys
        std::vector<std::string> made;
    };
    // The expected calls per keyword. For example, "Ctrl=ESCENA" with a chapter makes a chapter
    // whose scene argument is the start file itself, and a SavedMatch also passes the start file
    // as the saved game.
    const Case cases[] = {
        {"Ctrl=menu", {"Menu(Init.TRAMOVELA,Start)"}},
        {"Ctrl=CAPITULO\nChapter=x.TRAMOVELA", {"Capitulo(Init.TRAMOVELA,Start,-,-)"}},
        {"Ctrl=Escena", {"Escena(Init.TRAMOVELA,Start,1)"}},
        // No language folder is set yet, so no candidate exists and the last one is taken.
        {"Ctrl=ESCENA\nChapter=c.TRAMOVELA",
         {"Capitulo(aventura/(F)/c.TRAMOVELA,aventura/(F)/c.TRAMOVELA,Init.TRAMOVELA,-)"}},
        // A saved game's names are used as written.
        {"Ctrl=SavedMatch\nScene=scene.TRAMOVELA\nChapter=c.TRAMOVELA",
         {"Capitulo(c.TRAMOVELA,c.TRAMOVELA,scene.TRAMOVELA,Init.TRAMOVELA)"}},
        {"Ctrl=SAVEDMATCH\nScene=scene.TRAMOVELA", {"Escena(scene.TRAMOVELA,Room,1)"}},
        {"Ctrl=D&D\nChapter=c.TRAMOVELA", {"Capitulo(aventura/(F)/c.TRAMOVELA,aventura/(F)/c.TRAMOVELA,Init.TRAMOVELA,-)"}},
    };
    // Scene and chapter files are written once; only the start file changes between cases.
    Write("scene.TRAMOVELA", "[FILEINFO]\nMain=Room\n[Room]\nCtrl=ESCENA\n");
    Write("c.TRAMOVELA", "[FILEINFO]\nMain=C\n[C]\nCtrl=CAPITULO\n");
    for (const Case& c : cases) {
        Write("Init.TRAMOVELA", std::string("[FILEINFO]\nMain=Start\n[Start]\n") + c.main + "\n");
        Hechos.clear();
        // A new manager for each case, so no controller from one case is left in the next.
        CActividadesMgr mgr;
        ASSERT_TRUE(mgr.Init(&System, "Init.TRAMOVELA")) << c.main << ": " << mgr.FailureReason();
        EXPECT_EQ(Hechos, c.made) << c.main;
        // The expected list is the script manager followed by what the makers made, in the same
        // order.
        std::vector<std::string> names = {"MgrScripts"};
        names.insert(names.end(), c.made.begin(), c.made.end());
        EXPECT_EQ(Nombres(mgr), names) << c.main;
        EXPECT_TRUE(mgr.IndInicializado && mgr.IndRender);
        // The activity at index 1 must come out of Init already initialized, not wait for the
        // first update.
        EXPECT_TRUE(mgr.LstControladores.Controladores[1]->IndInicializado);
    }
}

// An activity keyword runs inside a chapter over a scene that only shows; the chapter comes from
// the scene file's main section, beside the scene file, when the start file names none.
TEST_F(ActividadesMgrTest, AnActivityStartsInsideTheChapterOfItsScene) {
    // Sets language 0 to "es", so file candidates are searched under resources/es.
    Mgr.SetIdioma(0, "'es'");
    Write("resources/es/Init.TRAMOVELA", "[FILEINFO]\nMain=Quiz\n[Quiz]\nCtrl=TRIVIAL\nScene=s.TRAMOVELA\n");
    Write("resources/es/aventura/(1)/s.TRAMOVELA", "[FILEINFO]\nMain=S\n[S]\nChapter=c.TRAMOVELA\n");
    CActividadesMgr mgr;
    ASSERT_TRUE(mgr.Init(&System, "Init.TRAMOVELA")) << mgr.FailureReason();
    // The scene is made first and non-interactive (0), then the chapter found from the scene
    // file's main section, with the start file as its scene argument.
    const std::vector<std::string> made = {
        "Escena(aventura/(1)/s.TRAMOVELA,aventura/(1)/s.TRAMOVELA,0)",
        "Capitulo(aventura/(1)/c.TRAMOVELA,aventura/(1)/c.TRAMOVELA,Init.TRAMOVELA,-)",
    };
    EXPECT_EQ(Hechos, made);
    EXPECT_EQ(Nombres(mgr), (std::vector<std::string>{"MgrScripts", made[0], made[1]}));
}

// Candidates are tried in order and the first existing file wins; a name found nowhere, like
// none.TRAMOVELA, falls back to the aventura/(F) folder.
TEST_F(ActividadesMgrTest, FileSearchCandidates) {
    Mgr.SetIdioma(0, "'es'");
    Write("resources/es/top.TRAMOVELA", "x");
    Write("resources/es/aventura/top.TRAMOVELA", "x");
    Write("resources/es/aventura/(1)/one.TRAMOVELA", "x");
    Write("resources/es/aventura/(F)/f.TRAMOVELA", "x");
    Write("resources/es/menus/near.TRAMOVELA", "x");
    Write("resources/es/aventura/near.TRAMOVELA", "x");
    struct Case { const char* start; const char* name; const char* found; };
    const Case cases[] = {
        // The first candidate is built from the start file's whole name when it has no folder.
        {"Init.TRAMOVELA", "top.TRAMOVELA", "aventura/top.TRAMOVELA"},
        {"Init.TRAMOVELA", "one.TRAMOVELA", "aventura/(1)/one.TRAMOVELA"},
        {"Init.TRAMOVELA", "f.TRAMOVELA", "aventura/(F)/f.TRAMOVELA"},
        {"Init.TRAMOVELA", "none.TRAMOVELA", "aventura/(F)/none.TRAMOVELA"},
        {"menus/Init.TRAMOVELA", "near.TRAMOVELA", "menus/near.TRAMOVELA"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(CActividadesMgr::BuscarFichero(c.start, c.name).c_str(), c.found) << c.name;
}

// Each case pairs a start file with the cause Init must report and the controllers it leaves
// behind.
TEST_F(ActividadesMgrTest, StartUpFailuresNameTheirCause) {
    struct Case {
        const char* startFile;  // null: no start file
        const char* reason;
        std::vector<std::string> left;  // controllers in the list after the failure
    };
    const Case cases[] = {
        {nullptr, "start file not found: Init.TRAMOVELA", {}},
        {"[FILEINFO]\nOther=x\n", "no \"Main\" in section FILEINFO", {}},
        {"[FILEINFO]\nMain=Start\n[Start]\nScene=x\n", "no \"Ctrl\" in section Start", {}},
        {"[FILEINFO]\nMain=Start\n[Start]\nCtrl=TOPOS\n", "\"TOPOS\" needs a \"Scene\" or \"Chapter\"",
         {"MgrScripts"}},
        // The scene made on the way stays until the manager is released.
        {"[FILEINFO]\nMain=Start\n[Start]\nCtrl=TOPOS\nScene=s.TRAMOVELA\n", "needs a \"Scene\" or \"Chapter\"",
         {"MgrScripts", "Escena(aventura/(F)/s.TRAMOVELA,aventura/(F)/s.TRAMOVELA,0)"}},
        {"[FILEINFO]\nMain=Start\n[Start]\nCtrl=SAVEDMATCH\nScene=nowhere.TRAMOVELA\n",
         "scene has no \"Main\": nowhere.TRAMOVELA", {"MgrScripts"}},
        // A saved game resumes only with a chapter: any other file's sections would run as the
        // chapter's own.
        {"[FILEINFO]\nMain=Start\n[Start]\nCtrl=SAVEDMATCH\nScene=scene.TRAMOVELA\nChapter=scene.TRAMOVELA\n",
         "the saved game Init.TRAMOVELA is not resumed: its \"Chapter\" scene.TRAMOVELA is a ESCENA file, not a chapter",
         {"MgrScripts"}},
        {"[FILEINFO]\nMain=Start\n[Start]\nCtrl=SAVEDMATCH\nScene=scene.TRAMOVELA\nChapter=gone.TRAMOVELA\n",
         "not resumed: its chapter file is missing: gone.TRAMOVELA", {"MgrScripts"}},
    };
    Write("scene.TRAMOVELA", "[FILEINFO]\nMain=Room\n[Room]\nCtrl=ESCENA\n");
    for (const Case& c : cases) {
        // Removes the previous case's file, so the null case really has no start file.
        std::filesystem::remove(Dir / "Init.TRAMOVELA");
        if (c.startFile) Write("Init.TRAMOVELA", c.startFile);
        CActividadesMgr mgr;
        EXPECT_FALSE(mgr.Init(&System, "Init.TRAMOVELA"));
        EXPECT_NE(mgr.FailureReason().find(c.reason), std::string::npos) << mgr.FailureReason();
        // The reason must fit on one line.
        EXPECT_EQ(mgr.FailureReason().find('\n'), std::string::npos);
        EXPECT_EQ(Nombres(mgr), c.left) << c.reason;
        EXPECT_FALSE(mgr.IndInicializado);
        // Release must empty the list, including the scene a failed Init left.
        mgr.Release();
        EXPECT_EQ(mgr.LstControladores.NumControladores, 0);
    }
}

// Kinds without a maker make nothing, and say which maker is missing.
TEST_F(ActividadesMgrTest, AKindWithoutAMakerFailsClearly) {
    // Every maker is emptied; TearDown restores them from Originales.
    CActividadesMgr::Fabricas = {};
    struct Case { const char* ctrl; const char* reason; };
    const Case cases[] = {
        {"MENU", "no maker of menus for Init.TRAMOVELA"},
        {"ESCENA", "no maker of scenes for Init.TRAMOVELA"},
        {"CAPITULO", "no maker of chapters for Init.TRAMOVELA"},
        {"TRIVIAL\nChapter=c.TRAMOVELA", "no maker of chapters for aventura/(F)/c.TRAMOVELA"},
    };
    for (const Case& c : cases) {
        Write("Init.TRAMOVELA", std::string("[FILEINFO]\nMain=Start\n[Start]\nCtrl=") + c.ctrl + "\n");
        CActividadesMgr mgr;
        EXPECT_FALSE(mgr.Init(&System, "Init.TRAMOVELA"));
        EXPECT_NE(mgr.FailureReason().find(c.reason), std::string::npos) << mgr.FailureReason();
    }
}

// Update returns 0 while the activity keeps running and 1 once it reports CTRL_EXIT; Render
// returns 1 and passes render level 0 to the activity.
TEST_F(ActividadesMgrTest, RunsThePassesOfItsListAndPointsExpressionsAtIt) {
    Write("Init.TRAMOVELA", "[FILEINFO]\nMain=Start\n[Start]\nCtrl=MENU\n");
    CActividadesMgr mgr;
    ASSERT_TRUE(mgr.Init(&System, "Init.TRAMOVELA"));
    auto* menu = static_cast<ProbeControlador*>(mgr.LstControladores.Controladores[1]);

    // Evaluate sees this variable only because Init pointed CExpresion::Context at the manager's
    // list.
    mgr.LstControladores.LstVariables.Set("Lives", 3);
    EXPECT_EQ(CExpresion::Evaluate("Lives+1"), 4);
    EXPECT_EQ(CExpresion::Evaluate("CajaTexto.IsEmpty"), 1);  // no text box: nothing waits for a click

    EXPECT_EQ(mgr.Update(0.125f, nullptr), 0);
    EXPECT_EQ(mgr.Render(), 1);
    EXPECT_EQ(menu->NumUpdate, 1);
    EXPECT_EQ(menu->NumPreRender, 1);
    EXPECT_EQ(menu->Renders, std::vector<int>{0});

    // The probe returns this on its next Update, and the manager passes it on as 1.
    menu->Resultados.push_back(CTRL_EXIT);
    EXPECT_EQ(mgr.Update(0.125f, nullptr), 1);

    mgr.Release();
    EXPECT_EQ(CExpresion::Context.LstVariables, nullptr);  // nothing points into a released list
}

}  // namespace
