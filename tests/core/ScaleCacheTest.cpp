#include "ScaleCache.h"

#include <gtest/gtest.h>

#include <SDL/SDL.h>

namespace {

// Images are only keys here: any distinct addresses do.
const SDL_Surface* const ImageA = reinterpret_cast<const SDL_Surface*>(0x1000);
const SDL_Surface* const ImageB = reinterpret_cast<const SDL_Surface*>(0x2000);

SDL_Surface* Copy() { return SDL_CreateRGBSurface(SDL_SWSURFACE, 16, 16, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000); }

CScaleCache::SKey Key(const SDL_Surface* image, float scale, float light = 1.0f) {
    return CScaleCache::SKey{image, 0, 0, 16, 16, scale, scale, light};
}

TEST(ScaleCache, DropsTheLeastRecentlyUsedToStayWithinItsBound) {
    SDL_Surface* probe = Copy();
    const size_t size = (size_t)probe->pitch * probe->h;
    SDL_FreeSurface(probe);
    CScaleCache cache(3 * size);

    SDL_Surface* first = Copy();
    ASSERT_TRUE(cache.Add(Key(ImageA, 150), first));
    ASSERT_TRUE(cache.Add(Key(ImageA, 150, 0.5f), Copy()));
    ASSERT_TRUE(cache.Add(Key(ImageB, 150), Copy()));
    EXPECT_EQ(cache.Find(Key(ImageA, 150)), first);  // now the most recent
    ASSERT_TRUE(cache.Add(Key(ImageB, 200), Copy()));
    EXPECT_EQ(cache.Count(), 3u);
    EXPECT_EQ(cache.Bytes(), 3 * size);
    EXPECT_EQ(cache.Find(Key(ImageA, 150, 0.5f)), nullptr);  // the oldest went
    EXPECT_EQ(cache.Find(Key(ImageA, 150)), first);
    EXPECT_EQ(cache.Find(Key(ImageA, 150.5f)), nullptr);

    // A copy larger than the whole bound stays the caller's and costs nobody their place.
    SDL_Surface* huge = SDL_CreateRGBSurface(SDL_SWSURFACE, 64, 64, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000);
    EXPECT_FALSE(cache.Add(Key(ImageA, 400), huge));
    SDL_FreeSurface(huge);
    EXPECT_EQ(cache.Count(), 3u);

    cache.Forget(ImageB);
    EXPECT_EQ(cache.CountFor(ImageB), 0u);
    EXPECT_EQ(cache.Count(), 1u);
    EXPECT_EQ(cache.Bytes(), size);

    // A smaller bound trims at once; a change of screen format empties the cache.
    ASSERT_TRUE(cache.Add(Key(ImageB, 150), Copy()));
    cache.SetMaxBytes(size);
    EXPECT_EQ(cache.Count(), 1u);
    EXPECT_NE(cache.Find(Key(ImageB, 150)), nullptr);
    SDL_PixelFormat format{};
    format.BitsPerPixel = 24;
    cache.SetTargetFormat(&format);
    EXPECT_EQ(cache.Count(), 0u);
    EXPECT_EQ(cache.Bytes(), 0u);
}

}  // namespace
