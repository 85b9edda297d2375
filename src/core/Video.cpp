#include "Video.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <vector>

#include "Bytes.h"
#include "Log.h"
#include "MgrRecursos.h"
#include "SDLRaster.h"
#include "System.h"
#include "VideoHijo.h"

int CVideo::NumAbiertos = 0;

namespace {

const unsigned char kPaquete = 0xBA;    // a system stream's pack header
const unsigned char kFinSistema = 0xB9;  // a system stream's end code
const unsigned char kSecuencia = 0xB3;  // a video stream's sequence header
const unsigned char kGrupo = 0xB8;      // a group of pictures
const unsigned char kImagen = 0x00;     // a picture
const unsigned char kDatosDeUsuario = 0xB2;
const unsigned char kFinSecuencia = 0xB7;
const size_t kCampoSecuencia = 8;       // a sequence header's fields after its start code
const size_t kCampoGrupo = 4;           // a group's and a picture's fields after theirs
const size_t kMatriz = 64;              // a quantiser matrix a sequence header may carry
const size_t kMaxPaquete = 6 + 0xFFFF;  // a packet's start code, length and largest body

// A file read in bounded pieces, each byte once: a window of at least the bytes asked for (fewer
// at the end of the file) at the current position.
class CTrozos {
public:
    explicit CTrozos(SDL_RWops* stream) : Stream(stream), Buffer(4 * kMaxPaquete) {}

    // Bytes at the current position, at least `n` of them unless the file ends first
    // (`n` <= kMaxPaquete); returns how many there are.
    size_t Mirar(size_t n) {
        if (Fin - Inicio < n && !IndFinal) Rellenar();
        return Fin - Inicio;
    }
    const unsigned char* Datos() const { return Buffer.data() + Inicio; }
    void Avanzar(size_t n) { Inicio += std::min(n, Fin - Inicio); }

private:
    void Rellenar() {
        memmove(Buffer.data(), Buffer.data() + Inicio, Fin - Inicio);
        Fin -= Inicio;
        Inicio = 0;
        while (Fin < Buffer.size() && !IndFinal) {
            int leidos = SDL_RWread(Stream, Buffer.data() + Fin, 1, (int)(Buffer.size() - Fin));
            if (leidos <= 0) IndFinal = true;
            else Fin += (size_t)leidos;
        }
    }

    SDL_RWops* Stream;
    std::vector<unsigned char> Buffer;
    size_t Inicio = 0, Fin = 0;
    bool IndFinal = false;
};

// Skips the zero bytes before a start code (stuffing) and says whether one is there:
// 00 00 01 at the current position.
bool SaltarRelleno(CTrozos& in) {
    for (;;) {
        size_t n = in.Mirar(kMaxPaquete);
        if (n < 3) return false;
        const unsigned char* d = in.Datos();
        size_t i = 0;
        while (i + 2 < n && d[i] == 0 && !(d[i + 1] == 0 && d[i + 2] == 1)) i++;
        in.Avanzar(i);
        if (i + 2 < n) return d[i] == 0 && d[i + 1] == 0 && d[i + 2] == 1;
    }
}

// A video elementary stream judged as smpeg's decoder will meet it, fed in pieces of any size:
// zero stuffing, then a sequence header first; every sequence header of the first's picture
// size, which is not zero (smpeg keeps the buffers it made for the first size and writes a larger
// picture past them); a picture after it (on a stream of headers alone smpeg never returns), of
// the kinds it decodes and an I picture first; only video start codes; no sequence, group or picture header cut by the next start
// code, nor one that ends the stream with nothing after it (smpeg spins at such an end).
class CFlujoVideo {
public:
    void Leer(const unsigned char* datos, size_t n) {
        for (size_t i = 0; i < n && IndValido;) {
            if (Codigo >= 0 && Recogidos >= Necesarios) i = SaltarDatos(datos, n, i);
            Byte(datos[i++]);
        }
    }
    bool Jugable() const {
        return IndValido && Ancho > 0 && IndImagen && (Necesarios == 0 || Recogidos > Necesarios);
    }

private:
    // Past the data after a whole header to two bytes before the next 01 byte (a start code's
    // third), or to the piece's last two bytes: where the next start code may begin.
    size_t SaltarDatos(const unsigned char* datos, size_t n, size_t i) {
        if (i + 5 > n || (Ultimos & 0xFFFFFFu) == 1) return i;  // the next byte may be a start code's last
        const void* uno = memchr(datos + i, 1, n - i);
        const size_t hasta = uno ? (size_t)((const unsigned char*)uno - datos) : n;
        if (hasta < i + 5) return i;
        Recogidos += hasta - 2 - i;
        Ultimos = (uint32_t)datos[hasta - 5] << 16 | (uint32_t)datos[hasta - 4] << 8 | datos[hasta - 3];
        return hasta - 2;
    }

