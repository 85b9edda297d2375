#include "SoundLoader.h"

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <soxr.h>
#include <vorbis/vorbisfile.h>

#include <cstring>
#include <memory>
#include <new>
#include <utility>

#include "MgrRecursos.h"
#include "SoundHeader.h"

namespace SoundLoader {

namespace {

using SoundHeader::SConversion;
using SoundHeader::SFormato;
using SoundHeader::SMezclador;

// Samples in memory from SDL's allocator, which Mix_FreeChunk frees.
class CMuestras {
public:
    Uint8* Datos = nullptr;
    size_t Bytes = 0;  // those filled
    size_t Capacidad = 0;

    CMuestras() = default;
    ~CMuestras() { SDL_free(Datos); }
    CMuestras(const CMuestras&) = delete;
    CMuestras& operator=(const CMuestras&) = delete;

    // Room for at least `capacidad` bytes, the filled ones kept.
    bool Reservar(size_t capacidad) { return capacidad <= Capacidad || Ajustar(capacidad); }
    // Exactly `capacidad` bytes, at least those filled.
    bool Ajustar(size_t capacidad) {
        void* nuevo = SDL_realloc(Datos, capacidad);
        if (!nuevo) return false;
        Datos = (Uint8*)nuevo;
        Capacidad = capacidad;
        return true;
    }
    void Intercambiar(CMuestras& otras) {
        std::swap(Datos, otras.Datos);
        std::swap(Bytes, otras.Bytes);
        std::swap(Capacidad, otras.Capacidad);
    }
    Uint8* Soltar() {
        Uint8* datos = Datos;
        Datos = nullptr;
        Bytes = Capacidad = 0;
        return datos;
    }
};

// A sound file's bytes.
struct SArchivo {
    std::unique_ptr<unsigned char[]> Datos;
    size_t Size = 0;
};

// The data chunk's whole frames, with room for SDL's conversion to work in place.
bool CopiarWAV(const SArchivo& archivo, const SFormato& f, const SConversion& c, CMuestras& muestras) {
    const size_t marco = SoundHeader::BytesPorMuestra(f.Muestra) * (size_t)f.Canales;
    const size_t bytes = (size_t)f.Decodificados / marco * marco;
    if (bytes == 0 || !muestras.Reservar(bytes * (size_t)c.Antes.len_mult)) return false;
    memcpy(muestras.Datos, archivo.Datos.get() + f.Inicio, bytes);
    muestras.Bytes = bytes;
    return true;
}

// The file's bytes as the Ogg file reader reads them; a seek stops at either end, as in the
// mixer's memory stream.
struct SLectura {
    const unsigned char* Datos;
    size_t Size;
    size_t Pos;
};

size_t LeerOgg(void* destino, size_t tamano, size_t piezas, void* fuente) {
    SLectura& l = *(SLectura*)fuente;
    if (tamano == 0) return 0;
    const size_t resto = (l.Size - l.Pos) / tamano;
    if (piezas > resto) piezas = resto;
    memcpy(destino, l.Datos + l.Pos, piezas * tamano);
    l.Pos += piezas * tamano;
    return piezas;
}

int BuscarOgg(void* fuente, ogg_int64_t desplazamiento, int desde) {
    SLectura& l = *(SLectura*)fuente;
    const long double base = desde == SEEK_SET ? 0 : desde == SEEK_CUR ? l.Pos : l.Size;
    const long double destino = base + desplazamiento;
    l.Pos = destino < 0 ? 0 : destino > l.Size ? l.Size : (size_t)destino;
    return 0;
}

long PosicionOgg(void* fuente) { return (long)((SLectura*)fuente)->Pos; }

// Decodes as the mixer's loader does, up to the stream's end or its first fault, into memory
// grown from what came out: the granule positions only say how much to reserve first. Every
// chained stream must have the first one's channels and rate (the check holds them to it).
bool DecodificarOgg(const SArchivo& archivo, const SFormato& f, const SMezclador& m,
                    const SConversion& c, CMuestras& muestras) {
    SLectura lectura{archivo.Datos.get(), archivo.Size, 0};
    const ov_callbacks llamadas = {LeerOgg, BuscarOgg, nullptr, PosicionOgg};
    OggVorbis_File vf;
    if (ov_open_callbacks(&lectura, &vf, nullptr, 0, llamadas) != 0) return false;
    const size_t tramo = 8192 * 2 * (size_t)f.Canales;  // more than a packet decodes to
    bool valido = muestras.Reservar((size_t)f.Decodificados + tramo);
    while (valido) {
        if (muestras.Capacidad - muestras.Bytes < tramo) {
            valido = muestras.Reservar(2 * muestras.Capacidad);
            if (!valido) break;
        }
        const size_t libre = muestras.Capacidad - muestras.Bytes;
        int enlace = 0;
        const long leidos = ov_read(&vf, (char*)muestras.Datos + muestras.Bytes, libre > (1u << 30) ? 1 << 30 : (int)libre,
                                    0, 2, 1, &enlace);
        if (leidos <= 0) break;
        const vorbis_info* info = ov_info(&vf, enlace);
        valido = info && info->channels == f.Canales && info->rate == f.Frecuencia;
        muestras.Bytes += (size_t)leidos;
        valido = valido && SoundHeader::Ocupacion(c, f, m, muestras.Bytes) <= SoundHeader::MaxConvertedBytes;
    }
    ov_clear(&vf);
    muestras.Bytes -= muestras.Bytes % (2 * (size_t)f.Canales);
    return valido && muestras.Bytes > 0;
}

// SDL's conversion, in place.
bool Convertir(SDL_AudioCVT cvt, CMuestras& muestras) {
    if (!cvt.needed) return true;
    if (!muestras.Reservar(muestras.Bytes * (size_t)cvt.len_mult)) return false;
    cvt.buf = muestras.Datos;
    cvt.len = (int)muestras.Bytes;
    if (SDL_ConvertAudio(&cvt) < 0) return false;
    muestras.Bytes = (size_t)cvt.len_cvt;
    return true;
}

// 16-bit samples of the resampler's channels, from the file's rate to the mixer's, into memory
// with room for the conversion after it.
bool Remuestrear(const SFormato& f, const SMezclador& m, const SConversion& c, CMuestras& muestras) {
    const size_t marco = 2 * (size_t)c.CanalesRemuestreo;
    const size_t frames = muestras.Bytes / marco;
    const size_t capacidad = (size_t)SoundHeader::FramesRemuestreados(f, m, frames);
    CMuestras salida;
    if (!salida.Reservar(capacidad * marco * (size_t)c.Despues.len_mult)) return false;
    soxr_io_spec_t io = soxr_io_spec(SOXR_INT16_I, SOXR_INT16_I);
    io.flags |= SOXR_NO_DITHER;  // the same sound loads the same every time
    const soxr_quality_spec_t calidad = soxr_quality_spec(SOXR_MQ, 0);
    size_t hechos = 0;
    if (soxr_oneshot((double)f.Frecuencia, (double)m.Frecuencia, (unsigned)c.CanalesRemuestreo, muestras.Datos, frames,
                     nullptr, salida.Datos, capacidad, &hechos, &io, &calidad, nullptr))
        return false;
    salida.Bytes = hechos * marco;
    muestras.Intercambiar(salida);
    return true;
}

// The chunk takes the samples' memory, trimmed to whole frames of the mixer.
Mix_Chunk* NuevoChunk(CMuestras& muestras, const SMezclador& m) {
    const size_t marco = SoundHeader::BytesPorMuestra(m.Muestra) * (size_t)m.Canales;
    const size_t bytes = muestras.Bytes / marco * marco;
    if (bytes == 0 || !muestras.Ajustar(bytes)) return nullptr;
    Mix_Chunk* chunk = (Mix_Chunk*)SDL_malloc(sizeof(Mix_Chunk));
    if (!chunk) return nullptr;
    chunk->allocated = 1;
    chunk->abuf = muestras.Soltar();
    chunk->alen = (Uint32)bytes;
    chunk->volume = MIX_MAX_VOLUME;
    return chunk;
}

// The stream to its end, read into memory of the length it tells: no byte is cleared or copied
// on the way. A stream that runs past that length is refused.
bool LeerEntero(SDL_RWops* rw, SArchivo& archivo) {
    const long largo = LargoRestante(rw);
    if (largo < 0 || (size_t)largo > SoundHeader::MaxFileBytes) return false;
    archivo.Datos.reset(new (std::nothrow) unsigned char[(size_t)largo + 1]);
    return archivo.Datos && LeerLargoSabido(rw, archivo.Datos.get(), (size_t)largo, archivo.Size);
}

}  // namespace

Mix_Chunk* Cargar(SDL_RWops* rw) {
    SMezclador m;
    if (!Mix_QuerySpec(&m.Frecuencia, &m.Muestra, &m.Canales)) return nullptr;
    SArchivo archivo;
    if (!LeerEntero(rw, archivo)) return nullptr;
    const SFormato f = SoundHeader::Leer(archivo.Datos.get(), archivo.Size);
    SConversion c;
    if (!SoundHeader::Aceptable(f, m) || !SoundHeader::Planear(f, m, c)) return nullptr;
    CMuestras muestras;
    if (!(f.Vorbis ? DecodificarOgg(archivo, f, m, c, muestras) : CopiarWAV(archivo, f, c, muestras))) return nullptr;
    if (!Convertir(c.Antes, muestras)) return nullptr;
    if (c.Remuestreo && !(Remuestrear(f, m, c, muestras) && Convertir(c.Despues, muestras))) return nullptr;
    return NuevoChunk(muestras, m);
}

}  // namespace SoundLoader
