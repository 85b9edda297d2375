#include "VideoHijo.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <smpeg.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <mutex>
#include <new>
#include <string>
#include <vector>

extern char** environ;

namespace {
const char kEstePrograma[] = "/proc/self/exe";
}
const char* CVideoHijo::Programa = kEstePrograma;

namespace {

enum EEstadoHijo { HIJO_ARRANCANDO, HIJO_ABIERTO, HIJO_FALLIDO };

// The variable that tells a program it is a video's child: "<shared memory fd>,<socket fd>".
const char kVariableHijo[] = "ENGINE_VIDEO_HIJO";

// Frames handed from the child to the engine: the child owns one, the engine another, and the
// third lies between them, swapped in one step by whichever side is done with its own; kNuevo
// marks the one between as finished and not yet taken.
const unsigned kRanuras = 3;
const unsigned kNuevo = 4;

}  // namespace

// The page shared with the child: its state, the orders sent to it, the frame sizes; after it the
// canvas smpeg draws on and the three frames, then the video's bytes. The engine reads only the
// child's counters and states from it, and checks each.
struct SCompartidoVideo {
    // Written by the child.
    std::atomic<int> Estado{HIJO_ARRANCANDO};
    std::atomic<unsigned> Atendidas{0};  // orders carried out
    std::atomic<int> Sonando{0};         // smpeg's status at the child's last look
    std::atomic<int> CuadroActual{0};
    std::atomic<unsigned> Cuadros{0};  // frames finished
    std::atomic<unsigned> Intermedio{1};  // the frame between the sides, | kNuevo
    // Written by the engine.
    std::atomic<int> UltimaOrden{0};  // 1 play, 0 stop: what the last order asks
    std::atomic<unsigned> Ordenes{0};  // orders sent
    std::atomic<int> Bucle{0};
    int Ancho = 0, Alto = 0, Bits = 0, Pitch = 0;
    Uint32 MascaraR = 0, MascaraG = 0, MascaraB = 0, MascaraA = 0;
    size_t TamanoCuadro = 0, InicioVideo = 0, TamanoVideo = 0;

    static const size_t kCabecera = 4096;
};

static_assert(sizeof(SCompartidoVideo) <= SCompartidoVideo::kCabecera, "the header fits its page");

namespace {

// ---------------------------------------------------------------------------------------------
// The child

struct SHijo {
    SCompartidoVideo* Compartido = nullptr;
    unsigned char* Base = nullptr;
    int Canal = -1;
    unsigned Trasera = 0;  // the frame the child copies the next picture to
    unsigned Cuadros = 0;

    unsigned char* Lienzo() const { return Base + SCompartidoVideo::kCabecera; }
    unsigned char* Ranura(unsigned n) const { return Lienzo() + Compartido->TamanoCuadro * (1 + n); }
    void Avisar() const { send(Canal, "", 1, MSG_DONTWAIT | MSG_NOSIGNAL); }
};

SHijo g_Hijo;

// smpeg's display callback, on its video thread: the finished picture handed to the engine.
void CuadroTerminado(SDL_Surface*, int, int, unsigned, unsigned) {
    SHijo& h = g_Hijo;
    memcpy(h.Ranura(h.Trasera), h.Lienzo(), h.Compartido->TamanoCuadro);
    h.Trasera = h.Compartido->Intermedio.exchange(h.Trasera | kNuevo, std::memory_order_acq_rel) & 3;
    if (h.Trasera >= kRanuras) h.Trasera = 0;
    h.Compartido->Cuadros.store(++h.Cuadros, std::memory_order_release);
    h.Avisar();
}

// Waits up to `ms` for an order; ends the child when the engine is gone.
void EsperarOrden(int canal, int ms) {
    pollfd p{canal, POLLIN, 0};
    if (poll(&p, 1, ms) <= 0) return;
    char bytes[64];
    const ssize_t n = recv(canal, bytes, sizeof bytes, MSG_DONTWAIT);
    if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) _exit(0);
}

