// The game's log, and the files the engine writes, against fixture games with one author's
// mistake or one hostile file each, run by the real engine program.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "EndToEnd.h"
#include "Log.h"

namespace {

namespace fs = std::filesystem;

// The game.cfg that names engine.log in the game folder; the mistake, voice, flood and fatal tests
// read their log from that name.
const char* const LOG_CFG = "[LOG]\nLogFile=engine.log\n";

// The AutoRun keys of the lines, then "exit".
std::string AutoRun(const std::vector<std::string>& lines) {
    // The keys are numbered from 1, and each line goes between double quotes as it stands. For
    // example, {"Armed=1"} gives Script.AutoRun(1)="Armed=1" and then Script.AutoRun(2)="exit".
    std::string keys;
    // The counter is left one past the last line, so "exit" always takes the next number and
    // always comes last.
    int n = 1;
    for (const std::string& line : lines) keys += "Script.AutoRun(" + std::to_string(n++) + ")=\"" + line + "\"\n";
    return keys + "Script.AutoRun(" + std::to_string(n) + ")=\"exit\"\n";
}

// A menu, or a chapter, whose AutoRun runs the lines and ends the program.
std::string Menu(const std::vector<std::string>& lines, const std::string& sections = "") {
    return "[FILEINFO]\nMain=Start\n[Start]\nCtrl=MENU\n" + AutoRun(lines) + sections;
}

// The chapter's own keys come before its AutoRun keys. With no lines, the AutoRun holds only
// "exit", so the chapter ends as soon as its script runs.
std::string Chapter(const std::string& keys, const std::vector<std::string>& lines = {}, const std::string& sections = "") {
    return "[FILEINFO]\nMain=Start\n[Start]\nCtrl=CAPITULO\n" + keys + AutoRun(lines) + sections;
}

// One row of the mistake table: Start is the content of Init.TRAMOVELA, and the row's game has
// exactly one mistake in it.
struct Case {
    const char* Name;
    std::string Start;
    std::string Line;  // without its kind, as the log file holds it after "warning: " or "note: "
    // When true, the line is expected only in the log file, after "note: ", and stderr is expected
    // empty.
    bool Note = false;
    std::vector<std::pair<std::string, std::string>> Files = {};  // more files of the game: name, content
};
// Gives gtest the row's Name to print in place of the whole struct.
void PrintTo(const Case& c, std::ostream* out) { *out << c.Name; }

// A menu section of saved-game slots whose one slot is slot1.sav.
const char* const SLOTS = "[Slots]\nCtrl=SELMATCH\nBox(1)=(10,20,100,80,slot1.sav )\n";

// Each row is built so that exactly one line is expected; a second message from the same game
// fails the row.
std::vector<Case> Mistakes() {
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
        {"one_missing_image_in_two_sections",
         Menu({"Armed=1"}, "[Sign]\nCtrl=LAYER\nBanco(default)=/images/sing.png\n[Post]\nCtrl=LAYER\n"
                           "Banco(default)=/images/sing.png\n"),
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
         "Init.TRAMOVELA, section [Start]: Locuciones1=/dialogs/lumo.tx: voice-line catalogue dialogs/lumo.tx not "
         "found in the language folders"},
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
        // Fonts asked for by a fixed name, or by a text box without a Font key; once per file
        // however its name is spelt ("/fonts/comic.ttf" for the slots, "fonts/comic.ttf" for the box).
        {"slot_font", Menu({"Armed=1"}, SLOTS),
         "Init.TRAMOVELA, section [Slots]: font file fonts/comic.ttf not found or not a font; the saved-game slots "
         "ask for this name in the fonts folder of game.cfg and show no level labels or dates without it",
         false, {{"saved/slot1.sav", "[SAVED_MATCH]\nCtrl=SavedMatch\n"}}},
        {"text_box_font", Menu({"Armed=1"}, "[Sign]\nCtrl=LAYER\nPosText=(0,0,200,40)\n" + std::string(SLOTS)),
         "Init.TRAMOVELA, section [Sign]: font file fonts/comic.ttf not found or not a font; it is the default font "
         "of the text box (PosText), which shows no text without it",
         false, {{"saved/slot1.sav", "[SAVED_MATCH]\nCtrl=SavedMatch\n"}}},
        {"text_entry_font", Menu({"Armed=1"}, "[Name]\nCtrl=TEXTEDIT\n"),
         "Init.TRAMOVELA, section [Name]: font file fonts/cour.ttf not found or not a font; the text entry looks for "
         "it in the fonts folder of game.cfg (cour.ttf unless its Font key names another) and shows no typed text "
         "without it"},
        {"assignment_to_no_controller", Menu({"Teacher.visible=false"}),
         "Init.TRAMOVELA, script Start.Start.AutoRun, line 1: \"Teacher.visible=false\" names no controller (no "
         "controller \"Teacher\" exists); the assignment changes no controller and only sets a variable Teacher"},
        {"unbalanced_enabled", Menu({"Armed=1"}, "[Watch]\nCtrl=SCRIPT\nEnabled=(Seen==0\nScript(1)=\"Seen=1\"\n"),
         "Init.TRAMOVELA, section [Watch]: Enabled=(Seen==0 has a \"(\" without its \")\", so it always gives 0 (false)"},
        {"unbalanced_if", Menu({"IF((Seen==0)", "}"}),
         "Init.TRAMOVELA, script Start.Start.AutoRun, line 1: the condition (Seen==0 has a \"(\" without its \")\", so "
         "it always gives 0 (false)"},
        {"letter_in_pos", Menu({"Armed=1"}, "[Sign]\nCtrl=LAYER\nPOS=(34O,300,20)\n"),
         "Init.TRAMOVELA, section [Sign]: POS=(34O,300,20): the number 34O is read as 34, and the numbers after it "
         "are not read",
         true},
        {"letter_in_foot_pos", Chapter("", {}, "[Lumo]\nCtrl=PERSONAJE\nFootPos=(200,4x0,0)\n"),
         "Init.TRAMOVELA, section [Lumo]: FootPos=(200,4x0,0): the number 4x0 is read as 4, and the numbers after "
         "it are not read",
         true},
        {"line_without_closing_quote",
         "[FILEINFO]\nMain=Start\n[Start]\nCtrl=MENU\nScript.AutoRun(1)=\"Armed=1\nScript.AutoRun(2)=\"exit\"\n",
         "Init.TRAMOVELA, script Start.Start.AutoRun, line 1: \"Armed=1 has no closing double quote; the line is "
         "skipped"},
        {"if_without_closing_brace", Menu({"IF(1==1)", "Armed=1"}),
         "Init.TRAMOVELA, script Start.Start.AutoRun, line 1: \"IF(1==1)\" has no closing }; when its condition is "
         "false, the rest of the script is skipped"},
        {"section_written_twice", Menu({"Armed=1"}, "[Sign]\nCtrl=LAYER\n[Sign]\nX=1\n"),
         "Init.TRAMOVELA, line 9: section [Sign] is written again (first at line 7); both are read as one "
         "section, and a key written in both keeps the later value",
         true},
        {"key_written_twice", Menu({"Armed=1"}, "[Sign]\nCtrl=LAYER\nX=1\nX=2\n"),
         "Init.TRAMOVELA, section [Sign], line 10: X is written again in the section (earlier at line 9); the "
         "later value counts",
         true},
        {"garbage_saved_game", Menu({"Armed=1"}, SLOTS),
         "Init.TRAMOVELA, section [Slots]: the saved game slot1.sav in the saved folder has no [SAVED_MATCH] "
         "section, so it is no saved game; slot 1 shows as empty",
         true, {{"saved/slot1.sav", "\x7f\x01garbage\n"}}},
    };
    // The vector is returned by value, and ValuesIn copies the rows into the parameter generator.
    return cases;
}