    void Byte(unsigned char b) {
        Ultimos = Ultimos << 8 | b;
        if ((Ultimos & 0xFFFFFF00u) == 0x100u) {
            Empezar(b);
            return;
        }
        if (Codigo < 0) {
            // Before the first start code only its own zero and one bytes may come.
            IndValido = b == 0 || (b == 1 && (Ultimos & 0xFFFF00u) == 0);
            return;
        }
        if (Recogidos < sizeof Campos) Campos[Recogidos] = b;
        if (++Recogidos == Necesarios) CabeceraEntera();
    }

    void Empezar(unsigned char codigo) {
        // The 00 00 01 just read counted as fields of the header before.
        if (Codigo >= 0 && Recogidos < Necesarios + 3) IndValido = false;
        if (Codigo < 0 ? codigo != kSecuencia : !CodigoDeVideo(codigo)) IndValido = false;
        Codigo = codigo;
        Recogidos = 0;
        Necesarios = codigo == kSecuencia ? kCampoSecuencia : codigo == kGrupo || codigo == kImagen ? kCampoGrupo : 0;
        if (codigo == kImagen) IndImagen = true;
    }

    // The start codes of an MPEG-1 video stream, and a slice only inside the picture's rows.
    // smpeg takes a system stream's codes inside a video stream for data (it spins on some), and
    // writes a slice below the picture's last row outside its memory.
    bool CodigoDeVideo(unsigned char codigo) const {
        if (codigo >= 1 && codigo <= 0xAF) return codigo <= (Alto + 15) / 16;
        return codigo == kImagen || codigo == kDatosDeUsuario || codigo == kSecuencia || codigo == kFinSecuencia ||
               codigo == kGrupo;
    }

    void CabeceraEntera() {
        // smpeg ends the program on a D picture and reads outside its memory when the first picture
        // is not an I picture, which the others are predicted from: only I, P and B pictures pass,
        // and an I picture first.
        if (Codigo == kImagen) {
            const int tipo = (Campos[1] >> 3) & 7;
            IndIntra = IndIntra || tipo == 1;
            if (tipo < 1 || tipo > 3 || !IndIntra) IndValido = false;
        }
        if (Codigo != kSecuencia) return;
        if (Recogidos == kCampoSecuencia) {
            const int ancho = (Campos[0] << 4) | (Campos[1] >> 4);
            const int alto = ((Campos[1] & 0x0F) << 8) | Campos[2];
            if (Ancho == 0) {
                Ancho = ancho;
                Alto = alto;
            }
            IndValido = ancho > 0 && alto > 0 && ancho == Ancho && alto == Alto;
            // The intra matrix, then the non-intra flag in the byte that ends it.
            if (Campos[7] & 0x02) Necesarios += kMatriz;
            else if (Campos[7] & 0x01) Necesarios += kMatriz;
        } else if (Recogidos == kCampoSecuencia + kMatriz && (Campos[7] & 0x02) && (Campos[sizeof Campos - 1] & 0x01)) {
            Necesarios += kMatriz;
        }
    }

