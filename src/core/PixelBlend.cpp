#include "PixelBlend.h"

#include <cstring>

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

    explicit SRgb32(const SDL_Surface* source) : Rle(DrawnAsRle(source)), Keep(Rle ? 0 : ~ColourBits) {}
    static bool Clear(Uint32 a) { return a == 0; }
    static bool Solid(Uint32 a) { return a == 255; }
    void Mix(Uint32 s, Uint8* target, Uint32 a) const {
        Uint32* p = (Uint32*)target;
        Uint32 d = *p;
        Uint32 s1 = s & 0xFF00FF, d1 = d & 0xFF00FF;
        d1 = (d1 + ((s1 - d1) * a >> 8)) & 0xFF00FF;
        Uint32 s2 = s & 0xFF00, d2 = d & 0xFF00;
        d2 = (d2 + ((s2 - d2) * a >> 8)) & 0xFF00;
        *p = d1 | d2 | (d & Keep);
    }
    void CopyRun(const Uint32* s, Uint8* target, int n) const {
        Uint32* p = (Uint32*)target;
        if (Rle) {
            memcpy(p, s, (size_t)n * 4);
            return;
        }
        for (int i = 0; i < n; i++) p[i] = (s[i] & ColourBits) | (p[i] & Keep);
    }
};

// 24-bit target: each channel d + floor(((s - d) * a + 255) / 256), opaque pixels included, so
// an opaque channel comes out one level above the source where the target was brighter.
struct SRgb24 {
    static const int Bytes = 3;

    static bool Clear(Uint32 a) { return a == 0; }
    static bool Solid(Uint32 a) { return a == 255; }
    static void Mix(Uint32 s, Uint8* d, Uint32 a) {
        for (int k = 0; k < 3; k++) {
            int sc = (int)(s >> (8 * k) & 0xFF), dc = d[k];
            d[k] = (Uint8)(dc + (((sc - dc) * (int)a + 255) >> 8));
        }
    }
    static Uint8 OpaqueChannel(Uint8 s, Uint8 d) { return (Uint8)(s + (s < d)); }
    static void CopyRun(const Uint32* s, Uint8* d, int n) {
        for (int i = 0; i < n; i++, d += 3) {
            Uint32 p = s[i];
            d[0] = OpaqueChannel((Uint8)p, d[0]);
            d[1] = OpaqueChannel((Uint8)(p >> 8), d[1]);
            d[2] = OpaqueChannel((Uint8)(p >> 16), d[2]);
        }
    }
};

Uint16 To565(Uint32 s) { return (Uint16)((s >> 8 & 0xF800) + (s >> 5 & 0x7E0) + (s >> 3 & 0x1F)); }

// 16-bit 5-6-5 target: the colour truncated to 5-6-5, then each channel d + floor((s - d) *
// (a >> 3) / 32), all three in one word spread out as green-red-blue.
struct SRgb565 {
    static const int Bytes = 2;
    bool Rle;

    explicit SRgb565(const SDL_Surface* source) : Rle(DrawnAsRle(source)) {}
    static bool Clear(Uint32 a) { return (a >> 3) == 0; }
    bool Solid(Uint32 a) const { return Rle ? a == 255 : (a >> 3) == 31; }
    static void Mix(Uint32 s, Uint8* target, Uint32 a) {
        Uint16* p = (Uint16*)target;
        Uint32 spread = ((s & 0xFC00) << 11) + (s >> 8 & 0xF800) + (s >> 3 & 0x1F);
        Uint32 d = ((Uint32)*p | (Uint32)*p << 16) & 0x07E0F81F;
        d += (spread - d) * (a >> 3) >> 5;
        d &= 0x07E0F81F;
        *p = (Uint16)(d | d >> 16);
    }
    static void CopyRun(const Uint32* s, Uint8* target, int n) {
        Uint16* p = (Uint16*)target;
        for (int i = 0; i < n; i++) p[i] = To565(s[i]);
    }
};