// Each mistake of a game is one line on stderr (a note is not) and in the log file.
class LogEndToEndMistake : public ::testing::TestWithParam<Case> {};

// Each mistake row checks three things: the engine exits 0, stderr holds the line unless it is a
// note, and engine.log holds the first line followed by the message.
TEST_P(LogEndToEndMistake, IsOneLineOnStderrAndInTheLogFile) {
    const Case& c = GetParam();
    // The folder name carries the row's Name, so each row has a game of its own.
    FixtureGame game(std::string("log_") + c.Name);
    game.Write("game.cfg", LOG_CFG);
    game.Write("Init.TRAMOVELA", c.Start);
    // The extra files are written beside the start file, under paths relative to the game folder,
    // such as saved/slot1.sav.
    for (const auto& file : c.Files) game.Write(file.first, file.second);
    EngineRun run = game.Run(30.0);
    // ASSERT stops the row here, so a run that timed out is not also checked for its status and
    // output.
    ASSERT_FALSE(run.TimedOut);
    EXPECT_EQ(run.Status, 0);
    const std::string kind = c.Note ? "note: " : "warning: ";
    // On stderr each line carries the "engine: " prefix, and the log file does not. A note is
    // written to the log only, since LOG_CFG sets no LogLevel.
    EXPECT_EQ(run.Stderr, c.Note ? "" : "engine: " + kind + c.Line + "\n");
    // The log must equal exactly its first line plus one line. Any other message in the run makes
    // this comparison fail.
    EXPECT_EQ(game.Read("engine.log"), LOG_PRIMERA_LINEA + kind + c.Line + "\n");
}

