#include "SoundHeader.h"

#include <SDL/SDL_audio.h>

#include <cstring>

#include "Bytes.h"
#include "OggPages.h"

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
    f.Inicio = pos - largo;
    return f;
}

// The channels and rate that any mixer may take: the rest depends on the mixer's own.
bool FormatoAdmitido(long canales, long frecuencia) {
    const bool canalesAdmitidos = canales == 1 || canales == 2 || canales == 4 || canales == 6;
    return canalesAdmitidos && frecuencia >= MinRate && frecuencia <= MaxRate;
}

// A page that begins a logical stream, of the one version the library reads, with its first
// packet a Vorbis identification header read whole: its channels and rate.
bool LeerIdentificacion(const COggPaginas& pagina, long& canales, long& frecuencia) {
    const unsigned char* cabecera = pagina.Cabecera();
    const unsigned char* id = pagina.Cuerpo();
    if (cabecera[4] != 0 || pagina.LargoCuerpo() < 16) return false;
    if (id[0] != 1 || memcmp(id + 1, "vorbis", 6) != 0 || LE32(id + 7) != 0) return false;
    canales = id[11];
    frecuencia = (long)LE32(id + 12);
    return canales >= 1;
}

// The file reader opens a file by seeking to the first stream's audio: the page after the one
// that completes its three headers. Packets that complete on that headers' page are never
// decoded; nor, when the file is chained (its last page names another stream than its first),
// are those on a first audio page that also ends the stream (it is read there for its granule
// only). Such a file would play without its opening.
class CApertura {
public:
    // Takes the first stream's pages in order.
    void Pagina(const unsigned char* cabecera) {
        const unsigned completos = PaquetesCompletos(cabecera);
        if (Audio || completos == 0) return;
        Audio = Paquetes + completos > 3;
        if (Paquetes < 3) {
            Paquetes += completos;
            PierdeSiempre = Audio;
            return;
        }
        // A stream's first audio packet yields no samples: one packet alone loses nothing.
        const unsigned long long granulo = Bytes::LE64(cabecera + 6);
        PierdeSiEncadenado = (cabecera[5] & 4) && granulo != ~0ull && granulo > 0 && completos >= 2;
    }
    bool Pierde(bool encadenado) const { return PierdeSiempre || (encadenado && PierdeSiEncadenado); }

private:
    static unsigned PaquetesCompletos(const unsigned char* cabecera) {
        unsigned n = 0;
        for (unsigned i = 0; i < cabecera[26]; i++) n += cabecera[27 + i] < 255;
        return n;
    }
    unsigned Paquetes = 0;  // packets completed from the stream's first page on
    bool Audio = false;     // a page has completed a packet past the headers
    bool PierdeSiempre = false, PierdeSiEncadenado = false;
};

// The granule positions promise the decoded length: the last of each chained stream, summed,
// times the first stream's channels. Each chained stream (as "cat a.ogg b.ogg" makes) begins with
// a page of its own, judged as the first is, and every later page of it names its stream. The
// decoded samples are taken as all of the first stream's format, so every later stream must have
// its channels and rate. A stream's largest granule stands for its last.
SFormato LeerOgg(const unsigned char* d, size_t size) {
    SFormato f;
    COggPaginas pagina(d, size);
    unsigned long serie = 0, primeraSerie = 0;
    CApertura apertura;
    unsigned long long maxGranulo = 0, granuloMayor = 0, granulos = 0;
    unsigned flujos = 0;  // streams begun
    while (pagina.Siguiente()) {
        const unsigned char* cabecera = pagina.Cabecera();
        if (cabecera[5] & 2) {  // the first page of a stream
            long canales = 0, frecuencia = 0;
            if (!LeerIdentificacion(pagina, canales, frecuencia)) return SFormato();
            if (flujos == 0) {
                f.Canales = canales;
                f.Frecuencia = frecuencia;
                maxGranulo = MaxConvertedBytes / 2 / (unsigned long long)canales;
                primeraSerie = LE32(cabecera + 14);
            } else if (canales != f.Canales || frecuencia != f.Frecuencia) {
                return SFormato();
            }
            flujos++;
            serie = LE32(cabecera + 14);
            granulos += granuloMayor;
            granuloMayor = 0;
        } else if (flujos == 0 || LE32(cabecera + 14) != serie) {
            return SFormato();
        }
        if (flujos == 1) apertura.Pagina(cabecera);
        const unsigned long long granulo = Bytes::LE64(cabecera + 6);
        if (granulo == ~0ull) continue;  // no packet ends on the page
        if (granulo > maxGranulo) return SFormato();
        if (granulo > granuloMayor) granuloMayor = granulo;
    }
    if (flujos == 0 || apertura.Pierde(serie != primeraSerie)) return SFormato();
    f.Leido = true;
    f.Vorbis = true;
    f.Muestra = AUDIO_S16LSB;
    f.Decodificados = (granulos + granuloMayor) * 2 * (unsigned long long)f.Canales;
    return f;
}

}  // namespace

