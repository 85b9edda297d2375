/*
 * Runs the program's lifetime. It sets up signals and standard descriptors before SDL starts. The
 * constructor creates the shared records and the log. Init wires the resource manager, config,
 * log, mixer, raster, timer and activity manager in that order. IdleApplication runs one frame per
 * call, and Release tears the objects down in reverse. Signal handlers only set sig_atomic_t
 * flags, which the loop reads at the start of each frame.
 */
#include "App.h"

#include <SDL/SDL_mixer.h>
#include <fcntl.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "ActividadesMgr.h"
#include "Audio.h"
#include "GameCfg.h"
#include "IniFile.h"
#include "Log.h"
#include "SDLRaster.h"
#include "SDLTimer.h"

namespace {
bool SdlAppIsActive() { return (SDL_GetAppState() & SDL_APPACTIVE) != 0; }
}  // namespace

// A function pointer so the active-window test can be swapped without SDL.
bool (*CApp::IsAppActive)() = SdlAppIsActive;
CApp* CApp::pCurrent = nullptr;
// Set by PedirFin and read by IdleApplication at the start of each frame.
volatile sig_atomic_t CApp::FinPedido = 0;
// Stays 0 until the first IdleApplication call. Until then an end signal exits at once.
volatile sig_atomic_t CApp::BucleEnMarcha = 0;
// Makes the grace timer arm only once, so repeated signals do not push the deadline back.
volatile sig_atomic_t CApp::PlazoArmado = 0;

// errno is saved and restored because setitimer may change it, and the interrupted code must see
// its own value.
void CApp::AlPedirFin(int) {
    if (!BucleEnMarcha) _exit(0);
    const int guardado = errno;
    PedirFin();
    if (!PlazoArmado) {
        PlazoArmado = 1;
        itimerval plazo {};
        // With kPlazoFinMs 1500 this gives 1 second plus 500000 microseconds. The interval stays
        // zero, so the alarm fires once.
        plazo.it_value.tv_sec = kPlazoFinMs / 1000;
        plazo.it_value.tv_usec = kPlazoFinMs % 1000 * 1000;
        setitimer(ITIMER_REAL, &plazo, nullptr);
    }
    errno = guardado;
}

void CApp::AlVencerPlazo(int) { _exit(0); }

void CApp::EncargarSenales() {
    for (int senal : {SIGTERM, SIGINT}) {
        struct sigaction actual {};
        // Only a signal still at its default handler is taken over. One the program was started to
        // ignore stays ignored, and a failed query is skipped.
        if (sigaction(senal, nullptr, &actual) != 0 || actual.sa_handler != SIG_DFL) continue;
        struct sigaction propia {};
        propia.sa_handler = AlPedirFin;
        sigemptyset(&propia.sa_mask);
        // SA_RESTART lets system calls interrupted by the signal resume, so the loop keeps running
        // until it sees FinPedido.
        propia.sa_flags = SA_RESTART;
        sigaction(senal, &propia, nullptr);
    }
    struct sigaction plazo {};
    plazo.sa_handler = AlVencerPlazo;
    sigemptyset(&plazo.sa_mask);
    sigaction(SIGALRM, &plazo, nullptr);
    signal(SIGPIPE, SIG_IGN);
    signal(SIGXFSZ, SIG_IGN);
}

void CApp::AbrirDescriptoresEstandar() {
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; fd++) {
        // F_GETFD fails with EBADF only for a closed descriptor, so open descriptors are left
        // alone.
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        // open takes the lowest free descriptor: this one, as the ones below are open.
        int abierto = open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
        if (abierto >= 0 && abierto != fd) close(abierto);
    }
}

CApp::CApp() : IndAudio(false), pActividadesMgr(nullptr), LogLevel(5), RunState(2), IndMixerOpen(false) {
    memset(&System, 0, sizeof(System));
    LogFile[0] = '\0';
    // IndAudio records whether SDL's audio started. CAudio later reads it through the pointer Init
    // passes to SetEntorno.
    IndAudio = SDL_Init(SDL_INIT_AUDIO | SDL_INIT_CDROM) == 0;
    System.pGameCfg = new SGameCfg();
    System.pInput = new SInputInfo();
    memset(System.pInput, 0, sizeof(SInputInfo));
    StartLog();
    SetLogLevel((ELogType)LogLevel);
    pCurrent = this;
}

CApp::~CApp() {
    Release();
    // Readers, writers and sounds made after the application is gone must not reach its manager.
    if (CIniFile::pMgrRecursos == &MgrRecursos) CIniFile::pMgrRecursos = nullptr;
    if (COutputIniFile::pMgrRecursos == &MgrRecursos) COutputIniFile::pMgrRecursos = nullptr;
    if (CAudio::GetMgrRecursos() == &MgrRecursos) CAudio::SetEntorno(nullptr, nullptr);
    delete System.pGameCfg;
    delete System.pInput;
    System.pGameCfg = nullptr;
    System.pInput = nullptr;
    SDL_Quit();
    EndLog();
    if (pCurrent == this) pCurrent = nullptr;
}

// Example: "/usr/games/juego" gives "/usr/games", "juego" gives "./", and "/juego" gives an empty
// string, because the slash is at position 0.
std::string CApp::GameDirectoryFromProgramPath(const char* programPath) {
    std::string path = programPath ? programPath : "";
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return "./";
    return path.substr(0, slash);
}

