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
              "engine: warning: actividades/dnd(1).TRAMOVELA, section [ActDnD]: sound file actividades/fx/acierto.ogg "
              "not found in the language folders\n"
              "engine: warning: actividades/dnd(1).TRAMOVELA, section [ActDnD]: sound file actividades/fx/fallo.ogg "
              "not found in the language folders\n"
              "engine: warning: actividades/cartas(1).TRAMOVELA, section [ActCartas]: sound file "
              "actividades/fx/Boing.ogg not found in the language folders\n");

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
