// Full-screen MPEG video played by smpeg in a child process and shown on the screen, with its
// sound track played as an ordinary sound through the mixer. While a video is open the raster is
// paused.
#pragma once

#include <SDL/SDL.h>

#include <string>

#include "Audio.h"

struct SSystem;
class CVideoHijo;

class CVideo : public CAudio {
public:
    SSystem* pSystem;
    CVideoHijo* pHijo;  // the child playing the video; null when the video could not be opened
    bool IndLoopVideo;

    // `sound` may be null: the video then plays silently. `slot` is the sound track's language.
    CVideo(SSystem* system, const char* video, const char* sound, int slot);
    ~CVideo() override;
    CVideo(const CVideo&) = delete;
    CVideo& operator=(const CVideo&) = delete;

    // Starts the video and its sound track; without a video nothing starts. Always true.
    bool Play(int);
    // False also once the child playing the video died or stalled. Its end is logged once when
    // the child failed or drew no picture before it.
    bool IsPlaying();
    // Stops the picture only; the sound track goes on until the object is deleted.
    bool Stop();
    void SetLoop(bool loop);

    // Whether smpeg can be given the whole file: an MPEG-1 video stream, or a system stream whose
    // video packets carry one, laid out as smpeg can open and walk without reading out of bounds
    // or spinning (headers whole, one picture size, an I picture first, only video start codes).
    // Picture data is not decoded here: smpeg may still crash, spin or draw nothing on data that
    // passes, which the child process contains. Read once, in bounded pieces; the stream is left
    // at its start.
    static bool Jugable(SDL_RWops* stream);
    static bool Jugable(const unsigned char* datos, size_t tamano);

    // Videos open at this moment; the first one pauses the raster, the last one resumes it.
    static int NumVideosAbiertos() { return NumAbiertos; }

private:
    static int NumAbiertos;

    std::string NombreVideo;
    // The video's file, held open as long as the video is (which shows outside the engine what it
    // plays); the child plays a copy of it.
    SDL_RWops* Stream = nullptr;
    bool IndReproducido = false;  // Play was called
    bool IndParado = false;       // Stop was called
    bool IndFinVisto = false;     // the end was looked at, and logged if it failed

    bool Abrir(const char* video);
    // The child playing `stream` when the check passes it and smpeg opens it; null otherwise.
    CVideoHijo* AbrirHijo(SDL_RWops* stream);
    void AvisarFin();
    void TomarPantalla();
    void SoltarPantalla();
};
