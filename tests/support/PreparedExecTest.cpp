// Programs the tests' helpers start while a test's own threads may run: between the fork and the
// exec a child must take no lock that another thread could have held at the fork, so it allocates
// nothing. The sanitizer's allocator (which has no fork handler) reports every allocation to a
// hook, which ends a watched child at once with a status of its own.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "EndToEnd.h"
#include "ForkWatch.h"
#include "JuegosDePrueba.h"
#include "PreparedExec.h"
#include "XvfbSession.h"

namespace {

TEST(PreparedExecTest, ChildrenAllocateNothingBeforeTheyExec) {
    ForkWatch watch;
    ASSERT_TRUE(watch.Installed) << "the allocation hook comes with the sanitizer build (make test builds that)";
    ASSERT_EQ(StatusOfAChildThatAllocates(), AllocatedAfterFork) << "the watch sees no allocation";

    // The engine runner, with every start option it has.
    FixtureGame game("prepared_exec");
    game.Write("Init.TRAMOVELA", Menu({}));
    game.Start.IgnoredSignal = SIGUSR1;
    game.Start.StderrClosedPipe = true;
    game.Start.FileSizeLimit = 1 << 20;
    game.Start.StandardStreamsClosed = true;
    const EngineRun run = game.Run(30.0, "ASAN_OPTIONS=detect_leaks=0");
    EXPECT_FALSE(run.TimedOut);
    EXPECT_EQ(run.Status, 0) << "status " << AllocatedAfterFork << ": the child allocated before its exec";

    // The window harness's child processes.
    ChildProcess client;
    client.Start({"sh", "-c", "exit 0"}, {"SOME_SETTING=1"}, "");
    EXPECT_TRUE(client.EndsCleanly(30)) << "status " << AllocatedAfterFork << ": the child allocated before its exec";
}

}  // namespace
