// The raster's font table and its text layout.

#include <cctype>
#include <climits>
#include <cstring>
#include <map>
#include <memory>
#include <strings.h>

#include "BitmapFont.h"
#include "BlendedLine.h"
#include "FontHeader.h"
#include "Log.h"
#include "SDLRaster.h"

namespace {

// TrueType sizes beyond this only make huge glyph surfaces.
const int MaxTTFSize = 1000;

// Each font element takes the next serial, starting at 1, so entries cached under one font's
// serial are never found for another font, even one with the same file and table slot.
unsigned long long LastFontSerial = 0;

// Compares only the last four characters, ignoring case: "Font.TTF" matches ".ttf", and a name
// shorter than four characters matches nothing.
bool HasExtension(const std::string& name, const char* extension) {
    return name.size() >= 4 && strcasecmp(name.c_str() + name.size() - 4, extension) == 0;
}

size_t SkipWhite(const char* text, size_t pos) {
    while (text[pos] && isspace((unsigned char)text[pos])) pos++;
    return pos;
}

// Reads ", number" at pos; false (pos unchanged) when the text does not go on that way.
bool ReadCommaInt(const char* text, size_t& pos, int& value) {
    // Blanks before the comma are skipped; the number is read by ScanInt from just after the
    // comma, and its value is cast to int.
    size_t at = SkipWhite(text, pos);
    if (text[at] != ',') return false;
    at++;
    long long number;
    if (!ScanInt(text, at, number)) return false;
    value = (int)number;
    pos = at;
    return true;
}

}  // namespace

// Example: " title.png , 2, 3" gives FileName "title.png", ExtraAdvance 2 and ExtraHeight 3;
// nothing from the first comma on is ever part of the name.
SFontSpec ParseFontSpec(const char* spec) {
    SFontSpec parsed;
    if (!spec) return parsed;
    size_t pos = SkipWhite(spec, 0);
    size_t end = pos;
    while (spec[end] && spec[end] != ',') end++;
    if (end == pos) return parsed;  // no name: nothing else is read either
    parsed.FileName.assign(spec + pos, end - pos);
    // Blanks before the comma are not part of the file name.
    while (!parsed.FileName.empty() && isspace((unsigned char)parsed.FileName.back())) parsed.FileName.pop_back();
    // The second number is only looked for when the first was read, so a spec with one number sets
    // only ExtraAdvance.
    if (ReadCommaInt(spec, end, parsed.ExtraAdvance)) ReadCommaInt(spec, end, parsed.ExtraHeight);
    return parsed;
}

// ---------------------------------------------------------------------------------------------

SFontElem::SFontElem(SDL_RWops* stream, int size, bool bold, bool italic, const char* name, int extraAdvance,
                     int extraHeight)
    : Tipo(TIPO_TTF),
      NumRefs(1),
      Size(size),
      IndBold(bold),
      IndItalic(italic),
      ExtraHeight(0),
      ExtraAdvance(0),
      FileName(name),
      pTTFFont(nullptr),
      pBitmapFont(nullptr),
      Serial(++LastFontSerial),
      Style(0) {
    // A null name is taken as empty, which matches neither extension, so the stream is only
    // closed.
    std::string file(name ? name : "");
    if (HasExtension(file, ".ttf")) {
        // A TrueType file is opened only at a size from 1 to MaxTTFSize and once SDL_ttf is
        // initialised; otherwise the stream is closed and pTTFFont stays null.
        if (size > 0 && size <= MaxTTFSize && TTF_WasInit())
            OpenTrueType(stream, size);
        else
            SDL_RWclose(stream);
    } else if (HasExtension(file, ".png")) {
        // The element counts as a bitmap font even when the picture cannot be loaded; pBitmapFont
        // then stays null.
        Tipo = TIPO_BITMAP;
        SDL_Surface* image = LoadCheckedPicture(stream, "font file", name);
        if (image) {
            pBitmapFont = CreateBitmapFont(image, extraAdvance, extraHeight);
            SDL_FreeSurface(image);
        }
        // The renderer bounds both extras; layout uses the same numbers.
        ExtraAdvance = pBitmapFont ? pBitmapFont->ExtraAdvance : extraAdvance;
        ExtraHeight = pBitmapFont ? pBitmapFont->ExtraHeight : extraHeight;
    } else {
        SDL_RWclose(stream);
    }
}

