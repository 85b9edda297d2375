// Scaled (and darkened) copies of images kept between frames: a character drawn at the same
// scale and light in every frame is scaled once. Bounded in bytes; the least recently used
// copies go first.
#pragma once

#include <SDL/SDL.h>

#include <cstddef>
#include <list>
#include <unordered_map>

#include "PixelBlend.h"

class CScaleCache {
public:
    static constexpr size_t DefaultMaxBytes = 64u << 20;

    // What a scaled copy was made of: the image, the source rectangle (clipped to it), the scale
    // in percent and the light applied (1 when none was).
    struct SKey {
        const SDL_Surface* Source;
        int SrcX, SrcY, Width, Height;
        float ScaleX, ScaleY, Light;
        bool operator==(const SKey& other) const;
    };

    // A scaled copy and its colours in the screen's format (when that needs them).
    struct SCopy {
        SDL_Surface* Scaled = nullptr;
        PixelBlend::SColourPlane Plane;
    };

    explicit CScaleCache(size_t maxBytes = DefaultMaxBytes) : MaxBytes(maxBytes) {}
    ~CScaleCache() { Clear(); }
    CScaleCache(const CScaleCache&) = delete;
    CScaleCache& operator=(const CScaleCache&) = delete;

    // The copy made for key, now the most recently used; null when there is none.
    const SCopy* Find(const SKey& key);
    // Takes the copy and its plane, dropping older copies until they fit, and returns where they
    // are kept. Null (both stay the caller's) when they alone exceed the bound.
    const SCopy* Add(const SKey& key, SDL_Surface* scaled, PixelBlend::SColourPlane& plane);
    // Drops every copy made of source: the image is being freed or its pixels changed.
    void Forget(const SDL_Surface* source);
    void Clear();
    // Copies made for another screen format are dropped when the format changes.
    void SetTargetFormat(const SDL_PixelFormat* format);

    void SetMaxBytes(size_t maxBytes);
    size_t GetMaxBytes() const { return MaxBytes; }
    size_t Bytes() const { return UsedBytes; }
    size_t Count() const { return Entries.size(); }
    size_t CountFor(const SDL_Surface* source) const;

private:
    struct SEntry {
        SKey Key;
        SCopy Copy;
        size_t Bytes;
    };
    struct SKeyHash {
        size_t operator()(const SKey& key) const;
    };
    using CLru = std::list<SEntry>;  // most recently used first

    static size_t SizeOf(const SDL_Surface* surface) { return (size_t)surface->pitch * (size_t)surface->h; }
    void Drop(CLru::iterator entry);
    void Trim(size_t room);

    size_t MaxBytes;
    size_t UsedBytes = 0;
    CLru Lru;
    std::unordered_map<SKey, CLru::iterator, SKeyHash> Entries;
    Uint32 TargetFormat[4] = {0, 0, 0, 0};  // bits per pixel and colour masks
};
