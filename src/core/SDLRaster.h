// The engine's drawing layer over SDL: video mode, images behind small integer handles shared by
// file name, blits with scaling and brightness, frame brackets, pause while a video owns the
// screen, screen thumbnails, and the font table with its text layout.
#pragma once

#include <SDL/SDL.h>
#include <SDL/SDL_ttf.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "BlendedLine.h"
#include "GeneralFuntions.h"
#include "Log.h"
#include "MgrRecursos.h"
#include "PixelBlend.h"
#include "ScaleCache.h"
#include "TextCache.h"
#include "TextLayout.h"

struct SBitmapFont;

// Text alignment; horizontally only RIGHT and CENTER, vertically only CENTER and BOTTOM are
// special, anything else is LEFT or TOP.
struct BLITTEXT_ALING {
    enum E { LEFT = 1, RIGHT = 2, CENTER = 3, TOP = 4, BOTTOM = 5 };
};

// Load options of an image. Width and Height are filled from the image when 0 on entry.
struct RASTER_SSurfaceData {
    int Width = 0;
    int Height = 0;
    bool IndReserved = false;  // first flag; the raster does not read it
    bool IndColorKey = false;
    bool IndAlpha = false;
    Uint8 KeyR = 0;
    Uint8 KeyG = 0;
    Uint8 KeyB = 0;
    Uint8 Alpha = 0;
};

// One blit: the source rectangle (SrcX, SrcY, Width, Height) drawn at (DstX, DstY), scaled in
// percent.
struct RASTER_SBlitData {
    int SrcX = 0;
    int SrcY = 0;
    int DstX = 0;
    int DstY = 0;
    int Width = 0;
    int Height = 0;
    float ScaleX = 100.0f;
    float ScaleY = 100.0f;
};

// A font request. FontName is informative; the raster does not read it.
struct RASTER_SFontData {
    int Size = 0;
    CString FontName;
    bool IndBold = false;
    bool IndItalic = false;
};

// One text drawing request: the box, the style, the text and its alignment (BLITTEXT_ALING).
struct RASTER_SBlitTextData {
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;
    bool IndBold = false;
    bool IndItalic = false;
    CString Texto;
    SDL_Color Color = {0, 0, 0, 0};
    int AlingH = BLITTEXT_ALING::LEFT;
    int AlingV = BLITTEXT_ALING::TOP;
};

// A font description "name[, extra advance[, extra height]]"; both numbers are -5 when absent
// and matter only for bitmap fonts.
struct SFontSpec {
    std::string FileName;
    int ExtraAdvance = -5;
    int ExtraHeight = -5;
};
SFontSpec ParseFontSpec(const char* spec);

// One entry of the font table: a TrueType font (Tipo 0) or a bitmap font from a PNG (Tipo 1).
struct SFontElem {
    static constexpr int TIPO_TTF = 0;
    static constexpr int TIPO_BITMAP = 1;

    int Tipo;
    int NumRefs;
    int Size;
    bool IndBold;
    bool IndItalic;
    int ExtraHeight;
    int ExtraAdvance;
    CString FileName;
    TTF_Font* pTTFFont;
    SBitmapFont* pBitmapFont;
    unsigned long long Serial;  // given to no other font: what the text cache keys its lines on
    int Style;                  // TrueType style last set
    // The checked file the TrueType font reads, kept while it lives; shared by the fonts open on
    // the same bytes.
    std::shared_ptr<const std::vector<unsigned char>> TTFData;
    BlendedLine::CGlifos Glifos;        // what the line check asked the library of each character
    bool LineaRetenidaAvisada = false;  // a line left undrawn is named in the log once per font

    // Takes the stream in every case; IsOpen() tells whether a font came of it.
    SFontElem(SDL_RWops* stream, int size, bool bold, bool italic, const char* name, int extraAdvance,
              int extraHeight);
    ~SFontElem();
    SFontElem(const SFontElem&) = delete;
    SFontElem& operator=(const SFontElem&) = delete;

