// Game time in whole milliseconds, as the controllers that time themselves count it.
#pragma once

#include <climits>

#include "SDLTimer.h"
#include "System.h"

// Total time times 1000, truncated; 0 without a timer. Computed in double and clamped, so a
// long session never overflows.
inline int MilisegundosDeJuego(const SSystem* system) {
    if (!system || !system->pTimer) return 0;
    double ms = (double)system->pTimer->GetTotalTime() * 1000.0;
    if (ms >= (double)INT_MAX) return INT_MAX;
    if (ms <= 0) return 0;
    return (int)ms;
}

// now - start without overflow.
inline long long MilisegundosDesde(const SSystem* system, int start) {
    return (long long)MilisegundosDeJuego(system) - (long long)start;
}
