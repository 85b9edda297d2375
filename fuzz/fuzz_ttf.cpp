// Arbitrary bytes as a TrueType font, used the way every font of a game is: through the resource
// manager, the header check and the font library, at a few sizes; texts are laid out (measured
// glyph by glyph, one line step apart) and drawn on the screen in every style, then the font is
// closed.
#include <SDL/SDL.h>

#include <cstdint>
#include <fstream>
#include <string>

#include "FontHeader.h"
#include "SDLRaster.h"

#include "FuzzSupport.h"

namespace {

// Every Latin-1 character from the blank on, in lines of 32.
std::string TodoLatin1() {
    std::string text;
    for (int c = 32; c < 256; c++) text += (char)(c % 32 == 31 ? ' ' : c);
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz::SEntorno* entorno = new fuzz::SEntorno("fuzz_ttf", false);
    static const std::string latin1 = TodoLatin1();
    {
        std::ofstream out(entorno->Dir / "resources" / "es" / "f.ttf", std::ios::binary | std::ios::trunc);
        out.write((const char*)data, (std::streamsize)size);
    }
    CSDLRaster* raster = entorno->Raster;
    raster->ForgetMissingFiles();
    const bool aceptada = FontHeader::Leer(data, size) == FontHeader::ACEPTADA;
    for (int puntos : {7, 20, 60}) {
        RASTER_SFontData fuente;
        fuente.Size = puntos;
        unsigned handle = 0;
        if (!raster->CreateFontFromFile("f.ttf", handle, fuente)) continue;
        fuzz::Check(aceptada);
        for (int estilo = 0; estilo < 4; estilo++) {
            RASTER_SBlitTextData d;
            d.X = 10;
            d.Y = 10;
            d.Width = 700;
            d.Height = 500;
            d.IndBold = estilo & 1;
            d.IndItalic = estilo & 2;
            d.Color = {255, 255, 255, 0};
            d.AlingH = BLITTEXT_ALING::CENTER;
            d.AlingV = BLITTEXT_ALING::BOTTOM;
            for (const char* texto : {"He He He He He He He He He He", "AVAT Tj fj W. y,", latin1.c_str()}) {
                d.Texto = texto;
                raster->BlitText(handle, d, true);
            }
        }
        raster->Delete_Font(handle);
    }
    return 0;
}
