// The log on the frame path: a message said again, and a flood of new ones past the bound, cost
// no allocation, so a game that brings a message every frame keeps its memory flat.
#include <gtest/gtest.h>

#include "ContadorAsignaciones.h"
#include "Log.h"

namespace {

TEST(LogSinAsignaciones, RepeatsAndAFloodAllocateNothing) {
    StartLog();
    SetLogLevel(LOG_INFO);  // notes: no stderr, every message still goes through the table
    const char* const format = "%s, section [%s]: image file %s of bank %d not found";
    Log(LOG_INFO, format, "defs/scene.TRAMOVELA", "Sign", "sing.png", 0);
    long long before = AsignacionesHechas();
    for (int i = 0; i < 1000; i++) Log(LOG_INFO, format, "defs/scene.TRAMOVELA", "Sign", "sing.png", 0);
    EXPECT_EQ(AsignacionesHechas() - before, 0) << "repeats";

    ::testing::internal::CaptureStderr();  // the line that says the log is full
    before = AsignacionesHechas();
    for (int i = 1; i < 4 * LOG_MAX_MENSAJES; i++) Log(LOG_INFO, format, "defs/scene.TRAMOVELA", "Sign", "sing.png", i);
    const long long flood = AsignacionesHechas() - before;
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(flood, 0) << "a flood of new messages";
    StartLog();
}

}  // namespace
