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
};
