#include "SDLTimer.h"

#include <gtest/gtest.h>

namespace {

Uint32 g_Ticks = 0;
Uint32 FakeTicks() { return g_Ticks; }

class SDLTimerTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_Ticks = 5000;
        CSDLTimer::SetTickSource(FakeTicks);
    }
    void TearDown() override { CSDLTimer::SetTickSource(nullptr); }
};

TEST_F(SDLTimerTest, UpdateBeforeInitChangesNothing) {
    CSDLTimer timer;
    EXPECT_FALSE(timer.Update());
    EXPECT_EQ(timer.GetElapsedTime(), 0.0f);
    EXPECT_EQ(timer.GetTotalTime(), 0.0f);
}

TEST_F(SDLTimerTest, StepsByTicksAndCapsLongFrames) {
    CSDLTimer timer;
    ASSERT_TRUE(timer.Init());
    struct Step {
        Uint32 advance;
        float elapsed;
        float total;
    };
    const Step steps[] = {
        {125, 0.125f, 0.125f},   // first frame: time since Init
        {0, 0.0f, 0.125f},       // no tick passed
        {1500, 0.2f, 0.325f},    // a long frame is capped, the rest dropped
        {250, 0.2f, 0.525f},     // the dropped part is not carried over
        {200, 0.2f, 0.725f},     // exactly at the cap
        {62, 0.062f, 0.787f},
    };
    for (const Step& step : steps) {
        g_Ticks += step.advance;
        ASSERT_TRUE(timer.Update());
        EXPECT_FLOAT_EQ(timer.GetElapsedTime(), step.elapsed) << "after +" << step.advance;
        EXPECT_FLOAT_EQ(timer.GetTotalTime(), step.total) << "after +" << step.advance;
    }
}

TEST_F(SDLTimerTest, SetTotalTimeAddsTheCurrentFrame) {
    CSDLTimer timer;
    timer.Init();
    g_Ticks += 16;
    timer.Update();
    EXPECT_FLOAT_EQ(timer.SetTotalTime(10.0f), 10.016f);
    EXPECT_FLOAT_EQ(timer.GetTotalTime(), 10.016f);
    g_Ticks += 125;
    timer.Update();
    EXPECT_FLOAT_EQ(timer.GetTotalTime(), 10.141f);
}

TEST_F(SDLTimerTest, TotalTimeStaysExactOverManyFrames) {
    CSDLTimer timer;
    timer.Init();
    // A float sum of 1 ms steps drifts visibly after an hour; ticks summed in double do not.
    for (int i = 0; i < 3600 * 1000; i++) {
        g_Ticks += 1;
        timer.Update();
    }
    EXPECT_EQ(timer.GetTotalTime(), 3600.0f);
}

TEST_F(SDLTimerTest, SurvivesTickCounterWrap) {
    g_Ticks = 0xFFFFFFF0u;
    CSDLTimer timer;
    timer.Init();
    g_Ticks += 0x20;  // wraps to 0x10
    timer.Update();
    EXPECT_FLOAT_EQ(timer.GetElapsedTime(), 0.032f);
}

}  // namespace