    bool IsOpen() const { return pTTFFont || pBitmapFont; }
    void SetStyle(bool bold, bool italic);
    int TextWidth(const char* text);
    int LineStep();
    // Rows a drawn line covers: more than its step, descenders reach below the step's end.
    int LineHeight();
    // A TrueType line as a new surface; null for a bitmap font, a text that renders to nothing, or
    // one the renderer would draw outside its surface.
    SDL_Surface* Render(const char* text, SDL_Color color);

private:
    // Opens the TrueType font on the file's bytes when FontHeader accepts them; closes the stream.
    void OpenTrueType(SDL_RWops* stream, int size);
};

// Decodes the picture that the stream holds (and closes the stream) when its header passes the
// checks of ImageHeader; otherwise null, after one line, once per name, "<what> <name> <why>".
SDL_Surface* LoadCheckedPicture(SDL_RWops* stream, const char* what, const char* name);

class CSDLRaster {
public:
    struct SSurfElem {
        int NumRefs;
        CString FileName;  // shared by this name; empty for surfaces made from memory
        SDL_Surface* pSurface;
        bool IndOpaque = false;                 // every pixel fully opaque: drawn as a copy
        PixelBlend::SColourPlane OpaquePlane;  // then its colours in the screen's format, made at first draw

        SSurfElem(const char* name, SDL_Surface* surface) : NumRefs(1), FileName(name), pSurface(surface) {}
        ~SSurfElem();
        SSurfElem(const SSurfElem&) = delete;
        SSurfElem& operator=(const SSurfElem&) = delete;
    };

    static constexpr unsigned SURFACE_TAG = 0x400000;
    static constexpr unsigned FONT_TAG = 0x800000;
    static constexpr unsigned INDEX_MASK = 0xFFFFF;

    SDL_Surface* pScreen;
    CLst<SSurfElem> SurfaceVector;
    CLst<SFontElem> FontVector;
    CMgrRecursos* pMgrRecursos;
    int FramesToClear;
    bool IndPausa;
    // Our own blend loops and opaque copies where they draw what SDL would, opaque pixels exactly
    // (SDL's 24-bit blend does not); off, every blit goes through SDL_BlitSurface (tests compare
    // the two).
    bool IndOwnBlits = true;
    // Scaled and darkened copies reused between frames; a bound of 0 bytes turns it off.
    CScaleCache ScaleCache;
    // TrueType lines rendered and TrueType texts laid out in earlier frames; a bound of 0 turns
    // either off.
    CLineCache TextLines;
    CLayoutCache TextLayouts;

    explicit CSDLRaster(CMgrRecursos* mgrRecursos);
    ~CSDLRaster();
    CSDLRaster(const CSDLRaster&) = delete;
    CSDLRaster& operator=(const CSDLRaster&) = delete;

    // False when SDL's video, a video mode or TrueType cannot be started.
    bool Init(int w, int h, int bpp, bool fullscreen);
    bool Release();
    // Hides the system's pointer over the window, as the game draws its own. Where the system
    // draws the pointer, it gets an invisible picture rather than being switched off: SDL takes a
    // switched-off pointer in a window that holds the input (full screen does) as a call for
    // relative motion, keeps the real pointer near the middle of the window and adds up its moves,
    // so a device that sets the pointer's place (a touchscreen, a tablet, a remote desktop, a
    // virtual machine) would leave the game's cursor, and its clicks, elsewhere.
    void HideSystemPointer();

    // Surfaces. Handles are 0 for none; a failed create sets the handle to 0.
    bool CreateSurfaceFromFile(const char* name, unsigned& handle, RASTER_SSurfaceData& data);
    // savedGame names the file the picture comes from in a report of its refusal (none: silent).
    bool CreateSurfaceFromMem(void* mem, int size, unsigned& handle, RASTER_SSurfaceData& data,
                              const char* savedGame = nullptr);
    bool CreateSurface(unsigned& handle, int w, int h, int = 0, int = 0, int = 0, int = 0);
    bool SetAlpha(unsigned& handle, int alpha);
    bool DeleteSurface(unsigned handle);
    // Asserts on a handle that no create call returned.
    bool GetSurfaceDim(unsigned handle, int& w, int& h);
    bool Blit(unsigned handle, const RASTER_SBlitData& d);
    bool Blit(unsigned handle, const RASTER_SBlitData& d, float light);

