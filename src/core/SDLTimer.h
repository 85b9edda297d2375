// The frame timer: duration of the last frame and game time, in seconds.
#pragma once

#include <SDL/SDL.h>

class CSDLTimer {
public:
    // Where ticks (milliseconds) come from; SDL_GetTicks unless a test replaces it.
    typedef Uint32 (*TickSource)();

    CSDLTimer();
    ~CSDLTimer();

    bool Init();
    bool Update();
    void Release();

    float GetElapsedTime() const { return (float)ElapsedTime; }
    // The clock's time since the frame before, not capped: for timings of the player's hand (a
    // double click), which a starved engine's slow frames must not stretch.
    float GetClockElapsedTime() const { return (float)ClockElapsedTime; }
    float GetTotalTime() const { return (float)TotalTime; }
    float SetTotalTime(float t);

    // nullptr restores SDL_GetTicks.
    static void SetTickSource(TickSource source);

    // Longest frame the game sees; time beyond it is dropped.
    static constexpr Uint32 MaxFrameTicks = 200;

private:
    static Uint32 ReadTicks();

    bool IndInicializado;
    // Game time is summed in double from whole ticks, so it does not drift over a long session.
    double TotalTime;
    double ElapsedTime;
    double ClockElapsedTime;
    Uint32 LastTicks;

    static TickSource pTickSource;
};
