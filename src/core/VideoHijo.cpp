#include "VideoHijo.h"

#include <fcntl.h>
#include <signal.h>
#include <smpeg.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <initializer_list>
#include <new>

enum EEstadoHijo { HIJO_ARRANCANDO, HIJO_ABIERTO, HIJO_FALLIDO };

// The page shared with the child: its state, the orders sent to it, then three frames of the
// screen's size and format: the one smpeg draws on, and two it copies each finished frame to in
// turn, so the frame being copied to the screen is never the one being drawn.
struct SCompartidoVideo {
    std::atomic<int> Estado{HIJO_ARRANCANDO};
    std::atomic<int> UltimaOrden{0};  // 1 play, 0 stop: what the last order asks
    std::atomic<unsigned> Ordenes{0};    // orders sent
    std::atomic<unsigned> Atendidas{0};  // orders carried out
    std::atomic<int> Bucle{0};
    std::atomic<int> Sonando{0};  // smpeg's status at the child's last look
    std::atomic<int> CuadroActual{0};
    std::atomic<unsigned> Cuadros{0};  // frames finished
    int Ancho = 0, Alto = 0, Bits = 0, Pitch = 0;
    Uint32 MascaraR = 0, MascaraG = 0, MascaraB = 0, MascaraA = 0;
    size_t TamanoCuadro = 0;

    static const size_t kCabecera = 4096;
    unsigned char* Lienzo() { return reinterpret_cast<unsigned char*>(this) + kCabecera; }
    unsigned char* Cuadro(unsigned n) { return Lienzo() + TamanoCuadro * (1 + (n & 1)); }
};

static_assert(sizeof(SCompartidoVideo) <= SCompartidoVideo::kCabecera, "the header fits its page");

namespace {

// The child's own: its shared page, for smpeg's display callback.
SCompartidoVideo* g_Compartido = nullptr;

void CuadroTerminado(SDL_Surface*, int, int, unsigned, unsigned) {
    SCompartidoVideo* c = g_Compartido;
    const unsigned n = c->Cuadros.load(std::memory_order_relaxed) + 1;
    memcpy(c->Cuadro(n), c->Lienzo(), c->TamanoCuadro);
    c->Cuadros.store(n, std::memory_order_release);
}

// The child's orders loop: the latest order carried out, looping as asked, and smpeg's status
// and frame published for the parent. The parent kills the child; it never returns.
[[noreturn]] void Atender(SCompartidoVideo* c, SMPEG* mpeg) {
    unsigned atendidas = 0;
    int bucle = 0;
    for (;;) {
        const unsigned ordenes = c->Ordenes.load(std::memory_order_acquire);
        if (c->Bucle.load() != bucle) SMPEG_loop(mpeg, bucle = c->Bucle.load());
        if (ordenes != atendidas) {
            if (c->UltimaOrden.load()) {
                SMPEG_loop(mpeg, bucle);
                SMPEG_play(mpeg);
            } else {
                // smpeg restarts a looping stream the next time its status is asked for.
                SMPEG_loop(mpeg, 0);
                SMPEG_stop(mpeg);
            }
        }
        c->Sonando.store(SMPEG_status(mpeg) == SMPEG_PLAYING);
        SMPEG_Info info;
        SMPEG_getinfo(mpeg, &info);
        c->CuadroActual.store(info.current_frame);
        c->Atendidas.store(atendidas = ordenes, std::memory_order_release);
        usleep(2000);
    }
}

// The child: only smpeg's own calls, on its copy of the video's stream, memory of its own and the
// shared page; never the parent's display or audio.
[[noreturn]] void Hijo(SCompartidoVideo* c, pid_t padre, SDL_RWops* stream) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != padre) _exit(0);
    for (int senal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) signal(senal, SIG_DFL);
    // What smpeg or a crash report writes is not the engine's log.
    const int nulo = open("/dev/null", O_WRONLY);
    if (nulo >= 0) {
        dup2(nulo, STDOUT_FILENO);
        dup2(nulo, STDERR_FILENO);
    }
    g_Compartido = c;
    SDL_Surface* lienzo = SDL_CreateRGBSurfaceFrom(c->Lienzo(), c->Ancho, c->Alto, c->Bits, c->Pitch, c->MascaraR,
                                                   c->MascaraG, c->MascaraB, c->MascaraA);
    SMPEG_Info info;
    memset(&info, 0, sizeof info);
    SMPEG* mpeg = lienzo ? SMPEG_new_rwops(stream, &info, 0) : nullptr;
    // smpeg flags an error with a message that may be empty, so any message counts; data without
    // a picture stream is no video.
    if (!mpeg || SMPEG_error(mpeg) || !info.has_video) {
        c->Estado.store(HIJO_FALLIDO);
        _exit(0);
    }
    SMPEG_setdisplay(mpeg, lienzo, nullptr, CuadroTerminado);
    SMPEG_scaleXY(mpeg, c->Ancho, c->Alto);
    SMPEG_enableaudio(mpeg, 0);
    SMPEG_enablevideo(mpeg, 1);
    SMPEG_loop(mpeg, 0);
    c->Estado.store(HIJO_ABIERTO);
    Atender(c, mpeg);
}

}  // namespace

CVideoHijo::CVideoHijo(SDL_RWops* stream, size_t tamano, SDL_Surface* pantalla)
    : Pantalla(pantalla), MaxCuadros(tamano / kBytesPorCuadro + 1) {
    Arrancar(stream);
    IndAbierto = Pid > 0 && EsperarApertura();
    if (!IndAbierto) Matar();
}

