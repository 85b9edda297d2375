// What a sound file declares, read from its bytes before they are decoded, and how its samples
// reach the mixer's format. SDL's format conversion loops for good on 0 channels or 0 Hz and
// overruns on rates far from the mixer's; it changes rates only by powers of two. So only PCM WAV
// (8 or 16 bits) and Ogg Vorbis are decoded, with a channel count and a rate that the conversion
// handles, and a size whose conversion fits in memory; other rates go through the resampler.
#pragma once

#include <SDL/SDL_audio.h>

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
    bool Vorbis = false;   // Ogg Vorbis, else PCM WAV
    uint16_t Muestra = 0;  // SDL audio format of its samples
    long Canales = 0;
    long Frecuencia = 0;
    // Bytes of samples before conversion: those of a WAV's data chunk; those an Ogg's granule
    // positions promise, which its decoding may not keep.
    unsigned long long Decodificados = 0;
    size_t Inicio = 0;  // where a WAV's samples begin in the file
};

SFormato Leer(const unsigned char* data, size_t size);

inline unsigned BytesPorMuestra(uint16_t muestra) { return (muestra & 0xFF) / 8; }

// The mixer's output format, as Mix_QuerySpec gives it.
struct SMezclador {
    int Frecuencia = 0;
    uint16_t Muestra = 0;
    int Canales = 0;
};

// The steps from the decoded samples to the mixer's format. Where the rates are equal or a power
// of two apart, SDL's conversion does it all (`Antes`). Otherwise `Antes` converts the samples to
// 16 bits and at most the mixer's channels at the file's rate, the resampler takes them to the
// mixer's rate, and `Despues` converts them to the mixer's samples and channels.
struct SConversion {
    bool Remuestreo = false;
    int CanalesRemuestreo = 0;
    SDL_AudioCVT Antes{}, Despues{};
};

// False when SDL cannot convert between the formats.
bool Planear(const SFormato& formato, const SMezclador& mezclador, SConversion& conversion);

// The most memory that converting `bytes` decoded bytes holds at once.
unsigned long long Ocupacion(const SConversion& conversion, const SFormato& formato, const SMezclador& mezclador,
                             unsigned long long bytes);

// Frames the resampler may give for `frames` at the file's rate: a few more than the ratio.
unsigned long long FramesRemuestreados(const SFormato& formato, const SMezclador& mezclador,
                                       unsigned long long frames);

// True when the sound may be decoded for the mixer: channels 1, 2, 4 or 6, a rate from MinRate
// to MaxRate and within 16 times of the mixer's (SDL's conversion holds only so many steps), and
// a conversion of what the header declares that holds at most MaxConvertedBytes.
bool Aceptable(const SFormato& formato, const SMezclador& mezclador);

}  // namespace SoundHeader
