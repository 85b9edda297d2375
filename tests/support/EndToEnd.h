// End-to-end runs of the real engine program on small fixture game folders.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>

#include <functional>
#include <string>

// The engine program this build made (ENGINE_PROGRAM), or null when it made none; tests of the
// helpers replace it.
extern const char* EngineProgramPath;

// Success only when there is an engine program to run. The program comes from the same build as
// the tests, so its absence is a fault of the build: a test that needs it fails, under
// `make test` and by hand alike, and never skips.
::testing::AssertionResult EngineProgramBuilt();

struct EngineRun {
    int Status = -1;        // exit status; -1 when killed or not run
    bool TimedOut = false;
    bool QuitSent = false;  // RunThenQuit: the program was still running when it was told to quit
    double SecondsAfterQuit = -1;  // from the quit signal to the program's end; -1 without both
    std::string Stderr;
};

// How the program is started, beyond its environment.
struct EngineStart {
    int IgnoredSignal = 0;          // started to ignore this signal (0: none)
    bool StderrClosedPipe = false;  // stderr a pipe that nobody reads any more
    long FileSizeLimit = 0;         // the largest file it may write, in bytes (0: no limit)
    std::string Through;            // another path of the game folder to start it by (a link to it)
    bool StandardStreamsClosed = false;  // descriptors 0, 1 and 2 closed (stderr is then not kept)
};

// A game folder under the build tree, made afresh for each test. The engine program is linked
// into it, so the folder is the program's own folder and so the game folder.
class FixtureGame {
public:
    explicit FixtureGame(const std::string& name);

    EngineStart Start;

    const std::string& Dir() const { return Root; }
    std::string PathOf(const std::string& relative) const { return Root + "/" + relative; }

    void Write(const std::string& relative, const std::string& content) const;
    // Copies a file or folder tree into the game (relative target).
    void Copy(const std::string& source, const std::string& relative) const;
    bool Exists(const std::string& relative) const;
    std::string Read(const std::string& relative) const;

    // Runs the engine with the dummy video and audio drivers, killed after timeoutSeconds.
    EngineRun Run(double timeoutSeconds = 20.0, const char* extraEnv = nullptr) const;
    // The same, but once quitNow (asked every few milliseconds with the program's process id)
    // says so, the program gets the signal (SIGTERM unless told otherwise), which ends it as
    // closing the window would.
    EngineRun RunThenQuit(const std::function<bool(int pid)>& quitNow, double timeoutSeconds = 20.0,
                          const char* extraEnv = nullptr, int quitSignal = SIGTERM) const;

private:
    std::string Root;

    EngineRun Launch(double timeoutSeconds, const char* extraEnv, const std::function<bool(int pid)>* quitNow,
                     int quitSignal) const;
};

// A test name made of the text: each character other than a letter or digit becomes "_".
std::string AsTestName(const std::string& text);

// Names each ctest case of a table of engine runs (one case per row, so rows run side by side
// and each has its own time limit) after the row's Name.
struct RowName {
    template <class Row>
    std::string operator()(const ::testing::TestParamInfo<Row>& info) const {
        return AsTestName(info.param.Name);
    }
};

// The "key=value" lines of one section of a saved game, in file order, joined by blanks; "" when
// the section is missing or empty. Lines starting with skipPrefix (when given) are left out.
std::string SavedSection(const std::string& saved, const std::string& name, const char* skipPrefix = nullptr);

// The line on stderr for every save, load and delete of a saved file whose name is refused.
inline std::string RefusedSavedName(const std::string& name) {
    return "engine: error: the saved file name \"" + name + "\" is refused: a saved file is named by a bare file "
           "name, not \".\" and without \"/\", \"\\\" or \"..\"; nothing is read, written or deleted\n";
}
