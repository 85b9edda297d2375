// The demo's adventure in a real window under Xvfb: the fixture that copies the demo into a
// folder of the test's own, starts the engine on it, and waits for what screenshots show; and the
// helpers that read Lumo, Pico, the text strip and the scenes off those screenshots.
#pragma once

#include <gtest/gtest.h>

#include <SDL/SDL.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "EndToEnd.h"
#include "XvfbSession.h"

namespace fs = std::filesystem;

const std::string DEMO = std::string(ENGINE_SOURCE_DIR) + "/demo";

// The box around the pixels of one colour (each channel within 24) in a screen region.
struct Box {
    int Left = 10000, Top = 10000, Right = -1, Bottom = -1, Count = 0;
    int Height() const { return Count ? Bottom - Top + 1 : 0; }
    int CentreX() const { return (Left + Right) / 2; }
};

inline Box Find(SDL_Surface* s, Uint32 rgb, int x0, int y0, int x1, int y1) {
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
inline std::string Section(const std::string& saved, const std::string& name) {
    return " " + SavedSection(saved, name) + " ";
}

const Uint32 SHIRT = 0xFF9F1C;    // Lumo's shirt
const Uint32 KEY = 0xFFC300;      // the key in the inventory
const Uint32 SAIL_RED = 0xE63946; // the stripe on the sail in the inventory
const Uint32 ROOF = 0xE76F51;     // the shed's roof in the village
const Uint32 DOOR_OPEN = 0x3A2A1A;
const Uint32 BELL_BEAM = 0x6C4327;  // the beam the bells hang from
const Uint32 FRUIT_TABLE = 0xBD6D26;  // the fruit stall's table

// Pixels that differ between two screens in a rectangle.
inline int ChangedIn(SDL_Surface* a, SDL_Surface* b, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int py = std::max(0, y0); py < std::min(600, y1); py++)
        for (int px = std::max(0, x0); px < std::min(800, x1); px++)
            if (!NearColour(PixelRGB(a, px, py), PixelRGB(b, px, py))) n++;
    return n;
}
// The same in a square of `half` pixels around (x, y).
inline int Changed(SDL_Surface* a, SDL_Surface* b, int x, int y, int half) {
    return ChangedIn(a, b, x - half, y - half, x + half, y + half);
}

class DemoAdventureXvfbTest : public ::testing::Test {
protected:
    XvfbSession X;
    std::unique_ptr<FixtureGame> Game;
    std::unique_ptr<ChildProcess> Engine;

    void SetUp() override {
        ASSERT_TRUE(EngineProgramBuilt());
        // Fails instead when `make test` asks for window tests (ENGINE_REQUIRE_WINDOW_TESTS).
        if (const char* missing = MissingXTool()) GTEST_SKIP() << missing << " is not installed";
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Named after the suite too: suites built on this fixture run side by side and may hold
        // tests of the same name.
        Game = std::make_unique<FixtureGame>("demo_adventure_xvfb_" +
                                             AsTestName(std::string(info->test_suite_name()) + "." + info->name()));
        for (const char* part : {"game.cfg", "Init.TRAMOVELA", "resources"}) Game->Copy(DEMO + "/" + part, part);
        ASSERT_TRUE(X.Start(Game->PathOf("xvfb.log"))) << "the X server did not start: " << Game->Read("xvfb.log");
    }
    void TearDown() override {
        if (Engine) Engine->Stop();
    }

    // Starts the engine on the game's own start file, or on one that opens the chapter at once.
    // The chapter's language (its folder under resources/).
    std::string Language = "es";

    ::testing::AssertionResult Start(bool straightToTheChapter) {
        if (straightToTheChapter)
            Game->Write("Init.TRAMOVELA", "[FILEINFO]\nMain=Boot\n[Boot]\nCtrl=MENU\n"
                                          "Script.AutoRun(1)=\"MgrRecursos.SetIdioma(0,'" + Language + "','common')\"\n"
                                          "Script.AutoRun(2)=\"MgrRecursos.SetIdioma(1,'" + Language + "','common')\"\n"
                                          "Script.AutoRun(3)=\"DeleteCtrl(Boot)\"\n"
                                          "Script.AutoRun(4)=\"InsertCtrlFromIniFile(/aventura/lumo.TRAMOVELA)\"\n");
        else
            Game->Copy(DEMO + "/Init.TRAMOVELA", "Init.TRAMOVELA");
        ::testing::AssertionResult moved = X.MoveTo(400, 200);
        if (!moved) return moved;
        Engine = std::make_unique<ChildProcess>();
        return X.StartEngine(*Engine, Game->Dir());
    }

