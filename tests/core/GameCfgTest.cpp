/*
 * Checks that LoadGameCfg fills an SGameCfg, the log level and the log file from a game.cfg that
 * the fixture writes into a fresh game folder. The cases cover defaults when no file exists, a
 * file setting every key, keys left out (where values carry over), and bounds on long values and
 * large counts. Load expects LoadGameCfg to report success in every case, including when the file
 * is missing.
 */
#include "GameCfg.h"

#include <gtest/gtest.h>

#include "GameDirFixture.h"

namespace {

class GameCfgTest : public GameDirFixture {
protected:
    SGameCfg Cfg;
    // Starts at 5 so the missing-file test can see it left untouched; with a [LOG] section that
    // has no LogLevel key, the test expects 0.
    int LogLevel = 5;
    // 100 bytes, passed together with its size, so a longer value must be cut to 99 characters
    // plus the terminator.
    char LogFile[100] = "";

    void Load() { EXPECT_TRUE(LoadGameCfg(Cfg, LogLevel, LogFile, sizeof(LogFile))); }
};

TEST_F(GameCfgTest, MissingFileKeepsDefaults) {
    Load();
    EXPECT_STREQ(Cfg.Fonts, "/fonts/");
    EXPECT_STREQ(Cfg.Media, "");
    EXPECT_STREQ(Cfg.CommonImages, "");
    EXPECT_EQ(Cfg.NumLanguajes, 0);
    EXPECT_EQ(Cfg.Languajes.Count, 0);
    EXPECT_EQ(Cfg.Music, 0);
    EXPECT_EQ(LogLevel, 5);
    EXPECT_STREQ(LogFile, "");
}

TEST_F(GameCfgTest, ReadsEveryValue) {
    Write("game.cfg",
          "[LANGUAJES]\nNumLanguajes=2\nLanguajeID1=esp\nLanguajeName1=Espanol\nLanguajeID2=en\n"
          "LanguajeName2=English\nDefault=1\n[VOLUME]\nMusic=80\nVoice=90\n"
          "[PATHS]\nFonts=/f/\nMedia=/m/\nMenus=/mn/\nLevels=/l/\nDialogs=/d/\nPlayers=/p/\n"
          "CommonSounds=/cs/\nCommonImages=/ci/\n[LOG]\nLogLevel=3\nLogFile=log.txt\n");
    Load();
    // ASSERT stops the test here so the indexing below never runs on a short list.
    ASSERT_EQ(Cfg.Languajes.Count, 2);
    EXPECT_EQ(std::string(Cfg.Languajes[0].ID, 2), "es");  // only two id characters
    EXPECT_STREQ(Cfg.Languajes[0].Name, "Espanol");
    EXPECT_EQ(std::string(Cfg.Languajes[1].ID, 2), "en");
    EXPECT_STREQ(Cfg.Languajes[1].Name, "English");
    EXPECT_EQ(Cfg.Default, 1);
    EXPECT_EQ(Cfg.Music, 80);
    EXPECT_EQ(Cfg.Voice, 90);
    const char* paths[] = {Cfg.Fonts, Cfg.Media, Cfg.Menus, Cfg.Levels, Cfg.Dialogs, Cfg.Players, Cfg.CommonSounds, Cfg.CommonImages};
    const char* expected[] = {"/f/", "/m/", "/mn/", "/l/", "/d/", "/p/", "/cs/", "/ci/"};
    for (int i = 0; i < 8; i++) EXPECT_STREQ(paths[i], expected[i]);
    EXPECT_EQ(LogLevel, 3);
    EXPECT_STREQ(LogFile, "log.txt");
}

// A missing text key is expected to take the text read just before it. Name1 gets ID1's "es",
// Name2 gets "en", and ID3 gets "en". Every path after Fonts, and also LogFile, gets "/f/".
TEST_F(GameCfgTest, AbsentTextKeysTakeThePreviousValue) {
    Write("game.cfg", "[LANGUAJES]\nNumLanguajes=3\nLanguajeID1=es\nLanguajeID2=en\nLanguajeName3=Third\n"
                      "[PATHS]\nFonts=/f/\n[LOG]\n");
    Load();
    ASSERT_EQ(Cfg.Languajes.Count, 3);
    EXPECT_STREQ(Cfg.Languajes[0].Name, "es");
    EXPECT_EQ(std::string(Cfg.Languajes[1].ID, 2), "en");
    EXPECT_STREQ(Cfg.Languajes[1].Name, "en");
    EXPECT_EQ(std::string(Cfg.Languajes[2].ID, 2), "en");  // the name read before it
    EXPECT_STREQ(Cfg.Languajes[2].Name, "Third");
    for (const char* path : {Cfg.Media, Cfg.Menus, Cfg.CommonImages}) EXPECT_STREQ(path, "/f/");
    EXPECT_STREQ(LogFile, "/f/");
    EXPECT_EQ(LogLevel, 0);
}

// Two billion languages are clamped to SGameCfg::MAX_LANGUAJES, and a 400-character Fonts value is
// cut to 254 characters. LogFile is expected at 99 characters, the most its 100-byte buffer holds.
TEST_F(GameCfgTest, LongValuesAndCountsAreBounded) {
    Write("game.cfg", "[LANGUAJES]\nNumLanguajes=2000000000\n[PATHS]\nFonts=" + std::string(400, 'f') + "\n");
    Load();
    EXPECT_EQ(Cfg.NumLanguajes, SGameCfg::MAX_LANGUAJES);
    EXPECT_EQ(Cfg.Languajes.Count, SGameCfg::MAX_LANGUAJES);
    EXPECT_EQ(strlen(Cfg.Fonts), 254u);
    EXPECT_EQ(strlen(LogFile), 99u);
}

}  // namespace
