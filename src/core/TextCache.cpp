#include "TextCache.h"

#include <cstring>
#include <iterator>

namespace {

// FNV-1a, 64 bits: cheap over a short line and spreads texts that differ in one letter.
const unsigned long long HashBasis = 1469598103934665603ull;
const unsigned long long HashPrime = 1099511628211ull;

unsigned long long HashBytes(unsigned long long h, const void* data, size_t n) {
    const unsigned char* p = (const unsigned char*)data;
    for (size_t i = 0; i < n; i++) h = (h ^ p[i]) * HashPrime;
    return h;
}

bool SameColor(const SDL_Color& a, const SDL_Color& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.unused == b.unused;
}

size_t SizeOf(const SDL_Surface* surface) { return surface ? (size_t)surface->pitch * (size_t)surface->h : 0; }

}  // namespace

size_t CTextCache::HashOf(const SKey& key) {
    const unsigned char colour[4] = {key.Color.r, key.Color.g, key.Color.b, key.Color.unused};
    unsigned long long h = HashBytes(HashBasis, &key.Font, sizeof key.Font);
    h = HashBytes(h, &key.Style, sizeof key.Style);
    h = HashBytes(h, colour, sizeof colour);
    return (size_t)HashBytes(h, key.Text, key.Length);
}

bool CTextCache::Matches(const SEntry& entry, const SKey& key) {
    return entry.Font == key.Font && entry.Style == key.Style && SameColor(entry.Color, key.Color) &&
           entry.Text.size() == key.Length && memcmp(entry.Text.data(), key.Text, key.Length) == 0;
}

CTextCache::CLru::iterator CTextCache::Lookup(const SKey& key, size_t hash) {
    auto range = Index.equal_range(hash);
    for (auto at = range.first; at != range.second; ++at)
        if (Matches(*at->second, key)) return at->second;
    return Lru.end();
}

const CTextCache::SLine* CTextCache::Find(const SKey& key) {
    if (Lru.empty()) return nullptr;
    auto found = Lookup(key, HashOf(key));
    if (found == Lru.end()) return nullptr;
    Lru.splice(Lru.begin(), Lru, found);
    return &found->Line;
}

const CTextCache::SLine* CTextCache::Add(const SKey& key, SDL_Surface* surface) {
    // The text counts too: a line that renders to nothing still holds its key.
    const size_t bytes = SizeOf(surface) + key.Length;
    if (MaxBytes == 0 || MaxCount == 0 || bytes > MaxBytes) return nullptr;
    const size_t hash = HashOf(key);
    auto found = Lookup(key, hash);
    if (found != Lru.end()) Drop(found);
    Trim(bytes);
    Lru.push_front(SEntry{key.Font, key.Style, key.Color, std::string(key.Text, key.Length), hash, SLine{surface}, bytes});
    Index.emplace(hash, Lru.begin());
    UsedBytes += bytes;
    return &Lru.front().Line;
}

void CTextCache::Drop(CLru::iterator entry) {
    auto range = Index.equal_range(entry->Hash);
    for (auto at = range.first; at != range.second; ++at)
        if (at->second == entry) {
            Index.erase(at);
            break;
        }
    UsedBytes -= entry->Bytes;
    if (entry->Line.Surface) SDL_FreeSurface(entry->Line.Surface);
    Lru.erase(entry);
}

// Drops the least recently used lines until one more of room bytes fits.
void CTextCache::Trim(size_t room) {
    while (!Lru.empty() && (UsedBytes + room > MaxBytes || Lru.size() >= MaxCount)) Drop(std::prev(Lru.end()));
}

void CTextCache::Forget(unsigned long long font) {
    for (auto entry = Lru.begin(); entry != Lru.end();) {
        auto next = std::next(entry);
        if (entry->Font == font) Drop(entry);
        entry = next;
    }
}

void CTextCache::Clear() {
    while (!Lru.empty()) Drop(Lru.begin());
}

void CTextCache::SetLimits(size_t maxBytes, size_t maxCount) {
    MaxBytes = maxBytes;
    MaxCount = maxCount;
    while (!Lru.empty() && (UsedBytes > MaxBytes || Lru.size() > MaxCount)) Drop(std::prev(Lru.end()));
}

size_t CTextCache::CountFor(unsigned long long font) const {
    size_t n = 0;
    for (const SEntry& entry : Lru)
        if (entry.Font == font) n++;
    return n;
}
