#include "ScaleCache.h"

#include <gtest/gtest.h>

#include <SDL/SDL.h>

namespace {

// Images are only keys here: any distinct addresses do.
const SDL_Surface* const ImageA = reinterpret_cast<const SDL_Surface*>(0x1000);
const SDL_Surface* const ImageB = reinterpret_cast<const SDL_Surface*>(0x2000);

SDL_Surface* Copy() { return SDL_CreateRGBSurface(SDL_SWSURFACE, 16, 16, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000); }

// Adds a fresh copy with a plane of planeBytes; what Add returned.
const CScaleCache::SCopy* Add(CScaleCache& cache, const CScaleCache::SKey& key, SDL_Surface* copy = Copy(),
                              size_t planeBytes = 0) {
    PixelBlend::SColourPlane plane;
    plane.Bytes.resize(planeBytes);
    return cache.Add(key, copy, plane);
}

CScaleCache::SKey Key(const SDL_Surface* image, float scale, float light = 1.0f) {
    return CScaleCache::SKey{image, 0, 0, 16, 16, scale, scale, light};
}

SDL_Surface* Found(CScaleCache& cache, const CScaleCache::SKey& key) {
    const CScaleCache::SCopy* copy = cache.Find(key);
    return copy ? copy->Scaled : nullptr;
}

TEST(ScaleCache, DropsTheLeastRecentlyUsedToStayWithinItsBound) {
    SDL_Surface* probe = Copy();
    const size_t size = (size_t)probe->pitch * probe->h;
    SDL_FreeSurface(probe);
    CScaleCache cache(3 * size);

    SDL_Surface* first = Copy();
    ASSERT_NE(Add(cache, Key(ImageA, 150), first), nullptr);
    ASSERT_NE(Add(cache, Key(ImageA, 150, 0.5f)), nullptr);
    ASSERT_NE(Add(cache, Key(ImageB, 150)), nullptr);
    EXPECT_EQ(Found(cache, Key(ImageA, 150)), first);  // now the most recent
    ASSERT_NE(Add(cache, Key(ImageB, 200)), nullptr);
    EXPECT_EQ(cache.Count(), 3u);
    EXPECT_EQ(cache.Bytes(), 3 * size);
    EXPECT_EQ(Found(cache, Key(ImageA, 150, 0.5f)), nullptr);  // the oldest went
    EXPECT_EQ(Found(cache, Key(ImageA, 150)), first);
    EXPECT_EQ(Found(cache, Key(ImageA, 150.5f)), nullptr);

    // Planes count: this one pushes out the two least recent copies.
    ASSERT_NE(Add(cache, Key(ImageA, 300), Copy(), size / 2), nullptr);
    EXPECT_EQ(cache.Count(), 2u);
    EXPECT_EQ(cache.Bytes(), size + size + size / 2);
    EXPECT_EQ(cache.CountFor(ImageB), 0u);
    EXPECT_EQ(Found(cache, Key(ImageA, 150)), first);

    // A copy larger than the whole bound stays the caller's and costs nobody their place.
    SDL_Surface* huge = SDL_CreateRGBSurface(SDL_SWSURFACE, 64, 64, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000);
    EXPECT_EQ(Add(cache, Key(ImageB, 400), huge), nullptr);
    SDL_FreeSurface(huge);
    EXPECT_EQ(cache.Count(), 2u);

    ASSERT_NE(Add(cache, Key(ImageB, 150)), nullptr);
    cache.Forget(ImageA);
    EXPECT_EQ(cache.CountFor(ImageA), 0u);
    EXPECT_EQ(cache.Count(), 1u);
    EXPECT_EQ(cache.Bytes(), size);

    // A smaller bound trims at once, keeping the most recent; a change of screen format empties
    // the cache.
    ASSERT_NE(Add(cache, Key(ImageA, 150)), nullptr);
    cache.SetMaxBytes(size);
    EXPECT_EQ(cache.Count(), 1u);
    EXPECT_NE(Found(cache, Key(ImageA, 150)), nullptr);
    SDL_PixelFormat format{};
    format.BitsPerPixel = 24;
    cache.SetTargetFormat(&format);
    EXPECT_EQ(cache.Count(), 0u);
    EXPECT_EQ(cache.Bytes(), 0u);
}

}  // namespace
