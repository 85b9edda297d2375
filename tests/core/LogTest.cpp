#include "Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

class LogTest : public ::testing::Test {
protected:
    std::filesystem::path Dir = std::filesystem::path(ENGINE_TEST_WORK_DIR) / "LogTest";
    std::string File = (Dir / "game.log").string();

    void SetUp() override {
        std::filesystem::remove_all(Dir);
        std::filesystem::create_directories(Dir);
        StartLog();
        ASSERT_TRUE(SetLogFile(File.c_str()));
    }
    void TearDown() override { StartLog(); }

    std::string FileText() const {
        std::ifstream in(File);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

// Stderr takes errors and warnings, the file every kind; the level drops the kinds above it.
TEST_F(LogTest, TheLevelChoosesTheKindsAndStderrLeavesOutNotes) {
    struct Case {
        ELogType Level;
        const char* Stderr;
        const char* File;
    };
    const Case cases[] = {
        {LOG_ALL, "engine: error: e5\nengine: warning: w5\n", "error: e5\nwarning: w5\nnote: n5\n"},
        {LOG_INFO, "engine: error: e3\nengine: warning: w3\n", "error: e3\nwarning: w3\nnote: n3\n"},
        {LOG_WARNING, "engine: error: e2\nengine: warning: w2\n", "error: e2\nwarning: w2\n"},
        {LOG_ERROR, "engine: error: e1\n", "error: e1\n"},
        {LOG_NONE, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Level);
        ASSERT_TRUE(SetLogFile(File.c_str()));  // truncates
        SetLogLevel(c.Level);
        ::testing::internal::CaptureStderr();
        Log(LOG_ERROR, "e%d", (int)c.Level);
        Log(LOG_WARNING, "w%d", (int)c.Level);
        Log(LOG_INFO, "n%d", (int)c.Level);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.Stderr);
        EXPECT_EQ(FileText(), c.File);
    }
}

TEST_F(LogTest, EachMessageIsWrittenOnceAsOneLine) {
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(Log(LOG_WARNING, "image %s not found", "a.png"), 1);
    EXPECT_EQ(Log(LOG_WARNING, "image %s not found", "a.png"), 0);
    EXPECT_EQ(Log(LOG_WARNING, "image %s not found", "b.png"), 1);
    EXPECT_EQ(Log(LOG_WARNING, "name %s", "two\nlines\tand\rtabs"), 1);
    // A note and a warning of the same text are two messages.
    EXPECT_EQ(Log(LOG_INFO, "image %s not found", "a.png"), 1);
    StartLog();  // a new run forgets what was written
    EXPECT_EQ(Log(LOG_WARNING, "image %s not found", "a.png"), 1);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "engine: warning: image a.png not found\nengine: warning: image b.png not found\n"
              "engine: warning: name two lines and tabs\nengine: warning: image a.png not found\n");
    EXPECT_EQ(FileText(), "warning: image a.png not found\nwarning: image b.png not found\n"
                          "warning: name two lines and tabs\nnote: image a.png not found\n");
}

TEST_F(LogTest, AFileThatCannotBeWrittenIsRefused) {
    EXPECT_FALSE(SetLogFile(Dir.string().c_str()));
    EXPECT_FALSE(SetLogFile((Dir / "no" / "such" / "folder.log").string().c_str()));
    EXPECT_TRUE(SetLogFile(nullptr));
    ::testing::internal::CaptureStderr();
    Log(LOG_WARNING, "still on stderr");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "engine: warning: still on stderr\n");
}

}  // namespace
