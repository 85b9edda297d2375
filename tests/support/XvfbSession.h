// Driving programs in a virtual X server: finding tools on PATH, child processes that never
// outlive their owner, a server on a free display, and reading pixels from screenshots.
#pragma once

#include <SDL/SDL.h>
#include <gtest/gtest.h>
#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

bool OnPath(const char* program);

// True when ENGINE_REQUIRE_WINDOW_TESTS is set (and not "0"), as `make test` does: then a window
// test must run, never skip.
bool WindowTestsRequired();

// The first of Xvfb, xdotool and import not on PATH, or null when all are there. When window
// tests are required a missing tool also records a test failure, so the caller's skip fails.
const char* MissingXTool();

// A child process, killed and reaped when the object goes.
class ChildProcess {
public:
    ChildProcess() = default;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess() { Stop(); }

    // argv[0] is looked up on PATH; env entries are "NAME=value"; stdout and stderr go to
    // logPath (empty: /dev/null); keepFd, when not -1, stays open in the child. The child runs
    // in "/", so it depends on no working folder.
    void Start(const std::vector<std::string>& argv, const std::vector<std::string>& env, const std::string& logPath,
               int keepFd = -1);
    // Reaps the process when it has ended, keeping its status for Wait.
    bool Running();
    // Whether the running process holds a file whose path ends with `suffix` open.
    bool HoldsOpen(const std::string& suffix) const;
    // Its exit code (-2 when killed by a signal), or -1 when it has not ended within `seconds`.
    int Wait(double seconds);
    // Success only for exit code 0 within `seconds`: a signal, a sanitizer's exit code or a hang fails.
    ::testing::AssertionResult EndsCleanly(double seconds);
    // Sends the signal to the process while it has not been reaped.
    void Signal(int signal);
    void Stop();

private:
    pid_t Id = -1;
    int Status = -1;  // once reaped
};

// Whether process `pid` holds a file whose path ends with `suffix` open.
bool HoldsOpen(int pid, const std::string& suffix);

// Polls `condition` (every 100 ms, and once more at the end) until it holds. Fails after
// `seconds`, or at once when `watched` (if given) has ended: nothing it would show can come then.
::testing::AssertionResult WaitUntil(const std::function<bool()>& condition, double seconds,
                                     ChildProcess* watched = nullptr);

class XvfbSession {
public:
    // An 800 x 600 x 24 server on a display it picks itself, ready once a client gets through.
    // False when it did not come up; the server's output is in logPath, and screenshots taken
    // without a path go beside it.
    bool Start(const std::string& logPath);
    const std::string& Display() const { return DisplayName; }
    // Runs an X client on this display; its exit status, or -1 after `seconds`.
    int Run(const std::vector<std::string>& args, const std::string& logPath = "", double seconds = 20);
    // The whole screen saved at pngPath (in the format its extension names) and loaded (the
    // caller frees it), or null.
    SDL_Surface* Screenshot(const std::string& pngPath);
    SDL_Surface* Screenshot() { return Screenshot(ShotPath); }

    // Starts `program` on this display (x11 video, dummy audio, no leak report: the X libraries'
    // leaks are not ours) with its output in logPath, and waits until its window is mapped.
    // Fails when the program ends first or no window shows within `seconds`.
    ::testing::AssertionResult StartProgram(ChildProcess& program, const std::string& path, const std::string& logPath,
                                            double seconds = 60);
    // The engine program linked into gameDir (a game folder is the program's own folder) and
    // started there as StartProgram does, its output in gameDir/logName.
    ::testing::AssertionResult StartEngine(ChildProcess& engine, const std::string& gameDir,
                                           const std::string& logName = "engine.log");

    // xdotool with these arguments; fails on a non-zero exit status.
    ::testing::AssertionResult Xdotool(const std::vector<std::string>& args);
    // Returns once the server has the pointer there, so the next event comes from that place.
    ::testing::AssertionResult MoveTo(int x, int y);
    // A left click at (x, y): the motion and the button reach the window in this order.
    ::testing::AssertionResult Click(int x, int y);
    ::testing::AssertionResult Key(const std::string& name);

    // Screenshots until one passes `test` (the surface is freed afterwards); as WaitUntil.
    ::testing::AssertionResult WaitForScreen(const std::function<bool(SDL_Surface*)>& test, double seconds,
                                             ChildProcess* watched = nullptr);

private:
    bool TryStart(const std::string& logPath);
    bool PointerAt(int x, int y);
    std::vector<std::string> MoveArgs(int x, int y);
    ChildProcess Server;
    std::string DisplayName;
    std::string ShotPath;
};

// The pixel as 0xRRGGBB.
Uint32 PixelRGB(SDL_Surface* s, int x, int y);
// Each channel within 8 of the other's.
bool NearColour(Uint32 a, Uint32 b);
// The share of the image's opaque pixels (a PNG file, on a grid of every fourth one) that the
// screen shows in a near colour with the image's top left corner at (x, y).
double ImageMatch(SDL_Surface* screen, const std::string& pngPath, int x, int y);
// Whether the screen shows the image there: nine in ten of its pixels match. Pictures that differ
// in a few small details (the faces of a die) can all pass; ImageMatch tells them apart.
bool ShowsImage(SDL_Surface* screen, const std::string& pngPath, int x, int y);
