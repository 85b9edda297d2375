#include "SoundHeader.h"

#include <SDL/SDL_audio.h>

#include <cstring>

#include "Bytes.h"

namespace SoundHeader {

namespace {

using Bytes::LE16;
using Bytes::LE32;
bool Es(const unsigned char* p, const char* magia) { return memcmp(p, magia, 4) == 0; }

// A chunk's 8-byte header at pos, and its body whole within the file.
bool Trozo(const unsigned char* d, size_t size, size_t& pos, const unsigned char*& magia, size_t& largo) {
    if (size - pos < 8) return false;
    magia = d + pos;
    unsigned long declarado = LE32(d + pos + 4);
    if (declarado > size - pos - 8) return false;
    largo = declarado;
    pos += 8 + largo;  // the library pads no odd chunk
    return true;
}

// As the library's WAV loader walks it: "fact" and "LIST" chunks, then "fmt ", then chunks up
// to "data", each read whole into memory.
SFormato LeerWAV(const unsigned char* d, size_t size) {
    SFormato f;
    if (size < 12) return f;
    size_t pos;
    if (Es(d + 4, "WAVE"))
        pos = 8;  // the library takes this form whatever the first word
    else if (Es(d, "RIFF") && Es(d + 8, "WAVE"))
        pos = 12;
    else
        return f;
    const unsigned char* magia = nullptr;
    size_t largo = 0;
    do {
        if (!Trozo(d, size, pos, magia, largo)) return f;
    } while (Es(magia, "fact") || Es(magia, "LIST"));
    if (!Es(magia, "fmt ") || largo < 16) return f;
    const unsigned char* fmt = magia + 8;
    const unsigned bits = LE16(fmt + 14);
    if (LE16(fmt) != 1 || (bits != 8 && bits != 16)) return f;  // PCM only: its decoders trust more
    do {
        if (!Trozo(d, size, pos, magia, largo)) return f;
    } while (!Es(magia, "data"));
    f.Leido = true;
    f.Muestra = bits == 8 ? AUDIO_U8 : AUDIO_S16LSB;
    f.Canales = LE16(fmt + 2);
    f.Frecuencia = (long)LE32(fmt + 4);
    f.Decodificados = largo;
    return f;
}

// The first page holds the identification header. The loader takes the length to decode from
// the granule positions, reading pages from wherever it finds "OggS"; so every such place is
// asked, and they must all name the one stream and stay below what memory takes.
SFormato LeerOgg(const unsigned char* d, size_t size) {
    SFormato f;
    if (size < 27 || d[4] != 0) return f;
    const size_t cuerpo = 27 + (size_t)d[26];
    if (cuerpo > size) return f;
    size_t largoCuerpo = 0;
    for (size_t i = 27; i < cuerpo; i++) largoCuerpo += d[i];
    if (largoCuerpo < 16 || largoCuerpo > size - cuerpo) return f;
    const unsigned char* id = d + cuerpo;
    if (id[0] != 1 || memcmp(id + 1, "vorbis", 6) != 0 || LE32(id + 7) != 0) return f;
    const long canales = id[11];
    const long frecuencia = (long)LE32(id + 12);
    if (canales < 1) return f;
    const unsigned long serie = LE32(d + 14);
    const unsigned long long maxGranulo = MaxConvertedBytes / 2 / (unsigned long long)canales;
    unsigned long long granuloMayor = 0;
    for (size_t i = 0; i + 27 <= size; i++) {
        if (!Es(d + i, "OggS")) continue;
        const unsigned long long granulo = Bytes::LE64(d + i + 6);
        if (LE32(d + i + 14) != serie) return f;
        if (granulo == ~0ull) continue;  // no packet ends on the page
        if (granulo > maxGranulo) return f;
        if (granulo > granuloMayor) granuloMayor = granulo;
    }
    f.Leido = true;
    f.Muestra = AUDIO_S16LSB;
    f.Canales = canales;
    f.Frecuencia = frecuencia;
    f.Decodificados = granuloMayor * 2 * (unsigned long long)canales;
    return f;
}

}  // namespace

SFormato Leer(const unsigned char* data, size_t size) {
    if (size < 4) return SFormato();
    if (Es(data, "RIFF") || Es(data, "WAVE")) return LeerWAV(data, size);
    if (Es(data, "OggS")) return LeerOgg(data, size);
    return SFormato();  // AIFF, 8SVX and VOC among others: their loaders trust more still
}

bool Aceptable(const SFormato& f, const SMezclador& m) {
    if (!f.Leido || f.Decodificados > MaxConvertedBytes) return false;
    if (f.Canales != 1 && f.Canales != 2 && f.Canales != 4 && f.Canales != 6) return false;
    if (f.Frecuencia < MinRate || f.Frecuencia > MaxRate) return false;
    if (m.Frecuencia < 1 || m.Canales < 1 || m.Canales > 2) return false;
    const long alta = f.Frecuencia > m.Frecuencia ? f.Frecuencia : m.Frecuencia;
    const long baja = f.Frecuencia > m.Frecuencia ? m.Frecuencia : f.Frecuencia;
    if (alta > 16 * baja) return false;
    if (f.Muestra == m.Muestra && f.Canales == m.Canales && f.Frecuencia == m.Frecuencia) return true;
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, f.Muestra, (Uint8)f.Canales, (int)f.Frecuencia, m.Muestra, (Uint8)m.Canales,
                          m.Frecuencia) < 0)
        return false;
    return cvt.len_mult > 0 && f.Decodificados * (unsigned long long)cvt.len_mult <= MaxConvertedBytes;
}

}  // namespace SoundHeader
