// The demo's adventure played in a real window under Xvfb, with the mouse driven by xdotool
// and the screen read back from screenshots: Lumo walks where the floor is clicked and grows
// smaller toward the water; he takes the key from the sand, talks with Nilo through the
// dialogue's options, opens the shed with the key dragged from the inventory; the game saved
// from the in-game menu resumes after a restart in the same scene and place, and the slot shows
// its picture. Further cases play every activity to its end as a child plays it: the sand
// castle, the crabs and the cards on the beach, the village's bells, fruit stall and board quiz
// with the mouse, the beach's fishing net with the arrow keys; the scene (and Pico's praise)
// comes back. Every activity is also left before its end, by the arrow or Escape, after Pico
// has given its hint again; and the authors' test screen, behind a sign only authors see.
#include <gtest/gtest.h>

#include <SDL/SDL.h>
#include <SDL/SDL_image.h>
#include <SDL/SDL_ttf.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "DemoAdventureXvfb.h"
#include "EndToEnd.h"
#include "XvfbSession.h"

namespace {

TEST_F(DemoAdventureXvfbTest, LumoWalksSmallerTowardTheWaterAndTakesTheKey) {
    // Walking: a click on the sand near the water; Lumo goes there and is drawn smaller.
    Box before, after;
    ASSERT_TRUE(StartOnTheBeach(before));
    ASSERT_GT(before.Count, 100);
    ASSERT_TRUE(Walk(410, 350, before, after));
    EXPECT_GT(after.CentreX(), before.CentreX() + 120) << "Lumo did not walk right";
    EXPECT_LT(after.Bottom, before.Bottom - 50) << "Lumo did not walk toward the water";
    EXPECT_LT(after.Height() * 100, before.Height() * 85) << "Lumo was not drawn smaller: " << before.Height() << " then "
                                                          << after.Height();

    // The key: far right on the beach, where walking scrolls the world, and where the scroll
    // stops varies with the frame rate. While the whole key in the sand is not on the screen, a
    // click on the sand walks Lumo right, each time until he stands still (floor clicks at x 500
    // on the screen leave him left of the key, which he would hide, the pointer off the key, and
    // Lumo away from the way to the village at the right end). The key is clicked only once it
    // has kept its place on the screen over two steps of the scene: a click on a key that still
    // scrolls would miss it.
    const auto keyInSand = [](SDL_Surface* s) { return Find(s, KEY, 0, 380, 728, 520); };
    const auto keyTaken = [](SDL_Surface* s) { return Find(s, KEY, 20, 529, 80, 589).Count > 50; };
    bool whole = false;
    for (int i = 0; i < 8 && !whole; i++) {
        SDL_Surface* s = X.Screenshot();
        ASSERT_NE(s, nullptr);
        whole = keyInSand(s).Count >= 100;
        SDL_FreeSurface(s);
        if (whole) break;
        // A short walk may end between two screenshots of a busy machine: no wait for him to
        // leave, only for him to stand (a click not taken yet is made again).
        Box stood;
        ASSERT_TRUE(X.Click(500, 450));
        ASSERT_TRUE(WaitStill(stood, 30));
    }
    ASSERT_TRUE(whole) << "the key in the sand never came whole onto the screen";
    Box key, last;
    SDL_Surface* previous = X.Screenshot();
    int steps = 0;
    ASSERT_TRUE(WaitUntil(
        [&] {
            SDL_Surface* now = X.Screenshot();
            if (!now) return false;
            key = keyInSand(now);
            const bool same = key.Count >= 100 && key.Left == last.Left && key.Top == last.Top && key.Right == last.Right;
            steps = !same || !previous ? 0 : steps + (SceneStepped(previous, now) ? 1 : 0);
            last = key;
            if (previous) SDL_FreeSurface(previous);
            previous = now;
            return steps >= 2;
        },
        30, Engine.get()))
        << "the key in the sand never stayed in its place";
    if (previous) SDL_FreeSurface(previous);
    ASSERT_TRUE(X.Click(key.CentreX(), (key.Top + key.Bottom) / 2));
    ASSERT_TRUE(WaitFor(keyTaken, 30)) << "the key never reached the inventory";
    // Lumo's line about the key, when it shows, is clicked away; a click that comes before the
    // line is lost on the water, and one that comes while it shows takes it away (or, in its
    // first half second, does nothing) instead of following the sign, so the sign is clicked
    // again until the village shows.
    ASSERT_TRUE(ClickLineAwayUntil(400, 300, NoTextBox));

    // The way to the village: the sign at the right end of the beach.
    ::testing::AssertionResult village = ::testing::AssertionFailure();
    for (int i = 0; i < 5 && !village; i++) village = ClickUntil(760, 400, InVillage, 20);
    EXPECT_TRUE(village) << "the village never showed";
}

// The game from the village on, with the key already found (the copy's chapter starts there).
TEST_F(DemoAdventureXvfbTest, TheDialogueTheShedAndASavedGameThatResumes) {
    Box arrived;
    ASSERT_TRUE(StartInTheVillage(true, arrived));

    // Nilo: the dialogue opens with his line; the first option, then the second one of the
    // next level ("I will find it!", which sets TalkedNilo); clicks on the middle line run
    // through the rest until the box is empty.
    ASSERT_TRUE(ToNilosChoices());
    // "I need a sail for my boat." shown alone, then clicks on the middle line, near its left end
    // (the lines are left-aligned and a choice is taken only over its text). Each click waits
    // until the box changes or empties; between two turns it is empty for a frame or two, and
    // the end leaves it empty.
    bool ended = false;
    for (int i = 0; i < 20 && !ended; i++) {
        SDL_Surface* shown = X.Screenshot();
        ASSERT_NE(shown, nullptr);
        ::testing::AssertionResult changed = ClickUntil(
            100, i == 0 ? 31 : 67, [&](SDL_Surface* s) { return NoTextBox(s) || Changed(s, shown, 150, 50, 50) > 200; },
            10);
        SDL_FreeSurface(shown);
        ASSERT_TRUE(changed);
        ended = WaitFor(NoTextBox, 0) && HoldsWhileTheSceneSteps(NoTextBox, 3, 20);
    }
    ASSERT_TRUE(ended) << "the dialogue did not end";

    // The key dragged from the inventory onto the shed door opens it; the sail comes.
    ASSERT_TRUE(DragTheKeyToTheShedDoor());
    ASSERT_TRUE(WaitFor(DoorOpen, 30)) << "the door did not open";
    ASSERT_TRUE(WaitFor([](SDL_Surface* s) { return Find(s, SAIL_RED, 20, 529, 240, 589).Count > 50; }, 20))
        << "the sail never reached the inventory";
    ASSERT_TRUE(WaitFor(TextBoxShown, 10));
    ASSERT_TRUE(ClickLineAwayUntil(400, 300, NoTextBox));  // Lumo's line about the door

    // Save in slot 1 from the in-game menu.
    Box standing;
    ASSERT_TRUE(WaitStill(standing, 20));
    ASSERT_TRUE(SaveInSlotOne());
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
    ASSERT_TRUE(Start(false)) << Game->Read("engine.log");
    ASSERT_TRUE(WaitFor([](SDL_Surface* s) { return NearColour(PixelRGB(s, 5, 5), 0x6EC3F5); }, 60, true))
        << "the main menu never showed";
    // Load: the slot shows the saved picture, the village's colours inside slot 1's box.
    ASSERT_TRUE(LoadSlotOneIntoTheVillage());
    ASSERT_TRUE(WaitFor(DoorOpen, 10));
    Box resumed;
    ASSERT_TRUE(WaitStill(resumed, 10));
    EXPECT_NEAR(resumed.CentreX(), x, 25);
    EXPECT_NEAR(resumed.CentreX(), standing.CentreX(), 25);
    EXPECT_NEAR(resumed.Bottom, standing.Bottom, 10);
    EXPECT_TRUE(Engine->Running()) << Game->Read("engine.log");
}

// A game saved with the door shut, loaded from the main menu after the door was opened in play:
// the door is drawn shut, and the key is back in the inventory without the sail.
TEST_F(DemoAdventureXvfbTest, ASavedGameLoadedOverOnePlayedDrawsTheDoorAsItsStoryHasIt) {
    Box arrived;
    ASSERT_TRUE(StartInTheVillage(true, arrived));
    ASSERT_FALSE(WaitFor(DoorOpen, 1));

    ASSERT_TRUE(SaveInSlotOne());
    ASSERT_TRUE(ClickUntil(630, 362, [&](SDL_Surface* s) { return !InGameMenu(s) && InVillage(s); }, 20));  // Back

    ASSERT_TRUE(DragTheKeyToTheShedDoor());
    ASSERT_TRUE(WaitFor(DoorOpen, 30)) << "the door did not open";
    ASSERT_TRUE(WaitFor(TextBoxShown, 10));
    ASSERT_TRUE(ClickLineAwayUntil(400, 300, NoTextBox));  // Lumo's line about the door

    ASSERT_TRUE(ClickUntil(765, 560, InGameMenu, 20)) << "the in-game menu never showed";
    // Exit double-clicked, as children click: the second click lands on the question it asks, on
    // nothing; Yes leads to the main menu.
    ASSERT_TRUE(X.MoveTo(170, 492));
    ASSERT_TRUE(X.Xdotool({"click", "--repeat", "2", "--delay", "150", "1"}));
    const std::string leave = DEMO + "/resources/es/images/ask_leave.png";
    ASSERT_TRUE(WaitFor([&](SDL_Surface* s) { return ShowsImage(s, leave, 170, 305); }, 10)) << "Exit did not ask";
    ASSERT_TRUE(ClickUntil(510, 500, [](SDL_Surface* s) { return NearColour(PixelRGB(s, 5, 5), 0x6EC3F5); }, 30))
        << "Exit did not lead to the main menu";
    ASSERT_TRUE(LoadSlotOneIntoTheVillage());
    auto asSaved = [&](SDL_Surface* s) {
        return !DoorOpen(s) && Find(s, KEY, 20, 529, 80, 589).Count > 50 && Find(s, SAIL_RED, 20, 529, 240, 589).Count < 10;
    };
    EXPECT_TRUE(WaitFor(asSaved, 20)) << "the door or the inventory shows the game played before the load";
    Box resumed;
    ASSERT_TRUE(WaitStill(resumed, 10));
    EXPECT_TRUE(WaitFor(asSaved, 10));
    EXPECT_TRUE(Engine->Running()) << Game->Read("engine.log");
}

TEST_F(DemoAdventureXvfbTest, TheSandCastleIsBuiltWithTheMouseAndTheBeachComesBack) {
    Box standing;
    ASSERT_TRUE(StartOnTheBeach(standing));
    // The sand castle; the inventory's place, under the pink bucket's foot, shows the bucket.
    ASSERT_TRUE(ClickUntil(330, 505, [](SDL_Surface* s) { return NearColour(PixelRGB(s, 790, 590), 0xF2D58E) &&
                                                                 Find(s, 0xFFAFCC, 150, 430, 330, 580).Count > 3000 &&
                                                                 Find(s, 0xFFAFCC, 190, 522, 290, 570).Count > 3000; },
                           20))
        << "the activity never showed";
    // Pico's hint comes at the start; a click takes it away.
    ASSERT_TRUE(WaitFor(PicoSpeaks, 10)) << "Pico gave no hint";
    ASSERT_TRUE(ClickLineAwayUntil(700, 150, [](SDL_Surface* s) { return !PicoSpeaks(s); })) << "the hint stayed";
    ASSERT_TRUE(MoveShown(700, 160));
    // Objects in dealing order: shell, star, shell, star; shells to the pink bucket, stars to
    // the orange one. A click takes an object, it follows the mouse, a click puts it down. The
    // pointer is moved in steps, each waited for until the carried object shows there, so no
    // click shares a frame with a move.
    const int objects[4][2] = {{162, 322}, {322, 352}, {482, 322}, {642, 352}};
    for (int i = 0; i < 4; i++) {
        int tx = i % 2 == 0 ? 240 : 560, ty = 500;
        ASSERT_TRUE(MoveShown(objects[i][0], objects[i][1]));
        ASSERT_TRUE(X.Xdotool({"click", "1"}));
        for (int step = 1; step <= 5; step++)
            ASSERT_TRUE(MoveShown(objects[i][0] + (tx - objects[i][0]) * step / 5,
                                  objects[i][1] + (ty - objects[i][1]) * step / 5));
        ASSERT_TRUE(X.Xdotool({"click", "1"}));
        ASSERT_TRUE(MoveShown(tx, ty - 60));
    }
    // One second after the last one the activity ends and the beach is back.
    EXPECT_TRUE(WaitFor([](SDL_Surface* s) { return Find(s, SHIRT, 0, 300, 800, 470).Count > 100 &&
                                                   Find(s, 0xFFAFCC, 150, 430, 330, 580).Count < 500; },
                        20))
        << "the beach did not come back";
    EXPECT_TRUE(Engine->Running()) << Game->Read("engine.log");
}

// The crabs on the beach, hit as a child hits them: the labels of the crabs that are out are
// read off the screen, one not yet wrong for the question shown is hit, and the strip tells the
// outcome: the question turns green when right, blinks (hidden, then red) when wrong. Pico
// praises once the five sums are answered and the beach is back.
const int CRABS[5][2] = {{80, 250}, {320, 250}, {560, 250}, {200, 380}, {440, 380}};  // their POS
const Uint32 QUESTION = 0xFFE400;

// The dark pixels of a crab's label (its box: 80 x 40 at 40, 0 from the crab, on the sand just
// above it), or none when the crab is not all the way out (its left claw is red there only then).
std::vector<bool> CrabLabel(SDL_Surface* s, const int crab[2]) {
    std::vector<bool> label;
    if (!NearColour(PixelRGB(s, crab[0] + 28, crab[1] + 60), 0xE63946)) return label;
    bool any = false;
    for (int y = 0; y < 40; y++)
        for (int x = 40; x < 120; x++) {
            const Uint32 c = PixelRGB(s, crab[0] + x, crab[1] + y);
            const bool dark = ((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF) < 300;
            label.push_back(dark);
            any = any || dark;
        }
    if (!any) label.clear();
    return label;
}

bool SameLabel(const std::vector<bool>& a, const std::vector<bool>& b) {
    int differ = 0, dark = 0;
    for (size_t i = 0; i < a.size(); i++) {
        differ += a[i] != b[i];
        dark += a[i];
    }
    return differ * 10 <= dark;
}

// The count of sums left that follows a question in the strip, "(quedan n)", drawn here with the
// strip's font at the question's size and looked for at the right end of the question's ink.
class SumsLeft {
public:
    SumsLeft() {
        TTF_Init();
        TTF_Font* font = TTF_OpenFont((DEMO + "/resources/common/fonts/arial.ttf").c_str(), 30);
        for (int n = 0; font && n <= 5; n++) Masks.push_back(Ink(font, "(quedan " + std::to_string(n) + ")"));
        if (font) TTF_CloseFont(font);
    }
    ~SumsLeft() { TTF_Quit(); }
    bool Ready() const { return Masks.size() == 6 && std::all_of(Masks.begin(), Masks.end(), [](const Mask& m) { return m.W > 0; }); }

    // The count the yellow question ends with: the one drawn most like it there, or -1.
    int Count(SDL_Surface* s) const {
        const Box q = Find(s, QUESTION, 40, 15, 760, 100);
        if (!q.Count) return -1;
        // The question's yellow pixels near its right end, looked up once.
        const int x0 = std::max(0, q.Left), y0 = std::max(0, q.Top - 8), x1 = std::min(800, q.Right + 12),
                  y1 = std::min(600, q.Bottom + 9);
        std::vector<bool> lit((size_t)((x1 - x0) * (y1 - y0)));
        for (int y = y0; y < y1; y++)
            for (int x = x0; x < x1; x++) lit[(size_t)((y - y0) * (x1 - x0) + x - x0)] = NearColour(PixelRGB(s, x, y), QUESTION);
        const auto at = [&](int x, int y) {
            return x >= x0 && x < x1 && y >= y0 && y < y1 && lit[(size_t)((y - y0) * (x1 - x0) + x - x0)];
        };
        int count = -1;
        double best = 0.6;
        for (int n = 0; n <= 5; n++) {
            const Mask& m = Masks[(size_t)n];
            for (int y = q.Top - 8; y <= q.Bottom - m.H + 8; y++)
                for (int x = q.Right - m.W - 4; x <= q.Right - m.W + 10; x++) {
                    int both = 0, either = 0;
                    for (int j = 0; j < m.H; j++)
                        for (int i = 0; i < m.W; i++) {
                            const bool ink = m.On[(size_t)(j * m.W + i)], l = at(x + i, y + j);
                            both += ink && l, either += ink || l;
                        }
                    if (either && (double)both / either > best) best = (double)both / either, count = n;
                }
        }
        return count;
    }

private:
    struct Mask {
        int W = 0, H = 0;
        std::vector<bool> On;
    };
    std::vector<Mask> Masks;
    // The text's ink, cut to its box.
    static Mask Ink(TTF_Font* font, const std::string& text) {
        Mask m;
        SDL_Surface* t = TTF_RenderText_Blended(font, text.c_str(), {255, 255, 255, 0});
        if (!t) return m;
        SDL_LockSurface(t);
        const auto on = [t](int x, int y) {
            Uint8 r, g, b, a;
            SDL_GetRGBA(((Uint32*)t->pixels)[y * t->pitch / 4 + x], t->format, &r, &g, &b, &a);
            return a > 128;
        };
        Box b;
        for (int y = 0; y < t->h; y++)
            for (int x = 0; x < t->w; x++)
                if (on(x, y)) b.Left = std::min(b.Left, x), b.Right = std::max(b.Right, x), b.Top = std::min(b.Top, y),
                              b.Bottom = std::max(b.Bottom, y), b.Count++;
        m.W = b.Count ? b.Right - b.Left + 1 : 0, m.H = b.Height();
        for (int y = 0; y < m.H; y++)
            for (int x = 0; x < m.W; x++) m.On.push_back(on(b.Left + x, b.Top + y));
        SDL_UnlockSurface(t);
        SDL_FreeSurface(t);
        return m;
    }
};

TEST_F(DemoAdventureXvfbTest, TheCrabsAreHitUntilEverySumIsAnsweredAndPicoPraises) {
    Box standing;
    ASSERT_TRUE(StartOnTheBeach(standing));
    const auto holes = [](SDL_Surface* s) { return Find(s, 0x8D6E63, 100, 364, 220, 378).Count > 1200; };
    const auto strip = [](SDL_Surface* s, Uint32 colour) { return Find(s, colour, 40, 15, 760, 100).Count; };
    // Pico says how to play over the beach; the crabs open with the first sum once his words go.
    ASSERT_TRUE(ClickUntil(470, 510, PicoSpeaks, 20)) << "Pico gave no instruction";
    ASSERT_TRUE(ClickLineAwayUntil(400, 200, [&](SDL_Surface* s) { return holes(s) && strip(s, QUESTION) > 100; }))
        << "the crabs did not open with a sum";
    // The spade is drawn at the pointer with no cursor over it (the arrow is yellow).
    const auto spadeAlone = [](SDL_Surface* s) {
        return Find(s, 0x9AA1AD, 400, 200, 445, 235).Count > 300 && Find(s, 0xFFD23F, 396, 196, 432, 232).Count == 0;
    };
    ASSERT_TRUE(WaitFor(spadeAlone, 10)) << "the spade is not drawn alone at the pointer";
    const auto praised = [](SDL_Surface* s) { return Find(s, SHIRT, 0, 300, 800, 470).Count > 100 && TextBoxShown(s); };
    std::vector<std::vector<bool>> wrong;  // labels hit in vain for the question shown
    int right = 0, missed = 0;
    bool ended = false;
    // Each question says how many sums are left; a wrong blow crosses the crab out and holds the
    // question red until it is yellow again.
    const SumsLeft left;
    ASSERT_TRUE(left.Ready()) << "arial.ttf was not found";
    int countsSeen = 0, countsWrong = 0, countRead = -1, wrongBlows = 0, wrongShown = 0;
    // Each right answer has a time of its own: a crab goes down after a while of game time, and
    // on a loaded machine more of them go down between a screenshot and the blow it leads to.
    const auto answerTime = std::chrono::seconds(120);
    for (auto deadline = std::chrono::steady_clock::now() + answerTime;
         !ended && std::chrono::steady_clock::now() < deadline;) {
        SDL_Surface* s = X.Screenshot();
        ASSERT_NE(s, nullptr);
        ended = praised(s);
        // Read once for each number of right answers: the reading is slow beside the crabs.
        if (!ended && countRead != right && strip(s, QUESTION) > 100) {
            const int count = left.Count(s);
            countsSeen += count == 5 - right;
            countsWrong += count >= 0 && count != 5 - right;
            if (count >= 0) countRead = right;
        }
        int hit = -1;
        std::vector<bool> label;
        for (int i = 0; i < 5 && hit < 0 && !ended; i++) {
            label = CrabLabel(s, CRABS[i]);
            const auto same = [&](const std::vector<bool>& w) { return SameLabel(w, label); };
            if (!label.empty() && std::none_of(wrong.begin(), wrong.end(), same)) hit = i;
        }
        SDL_FreeSurface(s);
        if (hit < 0) continue;
        ASSERT_TRUE(X.Click(CRABS[hit][0] + 80, CRABS[hit][1] + 60));
        // A crab that went down before the blow leaves the question as it was, which a loaded
        // machine makes common; blows that all change nothing until the answer's time is out
        // mean the clicks do not reach the crabs.
        int outcome = 0;
        bool crossed = false;
        const ::testing::AssertionResult told = WaitFor([&](SDL_Surface* shot) {
            outcome = strip(shot, 0x00FF00) > 100 ? 1 : strip(shot, QUESTION) < 20 ? -1 : 0;
            crossed = outcome < 0 && strip(shot, 0xF91A1A) > 30 &&
                      Find(shot, 0xD62828, CRABS[hit][0] + 30, CRABS[hit][1], CRABS[hit][0] + 130, CRABS[hit][1] + 100).Count > 200;
            return outcome != 0;
        }, 6);
        if (outcome < 0) {
            wrongBlows++;
            wrongShown += crossed;
        }
        missed = told ? 0 : missed + 1;
        ASSERT_TRUE(X.MoveTo(400, 150));  // the spade off the labels
        if (outcome < 0) wrong.push_back(label);
        if (wrong.size() == 5) wrong.clear();  // only five answers circulate: a blow was misread
        if (outcome > 0) {
            right++;
            wrong.clear();
            deadline = std::chrono::steady_clock::now() + answerTime;
        }
        // The next blow waits until the strip has settled, so that it tells that blow's outcome.
        if (outcome != 0) {
            ASSERT_TRUE(WaitFor([&](SDL_Surface* shot) { return praised(shot) || strip(shot, QUESTION) > 100; }, 10));
        }
    }
    ASSERT_TRUE(ended) << "the beach and Pico's praise never came; right answers: " << right
                       << "; the last " << missed << " blows at crabs that were out changed nothing";
    EXPECT_EQ(right, 5);
    EXPECT_GT(countsSeen, 0) << "no question said how many sums were left";
    EXPECT_EQ(countsWrong, 0) << "a question said another number of sums left";
    EXPECT_EQ(wrongShown, wrongBlows) << "a wrong blow left no red question or no crossed crab";
    ASSERT_TRUE(ClickLineAwayUntil(400, 300, NoTextBox));  // takes the praise away
    EXPECT_TRUE(Engine->Running()) << Game->Read("engine.log");
}


// The memory cards from the bottle on the beach, played as a child plays them. Every card is
// drawn whole, clear of the subtitle strip and of Pico, while Pico's opening hint shows and
// while the question does; the hint is clicked away and the question is in the strip. Then a
// hand card that is not a fish is clicked, each time until its place holds a face-up card again,
// until the four fish are in the hand: the beach comes back with Pico's praise.
TEST_F(DemoAdventureXvfbTest, TheCardsArePlayedUntilTheFourFishAreInTheHand) {
    const std::string act = DEMO + "/resources/common/images/act/";
    const int columnX[4] = {169, 278, 387, 496};  // the places of the hand and of the top row
    // The places of the face-down rows (right column, top row, left column) as the activity deals them.
    std::vector<std::pair<int, int>> faceDown;
    for (int i = 0; i < 4; i++)
        faceDown.insert(faceDown.end(), {{672, 296 - 82 * i}, {columnX[i], 15}, {12, 50 + 82 * i}});
    const auto everyBackShown = [&](SDL_Surface* s) {
        return std::all_of(faceDown.begin(), faceDown.end(),
                           [&](const auto& p) { return ShowsImage(s, act + "card_back.png", p.first, p.second); });
    };
    // A card's picture has a transparent band of 150 pixels above the card itself.
    const auto faceUp = [&](SDL_Surface* s, int p) { return NearColour(PixelRGB(s, columnX[p] + 12, 320 + 150 + 8), 0xFFFFFF); };
    const auto fish = [&](SDL_Surface* s, int p) {
        for (int k = 0; k < 4; k++)
            if (ShowsImage(s, act + "card_0" + std::to_string(k) + ".png", columnX[p], 320)) return true;
        return false;
    };
    const auto question = [](SDL_Surface* s) { return Find(s, 0xFFE400, 34, 8, 770, 102).Count > 100; };
    const auto praised = [](SDL_Surface* s) { return Find(s, SHIRT, 0, 300, 800, 470).Count > 100 && TextBoxShown(s); };

    Box standing;
    ASSERT_TRUE(StartOnTheBeach(standing));
    ASSERT_TRUE(ClickUntil(770, 505, [&](SDL_Surface* s) { return TextBoxShown(s) && everyBackShown(s); }, 20))
        << "the cards never showed whole beside Pico's hint";
    ASSERT_TRUE(ClickLineAwayUntil(400, 130, [&](SDL_Surface* s) { return question(s) && everyBackShown(s); }))
        << "the question did not follow the hint, or the strip hides a card";

    bool ended = false;
    int missed = 0;  // clicks in a row that turned no card
    // Each card turned has a time of its own, as the cards travel in game time, which a loaded
    // machine draws slowly.
    const auto cardTime = std::chrono::seconds(90);
    for (auto deadline = std::chrono::steady_clock::now() + cardTime;
         !ended && std::chrono::steady_clock::now() < deadline;) {
        SDL_Surface* s = X.Screenshot();
        ASSERT_NE(s, nullptr);
        int other = -1;
        for (int p = 0; p < 4 && other < 0; p++)
            if (faceUp(s, p) && !fish(s, p)) other = p;
        SDL_FreeSurface(s);
        if (other < 0) {  // four fish, or a card on its way
            ended = WaitFor(praised, 2);
            continue;
        }
        // The card turns face down and travels round the table; another lands in its place.
        const int x = columnX[other] + 48;
        const ::testing::AssertionResult turned = ClickUntil(x, 540, [&](SDL_Surface* shot) { return !faceUp(shot, other); }, 15);
        missed = turned ? 0 : missed + 1;
        ASSERT_LT(missed, 3) << "three clicks in a row on hand card " << other << " did not turn it: " << turned.message();
        if (!turned) continue;
        ASSERT_TRUE(WaitFor([&](SDL_Surface* shot) { return faceUp(shot, other); }, 30)) << "no card came into the hand";
        deadline = std::chrono::steady_clock::now() + cardTime;
    }
    ASSERT_TRUE(ended) << "the beach and Pico's praise never came";
    ASSERT_TRUE(ClickLineAwayUntil(400, 300, NoTextBox));  // takes the praise away
    EXPECT_TRUE(Engine->Running()) << Game->Read("engine.log");
}


// The village's test screen is for authors. In the demo as it ships the "?" sign is not there
// and its place opens nothing. With QZVTEAM set in the chapter (the authors' switch) the sign
// opens the screen: "hola" in yellow reads on its dark board, whose words say how to leave in the
// game's language; Escape leaves it, so does the arrow, and the authors' shortcut still does.
TEST_F(DemoAdventureXvfbTest, TheTestScreenIsForAuthorsAndSaysHowToLeave) {
    const auto hola = [](SDL_Surface* s) { return !InVillage(s) && Find(s, QUESTION, 150, 200, 650, 400).Count > 200; };
    const std::string sign = DEMO + "/resources/common/images/adv/author_sign.png";
    Box still;
    ASSERT_TRUE(StartInTheVillage(false, still));
    SDL_Surface* village = X.Screenshot();
    ASSERT_NE(village, nullptr);
    const bool signShown = ShowsImage(village, sign, 758, 470);
    SDL_FreeSurface(village);
    EXPECT_FALSE(signShown) << "a child's village shows the authors' sign";
    ASSERT_TRUE(X.Click(775, 487));
    ASSERT_TRUE(WaitStill(still, 20));  // Lumo walks toward the click, or stays
    ASSERT_TRUE(WaitFor([&](SDL_Surface* s) { return InVillage(s) && !hola(s); }, 1)) << "the sign's place opened the test screen";
    Engine->Stop();

    std::string chapter = Game->Read("resources/common/aventura/lumo.TRAMOVELA");
    const size_t at = chapter.find("QZVTEAM=0");
    ASSERT_NE(at, std::string::npos);
    chapter.replace(at, 9, "QZVTEAM=1");
    Game->Write("resources/common/aventura/lumo.TRAMOVELA", chapter);
    ASSERT_TRUE(StartAndStandStill(InVillage, still));
    ASSERT_TRUE(WaitFor([&](SDL_Surface* s) { return ShowsImage(s, sign, 758, 470); }, 10)) << "no sign for authors";
    // The board's words, where nothing else is drawn, as the Spanish picture has them.
    SDL_Surface* board = IMG_Load((DEMO + "/resources/es/images/act/test_bg.png").c_str());
    ASSERT_NE(board, nullptr);
    const auto says = [board](SDL_Surface* s) {
        int same = 0, all = 0;
        for (int y = 460; y < 510; y += 2)
            for (int x = 20; x < 720; x += 2, all++) same += NearColour(PixelRGB(s, x, y), PixelRGB(board, x, y));
        return same * 100 >= all * 95;
    };
    // Contrast of the word's yellow on the board (WCAG: at least 4.5).
    const auto luminance = [](Uint32 c) {
        double l = 0;
        const double weight[3] = {0.2126, 0.7152, 0.0722};
        for (int i = 0; i < 3; i++) {
            const double v = ((c >> (16 - 8 * i)) & 0xFF) / 255.0;
            l += weight[i] * (v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4));
        }
        return l;
    };
    // Left by Escape, by the authors' shortcut, and by the arrow.
    for (const char* way : {"Escape", "shortcut", "arrow"}) {
        SCOPED_TRACE(way);
        ASSERT_TRUE(ClickUntil(775, 487, [&](SDL_Surface* s) { return hola(s) && says(s); }, 20)) << "the test screen never showed";
        SDL_Surface* s = X.Screenshot();
        ASSERT_NE(s, nullptr);
        const double word = luminance(QUESTION), behind = luminance(PixelRGB(s, 170, 220));
        SDL_FreeSurface(s);
        EXPECT_GE((std::max(word, behind) + 0.05) / (std::min(word, behind) + 0.05), 4.5);
        ::testing::AssertionResult pressed = ::testing::AssertionSuccess();
        if (std::string(way) == "Escape") {
            pressed = X.Key("Escape");
        } else if (std::string(way) == "arrow") {
            // The first click may only take Pico's opening hint away, as it does for a child; the
            // arrow is clicked again only while the test screen still shows, since in the village
            // the same place is Pico, who would give his hint again.
            for (int i = 0; i < 3 && pressed; i++) {
                pressed = X.Click(766, 136);
                if (!pressed || WaitFor([&](SDL_Surface* shot) { return !hola(shot); }, 4)) break;
            }
        } else {
            ASSERT_TRUE(X.Xdotool({"keydown", "ctrl+alt"}));
        }
        const bool back = WaitFor([&](SDL_Surface* shot) {
            if (std::string(way) == "shortcut" && pressed) pressed = X.Key("KP_Enter");
            return pressed && InVillage(shot) && !hola(shot);
        }, 20);
        if (std::string(way) == "shortcut") {
            ASSERT_TRUE(X.Xdotool({"keyup", "ctrl+alt"}));
        }
        ASSERT_TRUE(pressed);
        ASSERT_TRUE(back) << "the village did not come back";
        // On a loaded machine Pico may still give a line once the village is back; a click takes
        // it away, as a child's would, before the sign is clicked again.
        ASSERT_TRUE(WaitFor(NoTextBox, 10) || ClickLineAwayUntil(400, 300, NoTextBox));
    }
    SDL_FreeSurface(board);
    EXPECT_TRUE(Engine->Running()) << Game->Read("engine.log");
}

// Every activity can be left before its end, as a child who does not want to finish it leaves:
// by the arrow in the top right corner or by Escape. Before that, Pico's opening hint is clicked
// away and a click on Pico gives it again. The scene comes back without Pico's praise, the arrow
// is gone, and the menu button opens the in-game menu again.
struct ActividadQueSeDeja {
    const char* Nombre;
    bool Playa;                // on the beach, else in the village
    int HotspotX, HotspotY;    // for the net: found on the screen
    Uint32 Color;              // a colour that fills a band of the activity's screen
    int Band[4];               // x0, y0, x1, y1 of that band
    int LibreX, LibreY;        // a place where a click does nothing in the activity
    bool ConEscape;            // left by Escape, else by the arrow
};

const ActividadQueSeDeja ACTIVIDADES_QUE_SE_DEJAN[] = {
    {"castle", true, 330, 505, 0xFFAFCC, {190, 470, 290, 550}, 400, 200, false},
    {"cards", true, 770, 505, 0x457B9D, {680, 450, 760, 520}, 620, 200, true},
    {"net", true, -1, -1, 0xFF6B6B, {40, 500, 160, 570}, 400, 320, true},
    {"crabs", true, 470, 510, 0x8D6E63, {250, 496, 310, 508}, 400, 150, false},
    {"quiz", false, 328, 260, 0x595C81, {170, 260, 390, 340}, 400, 560, false},
    {"fruit", false, 725, 378, FRUIT_TABLE, {250, 475, 720, 515}, 400, 200, true},
    {"bells", false, 600, 420, BELL_BEAM, {80, 118, 720, 138}, 400, 400, false},
};

class DemoAdventureXvfbTestDejar : public DemoAdventureXvfbTest, public ::testing::WithParamInterface<int> {};

TEST_P(DemoAdventureXvfbTestDejar, LeftBeforeItsEnd) {
    const ActividadQueSeDeja& a = ACTIVIDADES_QUE_SE_DEJAN[GetParam()];
    SCOPED_TRACE(a.Nombre);
    const auto shown = [&a](SDL_Surface* s) {
        const int area = (a.Band[2] - a.Band[0]) * (a.Band[3] - a.Band[1]);
        return Find(s, a.Color, a.Band[0], a.Band[1], a.Band[2], a.Band[3]).Count > area * 8 / 10;
    };
    const auto scene = [&a](SDL_Surface* s) { return a.Playa ? Find(s, SHIRT, 0, 300, 800, 470).Count > 100 : InVillage(s); };
    Box still;
    if (a.Playa) {
        ASSERT_TRUE(StartOnTheBeach(still));
    } else {
        ASSERT_TRUE(StartInTheVillage(false, still));
    }
    int x = a.HotspotX, y = a.HotspotY;
    if (x < 0) {  // the net: the beach scrolls until it shows; Pico tells how to play first
        Box walked;
        ASSERT_TRUE(Walk(700, 440, still, walked));
        Box net;
        ASSERT_TRUE(WaitForTheNet(net)) << "the net is not on the screen";
        ASSERT_TRUE(ClickUntil(net.CentreX(), (net.Top + net.Bottom) / 2, PicoSpeaks, 20)) << "Pico gave no instruction";
        ASSERT_TRUE(ClickLineAwayUntil(a.LibreX, a.LibreY, shown)) << "the activity never showed";
    } else {
        // Pico tells how to play the crabs over the beach before they open, the others as they open.
        ASSERT_TRUE(ClickUntil(x, y, [&](SDL_Surface* s) { return shown(s) || PicoSpeaks(s); }, 20)) << "the activity never showed";
        ASSERT_TRUE(WaitFor(PicoSpeaks, 10)) << "Pico gave no hint";
        // A click in the hint's first half second does nothing: clicked again.
        ::testing::AssertionResult gone = ::testing::AssertionFailure();
        for (int i = 0; i < 4 && !gone; i++)
            gone = ClickUntil(a.LibreX, a.LibreY, [&](SDL_Surface* s) { return shown(s) && !PicoSpeaks(s); }, 3);
        ASSERT_TRUE(gone) << "the hint stayed";
    }
    // Pico gives the hint again; he takes a click once he is back on his perch.
    ::testing::AssertionResult again = ::testing::AssertionFailure();
    for (int i = 0; i < 4 && !again; i++) again = ClickUntil(46, 156, PicoSpeaks, 10);
    ASSERT_TRUE(again) << "four clicks on Pico brought no hint: " << again.message();
    ASSERT_TRUE(WaitFor(shown, 20)) << "the activity went";

    if (a.ConEscape) {
        ASSERT_TRUE(X.Key("Escape"));
    } else {
        ASSERT_TRUE(X.Click(766, 136));
    }
    ASSERT_TRUE(WaitFor([&](SDL_Surface* s) { return scene(s) && !shown(s) && NoTextBox(s); }, 20))
        << "the scene did not come back, or not at rest";
    ASSERT_TRUE(WaitStill(still, 20));
    SDL_Surface* s = X.Screenshot();
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(TextBoxShown(s)) << "Pico praised an activity that was left";
    EXPECT_FALSE(ShowsImage(s, DEMO + "/resources/common/images/adv/btn_leave.png", 742, 112)) << "the arrow stayed";
    SDL_FreeSurface(s);
    EXPECT_TRUE(ClickUntil(765, 560, InGameMenu, 20)) << "the in-game menu did not open after the activity was left";
    EXPECT_TRUE(Engine->Running()) << Game->Read("engine.log");
}

INSTANTIATE_TEST_SUITE_P(EveryActivity, DemoAdventureXvfbTestDejar, ::testing::Range(0, 7));

// The village's activities played as a child plays them: Pico's opening hint is clicked away
// (by a click on the first piece, which does nothing more), then the activity's pieces are
// clicked round until the village is back with Pico's praise; a second round of the bells,
// launched as soon as the praise is clicked away, shows that a finished activity can be played
// again and brings Pico's hint again. The menu button, clicked once a round, rests meanwhile (a
// menu over an activity would leave its clicks to the pieces underneath). Bells ring once each.
struct ActividadDelPueblo {
    const char* Nombre;
    int HotspotX, HotspotY;
    Uint32 Color;  // a colour that fills a band of the activity's screen
    int Band[4];   // x0, y0, x1, y1 of that band
    std::vector<std::pair<int, int>> Piezas;
    int Rondas;
    bool (*PrimeraHecha)(SDL_Surface*);  // the first piece has done its part
};

const ActividadDelPueblo ACTIVIDADES_DEL_PUEBLO[] = {
    {"bells", 600, 420, BELL_BEAM, {80, 118, 720, 138}, {{200, 220}, {400, 220}, {600, 220}}, 2,
     [](SDL_Surface* s) { return Find(s, 0xC9CED6, 140, 150, 260, 290).Count > 2000; }},  // the first bell is grey: rung
};

class DemoAdventureXvfbTestPueblo : public DemoAdventureXvfbTest, public ::testing::WithParamInterface<int> {};

TEST_P(DemoAdventureXvfbTestPueblo, PlayedToTheirEnd) {
    const ActividadDelPueblo& a = ACTIVIDADES_DEL_PUEBLO[GetParam()];
    Box still;
    ASSERT_TRUE(StartInTheVillage(false, still));
    const auto praised = [](SDL_Surface* s) { return InVillage(s) && TextBoxShown(s); };
    const auto shown = [&a](SDL_Surface* s) {
        const int area = (a.Band[2] - a.Band[0]) * (a.Band[3] - a.Band[1]);
        return Find(s, a.Color, a.Band[0], a.Band[1], a.Band[2], a.Band[3]).Count > area * 8 / 10;
    };
    for (int round = 1; round <= a.Rondas; round++) {
        SCOPED_TRACE(std::string(a.Nombre) + " round " + std::to_string(round));
        ASSERT_TRUE(ClickUntil(a.HotspotX, a.HotspotY, shown, 20)) << "the activity never showed";
        ASSERT_TRUE(WaitFor(PicoSpeaks, 10)) << "Pico gave no hint";
        // The first piece, clicked while the hint shows, only takes it away: the click is the
        // strip's. The next click on it does its part.
        // A click in the hint's first half second is the strip's too, and does nothing.
        const auto hintGone = [](SDL_Surface* s) { return !PicoSpeaks(s); };
        ::testing::AssertionResult gone = ::testing::AssertionFailure();
        for (int i = 0; i < 4 && !gone; i++) gone = ClickUntil(a.Piezas[0].first, a.Piezas[0].second, hintGone, 3);
        ASSERT_TRUE(gone) << "the hint stayed";
        SDL_Surface* taken = X.Screenshot();
        ASSERT_NE(taken, nullptr);
        EXPECT_FALSE(a.PrimeraHecha(taken)) << "the click that took the hint away also played";
        SDL_FreeSurface(taken);
        ASSERT_TRUE(ClickUntil(a.Piezas[0].first, a.Piezas[0].second, a.PrimeraHecha, 10))
            << "the next click did nothing";
        ASSERT_TRUE(X.Click(765, 560));  // the menu button, resting
        bool ended = false;
        for (auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90); !ended && std::chrono::steady_clock::now() < deadline;) {
            for (const auto& [x, y] : a.Piezas) ASSERT_TRUE(X.Click(x, y));
            ended = WaitFor(praised, 4);
        }
        ASSERT_TRUE(ended) << "the village and Pico's praise never came";
        SDL_Surface* s = X.Screenshot();
        ASSERT_NE(s, nullptr);
        EXPECT_FALSE(InGameMenu(s)) << "the menu opened during the activity";
        SDL_FreeSurface(s);
        ASSERT_TRUE(ClickLineAwayUntil(400, 300, NoTextBox));  // takes the praise away
    }
    EXPECT_TRUE(Engine->Running()) << Game->Read("engine.log");
}

