// Conversations through a real text box, run by the engine program on the fixture game
// tests/games/dialogos: a chapter with a "CAJA TEXTO" section and a catalogue. Headless, the
// conversations chosen end without a click; DialogosWindowTest clicks one through.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "EndToEnd.h"

// A saved game whose conversation G 1 was had (its line for next time, G_PEP_0150, is stored in
// Dlg_G_1) is resumed. The chapter's script then runs "PlayerSpeak(9)", a dialogue of the scene's
// group with no lines, which ends at once; and G 1 again, which says only the stored line. The
// box takes that line and the dialogue waits on it, until the chapter pauses its children to
// launch an activity: the box is emptied, the dialogue ends and the script goes on.
TEST(DialogosCajaEndToEnd, ADialogueWithNoLinesAndALineForNextTimeEndWithoutAClick) {
    FixtureGame game("dialogos_sin_clics");
    game.Copy(std::string(ENGINE_TEST_GAMES_DIR) + "/dialogos", ".");
    game.Write("saved/resume.sav",
               "[FILEINFO]\nMain=SAVED_MATCH\n[SAVED_MATCH]\nCtrl=SavedMatch\nChapter=aventura/chap.TRAMOVELA\n"
               "Scene=aventura/sala.TRAMOVELA\n[VARIABLES]\nModo=1\nDlg_G_1=G_PEP_0150\n");
    game.Write("Init.TRAMOVELA",
               "[FILEINFO]\nMain=Start\n[Start]\nCtrl=MENU\n"
               "Script.AutoRun(1)=\"MgrRecursos.SetIdioma(0,'xx')\"\n"
               "Script.AutoRun(2)=\"MgrRecursos.SetIdioma(1,'xx')\"\n"
               "Script.AutoRun(3)=\"this.InsertarCtrlFromIniFile(resume.sav,SavedFile)\"\n");
    EngineRun run = game.Run(30.0);
    ASSERT_FALSE(run.TimedOut) << run.Stderr;
    ASSERT_EQ(run.Status, 0) << run.Stderr;

    // TrasVacio: the script went on after the empty dialogue; TrasLinea: the stored line's
    // dialogue lasted until the pause (a dialogue that ended at once would have left it 0).
    EXPECT_NE(game.Read("saved/partida.cfg").find("[Sound]\nVolume=111\n"), std::string::npos)
        << game.Read("saved/partida.cfg");
    // No line was chosen: neither the stored line's assignment nor a new line for next time.
    std::string saved = game.Read("saved/partida.sav");
    std::string variables = SavedSection(saved, "VARIABLES");
    EXPECT_NE(variables.find("Dlg_G_1=G_PEP_0150"), std::string::npos) << saved;
    EXPECT_NE(variables.find("Eleccion=0"), std::string::npos) << saved;
    EXPECT_NE(variables.find("Pausado=1"), std::string::npos) << saved;
    EXPECT_NE(SavedSection(saved, "SAVED_MATCH").find("Scene=aventura/sala.TRAMOVELA"), std::string::npos) << saved;
}
