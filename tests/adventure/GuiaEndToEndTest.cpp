// The fixture game tests/games/guia, written from docs/authoring.md alone: two scenes, a
// dialogue, an inventory object, the helper's hint, an activity and a save, in one language.
// Headless, it plays itself (see its chapter file) and saves the garden's checkpoint.
#include <gtest/gtest.h>

#include <string>

#include "EndToEnd.h"
#include "Log.h"

TEST(GuiaEndToEnd, AGameWrittenFromTheGuideRunsAndSavesWithNothingInTheLog) {
    FixtureGame game("guia");
    game.Copy(std::string(ENGINE_TEST_GAMES_DIR) + "/guia", ".");
    // The fonts the guide says a game must have.
    const std::string fonts = std::string(ENGINE_SOURCE_DIR) + "/demo/resources/common/fonts/";
    for (const std::string font : {"arial.ttf", "comic.ttf", "cour.ttf"}) game.Copy(fonts + font, "resources/en/fonts/" + font);
    EngineRun run = game.Run(30.0);
    ASSERT_FALSE(run.TimedOut) << run.Stderr;
    ASSERT_EQ(run.Status, 0) << run.Stderr;
    EXPECT_EQ(run.Stderr, "");
    EXPECT_EQ(game.Read("engine.log"), LOG_PRIMERA_LINEA);  // the engine's own first line alone

    const std::string saved = game.Read("saved/guide.sav");
    EXPECT_EQ(SavedSection(saved, "SAVED_MATCH", "Date="),
              "Ctrl=SavedMatch LevelText=1 Img(default)=INFILE(IMAGES,Image1) Chapter=aventura/school.TRAMOVELA "
              "Scene=aventura/garden.TRAMOVELA")
        << saved;
    EXPECT_EQ(SavedSection(saved, "Ana"), "POS=(50,430,2) Visible=true") << saved;
    // The hint's assignment, the activity's own variable (Rung) with its RunAct name gone again,
    // the key given after the activity; the dialogue waits for a click that never comes.
    EXPECT_EQ(SavedSection(saved, "VARIABLES"),
              "zzzIndModExeCount=0 ExeCount=0 Curso=1 HasKey=1 Hints=1 TalkedBo=0 Step=1 SceneBrightness=100 Rung=1 "
              "LastScene=Hall")
        << saved;
}
