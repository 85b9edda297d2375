// The script manager's built-in verbs run by the real engine program on fixture games: the
// saved-game and settings files it leaves in saved/, and sounds, music and videos.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <regex>
#include <set>
#include <string>

#include "EndToEnd.h"

namespace {

namespace fs = std::filesystem;

std::set<std::string> FilesUnder(const std::string& folder) {
    std::set<std::string> names;
    if (!fs::exists(folder)) return names;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        names.insert(fs::relative(entry.path(), folder).generic_string());
    return names;
}

// Minutes since the epoch of a "(year,month,day,hour,minute)" date read as local time; -1 when
// the text is not such a date.
long long LocalMinutes(const std::string& date) {
    std::smatch m;
    static const std::regex pattern(R"(\((\d{4}),(\d{1,2}),(\d{1,2}),(\d{1,2}),(\d{1,2})\))");
    if (!std::regex_match(date, m, pattern)) return -1;
    struct tm t {};
    t.tm_year = std::stoi(m[1]) - 1900;
    t.tm_mon = std::stoi(m[2]) - 1;
    t.tm_mday = std::stoi(m[3]);
    t.tm_hour = std::stoi(m[4]);
    t.tm_min = std::stoi(m[5]);
    t.tm_isdst = -1;
    return (long long)mktime(&t) / 60;
}

class SavesEndToEnd : public ::testing::Test {
protected:
    // A folder of each test's own: ctest runs them side by side.
    FixtureGame Game{std::string("verbs_saves_") + ::testing::UnitTest::GetInstance()->current_test_info()->name()};
    EngineRun Run;
    time_t Before = 0, After = 0;

    void SetUp() override {
        Game.Copy(std::string(ENGINE_TEST_GAMES_DIR) + "/verbs_saves", ".");
        Game.Write("saved/old.sav", "[FILEINFO]\nMain=OLD\n");
        Game.Write("saved/partial.cfg", "[Sound]\nVolume=33\n");
        // What a save killed midway leaves behind; the next save of that name clears it.
        Game.Write("saved/game.sav..tmp", "[FILEINFO]\nMain=SAV");
        // What a name that climbs out of saved/ would read.
        Game.Write("settings.cfg", "[Music]\nVolume=1\nMute=0\n[Sound]\nVolume=1\n");
        Before = time(nullptr);
        Run = Game.Run(30.0);
        After = time(nullptr);
        ASSERT_FALSE(Run.TimedOut);
        ASSERT_EQ(Run.Status, 0) << Run.Stderr;
        // Each save asked for before the checkpoint, and each refused name, is one line.
        std::string lines;
        for (const char* early : {"early.sav", "old.sav"})
            lines += "engine: error: cannot save saved/" + std::string(early) +
                     ": no checkpoint has been taken yet; the file is left as it was\n";
        for (const char* refused : {"../outside.sav", "sub/inside.sav", "back\\slash.sav", "..", "dots..sav",
                                    "../outside.cfg", "sub/inside.cfg", "back\\slash.cfg", "../settings.cfg"})
            lines += RefusedSavedName(refused);
        EXPECT_EQ(Run.Stderr, lines);
    }
};

TEST_F(SavesEndToEnd, RefusedNamesAndEarlySavesWriteNothing) {
    // Before the checkpoint nothing is written and an existing file stays as it was; names with
    // "/", "\" or ".." are refused.
    EXPECT_EQ(FilesUnder(Game.PathOf("saved")),
              (std::set<std::string>{"game.sav", "old.sav", "settings.cfg", "plain.cfg", "general.cfg", "partial.cfg",
                                     "partial_after.cfg"}));
    EXPECT_EQ(Game.Read("saved/old.sav"), "[FILEINFO]\nMain=OLD\n");
    EXPECT_FALSE(Game.Exists("outside.sav"));
    EXPECT_FALSE(Game.Exists("outside.cfg"));
}

TEST_F(SavesEndToEnd, TheCheckpointHoldsTheStateWhenTheAutorunScriptStarted) {
    std::string saved = Game.Read("saved/game.sav");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(saved, m, std::regex("\nDate=([^\n]*)\n"))) << saved;
    long long minutes = LocalMinutes(m[1]);
    EXPECT_GE(minutes, (long long)Before / 60 - 1) << m[1];
    EXPECT_LE(minutes, (long long)After / 60 + 1) << m[1];
    std::string rest = std::regex_replace(saved, std::regex("\nDate=[^\n]*\n"), "\nDate=*\n");
    rest = std::regex_replace(rest, std::regex("\nCopyright=[^\n]*\n"), "\nCopyright=*\n");
    // No level picture yet, the chapter and no scene or character; the variables as they were
    // when the "autorun" section started, before its own lines and the later Points=99 ran.
    EXPECT_EQ(rest,
              "[FILEINFO]\nCopyright=*\nMain=SAVED_MATCH\n\n"
              "[SAVED_MATCH]\nCtrl=SavedMatch\nLevelText=4\nImg(default)=INFILE(IMAGES,Image1)\nDate=*\n"
              "Chapter=Init.TRAMOVELA\n\n"
              "[VARIABLES]\nzzzIndModExeCount=0\nExeCount=0\nLevelText=4\nPoints=12\nArmed=1\n\n");
}