SFormato Leer(const unsigned char* data, size_t size) {
    if (size < 4) return SFormato();
    if (Es(data, "RIFF") || Es(data, "WAVE")) return LeerWAV(data, size);
    if (Es(data, "OggS")) return LeerOgg(data, size);
    return SFormato();  // AIFF, 8SVX and VOC among others: their loaders trust more still
}

namespace {

// SDL's conversion changes the rate by doubling or halving it.
bool PotenciaDeDos(long a, long b) {
    long alta = a > b ? a : b, baja = a > b ? b : a;
    while (baja < alta) baja *= 2;
    return baja == alta;
}

}  // namespace

bool Planear(const SFormato& f, const SMezclador& m, SConversion& c) {
    c = SConversion();
    c.Remuestreo = !PotenciaDeDos(f.Frecuencia, m.Frecuencia);
    if (!c.Remuestreo)
        return SDL_BuildAudioCVT(&c.Antes, f.Muestra, (Uint8)f.Canales, (int)f.Frecuencia, m.Muestra,
                                 (Uint8)m.Canales, m.Frecuencia) >= 0;
    c.CanalesRemuestreo = f.Canales < m.Canales ? (int)f.Canales : m.Canales;
    return SDL_BuildAudioCVT(&c.Antes, f.Muestra, (Uint8)f.Canales, (int)f.Frecuencia, AUDIO_S16SYS,
                             (Uint8)c.CanalesRemuestreo, (int)f.Frecuencia) >= 0 &&
           SDL_BuildAudioCVT(&c.Despues, AUDIO_S16SYS, (Uint8)c.CanalesRemuestreo, m.Frecuencia, m.Muestra,
                             (Uint8)m.Canales, m.Frecuencia) >= 0;
}

unsigned long long FramesRemuestreados(const SFormato& f, const SMezclador& m, unsigned long long frames) {
    return (frames * (unsigned long long)m.Frecuencia + (unsigned long long)f.Frecuencia - 1) /
               (unsigned long long)f.Frecuencia + 16;
}

// The resampler's input and output are both held while it runs.
unsigned long long Ocupacion(const SConversion& c, const SFormato& f, const SMezclador& m, unsigned long long bytes) {
    const unsigned long long marco = BytesPorMuestra(f.Muestra) * (unsigned long long)f.Canales;
    const unsigned long long frames = bytes / marco;
    const unsigned long long antes = frames * marco * (unsigned long long)c.Antes.len_mult;
    if (!c.Remuestreo) return antes;
    return antes + FramesRemuestreados(f, m, frames) * 2 * (unsigned long long)c.CanalesRemuestreo *
                       (unsigned long long)c.Despues.len_mult;
}

bool Aceptable(const SFormato& f, const SMezclador& m) {
    if (!f.Leido || f.Decodificados > MaxConvertedBytes || !FormatoAdmitido(f.Canales, f.Frecuencia)) return false;
    if (m.Frecuencia < 1 || m.Canales < 1 || m.Canales > 2) return false;
    const long alta = f.Frecuencia > m.Frecuencia ? f.Frecuencia : m.Frecuencia;
    const long baja = f.Frecuencia > m.Frecuencia ? m.Frecuencia : f.Frecuencia;
    if (alta > 16 * baja) return false;
    SConversion conversion;
    return Planear(f, m, conversion) && Ocupacion(conversion, f, m, f.Decodificados) <= MaxConvertedBytes;
}

}  // namespace SoundHeader
