#include "TextCache.h"

#include <gtest/gtest.h>

#include <SDL/SDL.h>

#include <cstring>

namespace {

SDL_Surface* Line(int w = 16) { return SDL_CreateRGBSurface(SDL_SWSURFACE, w, 8, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000); }

size_t SizeOf(const SDL_Surface* s) { return (size_t)s->pitch * s->h; }

STextKey Key(const char* text, unsigned long long font = 1, int style = 0, SDL_Color color = {255, 255, 255, 0}) {
    return STextKey{font, style, ColourVariant(color), text, strlen(text)};
}

const SRenderedLine* Add(CLineCache& cache, const STextKey& key, SDL_Surface* surface) {
    return cache.Add(key, SRenderedLine(surface));
}

SDL_Surface* Found(CLineCache& cache, const STextKey& key) {
    const SRenderedLine* line = cache.Find(key);
    return line ? line->Surface : nullptr;
}

TEST(TextCache, FindsOnlyTheSameFontStyleColourAndText) {
    CLineCache cache;
    SDL_Surface* hello = Line();
    ASSERT_NE(Add(cache, Key("Hello"), hello), nullptr);
    EXPECT_EQ(Found(cache, Key("Hello")), hello);
    // The key's text is compared, not its address, and only its own length counts.
    std::string copy = "Hello world";
    EXPECT_EQ(Found(cache, STextKey{1, 0, ColourVariant({255, 255, 255, 0}), copy.c_str(), 5}), hello);
    const STextKey others[] = {
        Key("Hello", 2),
        Key("Hello", 1, 1),
        Key("Hello", 1, 0, {255, 255, 254, 0}),
        Key("Hello", 1, 0, {255, 255, 255, 1}),
        Key("Hell"),
        Key("Hello "),
        Key("hello"),
    };
    for (const STextKey& key : others)
        EXPECT_EQ(cache.Find(key), nullptr) << key.Font << " " << key.Style << " " << key.Text;

    // A text that rendered to nothing is kept as such: it is not rendered again.
    const SRenderedLine* empty = Add(cache, Key("\t"), nullptr);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(cache.Find(Key("\t")), empty);
    EXPECT_EQ(empty->Surface, nullptr);
    EXPECT_EQ(cache.Count(), 2u);
    EXPECT_EQ(cache.Bytes(), SizeOf(hello) + 5 + 1);
}

TEST(TextCache, DropsTheLeastRecentlyUsedAtEitherBound) {
    SDL_Surface* probe = Line();
    const size_t size = SizeOf(probe) + 1;  // every text below is one letter
    SDL_FreeSurface(probe);

    CLineCache cache;
    cache.SetLimits(3 * size, 100);
    SDL_Surface* a = Line();
    ASSERT_NE(Add(cache, Key("a"), a), nullptr);
    ASSERT_NE(Add(cache, Key("b"), Line()), nullptr);
    ASSERT_NE(Add(cache, Key("c"), Line()), nullptr);
    EXPECT_EQ(Found(cache, Key("a")), a);  // now the most recent
    ASSERT_NE(Add(cache, Key("d"), Line()), nullptr);
    EXPECT_EQ(cache.Count(), 3u);
    EXPECT_EQ(cache.Bytes(), 3 * size);
    EXPECT_EQ(cache.Find(Key("b")), nullptr);
    EXPECT_EQ(Found(cache, Key("a")), a);

    // By count: bytes to spare, but only two lines.
    cache.SetLimits(100 * size, 2);
    EXPECT_EQ(cache.Count(), 2u);
    ASSERT_NE(Add(cache, Key("e"), Line()), nullptr);
    EXPECT_EQ(cache.Count(), 2u);
    EXPECT_EQ(Found(cache, Key("a")), a);
    EXPECT_EQ(cache.Find(Key("d")), nullptr);

    // A line larger than the whole bound stays the caller's and costs nobody their place.
    cache.SetLimits(3 * size, 100);
    SRenderedLine huge(Line(400));
    EXPECT_EQ(cache.Add(Key("f"), std::move(huge)), nullptr);
    EXPECT_NE(huge.Surface, nullptr);
    EXPECT_EQ(cache.Count(), 2u);

    // Adding a key again replaces its line.
    SDL_Surface* again = Line();
    ASSERT_NE(Add(cache, Key("a"), again), nullptr);
    EXPECT_EQ(Found(cache, Key("a")), again);
    EXPECT_EQ(cache.Count(), 2u);

    // Either bound at 0 turns the cache off and empties it.
    for (bool bytes : {true, false}) {
        cache.SetLimits(3 * size, 100);
        ASSERT_NE(Add(cache, Key("g"), Line()), nullptr);
        cache.SetLimits(bytes ? 0 : 3 * size, bytes ? 100 : 0);
        EXPECT_EQ(cache.Count(), 0u);
        EXPECT_EQ(cache.Bytes(), 0u);
        SRenderedLine refused(Line());
        EXPECT_EQ(cache.Add(Key("h"), std::move(refused)), nullptr);
        EXPECT_NE(refused.Surface, nullptr);
    }
}

TEST(TextCache, ForgetsTheLinesOfOneFont) {
    CLineCache cache;
    Add(cache, Key("a", 1), Line());
    Add(cache, Key("b", 1, 1), Line());
    SDL_Surface* kept = Line();
    Add(cache, Key("a", 2), kept);
    EXPECT_EQ(cache.CountFor(1), 2u);
    cache.Forget(1);
    EXPECT_EQ(cache.CountFor(1), 0u);
    EXPECT_EQ(cache.Find(Key("a", 1)), nullptr);
    EXPECT_EQ(Found(cache, Key("a", 2)), kept);
    cache.Clear();
    EXPECT_EQ(cache.Count(), 0u);
    EXPECT_EQ(cache.Bytes(), 0u);
}

}  // namespace
