// Children forked while a test's own threads may run: between the fork and the exec a child must
// take no lock that another thread could have held at the fork, so it allocates nothing. The
// sanitizer's allocator (which has no fork handler) reports every allocation to a hook, which ends
// a watched child at once with a status of its own.
#pragma once

#include <pthread.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>

// Weak: a build without the sanitizer lacks it, and the test says so.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*onAllocation)(const volatile void*, size_t),
                                                         void (*onFree)(const volatile void*)) __attribute__((weak));

inline const int AllocatedAfterFork = 86;

inline std::atomic<bool> Watching{false};
inline volatile sig_atomic_t WatchedChild = 0;  // set in a child forked while watching

inline void OnAllocation(const volatile void*, size_t) {
    if (WatchedChild) _exit(AllocatedAfterFork);
}
inline void OnFree(const volatile void*) {}
inline void OnForkInChild() {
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

inline int StatusOfAChildThatAllocates() {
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
