// A chapter of the real engine program launches the board quiz, choose the option, whack-a-mole,
// the generic activity and the test screen with "RunAct" (fixture game tests/games/juegos); each of
// the first four ends by itself and the chapter's script goes on; while the test screen runs, a
// second script saves the game and ends the program.
#include <gtest/gtest.h>

#include <string>

#include "EndToEnd.h"

namespace {

TEST(JuegosEndToEnd, AChapterLaunchesEachActivity) {
    FixtureGame game("juegos_runact");
    game.Copy(std::string(ENGINE_TEST_GAMES_DIR) + "/juegos", ".");
    EngineRun run = game.Run(60.0);
    ASSERT_FALSE(run.TimedOut);
    ASSERT_EQ(run.Status, 0) << run.Stderr;
    ASSERT_TRUE(game.Exists("saved/juegos.sav")) << run.Stderr;
    const std::string saved = game.Read("saved/juegos.sav");
    // Every activity was launched; the generic activity's AutoRun ran; the test screen still runs.
    for (const char* variable : {"trivial=true", "escoger=true", "topos=true", "generica=true", "test=true",
                                 "Hechos=5", "AutoGen=1", "Pantalla=3"})
        EXPECT_NE(saved.find(std::string("\n") + variable + "\n"), std::string::npos) << variable << "\n" << saved;
    // The first four were made and destroyed (their variables went with them), and the test
    // screen's box stands in the list (so no variable took its name).
    for (const char* nombre : {"Quiz=", "Opciones=", "JTopos=", "JGenerica=", "CAJATEXTO2="})
        EXPECT_EQ(saved.find(std::string("\n") + nombre), std::string::npos) << nombre << "\n" << saved;
}

}  // namespace