INSTANTIATE_TEST_SUITE_P(Bells, DemoAdventureXvfbTestPueblo, ::testing::Values(0));

// The fruit stall as a child plays it: Pico's hint is clicked away, then the fruits still on the
// table are tried in turn for each question. A wrong fruit is crossed out, the question turns red
// and the stall takes no click until it is yellow again, two seconds later; so each click waits
// for its answer (green, or the yellow gone and the fruit crossed out) and a wrong one for the
// question to come back, shown red on every screen meanwhile, never hidden. Clicked at a steady pace regardless, the right fruit can fall into those
// two seconds at every question.
TEST_F(DemoAdventureXvfbTest, TheFruitStallIsAnsweredFruitByFruitUntilPicoPraises) {
    Box still;
    ASSERT_TRUE(StartInTheVillage(false, still));
    const auto inStrip = [](Uint32 rgb) {
        return [rgb](SDL_Surface* s) { return Find(s, rgb, 40, 20, 760, 90).Count > 30; };
    };
    const auto hint = inStrip(0x78E678), question = inStrip(0xFFE400), right = inStrip(0x00FF00), wrong = inStrip(0xF91A1A);
    bool fell = false;  // the last click's fruit was the right one
    int clicked = 0;    // the centre of the last fruit clicked; a wrong one is crossed out in red
    const auto crossed = [&](SDL_Surface* s) { return Find(s, 0xD62828, clicked - 50, 345, clicked + 50, 445).Count > 200; };
    const auto answered = [&](SDL_Surface* s) { return (fell = right(s)) || (!question(s) && crossed(s)); };
    const auto stall = [](SDL_Surface* s) { return Find(s, FRUIT_TABLE, 250, 475, 720, 515).Count > 470 * 40 * 8 / 10; };
    const auto nextOrPraise = [&](SDL_Surface* s) { return (stall(s) && question(s)) || (InVillage(s) && TextBoxShown(s)); };
    ASSERT_TRUE(ClickUntil(725, 378, stall, 20)) << "the stall never showed";
    ASSERT_TRUE(WaitFor(hint, 10)) << "Pico gave no hint";
    ASSERT_TRUE(ClickLineAwayUntil(400, 320, question)) << "no question after the hint";
    std::vector<int> table = {145, 325, 505, 685};  // the fruits' centres, at y 395
    for (int asked = 1; !table.empty(); asked++) {
        SCOPED_TRACE("question " + std::to_string(asked));
        fell = false;
        for (size_t i = 0; !fell && i < table.size(); i++) {
            clicked = table[i];
            ASSERT_TRUE(ClickUntil(table[i], 395, answered, 10)) << "the click at " << table[i] << " got no answer";
            if (fell) {
                table.erase(table.begin() + (long)i);
                continue;
            }
            bool vanished = false;
            ASSERT_TRUE(WaitFor([&](SDL_Surface* now) {
                vanished = vanished || (!question(now) && !wrong(now));
                return question(now);
            }, 10)) << "the question did not come back";
            EXPECT_FALSE(vanished) << "the question vanished after the wrong fruit at " << table[i];
        }
        ASSERT_TRUE(fell) << "no fruit on the table was right";
        ASSERT_TRUE(WaitFor(nextOrPraise, 10));
    }
    ASSERT_TRUE(WaitFor([](SDL_Surface* s) { return InVillage(s) && TextBoxShown(s); }, 10)) << "no praise";
    ASSERT_TRUE(ClickLineAwayUntil(400, 300, NoTextBox));  // takes the praise away
    EXPECT_TRUE(Engine->Running()) << Game->Read("engine.log");
}