// The child's orders loop: the latest order carried out, looping as asked, and smpeg's status
// and frame published for the engine, which kills the child; it never returns.
[[noreturn]] void Atender(SCompartidoVideo* c, SMPEG* mpeg, int canal) {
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
        // Orders wake the child; the status is looked at between them.
        EsperarOrden(canal, 10);
    }
}

unsigned char* MapearHijo(int memoria) {
    struct stat info;
    if (fstat(memoria, &info) != 0 || (size_t)info.st_size < SCompartidoVideo::kCabecera) return nullptr;
    void* base = mmap(nullptr, (size_t)info.st_size, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_POPULATE, memoria, 0);
    if (base == MAP_FAILED) return nullptr;
    const SCompartidoVideo* c = static_cast<const SCompartidoVideo*>(base);
    const bool cabe = c->InicioVideo <= (size_t)info.st_size && c->TamanoVideo <= (size_t)info.st_size - c->InicioVideo &&
                      c->TamanoVideo <= INT_MAX;
    return cabe ? static_cast<unsigned char*>(base) : nullptr;
}

// The child: only smpeg's own calls, on its copy of the video, memory of its own and the shared
// page; never a display or an audio device. stdout and stderr lead nowhere.
[[noreturn]] void Hijo(int memoria, int canal) {
    for (int senal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) signal(senal, SIG_DFL);
    g_Hijo.Canal = canal;
    unsigned char* base = MapearHijo(memoria);
    if (!base) _exit(1);
    SCompartidoVideo* c = reinterpret_cast<SCompartidoVideo*>(base);
    g_Hijo.Compartido = c;
    g_Hijo.Base = base;
    // smpeg draws through SDL's overlays, which need SDL's video started and clip what they draw
    // to its screen: one of the frames' size, on no display.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_NOPARACHUTE) < 0 || !SDL_SetVideoMode(c->Ancho, c->Alto, c->Bits, SDL_SWSURFACE))
        _exit(1);
    g_Hijo.Avisar();  // started: smpeg's opening has its own deadline
    SDL_Surface* lienzo = SDL_CreateRGBSurfaceFrom(g_Hijo.Lienzo(), c->Ancho, c->Alto, c->Bits, c->Pitch, c->MascaraR,
                                                   c->MascaraG, c->MascaraB, c->MascaraA);
    SDL_RWops* stream = lienzo ? SDL_RWFromConstMem(base + c->InicioVideo, (int)c->TamanoVideo) : nullptr;
    SMPEG_Info info;
    memset(&info, 0, sizeof info);
    SMPEG* mpeg = stream ? SMPEG_new_rwops(stream, &info, 0) : nullptr;
    // smpeg flags an error with a message that may be empty, so any message counts; data without
    // a picture stream is no video.
    if (!mpeg || SMPEG_error(mpeg) || !info.has_video) {
        c->Estado.store(HIJO_FALLIDO);
        g_Hijo.Avisar();
        _exit(0);
    }
    SMPEG_setdisplay(mpeg, lienzo, nullptr, CuadroTerminado);
    SMPEG_scaleXY(mpeg, c->Ancho, c->Alto);
    SMPEG_enableaudio(mpeg, 0);
    SMPEG_enablevideo(mpeg, 1);
    SMPEG_loop(mpeg, 0);
    c->Estado.store(HIJO_ABIERTO);
    g_Hijo.Avisar();
    Atender(c, mpeg, canal);
}

bool LeerDescriptor(const char*& texto, int& fd) {
    char* fin = nullptr;
    const long n = strtol(texto, &fin, 10);
    if (fin == texto || n < 0 || n > INT_MAX) return false;
    fd = (int)n;
    texto = *fin == ',' ? fin + 1 : fin;
    return true;
}

// Runs before main in every program that links the video's child, and before the static
// initializers of its other parts (a test program registers hundreds of tests), which the child
// needs none of.
__attribute__((constructor(101))) void AtenderAntesDeMain() { CVideoHijo::AtenderSiEsHijo(); }

// ---------------------------------------------------------------------------------------------
// The start of the child, everything made before the fork

struct SLanzamiento {
    std::string Programa;
    std::vector<std::string> Entorno;
    std::vector<char*> Argv, Envp;
    int Memoria = -1, Canal = -1, Nulo = -1;
    pid_t Padre = 0;

