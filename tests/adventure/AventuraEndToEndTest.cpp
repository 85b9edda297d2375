// Adventure start-ups run by the real engine program on the fixture game tests/games/adventure:
// each case's start file picks the first activity; the scenes' "autorun" scripts (and the
// chapter's armed "autorun" section) save the checkpoint and end the program, so what they saved
// tells which chapter, scene and variables the game started with.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "EndToEnd.h"

namespace {

// The section without its date (it is checked elsewhere).
std::string Seccion(const std::string& saved, const std::string& nombre) {
    return SavedSection(saved, nombre, "Date=");
}

const char* const CABECERA = "Ctrl=SavedMatch LevelText=1 Img(default)=INFILE(IMAGES,Image1) ";
const char* const VARIABLES_DE_ESCENA = "SceneBrightness=100 zzzIndModExeCount=0 ExeCount=0";

class AventuraEndToEnd : public ::testing::Test {
protected:
    FixtureGame Game{std::string("adventure_") + ::testing::UnitTest::GetInstance()->current_test_info()->name()};

    void SetUp() override { Game.Copy(std::string(ENGINE_TEST_GAMES_DIR) + "/adventure", "."); }

    void Arranca(const std::string& inicio, int estado = 0, const std::string& avisos = "") {
        Game.Write("Init.TRAMOVELA", inicio);
        EngineRun run = Game.Run(30.0);
        ASSERT_FALSE(run.TimedOut);
        ASSERT_EQ(run.Status, estado) << run.Stderr;
        if (estado == 0) {
            EXPECT_EQ(run.Stderr, avisos);
        }
        Stderr = run.Stderr;
    }

