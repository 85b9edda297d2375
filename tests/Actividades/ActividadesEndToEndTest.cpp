// Activities launched by a chapter, run by the real engine program on the fixture game
// tests/games/activities: the chapter's AutoRun asks for each activity with "RunAct", waits until
// it has ended and goes on; the probes it leaves around each launch are read from the game it
// saves at the end. Drag and drop, card cycling, lane sorting and choose the option ("TRO1") run
// here; the other activities run in the same way in JuegosEndToEndTest.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "EndToEnd.h"

namespace {

TEST(ActividadesEndToEnd, RunActLaunchesEachActivityAndTheScriptResumesWhenItHasEnded) {
    FixtureGame game("activities_RunAct");
    game.Copy(std::string(ENGINE_TEST_GAMES_DIR) + "/activities", ".");
    EngineRun run = game.Run(60.0);
    ASSERT_FALSE(run.TimedOut) << "an activity never ended, or the script never resumed";
    ASSERT_EQ(run.Status, 0) << run.Stderr;
    // The fixture has no fonts and none of the activities' own sounds: each missing sound once,
    // whatever its spelling, with the first activity that asked for it.
    EXPECT_EQ(run.Stderr,
              "engine: warning: Init.TRAMOVELA, section [CAJA TEXTO]: font file comic.ttf not found or not a font\n"
              "engine: warning: actividades/dnd(1).TRAMOVELA, section [ActDnD]: the D&D activity has no object (no "
              "section OBJETO0 or OBJETO1 with a Cesta key) and no place for its objects (no key Posicion0 or "
              "Posicion1 with x,y); it ends after 1 s with nothing to play\n"
              "engine: warning: actividades/dnd(1).TRAMOVELA, section [ActDnD]: sound file actividades/fx/acierto.ogg "
              "not found in the language folders\n"
              "engine: warning: actividades/dnd(1).TRAMOVELA, section [ActDnD]: sound file actividades/fx/fallo.ogg "
              "not found in the language folders\n"
              "engine: warning: actividades/cartas(1).TRAMOVELA, section [ActCartas]: the CARTAS activity has cards "
              "without a picture (CARTA_00, CARTA_01, CARTA_02, CARTA_03, CARTA_04, CARTA_05, CARTA_06, CARTA_07, "
              "CARTA_08, CARTA_09, CARTA_10, CARTA_11, CARTA_12, CARTA_13, CARTA_14, CARTA_15; a card is a section "
              "CARTA_00 to CARTA_15 with the pictures default and BocaAbajo); those cannot be seen or clicked\n"
              "engine: warning: actividades/cartas(1).TRAMOVELA, section [ActCartas]: the CARTAS activity has no "
              "question (no key Pregunta(0) to Pregunta(3) with a text); it ends at once with nothing to play\n"
              "engine: warning: actividades/cartas(1).TRAMOVELA, section [ActCartas]: sound file "
              "actividades/fx/Boing.ogg not found in the language folders\n"
              "engine: warning: actividades/opciones(1).TRAMOVELA, section [ActOpciones]: the TRO1 activity has no "
              "option (no section OPCION... and none with Ctrl=option); it ends at once with nothing to play\n");

    // In order, for each activity: its piece's variable is gone (the activity was made, with its
    // pieces, and removed), the chapter marked the activity done ("true" under the name given to
    // "RunAct"), and the variable named like the activity was set after the launch (no controller
    // bore the name when the script went on).
    const std::string esperado =
        "Curso=1 zzzIndModExeCount=0 ExeCount=0 "
        "dnd=true ActDnD=1 "
        "cartas=true ActCartas=2 "
        "carriles=true ActCarriles=3 "
        "opciones=true ActOpciones=4 "
        "Armed=1";
    std::string saved = game.Read("saved/acts.sav");
    EXPECT_EQ(SavedSection(saved, "VARIABLES"), esperado) << saved;
}

}  // namespace