    // Waits until a screenshot satisfies the test, pressing Escape meanwhile when asked.
    ::testing::AssertionResult WaitFor(const std::function<bool(SDL_Surface*)>& test, int seconds, bool escape = false) {
        ::testing::AssertionResult key = ::testing::AssertionSuccess();
        ::testing::AssertionResult seen = X.WaitForScreen(
            [&](SDL_Surface* s) {
                if (escape && key) key = X.Key("Escape");
                return key && test(s);
            },
            seconds, Engine.get());
        if (!key) return key;
        if (!seen) return seen << "\n" << Game->Read("engine.log");
        return seen;
    }

    // A click, then a wait until the screen shows its effect.
    ::testing::AssertionResult ClickUntil(int x, int y, const std::function<bool(SDL_Surface*)>& test, int seconds) {
        ::testing::AssertionResult clicked = X.Click(x, y);
        if (!clicked) return clicked;
        return WaitFor(test, seconds);
    }

    // A click that takes a line away, clicked again until the screen shows its effect: the text
    // box takes a click only half a second after the last one it took, which a click that
    // follows the screen may come sooner than.
    ::testing::AssertionResult ClickLineAwayUntil(int x, int y, const std::function<bool(SDL_Surface*)>& test,
                                                  int secondsEach = 3) {
        ::testing::AssertionResult done = ::testing::AssertionFailure() << "no click";
        for (int i = 0; i < 4 && !done; i++) done = ClickUntil(x, y, test, secondsEach);
        return done;
    }

    // Nilo, clicked in the village: his greeting, clicked away from the middle of the screen
    // until the dialogue's choices come.
    ::testing::AssertionResult ToNilosChoices() {
        if (!ClickUntil(540, 380, TextBoxShown, 30)) return ::testing::AssertionFailure() << "Nilo said nothing";
        SDL_Surface* greeting = X.Screenshot();
        if (!greeting) return ::testing::AssertionFailure() << "no screenshot";
        ::testing::AssertionResult choices =
            ClickLineAwayUntil(400, 300, [&](SDL_Surface* s) { return Changed(s, greeting, 150, 50, 50) > 200; }, 5);
        SDL_FreeSurface(greeting);
        if (!choices) return ::testing::AssertionFailure() << "the choices never came: " << choices.message();
        return ::testing::AssertionSuccess();
    }

    // The beach may still be scrolling when Lumo stands: waits until it shows the whole net.
    ::testing::AssertionResult WaitForTheNet(Box& net) {
        return WaitFor([&net](SDL_Surface* s) { return (net = Find(s, 0xBC6C26, 0, 440, 800, 540)).Count > 1500; }, 10);
    }

    Box Lumo() {
        SDL_Surface* s = X.Screenshot();
        if (!s) return Box();
        Box b = Find(s, SHIRT, 0, 300, 800, 470);
        SDL_FreeSurface(s);
        return b;
    }

    // Whether the scene's own animations (the beach's waves and gulls, the village's flag) went on
    // between two screens: a step of game time, which a starved engine counts as slowly as it draws.
    static bool SceneStepped(SDL_Surface* last, SDL_Surface* now) {
        // Waves, gulls and flag step at different rates, so screenshots taken at the pace of one
        // of them still see another move.
        return ChangedIn(last, now, 0, 318, 800, 342) + ChangedIn(last, now, 0, 66, 800, 102) +
                   ChangedIn(last, now, 636, 106, 720, 160) >
               40;
    }

    // Waits until Lumo's shirt shows and he has stood still while the scene's animations went on
    // by two steps, so a walking Lumo cannot pass for a still one; or until a screen passes
    // `orElse` (when given). Still: the same shirt box, the same pixels where his legs are, and
    // the same sky (clouds, the palm's leaves, the houses) right of Pico: while the camera
    // follows a walking Lumo his box stays put, and two of his steps look alike.
    // `still` is where.
    ::testing::AssertionResult WaitStill(Box& still, double seconds,
                                         const std::function<bool(SDL_Surface*)>& orElse = nullptr) {
        SDL_Surface* last = X.Screenshot();
        int steps = 0;  // animation steps seen while Lumo stayed as he was
        ::testing::AssertionResult stood = WaitUntil(
            [&] {
                SDL_Surface* now = X.Screenshot();
                if (!now || !last) {
                    std::swap(last, now);
                    if (now) SDL_FreeSurface(now);
                    return false;
                }
                if (orElse && orElse(now)) {
                    SDL_FreeSurface(last);
                    last = now;
                    return true;
                }
                const Box a = Find(last, SHIRT, 0, 300, 800, 470), b = Find(now, SHIRT, 0, 300, 800, 470);
                // His legs, below the shirt (and below the waves, which move by themselves).
                const bool same = b.Count && a.Count && a.Left == b.Left && a.Top == b.Top && a.Height() == b.Height() &&
                                  ChangedIn(last, now, b.Left, std::max(b.Bottom + 1, 343), b.Right + 1, b.Bottom + 30) == 0 &&
                                  ChangedIn(last, now, 100, 102, 630, 250) == 0;
                steps = !same ? 0 : steps + (SceneStepped(last, now) ? 1 : 0);
                still = b;
                SDL_FreeSurface(last);
                last = now;
                return steps >= 2;
            },
            seconds, Engine.get());
        if (last) SDL_FreeSurface(last);
        if (!stood) return stood << ": Lumo did not stand still";
        return stood;
    }

