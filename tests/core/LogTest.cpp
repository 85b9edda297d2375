#include "Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <fstream>
#include <sstream>
#include <string>

#include "LogEnRuta.h"

namespace {

class LogTest : public ::testing::Test {
protected:
    // A folder of the test's own: tests run side by side, and SetUp empties it.
    std::filesystem::path Dir = std::filesystem::path(ENGINE_TEST_WORK_DIR) /
                                (std::string("LogTest.") +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::string File = (Dir / "game.log").string();

    void SetUp() override {
        std::filesystem::remove_all(Dir);
        std::filesystem::create_directories(Dir);
        StartLog();
        ASSERT_TRUE(AbrirLogEnRuta(File.c_str()));
    }
    void TearDown() override { StartLog(); }

    std::string FileText() const { return Text(File); }
    static std::string Text(const std::filesystem::path& file) {
        std::ifstream in(file);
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
        ASSERT_TRUE(AbrirLogEnRuta(File.c_str()));  // truncates
        SetLogLevel(c.Level);
        ::testing::internal::CaptureStderr();
        Log(LOG_ERROR, "e%d", (int)c.Level);
        Log(LOG_WARNING, "w%d", (int)c.Level);
        Log(LOG_INFO, "n%d", (int)c.Level);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.Stderr);
        EXPECT_EQ(FileText(), LOG_PRIMERA_LINEA + std::string(c.File));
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
    EXPECT_EQ(FileText(), LOG_PRIMERA_LINEA + std::string("warning: image a.png not found\nwarning: image b.png not found\n"
                                                        "warning: name two lines and tabs\nnote: image a.png not found\n"));
}

TEST_F(LogTest, AFileThatCannotBeWrittenIsRefused) {
    EXPECT_FALSE(AbrirLogEnRuta(Dir.string().c_str()));
    EXPECT_FALSE(AbrirLogEnRuta((Dir / "no" / "such" / "folder.log").string().c_str()));
    EXPECT_TRUE(AbrirLogEnRuta(nullptr));
    ::testing::internal::CaptureStderr();
    Log(LOG_WARNING, "still on stderr");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "engine: warning: still on stderr\n");
}

// Only a new file, an empty one or an earlier log becomes the log, emptied; anything else is left
// as it was and nothing is written into it: a file of the game's, a link (even to a log).
TEST_F(LogTest, OnlyANewFileOrAnEarlierLogBecomesTheLog) {
    namespace fs = std::filesystem;
    const std::string earlier = LOG_PRIMERA_LINEA + std::string("warning: old\n");
    struct Case {
        const char* Name;
        std::optional<std::string> Content;  // none: no file there
        bool Link;                           // the name is a link to a file outside holding Content
        bool Taken;
    };
    const Case cases[] = {
        {"new", std::nullopt, false, true},
        {"empty", "", false, true},
        {"earlier_log", earlier, false, true},
        {"game_file", "[FILEINFO]\nMain=Start\n", false, false},
        {"line_not_first", "x\n" + earlier, false, false},
        {"link_to_a_log", earlier, true, false},
    };
    const fs::path outside = Dir / "outside.log";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        fs::remove(File);
        fs::remove(outside);
        if (c.Content) std::ofstream(c.Link ? outside : fs::path(File)) << *c.Content;
        if (c.Link) fs::create_symlink(outside, File);
        StartLog();
        const char* motivo = nullptr;
        EXPECT_EQ(AbrirLogEnRuta(File.c_str(), &motivo), c.Taken);
        EXPECT_EQ(motivo == nullptr, c.Taken);
        Log(LOG_INFO, "new");
        if (c.Taken) {
            EXPECT_EQ(FileText(), LOG_PRIMERA_LINEA + std::string("note: new\n"));
        } else {
            EXPECT_EQ(Text(c.Link ? outside : fs::path(File)), *c.Content);
        }
        EXPECT_EQ(fs::is_symlink(File), c.Link);
    }
}

// A flood of new messages stops at the bounds, by bytes for long lines, by count for short ones:
// the file and stderr stay small, their last line says that nothing more is written, and nothing
// more is.
TEST_F(LogTest, AFloodOfMessagesStopsAtTheBounds) {
    for (size_t length : {8, 600}) {
        SCOPED_TRACE(length);
        StartLog();
        ASSERT_TRUE(AbrirLogEnRuta(File.c_str()));
        const std::string text(length, 'x');
        ::testing::internal::CaptureStderr();
        int written = 0;
        for (int i = 0; i < 3 * LOG_MAX_MENSAJES; i++) written += Log(LOG_WARNING, "%d %s", i, text.c_str());
        EXPECT_EQ(Log(LOG_ERROR, "after the flood"), 0);
        const std::string err = ::testing::internal::GetCapturedStderr();
        const std::string file = FileText();
        if (length < 100) {
            EXPECT_EQ(written, LOG_MAX_MENSAJES);
        }
        EXPECT_GT(written, 500);
        for (const std::string* out : {&err, &file}) {
            EXPECT_LT(out->size(), 1u << 20);
            EXPECT_EQ(std::count(out->begin(), out->end(), '\n'), written + (out == &file ? 2 : 1));
            const std::string last = out->substr(out->rfind('\n', out->size() - 2) + 1);
            EXPECT_NE(last.find("further messages are not written\n"), std::string::npos) << last;
        }
    }
}

}  // namespace
