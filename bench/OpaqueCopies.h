// The yardstick of the frame benchmarks: an opaque surface in the screen's format for every
// picture a frame shows, at its natural size, where it shows, so a frame can be compared with
// plain copies of what it draws.
#pragma once

#include <SDL/SDL.h>

#include <vector>

#include "CLstControladores.h"
#include "CtrlImagen.h"

struct SOpaqueCopy {
    SDL_Surface* Surface;
    SDL_Rect At;
};

inline std::vector<SOpaqueCopy> MakeOpaqueCopies(const CLstControladores& lst) {
    std::vector<SOpaqueCopy> copies;
    for (int i = 0; i < lst.NumControladores; i++) {
        auto* c = dynamic_cast<CCtrlImagen*>(lst.Controladores[i]);
        if (!c || !c->LstBancos.Is(c->BancoAct)) continue;
        const auto& images = c->LstBancos[c->BancoAct].LstImagenes;
        if (!images.Is(c->ImagenAct) || !images[c->ImagenAct].Superficie) continue;
        int w = images[c->ImagenAct].Ancho, h = images[c->ImagenAct].Alto;
        SDL_Surface* rgb = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, 0xFF0000, 0xFF00, 0xFF, 0);
        SDL_Surface* copy = SDL_DisplayFormat(rgb);
        SDL_FreeSurface(rgb);
        if (copy) copies.push_back({copy, {(Sint16)c->X, (Sint16)c->Y, 0, 0}});
    }
    return copies;
}

inline void FreeOpaqueCopies(std::vector<SOpaqueCopy>& copies) {
    for (SOpaqueCopy& copy : copies) SDL_FreeSurface(copy.Surface);
    copies.clear();
}