// RowName() names each instance of the suite.
INSTANTIATE_TEST_SUITE_P(EachMistake, LogEndToEndMistake, ::testing::ValuesIn(Mistakes()), RowName());

// A catalogue line said through a real text box: an empty voice field is a line without a voice;
// a voice file that is named and missing is reported with the catalogue and the line's code.
TEST(LogEndToEnd, AVoiceFileIsReportedOnlyWhenTheLineNamesOne) {
    // Log is what engine.log is expected to hold after its first line.
    struct VoiceCase {
        const char* Name;
        const char* Voice;
        std::string Log;
    };
    // The first row gives the voice field as "", so no voice line is expected. The second names a
    // file that does not exist.
    const VoiceCase cases[] = {
        {"empty_voice_field", "", ""},
        {"missing_voice_file", "voices/b1.ogg",
         "warning: voice-line catalogue dialogs/lines.txt, line B1_LUM_0001: sound file dialogs/voices/b1.ogg not "
         "found in the language folders\n"},
    };
    for (const VoiceCase& c : cases) {
        // Tags any failure with the row's name, since both rows run in one test body.
        SCOPED_TRACE(c.Name);
        // A separate game for each row, so the second row does not inherit the first one's log.
        FixtureGame game(std::string("log_voice_") + c.Name);
        game.Write("game.cfg", LOG_CFG);
        // A real font file is copied from the engine's demo into the xx language folder, for the
        // text box to use.
        game.Copy(std::string(ENGINE_SOURCE_DIR) + "/demo/resources/common/fonts/comic.ttf", "resources/xx/comic.ttf");
        // One catalogue line of ten quoted, semicolon-separated fields. The second field is the
        // code that %B1_LUM_0001% asks for, and the eighth is the voice file.
        const std::string line = R"("B1";"B1_LUM_0001";"Hello.";"LUM";"";"";"";")" + std::string(c.Voice) + R"(";"";"")";
        // The expected warning resolves the voice name against the catalogue's folder:
        // voices/b1.ogg becomes dialogs/voices/b1.ogg.
        game.Write("resources/xx/dialogs/lines.txt", line + "\n");
        game.Write("resources/xx/chapter.TRAMOVELA",
                   Chapter("Locuciones1=/dialogs/lines.txt\n", {"Dialogo.Talk(Player,%B1_LUM_0001%)", "Delay(2)"},
                           "[CAJA TEXTO]\nCtrl=CAJATEXTO\n"));
        // Both SetIdioma calls take 'xx' before the chapter is inserted. The chapter and its
        // catalogue are written only under resources/xx.
        game.Write("Init.TRAMOVELA", Menu({"MgrRecursos.SetIdioma(0,'xx')", "MgrRecursos.SetIdioma(1,'xx')",
                                           "InsertCtrlFromIniFile(/chapter.TRAMOVELA)"}));
        EngineRun run = game.Run(30.0);
        ASSERT_FALSE(run.TimedOut);
        EXPECT_EQ(run.Status, 0);
        // For empty_voice_field, Log is "", so engine.log must hold its first line alone.
        EXPECT_EQ(game.Read("engine.log"), LOG_PRIMERA_LINEA + c.Log);
    }
}