CVideoHijo::~CVideoHijo() {
    IndFinPresentador = true;
    if (Presentador.joinable()) Presentador.join();
    Matar();
    if (Compartido) {
        Compartido->~SCompartidoVideo();
        munmap(Compartido, TamanoCompartido);
    }
}

void CVideoHijo::Arrancar(SDL_RWops* stream) {
    const size_t cuadro = (size_t)Pantalla->pitch * Pantalla->h;
    TamanoCompartido = SCompartidoVideo::kCabecera + 3 * cuadro;
    void* memoria = mmap(nullptr, TamanoCompartido, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (memoria == MAP_FAILED) return;
    Compartido = new (memoria) SCompartidoVideo;
    const SDL_PixelFormat* f = Pantalla->format;
    Compartido->Ancho = Pantalla->w;
    Compartido->Alto = Pantalla->h;
    Compartido->Bits = f->BitsPerPixel;
    Compartido->Pitch = Pantalla->pitch;
    Compartido->MascaraR = f->Rmask;
    Compartido->MascaraG = f->Gmask;
    Compartido->MascaraB = f->Bmask;
    Compartido->MascaraA = f->Amask;
    Compartido->TamanoCuadro = cuadro;
    const pid_t padre = getpid();
    Pid = fork();
    if (Pid == 0) Hijo(Compartido, padre, stream);
}

bool CVideoHijo::EsperarApertura() {
    const Uint32 inicio = SDL_GetTicks();
    while (SDL_GetTicks() - inicio < kPlazoMs) {
        const int estado = Compartido->Estado.load();
        if (estado != HIJO_ARRANCANDO) return estado == HIJO_ABIERTO;
        if (waitpid(Pid, nullptr, WNOHANG) != 0) {
            Pid = -1;
            return false;
        }
        usleep(500);
    }
    return false;
}

void CVideoHijo::Matar() {
    if (Pid <= 0) return;
    kill(Pid, SIGKILL);
    while (waitpid(Pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    Pid = -1;
}

void CVideoHijo::Fallar() {
    IndFallido = true;
    Matar();
}

void CVideoHijo::Ordenar(bool reproducir) {
    if (!IndAbierto || IndFallido) return;
    if (Compartido->Atendidas.load(std::memory_order_acquire) == OrdenesEnviadas) DesdeOrden = SDL_GetTicks();
    DesdeCuadro = SDL_GetTicks();
    IndUltimaReproducir = reproducir;
    Compartido->UltimaOrden.store(reproducir ? 1 : 0);
    Compartido->Ordenes.store(++OrdenesEnviadas, std::memory_order_release);
}

void CVideoHijo::Play(bool loop) {
    if (!IndAbierto || IndFallido) return;
    SetLoop(loop);
    Ordenar(true);
    if (!Presentador.joinable()) Presentador = std::thread(&CVideoHijo::Presentar, this);
}

void CVideoHijo::Stop() { Ordenar(false); }

void CVideoHijo::SetLoop(bool loop) {
    if (Compartido) Compartido->Bucle.store(loop ? 1 : 0);
}

bool CVideoHijo::Sonando() {
    if (!IndAbierto || IndFallido) return false;
    if (!Vigilar()) {
        Fallar();
        return false;
    }
    if (Compartido->Atendidas.load(std::memory_order_acquire) != OrdenesEnviadas) return IndUltimaReproducir;
    return Compartido->Sonando.load() != 0;
}

// Whether the child is alive and keeps its deadlines, answering an order and drawing the next
// frame while it plays, and draws no more pictures than the stream holds.
bool CVideoHijo::Vigilar() {
    if (waitpid(Pid, nullptr, WNOHANG) != 0) {
        Pid = -1;
        return false;
    }
    if ((size_t)Compartido->CuadroActual.load() > MaxCuadros) return false;
    const Uint32 ahora = SDL_GetTicks();
    if (Compartido->Atendidas.load(std::memory_order_acquire) != OrdenesEnviadas) return ahora - DesdeOrden < kPlazoMs;
    const unsigned cuadros = Compartido->Cuadros.load(std::memory_order_acquire);
    if (cuadros != CuadrosVistos) {
        CuadrosVistos = cuadros;
        DesdeCuadro = ahora;
    }
    return !Compartido->Sonando.load() || ahora - DesdeCuadro < kPlazoMs;
}

int CVideoHijo::CuadroActual() const { return Compartido ? Compartido->CuadroActual.load() : 0; }

unsigned CVideoHijo::NumCuadros() const { return Compartido ? Compartido->Cuadros.load() : 0; }

// The presenting thread: each new frame copied onto the screen and shown, as smpeg's own thread
// draws when it owns the screen.
void CVideoHijo::Presentar() {
    unsigned mostrados = 0;
    while (!IndFinPresentador) {
        const unsigned cuadros = Compartido->Cuadros.load(std::memory_order_acquire);
        if (cuadros != mostrados) {
            mostrados = cuadros;
            if (SDL_MUSTLOCK(Pantalla)) SDL_LockSurface(Pantalla);
            memcpy(Pantalla->pixels, Compartido->Cuadro(cuadros), Compartido->TamanoCuadro);
            if (SDL_MUSTLOCK(Pantalla)) SDL_UnlockSurface(Pantalla);
            SDL_UpdateRect(Pantalla, 0, 0, 0, 0);
        }
        SDL_Delay(4);
    }
}
