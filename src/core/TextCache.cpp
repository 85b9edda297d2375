#include "TextCache.h"

namespace {

// FNV-1a, 64 bits: cheap over a short line and spreads texts that differ in one letter.
const unsigned long long HashBasis = 1469598103934665603ull;
const unsigned long long HashPrime = 1099511628211ull;

unsigned long long HashBytes(unsigned long long h, const void* data, size_t n) {
    const unsigned char* p = (const unsigned char*)data;
    for (size_t i = 0; i < n; i++) h = (h ^ p[i]) * HashPrime;
    return h;
}

}  // namespace

size_t HashOf(const STextKey& key) {
    unsigned long long h = HashBytes(HashBasis, &key.Font, sizeof key.Font);
    h = HashBytes(h, &key.Style, sizeof key.Style);
    h = HashBytes(h, &key.Variant, sizeof key.Variant);
    return (size_t)HashBytes(h, key.Text, key.Length);
}

// Every byte of the colour, the unused one too: the key never judges what the renderer reads.
Uint32 ColourVariant(SDL_Color color) {
    return (Uint32)color.r | (Uint32)color.g << 8 | (Uint32)color.b << 16 | (Uint32)color.unused << 24;
}

SRenderedLine& SRenderedLine::operator=(SRenderedLine&& other) noexcept {
    if (this != &other) {
        if (Surface) SDL_FreeSurface(Surface);
        Surface = std::exchange(other.Surface, nullptr);
    }
    return *this;
}

SRenderedLine::~SRenderedLine() {
    if (Surface) SDL_FreeSurface(Surface);
}