    bool IndValido = true;
    bool IndImagen = false;
    bool IndIntra = false;  // an I picture seen
    uint32_t Ultimos = 0xFFFFFFFFu;
    int Codigo = -1;  // the last start code's, -1 before the first
    size_t Recogidos = 0, Necesarios = 0;  // bytes after it, and those its header needs
    unsigned char Campos[kCampoSecuencia + kMatriz];
    int Ancho = 0, Alto = 0;
};

// The payload [inicio, fin) of the packet at the start of `datos` (n bytes of it there): after its
// header (stuffing, the optional buffer size, then the time stamps or 0x0F) and inside the packet.
bool CargaDePaquete(const unsigned char* datos, size_t n, size_t& inicio, size_t& fin) {
    if (n < 7) return false;
    fin = std::min(n, 6 + (size_t)Bytes::BE16(datos + 4));
    size_t j = 6;
    for (int relleno = 0; j < n && datos[j] == 0xFF && relleno < 16; relleno++) j++;
    if (j < n && (datos[j] & 0xC0) == 0x40) j += 2;
    if (j >= n) return false;
    if ((datos[j] & 0xF0) == 0x20) j += 5;
    else if ((datos[j] & 0xF0) == 0x30) j += 10;
    else if (datos[j] == 0x0F) j += 1;
    else return false;
    inicio = j;
    return inicio <= fin;
}

// An MPEG-1 system stream (the only kind smpeg plays), walked from pack to pack and packet to
// packet by their declared lengths, its video packets' payloads fed to `video`; joined streams
// follow one another, with only zero bytes between units. False when the walk meets anything
// else; a unit cut by the end of the file ends it.
bool LeerSistema(CTrozos& in, CFlujoVideo& video) {
    while (SaltarRelleno(in)) {
        size_t n = in.Mirar(kMaxPaquete);
        const unsigned char* d = in.Datos();
        if (n < 4) return true;
        const unsigned char codigo = d[3];
        if (codigo == kFinSistema) {
            in.Avanzar(4);
        } else if (codigo == kPaquete) {
            if (n < 12) return true;
            if ((d[4] & 0xF0) != 0x20) return false;
            in.Avanzar(12);
        } else if (codigo > kPaquete) {
            if (n < 6) return true;
            const size_t largo = std::min(n, 6 + (size_t)Bytes::BE16(d + 4));
            size_t inicio = 0, fin = 0;
            if (codigo >= 0xE0 && codigo <= 0xEF) {
                if (!CargaDePaquete(d, largo, inicio, fin)) return largo < 6 + (size_t)Bytes::BE16(d + 4);
                video.Leer(d + inicio, fin - inicio);
            }
            in.Avanzar(largo);
        } else {
            return false;
        }
    }
    // Only the end of the file ends the walk: smpeg looks for its way through anything else, and
    // may find video there that this walk never judged.
    return in.Mirar(3) < 3;
}

}  // namespace

bool CVideo::Jugable(const unsigned char* datos, size_t tamano) {
    SDL_RWops* stream = datos ? SDL_RWFromConstMem(datos, (int)std::min(tamano, (size_t)INT_MAX)) : nullptr;
    if (!stream) return false;
    const bool jugable = Jugable(stream);
    SDL_RWclose(stream);
    return jugable;
}

bool CVideo::Jugable(SDL_RWops* stream) {
    bool jugable = false;
    {
        CTrozos in(stream);
        CFlujoVideo video;
        if (SaltarRelleno(in) && in.Mirar(4) >= 4) {
            if (in.Datos()[3] == kPaquete) {
                jugable = LeerSistema(in, video) && video.Jugable();
            } else {
                for (size_t n = in.Mirar(kMaxPaquete); n > 0; n = in.Mirar(kMaxPaquete)) {
                    video.Leer(in.Datos(), n);
                    in.Avanzar(n);
                }
                jugable = video.Jugable();
            }
        }
    }
    return SDL_RWseek(stream, 0, RW_SEEK_SET) == 0 && jugable;
}