    SLanzamiento(const char* programa, int memoria, int canal) : Programa(programa), Memoria(memoria), Canal(canal) {
        const std::string propia = std::string(kVariableHijo) + "=";
        for (char** e = environ; e && *e; e++)
            if (strncmp(*e, propia.c_str(), propia.size()) != 0) Entorno.push_back(*e);
        Entorno.push_back(propia + std::to_string(memoria) + "," + std::to_string(canal));
        for (std::string& e : Entorno) Envp.push_back(&e[0]);
        Envp.push_back(nullptr);
        Argv = {&Programa[0], nullptr};
        Nulo = open("/dev/null", O_WRONLY | O_CLOEXEC);
        Padre = getpid();
    }
    ~SLanzamiento() {
        if (Nulo >= 0) close(Nulo);
    }

    // In the child of the fork: async-signal-safe calls only, as another thread of this process
    // may have held a lock (the allocator's, the environment's) when it forked.
    [[noreturn]] void Exec() const {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != Padre) _exit(0);
        if (Nulo > STDERR_FILENO) {
            dup2(Nulo, STDOUT_FILENO);
            dup2(Nulo, STDERR_FILENO);
        }
        fcntl(Memoria, F_SETFD, 0);
        fcntl(Canal, F_SETFD, 0);
        sigset_t ninguna;
        sigemptyset(&ninguna);
        sigprocmask(SIG_SETMASK, &ninguna, nullptr);
        execve(Programa.c_str(), Argv.data(), Envp.data());
        _exit(127);
    }
};

// ---------------------------------------------------------------------------------------------
// The launcher: a copy of the program made before it started any thread, which forks the
// children. A request is one byte carrying the shared memory's descriptor and the child's end of
// its socket; the answer is the child's pid (0 when the fork failed) carrying a pidfd of it.

int g_Lanzador = -1;  // the engine's end of the launcher's socket
pid_t g_PidLanzador = -1;
std::mutex g_MutexLanzador;

// With g_MutexLanzador held. The launcher ends at the end of its socket; killed too, in case it
// is stuck, which is safe as its pid stays this process's until reaped.
void CerrarLanzadorBloqueado() {
    if (g_Lanzador < 0) return;
    close(g_Lanzador);
    kill(g_PidLanzador, SIGKILL);
    while (waitpid(g_PidLanzador, nullptr, 0) < 0 && errno == EINTR) {
    }
    g_Lanzador = g_PidLanzador = -1;
}

void AlTerminarHijo(int) {}

// The child of the launcher: what a child started afresh runs, with the launcher's signal mask
// undone. It ends with the launcher, which ends with the engine.
[[noreturn]] void HijoDelLanzador(int lanzador, int memoria, int canal, pid_t padre, const sigset_t& mascara) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != padre) _exit(0);
    close(lanzador);
    signal(SIGCHLD, SIG_DFL);
    sigprocmask(SIG_SETMASK, &mascara, nullptr);
    Hijo(memoria, canal);
}

// The two descriptors of a request, or false when the engine is gone or sent something else.
bool RecibirPeticion(int canal, int& memoria, int& canalHijo) {
    char byte;
    iovec v{&byte, 1};
    alignas(cmsghdr) char control[CMSG_SPACE(2 * sizeof(int))];
    msghdr m{};
    m.msg_iov = &v;
    m.msg_iovlen = 1;
    m.msg_control = control;
    m.msg_controllen = sizeof control;
    if (recvmsg(canal, &m, 0) <= 0) return false;
    cmsghdr* c = CMSG_FIRSTHDR(&m);
    if (!c || c->cmsg_type != SCM_RIGHTS || c->cmsg_len != CMSG_LEN(2 * sizeof(int))) return false;
    int fds[2];
    memcpy(fds, CMSG_DATA(c), sizeof fds);
    memoria = fds[0];
    canalHijo = fds[1];
    return true;
}