    std::string Stderr;
};

const char* const ESCENA_QUE_GUARDA =
    "[autorun]\nCtrl=SCRIPT\nScript(1)=\"Match.Save(game.sav)\"\nScript(2)=\"exit\"\n";

struct StartKindCase {
    const char* nombre;
    std::string inicio;
    std::string guardadoPrevio;  // saved/Init.TRAMOVELA, when the case has one
    std::string partida;         // SAVED_MATCH after the header
    std::string variables;
    std::string avisos = "";  // lines on stderr
};
void PrintTo(const StartKindCase& c, std::ostream* out) { *out << c.nombre; }

std::vector<StartKindCase> StartKindCases() {
    const std::string savedMatch =
        "[FILEINFO]\nMain=SAVED_MATCH\n[SAVED_MATCH]\nCtrl=SavedMatch\nChapter=aventura/chap.TRAMOVELA\n"
        "Scene=aventura/room.TRAMOVELA\n[VARIABLES]\nPoints=4\n";
    const std::vector<StartKindCase> cases = {
        // The chapter's AutoRun runs before the scene's "autorun" takes the checkpoint.
        {"CAPITULO",
         "[FILEINFO]\nMain=Start\n[Start]\nCtrl=CAPITULO\nMainScene=/aventura/room.TRAMOVELA\n"
         "Script.AutoRun(1)=\"Trace=Trace+1\"\n",
         "", "Chapter=Init.TRAMOVELA Scene=aventura/room.TRAMOVELA", std::string(VARIABLES_DE_ESCENA) + " Trace=1"},
        // No script ran before the checkpoint.
        {"ESCENA alone", std::string("[FILEINFO]\nMain=Start\n[Start]\nCtrl=ESCENA\n") + ESCENA_QUE_GUARDA, "",
         "Scene=Init.TRAMOVELA", "SceneBrightness=100"},
        // The chapter is found by the start-file search and takes the start file as its main scene.
        {"ESCENA with a chapter",
         std::string("[FILEINFO]\nMain=Start\n[Start]\nCtrl=escena\nChapter=chap.TRAMOVELA\n") + ESCENA_QUE_GUARDA, "",
         "Chapter=aventura/(F)/chap.TRAMOVELA Scene=Init.TRAMOVELA", std::string(VARIABLES_DE_ESCENA) + " Trace=1"},
        // The variables come from the saved-files folder's file of the start file's name.
        {"SAVEDMATCH", savedMatch, "[FILEINFO]\nMain=SAVED_MATCH\n[VARIABLES]\nPoints=9\n",
         "Chapter=aventura/chap.TRAMOVELA Scene=aventura/room.TRAMOVELA",
         std::string("Points=9 ") + VARIABLES_DE_ESCENA + " Trace=1"},
        {"SAVEDMATCH without its saved file", savedMatch, "",
         "Chapter=aventura/chap.TRAMOVELA Scene=aventura/room.TRAMOVELA", std::string(VARIABLES_DE_ESCENA) + " Trace=1",
         "engine: warning: saved game Init.TRAMOVELA cannot be read from the saved folder; chapter "
         "aventura/chap.TRAMOVELA starts without its state\n"},
        // A chapter inserted by a menu's script clears the script manager and starts afresh.
        {"inserted by a script",
         "[FILEINFO]\nMain=Start\n[Start]\nCtrl=MENU\nScript.AutoRun(1)=\"Before=1\"\n"
         "Script.AutoRun(2)=\"this.InsertarCtrlFromIniFile(/aventura/chap.TRAMOVELA)\"\n"
         "Script.AutoRun(3)=\"After=1\"\n",
         "", "Chapter=aventura/chap.TRAMOVELA Scene=aventura/room.TRAMOVELA",
         "zzzIndModExeCount=0 ExeCount=0 Before=1 SceneBrightness=100 Trace=1"},
    };
    return cases;
}

class AventuraStartKind : public AventuraEndToEnd, public ::testing::WithParamInterface<StartKindCase> {};

TEST_P(AventuraStartKind, StartsItsChapterAndScene) {
    const StartKindCase& c = GetParam();
    Game.Write("saved/game.sav", "");
    std::remove(Game.PathOf("saved/Init.TRAMOVELA").c_str());
    if (!c.guardadoPrevio.empty()) Game.Write("saved/Init.TRAMOVELA", c.guardadoPrevio);
    Arranca(c.inicio, 0, c.avisos);
    std::string saved = Game.Read("saved/game.sav");
    EXPECT_EQ(Seccion(saved, "SAVED_MATCH"), CABECERA + c.partida) << saved;
    EXPECT_EQ(Seccion(saved, "VARIABLES"), c.variables) << saved;
}

INSTANTIATE_TEST_SUITE_P(EachStartKind, AventuraStartKind, ::testing::ValuesIn(StartKindCases()),
                         [](const ::testing::TestParamInfo<StartKindCase>& info) { return AsTestName(info.param.nombre); });

// A saved game written by a chapter's scene and inserted again by a script resumes the same
// chapter and scene with the saved variables.
TEST_F(AventuraEndToEnd, ASavedGameResumesItsChapterSceneAndVariables) {
    Arranca("[FILEINFO]\nMain=Start\n[Start]\nCtrl=MENU\n"
            "Script.AutoRun(1)=\"this.InsertarCtrlFromIniFile(/aventura/chap.TRAMOVELA)\"\n");
    std::string primera = Game.Read("saved/game.sav");
    ASSERT_EQ(Seccion(primera, "VARIABLES"), "zzzIndModExeCount=0 ExeCount=0 SceneBrightness=100 Trace=1");

    Arranca("[FILEINFO]\nMain=Start\n[Start]\nCtrl=MENU\nScript.AutoRun(1)=\"Resumed=1\"\n"
            "Script.AutoRun(2)=\"this.InsertarCtrlFromIniFile(game.sav,SavedFile)\"\n");
    std::string segunda = Game.Read("saved/game.sav");
    EXPECT_EQ(Seccion(segunda, "SAVED_MATCH"), Seccion(primera, "SAVED_MATCH"));
    // Trace was 1 in the saved game; the chapter's AutoRun made it 2.
    EXPECT_EQ(Seccion(segunda, "VARIABLES"), "zzzIndModExeCount=0 ExeCount=0 Resumed=1 SceneBrightness=100 Trace=2");
}

// A game played on scenes alone saves no chapter: inserted by a script, its saved game brings
// back the saved scene and variables.
TEST_F(AventuraEndToEnd, ASavedGameWithoutAChapterResumesItsSceneAndVariables) {
    for (const char* capitulo : {"", "Chapter=\n"}) {
        SCOPED_TRACE(capitulo);
        Game.Write("saved/escenas.sav", std::string("[FILEINFO]\nMain=SAVED_MATCH\n[SAVED_MATCH]\nCtrl=SavedMatch\n") +
                                            capitulo + "Scene=aventura/room.TRAMOVELA\n[VARIABLES]\nPoints=4\n");
        Arranca("[FILEINFO]\nMain=Start\n[Start]\nCtrl=MENU\nScript.AutoRun(1)=\"Resumed=1\"\n"
                "Script.AutoRun(2)=\"this.InsertarCtrlFromIniFile(escenas.sav,SavedFile)\"\n"
                "Script.AutoRun(3)=\"exit\"\n");
        std::string saved = Game.Read("saved/game.sav");
        EXPECT_EQ(Seccion(saved, "SAVED_MATCH"), std::string(CABECERA) + "Chapter= Scene=aventura/room.TRAMOVELA");
        EXPECT_EQ(Seccion(saved, "VARIABLES"), "zzzIndModExeCount=0 ExeCount=0 Resumed=1 Points=4 SceneBrightness=100");
        std::remove(Game.PathOf("saved/game.sav").c_str());
    }
}

// A saved game whose "Chapter" is a scene would run the scene's scripts as the chapter's own: it
// is not resumed. The start-up ends naming why; a script that inserts it goes on where it is.
TEST_F(AventuraEndToEnd, ASavedGameWhoseChapterIsASceneIsNotResumed) {
    const std::string partida = "[FILEINFO]\nMain=SAVED_MATCH\n[SAVED_MATCH]\nCtrl=SavedMatch\n"
                                "Chapter=aventura/room.TRAMOVELA\nScene=aventura/room.TRAMOVELA\n";
    const std::string porque = " is not resumed: its \"Chapter\" aventura/room.TRAMOVELA is a ESCENA file, not a chapter\n";
    Arranca(partida, 1);
    EXPECT_EQ(Stderr, "engine: the saved game Init.TRAMOVELA" + porque);

    Game.Write("saved/mala.sav", partida);
    Game.Write("Init.TRAMOVELA", "[FILEINFO]\nMain=Start\n[Start]\nCtrl=MENU\n"
                                 "Script.AutoRun(1)=\"this.InsertarCtrlFromIniFile(mala.sav,SavedFile)\"\n"
                                 "Script.AutoRun(2)=\"Config.Save(after.cfg)\"\nScript.AutoRun(3)=\"exit\"\n");
    EngineRun run = Game.Run(30.0);
    ASSERT_FALSE(run.TimedOut);
    EXPECT_EQ(run.Status, 0);
    EXPECT_EQ(run.Stderr, "engine: warning: script Start.Start.AutoRun: the saved game mala.sav" + porque);
    EXPECT_TRUE(Game.Exists("saved/after.cfg"));
    EXPECT_FALSE(Game.Exists("saved/game.sav"));  // the room's "autorun" never ran
}

TEST_F(AventuraEndToEnd, SceneGoToChangesTheSceneWithOrWithoutItsAutorun) {
    Arranca("[FILEINFO]\nMain=Start\n[Start]\nCtrl=CAPITULO\nMainScene=/aventura/hall.TRAMOVELA\n");
    std::string saved = Game.Read("saved/room2.sav");
    EXPECT_EQ(Seccion(saved, "SAVED_MATCH"), std::string(CABECERA) + "Chapter=Init.TRAMOVELA Scene=aventura/room2.TRAMOVELA");
    EXPECT_EQ(Seccion(saved, "VARIABLES"), std::string(VARIABLES_DE_ESCENA) + " LastScene=Hall");

    // "false": the attic's "autorun" does not run; the chapter's armed section saves instead.
    Arranca("[FILEINFO]\nMain=Start\n[Start]\nCtrl=CAPITULO\nMainScene=/aventura/porch.TRAMOVELA\n"
            "[autorun]\nCtrl=SCRIPT\nEnabled=Armed==1\nScript(1)=\"Armed=0\"\nScript(2)=\"Match.Save(armed.sav)\"\n"
            "Script(3)=\"exit\"\n");
    saved = Game.Read("saved/armed.sav");
    EXPECT_EQ(Seccion(saved, "SAVED_MATCH"), std::string(CABECERA) + "Chapter=Init.TRAMOVELA Scene=aventura/attic.TRAMOVELA");
    EXPECT_EQ(Seccion(saved, "VARIABLES"), std::string(VARIABLES_DE_ESCENA) + " LastScene=Porch Armed=1");
}

// Only a chapter that cannot be read stops the start-up.
TEST_F(AventuraEndToEnd, StartUpsThatMakeNoActivityNameWhatIsMissing) {
    struct Case {
        std::string inicio;
        std::string mensaje;
    };
    const Case cases[] = {
        {"[FILEINFO]\nMain=Start\n[Start]\nCtrl=ESCENA\nChapter=missing.TRAMOVELA\n",
         "engine: chapter file not found or without \"Main\": aventura/(F)/missing.TRAMOVELA\n"},
        {"[FILEINFO]\nMain=Start\n[Start]\nCtrl=NOSUCHGAME\nChapter=missing.TRAMOVELA\n",
         "engine: chapter file not found or without \"Main\": aventura/(F)/missing.TRAMOVELA\n"},
    };
    for (const Case& c : cases) {
        Arranca(c.inicio, 1);
        EXPECT_EQ(Stderr, c.mensaje);
    }
}

// A chapter whose main scene is a file that makes neither a scene nor an activity (a menu, a kind
// no maker makes) runs without a main scene: its AutoRun arms the checkpoint that saves and exits.
TEST_F(AventuraEndToEnd, AChapterWhoseMainSceneMakesNothingRunsWithoutIt) {
    const std::string armado =
        "Script.AutoRun(1)=\"Armed=1\"\n"
        "[autorun]\nCtrl=SCRIPT\nEnabled=Armed==1\nScript(1)=\"Armed=0\"\nScript(2)=\"Match.Save(game.sav)\"\n"
        "Script(3)=\"exit\"\n";
    Game.Write("aventura/menu.TRAMOVELA", "[FILEINFO]\nMain=Menu\n[Menu]\nCtrl=MENU\n");
    Game.Write("aventura/(F)/chap.TRAMOVELA", "[FILEINFO]\nMain=Chap\n[Chap]\nCtrl=CAPITULO\n" + armado);
    struct Case {
        const char* nombre;
        std::string inicio;
        std::string capitulo;
        std::string aviso;  // the log line on stderr, after "engine: warning: "
    };
    const Case cases[] = {
        {"a menu", "[FILEINFO]\nMain=Start\n[Start]\nCtrl=CAPITULO\nMainScene=/aventura/menu.TRAMOVELA\n" + armado,
         "Init.TRAMOVELA", "Init.TRAMOVELA: MainScene aventura/menu.TRAMOVELA has Ctrl=MENU"},
        {"an unknown kind", "[FILEINFO]\nMain=Start\n[Start]\nCtrl=CAPITULO\nMainScene=/aventura/quiz.TRAMOVELA\n" + armado,
         "Init.TRAMOVELA", "Init.TRAMOVELA: MainScene aventura/quiz.TRAMOVELA has Ctrl=NOSUCHGAME"},
        // The chapter takes the start file itself as its main scene.
        {"a start file of an unknown kind", "[FILEINFO]\nMain=Start\n[Start]\nCtrl=NOSUCHGAME\nChapter=chap.TRAMOVELA\n",
         "aventura/(F)/chap.TRAMOVELA", "aventura/(F)/chap.TRAMOVELA: MainScene Init.TRAMOVELA has Ctrl=NOSUCHGAME"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nombre);
        Game.Write("saved/game.sav", "");
        Arranca(c.inicio, 0,
                "engine: warning: " + c.aviso + ", which makes neither a scene nor an activity; the chapter shows no scene\n");
        std::string saved = Game.Read("saved/game.sav");
        EXPECT_EQ(Seccion(saved, "SAVED_MATCH"), CABECERA + ("Chapter=" + c.capitulo)) << saved;
        EXPECT_EQ(Seccion(saved, "VARIABLES"), "zzzIndModExeCount=0 ExeCount=0 Armed=1") << saved;
    }
}

}  // namespace