CVideo::CVideo(SSystem* system, const char* video, const char* sound, int slot)
    : CAudio(system, CString(sound), slot), pSystem(system), pHijo(nullptr), IndLoopVideo(false) {
    // The raster is paused only once the video is known to play, so a missing or unreadable
    // file never touches the screen.
    if (Abrir(video)) TomarPantalla();
}

CVideo::~CVideo() {
    if (!pHijo) return;
    // Deleting the child stops its drawing; only then is the screen ours again.
    delete pHijo;
    pHijo = nullptr;
    SDL_RWclose(Stream);
    SoltarPantalla();
}

bool CVideo::Abrir(const char* video) {
    if (!video || !pSystem || !pSystem->pRaster || !pSystem->pRaster->GetScreenSurface()) return false;
    CMgrRecursos* recursos = GetMgrRecursos();
    if (!recursos) return false;
    SDL_RWops* stream = recursos->RWFromFile(video, -1, TIPO_RECURSO);
    if (!stream) {
        Log(LOG_WARNING, "video file %s not found", video);
        return false;
    }
    NombreVideo = video;
    pHijo = AbrirHijo(stream);
    if (pHijo) {
        Stream = stream;
        return true;
    }
    SDL_RWclose(stream);
    Log(LOG_WARNING, "video file %s cannot be played as an MPEG video", video);
    return false;
}

CVideoHijo* CVideo::AbrirHijo(SDL_RWops* stream) {
    // The check refuses what it knows smpeg crashes or spins on without starting a child.
    const int tamano = SDL_RWseek(stream, 0, RW_SEEK_END);
    if (tamano <= 0 || SDL_RWseek(stream, 0, RW_SEEK_SET) != 0 || !Jugable(stream)) return nullptr;
    CVideoHijo* hijo = new CVideoHijo(stream, (size_t)tamano, pSystem->pRaster->GetScreenSurface());
    if (hijo->Abierto()) return hijo;
    delete hijo;
    return nullptr;
}

void CVideo::TomarPantalla() {
    // A second video opened before the first is deleted must not clear the screen under it.
    if (NumAbiertos++ == 0) pSystem->pRaster->SetPause(true);
}

void CVideo::SoltarPantalla() {
    ENGINE_ASSERT(NumAbiertos > 0);
    if (--NumAbiertos == 0 && pSystem->pRaster) pSystem->pRaster->SetPause(false);
}

bool CVideo::Play(int) {
    if (!pHijo) return true;
    IndReproducido = true;
    pHijo->Play(IndLoopVideo);
    CAudio::Play(false);
    return true;
}

bool CVideo::IsPlaying() {
    if (!pHijo) return false;
    const bool sonando = pHijo->Sonando();
    if (!sonando && IndReproducido && !IndFinVisto) AvisarFin();
    return sonando;
}

void CVideo::AvisarFin() {
    // smpeg opens some well-formed system streams (ffmpeg's at its default mux rate among them)
    // and then runs through them without drawing a picture, whether it ends or stalls; a video
    // stopped before its first picture is no such file.
    if (pHijo->NumCuadros() == 0 && !IndParado)
        Log(LOG_WARNING, "video file %s drew no picture; see 'Making a video' in the authoring guide",
            NombreVideo.c_str());
    else if (pHijo->Fallido())
        Log(LOG_WARNING, "video file %s stopped: its MPEG data cannot be played on", NombreVideo.c_str());
    IndFinVisto = true;
}

bool CVideo::Stop() {
    if (!pHijo) return false;
    IndParado = true;
    pHijo->Stop();
    return true;
}

void CVideo::SetLoop(bool loop) {
    if (pHijo) pHijo->SetLoop(loop);
    IndLoopVideo = loop;
}
