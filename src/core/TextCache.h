// Lines of text rendered by TrueType fonts, kept between frames: a caption or an option drawn in
// every frame is rendered once. What is kept is the rendered line itself, not what it made on the
// screen, so drawing it again blends exactly as drawing it afresh. Bounded in bytes and in count;
// the least recently used lines go first. A hit neither allocates nor copies the text.
#pragma once

#include <SDL/SDL.h>

#include <cstddef>
#include <list>
#include <string>
#include <unordered_map>

class CTextCache {
public:
    static constexpr size_t DefaultMaxBytes = 8u << 20;
    static constexpr size_t DefaultMaxCount = 256;

    // What a line was rendered from. Font is a number that no other font is ever given, so a font
    // loaded where a released one was never finds the lines of the old one. Text is not copied.
    struct SKey {
        unsigned long long Font;
        int Style;
        SDL_Color Color;
        const char* Text;
        size_t Length;
    };

    // Surface is null for a text that renders to nothing: that is not tried again either.
    struct SLine {
        SDL_Surface* Surface = nullptr;
    };

    CTextCache() = default;
    ~CTextCache() { Clear(); }
    CTextCache(const CTextCache&) = delete;
    CTextCache& operator=(const CTextCache&) = delete;

    // The line rendered for key, now the most recently used; null when there is none.
    const SLine* Find(const SKey& key);
    // Takes the surface (which may be null), dropping older lines until it fits, and returns where
    // it is kept. Null, the surface staying the caller's, when it alone exceeds a bound.
    const SLine* Add(const SKey& key, SDL_Surface* surface);
    // Drops every line of a font that is being closed.
    void Forget(unsigned long long font);
    void Clear();

    // A bound of 0 turns the cache off.
    void SetLimits(size_t maxBytes, size_t maxCount);
    size_t GetMaxBytes() const { return MaxBytes; }
    size_t GetMaxCount() const { return MaxCount; }
    size_t Bytes() const { return UsedBytes; }
    size_t Count() const { return Lru.size(); }
    size_t CountFor(unsigned long long font) const;

private:
    struct SEntry {
        unsigned long long Font;
        int Style;
        SDL_Color Color;
        std::string Text;
        size_t Hash;
        SLine Line;
        size_t Bytes;
    };
    using CLru = std::list<SEntry>;  // most recently used first

    static size_t HashOf(const SKey& key);
    static bool Matches(const SEntry& entry, const SKey& key);
    CLru::iterator Lookup(const SKey& key, size_t hash);
    void Drop(CLru::iterator entry);
    void Trim(size_t room);

    size_t MaxBytes = DefaultMaxBytes;
    size_t MaxCount = DefaultMaxCount;
    size_t UsedBytes = 0;
    CLru Lru;
    std::unordered_multimap<size_t, CLru::iterator> Index;  // by hash of the whole key
};
