// The application object: owns the shared records, the resource manager, the raster, the timer
// and the activity manager, and runs one frame per call of IdleApplication.
#pragma once

#include <csignal>
#include <string>

#include "MgrRecursos.h"
#include "System.h"

class CActividadesMgr;

class CApp {
public:
    SSystem System;  // first member: the SSystem* handed to controllers is the application
    bool IndAudio;
    CMgrRecursos MgrRecursos;
    CActividadesMgr* pActividadesMgr;
    int LogLevel;
    char LogFile[100];
    int RunState;
    bool IndMixerOpen;
    bool IndLogFile = false;  // game.cfg names a log file of its own
    bool IndGameCfg = false;  // game.cfg could be read
    bool IndLogFileLargo = false;  // its LogFile does not fit in LogFile

    CApp();
    ~CApp();
    CApp(const CApp&) = delete;
    CApp& operator=(const CApp&) = delete;

    bool Init(const char* directory, const char* second, const char* startFile);
    void Release();
    bool LoadFromFile();
    bool ProcessSDLEvents();
    bool IdleApplication();

    // Why Init failed, for the one line the program prints on stderr.
    const std::string& StartError() const { return StartErrorText; }

    // Asks the main loop to end at its next turn, as a quit event would. It only sets a flag, so
    // a signal handler may call it at any moment, even while SDL holds its event queue's lock.
    static void PedirFin() { FinPedido = 1; }

    // How the program takes signals, set before SDL starts (SDL then keeps its own handler off,
    // which pushes a quit event from inside the signal and so may take the event queue's lock
    // while the interrupted loop holds it). SIGTERM (a logout, a process manager) and SIGINT
    // (Ctrl+C) go to AlPedirFin, unless the program was started to ignore them; SIGALRM to
    // AlVencerPlazo. SIGPIPE (a closed stderr) and SIGXFSZ (a file-size limit) are ignored: the
    // write fails like a full disk, and the game goes on.
    static void EncargarSenales();
    // Opens /dev/null on whichever of descriptors 0, 1 and 2 is closed. Called first of all: a
    // program started with them closed would otherwise get its first file (the log) as
    // descriptor 2 and write every terminal line into it as well.
    static void AbrirDescriptoresEstandar();
    // Once the main loop runs, asks it to end and gives it kPlazoFinMs to do so; before, ends the
    // program at once: the set-up may wait for good inside a library (a display that another
    // program holds in full screen), and nothing is there to keep yet.
    static void AlPedirFin(int);
    // The time the main loop has to end after an end signal (a turn stuck inside a library or a
    // long load, or a teardown that hangs); past it, SIGALRM ends the program with status 0 and
    // nothing more is torn down.
    static constexpr int kPlazoFinMs = 1500;
    static void AlVencerPlazo(int);

    // The "window is active" test; tests replace it.
    static bool (*IsAppActive)();

    // The live application, or null before it is made and after it is gone.
    static CApp* Current() { return pCurrent; }

    // The game directory from the program's own path: the text before its last "/", else "./".
    static std::string GameDirectoryFromProgramPath(const char* programPath);

private:
    std::string StartErrorText;

    void AbrirLog();
    static CApp* pCurrent;
    static volatile sig_atomic_t FinPedido;
    static volatile sig_atomic_t BucleEnMarcha;
    static volatile sig_atomic_t PlazoArmado;
};
