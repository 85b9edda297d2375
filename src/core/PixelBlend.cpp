#include "PixelBlend.h"

#include <algorithm>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace PixelBlend {

namespace {

const Uint32 ColourBits = 0x00FFFFFF;

const Uint32* SourceRow(const SDL_Surface* source, int y, int x) {
    return (const Uint32*)((const Uint8*)source->pixels + (size_t)y * source->pitch) + x;
}

Uint8* TargetRow(SDL_Surface* target, int y, int x) {
    return (Uint8*)target->pixels + (size_t)y * target->pitch + (size_t)x * target->format->BytesPerPixel;
}

// SDL draws images that carry SDL_RLEACCELOK through its run-length blitter, the others (the
// scaled copies) through its plain one. They differ in two details, kept here: on 32-bit targets
// the spare top byte, which the plain one keeps and the RLE one sets to the source's alpha where
// it copies and clears where it blends; on 5-6-5 targets alphas 248 to 254, which the RLE one
// blends and the plain one copies.
bool DrawnAsRle(const SDL_Surface* source) { return (source->flags & SDL_RLEACCELOK) != 0; }

// 32-bit target: each channel d + floor((s - d) * a / 256), opaque pixels copied. Red and blue
// are blended together in one word as SDL does; no carry crosses from one to the other.
struct SRgb32 {
    static const int Bytes = 4;
    bool Rle;
    Uint32 Keep;  // the target's top byte where the plain blitter keeps it

    static const Uint32 ClearMask = 0xFF000000, SolidMask = 0xFF000000;

    explicit SRgb32(const SDL_Surface* source) : Rle(DrawnAsRle(source)), Keep(Rle ? 0 : ~ColourBits) {}
    void Mix(Uint32 s, Uint8* target, Uint32 a) const {
        Uint32* p = (Uint32*)target;
        Uint32 d = *p;
        Uint32 s1 = s & 0xFF00FF, d1 = d & 0xFF00FF;
        d1 = (d1 + ((s1 - d1) * a >> 8)) & 0xFF00FF;
        Uint32 s2 = s & 0xFF00, d2 = d & 0xFF00;
        d2 = (d2 + ((s2 - d2) * a >> 8)) & 0xFF00;
        *p = d1 | d2 | (d & Keep);
    }
    void CopyRun(const Uint32* s, const Uint8*, Uint8* target, int n) const {
        Uint32* p = (Uint32*)target;
        if (Rle) {
            memcpy(p, s, (size_t)n * 4);
            return;
        }
        for (int i = 0; i < n; i++) p[i] = (s[i] & ColourBits) | (p[i] & Keep);
    }
};

// The colours of n pixels as 3-byte pixels, four at a time in three words.
void Pack24(const Uint32* s, Uint8* d, int n) {
    int i = 0;
    for (; i + 4 <= n; i += 4, d += 12) {
        // Three separate stores: one of a word array built on the stack stalls the reload.
        const Uint32 w0 = (s[i] & ColourBits) | s[i + 1] << 24;
        const Uint32 w1 = (s[i + 1] >> 8 & 0xFFFF) | s[i + 2] << 16;
        const Uint32 w2 = (s[i + 2] >> 16 & 0xFF) | s[i + 3] << 8;
        memcpy(d, &w0, 4);
        memcpy(d + 4, &w1, 4);
        memcpy(d + 8, &w2, 4);
    }
    for (; i < n; i++, d += 3) {
        d[0] = (Uint8)s[i];
        d[1] = (Uint8)(s[i] >> 8);
        d[2] = (Uint8)(s[i] >> 16);
    }
}

// 24-bit target: each channel d + floor(((s - d) * a + 255) / 256), opaque pixels copied. SDL
// blends those too, which leaves a channel one level above the source wherever the target was
// brighter: what the screen showed before would stay faintly visible under an opaque picture.
struct SRgb24 {
    static const int Bytes = 3;
    static const Uint32 ClearMask = 0xFF000000, SolidMask = 0xFF000000;

    static void Mix(Uint32 s, Uint8* d, Uint32 a) {
        for (int k = 0; k < 3; k++) {
            int sc = (int)(s >> (8 * k) & 0xFF), dc = d[k];
            d[k] = (Uint8)(dc + (((sc - dc) * (int)a + 255) >> 8));
        }
    }
    static void CopyRun(const Uint32* s, const Uint8* plane, Uint8* d, int n) {
        if (plane) {
            memcpy(d, plane, (size_t)n * 3);
            return;
        }
        Pack24(s, d, n);
    }
};

Uint16 To565(Uint32 s) { return (Uint16)((s >> 8 & 0xF800) + (s >> 5 & 0x7E0) + (s >> 3 & 0x1F)); }

// 16-bit 5-6-5 target: the colour truncated to 5-6-5, then each channel d + floor((s - d) *
// (a >> 3) / 32), all three in one word spread out as green-red-blue.
struct SRgb565 {
    static const int Bytes = 2;

