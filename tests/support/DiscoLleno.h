// While one lives, no file of this process can grow past a few bytes (or the size given): a write
// beyond fails as on a full disk (EFBIG; the signal that would end the process is ignored
// meanwhile). It stops root too, whom a read-only folder does not stop.
#pragma once

#include <signal.h>
#include <sys/resource.h>

class DiscoLleno {
public:
    explicit DiscoLleno(rlim_t bytes = 16) {
        getrlimit(RLIMIT_FSIZE, &Antes);
        SenalAntes = signal(SIGXFSZ, SIG_IGN);
        rlimit limite = Antes;
        limite.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limite);
    }
    ~DiscoLleno() {
        setrlimit(RLIMIT_FSIZE, &Antes);
        signal(SIGXFSZ, SenalAntes);
    }
    DiscoLleno(const DiscoLleno&) = delete;
    DiscoLleno& operator=(const DiscoLleno&) = delete;

private:
    rlimit Antes{};
    void (*SenalAntes)(int) = nullptr;
};
