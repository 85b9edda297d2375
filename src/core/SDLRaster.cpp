#include "SDLRaster.h"

#include <SDL/SDL_image.h>
#include <sge.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <strings.h>

#include <vector>

#include "ImageHeader.h"
#include "Log.h"
#include "MgrRecursos.h"

namespace {

// Scaled blits whose result would exceed this many pixels a side draw nothing: such a surface
// is never on screen, only a memory hazard.
const int MaxScaledSide = 8192;

// Clips a w x h rectangle at (srcX, srcY) to a source of srcW x srcH; what is cut on the left or
// top moves the destination along. False when nothing is left. Wide arithmetic: the numbers come
// from data.
bool ClipToSource(int srcW, int srcH, int& srcX, int& srcY, int& w, int& h, int& dstX, int& dstY) {
    long long sx = srcX, sy = srcY, cw = w, ch = h, dx = dstX, dy = dstY;
    if (sx < 0) {
        cw += sx;
        dx -= sx;
        sx = 0;
    }
    if (sy < 0) {
        ch += sy;
        dy -= sy;
        sy = 0;
    }
    if (sx >= srcW || sy >= srcH) return false;
    if (cw > srcW - sx) cw = srcW - sx;
    if (ch > srcH - sy) ch = srcH - sy;
    if (cw <= 0 || ch <= 0) return false;
    if (dx < INT_MIN || dx > INT_MAX || dy < INT_MIN || dy > INT_MAX) return false;
    srcX = (int)sx;
    srcY = (int)sy;
    w = (int)cw;
    h = (int)ch;
    dstX = (int)dx;
    dstY = (int)dy;
    return true;
}

int ClampToInt(long long value) { return value < INT_MIN ? INT_MIN : value > INT_MAX ? INT_MAX : (int)value; }

// Scaled size of a side, truncated; false when it is empty, too large or not a number.
bool ScaledSide(int side, float scale, int& out) {
    double value = side * (double)scale * 0.01;
    if (!(value >= 1.0 && value <= MaxScaledSide)) return false;
    out = (int)value;
    return true;
}

bool IsUnscaled(const RASTER_SBlitData& d) {
    return d.ScaleX >= 99.9f && d.ScaleX <= 100.1f && d.ScaleY >= 95.9f && d.ScaleY <= 100.1f;
}

// Multiplies the colour channels of every pixel by light (0 to 1), truncating; alpha stays.
void Darken(SDL_Surface* surface, float light) {
    const SDL_PixelFormat* f = surface->format;
    if (f->BytesPerPixel != 4) return;
    Uint8 table[256];
    for (int v = 0; v < 256; v++) table[v] = (Uint8)(v * light);
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) < 0) return;
    const Uint32 colourMask = f->Rmask | f->Gmask | f->Bmask;
    for (int y = 0; y < surface->h; y++) {
        Uint32* row = (Uint32*)((Uint8*)surface->pixels + y * surface->pitch);
        for (int x = 0; x < surface->w; x++) {
            Uint32 p = row[x];
            Uint32 r = table[(p & f->Rmask) >> f->Rshift];
            Uint32 g = table[(p & f->Gmask) >> f->Gshift];
            Uint32 b = table[(p & f->Bmask) >> f->Bshift];
            row[x] = (p & ~colourMask) | (r << f->Rshift) | (g << f->Gshift) | (b << f->Bshift);
        }
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
}

// A surface sharing the pixels of a rectangle of source (which must stay locked while it lives).
SDL_Surface* ViewOf(SDL_Surface* source, int x, int y, int w, int h) {
    const SDL_PixelFormat* f = source->format;
    Uint8* pixels = (Uint8*)source->pixels + y * source->pitch + x * f->BytesPerPixel;
    SDL_Surface* view = SDL_CreateRGBSurfaceFrom(pixels, w, h, f->BitsPerPixel, source->pitch, f->Rmask,
                                                 f->Gmask, f->Bmask, f->Amask);
    if (view && f->palette && view->format->palette)
        SDL_SetColors(view, f->palette->colors, 0, f->palette->ncolors);
    return view;
}

// Whether every pixel of a converted image is fully opaque, looked at once when it is made.
bool SurfaceIsOpaque(SDL_Surface* surface) {
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) < 0) return false;
    bool opaque = PixelBlend::IsOpaque(surface);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    return opaque;
}