    static const Uint32 ClearMask = 0xF8000000;
    Uint32 SolidMask;

    explicit SRgb565(const SDL_Surface* source) : SolidMask(DrawnAsRle(source) ? 0xFF000000 : 0xF8000000) {}
    static void Mix(Uint32 s, Uint8* target, Uint32 a) {
        Uint16* p = (Uint16*)target;
        Uint32 spread = ((s & 0xFC00) << 11) + (s >> 8 & 0xF800) + (s >> 3 & 0x1F);
        Uint32 d = ((Uint32)*p | (Uint32)*p << 16) & 0x07E0F81F;
        d += (spread - d) * (a >> 3) >> 5;
        d &= 0x07E0F81F;
        *p = (Uint16)(d | d >> 16);
    }
    static void CopyRun(const Uint32* s, const Uint8* plane, Uint8* target, int n) {
        if (plane) {
            memcpy(target, plane, (size_t)n * 2);
            return;
        }
        Uint16* p = (Uint16*)target;
        for (int i = 0; i < n; i++) p[i] = To565(s[i]);
    }
};

// The end of the run from x on of pixels whose alpha bits under mask all equal want, looked at
// four pixels at a time while it lasts.
int RunEnd(const Uint32* s, int x, int w, Uint32 mask, Uint32 want) {
#ifdef __SSE2__
    const __m128i masks = _mm_set1_epi32((int)mask), wanted = _mm_set1_epi32((int)want);
    for (; x + 8 <= w; x += 8) {
        __m128i a = _mm_cmpeq_epi32(_mm_and_si128(_mm_loadu_si128((const __m128i*)(s + x)), masks), wanted);
        __m128i b = _mm_cmpeq_epi32(_mm_and_si128(_mm_loadu_si128((const __m128i*)(s + x + 4)), masks), wanted);
        if (_mm_movemask_epi8(_mm_and_si128(a, b)) != 0xFFFF) break;
    }
#endif
    if (want == 0) {
        while (x + 4 <= w && ((s[x] | s[x + 1] | s[x + 2] | s[x + 3]) & mask) == 0) x += 4;
    } else {
        while (x + 4 <= w && (s[x] & s[x + 1] & s[x + 2] & s[x + 3] & mask) == mask) x += 4;
    }
    while (x < w && (s[x] & mask) == want) x++;
    return x;
}

// Pixels x to w of a row: transparent runs skipped, opaque runs copied, the rest blended one by
// one. c is the row in the colour plane, if any.
template <class F>
void BlendSpan(const F& f, const Uint32* s, const Uint8* c, Uint8* d, int x, int w) {
    while (x < w) {
        const Uint32 p = s[x];
        int end = x + 1;
        if ((p & F::ClearMask) == 0) {
            end = RunEnd(s, end, w, F::ClearMask, 0);
        } else if ((p & f.SolidMask) == f.SolidMask) {
            end = RunEnd(s, end, w, f.SolidMask, f.SolidMask);
            f.CopyRun(s + x, c ? c + x * F::Bytes : nullptr, d + x * F::Bytes, end - x);
        } else {
            f.Mix(p, d + x * F::Bytes, p >> 24);
        }
        x = end;
    }
}

// Row by row; with a plane, the row's longest opaque run is copied without looking at it.
template <class F>
void BlendRows(const F& f, const SDL_Surface* source, const SColourPlane* plane, SDL_Surface* target,
               const SRect& r) {
    for (int y = 0; y < r.H; y++) {
        const Uint32* s = SourceRow(source, r.SrcY + y, r.SrcX);
        Uint8* d = TargetRow(target, r.DstY + y, r.DstX);
        if (!plane) {
            BlendSpan(f, s, nullptr, d, 0, r.W);
            continue;
        }
        const Uint8* c = plane->Bytes.data() + (size_t)(r.SrcY + y) * plane->Pitch + (size_t)r.SrcX * F::Bytes;
        const SColourPlane::SSpan& solid = plane->Solid[r.SrcY + y];
        const int begin = std::min(std::max(solid.Begin - r.SrcX, 0), r.W);
        const int end = std::max(std::min(solid.End - r.SrcX, r.W), begin);
        BlendSpan(f, s, c, d, 0, begin);
        if (end > begin) f.CopyRun(s + begin, c + begin * F::Bytes, d + begin * F::Bytes, end - begin);
        BlendSpan(f, s, c, d, end, r.W);
    }
}

// The longest run of pixels of alpha 255 in each row.
void FindSolidSpans(const SDL_Surface* source, std::vector<SColourPlane::SSpan>& spans) {
    spans.assign((size_t)source->h, SColourPlane::SSpan());
    for (int y = 0; y < source->h; y++) {
        const Uint32* s = SourceRow(source, y, 0);
        for (int x = 0; x < source->w;) {
            const int end = RunEnd(s, x, source->w, 0xFF000000, 0xFF000000);
            if (end - x > spans[y].End - spans[y].Begin) spans[y] = SColourPlane::SSpan{x, end};
            x = end + 1;
        }
    }
}

bool SameColourMasks(const SDL_PixelFormat* a, const SDL_PixelFormat* b) {
    return a->Rmask == b->Rmask && a->Gmask == b->Gmask && a->Bmask == b->Bmask;
}

}  // namespace