// Where the lines go and which kinds, by game.cfg: a mistake (a warning) and a possible one (a
// note) in each run; an old log is emptied.
struct CfgCase {
    // The row's name, which PrintTo passes to gtest.
    const char* Name;
    const char* Cfg;  // null: no game.cfg
    // The exact text stderr must hold, with the "engine: " prefixes.
    std::string Stderr;
    const char* LogFile;  // the file expected to hold every line; null: no log file anywhere
    // The exact content expected in the file that LogFile names.
    std::string Log;
};
// Prints only the row name when gtest reports a failure.
void PrintTo(const CfgCase& c, std::ostream* out) { *out << c.Name; }

std::vector<CfgCase> GameCfgCases() {
    const std::string warning = "Init.TRAMOVELA, script Start.Start.AutoRun, line 2: \"Wave\" is no keyword, label, "
                                "assignment or call; it is skipped";
    const std::string note = "Init.TRAMOVELA, script Start.Start.AutoRun, line 1: \"Bell1=1\" sets nothing, because "
                             "\"Bell1\" is a controller's name (no variable of that name is made while the controller "
                             "exists)";
    const std::string onStderr = "engine: warning: " + warning + "\n";
    // The expected order is the warning before the note, although the note is about the earlier
    // script line.
    const std::string both = LOG_PRIMERA_LINEA + ("warning: " + warning + "\nnote: " + note + "\n");
    // Rows without LogLevel and with LogLevel=0 log both kinds. LogLevel=1 keeps neither the
    // warning nor the note, and LogLevel=2 keeps the warning only. In the refused rows, the reason
    // comes on stderr before the script's warning.
    const std::vector<CfgCase> cases = {
        {"no_cfg", nullptr,
         onStderr + "engine: warning: no game.cfg in the game folder: the game runs on default settings and writes "
         "no log file\n",
         nullptr, ""},
        {"no_log_section", "[PATHS]\nCommonImages=images.log\n", onStderr, nullptr, ""},
        {"log_file", "[LOG]\nLogLevel=0\nLogFile=engine.log\n", onStderr, "engine.log", both},
        {"log_file_from_the_top", "[LOG]\nLogFile=/logs/engine.log\n", onStderr, "logs/engine.log", both},
        {"errors_only", "[LOG]\nLogLevel=1\nLogFile=engine.log\n", "", "engine.log", LOG_PRIMERA_LINEA},
        {"warnings_and_errors", "[LOG]\nLogLevel=2\nLogFile=engine.log\n", onStderr, "engine.log",
         LOG_PRIMERA_LINEA + ("warning: " + warning + "\n")},
        {"outside_the_game", "[LOG]\nLogFile=../outside.log\n",
         "engine: warning: cannot write the log file \"../outside.log\" named by LogFile in game.cfg: the name climbs "
         "above the game folder\n" +
             onStderr,
         nullptr, ""},
        {"a_folder", "[LOG]\nLogFile=x/.\n",
         "engine: warning: cannot write the log file \"x/.\" named by LogFile in game.cfg: it names no file\n" +
             onStderr,
         nullptr, ""},
    };
    // Returned to ValuesIn for GameCfg.
    return cases;
}

// Parameterised by one CfgCase per row.
class LogEndToEndCfg : public ::testing::TestWithParam<CfgCase> {};