TEST_F(SavesEndToEnd, SettingsFileIsWrittenAndLoadedOnlyWithGeneral) {
    const std::string written = "[Music]\nVolume=70\nMute=1\n\n[Sound]\nVolume=60\n\n[Idioma]\n0='es','common'\n1='en'\n\n";
    EXPECT_EQ(Game.Read("saved/settings.cfg"), written);
    // Without "General", or from a name outside saved/ or a missing file, nothing changed.
    EXPECT_EQ(Game.Read("saved/plain.cfg"), "[Music]\nVolume=30\nMute=0\n\n[Sound]\nVolume=20\n\n[Idioma]\n0='xx'\n1='yy'\n\n");
    EXPECT_EQ(Game.Read("saved/general.cfg"), written);
    // Keys a file lacks keep their current values.
    EXPECT_EQ(Game.Read("saved/partial_after.cfg"),
              "[Music]\nVolume=70\nMute=1\n\n[Sound]\nVolume=33\n\n[Idioma]\n0='es','common'\n1='en'\n\n");
}

// The settings files the script writes around the videos mark when each line ran.
TEST(MediaEndToEnd, AVideoHoldsTheScriptUntilItEndsAndLiveSoundsEndWithTheProgram) {
    FixtureGame game("verbs_media");
    game.Copy(std::string(ENGINE_TEST_GAMES_DIR) + "/verbs_media", ".");
    const std::string media = std::string(ENGINE_SOURCE_DIR) + "/tests/fixtures/media/";
    game.Copy(media + "tone_1s.wav", "resources/es/tone.wav");
    game.Copy(media + "tiny.mpg", "resources/es/tiny.mpg");
    EngineRun run = game.Run(30.0);
    ASSERT_FALSE(run.TimedOut);
    EXPECT_EQ(run.Status, 0) << run.Stderr;
    EXPECT_EQ(run.Stderr,
              "engine: warning: sound file missing.wav not found in the language folders\n"
              "engine: warning: video file missing.mpg not found\n");

    EXPECT_EQ(game.Read("saved/start.cfg"), "[Music]\nVolume=50\nMute=0\n\n[Sound]\nVolume=80\n\n[Idioma]\n0='es'\n1=\n\n");
    ASSERT_TRUE(game.Exists("saved/missing_done.cfg")) << "a video that does not open lets the script go on";
    ASSERT_TRUE(game.Exists("saved/video_done.cfg"));
    auto held = fs::last_write_time(game.PathOf("saved/video_done.cfg")) -
                fs::last_write_time(game.PathOf("saved/missing_done.cfg"));
    // The clip lasts a second.
    EXPECT_GE(std::chrono::duration_cast<std::chrono::milliseconds>(held).count(), 800);
}

}  // namespace
