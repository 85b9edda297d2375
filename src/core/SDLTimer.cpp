/*
 * Measures frames from millisecond ticks: Init must run before Update, which otherwise returns
 * false. Each Update gives the uncapped clock time and the capped frame time, and adds only the
 * capped time to the game time.
 */
#include "SDLTimer.h"

CSDLTimer::TickSource CSDLTimer::pTickSource = nullptr;

CSDLTimer::CSDLTimer() : IndInicializado(false), TotalTime(0), ElapsedTime(0), ClockElapsedTime(0), LastTicks(0) {}

CSDLTimer::~CSDLTimer() { Release(); }

void CSDLTimer::SetTickSource(TickSource source) { pTickSource = source; }

Uint32 CSDLTimer::ReadTicks() { return pTickSource ? pTickSource() : SDL_GetTicks(); }

bool CSDLTimer::Init() {
    SDL_Init(SDL_INIT_TIMER);
    LastTicks = ReadTicks();
    TotalTime = 0;
    ElapsedTime = 0;
    ClockElapsedTime = 0;
    IndInicializado = true;
    return true;
}

bool CSDLTimer::Update() {
    if (!IndInicializado) return false;
    Uint32 now = ReadTicks();
    // Unsigned difference stays right across the 49-day wrap of the tick counter.
    Uint32 elapsed = now - LastTicks;
    ClockElapsedTime = elapsed / 1000.0;
    if (elapsed > MaxFrameTicks) elapsed = MaxFrameTicks;
    ElapsedTime = elapsed / 1000.0;
    LastTicks = now;
    TotalTime += ElapsedTime;
    return true;
}

float CSDLTimer::SetTotalTime(float t) {
    // The current frame's elapsed time is added to t, so the new total already includes it.
    TotalTime = ElapsedTime + (double)t;
    return (float)TotalTime;
}

void CSDLTimer::Release() {
    if (IndInicializado) SDL_QuitSubSystem(SDL_INIT_TIMER);
    IndInicializado = false;
}