// One row for each game.cfg setting, checking both the chosen log file and the kinds of lines it
// holds.
TEST_P(LogEndToEndCfg, ChoosesTheLogFileAndTheKinds) {
    // The row is read by reference from gtest's stored parameter.
    const CfgCase& c = GetParam();
    // Each row's own folder holds its game, and beside it the file a name that climbs out reaches.
    FixtureGame game(std::string("log_cfg_") + c.Name + "/game");
    // Clears an outside.log left in this row's parent folder by an earlier run, so the check below
    // sees only this run.
    fs::remove(game.PathOf("../outside.log"));
    // A null Cfg leaves the game without game.cfg.
    if (c.Cfg) game.Write("game.cfg", c.Cfg);
    // Both candidate files begin with the engine's first line, so each counts as an earlier log.
    // Only the file actually chosen may be emptied and rewritten.
    const std::string oldRun = LOG_PRIMERA_LINEA + std::string("an old run\n");
    game.Write("logs/engine.log", oldRun);
    game.Write("engine.log", oldRun);
    game.Write("Init.TRAMOVELA", Menu({"Bell1=1", "Wave"}, "[Bell1]\nCtrl=BOTON\n"));
    // Runs the real engine on the game, with a limit of 30.0.
    EngineRun run = game.Run(30.0);
    ASSERT_FALSE(run.TimedOut);
    EXPECT_EQ(run.Status, 0);
    // Stderr is compared whole, so any extra or missing line fails the row.
    EXPECT_EQ(run.Stderr, c.Stderr);
    // The file that was chosen must hold the new log, and every other candidate must still hold
    // the old run unchanged.
    for (const char* file : {"engine.log", "logs/engine.log"})
        EXPECT_EQ(game.Read(file), c.LogFile && std::string(file) == c.LogFile ? c.Log : oldRun) << file;
    // Nothing may be created from the other key's images.log, from the climbing name, or from the
    // folder-like name "x/.".
    EXPECT_FALSE(game.Exists("images.log"));
    EXPECT_FALSE(game.Exists("../outside.log"));
    EXPECT_FALSE(game.Exists("x"));
}

// Instantiates the suite over GameCfgCases(), with rows named by RowName().
INSTANTIATE_TEST_SUITE_P(GameCfg, LogEndToEndCfg, ::testing::ValuesIn(GameCfgCases()), RowName());

// The names of the files in a folder.
std::set<std::string> FilesIn(const std::string& folder) {
    // Names only, without their folder, and not recursive. A set makes the comparison ignore
    // directory order.
    std::set<std::string> names;
    // Iterates the folder's entries; directory_iterator throws if the folder is absent.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename());
    return names;
}

// A folder beside the game, holding keep.txt: where a link of a hostile game may lead.
std::string Outside(const FixtureGame& game) {
    // A sibling of the game folder, named after it, so each game has its own outside folder.
    const std::string folder = game.Dir() + ".outside";
    // Emptied first, so entries left by an earlier run do not stay there.
    fs::remove_all(folder);
    // Written through the game with a path that climbs one level, which reaches the sibling
    // folder.
    game.Write("../" + fs::path(folder).filename().string() + "/keep.txt", "keep\n");
    return folder;
}

// The outside folder holds keep.txt alone, as it was.
void ExpectOutsideUntouched(const std::string& outside) {
    // Any file a save or a log created out there shows up as an extra name.
    EXPECT_EQ(FilesIn(outside), std::set<std::string>{"keep.txt"});
    std::ifstream in(outside + "/keep.txt");
    // Reads the whole file to check that keep.txt was not overwritten through a link.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "keep\n");
}

// LogFile naming what is no log of the engine's: the game runs as ever, stderr says why there is
// no log, and what was named is left as it was.
struct HostileLogCase {
    // The row's name, which PrintTo passes to gtest.
    const char* Name;
    // The value written after LogFile= in game.cfg.
    const char* LogFile;
    // The text expected on stderr after "named by LogFile in game.cfg: ".
    std::string Reason;
    // Builds the hostile entry before the run. Null means LogFile names a file the game already
    // has.
    std::function<void(const FixtureGame&, const std::string& outside)> Make;
};
// Prints only the row name in gtest's failure output.
void PrintTo(const HostileLogCase& c, std::ostream* out) { *out << c.Name; }