void Responder(int canal, pid_t pid, int pidfd) {
    iovec v{&pid, sizeof pid};
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
    msghdr m{};
    m.msg_iov = &v;
    m.msg_iovlen = 1;
    if (pidfd >= 0) {
        m.msg_control = control;
        m.msg_controllen = sizeof control;
        cmsghdr* c = CMSG_FIRSTHDR(&m);
        c->cmsg_level = SOL_SOCKET;
        c->cmsg_type = SCM_RIGHTS;
        c->cmsg_len = CMSG_LEN(sizeof(int));
        memcpy(CMSG_DATA(c), &pidfd, sizeof pidfd);
    }
    sendmsg(canal, &m, MSG_NOSIGNAL);
}

// Only its socket and a null stdout and stderr stay open; children are reaped as they end (the
// engine holds a pidfd of each, made before the reaping could happen). It ends when the engine
// does, by PDEATHSIG or by the end of its socket.
[[noreturn]] void Lanzador(int canal, pid_t padre) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != padre) _exit(0);
    prctl(PR_SET_NAME, "video-lanzador");
    const int nulo = open("/dev/null", O_WRONLY);
    if (nulo > STDERR_FILENO) {
        dup2(nulo, STDOUT_FILENO);
        dup2(nulo, STDERR_FILENO);
    }
    if (canal > 3) close_range(3, (unsigned)canal - 1, 0);
    close_range((unsigned)canal + 1, ~0u, 0);
    struct sigaction terminado {};
    terminado.sa_handler = AlTerminarHijo;
    sigemptyset(&terminado.sa_mask);
    sigaction(SIGCHLD, &terminado, nullptr);
    sigset_t hijos, mascara;
    sigemptyset(&hijos);
    sigaddset(&hijos, SIGCHLD);
    sigprocmask(SIG_BLOCK, &hijos, &mascara);
    sigset_t esperando = mascara;
    sigdelset(&esperando, SIGCHLD);
    const pid_t lanzador = getpid();
    for (;;) {
        while (waitpid(-1, nullptr, WNOHANG) > 0) {
        }
        pollfd p{canal, POLLIN, 0};
        if (ppoll(&p, 1, nullptr, &esperando) < 0) {
            if (errno == EINTR) continue;
            _exit(0);
        }
        int memoria = -1, canalHijo = -1;
        if (!RecibirPeticion(canal, memoria, canalHijo)) _exit(0);
        const pid_t pid = fork();
        if (pid == 0) HijoDelLanzador(canal, memoria, canalHijo, lanzador, mascara);
        const int pidfd = pid > 0 ? (int)syscall(SYS_pidfd_open, pid, 0) : -1;
        close(memoria);
        close(canalHijo);
        if (pid > 0 && pidfd < 0) kill(pid, SIGKILL);
        Responder(canal, pidfd >= 0 ? pid : 0, pidfd);
        if (pidfd >= 0) close(pidfd);
    }
}

}  // namespace

void CVideoHijo::IniciarLanzador() {
    std::lock_guard<std::mutex> cerrojo(g_MutexLanzador);
    if (g_Lanzador >= 0) return;
    int par[2];
    if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, par) != 0) return;
    const pid_t padre = getpid();
    const pid_t pid = fork();
    if (pid == 0) {
        close(par[0]);
        Lanzador(par[1], padre);
    }
    close(par[1]);
    if (pid < 0) {
        close(par[0]);
        return;
    }
    g_Lanzador = par[0];
    g_PidLanzador = pid;
}

pid_t CVideoHijo::PidLanzador() {
    std::lock_guard<std::mutex> cerrojo(g_MutexLanzador);
    return g_PidLanzador;
}

void CVideoHijo::CerrarLanzador() {
    std::lock_guard<std::mutex> cerrojo(g_MutexLanzador);
    CerrarLanzadorBloqueado();
}

void CVideoHijo::AtenderSiEsHijo() {
    const char* rol = getenv(kVariableHijo);
    if (!rol) return;
    int memoria = -1, canal = -1;
    if (!LeerDescriptor(rol, memoria) || !LeerDescriptor(rol, canal)) _exit(1);
    Hijo(memoria, canal);
}

// ---------------------------------------------------------------------------------------------
// The engine's side

