/*
 * Sorts a picture's bytes by their leading signature into a verdict: PNG and BMP headers are read
 * for their declared size, BMP also for depth, compression and palette count, and anything else
 * stays unsupported. Each reader ends through Con or ConTamano, and ConTamano sends a side below 1
 * to DANADA and a side above MaxSide to DEMASIADO_GRANDE. Motivo turns a verdict into the text a
 * report appends.
 */
#include "ImageHeader.h"

#include <cstdio>
#include <cstring>

#include "Bytes.h"

namespace ImageHeader {

namespace {

using Bytes::BE32;
using Bytes::LE16;
using Bytes::LE32;

// Two's complement by hand: 0xFFFFFF9C gives 4294967196 - 4294967296 = -100.
long long SignedLE32(const unsigned char* p) {
    unsigned long v = LE32(p);
    return v & 0x80000000ul ? (long long)v - 0x100000000ll : (long long)v;
}

SCabecera Con(EVeredicto veredicto, const char* formato, long long ancho = 0, long long alto = 0) {
    SCabecera c;
    c.Veredicto = veredicto;
    c.Formato = formato;
    c.Ancho = ancho;
    c.Alto = alto;
    return c;
}

SCabecera ConTamano(const char* formato, long long ancho, long long alto) {
    if (ancho < 1 || alto < 1) return Con(DANADA, formato, ancho, alto);
    if (ancho > MaxSide || alto > MaxSide) return Con(DEMASIADO_GRANDE, formato, ancho, alto);
    return Con(ACEPTADA, formato, ancho, alto);
}

// The signature and the IHDR chunk, which must come first.
SCabecera LeerPNG(const unsigned char* d, size_t size) {
    static const unsigned char firma[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // Twenty-four bytes cover the signature, the chunk length (13 for IHDR), the chunk name and
    // the width and height at offsets 16 to 23.
    if (size < 24 || memcmp(d, firma, 8) != 0 || BE32(d + 8) != 13 || memcmp(d + 12, "IHDR", 4) != 0)
        return Con(DANADA, "PNG");
    return ConTamano("PNG", (long long)BE32(d + 16), (long long)BE32(d + 20));
}

// The decoder makes a surface of the declared size and depth, fills a palette of the declared
// number of colours (room for 1 << depth) and decodes the compressions it knows for the depth.
SCabecera LeerBMP(const unsigned char* d, size_t size) {
    if (size < 18) return Con(DANADA, "BMP");
    const unsigned long infoSize = LE32(d + 14);
    long long ancho, alto;
    unsigned bits;
    unsigned long compresion = 0, colores = 0;
    if (infoSize == 12) {
        // The 12-byte header keeps 16-bit width, height and depth, so depth ends at byte 25.
        if (size < 26) return Con(DANADA, "BMP");
        ancho = LE16(d + 18);
        alto = LE16(d + 20);
        bits = LE16(d + 24);
    } else {
        // With infoSize at least 40 and at most size - 14, size is at least 54, so the colour
        // count read at 46..49 stays inside the data; size >= 18 keeps size - 14 from wrapping.
        if (infoSize < 40 || infoSize > size - 14) return Con(DANADA, "BMP");
        ancho = SignedLE32(d + 18);
        alto = SignedLE32(d + 22);
        if (alto < 0) alto = -alto;  // rows top down
        bits = LE16(d + 28);
        compresion = LE32(d + 30);
        colores = LE32(d + 46);
    }
    const bool profundidad = bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
    const bool compresionConocida = compresion == 0 || (compresion == 1 && bits == 8) ||
                                    (compresion == 2 && bits == 4) || (compresion == 3 && (bits == 16 || bits == 32));
    // The palette test runs only up to 8 bits, so the shift is at most 8: an 8-bit picture may
    // declare up to 256 colours.
    const bool paleta = bits > 8 || colores <= (1ul << bits);
    if (!profundidad || !compresionConocida || !paleta) return Con(DANADA, "BMP", ancho, alto);
    return ConTamano("BMP", ancho, alto);
}

}  // namespace

SCabecera Leer(const unsigned char* data, size_t size) {
    // The library asks its format tests in a fixed order; none before these two matches them.
    if (size >= 4 && data[0] == 0x89 && memcmp(data + 1, "PNG", 3) == 0) return LeerPNG(data, size);
    if (size >= 2 && data[0] == 'B' && data[1] == 'M') return LeerBMP(data, size);
    // A default SCabecera is NO_SOPORTADA with no format and zero size.
    return SCabecera();
}

const char* Motivo(const SCabecera& c, char* buffer, size_t size) {
    switch (c.Veredicto) {
        case ACEPTADA:
            snprintf(buffer, size, "%s", "");
            break;
        case NO_SOPORTADA:
            snprintf(buffer, size, "is not a supported picture (PNG or BMP)");
            break;
        case DANADA:
            snprintf(buffer, size, "is a damaged %s picture", c.Formato);
            break;
        case DEMASIADO_GRANDE:
            snprintf(buffer, size, "declares %lldx%lld pixels, more than the %lld a side a picture may have", c.Ancho,
                     c.Alto, MaxSide);
            break;
    }
    return buffer;
}

}  // namespace ImageHeader
