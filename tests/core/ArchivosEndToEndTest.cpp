// The files the engine program reads and writes, against hostile game folders: special files
// where it reads, folders swapped while it writes, a closed stderr, a file-size limit, and
// checkpoints that would replace a saved game with one that cannot be resumed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "EndToEnd.h"
#include "JuegosDePrueba.h"
#include "Log.h"

namespace {

namespace fs = std::filesystem;

// How many times `line` stands in `text`.
int Occurrences(const std::string& text, const std::string& line) {
    int n = 0;
    for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + line.size())) n++;
    return n;
}

// ---------------------------------------------------------------------------------------------
// FIFOs where the engine reads a file

struct FifoCase {
    const char* Name;
    const char* Fifo;       // the file of the game that is a FIFO
    std::string Start;      // the start file (when the FIFO is not the start file)
    int Status;
    std::vector<std::pair<std::string, std::string>> Files = {};  // other files of the game
};

std::ostream& operator<<(std::ostream& out, const FifoCase& c) { return out << c.Name; }

const std::string REGISTERS_THE_PAK = Menu({"Paks.RegistrarArchivo(data)", "Config.Save(done.cfg)"});

class FifoEndToEnd : public ::testing::TestWithParam<FifoCase> {};

// A writer blocked on the FIFO shows whether the engine ever opened it: it must not, and the
// game must not wait on it, but go on as if the file were missing and say so once.
TEST_P(FifoEndToEnd, IsNeverOpenedAndCountsAsMissing) {
    const FifoCase& c = GetParam();
    FixtureGame game(std::string("fifo_") + c.Name);
    game.Write("Init.TRAMOVELA", c.Start);
    for (const auto& file : c.Files) game.Write(file.first, file.second);
    fs::remove(game.PathOf(c.Fifo));
    fs::create_directories(fs::path(game.PathOf(c.Fifo)).parent_path());
    const std::string fifo = game.PathOf(c.Fifo);
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    std::atomic<bool> over{false}, openedByTheEngine{false};
    std::thread writer([&] {
        int fd = open(fifo.c_str(), O_WRONLY);
        if (!over) openedByTheEngine = true;
        if (fd >= 0) close(fd);
    });
    EngineRun run = game.Run(30.0);
    over = true;
    int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);  // lets the writer go
    writer.join();
    close(reader);
    EXPECT_FALSE(openedByTheEngine);
    ASSERT_FALSE(run.TimedOut);
    EXPECT_EQ(run.Status, c.Status) << run.Stderr;
    const std::string line =
        std::string("engine: warning: ") + c.Fifo + " is no regular file (a FIFO, a socket or a device), so it counts as missing\n";
    EXPECT_EQ(Occurrences(run.Stderr, line), 1) << run.Stderr;
    if (c.Status == 0) {
        EXPECT_TRUE(game.Exists("saved/done.cfg"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, FifoEndToEnd,
    ::testing::Values(FifoCase{"game_cfg", "game.cfg", Menu({"Config.Save(done.cfg)"}), 0},
                      FifoCase{"start_file", "Init.TRAMOVELA", "", 1},
                      FifoCase{"settings", "saved/settings.cfg",
                               Menu({"Config.Load(settings.cfg,General)", "Config.Save(done.cfg)"}), 0},
                      FifoCase{"saved_game_slot", "saved/slot1.sav", Menu({"Config.Save(done.cfg)"}, SLOTS), 0},
                      FifoCase{"pak_listing", "Paks/data.qzvlst", REGISTERS_THE_PAK, 0},
                      FifoCase{"pak_archive", "Paks/data.qzvpak", REGISTERS_THE_PAK, 0,
                               {{"Paks/data.qzvlst", "block 0: -rw-r--r-- u/g 10 2003-05-01 12:00 ./resources/a.txt\n"}}}),
    [](const ::testing::TestParamInfo<FifoCase>& info) { return std::string(info.param.Name); });

// ---------------------------------------------------------------------------------------------
// Saves

const char* const QUIET_CFG = "[LOG]\nLogLevel=2\n";  // no note that game.cfg is missing
const char* const RESUMABLE = "[FILEINFO]\nMain=SAVED_MATCH\n[SAVED_MATCH]\nCtrl=SavedMatch\nChapter=aventura/chap.TRAMOVELA\n";

// A checkpoint taken where no chapter runs (a menu) names neither chapter nor scene: written over
// a saved game, by the script or by a slot, it would leave a file that nothing can resume. The
// saved games stay as they were, and one line says why.
TEST(ArchivosEndToEnd, AnUnresumableCheckpointNeverReplacesASavedGame) {
    FixtureGame game("unresumable_checkpoint");
    game.Write("aventura/chap.TRAMOVELA", "[FILEINFO]\nMain=Chap\n[Chap]\nCtrl=CAPITULO\n");
    game.Write("saved/s1.sav", RESUMABLE);
    game.Write("saved/slot1.sav", RESUMABLE);
    game.Write("Init.TRAMOVELA",
               Menu({"Armed=1", "Delay(1)", "Match.Save(s1.sav)", "Slots.SaveMatch(1)"},
                    std::string(CHECKPOINT_SECTION) + SLOTS));
    EngineRun run = game.Run(30.0);
    ASSERT_FALSE(run.TimedOut);
    EXPECT_EQ(run.Status, 0);
    EXPECT_EQ(game.Read("saved/s1.sav"), RESUMABLE);
    EXPECT_EQ(game.Read("saved/slot1.sav"), RESUMABLE);
    const std::string why = ": the checkpoint could not be resumed (it names neither a \"Chapter\" nor a \"Scene\"); "
                            "the file is left as it was\n";
    EXPECT_NE(run.Stderr.find("engine: error: cannot save saved/s1.sav" + why + "engine: error: cannot save saved/slot1.sav" + why),
              std::string::npos)
        << run.Stderr;
}

// Every save refused or failed says so in one line with the file's name: names that are no bare
// file names, refused before anything is gathered (also where no checkpoint could be saved, and
// when the name is loaded), and a "saved" that is a plain file.
TEST(ArchivosEndToEnd, EveryRefusedSaveIsOneLine) {
    FixtureGame game("refused_saves");
    game.Write("game.cfg", QUIET_CFG);
    game.Write("Init.TRAMOVELA", Chapter("", {"Armed=1", "Delay(1)", "Match.Save(../x.sav)", "Config.Save(../x.cfg)"},
                                         CHECKPOINT_SECTION));
    EngineRun run = game.Run(30.0);
    ASSERT_FALSE(run.TimedOut);
    EXPECT_EQ(run.Status, 0);
    EXPECT_EQ(run.Stderr, RefusedSavedName("../x.sav") + RefusedSavedName("../x.cfg"));
    EXPECT_FALSE(game.Exists("../x.sav"));
    EXPECT_FALSE(game.Exists("../x.cfg"));

    game.Write("x.cfg", "[Sound]\nVolume=7\n");
    game.Write("Init.TRAMOVELA", Menu({"Match.Save(../outside.sav)", "Config.Load(../x.cfg,General)",
                                       "InsertCtrlFromIniFile(../x.sav,SavedFile)", "Config.Save(done.cfg)"}));
    run = game.Run(30.0);
    EXPECT_EQ(run.Stderr,
              RefusedSavedName("../outside.sav") + RefusedSavedName("../x.cfg") + RefusedSavedName("../x.sav"));
    EXPECT_EQ(game.Read("saved/done.cfg").find("[Sound]\nVolume=7\n"), std::string::npos);
    EXPECT_TRUE(game.Exists("saved/done.cfg"));

    fs::remove_all(game.PathOf("saved"));
    game.Write("saved", "a file\n");
    game.Write("Init.TRAMOVELA", Chapter("", {"Config.Save(x.cfg)"}));
    run = game.Run(30.0);
    EXPECT_EQ(run.Stderr, "engine: error: cannot save saved/x.cfg: saved is a file where the folder of saved games "
                          "belongs; nothing is written\n");
    EXPECT_EQ(game.Read("saved"), "a file\n");
}

// "." and ".." name no file: refused with one line each, and nothing in the game folder is
// touched. A save's temporary name is one no saved file can have, so saved files named like
// another's temporary file stay as they were.
TEST(ArchivosEndToEnd, DotNamesAreRefusedAndNoSavedFileIsTakenForATemporaryOne) {
    FixtureGame game("dot_save_names");
    game.Write("game.cfg", QUIET_CFG);
    game.Write("saved.tmp", "the author's\n");
    game.Write("saved/keep.cfg.tmp", "[A]\nk=kept\n");
    game.Write("saved/slot1.sav.tmp", RESUMABLE);
    const std::vector<std::string> lines = {"Armed=1",        "Delay(1)",
                                            "Match.Save(.)",  "Config.Save(.)",
                                            "Match.Save(..)", "Config.Load(.,General)",
                                            "Config.Save(keep.cfg)", "Match.Save(slot1.sav)"};
    game.Write("Init.TRAMOVELA", Chapter("", lines, CHECKPOINT_SECTION));
    EngineRun run = game.Run(30.0);
    ASSERT_FALSE(run.TimedOut);
    EXPECT_EQ(run.Status, 0);
    EXPECT_EQ(run.Stderr, RefusedSavedName(".") + RefusedSavedName(".."));
    EXPECT_EQ(game.Read("saved.tmp"), "the author's\n");
    EXPECT_EQ(game.Read("saved/keep.cfg.tmp"), "[A]\nk=kept\n");
    EXPECT_EQ(game.Read("saved/slot1.sav.tmp"), RESUMABLE);
    EXPECT_NE(game.Read("saved/keep.cfg").find("[Music]\n"), std::string::npos);
    EXPECT_NE(game.Read("saved/slot1.sav").find("[SAVED_MATCH]\nCtrl=SavedMatch\n"), std::string::npos);
    EXPECT_EQ(std::distance(fs::directory_iterator(game.PathOf("saved")), {}), 4);
}

// A saved game whose "Chapter" names a file whose main section has no "Ctrl" is no chapter's: it
// is not resumed, and the script that asked goes on.
TEST(ArchivosEndToEnd, ASavedGameWhoseChapterHasNoCtrlIsNotResumed) {
    FixtureGame game("chapter_without_ctrl");
    game.Write("game.cfg", QUIET_CFG);
    game.Write("aventura/chap.TRAMOVELA", "[FILEINFO]\nMain=Chap\n[Chap]\n" + AutoRun({"Config.Save(resumed.cfg)"}));
    game.Write("saved/s1.sav", RESUMABLE);
    game.Write("Init.TRAMOVELA", Menu({"this.InsertarCtrlFromIniFile(s1.sav,SavedFile)", "Config.Save(after.cfg)"}));
    EngineRun run = game.Run(30.0);
    ASSERT_FALSE(run.TimedOut);
    EXPECT_EQ(run.Status, 0);
    EXPECT_EQ(run.Stderr, "engine: warning: script Start.Start.AutoRun: the saved game s1.sav is not resumed: its "
                          "\"Chapter\" aventura/chap.TRAMOVELA has no \"Ctrl\", so it is no chapter\n");
    EXPECT_TRUE(game.Exists("saved/after.cfg"));
    EXPECT_FALSE(game.Exists("saved/resumed.cfg"));
}

// A game started through a link to its folder, with "saved" a link written as a full path through
// that same link: the link stays inside, and the saves land there.
TEST(ArchivosEndToEnd, ASavedLinkInsideIsFollowedWhenTheGameIsReachedThroughALink) {
    FixtureGame game("reached_through_a_link/game");
    const std::string via = fs::absolute(game.Dir() + "/../via").lexically_normal().string();
    fs::remove(via);
    fs::create_directory_symlink("game", via);
    fs::create_directories(game.PathOf("store"));
    fs::create_directory_symlink(via + "/store", game.PathOf("saved"));
    game.Write("game.cfg", QUIET_CFG);
    game.Write("Init.TRAMOVELA", Chapter("", {"Armed=1", "Delay(1)", "Match.Save(x.sav)", "Config.Save(c.cfg)"},
                                         CHECKPOINT_SECTION));
    game.Start.Through = via;
    EngineRun run = game.Run(30.0);
    ASSERT_FALSE(run.TimedOut);
    EXPECT_EQ(run.Status, 0);
    EXPECT_EQ(run.Stderr, "");
    EXPECT_NE(game.Read("store/x.sav").find("[SAVED_MATCH]\nCtrl=SavedMatch\n"), std::string::npos);
    EXPECT_NE(game.Read("store/c.cfg").find("[Music]\n"), std::string::npos);
}

// A file-size limit fails a save as a full disk does, instead of ending the program: the old
// file stays, no temporary file is left, one line says why, and the game goes on.
TEST(ArchivosEndToEnd, AFileSizeLimitFailsTheSaveLikeAFullDisk) {
    FixtureGame game("file_size_limit");
    game.Write("game.cfg", QUIET_CFG);
    std::vector<std::string> lines;
    for (int i = 0; i < 200; i++) lines.push_back("Variable" + std::to_string(i) + "=" + std::to_string(i));
    for (const char* line : {"Armed=1", "Delay(1)", "Match.Save(s1.sav)", "Config.Save(done.cfg)"}) lines.push_back(line);
    game.Write("Init.TRAMOVELA", Chapter("", lines, CHECKPOINT_SECTION));
    game.Write("saved/s1.sav", RESUMABLE);
    game.Start.FileSizeLimit = 2048;
    EngineRun run = game.Run(30.0);
    ASSERT_FALSE(run.TimedOut);
    EXPECT_EQ(run.Status, 0) << run.Stderr;
    EXPECT_EQ(run.Stderr, "engine: error: cannot save saved/s1.sav: File too large; nothing is written\n");
    EXPECT_EQ(game.Read("saved/s1.sav"), RESUMABLE);
    EXPECT_TRUE(game.Exists("saved/done.cfg"));
    EXPECT_EQ(std::distance(fs::directory_iterator(game.PathOf("saved")), {}), 2);
}

// A stderr that nobody reads any more (a closed pipe) loses the lines there, and nothing else:
// they still go to the log file, and the game goes on to its end.
TEST(ArchivosEndToEnd, AClosedStderrEndsNothing) {
    FixtureGame game("closed_stderr");
    game.Write("game.cfg", "[LOG]\nLogFile=engine.log\n");
    game.Write("Init.TRAMOVELA", Menu({"Wave", "Config.Save(done.cfg)"}));
    game.Start.StderrClosedPipe = true;
    EngineRun run = game.Run(30.0);
    ASSERT_FALSE(run.TimedOut);
    EXPECT_EQ(run.Status, 0);
    EXPECT_TRUE(game.Exists("saved/done.cfg"));
    EXPECT_NE(game.Read("engine.log").find("warning: Init.TRAMOVELA, script Start.Start.AutoRun, line 1: \"Wave\""),
              std::string::npos);
}

// Started with stdin, stdout and stderr closed, the engine opens /dev/null on each before anything
// else: a file it opened later (the game folder, the log file) would otherwise become descriptor
// 2 and get what is meant for stderr, the log file every line twice.
TEST(ArchivosEndToEnd, ClosedStandardStreamsLeaveTheLogFileOneCopyOfEachLine) {
    FixtureGame game("closed_standard_streams");
    game.Write("game.cfg", "[LOG]\nLogFile=engine.log\n");
    game.Write("Init.TRAMOVELA", Menu({"Wave", "Config.Save(done.cfg)", "Delay(600)"}));
    game.Start.StandardStreamsClosed = true;
    std::vector<std::string> streams;
    EngineRun run = game.RunThenQuit(
        [&](int pid) {
            if (!game.Exists("saved/done.cfg")) return false;
            for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; fd++) {
                std::error_code error;
                streams.push_back(fs::read_symlink("/proc/" + std::to_string(pid) + "/fd/" + std::to_string(fd), error));
            }
            return true;
        },
        30.0);
    ASSERT_FALSE(run.TimedOut);
    ASSERT_TRUE(run.QuitSent);
    EXPECT_EQ(run.Status, 0);
    EXPECT_EQ(streams, std::vector<std::string>(3, "/dev/null"));
    EXPECT_EQ(game.Read("engine.log"), LOG_PRIMERA_LINEA + std::string("warning: Init.TRAMOVELA, script "
                                                                        "Start.Start.AutoRun, line 1: \"Wave\" is no "
                                                                        "keyword, label, assignment or call; it is "
                                                                        "skipped\n"));
}

// ---------------------------------------------------------------------------------------------
// Writes that a race could send out of the game folder

// The game saves in every frame, its log in logs/, while "saved" and "logs" are swapped again and
// again with links that lead out: nothing is ever written outside.
TEST(ArchivosEndToEnd, WritesStayInTheGameWhileItsFoldersAreSwappedForLinks) {
    FixtureGame game("swapped_folders");
    const std::string outside = game.Dir() + ".outside";
    fs::remove_all(outside);
    fs::create_directories(outside);
    game.Write("game.cfg", "[LOG]\nLogFile=logs/engine.log\n");
    game.Write("Init.TRAMOVELA", Menu({"Delay(10)"}, "[Tick]\nCtrl=SCRIPT\nEnabled=1\nScript(1)=\"Config.Save(tick.cfg)\"\n"));
    fs::create_directories(game.PathOf("saved"));
    fs::create_directories(game.PathOf("logs"));
    fs::create_symlink(outside, game.PathOf("saved_trap"));
    fs::create_symlink(outside, game.PathOf("logs_trap"));
    std::atomic<bool> over{false};
    std::thread swapper([&] {
        const std::string pairs[2][2] = {{game.PathOf("saved"), game.PathOf("saved_trap")},
                                         {game.PathOf("logs"), game.PathOf("logs_trap")}};
        while (!over)
            for (const auto& pair : pairs)
                renameat2(AT_FDCWD, pair[0].c_str(), AT_FDCWD, pair[1].c_str(), RENAME_EXCHANGE);
    });
    for (int i = 0; i < 5; i++) {
        EngineRun run = game.Run(30.0);
        EXPECT_FALSE(run.TimedOut);
        EXPECT_EQ(run.Status, 0);
    }
    over = true;
    swapper.join();
    EXPECT_TRUE(fs::is_empty(outside));
}

// A log file with a second name (a hard link) may be a file outside the game folder, even one
// that begins as a log of the engine's: it is left alone.
TEST(ArchivosEndToEnd, ALogFileWithASecondNameIsLeftAlone) {
    FixtureGame game("log_hard_link");
    const std::string outside = game.Dir() + ".outside.log";
    const std::string old = LOG_PRIMERA_LINEA + std::string("kept\n");
    FILE* file = fopen(outside.c_str(), "w");
    ASSERT_TRUE(file);
    fputs(old.c_str(), file);
    fclose(file);
    fs::remove(game.PathOf("engine.log"));
    fs::create_hard_link(outside, game.PathOf("engine.log"));
    game.Write("game.cfg", "[LOG]\nLogFile=engine.log\n");
    game.Write("Init.TRAMOVELA", Menu({}));
    EngineRun run = game.Run(30.0);
    EXPECT_EQ(run.Status, 0);
    EXPECT_EQ(run.Stderr, "engine: warning: cannot write the log file \"engine.log\" named by LogFile in game.cfg: it has "
                          "more than one name (a hard link), so it may be another file and is left alone\n");
    EXPECT_EQ(game.Read("engine.log"), old);
}

// A LogFile name too long for the engine to keep is refused whole, not cut to another name.
TEST(ArchivosEndToEnd, ALogFileNameTooLongIsRefusedWhole) {
    FixtureGame game("log_long_name");
    const std::string name = std::string(120, 'l') + ".log";
    game.Write("game.cfg", "[LOG]\nLogFile=" + name + "\n");
    game.Write("Init.TRAMOVELA", Menu({}));
    EngineRun run = game.Run(30.0);
    EXPECT_EQ(run.Status, 0);
    EXPECT_NE(run.Stderr.find("named by LogFile in game.cfg: the name is longer than 99 characters (shown here cut to "
                              "its first 99)\n"),
              std::string::npos)
        << run.Stderr;
    for (const fs::directory_entry& entry : fs::directory_iterator(game.Dir()))
        EXPECT_NE(entry.path().filename().string().rfind("llll", 0), 0u) << entry.path();
}

// The longest LogFile name kept is 99 characters: one of 99 is the log file, one of 100 is refused
// with its first 99 characters shown and said to be cut.
TEST(ArchivosEndToEnd, ALogFileNameOf99CharactersIsTakenAndOneOf100Refused) {
    for (size_t length : {99u, 100u}) {
        SCOPED_TRACE(length);
        FixtureGame game("log_name_" + std::to_string(length));
        const std::string name = std::string(length - 4, 'l') + ".log";
        game.Write("game.cfg", "[LOG]\nLogFile=" + name + "\n");
        game.Write("Init.TRAMOVELA", Menu({}));
        EngineRun run = game.Run(30.0);
        EXPECT_EQ(run.Status, 0);
        if (length == 99) {
            EXPECT_EQ(run.Stderr, "");
            EXPECT_EQ(game.Read(name), LOG_PRIMERA_LINEA);
        } else {
            EXPECT_EQ(run.Stderr, "engine: warning: cannot write the log file \"" + name.substr(0, 99) +
                                      "\" named by LogFile in game.cfg: the name is longer than 99 characters (shown "
                                      "here cut to its first 99)\n");
            EXPECT_FALSE(game.Exists(name));
        }
    }
}

}  // namespace
