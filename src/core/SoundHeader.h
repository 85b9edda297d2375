// What a sound file declares, read from its bytes before the mixer sees them. The mixer picks its
// loader by content and trusts the declared channels and rate: its format conversion loops for
// good on 0 of either, and overruns on rates far from its own. So only PCM WAV (8 or 16 bits) and
// Ogg Vorbis reach it, with a channel count and a rate that the conversion handles, and a size
// whose conversion fits in memory.
#pragma once

#include <cstddef>
#include <cstdint>

namespace SoundHeader {

constexpr long MinRate = 2000;
constexpr long MaxRate = 192000;
// The largest sound file read, and the largest sound once converted to the mixer's format.
constexpr size_t MaxFileBytes = 128u << 20;
constexpr unsigned long long MaxConvertedBytes = 256ull << 20;

struct SFormato {
    bool Leido = false;    // a PCM WAV or Ogg Vorbis file whose header reads whole
    uint16_t Muestra = 0;  // SDL audio format of its samples
    long Canales = 0;
    long Frecuencia = 0;
    // Bytes of samples as the mixer's loader decodes them, before conversion (at most).
    unsigned long long Decodificados = 0;
};

SFormato Leer(const unsigned char* data, size_t size);

// The mixer's output format, as Mix_QuerySpec gives it.
struct SMezclador {
    int Frecuencia = 0;
    uint16_t Muestra = 0;
    int Canales = 0;
};

// True when the mixer may load it: channels 1, 2, 4 or 6, a rate from MinRate to MaxRate and
// within 16 times of the mixer's (the conversion's filter table holds only so many steps), and a
// converted size up to MaxConvertedBytes.
bool Aceptable(const SFormato& formato, const SMezclador& mezclador);

}  // namespace SoundHeader
