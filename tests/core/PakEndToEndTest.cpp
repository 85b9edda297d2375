// A pak archive that goes away, or is swapped for a FIFO, after its listing was registered: its
// members count as missing, with one line for the archive, and the game goes on.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "EndToEnd.h"
#include "JuegosDePrueba.h"
#include "PakTestTools.h"

namespace {

namespace fs = std::filesystem;

struct ArchiveCase {
    const char* Name;
    void (*Change)(const std::string& archive);  // what happens to the archive once registered
    std::string Stderr;
};
void PrintTo(const ArchiveCase& c, std::ostream* out) { *out << c.Name; }

const std::string NOT_INSERTED = "engine: warning: script Start.Start.AutoRun: the file inserted.TRAMOVELA cannot be "
                                 "read or has no Main and Ctrl; nothing is inserted\n";

class PakArchiveEndToEnd : public ::testing::TestWithParam<ArchiveCase> {};

// The script registers the pak, waits two seconds while the test changes the archive, then
// inserts a chapter that only the pak holds (a definition file, read from the archive as a file).
TEST_P(PakArchiveEndToEnd, CountsAsMissingOnceChangedAfterRegistration) {
    const ArchiveCase& c = GetParam();
    FixtureGame game(std::string("pak_archive_") + c.Name);
    const std::string tree = game.PathOf("tree");
    paktest::WriteFile(tree + "/resources/es/inserted.TRAMOVELA", Chapter("", {"Config.Save(inserted.cfg)"}));
    paktest::MakePak(tree, game.PathOf("Paks"), "data");
    game.Write("game.cfg", "");
    game.Write("Init.TRAMOVELA", Menu({"MgrRecursos.SetIdioma(0,'es')", "Paks.RegistrarArchivo(data)",
                                       "Config.Save(registered.cfg)", "Delay(20)",
                                       "InsertCtrlFromIniFile(/inserted.TRAMOVELA)", "Config.Save(done.cfg)"}));
    bool changed = false;
    EngineRun run = game.RunThenQuit(
        [&](int) {
            if (!changed && game.Exists("saved/registered.cfg")) {
                if (c.Change) c.Change(game.PathOf("Paks/data.qzvpak"));
                changed = true;
            }
            return false;
        },
        30.0);
    ASSERT_FALSE(run.TimedOut);
    EXPECT_TRUE(changed);
    EXPECT_EQ(run.Status, 0) << run.Stderr;
    EXPECT_EQ(run.Stderr, c.Stderr);
    // A chapter inserted from the pak ends the script that inserted it, and then the program.
    EXPECT_EQ(game.Exists("saved/inserted.cfg"), c.Change == nullptr);
    EXPECT_EQ(game.Exists("saved/done.cfg"), c.Change != nullptr);
}

void Remove(const std::string& archive) { fs::remove(archive); }

void SwapForAFifo(const std::string& archive) {
    fs::remove(archive);
    ASSERT_EQ(mkfifo(archive.c_str(), 0644), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Archives, PakArchiveEndToEnd,
    ::testing::Values(
        ArchiveCase{"kept", nullptr, ""},
        ArchiveCase{"removed", Remove,
                    "engine: warning: the pak archive Paks/data.qzvpak cannot be opened (No such file or directory), "
                    "so its members count as missing\n" + NOT_INSERTED},
        ArchiveCase{"swapped_for_a_fifo", SwapForAFifo,
                    "engine: warning: Paks/data.qzvpak is no regular file (a FIFO, a socket or a device), so it counts "
                    "as missing\n" + NOT_INSERTED}),
    RowName());

}  // namespace