std::vector<HostileLogCase> HostileLogCases() {
    // The reason for a file that exists but does not begin with LOG_PRIMERA_LINEA.
    const std::string notALog =
        "it does not begin with the engine's log line, so it is no log of the engine's and is left alone";
    // The first three rows plant a link to keep.txt, a FIFO, or a link to the outside folder. The
    // last three name the start file, game.cfg and a saved game.
    const std::vector<HostileLogCase> cases = {
        {"link_out", "engine.log", "it is a link",
         [](const FixtureGame& g, const std::string& out) { fs::create_symlink(out + "/keep.txt", g.PathOf("engine.log")); }},
        {"fifo", "engine.log", "it is no regular file",
         [](const FixtureGame& g, const std::string&) { ASSERT_EQ(mkfifo(g.PathOf("engine.log").c_str(), 0644), 0); }},
        {"folder_link_out", "logs/engine.log", "the link logs leads out of the game folder",
         [](const FixtureGame& g, const std::string& out) { fs::create_symlink(out, g.PathOf("logs")); }},
        {"start_file", "Init.TRAMOVELA", notALog, nullptr},
        {"game_cfg", "game.cfg", notALog, nullptr},
        {"saved_game", "saved/slot1.sav", notALog, nullptr},
    };
    // Returned to ValuesIn for ALogFileThatIsNoLog.
    return cases;
}

// Parameterised by one HostileLogCase per row.
class LogEndToEndHostileLog : public ::testing::TestWithParam<HostileLogCase> {};

// The engine must refuse the named log file, run the game anyway, and leave both the game's files
// and the outside folder as they were.
TEST_P(LogEndToEndHostileLog, IsLeftAlone) {
    const HostileLogCase& c = GetParam();
    // A start whose one mistake gives the single warning expected after the refusal.
    const std::string start = Menu({"Wave"});
    const std::string saved = "[FILEINFO]\nMain=SAVED_MATCH\n";
    // Each row gets its own game folder.
    FixtureGame game(std::string("log_hostile_") + c.Name);
    // Creates the outside folder with keep.txt before the row's links are made to point at it.
    const std::string outside = Outside(game);
    // LogFile is the row's name for the log file.
    const std::string cfg = std::string("[LOG]\nLogFile=") + c.LogFile + "\n";
    game.Write("game.cfg", cfg);
    game.Write("Init.TRAMOVELA", start);
    // All three files are written before Make, so the rows that name one of them find real content
    // at that name.
    game.Write("saved/slot1.sav", saved);
    // Make runs after the game's files are written, and only for rows that have one.
    if (c.Make) c.Make(game, outside);
    EngineRun run = game.Run(20.0);
    ASSERT_FALSE(run.TimedOut);
    EXPECT_EQ(run.Status, 0);
    // The refusal comes first, with the name as written in game.cfg, and then the script warning.
    // Nothing else may appear on stderr.
    EXPECT_EQ(run.Stderr, "engine: warning: cannot write the log file \"" + std::string(c.LogFile) +
                              "\" named by LogFile in game.cfg: " + c.Reason +
                              "\nengine: warning: Init.TRAMOVELA, script Start.Start.AutoRun, line 1: \"Wave\" is "
                              "no keyword, label, assignment or call; it is skipped\n");
    // Each of these files must keep its content byte for byte.
    EXPECT_EQ(game.Read("game.cfg"), cfg);
    EXPECT_EQ(game.Read("Init.TRAMOVELA"), start);
    EXPECT_EQ(game.Read("saved/slot1.sav"), saved);
    // The FIFO must still be a FIFO, and must not have been replaced by a regular file at that
    // name.
    if (std::string(c.Name) == "fifo") {
        EXPECT_TRUE(fs::is_fifo(game.PathOf("engine.log")));
    }
    // Nothing was written through the links into the outside folder.
    ExpectOutsideUntouched(outside);
}

