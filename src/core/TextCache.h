// What drawing a text produced, kept between frames: a caption or an option drawn in every frame
// is laid out and rendered once. Lines keep the surface TrueType rendered, not what it made on the
// screen, so drawing one again blends exactly as drawing it afresh. Bounded in bytes and in count;
// the least recently used entries go first. A hit neither allocates nor copies the text.
#pragma once

#include <SDL/SDL.h>

#include <cstddef>
#include <cstring>
#include <iterator>
#include <list>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

// What a result was made from. Font is a number that no other font is ever given, so a font loaded
// where a released one was never finds the results of the old one. Variant tells apart what else
// shaped the result (a colour, a box width). Text is not copied.
struct STextKey {
    unsigned long long Font;
    int Style;
    Uint32 Variant;
    const char* Text;
    size_t Length;
};
size_t HashOf(const STextKey& key);
Uint32 ColourVariant(SDL_Color color);

// A line as TrueType rendered it; null for a text that renders to nothing, which is not tried
// again either. Owns its surface.
struct SRenderedLine {
    SDL_Surface* Surface = nullptr;

    SRenderedLine() = default;
    explicit SRenderedLine(SDL_Surface* surface) : Surface(surface) {}
    SRenderedLine(SRenderedLine&& other) noexcept : Surface(std::exchange(other.Surface, nullptr)) {}
    SRenderedLine& operator=(SRenderedLine&& other) noexcept;
    ~SRenderedLine();
    size_t Bytes() const { return Surface ? (size_t)Surface->pitch * (size_t)Surface->h : 0; }
};

// A text laid out in a box: where each line starts in the text, its length and its width.
struct STextLines {
    struct SSpan {
        size_t Start;
        size_t Length;
        int Width;
    };
    std::vector<SSpan> Lines;
    size_t Bytes() const { return Lines.size() * sizeof(SSpan); }
};

template <typename TValue>
class CTextCache {
public:
    CTextCache(size_t maxBytes, size_t maxCount) : MaxBytes(maxBytes), MaxCount(maxCount) {}
    CTextCache(const CTextCache&) = delete;
    CTextCache& operator=(const CTextCache&) = delete;

    // The result kept for key, now the most recently used; null when there is none.
    const TValue* Find(const STextKey& key) {
        if (Lru.empty()) return nullptr;
        auto found = Lookup(key, HashOf(key));
        if (found == Lru.end()) return nullptr;
        Lru.splice(Lru.begin(), Lru, found);
        return &found->Value;
    }

    // Takes the value, dropping older entries until it fits, and returns where it is kept. Null,
    // the value staying the caller's, when it alone exceeds a bound.
    const TValue* Add(const STextKey& key, TValue&& value) {
        const size_t bytes = value.Bytes() + key.Length;  // the text counts too
        if (MaxBytes == 0 || MaxCount == 0 || bytes > MaxBytes) return nullptr;
        const size_t hash = HashOf(key);
        auto found = Lookup(key, hash);
        if (found != Lru.end()) Drop(found);
        Trim(bytes, MaxCount - 1);
        Lru.push_front(SEntry{key.Font, key.Style, key.Variant, std::string(key.Text, key.Length), hash,
                              std::move(value), bytes});
        Index.emplace(hash, Lru.begin());
        UsedBytes += bytes;
        return &Lru.front().Value;
    }

    // Drops every entry of a font that is being closed.
    void Forget(unsigned long long font) {
        for (auto entry = Lru.begin(); entry != Lru.end();) {
            auto next = std::next(entry);
            if (entry->Font == font) Drop(entry);
            entry = next;
        }
    }

    void Clear() {
        while (!Lru.empty()) Drop(Lru.begin());
    }

    // A bound of 0 turns the cache off.
    void SetLimits(size_t maxBytes, size_t maxCount) {
        MaxBytes = maxBytes;
        MaxCount = maxCount;
        Trim(0, MaxCount);
    }
    size_t GetMaxBytes() const { return MaxBytes; }
    size_t GetMaxCount() const { return MaxCount; }
    size_t Bytes() const { return UsedBytes; }
    size_t Count() const { return Lru.size(); }
    size_t CountFor(unsigned long long font) const {
        size_t n = 0;
        for (const SEntry& entry : Lru)
            if (entry.Font == font) n++;
        return n;
    }

private:
    struct SEntry {
        unsigned long long Font;
        int Style;
        Uint32 Variant;
        std::string Text;
        size_t Hash;
        TValue Value;
        size_t Bytes;
    };
    using CLru = std::list<SEntry>;  // most recently used first

    static bool Matches(const SEntry& entry, const STextKey& key) {
        return entry.Font == key.Font && entry.Style == key.Style && entry.Variant == key.Variant &&
               entry.Text.size() == key.Length && memcmp(entry.Text.data(), key.Text, key.Length) == 0;
    }

    typename CLru::iterator Lookup(const STextKey& key, size_t hash) {
        auto range = Index.equal_range(hash);
        for (auto at = range.first; at != range.second; ++at)
            if (Matches(*at->second, key)) return at->second;
        return Lru.end();
    }

    void Drop(typename CLru::iterator entry) {
        auto range = Index.equal_range(entry->Hash);
        for (auto at = range.first; at != range.second; ++at)
            if (at->second == entry) {
                Index.erase(at);
                break;
            }
        UsedBytes -= entry->Bytes;
        Lru.erase(entry);
    }

    // Drops the least recently used entries until room more bytes fit and at most count remain.
    void Trim(size_t room, size_t count) {
        while (!Lru.empty() && (UsedBytes + room > MaxBytes || Lru.size() > count)) Drop(std::prev(Lru.end()));
    }

    size_t MaxBytes;
    size_t MaxCount;
    size_t UsedBytes = 0;
    CLru Lru;
    std::unordered_multimap<size_t, typename CLru::iterator> Index;  // by hash of the whole key
};

// Rendered lines: the most memory, a few screens' worth of text.
class CLineCache : public CTextCache<SRenderedLine> {
public:
    static constexpr size_t DefaultMaxBytes = 8u << 20;
    static constexpr size_t DefaultMaxCount = 256;
    CLineCache() : CTextCache(DefaultMaxBytes, DefaultMaxCount) {}
};

// Layouts: small; one per text drawn in a frame.
class CLayoutCache : public CTextCache<STextLines> {
public:
    static constexpr size_t DefaultMaxBytes = 1u << 20;
    static constexpr size_t DefaultMaxCount = 256;
    CLayoutCache() : CTextCache(DefaultMaxBytes, DefaultMaxCount) {}
};