// The board quiz in the village played as a child plays it: the die is clicked, and of the three
// answers the one that reads as a right answer of the activity's questions is clicked, until the
// token stands on the last square and the village is back with Pico's praise. The answers are
// told apart by their drawn shapes, laid over the same text drawn here with the box's font; they
// are read while the pointer rests on the die (its cursor over the panel would join two lines).
class QuizAnswers {
public:
    explicit QuizAnswers(const std::string& questionsFile) {
        TTF_Init();
        Font = TTF_OpenFont((DEMO + "/resources/common/fonts/arial.ttf").c_str(), 24);
        static const std::regex question(R"(Pregunta\w*=\s*"[^"]*"\s*,\s*"([^"]*)\")");
        for (auto it = std::sregex_iterator(questionsFile.begin(), questionsFile.end(), question);
             it != std::sregex_iterator(); ++it)
            if (Font) Right.push_back(Ink(TTF_RenderText_Blended(Font, (*it)[1].str().c_str(), {255, 255, 255, 0})));
    }
    ~QuizAnswers() {
        if (Font) TTF_CloseFont(Font);
        TTF_Quit();
    }
    size_t Count() const { return Right.size(); }

    // The lines of the answer panel, top to bottom, as boxes of their light pixels.
    static std::vector<Box> Lines(SDL_Surface* s) {
        std::vector<Box> lines;
        bool inLine = false;
        for (int y = PANEL.y; y < PANEL.y + PANEL.h; y++) {
            Box row = Light(s, y, y + 1);
            if (row.Count && inLine) {
                Box& line = lines.back();
                line.Left = std::min(line.Left, row.Left), line.Right = std::max(line.Right, row.Right);
                line.Bottom = y, line.Count += row.Count;
            } else if (row.Count) {
                lines.push_back(row);
            }
            inLine = row.Count > 0;
        }
        return lines;
    }

    // The line drawn like one of the right answers, or -1.
    int RightLine(SDL_Surface* s, const std::vector<Box>& lines) const {
        for (size_t i = 0; i < lines.size(); i++)
            for (const Mask& answer : Right)
                if (Overlap(s, lines[i], answer) > 0.8) return (int)i;
        return -1;
    }

