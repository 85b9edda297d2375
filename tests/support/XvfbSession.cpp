/*
 * Runs helper programs for window tests. ChildProcess forks with a PreparedExec built beforehand,
 * sends the child's output to a log or /dev/null, and polls or reaps it. XvfbSession starts an
 * Xvfb server on a display the server picks, then runs xdotool and import against it as
 * short-lived ChildProcess clients to move the pointer, click, press keys and take screenshots.
 * WaitUntil polls a condition until a deadline or until a watched program ends, and WaitForScreen
 * applies it to fresh screenshots. PixelRGB, NearColour and ImageMatch compare a screenshot with a
 * reference image by sampling its pixels.
 */
#include "XvfbSession.h"

#include "EndToEnd.h"
#include "PreparedExec.h"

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
#include <fstream>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

void Sleep(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

}  // namespace

bool OnPath(const char* program) { return !ProgramOnPath(program).empty(); }

// Set and not "0" means required: "1" or "yes" require window tests; unset, "" or "0" do not.
bool WindowTestsRequired() {
    const char* flag = getenv("ENGINE_REQUIRE_WINDOW_TESTS");
    return flag && *flag && strcmp(flag, "0") != 0;
}

// Returns the name of the first of the three tools not found on PATH, or nullptr when all are
// there.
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
    // Status -1 until this child is reaped, so a stale status from an earlier run never shows.
    Status = -1;
    // Built before the fork, so the child has nothing left to allocate.
    const PreparedExec program(argv, env);
    const char* salida = logPath.empty() ? "/dev/null" : logPath.c_str();
    Id = fork();
    // The parent returns here; so does a failed fork, leaving Id at -1 and Running false.
    if (Id != 0) return;
    // Only async-signal-safe calls from here on (PreparedExec.h says why).
    int out = open(salida, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out >= 0) {
        dup2(out, 1);
        dup2(out, 2);
    }
    // Inherited descriptors 3 to 255 are closed, except keepFd, which Xvfb needs open to write its
    // display number.
    for (int fd = 3; fd < 256; fd++)
        if (fd != keepFd) close(fd);
    // Status 126 marks a failed chdir, apart from the 127 Exec gives for a failed execve.
    if (chdir("/") != 0) _exit(126);
    program.Exec();
}

bool ChildProcess::Running() {
    if (Id <= 0) return false;
    int status = 0;
    // Any result other than Id (0 while the child runs, or an error) counts as still running.
    if (waitpid(Id, &status, WNOHANG) != Id) return true;
    // -2 stands for a child ended by a signal; EndsCleanly reports it as such.
    Status = WIFEXITED(status) ? WEXITSTATUS(status) : -2;
    Id = -1;
    return false;
}

// Matches the ends of the link targets in /proc/<pid>/fd, for example ".ogg"; an unreadable or
// vanished folder leaves the loop empty and gives false.
bool HoldsOpen(int pid, const std::string& suffix) {
    std::error_code error;
    for (const auto& fd : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error)) {
        std::string target = std::filesystem::read_symlink(fd.path(), error).string();
        if (target.size() >= suffix.size() && target.compare(target.size() - suffix.size(), suffix.size(), suffix) == 0)
            return true;
    }
    return false;
}

bool ChildProcess::HoldsOpen(const std::string& suffix) const { return Id > 0 && ::HoldsOpen(Id, suffix); }

// Polls every 20 ms; -1 means the deadline passed with the child still running, otherwise the exit
// status or -2.
int ChildProcess::Wait(double seconds) {
    auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
    while (Running()) {
        if (Clock::now() >= deadline) return -1;
        Sleep(20);
    }
    return Status;
}

::testing::AssertionResult ChildProcess::EndsCleanly(double seconds) {
    int status = Wait(seconds);
    if (status == 0) return ::testing::AssertionSuccess();
    if (status == -1) return ::testing::AssertionFailure() << "the program did not end within " << seconds << " s";
    if (status == -2) return ::testing::AssertionFailure() << "the program was killed by a signal";
    return ::testing::AssertionFailure() << "the program ended with status " << status;
}

void ChildProcess::Signal(int signal) {
    if (Id > 0) kill(Id, signal);
}

// SIGKILL then a blocking waitpid, so the child is reaped before Id is cleared.
void ChildProcess::Stop() {
    if (Id <= 0) return;
    kill(Id, SIGKILL);
    waitpid(Id, nullptr, 0);
    Id = -1;
}