namespace {

// The whole stream, read at once when it tells its length; false when it holds more than the limit.
bool ReadFont(SDL_RWops* stream, std::vector<unsigned char>& bytes) {
    // A negative length means the stream cannot tell it, and LeerFlujo reads it bounded by
    // FontHeader::MaxFileBytes; a known length above that bound is refused before any byte is
    // read. bytes ends trimmed to what was read.
    const long length = LargoRestante(stream);
    if (length < 0) return LeerFlujo(stream, bytes, FontHeader::MaxFileBytes);
    if ((size_t)length > FontHeader::MaxFileBytes) return false;
    bytes.resize((size_t)length + 1);
    size_t got = 0;
    const bool whole = LeerLargoSabido(stream, bytes.data(), (size_t)length, got);
    bytes.resize(got);
    return whole;
}

// The checked bytes of the fonts open, by file name: a font opened again at another size or style
// reads the same bytes, when the file still holds them, and they are judged once.
std::map<std::string, std::weak_ptr<const std::vector<unsigned char>>> CheckedFonts;

}  // namespace

// Reads and closes the stream in every case. Bytes equal to a live buffer already accepted under
// the same file name are shared without being checked again; other bytes must pass
// FontHeader::Leer and then become that name's buffer. SDL_RWFromConstMem does not copy, so
// TTFData is held as long as pTTFFont exists and dropped when the font cannot be opened.
void SFontElem::OpenTrueType(SDL_RWops* stream, int size) {
    auto bytes = std::make_shared<std::vector<unsigned char>>();
    const bool whole = ReadFont(stream, *bytes);
    SDL_RWclose(stream);
    if (!whole) return;
    // operator[] makes an empty entry for a new name, and locking it gives null.
    std::weak_ptr<const std::vector<unsigned char>>& known = CheckedFonts[FileName.c_str()];
    std::shared_ptr<const std::vector<unsigned char>> same = known.lock();
    // The file may have changed since it was checked, so only identical bytes skip the check.
    if (same && *same == *bytes) {
        TTFData = same;
    } else if (FontHeader::Leer(bytes->data(), bytes->size()) == FontHeader::ACEPTADA) {
        TTFData = bytes;
        known = TTFData;
    } else {
        return;
    }
    SDL_RWops* checked = SDL_RWFromConstMem(TTFData->data(), (int)TTFData->size());
    if (checked) pTTFFont = TTF_OpenFontRW(checked, 1, size);  // the font owns the stream, also on failure
    if (!pTTFFont) TTFData.reset();
}

// TTFData is a member, released only after this body, so the font's memory outlives TTF_CloseFont.
SFontElem::~SFontElem() {
    if (pTTFFont) TTF_CloseFont(pTTFFont);
    CloseBitmapFont(pBitmapFont);
}

void SFontElem::SetStyle(bool bold, bool italic) {
    if (!pTTFFont) return;
    // Style is also part of the layout and line cache keys; it stays 0 for bitmap fonts, which
    // this leaves untouched.
    Style = (bold ? TTF_STYLE_BOLD : 0) | (italic ? TTF_STYLE_ITALIC : 0);
    TTF_SetFontStyle(pTTFFont, Style);
}

int SFontElem::TextWidth(const char* text) {
    if (pTTFFont) {
        int w = 0, h = 0;
        // A text that SDL_ttf fails to measure counts as 0 wide.
        return TTF_SizeText(pTTFFont, text, &w, &h) == 0 ? w : 0;
    }
    return BitmapTextSize(pBitmapFont, text).w;
}

int SFontElem::LineStep() {
    // The step between line tops, smaller than the full height; LineDepth returns the difference,
    // which is 2 for every bitmap font.
    if (pTTFFont) return TTF_FontLineSkip(pTTFFont) - 5;
    return BitmapTextSize(pBitmapFont, "H").h - 2;
}

int SFontElem::LineHeight() {
    if (pTTFFont) return TTF_FontHeight(pTTFFont);
    return BitmapTextSize(pBitmapFont, "H").h;
}

SDL_Surface* SFontElem::Render(const char* text, SDL_Color color) {
    // Bitmap fonts and empty texts render nothing here; DrawLine draws bitmap text itself.
    if (!pTTFFont || !*text) return nullptr;
    if (!BlendedLine::Cabe(pTTFFont, Size, text, Glifos)) {
        // The warning is given once per font element, however many lines are held back.
        if (!LineaRetenidaAvisada)
            Log(LOG_WARNING, "font file %s: the line \"%s\" is not drawn: a glyph of it reaches outside the line",
                FileName.c_str(), text);
        LineaRetenidaAvisada = true;
        return nullptr;
    }
    return TTF_RenderText_Blended(pTTFFont, text, color);
}

// ---------------------------------------------------------------------------------------------