private:
    static constexpr SDL_Rect PANEL = {192, 155, 188, 190};  // inside the dark panel, clear of its corners and the bullets
    struct Mask {
        int W = 0, H = 0;
        std::vector<bool> On;
    };
    TTF_Font* Font = nullptr;
    std::vector<Mask> Right;

    // Lighter than the panel and as far from its colour as text drawn at four tenths of its
    // strength, in the light grey of the answers or in the yellow of the one under the pointer.
    static bool LightAt(SDL_Surface* s, int x, int y) {
        Uint32 c = PixelRGB(s, x, y);
        int dr = (int)(c >> 16) - 0x59, dg = (int)((c >> 8) & 0xFF) - 0x5C, db = (int)(c & 0xFF) - 0x81;
        return dr + dg + db > 30 && dr * dr + dg * dg + db * db > 90 * 90;
    }
    static void Include(Box& b, int x, int y) {
        b.Count++;
        b.Left = std::min(b.Left, x), b.Right = std::max(b.Right, x);
        b.Top = std::min(b.Top, y), b.Bottom = std::max(b.Bottom, y);
    }
    static Box Light(SDL_Surface* s, int y0, int y1) {
        Box b;
        for (int y = y0; y < y1; y++)
            for (int x = PANEL.x; x < PANEL.x + PANEL.w; x++)
                if (LightAt(s, x, y)) Include(b, x, y);
        return b;
    }
    // The text's own pixels, cut to their box.
    static Mask Ink(SDL_Surface* text) {
        Mask m;
        if (!text) return m;
        Box b;
        auto on = [text](int x, int y) {
            Uint8 r, g, bl, a;
            SDL_GetRGBA(((Uint32*)text->pixels)[y * text->pitch / 4 + x], text->format, &r, &g, &bl, &a);
            return a > 100;
        };
        SDL_LockSurface(text);
        for (int y = 0; y < text->h; y++)
            for (int x = 0; x < text->w; x++)
                if (on(x, y)) Include(b, x, y);
        m.W = b.Right - b.Left + 1, m.H = b.Bottom - b.Top + 1;
        for (int y = 0; b.Count && y < m.H; y++)
            for (int x = 0; x < m.W; x++) m.On.push_back(on(b.Left + x, b.Top + y));
        SDL_UnlockSurface(text);
        SDL_FreeSurface(text);
        return m;
    }
    // Pixels lit in both over pixels lit in either, the two boxes laid top left on top left.
    static double Overlap(SDL_Surface* s, const Box& line, const Mask& answer) {
        const int w = line.Right - line.Left + 1, h = line.Height();
        if (answer.On.empty() || std::abs(w - answer.W) > 3 || std::abs(h - answer.H) > 3) return 0;
        int both = 0, either = 0;
        for (int y = 0; y < std::max(h, answer.H); y++)
            for (int x = 0; x < std::max(w, answer.W); x++) {
                bool a = x < answer.W && y < answer.H && answer.On[(size_t)(y * answer.W + x)];
                bool l = x < w && y < h && LightAt(s, line.Left + x, line.Top + y);
                both += a && l, either += a || l;
            }
        return either ? (double)both / either : 0;
    }
};