::testing::AssertionResult WaitUntil(const std::function<bool()>& condition, double seconds, ChildProcess* watched) {
    auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
    // Polls every 100 ms until the deadline.
    while (Clock::now() < deadline) {
        if (condition()) return ::testing::AssertionSuccess();
        if (watched && !watched->Running()) {
            // What it did last may still show.
            if (condition()) return ::testing::AssertionSuccess();
            // Running has already reaped the child, so Wait(0) just returns its stored status.
            return ::testing::AssertionFailure() << "the program ended (status " << watched->Wait(0) << ") first";
        }
        Sleep(100);
    }
    // One last check, so a condition met during the final sleep still counts.
    if (condition()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "not within " << seconds << " s";
}

bool XvfbSession::Start(const std::string& logPath) {
    // BMP: import writes it far faster than PNG, which counts on a busy machine.
    ShotPath = std::filesystem::path(logPath).replace_extension(".bmp").string();
    // Up to three attempts, each with a fresh server.
    for (int attempt = 0; attempt < 3; attempt++)
        if (TryStart(logPath)) return true;
    return false;
}

// The server picks a free display itself and writes its number once it accepts clients.
// -noreset: by default the server resets whenever its last client leaves and refuses the clients
// that connect meanwhile, so a program started just as xdotool left would find no display. Only
// the abstract socket: with many servers started and killed side by side, a server that takes
// over a stale lock can unlink the socket file of another live server, whose clients then fail
// to connect; an abstract socket is bound by one server at a time and leaves nothing behind.
bool XvfbSession::TryStart(const std::string& logPath) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    // -displayfd makes Xvfb write its display number and a newline to fds[1], which Start keeps
    // open in the child as keepFd.
    Server.Start({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "800x600x24", "-nolisten", "tcp",
                  "-nolisten", "unix", "-noreset"},
                 {}, logPath, fds[1]);
    // With the parent's write end closed, a server that dies before writing ends the read below
    // with end of file instead of blocking it.
    close(fds[1]);
    std::string number;
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    // No number means the server never accepted clients.
    if (number.empty()) {
        Server.Stop();
        return false;
    }
    DisplayName = ":" + number;
    // Up to 50 tries 100 ms apart, about 5 s, until an xdotool client can connect.
    for (int i = 0; i < 50; i++) {
        if (Run({"xdotool", "getmouselocation"}) == 0) return true;
        Sleep(100);
    }
    Server.Stop();
    return false;
}

int XvfbSession::Run(const std::vector<std::string>& args, const std::string& logPath, double seconds) {
    ChildProcess client;
    // The client inherits this environment with only DISPLAY replaced; Wait's -1 on timeout is
    // returned as is.
    client.Start(args, {"DISPLAY=" + DisplayName}, logPath);
    return client.Wait(seconds);
}

SDL_Surface* XvfbSession::Screenshot(const std::string& pngPath) {
    // Removed first, so a file from an earlier shot is never loaded as this one.
    std::filesystem::remove(pngPath);
    if (Run({"import", "-window", "root", pngPath}) != 0) return nullptr;
    return IMG_Load(pngPath.c_str());
}

::testing::AssertionResult XvfbSession::StartProgram(ChildProcess& program, const std::string& path,
                                                      const std::string& logPath, double seconds) {
    // X11 video on the session's display, dummy audio and no leak report at exit.
    program.Start({path},
                  {"DISPLAY=" + DisplayName, "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy", "ASAN_OPTIONS=detect_leaks=0"},
                  logPath);
    // Without a window manager the only mapped top-level windows are the program's.
    ::testing::AssertionResult shown =
        WaitUntil([&] { return Run({"xdotool", "search", "--onlyvisible", "--classname", "."}) == 0; }, seconds, &program);
    if (!shown) return ::testing::AssertionFailure() << "no window of " << path << ": " << shown.message();
    return shown;
}

::testing::AssertionResult XvfbSession::StartEngine(ChildProcess& engine, const std::string& gameDir,
                                                     const std::string& logName) {
    ::testing::AssertionResult built = EngineProgramBuilt();
    if (!built) return built;
    const std::filesystem::path program = std::filesystem::path(gameDir) / "engine";
    // create_symlink fails when the name exists, so a link from an earlier run is removed first.
    std::filesystem::remove(program);
    std::filesystem::create_symlink(EngineProgramPath, program);
    return StartProgram(engine, program.string(), gameDir + "/" + logName);
}

::testing::AssertionResult XvfbSession::Xdotool(const std::vector<std::string>& args) {
    std::vector<std::string> command{"xdotool"};
    command.insert(command.end(), args.begin(), args.end());
    int status = Run(command);
    if (status == 0) return ::testing::AssertionSuccess();
    ::testing::AssertionResult failed = ::testing::AssertionFailure();
    for (const std::string& a : command) failed << a << " ";
    // The message lists the whole command, then "did not end" for a timeout or the exit status.
    return failed << (status == -1 ? "did not end" : "ended with status " + std::to_string(status));
}