// Instantiates the suite over HostileLogCases(), with rows named by RowName().
INSTANTIATE_TEST_SUITE_P(ALogFileThatIsNoLog, LogEndToEndHostileLog, ::testing::ValuesIn(HostileLogCases()),
                         RowName());

// Match.Save and Config.Save against a hostile saved folder: each file lands inside the game
// folder (through a link that stays inside, past a folder at the temporary name) or is not
// written, with a line that names it.
struct SavesCase {
    // The row's name, which PrintTo passes to gtest.
    const char* Name;
    // Builds the hostile saved folder; every row has one.
    std::function<void(const FixtureGame&, const std::string& outside)> Make;
    const char* SavedIn;  // the folder that receives both files; null: none
    // The exact text expected on stderr, which is empty when both saves succeed.
    std::string Stderr;
};
// Prints only the row name when a row fails.
void PrintTo(const SavesCase& c, std::ostream* out) { *out << c.Name; }

std::vector<SavesCase> HostileSavedFolderCases() {
    // The expected stderr when both saves fail for the same reason: x.sav first, then c.cfg, each
    // as an error.
    auto failed = [](const char* reason) {
        return "engine: error: cannot save saved/x.sav: " + std::string(reason) +
               "; nothing is written\nengine: error: cannot save saved/c.cfg: " + reason + "; nothing is written\n";
    };
    // The failing rows expect no file anywhere. The succeeding rows expect both files in SavedIn.
    const std::vector<SavesCase> cases = {
        {"saved_links_out", [](const FixtureGame& g, const std::string& out) { fs::create_symlink(out, g.PathOf("saved")); },
         nullptr, failed("the link saved leads out of the game folder")},
        {"saved_links_inside",
         [](const FixtureGame& g, const std::string&) {
             // The real folder that the link's target leads to.
             fs::create_directories(g.PathOf("store"));
             // A relative target, so it is resolved beside the link, inside the game folder.
             fs::create_symlink("store", g.PathOf("saved"));
         },
         "store", ""},
        {"saved_link_dangles",
         [](const FixtureGame& g, const std::string&) { fs::create_symlink("nowhere", g.PathOf("saved")); }, nullptr,
         failed("the folder saved is a link that leads nowhere")},
        {"folders_at_the_temporary_names",
         [](const FixtureGame& g, const std::string&) {
             // Folders sit at the names "x.sav..tmp" and "c.cfg..tmp", one of them not empty. The
             // saves are still expected to land in saved.
             fs::create_directories(g.PathOf("saved/x.sav..tmp/inner"));
             // The second name that a folder sits at before the run.
             fs::create_directories(g.PathOf("saved/c.cfg..tmp"));
         },
         "saved", ""},
        {"saved_is_a_file", [](const FixtureGame& g, const std::string&) { g.Write("saved", "a file\n"); }, nullptr,
         failed("saved is a file where the folder of saved games belongs")},
    };
    // Returned to ValuesIn for HostileSavedFolder.
    return cases;
}

// Parameterised by one SavesCase per row.
class LogEndToEndSaves : public ::testing::TestWithParam<SavesCase> {};

