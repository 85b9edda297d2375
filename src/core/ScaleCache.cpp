/*
 * Keeps scaled copies in a list ordered by use, with a hash map from key to list node for lookup.
 * Find and Add put an entry at the front, and Trim frees from the back while the byte bound is
 * passed. UsedBytes is the sum of the entries' Bytes, and every removal goes through Drop, which
 * frees the surface.
 */
#include "ScaleCache.h"

#include <cstring>
#include <functional>
#include <iterator>
#include <utility>

namespace {

// Floats compared and hashed by their bits: the same request gives the same bits.
Uint32 Bits(float value) {
    // Comparing bits makes 0.0 and -0.0 different keys and lets a NaN key match itself.
    Uint32 bits;
    memcpy(&bits, &value, sizeof bits);
    return bits;
}

}  // namespace

bool CScaleCache::SKey::operator==(const SKey& other) const {
    return Source == other.Source && SrcX == other.SrcX && SrcY == other.SrcY && Width == other.Width &&
           Height == other.Height && Bits(ScaleX) == Bits(other.ScaleX) && Bits(ScaleY) == Bits(other.ScaleY) &&
           Bits(Light) == Bits(other.Light);
}

size_t CScaleCache::SKeyHash::operator()(const SKey& key) const {
    size_t h = std::hash<const void*>()(key.Source);
    for (Uint32 part : {(Uint32)key.SrcX, (Uint32)key.SrcY, (Uint32)key.Width, (Uint32)key.Height, Bits(key.ScaleX),
                        Bits(key.ScaleY), Bits(key.Light)})
        h = h * 1000003u ^ part;
    return h;
}

const CScaleCache::SCopy* CScaleCache::Find(const SKey& key) {
    auto found = Entries.find(key);
    if (found == Entries.end()) return nullptr;
    // splice moves the node to the front without invalidating the iterator kept in Entries.
    Lru.splice(Lru.begin(), Lru, found->second);
    return &found->second->Copy;
}

const CScaleCache::SCopy* CScaleCache::Add(const SKey& key, SDL_Surface* scaled, PixelBlend::SColourPlane& plane) {
    const size_t bytes = SizeOf(scaled) + plane.Size();
    // Refused before anything is taken, so plane is not moved from and the caller still owns
    // scaled.
    if (bytes > MaxBytes) return nullptr;
    auto found = Entries.find(key);
    // An older copy under the same key is freed, so its bytes are not counted twice.
    if (found != Entries.end()) Drop(found->second);
    Trim(bytes);
    Lru.push_front(SEntry{key, SCopy{scaled, std::move(plane)}, bytes});
    Entries[key] = Lru.begin();
    UsedBytes += bytes;
    return &Lru.front().Copy;
}

void CScaleCache::Drop(CLru::iterator entry) {
    UsedBytes -= entry->Bytes;
    SDL_FreeSurface(entry->Copy.Scaled);
    // The map entry is erased through the node's own key before the node itself goes.
    Entries.erase(entry->Key);
    Lru.erase(entry);
}

// Drops the least recently used copies until room more bytes fit.
void CScaleCache::Trim(size_t room) {
    while (!Lru.empty() && UsedBytes + room > MaxBytes) Drop(std::prev(Lru.end()));
}

void CScaleCache::Forget(const SDL_Surface* source) {
    for (auto entry = Lru.begin(); entry != Lru.end();) {
        // The next node is taken before Drop frees this one.
        auto next = std::next(entry);
        if (entry->Key.Source == source) Drop(entry);
        entry = next;
    }
}

void CScaleCache::Clear() {
    while (!Lru.empty()) Drop(Lru.begin());
}

void CScaleCache::SetTargetFormat(const SDL_PixelFormat* format) {
    // Only bits per pixel and the three colour masks are compared.
    const Uint32 now[4] = {format->BitsPerPixel, format->Rmask, format->Gmask, format->Bmask};
    if (memcmp(now, TargetFormat, sizeof now) == 0) return;
    Clear();
    memcpy(TargetFormat, now, sizeof now);
}

void CScaleCache::SetMaxBytes(size_t maxBytes) {
    MaxBytes = maxBytes;
    Trim(0);
}

size_t CScaleCache::CountFor(const SDL_Surface* source) const {
    size_t n = 0;
    for (const SEntry& entry : Lru)
        if (entry.Key.Source == source) n++;
    return n;
}
