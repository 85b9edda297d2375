// The engine's one source of random numbers. Everything that draws a number goes through here,
// so tests can make the draws repeatable or choose them outright.
#pragma once

#include <functional>

// An integer from lo to hi, both included; lo when the range is empty (hi < lo).
int EngineRandom(int lo, int hi);

// Seeds the generator from the clock (sge_Randomize). Does nothing while a test has seeded or
// replaced the generator, so the game's own reseeding cannot undo the test's choice.
void EngineRandomize();

// Test seams. A seed makes every later draw repeatable; a replacement answers every draw itself
// (its result is still kept inside [lo, hi]). An empty function restores the real generator.
void SeedEngineRandomForTests(unsigned seed);
void SetEngineRandomForTests(std::function<int(int lo, int hi)> replacement);