bool XvfbSession::PointerAt(int x, int y) {
    // Beside the screenshot path: for "run/xvfb.bmp" the location goes to "run/xvfb.pointer".
    const std::string path = std::filesystem::path(ShotPath).replace_extension(".pointer").string();
    if (Run({"xdotool", "getmouselocation", "--shell"}, path) != 0) return false;
    std::ifstream in(path);
    std::string line;
    // -1 stays when a line is missing, so the result is then false.
    int px = -1, py = -1;
    while (std::getline(in, line)) {
        // "--shell" prints lines such as "X=120" and "Y=45"; rfind at 0 tests the prefix.
        if (line.rfind("X=", 0) == 0) px = atoi(line.c_str() + 2);
        if (line.rfind("Y=", 0) == 0) py = atoi(line.c_str() + 2);
    }
    return px == x && py == y;
}

// "mousemove --sync" waits until the pointer has left where it was: asked for the place where
// it is already, it waits out its own time limit.
std::vector<std::string> XvfbSession::MoveArgs(int x, int y) {
    // An empty list tells MoveTo to send nothing and Click to send only the click.
    if (PointerAt(x, y)) return {};
    return {"mousemove", "--sync", std::to_string(x), std::to_string(y)};
}

::testing::AssertionResult XvfbSession::MoveTo(int x, int y) {
    std::vector<std::string> args = MoveArgs(x, y);
    return args.empty() ? ::testing::AssertionSuccess() : Xdotool(args);
}

::testing::AssertionResult XvfbSession::Click(int x, int y) {
    std::vector<std::string> args = MoveArgs(x, y);
    args.insert(args.end(), {"click", "1"});
    return Xdotool(args);
}

::testing::AssertionResult XvfbSession::Key(const std::string& name) { return Xdotool({"key", name}); }

::testing::AssertionResult XvfbSession::WaitForScreen(const std::function<bool(SDL_Surface*)>& test, double seconds,
                                                      ChildProcess* watched) {
    return WaitUntil(
        [&] {
            // Each poll takes and frees a fresh shot, so the test always sees the current screen.
            SDL_Surface* s = Screenshot();
            bool ok = s && test(s);
            if (s) SDL_FreeSurface(s);
            return ok;
        },
        seconds, watched);
}

Uint32 PixelRGB(SDL_Surface* s, int x, int y) {
    SDL_LockSurface(s);
    const Uint8* p = (const Uint8*)s->pixels + y * s->pitch + x * s->format->BytesPerPixel;
    Uint32 raw = 0;
    // Copies the pixel's 1 to 4 bytes into raw, for SDL_GetRGB to decode with the surface's
    // format.
    memcpy(&raw, p, s->format->BytesPerPixel);
    SDL_UnlockSurface(s);
    Uint8 r, g, b;
    SDL_GetRGB(raw, s->format, &r, &g, &b);
    return (Uint32)r << 16 | (Uint32)g << 8 | b;
}

bool NearColour(Uint32 a, Uint32 b) {
    // Each channel may differ by up to 8: 0x808080 against 0x888880 passes, 0x80 against 0x89 in
    // any channel fails.
    for (int shift = 0; shift < 24; shift += 8)
        if (abs((int)((a >> shift) & 0xFF) - (int)((b >> shift) & 0xFF)) > 8) return false;
    return true;
}

double ImageMatch(SDL_Surface* screen, const std::string& pngPath, int x, int y) {
    SDL_Surface* image = IMG_Load(pngPath.c_str());
    if (!image) return 0;
    int opaque = 0, same = 0;
    // Samples every fourth pixel each way: a 100 x 100 image gives 25 x 25 = 625 points.
    for (int iy = 0; iy < image->h; iy += 4)
        for (int ix = 0; ix < image->w; ix += 4) {
            // Points that fall off the screen are skipped and count neither way.
            if (x + ix < 0 || y + iy < 0 || x + ix >= screen->w || y + iy >= screen->h) continue;
            SDL_LockSurface(image);
            const Uint8* p = (const Uint8*)image->pixels + iy * image->pitch + ix * image->format->BytesPerPixel;
            Uint32 raw = 0;
            memcpy(&raw, p, image->format->BytesPerPixel);
            SDL_UnlockSurface(image);
            Uint8 r, g, b, a;
            SDL_GetRGBA(raw, image->format, &r, &g, &b, &a);
            // Only fully opaque image pixels count, since anything may show through the rest.
            if (a < 255) continue;
            opaque++;
            if (NearColour(PixelRGB(screen, x + ix, y + iy), (Uint32)r << 16 | (Uint32)g << 8 | b)) same++;
        }
    SDL_FreeSurface(image);
    // The share of opaque samples that match; 0 when the image did not load or no sample was
    // opaque.
    return opaque > 0 ? (double)same / opaque : 0;
}

bool ShowsImage(SDL_Surface* screen, const std::string& pngPath, int x, int y) {
    // At least 90% of the opaque samples must match: 563 of 625 passes, 562 does not.
    return ImageMatch(screen, pngPath, x, y) >= 0.9;
}
