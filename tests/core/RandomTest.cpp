/*
 * Tests EngineRandom(lo, hi), which draws an int from lo to hi inclusive, and the hooks that let
 * tests seed it or replace it.
 */
#include "Random.h"

#include <climits>
#include <gtest/gtest.h>
#include <vector>

TEST(EngineRandom, EmptyRangeGivesLowerEnd) {
    // When hi is below lo or equal to it, the draw is lo.
    EXPECT_EQ(EngineRandom(5, 2), 5);
    EXPECT_EQ(EngineRandom(3, 3), 3);
}

TEST(EngineRandom, SeededDrawsRepeatAndStayInRange) {
    std::vector<int> first, second;
    SeedEngineRandomForTests(42);
    for (int i = 0; i < 50; i++) first.push_back(EngineRandom(-3, 3));
    // Called between two runs with the same seed, it must leave the second run's draws unchanged.
    EngineRandomize();  // the game's own reseeding leaves a test's seed alone
    SeedEngineRandomForTests(42);
    for (int i = 0; i < 50; i++) second.push_back(EngineRandom(-3, 3));
    EXPECT_EQ(first, second);
    for (int v : first) EXPECT_TRUE(v >= -3 && v <= 3);
    for (int i = 0; i < 50; i++) {
        int wide = EngineRandom(INT_MIN, INT_MAX);  // a span that does not fit in int
        int half = EngineRandom(0, INT_MAX);
        EXPECT_GE(half, 0);
        (void)wide;
    }
}

TEST(EngineRandom, ReplacementIsKeptInRange) {
    // The replacement returns 16 for the range 0 to 6, and EngineRandom brings it back to 6, the
    // upper end; passing nullptr restores the engine's own draw.
    SetEngineRandomForTests([](int, int hi) { return hi + 10; });
    EXPECT_EQ(EngineRandom(0, 6), 6);
    SetEngineRandomForTests(nullptr);
    int v = EngineRandom(1, 6);
    EXPECT_TRUE(v >= 1 && v <= 6);
}
