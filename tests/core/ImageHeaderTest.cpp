/*
 * Checks ImageHeader::Leer, which reads the width and height a picture declares in its first
 * bytes. It returns a verdict: accepted, too big beyond 4096 pixels a side, damaged for a short or
 * inconsistent header, or unsupported for anything other than PNG or BMP. Helpers build minimal
 * PNG, BMP and core-header BMP files byte by byte. A table of cases runs each one through Leer,
 * and a second test checks the English reason Motivo writes into a caller's buffer.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ImageHeader.h"

namespace {

using namespace ImageHeader;

// Stores the low bytes of value in little-endian order, the order BMP fields use. bytes is 2 or 4
// here, and s must already be long enough.
void PutLE(std::string& s, size_t at, unsigned long value, int bytes) {
    for (int i = 0; i < bytes; i++) s[at + i] = (char)(value >> (8 * i) & 0xFF);
}
// Stores 4 bytes in big-endian order, the order PNG uses for the IHDR width and height.
void PutBE(std::string& s, size_t at, unsigned long value) {
    for (int i = 0; i < 4; i++) s[at + i] = (char)(value >> (8 * (3 - i)) & 0xFF);
}

// Builds the 8 signature bytes, then the IHDR length and type, then 13 zeroed data bytes. Width
// lands at 16 and height at 20, which is 8 + 4 + 4 bytes in. The 29 bytes have no CRC, yet valid
// sizes are expected to pass.
std::string Png(unsigned long w, unsigned long h) {
    std::string s("\x89PNG\r\n\x1A\n", 8);
    s += std::string("\0\0\0\x0DIHDR", 8) + std::string(13, '\0');
    PutBE(s, 16, w);
    PutBE(s, 20, h);
    return s;
}

// A BMP with the 40-byte info header.
std::string Bmp(long w, long h, unsigned bits = 24, unsigned long compression = 0, unsigned long colours = 0) {
    // Writes a 14-byte file header and a 40-byte info header. Fields go at these offsets: data
    // offset 54 at 10, header size 40 at 14, width and height at 18 and 22, one plane at 26, bit
    // count at 28, compression at 30 and colours used at 46. A negative size is stored as its low
    // 32 two's-complement bits.
    std::string s(54, '\0');
    s[0] = 'B';
    s[1] = 'M';
    PutLE(s, 10, 54, 4);
    PutLE(s, 14, 40, 4);
    PutLE(s, 18, (unsigned long)w, 4);
    PutLE(s, 22, (unsigned long)h, 4);
    PutLE(s, 26, 1, 2);
    PutLE(s, 28, bits, 2);
    PutLE(s, 30, compression, 4);
    PutLE(s, 46, colours, 4);
    return s;
}

// The 12-byte core header holds width and height as 16-bit values at 18 and 20, so 65535 is the
// largest side it can declare.
std::string CoreBmp(unsigned w, unsigned h, unsigned bits) {
    std::string s(26, '\0');
    s[0] = 'B';
    s[1] = 'M';
    PutLE(s, 14, 12, 4);
    PutLE(s, 18, w, 2);
    PutLE(s, 20, h, 2);
    PutLE(s, 22, 1, 2);
    PutLE(s, 24, bits, 2);
    return s;
}

// A zero Ancho tells the loop to skip the size check, for cases that fail before any size is
// known.
struct Case {
    const char* Name;
    std::string Bytes;
    EVeredicto Veredicto;
    long long Ancho = 0, Alto = 0;
};

TEST(ImageHeaderTest, ReadsTheDeclaredSizeAndRefusesWhatTheDecoderWouldTrust) {
    const std::string gif = "GIF89a\xFF\xFF\xFF\xFF\x80\0\0";
    // Sides are checked separately: 4096 by 4096 passes, and one more pixel either way is too big.
    // A negative BMP height reports its absolute value, so INT_MIN gives 2147483648, while a
    // negative width is damaged. The bit count must suit the compression: RLE8 needs 8 bits and
    // RLE4 needs 4. A palette may list no more colours than the bit count allows, for example 256
    // at 8 bits or 2 at 1 bit.
    const std::vector<Case> cases = {
        {"png", Png(800, 600), ACEPTADA, 800, 600},
        {"png at the limit", Png(4096, 4096), ACEPTADA, 4096, 4096},
        {"png one pixel wider", Png(4097, 1), DEMASIADO_GRANDE, 4097, 1},
        {"png one pixel taller", Png(1, 4097), DEMASIADO_GRANDE, 1, 4097},
        {"png huge", Png(0xFFFFFFFF, 0xFFFFFFFF), DEMASIADO_GRANDE, 0xFFFFFFFFll, 0xFFFFFFFFll},
        {"png empty", Png(0, 10), DANADA, 0, 10},
        {"png cut short", Png(10, 10).substr(0, 20), DANADA},
        {"png without IHDR first", Png(10, 10).replace(12, 4, "IDAT"), DANADA},
        {"bmp", Bmp(121, 73), ACEPTADA, 121, 73},
        {"bmp top down", Bmp(121, -73), ACEPTADA, 121, 73},
        {"bmp 8 bits, 256 colours", Bmp(4, 4, 8, 0, 256), ACEPTADA, 4, 4},
        {"bmp 8 bits, 257 colours", Bmp(4, 4, 8, 0, 257), DANADA, 4, 4},
        {"bmp 1 bit, 3 colours", Bmp(4, 4, 1, 0, 3), DANADA, 4, 4},
        {"bmp rle8", Bmp(4, 4, 8, 1), ACEPTADA, 4, 4},
        {"bmp rle8 at 24 bits", Bmp(4, 4, 24, 1), DANADA, 4, 4},
        {"bmp rle4", Bmp(4, 4, 4, 2), ACEPTADA, 4, 4},
        {"bmp rle4 at 8 bits", Bmp(4, 4, 8, 2), DANADA, 4, 4},
        {"bmp bit fields", Bmp(4, 4, 32, 3), ACEPTADA, 4, 4},
        {"bmp jpeg inside", Bmp(4, 4, 24, 4), DANADA, 4, 4},
        {"bmp 0x8001 bits", Bmp(4, 3, 0x8001), DANADA, 4, 3},
        {"bmp 0 bits", Bmp(4, 3, 0), DANADA, 4, 3},
        {"bmp huge", Bmp(10000, 10000), DEMASIADO_GRANDE, 10000, 10000},
        {"bmp at the limit, top down", Bmp(4096, -4096), ACEPTADA, 4096, 4096},
        {"bmp one pixel taller, top down", Bmp(4096, -4097), DEMASIADO_GRANDE, 4096, 4097},
        {"bmp negative width", Bmp(-4, 4), DANADA, -4, 4},
        {"bmp height of INT_MIN", Bmp(4, -2147483647 - 1), DEMASIADO_GRANDE, 4, 2147483648ll},
        {"bmp info header past the end", Bmp(4, 4).substr(0, 40), DANADA},
        {"bmp info header of 20 bytes", Bmp(4, 4).replace(14, 1, "\x14"), DANADA},
        {"bmp core header", CoreBmp(300, 200, 8), ACEPTADA, 300, 200},
        {"bmp core header huge", CoreBmp(65535, 65535, 24), DEMASIADO_GRANDE, 65535, 65535},
        {"bmp core header cut short", CoreBmp(3, 3, 8).substr(0, 22), DANADA},
        {"two bytes BM", "BM", DANADA},
        {"gif", gif, NO_SOPORTADA},
        {"xpm", "/* XPM */\nstatic char *p[] = {\n\"30000 30000 1 1\",\n", NO_SOPORTADA},
        {"jpeg", "\xFF\xD8\xFF\xE0", NO_SOPORTADA},
        {"pcx", std::string("\x0A\x05\x01\x08", 4), NO_SOPORTADA},
        {"ppm", "P6\n65535 65535\n255\n", NO_SOPORTADA},
        {"ico", std::string("\0\0\1\0\1\0", 6), NO_SOPORTADA},
        {"cur", std::string("\0\0\2\0\1\0", 6), NO_SOPORTADA},
        {"lbm", std::string("FORM\0\0\0\x04PBM ", 12), NO_SOPORTADA},
        {"tif", std::string("II*\0", 4), NO_SOPORTADA},
        {"xcf", "gimp xcf file", NO_SOPORTADA},
        {"xv", "P7 332\n", NO_SOPORTADA},
        {"webp", std::string("RIFF\x0C\0\0\0WEBPVP8 ", 16), NO_SOPORTADA},
        {"tga (the library knows it by name only)", std::string("\0\0\2\0\0\0\0\0\0\0\0\0\xFF\xFF\xFF\xFF", 16),
         NO_SOPORTADA},
        {"empty", "", NO_SOPORTADA},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::vector<unsigned char> file(c.Bytes.begin(), c.Bytes.end());  // a read past its end is an error
        SCabecera h = Leer(file.data(), file.size());
        EXPECT_EQ(h.Veredicto, c.Veredicto);
        // Sizes are compared only for recognised formats and only when the case gives a width.
        if (c.Veredicto != NO_SOPORTADA && c.Ancho) {
            EXPECT_EQ(h.Ancho, c.Ancho);
            EXPECT_EQ(h.Alto, c.Alto);
        }
    }
}

TEST(ImageHeaderTest, ReasonsNameTheFormatAndTheLimit) {
    char buffer[160];
    SCabecera h;
    // A default SCabecera gives the unsupported-picture reason.
    EXPECT_STREQ(Motivo(h, buffer, sizeof buffer), "is not a supported picture (PNG or BMP)");
    // 65535 fits the 32-bit PNG fields, so the reason shows both declared sides and the limit.
    std::string png = Png(65535, 65535);
    h = Leer((const unsigned char*)png.data(), png.size());
    EXPECT_STREQ(Motivo(h, buffer, sizeof buffer),
                 "declares 65535x65535 pixels, more than the 4096 a side a picture may have");
    // No BMP uses a bit count of 7, so the header is damaged.
    std::string bmp = Bmp(4, 4, 7);
    h = Leer((const unsigned char*)bmp.data(), bmp.size());
    EXPECT_STREQ(Motivo(h, buffer, sizeof buffer), "is a damaged BMP picture");
}

}  // namespace