SFontElem* CSDLRaster::FindFont(unsigned handle) const {
    // A handle is the table index with FONT_TAG set; untagged handles and free slots give null.
    if (!(handle & FONT_TAG)) return nullptr;
    int index = (int)(handle & INDEX_MASK);
    return FontVector.Is(index) ? FontVector.Lista[index] : nullptr;
}

// Matches file name, size, bold and italic only. The extras from the spec are not compared, so a
// second request for the same file and size gets the first element, with the first element's
// extras.
int CSDLRaster::FindFontEntry(const std::string& fileName, const RASTER_SFontData& data) const {
    for (int i = 0; i < FontVector.Count; i++) {
        if (!FontVector.Is(i)) continue;
        const SFontElem& font = FontVector[i];
        if (font.FileName == fileName.c_str() && font.Size == data.Size && font.IndBold == data.IndBold &&
            font.IndItalic == data.IndItalic)
            return i;
    }
    return -1;
}

bool CSDLRaster::CreateFontFromFile(const char* spec, unsigned& handle, RASTER_SFontData& data) {
    SFontSpec parsed = ParseFontSpec(spec);
    // Cleared first, so every failure leaves handle 0.
    handle = 0;
    int existing = FindFontEntry(parsed.FileName, data);
    if (existing >= 0) {
        // Reuse adds a reference: each successful call needs its own Delete_Font before the
        // element is freed.
        FontVector[existing].NumRefs++;
        handle = (unsigned)existing | FONT_TAG;
        return true;
    }
    SDL_RWops* stream = OpenResource(parsed.FileName.c_str());
    if (!stream) return false;
    SFontElem* font = new SFontElem(stream, data.Size, data.IndBold, data.IndItalic, parsed.FileName.c_str(),
                                    parsed.ExtraAdvance, parsed.ExtraHeight);
    // An element that IsOpen rejects is deleted, not kept in the table.
    if (!font->IsOpen()) {
        delete font;
        return false;
    }
    handle = (unsigned)FontVector.Add(font) | FONT_TAG;
    return true;
}

bool CSDLRaster::CreateFontFromFile(const char* spec, unsigned& handle, RASTER_SFontData& data,
                                    const SOrigenLog& origen, const char* sinElla) {
    if (CreateFontFromFile(spec, handle, data)) return true;
    const std::string fichero = ParseFontSpec(spec).FileName;
    // Warns only for a named file, from an origin that is not silenced, and when
    // PrimerAvisoDeRecurso reports a first warning for that file; sinElla, when given, is appended
    // after "; ".
    if (fichero.empty() || origen.EsSilencio() || !PrimerAvisoDeRecurso(fichero.c_str())) return false;
    LogDesde(LOG_WARNING, origen, "font file %s not found or not a font%s%s", NombreDeRecursoEn(fichero.c_str()),
             sinElla ? "; " : "", sinElla ? sinElla : "");
    return false;
}

bool CSDLRaster::Delete_Font(unsigned handle) {
    SFontElem* font = FindFont(handle);
    if (!font) return false;
    // At the last reference the element's cached lines and layouts are forgotten by serial before
    // its slot is freed; while references remain, only the count drops and true is still returned.
    if (--font->NumRefs <= 0) {
        TextLines.Forget(font->Serial);
        TextLayouts.Forget(font->Serial);
        FontVector.Delete((int)(handle & INDEX_MASK));
    }
    return true;
}

namespace {

// Block arithmetic is wide: many lines of a tall bitmap font go past the int range.
int ClampToInt(long long value) { return value < INT_MIN ? INT_MIN : value > INT_MAX ? INT_MAX : (int)value; }

// Example: Y 100, Height 50 and a block of 30, centred, give 100 + 25 - 15 = 110. Bottom alignment
// also lifts the block by the font's extra height.
long long FirstLineY(const RASTER_SBlitTextData& data, long long blockHeight, int extraHeight) {
    switch (data.AlingV) {
        case BLITTEXT_ALING::CENTER: return (long long)data.Y + data.Height / 2 - blockHeight / 2;
        case BLITTEXT_ALING::BOTTOM: return (long long)data.Y + data.Height - blockHeight - extraHeight;
        default: return data.Y;
    }
}

// A line never starts left of the box.
int LineX(const RASTER_SBlitTextData& data, int lineWidth) {
    // Example: X 10, Width 200 and a 300-wide centred line give 10 + 100 - 150 = -40, which is
    // moved back to 10, so a line wider than the box overflows only to the right.
    long long x = data.X;
    if (data.AlingH == BLITTEXT_ALING::CENTER)
        x = (long long)data.X + data.Width / 2 - lineWidth / 2;
    else if (data.AlingH == BLITTEXT_ALING::RIGHT)
        x = (long long)data.X + data.Width - lineWidth;
    return x > data.X ? ClampToInt(x) : data.X;
}

}  // namespace