// Each row either gets both saved files inside the game folder or gets exactly the error lines,
// and in no row is anything written outside.
TEST_P(LogEndToEndSaves, LandOnlyInTheGameFolderOrAreLogged) {
    const SavesCase& c = GetParam();
    // The SCRIPT section named "autorun" takes the checkpoint before the saves.
    const std::string start = Chapter("", {"Armed=1", "Delay(1)", "Match.Save(x.sav)", "Config.Save(c.cfg)"},
                                      "[autorun]\nCtrl=SCRIPT\nEnabled=Armed==1\nScript(1)=\"Armed=0\"\n");
    FixtureGame game(std::string("saves_hostile_") + c.Name);
    const std::string outside = Outside(game);
    game.Write("Init.TRAMOVELA", start);
    // LogLevel=2 without a LogFile, so warnings and errors go to stderr only, and no log file is
    // made.
    game.Write("game.cfg", "[LOG]\nLogLevel=2\n");
    // Called with no null check, since every row has a Make.
    c.Make(game, outside);
    EngineRun run = game.Run(20.0);
    ASSERT_FALSE(run.TimedOut);
    EXPECT_EQ(run.Status, 0);
    EXPECT_EQ(run.Stderr, c.Stderr);
    // Only the rows that succeed name a folder to check.
    if (c.SavedIn) {
        // The checks look for content by find rather than comparing exactly: a saved match must
        // hold its SAVED_MATCH section, and the config must hold a [Music] section.
        EXPECT_NE(game.Read(std::string(c.SavedIn) + "/x.sav").find("[SAVED_MATCH]\nCtrl=SavedMatch\n"), std::string::npos);
        EXPECT_NE(game.Read(std::string(c.SavedIn) + "/c.cfg").find("[Music]\n"), std::string::npos);
    }
    // Checked in every row, the succeeding ones included.
    ExpectOutsideUntouched(outside);
}

// Instantiates the suite over HostileSavedFolderCases(), with rows named by RowName().
INSTANTIATE_TEST_SUITE_P(HostileSavedFolder, LogEndToEndSaves, ::testing::ValuesIn(HostileSavedFolderCases()),
                         RowName());

// A chapter that brings a new message in each turn of a loop (variables cleared, RunAct of another
// course): the log file and stderr stay under 1 MiB, and their last line says that nothing more
// is written.
TEST(LogEndToEnd, AFloodOfMessagesIsBounded) {
    FixtureGame game("log_flood");
    game.Write("game.cfg", LOG_CFG);
    const std::string activity(150, 'a');
    game.Write("Init.TRAMOVELA",
               Chapter("", {"Variables.Define(N,global)", ":again", "Variables.Clear(1)", "N=N+1", "Curso=N",
                            "Chapter.RunAct(" + activity + ")", "IF(N<6000)", "GotoLabel(again)", "}"}));
    // A longer limit than in the other tests, for the loop of 6000 turns.
    EngineRun run = game.Run(60.0);
    ASSERT_FALSE(run.TimedOut);
    EXPECT_EQ(run.Status, 0);
    // The same checks apply to stderr and to the log file.
    for (const std::string& out : {run.Stderr, game.Read("engine.log")}) {
        // More than 100000 bytes shows the flood was written up to near its bound, not stopped
        // early.
        EXPECT_GT(out.size(), 100000u);
        EXPECT_LT(out.size(), 1u << 20);
        // Searching from size-2 skips the newline that ends the text. For "a\nb\n" (size 4),
        // rfind('\n', 2) is 1, and substr(2) gives "b\n".
        const std::string last = out.substr(out.rfind('\n', out.size() - 2) + 1);
        // The last line must be the closing warning.
        EXPECT_NE(last.find("further messages are not written\n"), std::string::npos) << last;
    }
}

// A start-up that cannot go on keeps its one line on stderr.
TEST(LogEndToEnd, AFatalStartUpKeepsItsOneLine) {
    // The start section is an ESCENA whose chapter file does not exist, so the engine cannot go
    // on.
    FixtureGame game("log_fatal");
    game.Write("game.cfg", LOG_CFG);
    game.Write("Init.TRAMOVELA", "[FILEINFO]\nMain=Start\n[Start]\nCtrl=ESCENA\nChapter=missing.TRAMOVELA\n");
    EngineRun run = game.Run(30.0);
    // A fatal start-up exits with status 1. Every other test expects 0.
    EXPECT_EQ(run.Status, 1);
    // The fatal line has the "engine: " prefix but no "warning:" or "error:" kind, and it is the
    // only line on stderr.
    EXPECT_EQ(run.Stderr, "engine: chapter file not found or without \"Main\": aventura/(F)/missing.TRAMOVELA\n");
}

}  // namespace