std::string TrimTrailingBlanks(const char* name) {
    std::string text(name ? name : "");
    while (!text.empty() && IsSpace(text.back())) text.pop_back();
    return text;
}

bool EndsWithNoCase(const std::string& text, const char* suffix) {
    size_t n = strlen(suffix);
    return text.size() >= n && strcasecmp(text.c_str() + text.size() - n, suffix) == 0;
}

// The engine never loads JPEG files: a ".jpg" name stands for the PNG beside it.
std::string ImageFileName(const char* name) {
    std::string file = TrimTrailingBlanks(name);
    if (EndsWithNoCase(file, ".jpg")) file.replace(file.size() - 4, 4, ".png");
    return file;
}

}  // namespace

SDL_Surface* LoadCheckedPicture(SDL_RWops* stream, const char* what, const char* name) {
    std::vector<unsigned char> bytes;
    const bool whole = LeerFlujo(stream, bytes, ImageHeader::MaxFileBytes);
    SDL_RWclose(stream);
    ImageHeader::SCabecera header;
    if (whole) header = ImageHeader::Leer(bytes.data(), bytes.size());
    if (whole && header.Veredicto == ImageHeader::ACEPTADA) {
        SDL_RWops* checked = SDL_RWFromConstMem(bytes.data(), (int)bytes.size());
        return checked ? IMG_Load_RW(checked, 1) : nullptr;
    }
    if (name && *name && PrimerAvisoDeRecurso(name)) {
        char reason[160];
        if (whole)
            ImageHeader::Motivo(header, reason, sizeof reason);
        else
            snprintf(reason, sizeof reason, "is larger than the %zu bytes a picture file may have",
                     ImageHeader::MaxFileBytes);
        Log(LOG_WARNING, "%s %s %s; it is not loaded", what, NombreDeRecursoEn(name), reason);
    }
    return nullptr;
}

CSDLRaster::SSurfElem::~SSurfElem() {
    if (pSurface) SDL_FreeSurface(pSurface);
}

CSDLRaster::CSDLRaster(CMgrRecursos* mgrRecursos)
    : pScreen(nullptr),
      SurfaceVector(true, true),
      FontVector(true, true),
      pMgrRecursos(mgrRecursos),
      FramesToClear(0),
      IndPausa(false) {}

// Fonts go before the lists do: closing a TrueType font needs TrueType still started.
CSDLRaster::~CSDLRaster() {
    ScaleCache.Clear();
    ForgetTexts();
    FontVector.Clear();
    SurfaceVector.Clear();
}

// ---------------------------------------------------------------------------------------------
// Video mode

bool CSDLRaster::Init(int w, int h, int bpp, bool fullscreen) {
    FramesToClear = 3;
    IndPausa = false;
    if (SDL_Init(SDL_INIT_VIDEO) < 0) return false;
    if (!SDL_GetVideoInfo()) return false;
    Uint32 fullscreenFlag = fullscreen ? SDL_FULLSCREEN : 0;
    pScreen = SDL_SetVideoMode(w, h, fullscreen ? 24 : 0, fullscreenFlag);
    if (!pScreen) pScreen = SDL_SetVideoMode(w, h, bpp, SDL_ANYFORMAT | fullscreenFlag);
    if (!pScreen) return false;
    return TTF_Init() != -1;
}

void CSDLRaster::HideSystemPointer() {
    Uint8 transparente[16 * 16 / 8] = {};  // no bit of the mask set: no pixel shows
    if (!pPunteroInvisible) pPunteroInvisible = SDL_CreateCursor(transparente, transparente, 16, 16, 0, 0);
    if (pPunteroInvisible && pPunteroInvisible->wm_cursor) {
        SDL_SetCursor(pPunteroInvisible);
        SDL_ShowCursor(SDL_ENABLE);
        return;
    }
    // Without a system pointer (the dummy driver) SDL would draw this one into the screen
    // surface, and put back what it covered over whatever the game drew there meanwhile.
    FreeInvisiblePointer();
    SDL_ShowCursor(SDL_DISABLE);
}

// Before the video stops: SDL_FreeCursor puts the default pointer back first when this one shows.
void CSDLRaster::FreeInvisiblePointer() {
    if (pPunteroInvisible) SDL_FreeCursor(pPunteroInvisible);
    pPunteroInvisible = nullptr;
}