void CSDLRaster::ForgetTexts() {
    TextLines.Clear();
    TextLayouts.Clear();
}

// Layouts of TrueType texts are kept. Bitmap fonts are laid out afresh: measuring a text without
// glyphs gives the width left by the text measured before it.
const STextLines& CSDLRaster::LayOut(SFontElem& font, const RASTER_SBlitTextData& data) {
    const char* text = data.Texto.c_str();
    // Only TrueType layouts are cached, and only while the layout cache can hold any.
    const bool keep = font.pTTFFont && TextLayouts.GetMaxCount() > 0;
    const STextKey key = {font.Serial, font.Style, (Uint32)data.Width, text, strlen(text)};
    if (keep)
        if (const STextLines* kept = TextLayouts.Find(key)) return *kept;
    // Lines are broken at data.Width using the font's current widths, so the style must already be
    // set.
    TextLayout.Layout(text, data.Width, [&font](const char* line) { return font.TextWidth(line); });
    FreshLines.Lines.clear();
    for (int i = 0; i < TextLayout.NumLines(); i++)
        FreshLines.Lines.push_back({TextLayout.LineStart(i), TextLayout.LineLength(i), TextLayout.LineWidth(i)});
    if (keep) {
        // Add takes a copy, so FreshLines stays whole; when Add refuses, FreshLines itself is
        // returned, and that reference holds only until the next LayOut refills it.
        STextLines copy = FreshLines;
        if (const STextLines* kept = TextLayouts.Add(key, std::move(copy))) return *kept;
    }
    return FreshLines;
}

// A TrueType line is rendered once and drawn from the cache afterwards, blended like any image.
void CSDLRaster::DrawLine(SFontElem& font, const char* text, size_t length, int x, int y, SDL_Color color) {
    if (!pScreen || length == 0) return;
    if (font.pBitmapFont) {
        // The span is not NUL-terminated within the text, so it is copied to LineScratch first.
        LineScratch.assign(text, length);
        BitmapTextOut(pScreen, font.pBitmapFont, LineScratch.c_str(), x, y);  // bitmap fonts have their own colours
        return;
    }
    if (!font.pTTFFont) return;
    // Style and colour variant are part of the key, so a line rendered bold or in another colour
    // variant is not taken from a plain one.
    const STextKey key = {font.Serial, font.Style, ColourVariant(color), text, length};
    const SRenderedLine* kept = TextLines.Find(key);
    SRenderedLine fresh;
    if (!kept) {
        LineScratch.assign(text, length);
        fresh = SRenderedLine(font.Render(LineScratch.c_str(), color));
        kept = TextLines.Add(key, std::move(fresh));  // refused, it stays fresh and goes with it
    }
    // A line that Render refused or failed to make has no surface and draws nothing.
    SDL_Surface* line = kept ? kept->Surface : fresh.Surface;
    if (line) BlitToScreen(line, nullptr, nullptr, 0, 0, line->w, line->h, x, y);
}

int CSDLRaster::BlitText(unsigned fontHandle, const RASTER_SBlitTextData& data, bool draw) {
    // While paused nothing is laid out or drawn, and a fixed 10 is returned.
    if (IndPausa) return 10;
    SFontElem* font = FindFont(fontHandle);
    if (!font) return 0;
    // The style is set before layout because the widths and the layout cache key depend on it.
    font->SetStyle(data.IndBold, data.IndItalic);
    const STextLines& layout = LayOut(*font, data);

    const int lines = (int)layout.Lines.size();
    const int step = font->LineStep();
    // Kept in long long: many lines of a tall font can pass the int range, and ClampToInt bounds
    // the results.
    const long long blockHeight = (long long)lines * step;
    if (draw) {
        const char* text = data.Texto.c_str();
        long long y = FirstLineY(data, blockHeight, font->ExtraHeight);
        for (const STextLines::SSpan& line : layout.Lines) {
            DrawLine(*font, text + line.Start, line.Length, LineX(data, line.Width), ClampToInt(y), data.Color);
            y += step;
        }
    }
    // The height is measured even when draw is false; for example, 3 lines at step 20 with
    // ExtraHeight 4 return 56.
    return ClampToInt(blockHeight - font->ExtraHeight);
}

int CSDLRaster::LineDepth(unsigned fontHandle) const {
    SFontElem* font = FindFont(fontHandle);
    return font ? font->LineHeight() - font->LineStep() : 0;
}