EFormat FormatFor(const SDL_Surface* source, const SDL_Surface* target) {
    if (SDL_BYTEORDER != SDL_LIL_ENDIAN || !source || !target) return EFormat::None;
    // Without SDL_SRCALPHA SDL copies and ignores alpha; a colour key is its business too.
    if ((source->flags & (SDL_SRCALPHA | SDL_SRCCOLORKEY)) != SDL_SRCALPHA) return EFormat::None;
    const SDL_PixelFormat* s = source->format;
    const SDL_PixelFormat* d = target->format;
    // Red and blue in either order around green, alpha on top.
    const bool redHigh = s->Rmask == 0xFF0000 && s->Bmask == 0xFF;
    const bool blueHigh = s->Rmask == 0xFF && s->Bmask == 0xFF0000;
    if (s->BytesPerPixel != 4 || s->Amask != 0xFF000000 || s->Gmask != 0xFF00 || !(redHigh || blueHigh))
        return EFormat::None;
    switch (d->BytesPerPixel) {
        case 4: return d->Amask == 0 && SameColourMasks(s, d) ? EFormat::Rgb32 : EFormat::None;
        case 3: return SameColourMasks(s, d) ? EFormat::Rgb24 : EFormat::None;
        case 2: {
            const Uint32 high = 0xF800, low = 0x1F;
            bool fits = d->Gmask == 0x7E0 && d->Rmask == (redHigh ? high : low) && d->Bmask == (redHigh ? low : high);
            return fits ? EFormat::Rgb565 : EFormat::None;
        }
        default: return EFormat::None;
    }
}

bool IsOpaque(const SDL_Surface* source) {
    if (source->format->BytesPerPixel != 4 || source->format->Amask != 0xFF000000) return false;
    for (int y = 0; y < source->h; y++) {
        const Uint32* s = SourceRow(source, y, 0);
        Uint32 all = 0xFF000000;
        for (int x = 0; x < source->w; x++) all &= s[x];
        if (all != 0xFF000000) return false;
    }
    return true;
}

void Blend(EFormat format, const SDL_Surface* source, const SColourPlane* plane, SDL_Surface* target,
           const SRect& r) {
    if (plane && (plane->Format != format || plane->Solid.size() != (size_t)source->h)) plane = nullptr;
    switch (format) {
        case EFormat::Rgb32: BlendRows(SRgb32(source), source, nullptr, target, r); break;
        case EFormat::Rgb24: BlendRows(SRgb24(), source, plane, target, r); break;
        case EFormat::Rgb565: BlendRows(SRgb565(source), source, plane, target, r); break;
        case EFormat::None: break;
    }
}

bool NeedsPlane(EFormat format) { return format == EFormat::Rgb24 || format == EFormat::Rgb565; }

void MakeColourPlane(EFormat format, const SDL_Surface* source, SColourPlane& plane) {
    plane = SColourPlane();
    plane.Format = format;
    const int w = source->w, h = source->h;
    if (NeedsPlane(format)) FindSolidSpans(source, plane.Solid);
    if (format == EFormat::Rgb24) {
        plane.Pitch = 3 * w;
        plane.Bytes.resize((size_t)plane.Pitch * h);
        for (int y = 0; y < h; y++) {
            const Uint32* s = SourceRow(source, y, 0);
            Pack24(s, plane.Bytes.data() + (size_t)y * plane.Pitch, w);
        }
    } else if (format == EFormat::Rgb565) {
        plane.Pitch = 2 * w;
        plane.Bytes.resize((size_t)plane.Pitch * h);
        for (int y = 0; y < h; y++) {
            const Uint32* s = SourceRow(source, y, 0);
            Uint8* d = plane.Bytes.data() + (size_t)y * plane.Pitch;
            for (int x = 0; x < w; x++) {
                Uint16 p = To565(s[x]);
                memcpy(d + 2 * x, &p, 2);
            }
        }
    }
}

void DrawOpaque(EFormat format, const SDL_Surface* source, const SColourPlane& plane, SDL_Surface* target,
                const SRect& r) {
    const int bytes = target->format->BytesPerPixel;
    for (int y = 0; y < r.H; y++) {
        Uint8* d = TargetRow(target, r.DstY + y, r.DstX);
        if (format == EFormat::Rgb32) {
            SRgb32(source).CopyRun(SourceRow(source, r.SrcY + y, r.SrcX), nullptr, d, r.W);
            continue;
        }
        const Uint8* p = plane.Bytes.data() + (size_t)(r.SrcY + y) * plane.Pitch + (size_t)r.SrcX * bytes;
        memcpy(d, p, (size_t)r.W * bytes);
    }
}

}  // namespace PixelBlend