TEST_F(DemoAdventureXvfbTest, TheQuizIsWonWithTheRightAnswersAndPicoPraisesIt) {
    QuizAnswers answers(Game->Read("resources/es/actividades/quiz1.TRAMOVELA"));
    ASSERT_EQ(answers.Count(), 6u) << "the questions were not read, or the font not found";
    Box still;
    ASSERT_TRUE(StartInTheVillage(false, still));
    const std::string die = DEMO + "/resources/common/images/act/die_prompt_0.png";
    const auto quizShown = [](SDL_Surface* s) { return Find(s, 0x595C81, 170, 260, 390, 340).Count > 220 * 80 * 8 / 10; };
    const auto praised = [](SDL_Surface* s) { return InVillage(s) && TextBoxShown(s); };
    const auto toRoll = [&die](SDL_Surface* s) { return ShowsImage(s, die, 600, 130); };
    const auto asked = [](SDL_Surface* s) { return QuizAnswers::Lines(s).size() == 3; };
    ASSERT_TRUE(ClickUntil(328, 260, quizShown, 20)) << "the quiz never showed";
    ASSERT_TRUE(WaitFor(TextBoxShown, 10)) << "Pico gave no hint";
    int questions = 0;
    for (auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
         std::chrono::steady_clock::now() < deadline && !WaitFor(praised, 0);) {
        // A roll, the token's walk and the next question take long on a starved engine.
        ASSERT_TRUE(WaitFor([&](SDL_Surface* s) { return praised(s) || toRoll(s) || asked(s); }, 60))
            << "neither the die nor a question came";
        SDL_Surface* s = X.Screenshot();
        ASSERT_NE(s, nullptr);
        std::vector<Box> lines = QuizAnswers::Lines(s);
        int right = lines.size() == 3 ? answers.RightLine(s, lines) : -1;
        bool roll = toRoll(s);
        SDL_FreeSurface(s);
        if (lines.size() == 3) {
            ASSERT_GE(right, 0) << "no answer reads as a right one";
            ASSERT_TRUE(ClickLineAwayUntil(lines[(size_t)right].CentreX(),
                                           (lines[(size_t)right].Top + lines[(size_t)right].Bottom) / 2,
                                           [&](SDL_Surface* now) { return !asked(now); }));
            // A click that came while a starved engine had not yet shown the answer taken may
            // have rolled the die: the pointer leaves the answers, whose lines it would join.
            ASSERT_TRUE(X.MoveTo(500, 300));
            questions++;
        } else if (roll) {
            // The first click takes Pico's hint away and leaves the die to the next one.
            ASSERT_TRUE(ClickUntil(640, 170, [&](SDL_Surface* now) { return !toRoll(now); }, 10)) << "the die did not roll";
        }
    }
    ASSERT_TRUE(WaitFor(praised, 10)) << "the village and Pico's praise never came";
    EXPECT_GE(questions, 2) << "a roll of six at most from square 0 cannot reach square 8";
    ASSERT_TRUE(ClickLineAwayUntil(400, 300, NoTextBox));  // takes the praise away
    EXPECT_TRUE(Engine->Running()) << Game->Read("engine.log");
}

