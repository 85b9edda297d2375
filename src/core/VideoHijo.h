// An MPEG stream played by smpeg in a child process, which draws into frames shared with this
// one; a thread of this process copies each new frame onto the screen. smpeg may write outside
// its memory or spin on damaged picture data that no check short of decoding finds: then only the
// child ends, and the video with it.
#pragma once

#include <SDL/SDL.h>
#include <sys/types.h>

#include <atomic>
#include <thread>

struct SCompartidoVideo;

class CVideoHijo {
public:
    // Starts the child on `stream` (at its start, `tamano` bytes) with frames of `pantalla`'s size
    // and format, and waits until smpeg has opened it; Abierto() tells whether it did. The child
    // reads the stream through its own copy of it: this process must keep it open, unread, until
    // the child is gone (a file of its own, never shared with other reads).
    CVideoHijo(SDL_RWops* stream, size_t tamano, SDL_Surface* pantalla);
    // Kills and reaps the child; nothing draws on the screen after it.
    ~CVideoHijo();
    CVideoHijo(const CVideoHijo&) = delete;
    CVideoHijo& operator=(const CVideoHijo&) = delete;

    bool Abierto() const { return IndAbierto; }
    void Play(bool loop);
    void Stop();
    void SetLoop(bool loop);
    // Whether the video plays; false for good once the child died or stalled (Fallido).
    bool Sonando();
    bool Fallido() const { return IndFallido; }
    // The frame smpeg is at (it goes back to the start when the stream loops).
    int CuadroActual() const;
    // Frames drawn by the child so far.
    unsigned NumCuadros() const;

    // The fewest bytes a picture takes in a stream (its start code and header): smpeg drawing more
    // pictures than the file holds is decoding garbage for ever.
    static const size_t kBytesPorCuadro = 8;
    // How long the child may take to open the stream, to answer an order, or to draw the next
    // frame while it plays.
    static const Uint32 kPlazoMs = 2000;

private:
    void Arrancar(SDL_RWops* stream);
    bool EsperarApertura();
    bool Vigilar();
    void Fallar();
    void Matar();
    void Ordenar(bool reproducir);
    void Presentar();

    SDL_Surface* Pantalla;
    SCompartidoVideo* Compartido = nullptr;
    size_t TamanoCompartido = 0;
    pid_t Pid = -1;
    bool IndAbierto = false;
    bool IndFallido = false;
    bool IndUltimaReproducir = false;  // the last order sent was Play
    unsigned OrdenesEnviadas = 0;
    Uint32 DesdeOrden = 0;  // when the oldest order not yet answered was sent
    unsigned CuadrosVistos = 0;
    Uint32 DesdeCuadro = 0;  // when CuadrosVistos last changed
    size_t MaxCuadros = 0;  // pictures the stream can hold
    std::atomic<bool> IndFinPresentador{false};
    std::thread Presentador;
};