    // Frame brackets: the screen is cleared only in the first three frames after Init or a
    // pause change; EndScene flips.
    void BeginScene();
    void EndScene();
    // While paused nothing is drawn or flipped: a video owns the screen.
    bool SetPause(bool pause);
    SDL_Surface* GetScreenSurface() { return pScreen; }
    // The screen scaled to w x h as a BMP image at the start of the buffer; the rest is zero.
    // While paused (a video owns the screen) the buffer is only zeroed.
    void SaveScene(void* buffer, int size, int w, int h);

    // Fonts. The spec is "file[, extra advance[, extra height]]".
    bool CreateFontFromFile(const char* spec, unsigned& handle, RASTER_SFontData& data);
    // The same for a font that text is shown with: a font file that cannot be opened is logged
    // once per file (PrimerAvisoDeRecurso), after who asked for it and, when given, with what is
    // not shown without it.
    bool CreateFontFromFile(const char* spec, unsigned& handle, RASTER_SFontData& data, const SOrigenLog& origen,
                            const char* sinElla = nullptr);
    bool Delete_Font(unsigned handle);
    // Lays out (and draws when asked) a text in its box; returns the height of the block.
    int BlitText(unsigned font, const RASTER_SBlitTextData& data, bool draw);
    // How far a drawn line of the font reaches below the end of its step; 0 for an invalid handle.
    int LineDepth(unsigned font) const;

    // Names that were not found are not looked up again until the language folders or the pak
    // index change; this forgets them all at once.
    void ForgetMissingFiles() { MissingFiles.clear(); }

private:
    SSurfElem* FindSurface(unsigned handle) const;
    int FindSurfaceByName(const char* name) const;
    unsigned AddSurface(const char* name, SDL_Surface* surface);
    SDL_Surface* PrepareSurface(SDL_Surface* image, RASTER_SSurfaceData& data);
    bool BlitScaled(SDL_Surface* source, const RASTER_SBlitData& d, float light);
    SDL_Surface* MakeScaled(SDL_Surface* source, int srcX, int srcY, int w, int h, const RASTER_SBlitData& d,
                            float light);
    // elem is the image's entry, or null for a scaled copy, which may come with its plane.
    bool BlitToScreen(SDL_Surface* source, SSurfElem* elem, const PixelBlend::SColourPlane* plane, int srcX, int srcY,
                      int w, int h, int dstX, int dstY);
    bool DrawOwn(SDL_Surface* source, SSurfElem* elem, const PixelBlend::SColourPlane* plane,
                 const PixelBlend::SRect& r);
    void ClearScreen();
    SDL_Surface* ScaledScreenCopy(int w, int h);

    SDL_RWops* OpenResource(const char* name);
    bool IsKnownMissing(const char* name) const;
    void RememberMissing(const char* name);

    SFontElem* FindFont(unsigned handle) const;
    const STextLines& LayOut(SFontElem& font, const RASTER_SBlitTextData& data);
    void DrawLine(SFontElem& font, const char* text, size_t length, int x, int y, SDL_Color color);
    void ForgetTexts();
    int FindFontEntry(const std::string& fileName, const RASTER_SFontData& data) const;

    // Keyed by the name as written: files on disk are opened that way, so a name missed in one
    // letter case may still exist in another.
    // Each with where look-ups went when it was missed.
    std::map<std::string, SEstadoRecursos, std::less<>> MissingFiles;
    CTextLayout TextLayout;
    STextLines FreshLines;    // a layout that was not kept
    std::string LineScratch;  // a line of a kept layout, ended for the renderers
    SDL_Cursor* pPunteroInvisible = nullptr;  // SDL frees the one it shows when the video stops
    void FreeInvisiblePointer();
};
