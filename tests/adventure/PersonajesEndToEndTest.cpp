// Characters, the player and the inventory in the real engine program, on the fixture game
// tests/games/personajes: the scene's script walks two characters, takes and gives objects and
// saves; the chapter's armed checkpoint saves again after the walks. The saved files tell where
// everyone stood, what the inventory's variables held and whether the picture was stored.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "EndToEnd.h"

namespace {

std::string Clave(const std::string& saved, const std::string& seccion, const std::string& clave) {
    std::istringstream in(SavedSection(saved, seccion));
    std::string kv;
    while (in >> kv)
        if (kv.rfind(clave + "=", 0) == 0) return kv.substr(clave.size() + 1);
    return "";
}

TEST(PersonajesEndToEnd, ScriptsWalkTakeGiveAndSaveCheckpointsWithThePicture) {
    FixtureGame game("personajes_walk");
    game.Copy(std::string(ENGINE_TEST_GAMES_DIR) + "/personajes", ".");
    EngineRun run = game.Run(60.0);
    ASSERT_FALSE(run.TimedOut);
    ASSERT_EQ(run.Status, 0) << run.Stderr;

    // The scene's checkpoint: everyone where the chapter put them; the picture of the player's
    // second update came after it.
    const std::string first = game.Read("saved/first.sav");
    EXPECT_EQ(SavedSection(first, "Juan"), "POS=(110,450,0) Visible=true") << first;
    EXPECT_EQ(SavedSection(first, "Pepe"), "POS=(310,450,0) Visible=true");
    EXPECT_EQ(Clave(first, "IMAGES", "Image1.Size"), "32768");
    EXPECT_EQ(Clave(first, "IMAGES", "Image1.Mem(0)").substr(0, 4), "424D");

    // The armed checkpoint after the walks, the takes and the give.
    const std::string armed = game.Read("saved/armed.sav");
    EXPECT_EQ(SavedSection(armed, "Juan"), "POS=(190,450,3) Visible=true") << armed;
    EXPECT_EQ(SavedSection(armed, "Pepe"), "POS=(430,450,5) Visible=false");
    EXPECT_EQ(SavedSection(armed, "Ana"), "POS=(650,450,6) Visible=true");  // brought back by the keeper
    EXPECT_EQ(Clave(armed, "VARIABLES", "TieneJarron"), "1");
    EXPECT_EQ(Clave(armed, "VARIABLES", "TieneLibro"), "0");
    EXPECT_EQ(Clave(armed, "IMAGES", "Image1.Size"), "32768");  // retaken after the player was turned
    EXPECT_EQ(Clave(armed, "SAVED_MATCH", "Chapter"), "aventura/chap.TRAMOVELA");
}

}  // namespace