// The fishing net on the beach played as a child plays it: each falling fish is steered with the
// arrow keys into the lane of the basket of its colour, until the beach is back with Pico's praise.
// The board's keyboard and its words stand right of the lanes: every screen of the game shows
// them as the board draws them, so no fish ever passes over or under them, and every falling fish
// shows whole, clear of them.
TEST_F(DemoAdventureXvfbTest, TheFishAreSteeredIntoTheirBasketsAndPicoPraisesIt) {
    const Uint32 fishes[3] = {0xFF6B6B, 0xFFD23F, 0x9BE564};  // red, yellow, green: lanes 0, 1, 2
    const int laneWidth = 200;
    Box standing, walked;
    ASSERT_TRUE(StartOnTheBeach(standing));
    ASSERT_TRUE(Walk(700, 440, standing, walked));  // the beach scrolls until the net shows
    Box net;
    ASSERT_TRUE(WaitForTheNet(net)) << "the net is not on the screen";
    const auto lanesShown = [](SDL_Surface* s) { return Find(s, 0xFF6B6B, 40, 500, 160, 570).Count > 120 * 70 * 9 / 10; };
    const std::string lanes = DEMO + "/resources/es/images/act/lanes_bg.png";
    const std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> board(IMG_Load(lanes.c_str()), SDL_FreeSurface);
    ASSERT_NE(board, nullptr) << lanes;
    // The keyboard and its words, and the column above them, as the board draws them.
    const auto keyboardClear = [&board](SDL_Surface* s) {
        return Changed(s, board.get(), 700, 527, 88) < 50 && ChangedIn(s, board.get(), 604, 170, 796, 470) < 50;
    };
    const auto praised = [&](SDL_Surface* s) {
        return !lanesShown(s) && Find(s, SHIRT, 0, 300, 800, 470).Count > 100 && TextBoxShown(s);
    };
    // Pico says how to steer the fish over the beach, before any fish falls; the net opens once
    // his words are clicked away.
    ASSERT_TRUE(ClickUntil(net.CentreX(), (net.Top + net.Bottom) / 2, PicoSpeaks, 20)) << "Pico gave no instruction";
    SDL_Surface* told = X.Screenshot();
    ASSERT_NE(told, nullptr);
    const bool early = lanesShown(told);
    SDL_FreeSurface(told);
    ASSERT_FALSE(early) << "the net runs while Pico says how to play it";
    ASSERT_TRUE(ClickLineAwayUntil(400, 320, lanesShown)) << "the net did not open after the instruction";
    ASSERT_TRUE(X.MoveTo(690, 130));  // the yellow pointer off the lanes, where it would pass for a fish

    // The falling fish (the most pixels of one fish colour above the baskets): its colour and lane.
    struct Fish {
        int Colour = -1, Lane = -1;
        bool operator==(const Fish& o) const { return Colour == o.Colour && Lane == o.Lane; }
    };
    const auto falling = [&](SDL_Surface* s) {
        Fish f;
        int most = 600;  // a fish shows most of its body
        for (int c = 0; c < 3; c++) {
            Box b = Find(s, fishes[c], 0, 0, 600, 470);
            if (b.Count > most) most = b.Count, f = {c, std::clamp(b.CentreX() / laneWidth, 0, 2)};
        }
        return f;
    };
    int missed = 0;  // keys in a row after which the fish stayed as it was
    for (auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
         std::chrono::steady_clock::now() < deadline && !WaitFor(praised, 0);) {
        ASSERT_TRUE(WaitFor([&](SDL_Surface* s) { return praised(s) || falling(s).Colour >= 0; }, 20)) << "no fish came";
        SDL_Surface* s = X.Screenshot();
        ASSERT_NE(s, nullptr);
        const Fish fish = falling(s);
        const bool clear = !lanesShown(s) || keyboardClear(s);
        SDL_FreeSurface(s);
        ASSERT_TRUE(clear) << "something covers the keyboard or passes the column beside the lanes";
        if (fish.Colour < 0) continue;
        if (fish.Lane != fish.Colour) {
            ASSERT_TRUE(X.Key(fish.Lane < fish.Colour ? "Right" : "Left"));
        }
        // Until the fish moves across, is sorted, or starts again: a key a frame missed is pressed
        // again, but not for ever.
        const ::testing::AssertionResult moved =
            WaitFor([&](SDL_Surface* now) { return praised(now) || !(falling(now) == fish); }, 6);
        missed = moved ? 0 : missed + 1;
        ASSERT_LT(missed, 4) << "the fish in lane " << fish.Lane << " stayed as it was after four keys: " << moved.message();
    }
    ASSERT_TRUE(WaitFor(praised, 10)) << "the beach and Pico's praise never came";
    ASSERT_TRUE(ClickLineAwayUntil(400, 300, NoTextBox));  // takes the praise away
    EXPECT_TRUE(Engine->Running()) << Game->Read("engine.log");
}

