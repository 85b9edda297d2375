// The window tests' tool check: a missing tool skips a hand-run test but fails one that
// `make test` runs (ENGINE_REQUIRE_WINDOW_TESTS).
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "XvfbSession.h"

namespace {

// PATH and the flag as given, restored afterwards.
class XToolCheckTest : public ::testing::Test {
protected:
    std::string OldPath = getenv("PATH") ? getenv("PATH") : "";
    void TearDown() override {
        setenv("PATH", OldPath.c_str(), 1);
        unsetenv("ENGINE_REQUIRE_WINDOW_TESTS");
    }
    static void CheckWithNoTools() { MissingXTool(); }
};

TEST_F(XToolCheckTest, MissingToolFailsOnlyWhenWindowTestsAreRequired) {
    setenv("PATH", "/nonexistent", 1);
    unsetenv("ENGINE_REQUIRE_WINDOW_TESTS");
    EXPECT_STREQ(MissingXTool(), "Xvfb");  // no failure recorded: the caller may skip

    setenv("ENGINE_REQUIRE_WINDOW_TESTS", "0", 1);
    EXPECT_FALSE(WindowTestsRequired());

    setenv("ENGINE_REQUIRE_WINDOW_TESTS", "1", 1);
    EXPECT_TRUE(WindowTestsRequired());
    EXPECT_NONFATAL_FAILURE(CheckWithNoTools(), "Xvfb is not installed");
}

}  // namespace