    // Whether every screen passes `test` while the scene's animations go on by `steps` steps.
    ::testing::AssertionResult HoldsWhileTheSceneSteps(const std::function<bool(SDL_Surface*)>& test, int steps,
                                                        double seconds) {
        SDL_Surface* last = nullptr;
        bool broken = false;
        int seen = 0;
        ::testing::AssertionResult held = WaitUntil(
            [&] {
                SDL_Surface* now = X.Screenshot();
                if (!now) return false;
                broken = !test(now);
                if (last && SceneStepped(last, now)) seen++;
                if (last) SDL_FreeSurface(last);
                last = now;
                return broken || seen >= steps;
            },
            seconds, Engine.get());
        if (last) SDL_FreeSurface(last);
        if (broken) return ::testing::AssertionFailure() << "it stopped holding";
        return held;
    }

    // A click on the floor: Lumo leaves `from` and stops at `to`.
    ::testing::AssertionResult Walk(int x, int y, const Box& from, Box& to) {
        auto moved = [&](SDL_Surface* s) {
            Box now = Find(s, SHIRT, 0, 300, 800, 470);
            return now.Count && (now.Left != from.Left || now.Top != from.Top || now.Height() != from.Height());
        };
        ::testing::AssertionResult left = ClickUntil(x, y, moved, 20);
        if (!left) return left << ": Lumo did not walk";
        return WaitStill(to, 20);
    }

    // Moves the pointer to (x, y) and waits until the screen around it changes: a frame has
    // drawn what the pointer carries (or the cursor) there.
    ::testing::AssertionResult MoveShown(int x, int y) {
        SDL_Surface* before = X.Screenshot();
        if (!before) return ::testing::AssertionFailure() << "no screenshot";
        ::testing::AssertionResult moved = X.MoveTo(x, y);
        if (moved) moved = WaitFor([&](SDL_Surface* s) { return Changed(s, before, x, y, 30) > 20; }, 10);
        SDL_FreeSurface(before);
        if (!moved) return moved << ": nothing changed at (" << x << ", " << y << ")";
        return moved;
    }

