// The board quiz in a real window under Xvfb, played with xdotool clicks: a click rolls the die,
// the token hops to the last square, and a click on an answer line of the quiz's own box answers
// the question; the race is won, the chapter's script goes on and saves the game.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "EndToEnd.h"
#include "XvfbSession.h"


namespace {

TEST(TrivialWindowTest, AQuizAnsweredByClicks) {
    if (const char* falta = MissingXTool()) GTEST_SKIP() << falta << " is not installed";
    FixtureGame game("trivial_window");
    game.Copy(std::string(ENGINE_TEST_GAMES_DIR) + "/juegos_ventana", ".");
    game.Copy(std::string(ENGINE_SOURCE_DIR) + "/demo/resources/common/fonts/comic.ttf", "resources/xx/fonts/comic.ttf");
    XvfbSession x;
    ASSERT_TRUE(x.Start(game.PathOf("xvfb.log"))) << "the X server did not start: " << game.Read("xvfb.log");
    ChildProcess motor;
    ASSERT_TRUE(x.StartEngine(motor, game.Dir())) << game.Read("engine.log");
    // On the first answer line (the box's area starts at y 400). The first click rolls the die;
    // clicks while the token hops change nothing; one once the answers show answers. Each click
    // moves the pointer, so the window hears of it.
    auto guardado = [&] { return game.Exists("saved/ventana.sav"); };
    bool hecho = false;
    int i = 0;
    for (auto plazo = std::chrono::steady_clock::now() + std::chrono::seconds(120);
         !hecho && std::chrono::steady_clock::now() < plazo; i++) {
        ASSERT_TRUE(x.Click(400 + i % 2, 404));
        hecho = WaitUntil(guardado, 1, &motor);
        ASSERT_TRUE(hecho || motor.Running()) << game.Read("engine.log");
    }
    ASSERT_TRUE(hecho) << game.Read("engine.log");
    EXPECT_TRUE(motor.EndsCleanly(20)) << game.Read("engine.log");
    const std::string saved = game.Read("saved/ventana.sav");
    EXPECT_NE(saved.find("\nHecho=1\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("\ntrivial=true\n"), std::string::npos) << saved;
    EXPECT_EQ(saved.find("\nQuiz="), std::string::npos) << saved;  // made and destroyed
}

}  // namespace