// Every use of an object in the story works by a drag and by clicks: the key clicked in the
// inventory (Pico then says to drag it, a line clicked away) and then the shed door opens the
// door; the sail dragged onto the boat sets sail.
TEST_F(DemoAdventureXvfbTest, TheKeyClickedAndThenTheDoorClickedOpensTheShed) {
    Box still;
    ASSERT_TRUE(StartInTheVillage(true, still));
    ASSERT_FALSE(WaitFor(DoorOpen, 1));
    ASSERT_TRUE(MoveShown(50, 558));
    ASSERT_TRUE(X.Click(50, 558));  // the key
    ASSERT_TRUE(WaitFor([](SDL_Surface* s) { return Find(s, KEY, 20, 529, 80, 589).Count > 50; }, 10))
        << "the key is not back in its box";
    ASSERT_TRUE(WaitFor(PicoSpeaks, 20)) << "Pico said nothing of the key clicked";
    ASSERT_TRUE(ClickLineAwayUntil(400, 300, NoTextBox));
    ASSERT_TRUE(X.Click(160, 300));  // the door
    EXPECT_TRUE(WaitFor(DoorOpen, 30)) << "the door did not open";
    EXPECT_TRUE(Engine->Running()) << Game->Read("engine.log");
}

TEST_F(DemoAdventureXvfbTest, TheSailDraggedOntoTheBoatSetsSail) {
    ASSERT_TRUE(ChangeChapter({{"TalkedNilo=0", "TalkedNilo=1"}, {"KeyFound=0", "KeyFound=1"},
                               {"DoorOpen=0", "DoorOpen=1"}, {"HasSail=0", "HasSail=1"}}));
    Box standing;
    ASSERT_TRUE(StartOnTheBeach(standing));
    ASSERT_TRUE(DragFromTheFirstBox(SAIL_RED));
    // Lumo's line about the sail, and the sail gone from the inventory onto the boat.
    EXPECT_TRUE(WaitFor([](SDL_Surface* s) { return TextBoxShown(s) && Find(s, SAIL_RED, 20, 529, 240, 589).Count < 10; }, 30))
        << "the boat did not take the sail";
    EXPECT_TRUE(Engine->Running()) << Game->Read("engine.log");
}

}  // namespace
