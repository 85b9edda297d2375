// The board quiz in a real window under Xvfb, played with xdotool clicks: a click rolls the die,
// the token hops to the last square, and a click on an answer line of the quiz's own box answers
// the question; the race is won, the chapter's script goes on and saves the game.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "EndToEnd.h"
#include "XvfbSession.h"

namespace fs = std::filesystem;

namespace {

TEST(TrivialWindowTest, AQuizAnsweredByClicks) {
    const char* falta = MissingXTool();
    ASSERT_EQ(falta, nullptr) << falta << " is needed for window tests";
    FixtureGame game("trivial_window");
    game.Copy(std::string(ENGINE_TEST_GAMES_DIR) + "/juegos_ventana", ".");
    game.Copy(std::string(ENGINE_SOURCE_DIR) + "/demo/resources/common/fonts/comic.ttf", "resources/xx/fonts/comic.ttf");
    XvfbSession x;
    ASSERT_TRUE(x.Start(game.PathOf("xvfb.log"))) << "the X server did not start: " << game.Read("xvfb.log");
    fs::path programa = game.PathOf("engine");
    fs::remove(programa);
    fs::create_symlink(ENGINE_PROGRAM, programa);
    ChildProcess motor;
    motor.Start({programa.string()},
                {"DISPLAY=" + x.Display(), "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy", "ASAN_OPTIONS=detect_leaks=0"},
                game.PathOf("engine.log"));
    // On the first answer line (the box's area starts at y 400). The first click rolls the die;
    // clicks while the token hops change nothing; one once the answers show answers.
    // The pointer moves before every click, so the window hears where it is once it exists.
    auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (int i = 0; !game.Exists("saved/ventana.sav") && motor.Running() && std::chrono::steady_clock::now() < limite;
         i++) {
        x.Run({"xdotool", "mousemove", std::to_string(400 + i % 2), "404"});
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        x.Run({"xdotool", "click", "1"});
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
    }
    ASSERT_TRUE(game.Exists("saved/ventana.sav")) << game.Read("engine.log");
    EXPECT_EQ(motor.Wait(20), 0) << game.Read("engine.log");
    const std::string saved = game.Read("saved/ventana.sav");
    EXPECT_NE(saved.find("\nHecho=1\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("\ntrivial=true\n"), std::string::npos) << saved;
    EXPECT_EQ(saved.find("\nQuiz="), std::string::npos) << saved;  // made and destroyed
}

}  // namespace