bool CSDLRaster::Release() {
    FreeInvisiblePointer();
    ScaleCache.Clear();
    ForgetTexts();
    FontVector.Clear();
    SurfaceVector.Clear();
    MissingFiles.clear();
    if (TTF_WasInit()) TTF_Quit();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    pScreen = nullptr;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Resources

// A miss holds while the language folders of slot 0 and the pak index are as they were.
bool CSDLRaster::IsKnownMissing(const char* name) const {
    auto found = MissingFiles.find(name);
    return found != MissingFiles.end() && found->second.Igual(pMgrRecursos);
}

void CSDLRaster::RememberMissing(const char* name) { MissingFiles[name].Tomar(pMgrRecursos); }

SDL_RWops* CSDLRaster::OpenResource(const char* name) {
    if (!pMgrRecursos || !name || !*name) return nullptr;
    if (IsKnownMissing(name)) return nullptr;
    SDL_RWops* stream = pMgrRecursos->RWFromFile(name, -1, TIPO_RECURSO);
    if (!stream) RememberMissing(name);
    return stream;
}

// ---------------------------------------------------------------------------------------------
// Surfaces

CSDLRaster::SSurfElem* CSDLRaster::FindSurface(unsigned handle) const {
    if (!(handle & SURFACE_TAG)) return nullptr;
    int index = (int)(handle & INDEX_MASK);
    return SurfaceVector.Is(index) ? SurfaceVector.Lista[index] : nullptr;
}

int CSDLRaster::FindSurfaceByName(const char* name) const {
    for (int i = 0; i < SurfaceVector.Count; i++) {
        if (!SurfaceVector.Is(i)) continue;
        const CString& file = SurfaceVector[i].FileName;
        if (!file.IsEmpty() && file == name) return i;
    }
    return -1;
}

unsigned CSDLRaster::AddSurface(const char* name, SDL_Surface* surface) {
    SSurfElem* elem = new SSurfElem(name, surface);
    elem->IndOpaque = SurfaceIsOpaque(surface);
    int index = SurfaceVector.Add(elem);
    return (unsigned)index | SURFACE_TAG;
}

// Applies the load options and converts to the display format with alpha; frees the image.
SDL_Surface* CSDLRaster::PrepareSurface(SDL_Surface* image, RASTER_SSurfaceData& data) {
    // A damaged BMP header (saved pictures come from files anyone can edit) loads as a surface
    // SDL cannot convert, such as one of 1 bit per pixel without a palette; it is not shown.
    const SDL_PixelFormat* f = image->format;
    const int bits = f ? f->BitsPerPixel : 0;
    bool usable = image->pixels && image->w > 0 && image->h > 0 &&
                  (bits == 8 ? f->palette != nullptr : bits == 15 || bits == 16 || bits == 24 || bits == 32);
    if (!usable) {
        SDL_FreeSurface(image);
        return nullptr;
    }
    if (data.Width == 0) data.Width = image->w;
    if (data.Height == 0) data.Height = image->h;
    const Uint32 accel = SDL_RLEACCEL | SDL_HWACCEL;
    if (data.IndColorKey)
        SDL_SetColorKey(image, SDL_SRCCOLORKEY | accel, SDL_MapRGB(image->format, data.KeyR, data.KeyG, data.KeyB));
    SDL_SetAlpha(image, SDL_SRCALPHA | accel, data.IndAlpha ? data.Alpha : 255);
    SDL_Surface* converted = pScreen ? SDL_DisplayFormatAlpha(image) : nullptr;
    SDL_FreeSurface(image);
    return converted;
}

bool CSDLRaster::CreateSurfaceFromFile(const char* name, unsigned& handle, RASTER_SSurfaceData& data) {
    handle = 0;
    std::string file = ImageFileName(name);
    if (file.empty()) return false;
    int existing = FindSurfaceByName(file.c_str());
    if (existing >= 0) {
        SurfaceVector[existing].NumRefs++;
        handle = (unsigned)existing | SURFACE_TAG;
        return true;
    }
    SDL_RWops* stream = OpenResource(file.c_str());
    if (!stream) return false;
    SDL_Surface* image = LoadCheckedPicture(stream, "image file", file.c_str());
    if (!image) {
        RememberMissing(file.c_str());  // unreadable stays unreadable
        return false;
    }
    SDL_Surface* surface = PrepareSurface(image, data);
    if (!surface) return false;
    handle = AddSurface(file.c_str(), surface);
    return true;
}

bool CSDLRaster::CreateSurfaceFromMem(void* mem, int size, unsigned& handle, RASTER_SSurfaceData& data,
                                      const char* savedGame) {
    handle = 0;
    if (!mem || size <= 0) return false;
    SDL_RWops* stream = SDL_RWFromMem(mem, size);
    if (!stream) return false;
    SDL_Surface* image = LoadCheckedPicture(stream, "the picture of saved game", savedGame);
    if (!image) return false;
    SDL_Surface* surface = PrepareSurface(image, data);
    if (!surface) return false;
    handle = AddSurface("", surface);
    return true;
}

bool CSDLRaster::CreateSurface(unsigned& handle, int w, int h, int, int, int, int) {
    handle = 0;
    if (w <= 0 || h <= 0 || !pScreen) return false;
    // Bytes R, G, B, A in memory whatever the byte order.
#if SDL_BYTEORDER == SDL_BIG_ENDIAN
    SDL_Surface* surface = SDL_CreateRGBSurface(0, w, h, 32, 0xFF000000, 0x00FF0000, 0x0000FF00, 0x000000FF);
#else
    SDL_Surface* surface = SDL_CreateRGBSurface(0, w, h, 32, 0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000);
#endif
    if (!surface) return false;
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 0, 0, 0, 0x40));
    SDL_SetAlpha(surface, SDL_SRCALPHA | SDL_RLEACCEL | SDL_HWACCEL, 128);
    SDL_Surface* converted = SDL_DisplayFormatAlpha(surface);
    SDL_FreeSurface(surface);
    if (!converted) return false;
    handle = AddSurface("", converted);
    return true;
}

