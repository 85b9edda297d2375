// The demo's adventure played in a real window under Xvfb, with the mouse driven by xdotool
// and the screen read back from screenshots: Lumo walks where the floor is clicked and grows
// smaller toward the water; he takes the key from the sand, talks with Nilo through the
// dialogue's options, opens the shed with the key dragged from the inventory; the game saved
// from the in-game menu resumes after a restart in the same scene and place, and the slot shows
// its picture. Further cases finish the drag-and-drop activity and the village's bells with the
// mouse.
#include <gtest/gtest.h>

#include <SDL/SDL.h>
#include <SDL/SDL_image.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "EndToEnd.h"
#include "XvfbSession.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const std::string DEMO = std::string(ENGINE_SOURCE_DIR) + "/demo";

void Sleep(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// The box around the pixels of one colour (each channel within 24) in a screen region.
struct Box {
    int Left = 10000, Top = 10000, Right = -1, Bottom = -1, Count = 0;
    int Height() const { return Count ? Bottom - Top + 1 : 0; }
    int CentreX() const { return (Left + Right) / 2; }
};

Box Find(SDL_Surface* s, Uint32 rgb, int x0, int y0, int x1, int y1) {
    Box b;
    for (int y = y0; y < y1; y++)
        for (int x = x0; x < x1; x++) {
            Uint32 c = PixelRGB(s, x, y);
            int dr = (int)(c >> 16) - (int)(rgb >> 16), dg = (int)((c >> 8) & 0xFF) - (int)((rgb >> 8) & 0xFF),
                db = (int)(c & 0xFF) - (int)(rgb & 0xFF);
            if (dr * dr + dg * dg + db * db > 24 * 24) continue;
            b.Count++;
            if (x < b.Left) b.Left = x;
            if (x > b.Right) b.Right = x;
            if (y < b.Top) b.Top = y;
            if (y > b.Bottom) b.Bottom = y;
        }
    return b;
}

// The section with a blank on each side, so that " key=value " finds whole entries.
std::string Section(const std::string& saved, const std::string& name) {
    return " " + SavedSection(saved, name) + " ";
}

const Uint32 SHIRT = 0xFF9F1C;    // Lumo's shirt
const Uint32 KEY = 0xFFC300;      // the key in the inventory
const Uint32 SAIL_RED = 0xE63946; // the stripe on the sail in the inventory
const Uint32 ROOF = 0xE76F51;     // the shed's roof in the village
const Uint32 DOOR_OPEN = 0x3A2A1A;
const Uint32 BELL_BEAM = 0x6C4327;    // the beam the bells hang from

class DemoAdventureXvfbTest : public ::testing::Test {
protected:
    XvfbSession X;
    std::unique_ptr<FixtureGame> Game;
    std::unique_ptr<ChildProcess> Engine;

    void SetUp() override {
#ifndef ENGINE_PROGRAM
        GTEST_SKIP() << "the engine program is not built";
#endif
        // Fails instead when `make test` asks for window tests (ENGINE_REQUIRE_WINDOW_TESTS).
        if (const char* missing = MissingXTool()) GTEST_SKIP() << missing << " is not installed";
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        Game = std::make_unique<FixtureGame>(std::string("demo_adventure_xvfb_") + info->name());
        for (const char* part : {"game.cfg", "Init.TRAMOVELA", "resources"}) Game->Copy(DEMO + "/" + part, part);
        ASSERT_TRUE(X.Start(Game->PathOf("xvfb.log"))) << "the X server did not start: " << Game->Read("xvfb.log");
    }
    void TearDown() override {
        if (Engine) Engine->Stop();
    }

    // Starts the engine on the game's own start file, or on one that opens the chapter at once.
    void Start(bool straightToTheChapter) {
#ifdef ENGINE_PROGRAM
        if (straightToTheChapter)
            Game->Write("Init.TRAMOVELA", "[FILEINFO]\nMain=Boot\n[Boot]\nCtrl=MENU\n"
                                          "Script.AutoRun(1)=\"MgrRecursos.SetIdioma(0,'es','common')\"\n"
                                          "Script.AutoRun(2)=\"MgrRecursos.SetIdioma(1,'es','common')\"\n"
                                          "Script.AutoRun(3)=\"DeleteCtrl(Boot)\"\n"
                                          "Script.AutoRun(4)=\"InsertCtrlFromIniFile(/aventura/lumo.TRAMOVELA)\"\n");
        else
            Game->Copy(DEMO + "/Init.TRAMOVELA", "Init.TRAMOVELA");
        fs::path program = Game->PathOf("engine");
        fs::remove(program);
        fs::create_symlink(ENGINE_PROGRAM, program);
        // The server resets when its last client leaves; a program that comes during the reset
        // finds no display and is started again.
        for (int attempt = 0; attempt < 5; attempt++) {
            X.Run({"xdotool", "mousemove", "400", "200"});
            Engine = std::make_unique<ChildProcess>();
            Engine->Start({program.string()},
                          {"DISPLAY=" + X.Display(), "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy", "ASAN_OPTIONS=detect_leaks=0"},
                          Game->PathOf("engine.log"));
            Sleep(1500);
            if (Engine->Running()) break;
        }
#else
        (void)straightToTheChapter;
#endif
    }

    void Click(int x, int y, int waitMs = 700) {
        X.Run({"xdotool", "mousemove", std::to_string(x), std::to_string(y)});
        Sleep(150);
        X.Run({"xdotool", "click", "1"});
        Sleep(waitMs);
    }

    // Waits until a screenshot satisfies the test (the surface is freed afterwards).
    bool WaitFor(const std::function<bool(SDL_Surface*)>& test, int seconds, bool escape = false) {
        for (auto deadline = Clock::now() + std::chrono::seconds(seconds); Clock::now() < deadline;) {
            if (Engine && !Engine->Running()) return false;
            if (escape) X.Run({"xdotool", "key", "Escape"});
            SDL_Surface* s = X.Screenshot(Game->PathOf("screen.png"));
            bool ok = s && test(s);
            if (s) SDL_FreeSurface(s);
            if (ok) return true;
            Sleep(300);
        }
        return false;
    }

    Box Lumo() {
        SDL_Surface* s = X.Screenshot(Game->PathOf("screen.png"));
        if (!s) return Box();
        Box b = Find(s, SHIRT, 0, 300, 800, 470);
        SDL_FreeSurface(s);
        return b;
    }

    // Waits until Lumo's shirt has stood still for a second.
    Box WaitStill(int seconds) {
        Box last = Lumo();
        for (auto deadline = Clock::now() + std::chrono::seconds(seconds); Clock::now() < deadline;) {
            Sleep(1000);
            Box now = Lumo();
            if (now.Count && now.Left == last.Left && now.Top == last.Top && now.Height() == last.Height()) return now;
            last = now;
        }
        return last;
    }

    // Replaces the first occurrence of each text in the copy's chapter file.
    void EditChapter(const std::vector<std::pair<std::string, std::string>>& edits) {
        const std::string chapter = "resources/common/aventura/lumo.TRAMOVELA";
        std::string text = Game->Read(chapter);
        for (const auto& [from, to] : edits) {
            size_t at = text.find(from);
            ASSERT_NE(at, std::string::npos) << from;
            text.replace(at, from.size(), to);
        }
        Game->Write(chapter, text);
    }

    static bool TextBoxShown(SDL_Surface* s) {
        Uint32 c = PixelRGB(s, 14, 50);
        return ((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF) < 330;
    }
    static bool InVillage(SDL_Surface* s) { return Find(s, ROOF, 100, 120, 230, 180).Count > 500; }
};

TEST_F(DemoAdventureXvfbTest, LumoWalksSmallerTowardTheWaterAndTakesTheKey) {
    Start(true);
    ASSERT_TRUE(WaitFor([](SDL_Surface* s) { return Find(s, SHIRT, 0, 300, 800, 470).Count > 100; }, 60))
        << Game->Read("engine.log");

    // Walking: a click on the sand near the water; Lumo goes there and is drawn smaller.
    Box before = WaitStill(10);
    ASSERT_GT(before.Count, 100);
    Click(410, 350);
    Box after = WaitStill(20);
    EXPECT_GT(after.CentreX(), before.CentreX() + 120) << "Lumo did not walk right";
    EXPECT_LT(after.Bottom, before.Bottom - 50) << "Lumo did not walk toward the water";
    EXPECT_LT(after.Height() * 100, before.Height() * 85) << "Lumo was not drawn smaller: " << before.Height() << " then "
                                                          << after.Height();

    // The key: far right on the beach; walking there scrolls the world.
    // (Floor clicks left of x 728 on the screen: further right, once the world has scrolled to
    // its end, lies the way to the village.)
    Click(700, 450);
    WaitStill(20);
    Click(700, 455);
    WaitStill(20);
    Click(622, 460);  // the key in the sand, now on the screen
    ASSERT_TRUE(WaitFor([](SDL_Surface* s) { return Find(s, KEY, 20, 529, 80, 589).Count > 50; }, 30))
        << "the key never reached the inventory";
    // Lumo's line about the key: a click takes it away.
    WaitFor(TextBoxShown, 10);
    Click(400, 300, 1200);

    // The way to the village: the sign at the right end of the beach.
    Click(760, 400);
    EXPECT_TRUE(WaitFor(InVillage, 40)) << "the village never showed";
}

// The game from the village on, with the key already found (the copy's chapter starts there).
TEST_F(DemoAdventureXvfbTest, TheDialogueTheShedAndASavedGameThatResumes) {
    EditChapter({{"MainScene=beach.TRAMOVELA", "MainScene=village.TRAMOVELA"},
                 {"KeyFound=0", "KeyFound=1"},
                 {"HasKey=0", "HasKey=1"},
                 {"LevelText=1", "LevelText=2"}});
    Start(true);
    ASSERT_TRUE(WaitFor(InVillage, 60)) << Game->Read("engine.log");
    WaitStill(10);

    // Nilo: the dialogue opens with his line; the first option, then the second one of the
    // next level ("I will find it!", which sets TalkedNilo); clicks on the middle line run
    // through the rest until the box is empty.
    Click(540, 380);
    ASSERT_TRUE(WaitFor(TextBoxShown, 30)) << "the dialogue never started";
    Click(400, 300, 1500);  // Nilo's greeting
    Click(400, 31, 1200);   // "I need a sail for my boat." shown alone
    bool ended = false;
    for (int i = 0; i < 20 && !ended; i++) {
        Click(400, 67, 1500);
        // Between two turns the box is empty for a frame or two; the end leaves it empty.
        auto empty = [](SDL_Surface* s) { return !TextBoxShown(s); };
        ended = WaitFor(empty, 1);
        if (ended) {
            Sleep(1200);
            ended = WaitFor(empty, 1);
        }
    }
    ASSERT_TRUE(ended) << "the dialogue did not end";

    // The key dragged from the inventory onto the shed door opens it; the sail comes.
    X.Run({"xdotool", "mousemove", "50", "558"});
    Sleep(300);
    X.Run({"xdotool", "mousedown", "1"});
    Sleep(300);
    for (int step = 1; step <= 6; step++) {
        X.Run({"xdotool", "mousemove", std::to_string(50 + step * 18), std::to_string(558 - step * 43)});
        Sleep(120);
    }
    Sleep(300);
    X.Run({"xdotool", "mouseup", "1"});
    ASSERT_TRUE(WaitFor([](SDL_Surface* s) { return Find(s, DOOR_OPEN, 134, 252, 190, 336).Count > 300; }, 30))
        << "the door did not open";
    ASSERT_TRUE(WaitFor([](SDL_Surface* s) { return Find(s, SAIL_RED, 20, 529, 240, 589).Count > 50; }, 20))
        << "the sail never reached the inventory";
    WaitFor(TextBoxShown, 10);
    Click(400, 300, 1200);  // Lumo's line about the door

    // Save in slot 1 from the in-game menu.
    Box standing = WaitStill(20);
    Click(765, 560, 2000);
    ASSERT_TRUE(WaitFor([](SDL_Surface* s) { return NearColour(PixelRGB(s, 400, 540), 0xFFF8E7); }, 20))
        << "the in-game menu never showed";
    Click(170, 186);   // slot 1, empty
    Click(170, 362);   // Save
    ASSERT_TRUE(WaitFor([&](SDL_Surface*) { return Game->Exists("saved/slot1.sav"); }, 10));
    std::string saved = Game->Read("saved/slot1.sav");
    EXPECT_NE(Section(saved, "SAVED_MATCH").find(" Scene=aventura/village.TRAMOVELA "), std::string::npos) << saved;
    std::string variables = Section(saved, "VARIABLES");
    for (const char* v : {" TalkedNilo=1 ", " KeyFound=1 ", " HasKey=0 ", " DoorOpen=1 ", " HasSail=1 ", " LevelText=2 "})
        EXPECT_NE(variables.find(v), std::string::npos) << v << " in" << variables;
    EXPECT_NE(saved.find("[IMAGES]"), std::string::npos) << "no slot picture";
    std::string pos = Section(saved, "Lumo");
    int x = -1, y = -1;
    ASSERT_EQ(sscanf(pos.c_str(), " POS=(%d,%d", &x, &y), 2) << pos;

    // Quit, start the game again, load slot 1 from the main menu.
    Engine->Stop();
    Start(false);
    ASSERT_TRUE(WaitFor([](SDL_Surface* s) { return NearColour(PixelRGB(s, 5, 5), 0x6EC3F5); }, 60, true))
        << "the main menu never showed";
    Click(400, 302, 1500);  // Load
    // The slot shows the saved picture: the village's colours inside slot 1's box.
    ASSERT_TRUE(WaitFor([](SDL_Surface* s) { return Find(s, 0xC9B79C, 110, 150, 231, 223).Count > 200; }, 20))
        << "slot 1 shows no picture of the village";
    Click(170, 186);       // select slot 1
    Click(400, 362, 1000);  // Load
    ASSERT_TRUE(WaitFor(InVillage, 40)) << "the saved game did not resume in the village";
    ASSERT_TRUE(WaitFor([](SDL_Surface* s) { return Find(s, DOOR_OPEN, 134, 252, 190, 336).Count > 300; }, 10));
    Box resumed = WaitStill(10);
    EXPECT_NEAR(resumed.CentreX(), x, 25);
    EXPECT_NEAR(resumed.CentreX(), standing.CentreX(), 25);
    EXPECT_NEAR(resumed.Bottom, standing.Bottom, 10);
    EXPECT_TRUE(Engine->Running()) << Game->Read("engine.log");
}

TEST_F(DemoAdventureXvfbTest, TheSandCastleIsBuiltWithTheMouseAndTheBeachComesBack) {
    Start(true);
    ASSERT_TRUE(WaitFor([](SDL_Surface* s) { return Find(s, SHIRT, 0, 300, 800, 470).Count > 100; }, 60))
        << Game->Read("engine.log");
    WaitStill(10);
    Click(330, 505, 1500);  // the sand castle
    ASSERT_TRUE(WaitFor([](SDL_Surface* s) { return NearColour(PixelRGB(s, 790, 590), 0xF2D58E) &&
                                                    Find(s, 0xFFAFCC, 150, 430, 330, 580).Count > 3000; },
                        20))
        << "the activity never showed";
    Sleep(1500);
    Click(700, 150, 1000);  // takes away Pico's hint, when he gave one
    // Objects in dealing order: shell, star, shell, star; shells to the pink bucket, stars to
    // the orange one. A click takes an object, it follows the mouse, a click puts it down.
    const int objects[4][2] = {{162, 322}, {322, 352}, {482, 322}, {642, 352}};
    for (int i = 0; i < 4; i++) {
        int tx = i % 2 == 0 ? 240 : 560, ty = 500;
        Click(objects[i][0], objects[i][1], 400);
        for (int step = 1; step <= 5; step++) {
            X.Run({"xdotool", "mousemove", std::to_string(objects[i][0] + (tx - objects[i][0]) * step / 5),
                   std::to_string(objects[i][1] + (ty - objects[i][1]) * step / 5)});
            Sleep(100);
        }
        Click(tx, ty, 800);
    }
    // One second after the last one the activity ends and the beach is back.
    EXPECT_TRUE(WaitFor([](SDL_Surface* s) { return Find(s, SHIRT, 0, 300, 800, 470).Count > 100 &&
                                                   Find(s, 0xFFAFCC, 150, 430, 330, 580).Count < 500; },
                        20))
        << "the beach did not come back";
    EXPECT_TRUE(Engine->Running()) << Game->Read("engine.log");
}

// The village's activities played as a child plays them: Pico's opening hint is clicked away,
// then the activity's pieces are clicked round until the village is back with Pico's praise; a
// second round of the bells shows that a finished activity can be played again. The menu
// button, clicked once a round, rests meanwhile (a menu over an activity would leave its clicks
// to the pieces underneath). Bells ring once each.
struct ActividadDelPueblo {
    const char* Nombre;
    int HotspotX, HotspotY;
    Uint32 Color;  // a colour that fills a band of the activity's screen
    int Band[4];   // x0, y0, x1, y1 of that band
    std::vector<std::pair<int, int>> Piezas;
    int Rondas;
};

const ActividadDelPueblo ACTIVIDADES_DEL_PUEBLO[] = {
    {"bells", 600, 420, BELL_BEAM, {80, 118, 720, 138}, {{200, 220}, {400, 220}, {600, 220}}, 2},
};

class DemoAdventureXvfbTestPueblo : public DemoAdventureXvfbTest, public ::testing::WithParamInterface<int> {};

TEST_P(DemoAdventureXvfbTestPueblo, PlayedToTheirEnd) {
    const ActividadDelPueblo& a = ACTIVIDADES_DEL_PUEBLO[GetParam()];
    EditChapter({{"MainScene=beach.TRAMOVELA", "MainScene=village.TRAMOVELA"}});
    Start(true);
    ASSERT_TRUE(WaitFor(InVillage, 60)) << Game->Read("engine.log");
    WaitStill(10);
    const auto menuShown = [](SDL_Surface* s) { return NearColour(PixelRGB(s, 400, 540), 0xFFF8E7); };
    const auto praised = [](SDL_Surface* s) { return InVillage(s) && TextBoxShown(s); };
    const auto shown = [&a](SDL_Surface* s) {
        const int area = (a.Band[2] - a.Band[0]) * (a.Band[3] - a.Band[1]);
        return Find(s, a.Color, a.Band[0], a.Band[1], a.Band[2], a.Band[3]).Count > area * 8 / 10;
    };
    for (int round = 1; round <= a.Rondas; round++) {
        SCOPED_TRACE(std::string(a.Nombre) + " round " + std::to_string(round));
        Click(a.HotspotX, a.HotspotY);
        ASSERT_TRUE(WaitFor(shown, 20)) << "the activity never showed";
        ASSERT_TRUE(WaitFor(TextBoxShown, 10)) << "Pico gave no hint";
        Click(400, 320);  // takes Pico's hint away
        Click(765, 560);  // the menu button, resting
        bool ended = false;
        for (auto deadline = Clock::now() + std::chrono::seconds(90); !ended && Clock::now() < deadline;) {
            for (const auto& [x, y] : a.Piezas) Click(x, y, 500);
            ended = WaitFor(praised, 4);
        }
        ASSERT_TRUE(ended) << "the village and Pico's praise never came";
        SDL_Surface* s = X.Screenshot(Game->PathOf("screen.png"));
        ASSERT_NE(s, nullptr);
        EXPECT_FALSE(menuShown(s)) << "the menu opened during the activity";
        SDL_FreeSurface(s);
        Click(400, 300);  // takes the praise away
        ASSERT_TRUE(WaitFor([](SDL_Surface* s) { return !TextBoxShown(s); }, 10));
    }
    EXPECT_TRUE(Engine->Running()) << Game->Read("engine.log");
}

INSTANTIATE_TEST_SUITE_P(Bells, DemoAdventureXvfbTestPueblo, ::testing::Values(0));

}  // namespace