// Row by row: transparent runs skipped, opaque runs copied, the rest blended one by one.
template <class F>
void BlendRows(const F& f, const SDL_Surface* source, SDL_Surface* target, const SRect& r) {
    for (int y = 0; y < r.H; y++) {
        const Uint32* s = SourceRow(source, r.SrcY + y, r.SrcX);
        Uint8* d = TargetRow(target, r.DstY + y, r.DstX);
        int x = 0;
        while (x < r.W) {
            Uint32 a = s[x] >> 24;
            int end = x + 1;
            if (f.Clear(a)) {
                while (end < r.W && f.Clear(s[end] >> 24)) end++;
            } else if (f.Solid(a)) {
                while (end < r.W && f.Solid(s[end] >> 24)) end++;
                f.CopyRun(s + x, d + x * F::Bytes, end - x);
            } else {
                f.Mix(s[x], d + x * F::Bytes, a);
            }
            x = end;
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
    if (s->BytesPerPixel != 4 || s->Amask != 0xFF000000 || s->Gmask != 0xFF00 ||
        (s->Rmask | s->Bmask) != 0xFF00FF)
        return EFormat::None;
    switch (d->BytesPerPixel) {
        case 4: return d->Amask == 0 && SameColourMasks(s, d) ? EFormat::Rgb32 : EFormat::None;
        case 3: return SameColourMasks(s, d) ? EFormat::Rgb24 : EFormat::None;
        case 2: {
            const Uint32 high = 0xF800, low = 0x1F;
            bool redHigh = s->Rmask == 0xFF0000;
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

void Blend(EFormat format, const SDL_Surface* source, SDL_Surface* target, const SRect& r) {
    switch (format) {
        case EFormat::Rgb32: BlendRows(SRgb32(source), source, target, r); break;
        case EFormat::Rgb24: BlendRows(SRgb24(), source, target, r); break;
        case EFormat::Rgb565: BlendRows(SRgb565(source), source, target, r); break;
        case EFormat::None: break;
    }
}

void MakeOpaquePlane(EFormat format, const SDL_Surface* source, SOpaquePlane& plane) {
    plane = SOpaquePlane();
    plane.Format = format;
    const int w = source->w, h = source->h;
    if (format == EFormat::Rgb24) {
        plane.Pitch = 3 * w;
        plane.Bytes.resize((size_t)plane.Pitch * h);
        for (int y = 0; y < h; y++) {
            const Uint32* s = SourceRow(source, y, 0);
            Uint8* d = plane.Bytes.data() + (size_t)y * plane.Pitch;
            for (int x = 0; x < w; x++, d += 3) {
                d[0] = (Uint8)s[x];
                d[1] = (Uint8)(s[x] >> 8);
                d[2] = (Uint8)(s[x] >> 16);
            }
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

void DrawOpaque(EFormat format, const SDL_Surface* source, const SOpaquePlane& plane, SDL_Surface* target,
                const SRect& r) {
    const int bytes = target->format->BytesPerPixel;
    for (int y = 0; y < r.H; y++) {
        Uint8* d = TargetRow(target, r.DstY + y, r.DstX);
        if (format == EFormat::Rgb32) {
            SRgb32(source).CopyRun(SourceRow(source, r.SrcY + y, r.SrcX), d, r.W);
            continue;
        }
        const Uint8* p = plane.Bytes.data() + (size_t)(r.SrcY + y) * plane.Pitch + (size_t)r.SrcX * bytes;
        const int n = r.W * bytes;
        if (format == EFormat::Rgb565) {
            memcpy(d, p, (size_t)n);
        } else {
            // Byte by byte with the 24-bit blend's rounding for alpha 255; the compiler vectorises it.
            for (int i = 0; i < n; i++) d[i] = (Uint8)(p[i] + (p[i] < d[i]));
        }
    }
}

}  // namespace PixelBlend
