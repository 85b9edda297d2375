// The game's log: fixture games with one author's mistake each, run by the real engine program.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "EndToEnd.h"

namespace {

const char* const LOG_CFG = "[LOG]\nLogFile=engine.log\n";

// The AutoRun keys of the lines, then "exit".
std::string AutoRun(const std::vector<std::string>& lines) {
    std::string keys;
    int n = 1;
    for (const std::string& line : lines) keys += "Script.AutoRun(" + std::to_string(n++) + ")=\"" + line + "\"\n";
    return keys + "Script.AutoRun(" + std::to_string(n) + ")=\"exit\"\n";
}

// A menu, or a chapter, whose AutoRun runs the lines and ends the program.
std::string Menu(const std::vector<std::string>& lines, const std::string& sections = "") {
    return "[FILEINFO]\nMain=Start\n[Start]\nCtrl=MENU\n" + AutoRun(lines) + sections;
}

std::string Chapter(const std::string& keys, const std::vector<std::string>& lines = {}, const std::string& sections = "") {
    return "[FILEINFO]\nMain=Start\n[Start]\nCtrl=CAPITULO\n" + keys + AutoRun(lines) + sections;
}

struct Case {
    const char* Name;
    std::string Start;
    std::string Line;  // without its kind, as the log file holds it after "warning: " or "note: "
    bool Note = false;
    std::vector<std::pair<std::string, std::string>> Files = {};  // more files of the game: name, content
};

TEST(LogEndToEnd, EachMistakeOfAGameIsOneLineOnStderrAndInTheLogFile) {
    const std::vector<Case> cases = {
        {"misspelt_definition_file", Menu({"InsertCtrlFromIniFile(/aventura/capitlo.TRAMOVELA)"}),
         "script Start.Start.AutoRun: the file aventura/capitlo.TRAMOVELA cannot be read or has no Main and Ctrl; "
         "nothing is inserted"},
        {"missing_scene", Chapter("MainScene=/aventura/beech.TRAMOVELA\n"),
         "Init.TRAMOVELA: MainScene aventura/beech.TRAMOVELA cannot be read or is empty; the chapter shows no scene"},
        {"main_scene_without_fileinfo", Chapter("MainScene=/menus/main.TRAMOVELA\n"),
         "Init.TRAMOVELA: MainScene menus/main.TRAMOVELA has no Main= in [FILEINFO] to name its main section (its "
         "section [MainMenu] has Ctrl=MENU); the chapter shows no scene",
         false,
         {{"menus/main.TRAMOVELA", "[MainMenu]\nCtrl=MENU\n"}}},
        {"missing_image", Menu({"Armed=1"}, "[Sign]\nCtrl=LAYER\nBanco(default)=/images/sing.png\n"),
         "Init.TRAMOVELA, section [Sign]: image file images/sing.png of bank default not found or not an image"},
        {"missing_sound", Menu({"PlaySound(/sounds/bel.wav)"}),
         "sound file sounds/bel.wav not found in the language folders"},
        {"missing_font", Menu({"Armed=1"}, "[Sign]\nCtrl=LAYER\nFont=f(/fonts/comc.ttf)\n"),
         "Init.TRAMOVELA, section [Sign]: font file fonts/comc.ttf not found or not a font"},
        {"one_missing_font_in_two_spellings",
         Chapter("", {}, "[CAJA TEXTO]\nCtrl=CAJATEXTO\nFont=F(/fonts/comc.ttf),S(20)\n[Sign]\nCtrl=LAYER\n"
                         "Font=f(/fonts/comc.ttf)\n"),
         "Init.TRAMOVELA, section [CAJA TEXTO]: font file fonts/comc.ttf not found or not a font"},
        {"missing_video", Menu({"MediaSystem.Play(/video/intr.mpg)"}), "video file video/intr.mpg not found"},
        {"missing_catalogue", Chapter("Locuciones1=/dialogs/lumo.tx\n"),
         "voice-line catalogue dialogs/lumo.tx not found in the language folders"},
        {"missing_activity_file", Chapter("", {"Curso=1", "Chapter.RunAct(bels)"}),
         "Init.TRAMOVELA: RunAct(bels) finds no activity file for Curso=1 (pattern /actividades/%s(%s).TRAMOVELA); "
         "nothing is launched"},
        {"unknown_ctrl_kind", Chapter("", {}, "[Lumo]\nCtrl=PLAYR\n"),
         "Init.TRAMOVELA, section [Lumo]: Ctrl=PLAYR is no kind of controller this engine makes; the section makes "
         "nothing"},
        {"refused_script_line", Menu({"PlayerMov(100,200)"}),
         "Init.TRAMOVELA, script Start.Start.AutoRun, line 1: \"PlayerMov(100,200)\" is no keyword, label, assignment "
         "or call; it is skipped"},
        {"unknown_controller", Menu({"Armed=1", "Lumo.Wave(1)"}),
         "Init.TRAMOVELA, script Start.Start.AutoRun, line 2: \"Lumo.Wave\" names no controller (no controller "
         "\"Lumo\" exists); the call does nothing"},
        {"no_player", Menu({"Player.Wave(1)"}),
         "Init.TRAMOVELA, script Start.Start.AutoRun, line 1: Wave is called on Player, Scene, Helper or Chapter while "
         "there is none; the call does nothing"},
        {"unknown_catalogue_code", Menu({"Armed=1", "Dialogo.Talk(Player,%B1_LUM_0009%)", "Dialogo.Wait(0)"}),
         "Init.TRAMOVELA, script Start.Start.AutoRun, line 2: dialogue line %B1_LUM_0009%: no voice-line catalogue "
         "of the chapter holds that code"},
        {"unresumable_saved_game", Menu({"InsertCtrlFromIniFile(slot9.sav,SavedFile)"}),
         "script Start.Start.AutoRun: saved game slot9.sav cannot be read or has no Main and Ctrl; it is not resumed"},
        {"variable_named_like_a_controller", Menu({"Bell1=1"}, "[Bell1]\nCtrl=BOTON\n"),
         "Init.TRAMOVELA, script Start.Start.AutoRun, line 1: \"Bell1=1\" sets nothing, because \"Bell1\" is a "
         "controller's name (no variable of that name is made while the controller exists)",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        FixtureGame game(std::string("log_") + c.Name);
        game.Write("game.cfg", LOG_CFG);
        game.Write("Init.TRAMOVELA", c.Start);
        for (const auto& file : c.Files) game.Write(file.first, file.second);
        EngineRun run = game.Run(30.0);
        ASSERT_FALSE(run.TimedOut);
        EXPECT_EQ(run.Status, 0);
        const std::string kind = c.Note ? "note: " : "warning: ";
        EXPECT_EQ(run.Stderr, c.Note ? "" : "engine: " + kind + c.Line + "\n");
        EXPECT_EQ(game.Read("engine.log"), kind + c.Line + "\n");
    }
}

// A catalogue line said through a real text box: an empty voice field is a line without a voice;
// a voice file that is named and missing is reported with the catalogue and the line's code.
TEST(LogEndToEnd, AVoiceFileIsReportedOnlyWhenTheLineNamesOne) {
    struct VoiceCase {
        const char* Name;
        const char* Voice;
        std::string Log;
    };
    const VoiceCase cases[] = {
        {"empty_voice_field", "", ""},
        {"missing_voice_file", "voices/b1.ogg",
         "warning: voice-line catalogue dialogs/lines.txt, line B1_LUM_0001: sound file dialogs/voices/b1.ogg not "
         "found in the language folders\n"},
    };
    for (const VoiceCase& c : cases) {
        SCOPED_TRACE(c.Name);
        FixtureGame game(std::string("log_voice_") + c.Name);
        game.Write("game.cfg", LOG_CFG);
        game.Copy(std::string(ENGINE_SOURCE_DIR) + "/demo/resources/common/fonts/comic.ttf", "resources/xx/comic.ttf");
        const std::string line = R"("B1";"B1_LUM_0001";"Hello.";"LUM";"";"";"";")" + std::string(c.Voice) + R"(";"";"")";
        game.Write("resources/xx/dialogs/lines.txt", line + "\n");
        game.Write("resources/xx/chapter.TRAMOVELA",
                   Chapter("Locuciones1=/dialogs/lines.txt\n", {"Dialogo.Talk(Player,%B1_LUM_0001%)", "Delay(2)"},
                           "[CAJA TEXTO]\nCtrl=CAJATEXTO\n"));
        game.Write("Init.TRAMOVELA", Menu({"MgrRecursos.SetIdioma(0,'xx')", "MgrRecursos.SetIdioma(1,'xx')",
                                           "InsertCtrlFromIniFile(/chapter.TRAMOVELA)"}));
        EngineRun run = game.Run(30.0);
        ASSERT_FALSE(run.TimedOut);
        EXPECT_EQ(run.Status, 0);
        EXPECT_EQ(game.Read("engine.log"), c.Log);
    }
}

// Where the lines go and which kinds, by game.cfg: a mistake (a warning) and a possible one (a
// note) in each run; an old log is truncated.
TEST(LogEndToEnd, GameCfgChoosesTheLogFileAndTheKinds) {
    const std::string warning = "Init.TRAMOVELA, script Start.Start.AutoRun, line 2: \"Wave\" is no keyword, label, "
                                "assignment or call; it is skipped";
    const std::string note = "Init.TRAMOVELA, script Start.Start.AutoRun, line 1: \"Bell1=1\" sets nothing, because "
                             "\"Bell1\" is a controller's name (no variable of that name is made while the controller "
                             "exists)";
    struct Case {
        const char* Name;
        const char* Cfg;  // null: no game.cfg
        std::string Stderr;
        const char* LogFile;  // the file expected to hold every line; null: no log file anywhere
        std::string Log;
    };
    const std::string onStderr = "engine: warning: " + warning + "\n";
    const std::string both = "warning: " + warning + "\nnote: " + note + "\n";
    const Case cases[] = {
        {"no_cfg", nullptr, onStderr, nullptr, ""},
        {"no_log_section", "[PATHS]\nCommonImages=images.log\n", onStderr, nullptr, ""},
        {"log_file", "[LOG]\nLogLevel=0\nLogFile=engine.log\n", onStderr, "engine.log", both},
        {"log_file_from_the_top", "[LOG]\nLogFile=/logs/engine.log\n", onStderr, "logs/engine.log", both},
        {"errors_only", "[LOG]\nLogLevel=1\nLogFile=engine.log\n", "", "engine.log", ""},
        {"warnings_and_errors", "[LOG]\nLogLevel=2\nLogFile=engine.log\n", onStderr, "engine.log",
         "warning: " + warning + "\n"},
        {"outside_the_game", "[LOG]\nLogFile=../outside.log\n",
         "engine: warning: cannot write the log file \"../outside.log\" named by LogFile in game.cfg\n" + onStderr,
         nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        FixtureGame game(std::string("log_cfg_") + c.Name);
        if (c.Cfg) game.Write("game.cfg", c.Cfg);
        game.Write("logs/engine.log", "an old run\n");
        game.Write("engine.log", "an old run\n");
        game.Write("Init.TRAMOVELA", Menu({"Bell1=1", "Wave"}, "[Bell1]\nCtrl=BOTON\n"));
        EngineRun run = game.Run(30.0);
        ASSERT_FALSE(run.TimedOut);
        EXPECT_EQ(run.Status, 0);
        EXPECT_EQ(run.Stderr, c.Stderr);
        for (const char* file : {"engine.log", "logs/engine.log"})
            EXPECT_EQ(game.Read(file), c.LogFile && std::string(file) == c.LogFile ? c.Log : "an old run\n") << file;
        EXPECT_FALSE(game.Exists("images.log"));
        EXPECT_FALSE(game.Exists("../outside.log"));
    }
}

// A start-up that cannot go on keeps its one line on stderr.
TEST(LogEndToEnd, AFatalStartUpKeepsItsOneLine) {
    FixtureGame game("log_fatal");
    game.Write("game.cfg", LOG_CFG);
    game.Write("Init.TRAMOVELA", "[FILEINFO]\nMain=Start\n[Start]\nCtrl=ESCENA\nChapter=missing.TRAMOVELA\n");
    EngineRun run = game.Run(30.0);
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Stderr, "engine: chapter file not found or without \"Main\": aventura/(F)/missing.TRAMOVELA\n");
}

}  // namespace