CVideoHijo::CVideoHijo(SDL_RWops* stream, size_t tamano, SDL_Surface* pantalla)
    : Pantalla(pantalla), MaxCuadros(tamano / kBytesPorCuadro + 1) {
    Arrancar(stream, tamano);
    IndAbierto = Pid > 0 && EsperarApertura();
    if (!IndAbierto) Matar();
}

CVideoHijo::~CVideoHijo() {
    IndFinPresentador = true;
    // Wakes the presenting thread at once, and tells the child the engine is done with it.
    if (Canal >= 0) shutdown(Canal, SHUT_RDWR);
    if (Presentador.joinable()) Presentador.join();
    Matar();
    if (Canal >= 0) close(Canal);
    if (Compartido) munmap(Compartido, TamanoMapa);
    if (Memoria >= 0) close(Memoria);
}

unsigned char* CVideoHijo::Ranura(unsigned n) const {
    return reinterpret_cast<unsigned char*>(Compartido) + SCompartidoVideo::kCabecera + TamanoCuadro * (1 + n);
}

void CVideoHijo::Arrancar(SDL_RWops* stream, size_t tamano) {
    TamanoCuadro = (size_t)Pantalla->pitch * Pantalla->h;
    TamanoMapa = SCompartidoVideo::kCabecera + (1 + kRanuras) * TamanoCuadro;
    const size_t pagina = (size_t)sysconf(_SC_PAGESIZE);
    InicioVideo = (TamanoMapa + pagina - 1) / pagina * pagina;
    TamanoVideo = std::min(tamano, (size_t)INT_MAX);
    Memoria = memfd_create("engine-video", MFD_CLOEXEC);
    if (Memoria < 0 || ftruncate(Memoria, (off_t)(InicioVideo + TamanoVideo)) != 0) return;
    void* memoria = mmap(nullptr, TamanoMapa, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_POPULATE, Memoria, 0);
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
    Compartido->TamanoCuadro = TamanoCuadro;
    Compartido->InicioVideo = InicioVideo;
    if (!CopiarVideo(stream, tamano)) return;
    Compartido->TamanoVideo = TamanoVideo;
    Lanzar();
}

// The video's bytes written straight into the shared memory, after the frames.
bool CVideoHijo::CopiarVideo(SDL_RWops* stream, size_t tamano) {
    if (TamanoVideo == 0) return true;
    void* destino = mmap(nullptr, TamanoVideo, PROT_WRITE, MAP_SHARED, Memoria, (off_t)InicioVideo);
    if (destino == MAP_FAILED) return false;
    size_t hecho = 0;
    while (hecho < std::min(tamano, TamanoVideo)) {
        const int leidos = SDL_RWread(stream, static_cast<unsigned char*>(destino) + hecho, 1,
                                      (int)std::min(TamanoVideo - hecho, (size_t)(1 << 20)));
        if (leidos <= 0) break;
        hecho += (size_t)leidos;
    }
    munmap(destino, TamanoVideo);
    TamanoVideo = hecho;
    return true;
}

void CVideoHijo::Lanzar() {
    int par[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, par) != 0) return;
    Canal = par[0];
    fcntl(par[1], F_SETFL, O_NONBLOCK);
    if (!PedirAlLanzador(par[1])) {
        const SLanzamiento lanzamiento(Programa, Memoria, par[1]);
        Pid = fork();
        if (Pid == 0) lanzamiento.Exec();
    }
    close(par[1]);
}