bool CSDLRaster::SetAlpha(unsigned& handle, int alpha) {
    SSurfElem* elem = FindSurface(handle);
    if (!elem) return false;
    if (alpha < 0) alpha = 0;
    if (alpha > 255) alpha = 255;
    SDL_Surface* s = elem->pSurface;
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 0, 0, (Uint8)alpha));
    // New pixels: what was derived from the old ones goes.
    ScaleCache.Forget(s);
    elem->IndOpaque = SurfaceIsOpaque(s);
    elem->OpaquePlane = PixelBlend::SColourPlane();
    return true;
}

bool CSDLRaster::DeleteSurface(unsigned handle) {
    SSurfElem* elem = FindSurface(handle);
    if (!elem) return false;
    if (--elem->NumRefs <= 0) {
        ScaleCache.Forget(elem->pSurface);
        SurfaceVector.Delete((int)(handle & INDEX_MASK));
    }
    return true;
}

bool CSDLRaster::GetSurfaceDim(unsigned handle, int& w, int& h) {
    SSurfElem* elem = FindSurface(handle);
    ENGINE_ASSERT(elem);
    w = elem->pSurface->w;
    h = elem->pSurface->h;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Blits

bool CSDLRaster::Blit(unsigned handle, const RASTER_SBlitData& d) { return Blit(handle, d, 1.0f); }

bool CSDLRaster::Blit(unsigned handle, const RASTER_SBlitData& d, float light) {
    if (IndPausa) return true;
    SSurfElem* elem = FindSurface(handle);
    if (!elem || !pScreen) return false;
    if (IsUnscaled(d)) {
        // Brightness is not applied on this path.
        BlitToScreen(elem->pSurface, elem, nullptr, d.SrcX, d.SrcY, d.Width, d.Height, d.DstX, d.DstY);
        return true;
    }
    if (std::isnan(light)) light = 1.0f;
    if (light < 0.0f) light = 0.0f;
    if (light > 1.0f) light = 1.0f;
    return BlitScaled(elem->pSurface, d, light);
}

// Clipped to both surfaces (the screen's clipping rectangle, as SDL would) in int before SDL's
// 16-bit rectangles see the numbers.
bool CSDLRaster::BlitToScreen(SDL_Surface* source, SSurfElem* elem, const PixelBlend::SColourPlane* plane,
                              int srcX, int srcY, int w, int h, int dstX, int dstY) {
    if (!ClipToSource(source->w, source->h, srcX, srcY, w, h, dstX, dstY)) return false;
    // The clipping rectangle is clipped as a source seen from the other side.
    const SDL_Rect& clip = pScreen->clip_rect;
    int clipX = ClampToInt((long long)dstX - clip.x), clipY = ClampToInt((long long)dstY - clip.y);
    if (!ClipToSource(clip.w, clip.h, clipX, clipY, w, h, srcX, srcY)) return false;
    const int screenX = clipX + clip.x, screenY = clipY + clip.y;
    if (DrawOwn(source, elem, plane, PixelBlend::SRect{srcX, srcY, screenX, screenY, w, h})) return true;
    SDL_Rect src = {(Sint16)srcX, (Sint16)srcY, (Uint16)w, (Uint16)h};
    SDL_Rect dst = {(Sint16)screenX, (Sint16)screenY, 0, 0};
    return SDL_BlitSurface(source, &src, pScreen, &dst) == 0;
}

// Our own loops draw what SDL would for the formats they know, faster; false leaves it to SDL.
bool CSDLRaster::DrawOwn(SDL_Surface* source, SSurfElem* elem, const PixelBlend::SColourPlane* plane,
                         const PixelBlend::SRect& r) {
    if (!IndOwnBlits) return false;
    const PixelBlend::EFormat format = PixelBlend::FormatFor(source, pScreen);
    if (format == PixelBlend::EFormat::None) return false;
    if (SDL_MUSTLOCK(pScreen) && SDL_LockSurface(pScreen) < 0) return false;
    if (SDL_MUSTLOCK(source) && SDL_LockSurface(source) < 0) {
        if (SDL_MUSTLOCK(pScreen)) SDL_UnlockSurface(pScreen);
        return false;
    }
    if (elem && elem->IndOpaque) {
        if (elem->OpaquePlane.Format != format) PixelBlend::MakeColourPlane(format, source, elem->OpaquePlane);
        PixelBlend::DrawOpaque(format, source, elem->OpaquePlane, pScreen, r);
    } else {
        PixelBlend::Blend(format, source, plane, pScreen, r);
    }
    if (SDL_MUSTLOCK(source)) SDL_UnlockSurface(source);
    if (SDL_MUSTLOCK(pScreen)) SDL_UnlockSurface(pScreen);
    return true;
}

// The scaled (and darkened) copy of the source rectangle comes from the cache when the same one
// was drawn before; otherwise it is made and kept if it fits.
bool CSDLRaster::BlitScaled(SDL_Surface* source, const RASTER_SBlitData& d, float light) {
    int srcX = d.SrcX, srcY = d.SrcY, w = d.Width, h = d.Height, cutX = 0, cutY = 0;
    if (!ClipToSource(source->w, source->h, srcX, srcY, w, h, cutX, cutY)) return true;
    int scaledW, scaledH, shiftX, shiftY;
    if (!ScaledSide(w, d.ScaleX, scaledW) || !ScaledSide(h, d.ScaleY, scaledH)) return true;
    shiftX = (int)(cutX * (double)d.ScaleX * 0.01);
    shiftY = (int)(cutY * (double)d.ScaleY * 0.01);

    const int dstX = ClampToInt((long long)d.DstX + shiftX), dstY = ClampToInt((long long)d.DstY + shiftY);
    ScaleCache.SetTargetFormat(pScreen->format);
    const CScaleCache::SKey key = {source, srcX, srcY, w, h, d.ScaleX, d.ScaleY, light < 0.98f ? light : 1.0f};
    const CScaleCache::SCopy* copy = ScaleCache.Find(key);
    if (!copy) {
        SDL_Surface* scaled = MakeScaled(source, srcX, srcY, w, h, d, light);
        if (!scaled) return false;
        PixelBlend::SColourPlane plane;
        const PixelBlend::EFormat format = PixelBlend::FormatFor(scaled, pScreen);
        if (IndOwnBlits && PixelBlend::NeedsPlane(format)) PixelBlend::MakeColourPlane(format, scaled, plane);
        copy = ScaleCache.Add(key, scaled, plane);
        if (!copy) {  // too large to keep
            BlitToScreen(scaled, nullptr, nullptr, 0, 0, scaledW, scaledH, dstX, dstY);
            SDL_FreeSurface(scaled);
            return true;
        }
    }
    BlitToScreen(copy->Scaled, nullptr, &copy->Plane, 0, 0, scaledW, scaledH, dstX, dstY);
    return true;
}

// Scales a view of the source rectangle through a display-format copy, then darkens it.
SDL_Surface* CSDLRaster::MakeScaled(SDL_Surface* source, int srcX, int srcY, int w, int h, const RASTER_SBlitData& d,
                                    float light) {
    if (SDL_MUSTLOCK(source) && SDL_LockSurface(source) < 0) return nullptr;
    SDL_Surface* view = ViewOf(source, srcX, srcY, w, h);
    SDL_Surface* converted = view ? SDL_DisplayFormatAlpha(view) : nullptr;
    SDL_Surface* scaled =
        converted ? sge_transform_surface(converted, 0, 0.0f, d.ScaleX * 0.01f, d.ScaleY * 0.01f, SGE_TAA | SGE_TSAFE)
                  : nullptr;
    if (SDL_MUSTLOCK(source)) SDL_UnlockSurface(source);
    if (view) SDL_FreeSurface(view);
    if (converted) SDL_FreeSurface(converted);
    if (scaled && light < 0.98f) Darken(scaled, light);
    return scaled;
}

// ---------------------------------------------------------------------------------------------
// Frames

void CSDLRaster::ClearScreen() { SDL_FillRect(pScreen, nullptr, SDL_MapRGB(pScreen->format, 0, 0, 0)); }

void CSDLRaster::BeginScene() {
    if (IndPausa || !pScreen) return;
    if (FramesToClear > 0) {
        FramesToClear--;
        ClearScreen();
    }
}

void CSDLRaster::EndScene() {
    if (!IndPausa && pScreen) SDL_Flip(pScreen);
}

bool CSDLRaster::SetPause(bool pause) {
    bool wasPaused = IndPausa;
    IndPausa = pause;
    // Both buffers of a double-buffered screen are cleared before the video draws; a raster that
    // is already paused leaves the screen to the video.
    if (pause && !wasPaused) ForgetTexts();  // drawn afresh when the video is over
    if (pause && !wasPaused && pScreen) {
        for (int i = 0; i < 2; i++) {
            ClearScreen();
            SDL_Flip(pScreen);
        }
    }
    FramesToClear = 3;
    return true;
}

// Nearest-pixel copy of the whole screen at exactly w x h, in the screen's pixel format. The
// screen is locked until the copy is made.
SDL_Surface* CSDLRaster::ScaledScreenCopy(int w, int h) {
    const SDL_PixelFormat* f = pScreen->format;
    SDL_Surface* copy =
        SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, f->BitsPerPixel, f->Rmask, f->Gmask, f->Bmask, f->Amask);
    if (!copy) return nullptr;
    if (f->palette && copy->format->palette) SDL_SetColors(copy, f->palette->colors, 0, f->palette->ncolors);
    if (SDL_MUSTLOCK(pScreen) && SDL_LockSurface(pScreen) < 0) {
        SDL_FreeSurface(copy);
        return nullptr;
    }
    const int bytes = f->BytesPerPixel;
    for (int y = 0; y < h; y++) {
        int sy = (int)(((long long)y * 2 + 1) * pScreen->h / (2LL * h));
        const Uint8* srcRow = (const Uint8*)pScreen->pixels + sy * pScreen->pitch;
        Uint8* dstRow = (Uint8*)copy->pixels + y * copy->pitch;
        for (int x = 0; x < w; x++) {
            int sx = (int)(((long long)x * 2 + 1) * pScreen->w / (2LL * w));
            memcpy(dstRow + x * bytes, srcRow + sx * bytes, (size_t)bytes);
        }
    }
    if (SDL_MUSTLOCK(pScreen)) SDL_UnlockSurface(pScreen);
    return copy;
}

void CSDLRaster::SaveScene(void* buffer, int size, int w, int h) {
    if (!buffer || size <= 0) return;
    memset(buffer, 0, (size_t)size);
    // While paused a video thread is drawing on the screen: no picture rather than a torn one.
    if (IndPausa) return;
    if (!pScreen || w <= 0 || h <= 0 || w > MaxScaledSide || h > MaxScaledSide) return;
    SDL_Surface* scaled = ScaledScreenCopy(w, h);
    if (!scaled) return;
    // The stream stops at the end of the buffer; SDL closes it.
    SDL_RWops* out = SDL_RWFromMem(buffer, size);
    if (out) SDL_SaveBMP_RW(scaled, out, 1);
    SDL_FreeSurface(scaled);
}
