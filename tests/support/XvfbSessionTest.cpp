// The window tests' helpers: the tool check (a missing tool skips a hand-run test but fails one
// that `make test` runs, ENGINE_REQUIRE_WINDOW_TESTS), a program's end counted clean only for
// exit code 0, waits that stop when the watched program ends, and a server that takes every
// client while others come and go; a missing engine program fails every test that needs it.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "EndToEnd.h"
#include "MotorEnVentana.h"
#include "XvfbSession.h"

namespace {

// PATH and the flag as given, restored afterwards.
class XToolCheckTest : public ::testing::Test {
protected:
    std::string OldPath = getenv("PATH") ? getenv("PATH") : "";
    void TearDown() override {
        setenv("PATH", OldPath.c_str(), 1);
        unsetenv("ENGINE_REQUIRE_WINDOW_TESTS");
    }
    static void CheckWithNoTools() { MissingXTool(); }
};

TEST_F(XToolCheckTest, MissingToolFailsOnlyWhenWindowTestsAreRequired) {
    setenv("PATH", "/nonexistent", 1);
    unsetenv("ENGINE_REQUIRE_WINDOW_TESTS");
    EXPECT_STREQ(MissingXTool(), "Xvfb");  // no failure recorded: the caller may skip

    setenv("ENGINE_REQUIRE_WINDOW_TESTS", "0", 1);
    EXPECT_FALSE(WindowTestsRequired());

    setenv("ENGINE_REQUIRE_WINDOW_TESTS", "1", 1);
    EXPECT_TRUE(WindowTestsRequired());
    EXPECT_NONFATAL_FAILURE(CheckWithNoTools(), "Xvfb is not installed");
}

// A window game whose set-up is run by hand, outside the test runner.
class JuegoSinMotor : public JuegoEnVentanaTest {
public:
    void Preparar() { SetUp(); }

protected:
    const char* Fixture() const override { return "menu_exit"; }
    const char* Carpeta() const override { return "juego_sin_motor"; }
    void TestBody() override {}
};

void EjecutarSinMotor() { FixtureGame("sin_motor").Run(5); }
void PrepararSinMotor() { JuegoSinMotor().Preparar(); }

// Without an engine program, each way a test reaches it fails, by hand as under `make test`
// (the program comes from the same build, so nothing outside it can excuse its absence): a
// fixture game's run, the engine started on a display, and a window game's set-up, which stops.
TEST(EngineProgramTest, AMissingProgramFailsAndNeverSkips) {
    struct SinPrograma {
        const char* Antes = EngineProgramPath;
        SinPrograma() { EngineProgramPath = nullptr; }
        ~SinPrograma() { EngineProgramPath = Antes; }
    } sinPrograma;
    EXPECT_NONFATAL_FAILURE(EjecutarSinMotor(), "the engine program is not built");
    XvfbSession x;
    ChildProcess engine;
    ::testing::AssertionResult started = x.StartEngine(engine, ENGINE_TEST_WORK_DIR);
    EXPECT_FALSE(started);
    EXPECT_STREQ(started.message(), "the engine program is not built");
    EXPECT_FATAL_FAILURE(PrepararSinMotor(), "the engine program is not built");
}

TEST(ChildProcessTest, OnlyExitCodeZeroEndsCleanly) {
    const struct {
        const char* Script;
        bool Clean;
        const char* Message;
    } cases[] = {
        {"exit 0", true, ""},
        {"exit 1", false, "status 1"},  // a sanitizer's report
        {"kill -SEGV $$", false, "signal"},
        {"sleep 30", false, "did not end"},
    };
    for (const auto& c : cases) {
        ChildProcess p;
        p.Start({"sh", "-c", c.Script}, {}, "");
        ::testing::AssertionResult ended = p.EndsCleanly(2);
        EXPECT_EQ((bool)ended, c.Clean) << c.Script;
        EXPECT_NE(std::string(ended.message()).find(c.Message), std::string::npos) << c.Script << ": " << ended.message();
    }
}

TEST(WaitUntilTest, HoldsTimesOutOrStopsWhenTheWatchedProgramEnds) {
    using Clock = std::chrono::steady_clock;
    int calls = 0;
    EXPECT_TRUE(WaitUntil([&] { return ++calls == 3; }, 5));

    auto start = Clock::now();
    ::testing::AssertionResult never = WaitUntil([] { return false; }, 0.3);
    EXPECT_FALSE(never);
    EXPECT_NE(std::string(never.message()).find("not within"), std::string::npos);
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(300));

    ChildProcess p;
    p.Start({"sh", "-c", "exit 3"}, {}, "");
    start = Clock::now();
    ::testing::AssertionResult gone = WaitUntil([] { return false; }, 30, &p);
    EXPECT_FALSE(gone);
    EXPECT_NE(std::string(gone.message()).find("status 3"), std::string::npos) << gone.message();
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(10)) << "waited on after the program ended";

    // What the program left behind before it ended still counts.
    EXPECT_TRUE(WaitUntil([&] { return !p.Running(); }, 30, &p));
}

// Clients that connect while others leave are all taken: a server that reset itself when its
// last client left would refuse some of them. Such a server also forgets where the pointer was
// (it starts again in the middle of the screen), which shows the reset after every lone client.
TEST(XvfbSessionTest, TakesClientsThatComeWhileOthersLeave) {
    if (const char* missing = MissingXTool()) GTEST_SKIP() << missing << " is not installed";
    XvfbSession x;
    const std::string log = std::string(ENGINE_TEST_WORK_DIR) + "/xvfb-clients.log";
    ASSERT_TRUE(x.Start(log));
    const std::string where = std::string(ENGINE_TEST_WORK_DIR) + "/xvfb-clients.pointer";
    for (const auto& [px, py] : {std::pair{20, 30}, std::pair{700, 500}, std::pair{21, 31}}) {
        const std::string place = std::to_string(px) + " " + std::to_string(py);
        ASSERT_TRUE(x.Xdotool({"mousemove", "--sync", std::to_string(px), std::to_string(py)}));
        ASSERT_EQ(x.Run({"xdotool", "getmouselocation"}, where), 0);
        std::ifstream in(where);
        int gx = -1, gy = -1;
        in.ignore(2) >> gx;
        in.ignore(3) >> gy;
        EXPECT_EQ(std::to_string(gx) + " " + std::to_string(gy), place) << "the pointer moved by the client before";
    }
    std::atomic<int> refused{0};
    std::vector<std::thread> clients;
    for (int t = 0; t < 6; t++)
        clients.emplace_back([&] {
            for (int i = 0; i < 40; i++)
                if (x.Run({"xdotool", "getmouselocation"}) != 0) refused++;
        });
    for (std::thread& c : clients) c.join();
    EXPECT_EQ(refused, 0);
}

}  // namespace
