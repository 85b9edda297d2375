#include "OggPages.h"

#include <cstring>

#include "Bytes.h"

namespace {

constexpr uint32_t Polinomio = 0x04C11DB7;
// 27 header bytes, 255 lacing values of 255 bytes each.
constexpr size_t MaxPagina = 27 + 255 + 255 * 255;

// A checksum is the remainder of the bytes as a polynomial over GF(2), times x^32, modulo the
// generator; bit k holds the coefficient of x^k. The checksum of A then B is that of A times
// x^(8 |B|) plus that of B, which lets a page's checksum come from prefixes of the file.
uint32_t Producto(uint32_t a, uint32_t b) {
    uint32_t r = 0;
    for (int i = 31; i >= 0; i--) {
        r = (r << 1) ^ (Polinomio & (0u - (r >> 31)));
        r ^= a & (0u - (b >> i & 1));
    }
    return r;
}

struct STablas {
    uint32_t Byte[256];              // a byte's step, as the Ogg library's table
    uint32_t Lejos[256];             // a byte's step carried on by 26 zero bytes
    std::vector<uint32_t> Potencia;  // x^(8 n) for every n a page may need
    STablas() : Potencia(MaxPagina + 1) {
        for (uint32_t i = 0; i < 256; i++) {
            uint32_t r = i << 24;
            for (int k = 0; k < 8; k++) r = (r << 1) ^ (Polinomio & (0u - (r >> 31)));
            Byte[i] = r;
        }
        Potencia[0] = 1;
        for (size_t n = 1; n < Potencia.size(); n++) Potencia[n] = Paso(Potencia[n - 1], 0);
        for (int i = 0; i < 256; i++) Lejos[i] = Producto(Byte[i], Potencia[26]);
    }
    uint32_t Paso(uint32_t crc, unsigned char byte) const { return crc << 8 ^ Byte[(crc >> 24) ^ byte]; }
};

const STablas& Tablas() {
    static const STablas tablas;
    return tablas;
}

size_t TamanoAnillo(size_t size) {
    size_t n = 1;
    while (n <= size && n <= MaxPagina) n <<= 1;
    return n;
}

}  // namespace

COggPaginas::COggPaginas(const unsigned char* data, size_t size)
    : Datos(data), Size(size), Anillo(TamanoAnillo(size)) {
    Anillo[0] = SPrefijo{0, 0, 0};
    Calculados = 1;
}

// Positions are asked in an order that never goes back more than a page from the furthest one
// asked, and the ring holds more than a page.
COggPaginas::SPrefijo COggPaginas::Prefijo(size_t posicion) {
    const size_t mascara = Anillo.size() - 1;
    const STablas& t = Tablas();
    for (; Calculados <= posicion; Calculados++) {
        const SPrefijo& antes = Anillo[(Calculados - 1) & mascara];
        const unsigned char byte = Datos[Calculados - 1];
        Anillo[Calculados & mascara] =
            SPrefijo{t.Paso(antes.Crc, byte), t.Paso(antes.Crc26, 0) ^ t.Lejos[byte], antes.Suma + byte};
    }
    return Anillo[posicion & mascara];
}

bool COggPaginas::EsPagina(size_t q) {
    const unsigned char* d = Datos + q;
    const size_t resto = Size - q;
    if (resto < 27 || memcmp(d, "OggS", 4) != 0) return false;
    const size_t cabecera = 27 + (size_t)d[26];
    if (cabecera > resto) return false;
    const size_t cuerpo = (uint32_t)(Prefijo(q + cabecera).Suma - Prefijo(q + 27).Suma);
    if (cuerpo > resto - cabecera) return false;
    // The page's checksum with its checksum field zeroed: the file's prefix up to its end, less
    // the prefix up to its start and the field's own share, each carried to the page's end.
    const STablas& t = Tablas();
    uint32_t campo = 0;
    for (size_t i = 22; i < 26; i++) campo = t.Paso(campo, d[i]);
    const size_t fin = q + cabecera + cuerpo;
    const uint32_t crc = Producto(Prefijo(q).Crc26 ^ campo, t.Potencia[fin - q - 26]) ^ Prefijo(fin).Crc;
    if (crc != Bytes::LE32(d + 22)) return false;
    BytesCabecera = cabecera;
    BytesCuerpo = cuerpo;
    return true;
}

bool COggPaginas::Siguiente() {
    while (Proximo < Size) {
        const void* o = memchr(Datos + Proximo, 'O', Size - Proximo);
        if (!o) break;
        const size_t q = (size_t)((const unsigned char*)o - Datos);
        Proximo = q + 1;
        if (EsPagina(q)) {
            Inicio = q;
            return true;
        }
    }
    Proximo = Size;
    return false;
}