// The order matters: the manager goes to CAudio and to the reader and writer before anything is
// read, and the config is loaded before AbrirLog uses LogLevel and LogFile. On a false return,
// whatever was already created stays in place for Release or the destructor to free.
bool CApp::Init(const char* directory, const char* second, const char* startFile) {
    StartErrorText.clear();
    MgrRecursos.Init(directory, second);
    CAudio::SetEntorno(&IndAudio, &MgrRecursos);
    {
        // Registers the resource manager with every later reader and writer.
        CIniFile reader(&MgrRecursos);
        COutputIniFile writer(&MgrRecursos);
    }
    LoadFromFile();
    AbrirLog();

    System.pRaster = new CSDLRaster(&MgrRecursos);
    if (!IndMixerOpen && IndAudio) {
        // Opens the mixer at 22050 Hz with 16-bit little-endian stereo and a 2048-sample buffer.
        // IndAudio then follows the mixer, so every CAudio sees no audio if the mixer failed to
        // open.
        IndMixerOpen = Mix_OpenAudio(22050, AUDIO_S16LSB, 2, 2048) == 0;
        IndAudio = IndMixerOpen;
    }
    System.MasterVolume = 100;
    if (!System.pRaster->Init(800, 600, 16, true)) {
        StartErrorText = std::string("cannot set a video mode: ") + SDL_GetError();
        return false;
    }
    System.pRaster->HideSystemPointer();

    System.pTimer = new CSDLTimer();
    System.pTimer->Init();

    pActividadesMgr = new CActividadesMgr();
    if (!pActividadesMgr->Init(&System, startFile)) {
        StartErrorText = pActividadesMgr->FailureReason();
        if (StartErrorText.empty()) StartErrorText = std::string("cannot start ") + startFile;
        return false;
    }
    // Said once the game runs: a start-up that fails keeps its one line.
    if (!IndGameCfg)
        Log(LOG_WARNING, "no game.cfg in the game folder: the game runs on default settings and writes no log file");
    RunState = 2;
    return true;
}

void CApp::Release() {
    if (pActividadesMgr) {
        pActividadesMgr->Release();
        delete pActividadesMgr;
        pActividadesMgr = nullptr;
    }
    if (IndMixerOpen) {
        Mix_CloseAudio();
        IndMixerOpen = false;
    }
    if (System.pRaster) {
        System.pRaster->Release();
        delete System.pRaster;
        System.pRaster = nullptr;
    }
    if (System.pTimer) {
        System.pTimer->Release();
        delete System.pTimer;
        System.pTimer = nullptr;
    }
}

bool CApp::LoadFromFile() {
    return LoadGameCfg(*System.pGameCfg, LogLevel, LogFile, sizeof(LogFile), "game.cfg", &IndLogFile, &IndGameCfg,
                       &IndLogFileLargo);
}

// A level of 0 (game.cfg without one) or out of range keeps every kind. The log file lies in the
// game folder, named from its top like every other name confined to it.
void CApp::AbrirLog() {
    SetLogLevel(LogLevel >= LOG_ERROR && LogLevel <= LOG_ALL ? (ELogType)LogLevel : LOG_ALL);
    EndLog();
    if (!IndLogFile) return;
    std::string nombre, motivo;
    const char* porQue = nullptr;
    if (IndLogFileLargo) {
        // A name cut short at load time is never opened, so no file is created under the truncated
        // name.
        porQue = "the name is longer than 99 characters (shown here cut to its first 99)";
    } else {
        CDescriptor carpeta = MgrRecursos.CarpetaDeArchivoDelJuego(LogFile, nombre, motivo);
        porQue = motivo.c_str();
        if (carpeta.Valido() && SetLogFile(carpeta.Get(), nombre.c_str(), &porQue)) return;
    }
    Log(LOG_WARNING, "cannot write the log file \"%s\" named by LogFile in game.cfg: %s", LogFile, porQue);
}

// The input record is cleared every call, so its flags cover only the events since the previous
// frame. When several keys arrive, the last key event's KeySym wins. On SDL_QUIT the function
// returns at once and leaves later events in the queue.
bool CApp::ProcessSDLEvents() {
    SInputInfo& input = *System.pInput;
    memset(&input, 0, sizeof(input));
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
        case SDL_KEYDOWN:
            input.IndKeyDown = true;
            input.KeySym = event.key.keysym;
            break;
        case SDL_KEYUP:
            input.IndKeyUp = true;
            input.KeySym = event.key.keysym;
            break;
        case SDL_MOUSEMOTION:
            input.MouseX = event.motion.x;
            input.MouseY = event.motion.y;
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button == SDL_BUTTON_LEFT) input.IndLeftDown = true;
            if (event.button.button == SDL_BUTTON_RIGHT) input.IndRightDown = true;
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT) input.IndLeftUp = true;
            if (event.button.button == SDL_BUTTON_RIGHT) input.IndRightUp = true;
            break;
        case SDL_QUIT:
            return false;
        default:
            break;
        }
    }
    return true;
}

// A false return ends the main loop. On an end request or quit event Release runs here. When the
// activity manager returns 1, the loop ends without Release, which is left to the destructor.
bool CApp::IdleApplication() {
    BucleEnMarcha = 1;
    if (FinPedido || !ProcessSDLEvents()) {
        Release();
        return false;
    }
    if (System.pTimer) System.pTimer->Update();
    // While the window is inactive the timer still advances, but nothing updates or draws.
    if (!IsAppActive() || RunState != 2 || !pActividadesMgr) return true;
    float elapsed = System.pTimer ? System.pTimer->GetElapsedTime() : 0.0f;
    if (pActividadesMgr->Update(elapsed, System.pInput) == 1) return false;
    pActividadesMgr->Render();
    return true;
}