    // Pico's words in the strip, in his catalogue colour.
    static bool PicoSpeaks(SDL_Surface* s) { return Find(s, 0x78E678, 40, 15, 760, 100).Count > 30; }
    static bool TextBoxShown(SDL_Surface* s) {
        Uint32 c = PixelRGB(s, 14, 50);
        return ((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF) < 330;
    }
    static bool NoTextBox(SDL_Surface* s) { return !TextBoxShown(s); }
    static bool InVillage(SDL_Surface* s) { return Find(s, ROOF, 100, 120, 230, 180).Count > 500; }

    // The key dragged from the inventory toward the shed door and dropped.
    ::testing::AssertionResult DragTheKeyToTheShedDoor() { return DragFromTheFirstBox(KEY); }

    // The object in the inventory's first box, of that colour, dragged to (158, 300) and dropped:
    // the shed door in the village, the boat on the beach before it scrolls. Each step waits
    // until the object is drawn at the pointer, so the press and every move reach the game in
    // frames of their own.
    ::testing::AssertionResult DragFromTheFirstBox(Uint32 colour) {
        if (::testing::AssertionResult shown = MoveShown(50, 558); !shown) return shown;
        if (::testing::AssertionResult down = X.Xdotool({"mousedown", "1"}); !down) return down;
        for (int step = 1; step <= 6; step++) {
            const int x = 50 + step * 18, y = 558 - step * 43;
            if (::testing::AssertionResult moved = X.MoveTo(x, y); !moved) return moved;
            if (!WaitFor([&](SDL_Surface* s) { return Find(s, colour, x - 40, std::max(0, y - 40), x + 40,
                                                           std::min(529, y + 40)).Count > 30; }, 10))
                return ::testing::AssertionFailure() << "the object does not follow the pointer to (" << x << ", " << y << ")";
        }
        return X.Xdotool({"mouseup", "1"});
    }

    // Starts the engine straight in the chapter and waits until Lumo stands still on the beach;
    // `standing` is where.
    ::testing::AssertionResult StartOnTheBeach(Box& standing) {
        return StartAndStandStill([](SDL_Surface* s) { return Find(s, SHIRT, 0, 300, 800, 470).Count > 100; }, standing);
    }
    // The same in the village, with the key already found and held when asked.
    ::testing::AssertionResult StartInTheVillage(bool withKey, Box& standing) {
        if (::testing::AssertionResult changed = ChapterStartsInTheVillage(withKey); !changed) return changed;
        return StartAndStandStill(InVillage, standing);
    }
    ::testing::AssertionResult StartAndStandStill(const std::function<bool(SDL_Surface*)>& scene, Box& standing) {
        if (::testing::AssertionResult started = Start(true); !started) return started << "\n" << Game->Read("engine.log");
        if (::testing::AssertionResult shown = WaitFor(scene, 60); !shown) return shown << ": the first scene never showed";
        return WaitStill(standing, 20);
    }

    static bool InGameMenu(SDL_Surface* s) { return NearColour(PixelRGB(s, 400, 540), 0xFFF8E7); }
    static bool DoorOpen(SDL_Surface* s) { return Find(s, DOOR_OPEN, 134, 252, 190, 336).Count > 300; }

    // The in-game menu opened with its button, and the game saved in slot 1.
    ::testing::AssertionResult SaveInSlotOne() {
        if (::testing::AssertionResult menu = ClickUntil(765, 560, InGameMenu, 20); !menu)
            return menu << ": the in-game menu never showed";
        auto saveEnabled = [](SDL_Surface* s) { return ShowsImage(s, DEMO + "/resources/es/images/btn_save.png", 70, 330); };
        if (::testing::AssertionResult selected = ClickUntil(170, 186, saveEnabled, 10); !selected)
            return selected << ": slot 1 was not selected";
        return ClickUntil(170, 362, [&](SDL_Surface*) { return Game->Exists("saved/slot1.sav"); }, 10);
    }

    // From the main menu: Load, whose slot 1 shows the village's picture, then slot 1 loaded.
    ::testing::AssertionResult LoadSlotOneIntoTheVillage() {
        auto picture = [](SDL_Surface* s) { return Find(s, 0xC9B79C, 110, 150, 231, 223).Count > 200; };
        if (::testing::AssertionResult shown = ClickUntil(400, 302, picture, 20); !shown)
            return shown << ": slot 1 shows no picture of the village";
        auto loadEnabled = [](SDL_Surface* s) { return ShowsImage(s, DEMO + "/resources/es/images/btn_load.png", 300, 330); };
        if (::testing::AssertionResult selected = ClickUntil(170, 186, loadEnabled, 10); !selected)
            return selected << ": slot 1 was not selected";
        if (::testing::AssertionResult resumed = ClickUntil(400, 362, InVillage, 40); !resumed)
            return resumed << ": the saved game did not resume in the village";
        return ::testing::AssertionSuccess();
    }

    // The copy's chapter starts in the village; with the key, the key is already found and held.
    ::testing::AssertionResult ChapterStartsInTheVillage(bool withKey) {
        std::vector<std::pair<std::string, std::string>> changes = {{"MainScene=beach.TRAMOVELA", "MainScene=village.TRAMOVELA"}};
        if (withKey) changes.insert(changes.end(), {{"KeyFound=0", "KeyFound=1"}, {"HasKey=0", "HasKey=1"}, {"LevelText=1", "LevelText=2"}});
        return ChangeChapter(changes);
    }
    // The copy's chapter with each text replaced by its change.
    ::testing::AssertionResult ChangeChapter(const std::vector<std::pair<std::string, std::string>>& changes) {
        const std::string chapter = "resources/common/aventura/lumo.TRAMOVELA";
        std::string text = Game->Read(chapter);
        for (const auto& [from, to] : changes) {
            size_t at = text.find(from);
            if (at == std::string::npos) return ::testing::AssertionFailure() << "the chapter has no " << from;
            text.replace(at, from.size(), to);
        }
        Game->Write(chapter, text);
        return ::testing::AssertionSuccess();
    }
};
