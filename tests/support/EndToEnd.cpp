/*
 * Runs the engine program as a child process on a fixture game folder and gathers its result.
 * FixtureGame makes a fresh folder and reads and writes files in it. Launch links the engine
 * binary into that folder as "engine", builds a PreparedExec before forking, and forks a child set
 * up as Start asks. It then polls the child every 10 ms, sending a quit signal once the callback
 * agrees and killing the child at the deadline. The exit status and the child's stderr file come
 * back in an EngineRun; SavedSection and AsTestName help read saved games and name test cases.
 */
#include "EndToEnd.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "PreparedExec.h"
#include "VideoHijo.h"

namespace fs = std::filesystem;

#ifdef ENGINE_PROGRAM
const char* EngineProgramPath = ENGINE_PROGRAM;
// The videos the tests play start their children from the engine program, which answers that role
// as this one does: this program, several times larger under the sanitizer, takes seconds to
// start on a busy machine.
static const bool HijosDeVideoDelMotor = (CVideoHijo::Programa = ENGINE_PROGRAM, true);
#else
const char* EngineProgramPath = nullptr;
#endif

::testing::AssertionResult EngineProgramBuilt() {
    // A null path and an empty path both count as not built.
    if (EngineProgramPath && *EngineProgramPath) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the engine program is not built";
}

FixtureGame::FixtureGame(const std::string& name) {
    Root = std::string(ENGINE_TEST_WORK_DIR) + "/" + name;
    // Removing the folder first discards the files of an earlier run.
    fs::remove_all(Root);
    fs::create_directories(Root);
}

void FixtureGame::Write(const std::string& relative, const std::string& content) const {
    fs::path path = PathOf(relative);
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

void FixtureGame::Copy(const std::string& source, const std::string& relative) const {
    fs::path target = PathOf(relative);
    // For a folder the target itself is created, so the recursive copy puts the source's contents
    // under it; for a file only the parent is created.
    fs::create_directories(fs::is_directory(source) ? target : target.parent_path());
    fs::copy(source, target, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

bool FixtureGame::Exists(const std::string& relative) const { return fs::exists(PathOf(relative)); }

std::string FixtureGame::Read(const std::string& relative) const {
    std::ifstream in(PathOf(relative), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

EngineRun FixtureGame::Run(double timeoutSeconds, const char* extraEnv) const {
    return Launch(timeoutSeconds, extraEnv, nullptr, 0);
}

EngineRun FixtureGame::RunThenQuit(const std::function<bool(int pid)>& quitNow, double timeoutSeconds,
                                   const char* extraEnv, int quitSignal) const {
    return Launch(timeoutSeconds, extraEnv, &quitNow, quitSignal);
}

namespace {

// The child of Launch, started as Start asks. Only async-signal-safe calls (PreparedExec.h says
// why): a test's own threads may run while it forks.
[[noreturn]] void StartChild(const EngineStart& start, const PreparedExec& exec, const char* errPath, int closedPipe) {
    // As a program started from a terminal: a test runner started in the background may have
    // left SIGINT ignored.
    signal(SIGINT, SIG_DFL);
    signal(SIGTERM, SIG_DFL);
    // Stderr goes to stderr.txt in the game folder, which Launch reads once the child ends.
    const int err = open(errPath, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (err >= 0 && err != STDERR_FILENO) {
        dup2(err, STDERR_FILENO);
        close(err);
    }
    // This comes after the defaults are restored, so IgnoredSignal can be SIGINT or SIGTERM.
    if (start.IgnoredSignal) signal(start.IgnoredSignal, SIG_IGN);
    // Replaces the file-backed stderr with the pipe, whose read end the parent closed before
    // forking.
    if (closedPipe >= 0) dup2(closedPipe, STDERR_FILENO);
    if (start.FileSizeLimit > 0) {
        // Soft and hard limits are both set, so the child cannot raise the limit again.
        const rlimit limit{(rlim_t)start.FileSizeLimit, (rlim_t)start.FileSizeLimit};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    if (chdir("/") != 0) _exit(126);  // the game folder must come from the program path
    // Closed after the redirections, so even the stderr file gets nothing.
    if (start.StandardStreamsClosed)
        for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; fd++) close(fd);
    exec.Exec();
}

}  // namespace

EngineRun FixtureGame::Launch(double timeoutSeconds, const char* extraEnv,
                              const std::function<bool(int pid)>* quitNow, int quitSignal) const {
    EngineRun run;
    ::testing::AssertionResult built = EngineProgramBuilt();
    if (!built) {
        ADD_FAILURE() << built.message();
        return run;
    }
    // The link is remade on every launch, and removing a link that does not exist is not an error.
    fs::remove(PathOf("engine"));
    fs::create_symlink(EngineProgramPath, PathOf("engine"));
    const std::string program = (Start.Through.empty() ? Root : Start.Through) + "/engine";
    std::vector<std::string> env = {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"};
    if (extraEnv) env.push_back(extraEnv);
    // Built before the fork, because the child must not allocate.
    const PreparedExec exec({program}, env);
    const std::string errPath = PathOf("stderr.txt");
    int closedPipe[2] = {-1, -1};
    // If pipe fails, both ends stay -1 and the child keeps the file as stderr.
    if (Start.StderrClosedPipe && pipe(closedPipe) == 0) close(closedPipe[0]);
    pid_t child = fork();
    if (child == 0) StartChild(Start, exec, errPath.c_str(), closedPipe[1]);
    if (closedPipe[1] >= 0) close(closedPipe[1]);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    int status = 0;
    std::chrono::steady_clock::time_point quitAt;
    for (;;) {
        // WNOHANG lets the loop check the quit callback and the deadline between polls.
        pid_t done = waitpid(child, &status, WNOHANG);
        if (done == child) {
            if (run.QuitSent)
                run.SecondsAfterQuit = std::chrono::duration<double>(std::chrono::steady_clock::now() - quitAt).count();
            break;
        }
        // The quit signal is sent at most once, and its time is kept for SecondsAfterQuit.
        if (quitNow && !run.QuitSent && (*quitNow)(child)) {
            kill(child, quitSignal);
            quitAt = std::chrono::steady_clock::now();
            run.QuitSent = true;
        }
        // After SIGKILL the blocking waitpid reaps the child; Status stays -1.
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            run.TimedOut = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // A child ended by a signal also leaves Status at -1.
    if (!run.TimedOut && WIFEXITED(status)) run.Status = WEXITSTATUS(status);
    run.Stderr = Read("stderr.txt");
    return run;
}

// A line starting with "[" switches on collection only when it matches "[name]" exactly. Example:
// "[A]", "x=1", "", "y=2", "[B]", "z=3" with name "A" gives "x=1 y=2".
std::string SavedSection(const std::string& saved, const std::string& name, const char* skipPrefix) {
    std::istringstream in(saved);
    std::string line, out;
    bool inside = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line[0] == '[') {
            inside = line == "[" + name + "]";
            continue;
        }
        if (!inside || line.empty()) continue;
        if (skipPrefix && line.rfind(skipPrefix, 0) == 0) continue;
        out += (out.empty() ? "" : " ") + line;
    }
    return out;
}

// The cast to unsigned char keeps isalnum defined for bytes above 127. Example: "a b-c" becomes
// "a_b_c".
std::string AsTestName(const std::string& text) {
    std::string name = text;
    for (char& c : name)
        if (!isalnum((unsigned char)c)) c = '_';
    return name;
}
