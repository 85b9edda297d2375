// An author's mistake the engine cannot run as meant, one per run of the real engine program on a
// small game: the mistake is one line on stderr and in the log file (a note: in the file only).
// Activities run inside a chapter with a text box; their pictures, sounds and font are real.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "EndToEnd.h"
#include "Log.h"

namespace {

// One authoring mistake. Start is the text of Init.TRAMOVELA. Line is the exact text the log must
// hold. Note marks a line that goes to the log file only. Files are written into the game after
// the shared fonts, sounds and picture.
struct Fallo {
    const char* Name;
    std::string Start;  // Init.TRAMOVELA
    std::string Line;   // without its kind, as the log file holds it after "warning: " or "note: "
    bool Note = false;
    std::vector<std::pair<std::string, std::string>> Files = {};  // more files of the game: name, content
};

// gtest prints a parameter through this hook. Printing only the name keeps a failure message from
// dumping the whole game text.
void PrintTo(const Fallo& f, std::ostream* os) { *os << f.Name; }

// Numbers the script lines from 1; for example {"a", "b"} gives Script.AutoRun(1)="a" and
// Script.AutoRun(2)="b", each on its own line.
std::string AutoRun(const std::vector<std::string>& lines) {
    std::string keys;
    int n = 1;
    for (const std::string& line : lines) keys += "Script.AutoRun(" + std::to_string(n++) + ")=\"" + line + "\"\n";
    return keys;
}

// A menu whose AutoRun runs the lines and ends the program.
std::string Menu(std::vector<std::string> lines, const std::string& sections = "") {
    // exit goes last so the engine quits after the case's own lines. The vector is taken by value,
    // so the caller's list is left unchanged.
    lines.push_back("exit");
    return "[FILEINFO]\nMain=Start\n[Start]\nCtrl=MENU\n" + AutoRun(lines) + sections;
}

// A menu that takes the language folder xx (where the activities, their sounds and the font lie)
// and inserts chapter.TRAMOVELA, which launches the activity "a" and ends the program once it has
// ended (an activity that never ends is ended by the test).
const std::string CON_ACTIVIDAD =
    Menu({"MgrRecursos.SetIdioma(0,'xx')", "MgrRecursos.SetIdioma(1,'xx')", "InsertCtrlFromIniFile(/chapter.TRAMOVELA)"});
// The chapter runs activity a and then exits. [CAJA TEXTO] is the text box with the copied font.
// options_without_question_box passes a copy of this chapter without that section.
const std::string CAPITULO = "[FILEINFO]\nMain=Chap\n[Chap]\nCtrl=CAPITULO\n" +
                             AutoRun({"Chapter.RunAct(a)", "exit"}) +
                             "[CAJA TEXTO]\nCtrl=CAJATEXTO\nFont=F(/fonts/comic.ttf)\n"
                             "[Cursos]\nCtrl=LSTACTIVIDADES\nVariable=Curso\n[VARIABLES]\nCurso=1\n";
// Gives a section its default picture: the tiny PNG the test copies to resources/xx/p.png.
const char* const PICTURE = "Banco(default)=/p.png\n";

// The activity file a(1).TRAMOVELA: main section [A] of that kind, then the rest.
Fallo Actividad(const char* name, const char* kind, const std::string& body, const std::string& line,
                const std::string& capitulo = CAPITULO) {
    // Line is the activity file's path followed by the case's text, which starts with ", section".
    // For example, body "Posicion0=10,10\n" with kind D&D gives
    // "[FILEINFO]\nMain=A\n[A]\nCtrl=D&D\nPosicion0=10,10\n".
    return {name, CON_ACTIVIDAD, "actividades/a(1).TRAMOVELA" + line, false,
            {{"resources/xx/chapter.TRAMOVELA", capitulo},
             {"resources/xx/actividades/a(1).TRAMOVELA",
              "[FILEINFO]\nMain=A\n[A]\nCtrl=" + std::string(kind) + "\n" + body}}};
}

// Sixteen cards with a picture, less those named.
std::string Cartas(const std::vector<int>& sin = {}) {
    // %02i gives CARTA_00 to CARTA_15. Cartas({3, 12}) leaves out CARTA_03 and CARTA_12 and keeps
    // 14 sections, the two that cards_without_sections names.
    std::string cartas;
    for (int k = 0; k < 16; k++) {
        bool falta = false;
        for (int s : sin) falta = falta || s == k;
        char nombre[16];
        snprintf(nombre, sizeof nombre, "CARTA_%02i", k);
        if (!falta) cartas += std::string("[") + nombre + "]\n" + PICTURE;
    }
    return cartas;
}

// The keys a TRIVIAL activity needs besides its sections: squares 0 and 1 and one question with
// three answers. Cases built on them each lack only the piece under test.
const std::string QUIZ_KEYS = "Casilla(0)=(10,10)\nCasilla(1)=(50,10)\nPregunta=\"q\",\"a\",\"b\",\"c\"\n";
// A mole with a Pos key and a picture; moles_without_moles keeps [TOPO1] but drops its Pos.
const std::string MOLE = std::string("[TOPO1]\nPos=(10,10,0)\n") + PICTURE;
const std::string HAMMER = std::string("[CURSORTOPO]\n") + PICTURE;

// A chapter with a player and the main scene aventura/scene.TRAMOVELA, whose autorun script follows.
const std::string CON_ESCENA = "[FILEINFO]\nMain=Chap\n[Chap]\nCtrl=CAPITULO\nMainScene=/aventura/scene.TRAMOVELA\n"
                               "[Lumo]\nCtrl=PLAYER\n";
// [autorun] is the last section, so a Script(1) key appended by a case lands in that script.
const std::string ESCENA = "[FILEINFO]\nMain=Sc\n[Sc]\nCtrl=ESCENA\n[autorun]\nCtrl=SCRIPT\n";

// Each entry becomes one test, named by Name through the generator below. Names must therefore be
// unique and use only letters, digits and underscores.
const Fallo FALLOS[] = {
    // Activities with nothing to play.
    Actividad("dnd_without_objects", "D&D", std::string("Posicion0=10,10\n[OBJETO0]\n") + PICTURE,
              ", section [A]: the D&D activity has no object (no section OBJETO0 or OBJETO1 with a Cesta key); it "
              "ends after 1 s with nothing to play"),
    Actividad("dnd_basket_of_another_kind", "D&D",
              std::string("Posicion0=10,10\n[OBJETO0]\nCesta=Box\n") + PICTURE + "[Box]\nCtrl=BASKET\n",
              ", section [A]: the D&D activity has no basket (no section with Ctrl=CESTA and no key Cesta0 or Cesta1 "
              "with x,y,width,height); section [Box] has Ctrl=BASKET; no object can be placed, so it never ends by "
              "itself"),
    Actividad("dnd_object_of_no_basket", "D&D",
              std::string("Posicion0=10,10\nCesta0=0,0,50,50\n[OBJETO0]\nCesta=Box\n") + PICTURE,
              ", section [OBJETO0]: Cesta=Box names no basket of the D&D activity (a basket is a section with "
              "Ctrl=CESTA, named by its section, or a key Cesta0, Cesta1, ... of [A], named by its number); the "
              "object can never be placed, so the activity never ends by itself"),
    Actividad("dnd_object_without_picture", "D&D", "Posicion0=10,10\nCesta0=0,0,50,50\n[OBJETO0]\nCesta=0\n",
              ", section [OBJETO0]: this piece of the D&D activity has no picture (no Banco or Img key), so it "
              "cannot be seen or taken"),
    Actividad("cards_without_questions", "CARTAS", "Pregunta1=Fish\n" + Cartas(),
              ", section [A]: the CARTAS activity has no question (no key Pregunta(0) to Pregunta(3) with a text); it "
              "ends at once with nothing to play"),
    Actividad("cards_without_sections", "CARTAS", "Pregunta(0)=Fish\n" + Cartas({3, 12}),
              ", section [A]: the CARTAS activity has cards without a picture (CARTA_03, CARTA_12; a card is a "
              "section CARTA_00 to CARTA_15 with the pictures default and BocaAbajo); those cannot be seen or "
              "clicked"),
    Actividad("lanes_without_objects", "ENCASILLAR", "Cesta0=0,100\n[Objeto1]\nCesta=first\n",
              ", section [A]: the ENCASILLAR activity has no object (no section Objeto... with Cesta= the number of "
              "its lane); it ends at once with nothing to play"),
    Actividad("lanes_object_of_no_lane", "ENCASILLAR",
              std::string("Cesta0=0,100\nCesta1=100,100\n[Objeto1]\nCesta=0\n") + PICTURE + "[Objeto2]\nCesta=2\n" +
                  PICTURE,
              ", section [Objeto2]: Cesta=2 names no lane of the ENCASILLAR activity (no key Cesta2=start,width in "
              "[A]); the object is never launched"),
    Actividad("lanes_without_lanes", "ENCASILLAR", std::string("[Objeto1]\nCesta=0\n") + PICTURE,
              ", section [A]: the ENCASILLAR activity has no lane (no key Cesta0 or Cesta1 with start,width); its "
              "objects are never launched, and it ends at once with nothing to play"),
    Actividad("quiz_die_of_another_kind", "TRIVIAL",
              QUIZ_KEYS + "[Dado]\nCtrl=DIE\n" + PICTURE + "[Ficha]\nCtrl=FICHA\n" + PICTURE +
                  "[Mini]\nCtrl=CAJATEXTO\nFont=F(/fonts/comic.ttf)\n",
              ", section [A]: the TRIVIAL activity has no die (no section with Ctrl=DADO); section [Dado] has "
              "Ctrl=DIE; it ends at once with nothing to play"),
    Actividad("quiz_without_answer_box_and_squares", "TRIVIAL",
              std::string("Casilla1=(10,10)\n[Dado]\nCtrl=DADO\n") + PICTURE + "[Ficha]\nCtrl=FICHA\n" + PICTURE,
              ", section [A]: the TRIVIAL activity has no answer box (no section with Ctrl=CAJATEXTO) and no square "
              "0 (no key Casilla(0)=(x,y)); it ends at once with nothing to play"),
    Actividad("options_without_questions", "TRO1", std::string("[OPCION1]\n") + PICTURE,
              ", section [A]: the TRO1 activity has no question (no Question key in an option section and no key "
              "Pregunta=\"question\",\"right\",\"wrong\"); it ends at once with nothing to play"),
    Actividad("options_without_options", "TRO2", "Pregunta=\"q\",\"a\",\"b\"\n[Apple]\nCtrl=OPTIONS\n",
              ", section [A]: the TRO2 activity has no option (no section OPCION... and none with Ctrl=option); "
              "section [Apple] has Ctrl=OPTIONS; it ends at once with nothing to play"),
    Actividad("options_without_question_box", "TRO1", std::string("[OPCION1]\nQuestion1=q\n") + PICTURE,
              ", section [A]: the TRO1 activity has no question box (the chapter has no text box CAJA TEXTO); it asks "
              "nothing and never ends by itself",
              "[FILEINFO]\nMain=Chap\n[Chap]\nCtrl=CAPITULO\n" + AutoRun({"Chapter.RunAct(a)", "exit"}) +
                  "[Cursos]\nCtrl=LSTACTIVIDADES\nVariable=Curso\n[VARIABLES]\nCurso=1\n"),
    Actividad("moles_without_questions", "TOPOS", "Pregunta=crab\n" + MOLE + HAMMER,
              ", section [A]: the TOPOS activity has no question (no key Pregunta=\"question\",\"answer\"); it ends "
              "at once with nothing to play"),
    Actividad("moles_without_moles", "TOPOS", "Pregunta=\"q\",\"a\"\n[TOPO1]\n" + std::string(PICTURE) + HAMMER,
              ", section [A]: the TOPOS activity has no mole (no section TOPO... with a Pos key); nothing comes up to "
              "hit, so it never ends by itself"),
    // Slips that play wrong without a word: a misspelt key, a quote out of place, a piece under the background.
    {"misspelt_key_of_an_option", CON_ACTIVIDAD,
     "actividades/a(1).TRAMOVELA, section [OPCION1]: the TRO1 activity reads no key Questoin2 here; its value is not "
     "used (a misspelt key?)",
     true,
     {{"resources/xx/chapter.TRAMOVELA", CAPITULO},
      {"resources/xx/actividades/a(1).TRAMOVELA", std::string("[FILEINFO]\nMain=A\n[A]\nCtrl=TRO1\n[OPCION1]\n") +
                                                      PICTURE + "Question1=q\nQuestoin2=r\n"}}},
    Actividad("quote_out_of_place_in_a_mole_question", "TOPOS",
              "Pregunta1=\"Where does a dog sleep?,\"kennel\"\n" + MOLE + HAMMER,
              ", section [A]: Pregunta1=\"Where does a dog sleep?,\"kennel\": its texts are not each between double "
              "quotes with a comma between them (\"question\",\"answer\",...); it is read as the question \"Where does "
              "a dog sleep?,\" and no answer: the moles show no label for it, and a hit on one without a label "
              "counts as right"),
    Actividad("basket_under_the_background", "D&D",
              std::string("POS=(0,0,1000)\n") + PICTURE + "Posicion0=10,10\n[OBJETO0]\nCesta=Box\n" + PICTURE +
                  "[Box]\nCtrl=CESTA\nPOS=(100,100)\nHotArea(0)=(100,100,150,150)\n" + PICTURE,
              ", section [Box]: this piece of the D&D activity is drawn at z 300, under the activity's background (z "
              "1000), so it is hidden, though it still plays its part; give its POS a third number above 1000"),
    Actividad("generic_button_of_another_kind", "GENERICA", "FinActividad=true\n[Bell]\nCtrl=BUTTON\n",
              ", section [A]: the GENERICA activity makes nothing of a section whose Ctrl is none of CURSOR, BOTON "
              "and LAYER: section [Bell] has Ctrl=BUTTON"),
    Actividad("test_screen_without_box", "TEST", "[CAJATEXTO]\nCtrl=CAJATEXTO\n",
              ", section [A]: the TEST activity has no text box (no section CAJATEXTO2); it shows nothing"),
    // A kind of activity that there is not.
    {"unknown_activity_kind", CON_ACTIVIDAD,
     "chapter.TRAMOVELA: the activity file /actividades/a(1).TRAMOVELA has Ctrl=DRAGDROP in [A], which is no "
     "activity (the activities are D&D, CARTAS, ENCASILLAR, TRIVIAL, TRO1, TRO2, TOPOS, GENERICA, TEST); nothing is "
     "launched",
     false,
     {{"resources/xx/chapter.TRAMOVELA", CAPITULO},
      {"resources/xx/actividades/a(1).TRAMOVELA", "[FILEINFO]\nMain=A\n[A]\nCtrl=DRAGDROP\n"}}},
    // Mistakes of scripts and definition files.
    {"include_of_no_file", Menu({"Armed=1"}, "[Sign]\nCtrl=LAYER\n#include \"common/sign.TRAMOVELA\"\n"),
     "Init.TRAMOVELA, line 9: #include \"common/sign.TRAMOVELA\" finds no file common/sign.TRAMOVELA; the sections "
     "and keys it would bring are missing"},
    {"call_left_open", Menu({"Armed=1", "Delay(1"}),
     "Init.TRAMOVELA, script Start.Start.AutoRun, line 2: \"Delay(1\" has a \"(\" without its \")\"; it runs as if "
     "the \")\" ended the line"},
    {"value_ending_in_an_operator", Menu({"KeyTaken=1+"}),
     "Init.TRAMOVELA, script Start.Start.AutoRun, line 1: \"KeyTaken=1+\" ends in the operator +, with nothing after "
     "it; the missing operand counts as 0"},
    {"slot_name_with_its_bracket", Menu({"Armed=1"}, "[Slots]\nCtrl=SELMATCH\nBox(1)=(10,20,100,80,slot1.sav)\n"),
     "Init.TRAMOVELA, section [Slots]: Box(1)=(10,20,100,80,slot1.sav): the saved game's name is read as slot1.sav), "
     "with the \")\" written straight after it (a blank before the \")\" ends the name)",
     true},
    // A scene's autorun: the player walks, or the scene goes to one that is not there.
    {"walk_without_floor", CON_ESCENA,
     "Init.TRAMOVELA, section [Lumo]: Lumo is asked to walk to 100,300, but scene Sc has no floor (no section "
     "[Suelo] with Width and Height); it does not move",
     false,
     {{"aventura/scene.TRAMOVELA", ESCENA + "Script(1)=\"PlayerMove(100,300,0)\"\n"}}},
    {"go_to_a_missing_scene", CON_ESCENA,
     "aventura/scene.TRAMOVELA, script Sc.autorun, line 1: Scene.GoTo(beech): the file aventura/beech.TRAMOVELA "
     "cannot be read or has no Main in [FILEINFO]; the scene is empty",
     false,
     {{"aventura/scene.TRAMOVELA", ESCENA + "Script(1)=\"Scene.GoTo(beech)\"\n"}}},
    {"catalogue_of_a_script", Menu({"MgrLocuciones.AddFile(/dialogs/lumo.tx)"}),
     "Init.TRAMOVELA, script Start.Start.AutoRun, line 1: MgrLocuciones.AddFile(/dialogs/lumo.tx): voice-line "
     "catalogue dialogs/lumo.tx not found in the language folders"},
};

// Holds no state of its own; each run builds its game from the parameter.
class FallosDeAutorEndToEnd : public ::testing::TestWithParam<Fallo> {};

TEST_P(FallosDeAutorEndToEnd, IsOneLineOnStderrAndInTheLogFile) {
    const Fallo& c = GetParam();
    // Each case gets its own game folder, so one run's files and log cannot reach another's.
    FixtureGame game(std::string("fallo_") + c.Name);
    // Sends the engine's log to engine.log, which the test reads back and compares.
    game.Write("game.cfg", "[LOG]\nLogFile=engine.log\n");
    game.Write("Init.TRAMOVELA", c.Start);
    // The game's one font, which its text boxes and the moles name: a line about another font is a fault.
    game.Copy(std::string(ENGINE_SOURCE_DIR) + "/demo/resources/common/fonts/comic.ttf",
              "resources/xx/fonts/comic.ttf");
    // The activities' sounds, so that no activity reports a missing sound beside the expected
    // line.
    game.Copy(std::string(ENGINE_SOURCE_DIR) + "/demo/resources/common/actividades/fx", "resources/xx/actividades/fx");
    // The picture that every PICTURE key points to.
    game.Copy(std::string(ENGINE_SOURCE_DIR) + "/tests/fixtures/media/tiny.png", "resources/xx/p.png");
    // Case files are written last, after the shared copies.
    for (const auto& file : c.Files) game.Write(file.first, file.second);
    const std::string kind = c.Note ? "note: " : "warning: ";
    // The log must hold exactly the engine's fixed first line and this one line. Any other warning
    // or note makes it differ, and the case fails.
    const std::string log = LOG_PRIMERA_LINEA + kind + c.Line + "\n";
    // An activity that never ends is ended once its line is written.
    EngineRun run = game.RunThenQuit([&](int) { return game.Read("engine.log") == log; }, 30.0);
    // A timed-out run stops here, so partial output is never compared.
    ASSERT_FALSE(run.TimedOut);
    // A warning is echoed to stderr with the prefix "engine: ". A note leaves stderr empty.
    EXPECT_EQ(run.Stderr, c.Note ? "" : "engine: " + kind + c.Line + "\n");
    EXPECT_EQ(game.Read("engine.log"), log);
}

// The name generator turns each entry's Name into the test's name.
INSTANTIATE_TEST_SUITE_P(Fallos, FallosDeAutorEndToEnd, ::testing::ValuesIn(FALLOS),
                         [](const ::testing::TestParamInfo<Fallo>& info) { return std::string(info.param.Name); });

}  // namespace