// The child forked by the launcher, when there is one; a launcher that fails a request is closed
// (it ends then, and any child it made with it), and this video and the next start afresh.
bool CVideoHijo::PedirAlLanzador(int canalHijo) {
    std::lock_guard<std::mutex> cerrojo(g_MutexLanzador);
    // The launcher is a copy of this program, so it serves only a child that is this program.
    if (g_Lanzador < 0 || strcmp(Programa, kEstePrograma) != 0) return false;
    char byte = 0;
    iovec v{&byte, 1};
    alignas(cmsghdr) char control[CMSG_SPACE(2 * sizeof(int))] = {};
    msghdr m{};
    m.msg_iov = &v;
    m.msg_iovlen = 1;
    m.msg_control = control;
    m.msg_controllen = sizeof control;
    cmsghdr* c = CMSG_FIRSTHDR(&m);
    c->cmsg_level = SOL_SOCKET;
    c->cmsg_type = SCM_RIGHTS;
    c->cmsg_len = CMSG_LEN(2 * sizeof(int));
    const int fds[2] = {Memoria, canalHijo};
    memcpy(CMSG_DATA(c), fds, sizeof fds);
    pid_t pid = 0;
    int pidfd = -1;
    pollfd p{g_Lanzador, POLLIN, 0};
    int listo = sendmsg(g_Lanzador, &m, MSG_NOSIGNAL) == 1 ? -1 : 0;
    // A signal handled meanwhile (the engine's alarm) is no failure of the launcher.
    while (listo < 0 && ((listo = poll(&p, 1, (int)kPlazoMs)) >= 0 || errno == EINTR)) {
    }
    if (listo == 1) {
        v = {&pid, sizeof pid};
        m.msg_controllen = CMSG_SPACE(sizeof(int));
        const ssize_t n = recvmsg(g_Lanzador, &m, MSG_CMSG_CLOEXEC);
        c = CMSG_FIRSTHDR(&m);
        if (n == (ssize_t)sizeof pid && c && c->cmsg_type == SCM_RIGHTS && c->cmsg_len == CMSG_LEN(sizeof(int)))
            memcpy(&pidfd, CMSG_DATA(c), sizeof pidfd);
    }
    if (pid <= 0 || pidfd < 0) {
        if (pidfd >= 0) close(pidfd);
        CerrarLanzadorBloqueado();
        return false;
    }
    Pid = pid;
    PidFd = pidfd;
    return true;
}

// Waits up to `ms` for word from the child: 1 when some came, 0 when none, -1 once the child is
// gone or the channel was shut.
int CVideoHijo::EsperarAviso(int ms) {
    pollfd p{Canal, POLLIN, 0};
    if (poll(&p, 1, ms) <= 0) return 0;
    char bytes[256];
    const ssize_t n = recv(Canal, bytes, sizeof bytes, MSG_DONTWAIT);
    if (n > 0) return 1;
    return n < 0 && (errno == EAGAIN || errno == EINTR) ? 0 : -1;
}

// The program's start, then smpeg's opening, each within its own deadline; a child that ends
// meanwhile is given up at once.
bool CVideoHijo::EsperarApertura() {
    bool arrancado = false;
    Uint32 desde = SDL_GetTicks();
    for (;;) {
        const int estado = Compartido->Estado.load();
        if (estado != HIJO_ARRANCANDO) return estado == HIJO_ABIERTO;
        const Uint32 plazo = arrancado ? kPlazoMs : kArranqueMs;
        const Uint32 pasado = SDL_GetTicks() - desde;
        if (pasado >= plazo) return false;
        const int aviso = EsperarAviso((int)(plazo - pasado));
        if (aviso < 0) return Compartido->Estado.load() == HIJO_ABIERTO;
        if (aviso > 0 && !arrancado) {
            arrancado = true;
            desde = SDL_GetTicks();
        }
    }
}

