#include "Video.h"

#include <cstring>

#include "Log.h"
#include "MgrRecursos.h"
#include "SDLRaster.h"
#include "System.h"

int CVideo::NumAbiertos = 0;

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
    SMPEG_Info info;
    memset(&info, 0, sizeof info);
    SMPEG* mpeg = SMPEG_new_rwops(stream, &info, 0);
    if (!mpeg) {
        Log(LOG_WARNING, "video file %s cannot be played as an MPEG video", video);
        // Never made: the stream is still ours.
        SDL_RWclose(stream);
        return false;
    }
    // From here smpeg owns the stream and SMPEG_delete closes it. smpeg flags an error with a
    // message that may be empty, so any message counts; data without a picture stream is no video.
    if (SMPEG_error(mpeg) || !info.has_video) {
        Log(LOG_WARNING, "video file %s cannot be played as an MPEG video", video);
        SMPEG_delete(mpeg);
        return false;
    }
    pMPEG = mpeg;
    return true;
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