// Dialogues run by a scene's script end by themselves where nothing is to be said: a dialogue of
// no lines, a dialogue whose line for next time is said alone, and a single line, while no text
// box exists. The script goes on after each and carries what it counted out in the sound volume
// of a settings file.
TEST(DialogosEndToEnd, DialoguesWithNothingToClickEndAndTheScriptGoesOn) {
    FixtureGame game("adventure_dialogues");
    game.Copy(std::string(ENGINE_TEST_GAMES_DIR) + "/adventure", ".");
    game.Write("Init.TRAMOVELA",
               "[FILEINFO]\nMain=Start\n[Start]\nCtrl=ESCENA\n"
               "[autorun]\nCtrl=SCRIPT\nScript(1)=\"Dlg_G_1=5\"\n"
               "Script(2)=\"Dialogo.new(Z,9)\"\nScript(3)=\"Dialogo.Wait(1)\"\nScript(4)=\"First=1\"\n"
               "Script(5)=\"Dialogo.new(G,1)\"\nScript(6)=\"Dialogo.Wait(1)\"\nScript(7)=\"Second=20\"\n"
               "Script(8)=\"Dialogo.Talk(Player,%C1%)\"\nScript(9)=\"Dialogo.Wait(1)\"\nScript(10)=\"Third=300\"\n"
               "Script(11)=\"SoundSystem.SetVolume(100+First+Second+Third)\"\nScript(12)=\"Config.Save(result.cfg)\"\n"
               "Script(13)=\"exit\"\n");
    EngineRun run = game.Run(30.0);
    ASSERT_FALSE(run.TimedOut);
    ASSERT_EQ(run.Status, 0) << run.Stderr;
    EXPECT_NE(game.Read("saved/result.cfg").find("[Sound]\nVolume=421\n"), std::string::npos) << game.Read("saved/result.cfg");
}