// A child of the launcher is waited for until it has ended (the launcher reaps it), one of this
// process until it is reaped.
void CVideoHijo::Matar() {
    if (PidFd >= 0) {
        syscall(SYS_pidfd_send_signal, PidFd, SIGKILL, nullptr, 0);
        pollfd p{PidFd, POLLIN, 0};
        while (poll(&p, 1, -1) < 0 && errno == EINTR) {
        }
        close(PidFd);
        PidFd = -1;
    } else if (Pid > 0) {
        kill(Pid, SIGKILL);
        while (waitpid(Pid, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    Pid = -1;
}

bool CVideoHijo::HijoVivo() {
    if (PidFd >= 0) {
        pollfd p{PidFd, POLLIN, 0};
        if (poll(&p, 1, 0) == 0) return true;
        close(PidFd);
        PidFd = -1;
    } else if (Pid > 0 && waitpid(Pid, nullptr, WNOHANG) == 0) {
        return true;
    }
    Pid = -1;
    return false;
}

void CVideoHijo::Fallar() {
    IndFallido = true;
    Matar();
}

void CVideoHijo::Despertar() { send(Canal, "", 1, MSG_DONTWAIT | MSG_NOSIGNAL); }

void CVideoHijo::Ordenar(bool reproducir) {
    if (!IndAbierto || IndFallido) return;
    if (AtendidasVistas == OrdenesEnviadas) DesdeOrden = SDL_GetTicks();
    DesdeCuadro = SDL_GetTicks();
    IndUltimaReproducir = reproducir;
    Compartido->UltimaOrden.store(reproducir ? 1 : 0);
    Compartido->Ordenes.store(++OrdenesEnviadas, std::memory_order_release);
    Despertar();
}

void CVideoHijo::Play(bool loop) {
    if (!IndAbierto || IndFallido) return;
    SetLoop(loop);
    Ordenar(true);
    if (!Presentador.joinable()) Presentador = std::thread(&CVideoHijo::Presentar, this);
}

void CVideoHijo::Stop() { Ordenar(false); }

void CVideoHijo::SetLoop(bool loop) {
    if (!Compartido || !IndAbierto || IndFallido) return;
    Compartido->Bucle.store(loop ? 1 : 0);
    Despertar();
}

bool CVideoHijo::Sonando() {
    if (!IndAbierto || IndFallido) return false;
    if (!Vigilar()) {
        Fallar();
        return false;
    }
    if (AtendidasVistas != OrdenesEnviadas) return IndUltimaReproducir;
    return Compartido->Sonando.load() != 0;
}

// Whether the child is alive, writes values that make sense (its state, orders answered no more
// than sent and never fewer than before, frames only forward and within the stream), and keeps
// its deadlines: answering an order, and drawing the next frame while it plays.
bool CVideoHijo::Vigilar() {
    if (!HijoVivo()) return false;
    if (IndBasura || Compartido->Estado.load() != HIJO_ABIERTO) return false;
    const unsigned atendidas = Compartido->Atendidas.load(std::memory_order_acquire);
    const unsigned cuadros = Compartido->Cuadros.load(std::memory_order_acquire);
    const int cuadro = Compartido->CuadroActual.load();
    const int sonando = Compartido->Sonando.load();
    if (atendidas - AtendidasVistas > OrdenesEnviadas - AtendidasVistas || cuadros < CuadrosVistos || cuadro < 0 ||
        (size_t)cuadro > MaxCuadros || (sonando != 0 && sonando != 1))
        return false;
    AtendidasVistas = atendidas;
    CuadroVisto = cuadro;
    const Uint32 ahora = SDL_GetTicks();
    if (atendidas != OrdenesEnviadas) return ahora - DesdeOrden < kPlazoMs;
    if (cuadros != CuadrosVistos) {
        CuadrosVistos = cuadros;
        DesdeCuadro = ahora;
    }
    return !sonando || ahora - DesdeCuadro < kPlazoMs;
}

// The presenting thread: each frame the child finished copied onto the screen and shown as soon
// as the child tells of it, as smpeg's own thread draws when it owns the screen. The frame copied
// is the engine's own of the three, which the child does not draw on unless it breaks the
// hand-over; then the picture looks wrong, and no more.
void CVideoHijo::Presentar() {
    unsigned frente = kRanuras - 1;
    while (!IndFinPresentador && EsperarAviso(100) >= 0) {
        if (!(Compartido->Intermedio.load(std::memory_order_acquire) & kNuevo)) continue;
        const unsigned tomada = Compartido->Intermedio.exchange(frente, std::memory_order_acq_rel);
        if ((tomada & ~(kNuevo | 3u)) != 0 || (tomada & 3u) >= kRanuras) {
            IndBasura = true;
            return;
        }
        frente = tomada & 3u;
        if (SDL_MUSTLOCK(Pantalla)) SDL_LockSurface(Pantalla);
        memcpy(Pantalla->pixels, Ranura(frente), TamanoCuadro);
        if (SDL_MUSTLOCK(Pantalla)) SDL_UnlockSurface(Pantalla);
        SDL_UpdateRect(Pantalla, 0, 0, 0, 0);
        Mostrados++;
    }
}
