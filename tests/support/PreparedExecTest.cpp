// Programs the tests' helpers start while a test's own threads may run: between the fork and the
// exec a child must take no lock that another thread could have held at the fork, so it allocates
// nothing. The sanitizer's allocator (which has no fork handler) reports every allocation to a
// hook, which ends a watched child at once with a status of its own.
#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>

#include "EndToEnd.h"
#include "JuegosDePrueba.h"
#include "PreparedExec.h"
#include "XvfbSession.h"

// Weak: a build without the sanitizer lacks it, and the test says so.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*onAllocation)(const volatile void*, size_t),
                                                         void (*onFree)(const volatile void*)) __attribute__((weak));

namespace {

const int AllocatedAfterFork = 86;

std::atomic<bool> Watching{false};
volatile sig_atomic_t WatchedChild = 0;  // set in a child forked while watching

void OnAllocation(const volatile void*, size_t) {
    if (WatchedChild) _exit(AllocatedAfterFork);
}
void OnFree(const volatile void*) {}
void OnForkInChild() {
    if (Watching) WatchedChild = 1;
}

// Every child forked while one lives ends with AllocatedAfterFork when it allocates.
struct ForkWatch {
    bool Installed;
    ForkWatch() {
        static const bool installed = [] {
            pthread_atfork(nullptr, nullptr, OnForkInChild);
            return __sanitizer_install_malloc_and_free_hooks &&
                   __sanitizer_install_malloc_and_free_hooks(OnAllocation, OnFree) != 0;
        }();
        Installed = installed;
        Watching = true;
    }
    ~ForkWatch() { Watching = false; }
};

int StatusOfAChildThatAllocates() {
    const pid_t child = fork();
    if (child == 0) {
        void* volatile block = malloc(32);
        free(block);
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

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
