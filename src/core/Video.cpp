#include "Video.h"

#include <cstring>
#include <vector>

#include "Bytes.h"
#include "Log.h"
#include "MgrRecursos.h"
#include "SDLRaster.h"
#include "System.h"

int CVideo::NumAbiertos = 0;

namespace {

const unsigned char kPaquete = 0xBA;    // a system stream's pack header
const unsigned char kSecuencia = 0xB3;  // a video stream's sequence header
const size_t kCampoSecuencia = 8;       // its fields after the start code

// The offset of the next start code (00 00 01 xx) at or after `desde` whose code is in
// [primero, ultimo], or `tamano` when there is none.
size_t BuscarCodigo(const unsigned char* datos, size_t tamano, size_t desde, unsigned char primero,
                    unsigned char ultimo) {
    for (size_t i = desde; i + 4 <= tamano; i++)
        if (datos[i] == 0 && datos[i + 1] == 0 && datos[i + 2] == 1 && datos[i + 3] >= primero &&
            datos[i + 3] <= ultimo)
            return i;
    return tamano;
}

// A whole sequence header at `i`, with a picture size that is not zero.
bool SecuenciaEntera(const unsigned char* datos, size_t tamano, size_t i) {
    if (i + 4 + kCampoSecuencia > tamano) return false;
    const unsigned char* campos = datos + i + 4;
    int ancho = (campos[0] << 4) | (campos[1] >> 4);
    int alto = ((campos[1] & 0x0F) << 8) | campos[2];
    return ancho > 0 && alto > 0;
}

// The offset of the first video packet of an MPEG-1 system stream (the only kind smpeg plays),
// walked from pack to pack and packet to packet by their declared lengths; `tamano` when the walk
// meets anything else first.
size_t PrimerPaqueteDeVideo(const unsigned char* datos, size_t tamano) {
    size_t i = 0;
    while (i + 4 <= tamano && BuscarCodigo(datos, i + 4, i, 0, 0xFF) == i) {
        const unsigned char codigo = datos[i + 3];
        if (codigo >= 0xE0 && codigo <= 0xEF) return i;
        if (codigo == kPaquete && i + 12 <= tamano && (datos[i + 4] & 0xF0) == 0x20) {
            i += 12;
        } else if (codigo > kPaquete && i + 6 <= tamano) {
            i += 6 + (size_t)Bytes::BE16(datos + i + 4);  // the system header, other packets
        } else {
            break;
        }
    }
    return tamano;
}

// The payload [inicio, fin) of the packet whose start code is at `i`: after its header (stuffing,
// the optional buffer size, then the time stamps or 0x0F) and inside the packet, with room for data.
bool CargaDePaquete(const unsigned char* datos, size_t tamano, size_t i, size_t& inicio, size_t& fin) {
    if (i + 7 > tamano) return false;
    fin = i + 6 + (size_t)Bytes::BE16(datos + i + 4);
    size_t j = i + 6;
    for (int relleno = 0; j < tamano && datos[j] == 0xFF && relleno < 16; relleno++) j++;
    if (j < tamano && (datos[j] & 0xC0) == 0x40) j += 2;
    if (j >= tamano) return false;
    if ((datos[j] & 0xF0) == 0x20) j += 5;
    else if ((datos[j] & 0xF0) == 0x30) j += 10;
    else if (datos[j] == 0x0F) j += 1;
    else return false;
    inicio = j;
    if (fin > tamano) fin = tamano;
    return inicio < fin;
}

}  // namespace

bool CVideo::CabeceraJugable(const unsigned char* datos, size_t tamano) {
    if (!datos || tamano < 4 || BuscarCodigo(datos, 4, 0, 0, 0xFF) != 0) return false;
    if (datos[3] == kSecuencia) return SecuenciaEntera(datos, tamano, 0);
    if (datos[3] != kPaquete) return false;
    size_t inicio = 0, fin = 0;
    if (!CargaDePaquete(datos, tamano, PrimerPaqueteDeVideo(datos, tamano), inicio, fin)) return false;
    return SecuenciaEntera(datos, fin, BuscarCodigo(datos, fin, inicio, kSecuencia, kSecuencia));
}

bool CVideo::CabeceraJugable(SDL_RWops* stream) {
    std::vector<unsigned char> cabecera(BytesCabecera);
    int leidos = SDL_RWread(stream, cabecera.data(), 1, (int)cabecera.size());
    return leidos > 0 && SDL_RWseek(stream, 0, RW_SEEK_SET) == 0 && CabeceraJugable(cabecera.data(), (size_t)leidos);
}

CVideo::CVideo(SSystem* system, const char* video, const char* sound, int slot)
    : CAudio(system, CString(sound), slot), pSystem(system), pMPEG(nullptr), IndLoopVideo(false) {
    // The raster is paused only once the video is known to play, so a missing or unreadable
    // file never touches the screen.
    if (!Abrir(video)) return;
    TomarPantalla();
    SDL_Surface* screen = pSystem->pRaster->GetScreenSurface();
    SMPEG_setdisplay(pMPEG, screen, nullptr, nullptr);
    SMPEG_scaleXY(pMPEG, screen->w, screen->h);
    SMPEG_enableaudio(pMPEG, 0);
    SMPEG_enablevideo(pMPEG, 1);
    SMPEG_loop(pMPEG, 0);
}

CVideo::~CVideo() {
    if (!pMPEG) return;
    SMPEG_stop(pMPEG);
    // Deleting joins smpeg's threads and closes the stream; only then is the screen ours again.
    SMPEG_delete(pMPEG);
    pMPEG = nullptr;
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
    pMPEG = AbrirMpeg(stream);
    if (!pMPEG) Log(LOG_WARNING, "video file %s cannot be played as an MPEG video", video);
    return pMPEG != nullptr;
}

SMPEG* CVideo::AbrirMpeg(SDL_RWops* stream) {
    SMPEG_Info info;
    memset(&info, 0, sizeof info);
    SMPEG* mpeg = CabeceraJugable(stream) ? SMPEG_new_rwops(stream, &info, 0) : nullptr;
    if (!mpeg) {
        // Never made: the stream is still ours.
        SDL_RWclose(stream);
        return nullptr;
    }
    // From here smpeg owns the stream and SMPEG_delete closes it. smpeg flags an error with a
    // message that may be empty, so any message counts; data without a picture stream is no video.
    if (SMPEG_error(mpeg) || !info.has_video) {
        SMPEG_delete(mpeg);
        return nullptr;
    }
    return mpeg;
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
    if (!pMPEG) return true;
    SMPEG_enableaudio(pMPEG, 0);
    SMPEG_enablevideo(pMPEG, 1);
    SMPEG_loop(pMPEG, IndLoopVideo ? 1 : 0);
    SMPEG_play(pMPEG);
    CAudio::Play(false);
    return true;
}

bool CVideo::IsPlaying() { return pMPEG && SMPEG_status(pMPEG) == SMPEG_PLAYING; }

bool CVideo::Stop() {
    if (!pMPEG) return false;
    // smpeg restarts a looping stream the next time its status is asked for, so a stopped video
    // stops looping too (Play sets it again).
    SMPEG_loop(pMPEG, 0);
    SMPEG_stop(pMPEG);
    return true;
}

void CVideo::SetLoop(bool loop) {
    if (pMPEG) SMPEG_loop(pMPEG, loop ? 1 : 0);
    IndLoopVideo = loop;
}
