// The one SDL screen that every benchmark's raster draws on. Setting the video mode again keeps
// the screen surface in place for the rasters already drawing on it, but quitting the video
// subsystem (CSDLRaster::Release) frees it under every raster still alive, whose next blit would
// read freed memory: a game made and ended inside one benchmark would break the games kept for
// later ones. So rasters are started and let go here, and only the last one alive is released;
// the others free their own pictures and fonts in their destructors.
#pragma once

#include <cstdlib>

#include "SDLRaster.h"

inline int& RastersEnPantalla() {
    static int vivos = 0;
    return vivos;
}

// The raster on the 800 x 600 dummy screen, as the engine asks for it; aborts when it fails.
inline void IniciarEnPantalla(CSDLRaster& raster) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    if (!raster.Init(800, 600, 16, true)) abort();
    RastersEnPantalla()++;
}

inline void SoltarDePantalla(CSDLRaster& raster) {
    if (--RastersEnPantalla() == 0) raster.Release();
}
