// What the guide promises of the log file: its bounds in numbers, and which files it never
// takes (a special file found there is not opened; only an earlier log is emptied).
#include "Log.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "LogEnRuta.h"

namespace {

namespace fs = std::filesystem;

class LogArchivoTest : public ::testing::Test {
protected:
    fs::path Dir;
    std::string File;

    void SetUp() override {
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        Dir = fs::path(ENGINE_TEST_WORK_DIR) / (std::string(info->test_suite_name()) + "." + info->name());
        fs::remove_all(Dir);
        fs::create_directories(Dir);
        File = (Dir / "game.log").string();
        StartLog();
    }
    void TearDown() override { StartLog(); }

    std::string Text() const {
        std::ifstream in(File);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

const char* const LINEA_FINAL = "warning: the log is full; further messages are not written\n";

// The guide's numbers: a run writes at most 4096 messages, and at most 512 KiB to the file.
TEST_F(LogArchivoTest, ARunWritesAtMost4096MessagesAnd512KiB) {
    ASSERT_TRUE(AbrirLogEnRuta(File.c_str()));
    ::testing::internal::CaptureStderr();
    for (int i = 0; i < 4096; i++) ASSERT_EQ(Log(LOG_INFO, "n%d", i), 1) << i;
    EXPECT_EQ(Log(LOG_INFO, "one more"), 0);
    ::testing::internal::GetCapturedStderr();
    const std::string lines = Text();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 1 + 4096 + 1);
    EXPECT_EQ(lines.substr(lines.size() - strlen(LINEA_FINAL)), LINEA_FINAL);

    StartLog();
    ASSERT_TRUE(AbrirLogEnRuta(File.c_str()));
    const std::string text(1000, 'x');
    int written = 0;
    ::testing::internal::CaptureStderr();
    while (Log(LOG_INFO, "%d %s", written, text.c_str()) == 1) written++;
    ::testing::internal::GetCapturedStderr();
    const long size = (long)fs::file_size(File);
    EXPECT_LE(size, 524288L + (long)strlen(LINEA_FINAL));
    EXPECT_GT(size, 524288L - 1100L);
    EXPECT_GT(written, 500);
}

// Whether the thread is blocked in openat (a writer's open of a FIFO waits there for a reader).
bool BlockedInOpen(pid_t tid) {
    std::ifstream in("/proc/self/task/" + std::to_string(tid) + "/syscall");
    long number = -1;
    return (in >> number) && number == SYS_openat;
}

// A FIFO named as the log file is never opened: a writer blocked on it would see it.
TEST_F(LogArchivoTest, AFifoIsNeverOpened) {
    ASSERT_EQ(mkfifo(File.c_str(), 0644), 0);
    std::atomic<bool> over{false}, opened{false};
    std::atomic<pid_t> tid{0};
    std::thread writer([&] {
        tid = gettid();
        int fd = open(File.c_str(), O_WRONLY);
        if (!over) opened = true;
        if (fd >= 0) close(fd);
    });
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while ((!tid || !BlockedInOpen(tid)) && std::chrono::steady_clock::now() < limite) std::this_thread::yield();
    if (!tid || !BlockedInOpen(tid)) {
        ADD_FAILURE() << "the writer never blocked in its open of the FIFO";
        int reader = open(File.c_str(), O_RDONLY | O_NONBLOCK);  // lets the writer go, wherever it is
        writer.join();
        close(reader);
        return;
    }
    const char* motivo = nullptr;
    EXPECT_FALSE(AbrirLogEnRuta(File.c_str(), &motivo));
    EXPECT_STREQ(motivo, "it is no regular file");
    // An open of the FIFO would have let the writer go: it would leave openat soon.
    for (int i = 0; i < 100 && BlockedInOpen(tid); i++) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_TRUE(BlockedInOpen(tid));
    over = true;
    int reader = open(File.c_str(), O_RDONLY | O_NONBLOCK);
    writer.join();
    close(reader);
    EXPECT_FALSE(opened);
}

// Only a file that begins with the whole first line of the engine's logs is an earlier log.
TEST_F(LogArchivoTest, OnlyTheWholeFirstLineMakesAFileAnEarlierLog) {
    const std::string primera = LOG_PRIMERA_LINEA;
    struct Case {
        std::string Content;
        bool Taken;
    };
    const Case cases[] = {
        {"#", false},
        {"# engine log\n", false},
        {primera.substr(0, primera.size() - 1) + "X\n", false},
        {"#include \"x\"\n[A]\nk=v\n", false},
        {primera, true},
        {primera + "warning: an old run\n", true},
        {"", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Content);
        std::ofstream(File, std::ios::binary | std::ios::trunc) << c.Content;
        EXPECT_EQ(AbrirLogEnRuta(File.c_str()), c.Taken);
        EXPECT_EQ(Text(), c.Taken ? primera : c.Content);
        EndLog();
    }
}

}  // namespace
