// The records every controller receives: the shared system record and the per-frame input record.
#pragma once

#include <SDL/SDL.h>

class CSDLRaster;
class CSDLTimer;
struct SGameCfg;

// Per-frame input; every field is zeroed at the start of each frame.
struct SInputInfo {
    int MouseX;
    int MouseY;
    bool IndLeftUp;
    bool IndLeftDown;
    bool IndRightUp;
    bool IndRightDown;
    bool IndKeyDown;
    bool IndKeyUp;
    SDL_keysym KeySym;
};

struct SSystem {
    CSDLRaster* pRaster;
    CSDLTimer* pTimer;
    SGameCfg* pGameCfg;
    SInputInfo* pInput;
    char szBuffer1[255];
    char szBuffer2[255];
    int MasterVolume;
};
