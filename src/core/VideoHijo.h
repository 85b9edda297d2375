// An MPEG stream played by smpeg in a child process, which draws into frames shared with this
// one; a thread of this process copies each finished frame onto the screen. smpeg may write
// outside its memory or spin on damaged picture data that no check short of decoding finds: then
// only the child ends, and the video with it.
//
// The child is this same program started afresh (fork, then exec with only async-signal-safe
// calls between them), told its role by its environment; AtenderSiEsHijo takes it there before
// anything of the program's own start-up runs. A program can instead start, at the top of its main
// while it has one thread, a launcher: a copy of itself made by fork that waits for requests and
// forks each child from its own single thread, so the child needs no fresh start; the engine falls
// back to the fresh start when there is no launcher or it has died.
#pragma once

#include <SDL/SDL.h>
#include <sys/types.h>

#include <atomic>
#include <thread>

struct SCompartidoVideo;

class CVideoHijo {
public:
    // Starts the child on a copy of `stream` (from its current position, at most `tamano` bytes)
    // with frames of `pantalla`'s size and format, and waits until smpeg has opened it; Abierto()
    // tells whether it did. The stream is read here and not kept.
    CVideoHijo(SDL_RWops* stream, size_t tamano, SDL_Surface* pantalla);
    // Kills and reaps the child; nothing draws on the screen after it.
    ~CVideoHijo();
    CVideoHijo(const CVideoHijo&) = delete;
    CVideoHijo& operator=(const CVideoHijo&) = delete;

    bool Abierto() const { return IndAbierto; }
    void Play(bool loop);
    void Stop();
    void SetLoop(bool loop);
    // Whether the video plays; false for good once the child died, stalled or wrote values that
    // make no sense into the shared page (Fallido).
    bool Sonando();
    bool Fallido() const { return IndFallido; }
    // The frame smpeg is at (it goes back to the start when the stream loops), as last checked.
    int CuadroActual() const { return CuadroVisto; }
    // Frames the child has drawn, as last checked.
    unsigned NumCuadros() const { return CuadrosVistos; }
    // Frames copied onto the screen so far.
    unsigned NumMostrados() const { return Mostrados.load(); }
    // The child's process id; -1 once it is reaped.
    pid_t PidHijo() const { return Pid; }

    // In the child started by this class: plays the video and never returns. Elsewhere it returns
    // at once. Runs from a static initializer of this file, so every program that can play a
    // video (the engine, the tests, the benchmarks) answers the role before its own main.
    static void AtenderSiEsHijo();
    // Forks the launcher; call it while this process has one thread (before SDL_Init and any
    // thread). It ends when this process does, or once the end of the socket it listens on closes.
    static void IniciarLanzador();
    // The launcher's pid while it answers requests; -1 before IniciarLanzador, and once it
    // failed one (it is then ended and reaped).
    static pid_t PidLanzador();
    // Ends and reaps the launcher; videos open later start their children afresh.
    static void CerrarLanzador();
    // The program started as the child; this one unless a test says otherwise (then the
    // launcher, a copy of this program, is not asked).
    static const char* Programa;

    // The fewest bytes a picture takes in a stream (its start code and header): smpeg drawing more
    // pictures than the file holds is decoding garbage for ever.
    static const size_t kBytesPorCuadro = 8;
    // How long the child may take to open the stream, to answer an order, or to draw the next
    // frame while it plays.
    static const Uint32 kPlazoMs = 2000;
    // How long the child's program may take to start, before it opens the stream: loading a
    // large program (a test program under the sanitizer) takes seconds on a busy machine.
    static const Uint32 kArranqueMs = 20000;

private:
    void Arrancar(SDL_RWops* stream, size_t tamano);
    bool CopiarVideo(SDL_RWops* stream, size_t tamano);
    void Lanzar();
    bool PedirAlLanzador(int canalHijo);
    bool HijoVivo();
    bool EsperarApertura();
    int EsperarAviso(int ms);
    bool Vigilar();
    void Fallar();
    void Matar();
    void Ordenar(bool reproducir);
    void Despertar();
    void Presentar();
    unsigned char* Ranura(unsigned n) const;

    SDL_Surface* Pantalla;
    // The engine's own copy of every size, decided before the child starts; the shared page's
    // copy is the child's, which it may have overwritten.
    size_t TamanoCuadro = 0;
    size_t TamanoMapa = 0;  // of the header and the frames, mapped here
    size_t InicioVideo = 0, TamanoVideo = 0;
    SCompartidoVideo* Compartido = nullptr;
    int Memoria = -1;  // the shared memory's descriptor
    int Canal = -1;    // this end of the socket pair: the child's frames and state, our orders
    pid_t Pid = -1;
    // When the launcher forked the child: a descriptor of it, which the launcher made before it
    // could reap it, so a signal sent through it never reaches another process that took the pid.
    int PidFd = -1;
    bool IndAbierto = false;
    bool IndFallido = false;
    bool IndUltimaReproducir = false;  // the last order sent was Play
    unsigned OrdenesEnviadas = 0;
    unsigned AtendidasVistas = 0;
    Uint32 DesdeOrden = 0;  // when the oldest order not yet answered was sent
    unsigned CuadrosVistos = 0;
    int CuadroVisto = 0;
    Uint32 DesdeCuadro = 0;  // when CuadrosVistos last changed
    size_t MaxCuadros = 0;  // pictures the stream can hold
    std::atomic<bool> IndFinPresentador{false};
    std::atomic<bool> IndBasura{false};  // the presenting thread met a value out of range
    std::atomic<unsigned> Mostrados{0};
    std::thread Presentador;
};
