/*
 * Sends each draw to a test replacement when one is set, clamping its answer into [lo, hi], else
 * to sge_Random, or to rand for spans too wide for int; clock reseeding stops once a test seeds or
 * replaces the generator.
 */
#include "Random.h"

#include <climits>
#include <cstdlib>
#include <sge.h>

namespace {
std::function<int(int, int)> g_Replacement;
bool g_TestControlled = false;
}  // namespace

int EngineRandom(int lo, int hi) {
    if (hi <= lo) return lo;
    if (g_Replacement) {
        int value = g_Replacement(lo, hi);
        return value < lo ? lo : value > hi ? hi : value;
    }
    long long span = (long long)hi - lo + 1;
    // sge_Random computes hi - lo + 1 in int; spans that do not fit are drawn here instead.
    if (span > INT_MAX) return (int)(lo + (long long)rand() % span);
    return sge_Random(lo, hi);
}

void EngineRandomize() {
    if (!g_TestControlled) sge_Randomize();
}

void SeedEngineRandomForTests(unsigned seed) {
    g_TestControlled = true;
    srand(seed);
}

void SetEngineRandomForTests(std::function<int(int lo, int hi)> replacement) {
    g_Replacement = std::move(replacement);
    // An empty function also ends a seed's control, so clock reseeding resumes.
    g_TestControlled = (bool)g_Replacement;
}
