// Arbitrary bytes as a video file, given to smpeg as the engine gives it when the check accepts
// them: opened on a dummy screen, every picture decoded to the stream's end at once (no waiting
// for real time), then deleted. A crash, or a decode that never ends (libFuzzer's -timeout), is a
// file the check should have refused.
#include <SDL/SDL.h>
#include <smpeg.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "Video.h"

namespace {

SDL_Surface* NuevaPantalla() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (SDL_Init(SDL_INIT_VIDEO) < 0) abort();
    SDL_Surface* pantalla = SDL_SetVideoMode(200, 150, 16, SDL_SWSURFACE);
    if (!pantalla) abort();
    return pantalla;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static SDL_Surface* pantalla = NuevaPantalla();
    if (!CVideo::Jugable(data, size)) return 0;
    SMPEG_Info info;
    memset(&info, 0, sizeof info);
    SMPEG* mpeg = SMPEG_new_rwops(SDL_RWFromConstMem(data, (int)size), &info, 0);
    if (!mpeg) return 0;
    if (!SMPEG_error(mpeg) && info.has_video) {
        SMPEG_setdisplay(mpeg, pantalla, nullptr, nullptr);
        SMPEG_scaleXY(mpeg, pantalla->w, pantalla->h);
        SMPEG_enableaudio(mpeg, 0);
        SMPEG_enablevideo(mpeg, 1);
        SMPEG_loop(mpeg, 0);
        SMPEG_renderFrame(mpeg, INT_MAX);
    }
    SMPEG_delete(mpeg);
    return 0;
}
