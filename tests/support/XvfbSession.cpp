#include "XvfbSession.h"

#include <gtest/gtest.h>

#include <SDL/SDL_image.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

void Sleep(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

}  // namespace

bool OnPath(const char* program) {
    const char* path = getenv("PATH");
    std::string rest = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= rest.size()) {
        size_t end = rest.find(':', start);
        if (end == std::string::npos) end = rest.size();
        std::filesystem::path candidate = std::filesystem::path(rest.substr(start, end - start)) / program;
        if (access(candidate.c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}

bool WindowTestsRequired() {
    const char* flag = getenv("ENGINE_REQUIRE_WINDOW_TESTS");
    return flag && *flag && strcmp(flag, "0") != 0;
}

const char* MissingXTool() {
    for (const char* program : {"Xvfb", "xdotool", "import"})
        if (!OnPath(program)) {
            // The caller skips; a failure recorded first makes that skip count as failed.
            if (WindowTestsRequired())
                ADD_FAILURE() << program << " is not installed, and ENGINE_REQUIRE_WINDOW_TESTS asks for window tests";
            return program;
        }
    return nullptr;
}

void ChildProcess::Start(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                         const std::string& logPath, int keepFd) {
    Stop();
    Status = -1;
    Id = fork();
    if (Id != 0) return;
    for (const std::string& e : env) putenv(strdup(e.c_str()));
    int out = open(logPath.empty() ? "/dev/null" : logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out >= 0) {
        dup2(out, 1);
        dup2(out, 2);
    }
    for (int fd = 3; fd < 256; fd++)
        if (fd != keepFd) close(fd);
    if (chdir("/") != 0) _exit(126);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
}

bool ChildProcess::Running() {
    if (Id <= 0) return false;
    int status = 0;
    if (waitpid(Id, &status, WNOHANG) != Id) return true;
    Status = WIFEXITED(status) ? WEXITSTATUS(status) : -2;
    Id = -1;
    return false;
}

int ChildProcess::Wait(double seconds) {
    auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
    while (Running()) {
        if (Clock::now() >= deadline) return -1;
        Sleep(20);
    }
    return Status;
}

void ChildProcess::Stop() {
    if (Id <= 0) return;
    kill(Id, SIGKILL);
    waitpid(Id, nullptr, 0);
    Id = -1;
}

bool XvfbSession::Start(const std::string& logPath) {
    for (int attempt = 0; attempt < 3; attempt++)
        if (TryStart(logPath)) return true;
    return false;
}

// The server picks a free display itself and writes its number once it accepts clients. Only
// the abstract socket: with many servers started and killed side by side, a server that takes
// over a stale lock can unlink the socket file of another live server, whose clients then fail
// to connect; an abstract socket is bound by one server at a time and leaves nothing behind.
bool XvfbSession::TryStart(const std::string& logPath) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    Server.Start({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "800x600x24", "-nolisten", "tcp",
                  "-nolisten", "unix"},
                 {}, logPath, fds[1]);
    close(fds[1]);
    std::string number;
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (number.empty()) {
        Server.Stop();
        return false;
    }
    DisplayName = ":" + number;
    for (int i = 0; i < 50; i++) {
        if (Run({"xdotool", "getmouselocation"}) == 0) return true;
        Sleep(100);
    }
    Server.Stop();
    return false;
}

int XvfbSession::Run(const std::vector<std::string>& args, const std::string& logPath, double seconds) {
    ChildProcess client;
    client.Start(args, {"DISPLAY=" + DisplayName}, logPath);
    return client.Wait(seconds);
}

SDL_Surface* XvfbSession::Screenshot(const std::string& pngPath) {
    std::filesystem::remove(pngPath);
    if (Run({"import", "-window", "root", pngPath}) != 0) return nullptr;
    return IMG_Load(pngPath.c_str());
}

Uint32 PixelRGB(SDL_Surface* s, int x, int y) {
    SDL_LockSurface(s);
    const Uint8* p = (const Uint8*)s->pixels + y * s->pitch + x * s->format->BytesPerPixel;
    Uint32 raw = 0;
    memcpy(&raw, p, s->format->BytesPerPixel);
    SDL_UnlockSurface(s);
    Uint8 r, g, b;
    SDL_GetRGB(raw, s->format, &r, &g, &b);
    return (Uint32)r << 16 | (Uint32)g << 8 | b;
}

bool NearColour(Uint32 a, Uint32 b) {
    for (int shift = 0; shift < 24; shift += 8)
        if (abs((int)((a >> shift) & 0xFF) - (int)((b >> shift) & 0xFF)) > 8) return false;
    return true;
}
