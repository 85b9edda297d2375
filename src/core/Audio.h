// One sound of the engine (music, voice lines, activity and script sounds, the sound track of a
// video) and the group of sounds that is paused and resumed with the live controllers.
#pragma once

#include "GeneralFuntions.h"
#include "Log.h"

#include <SDL/SDL_mixer.h>

class CMgrAudio;
class CMgrRecursos;
struct SSystem;

class CAudio {
public:
    Mix_Chunk* pChunk;
    int Canal;  // mixer channel it was last started on, -1 when none
    SSystem* MySystem;
    int Idioma;  // language slot the file was looked up in
    CString FileName;
    int Volumen;  // chunk volume, 0 to 128
    int VolumenRelativo;
    bool IndMute;
    bool IndLoop;
    bool IndPausa;
    CMgrAudio* pMgrAudio;

    CAudio();
    CAudio(SSystem* system, CString file, int slot, const SOrigenLog& origen = SIN_ORIGEN);
    virtual ~CAudio();
    CAudio(const CAudio&) = delete;
    CAudio& operator=(const CAudio&) = delete;

    void Init(SSystem* system);
    // (Re)loads the file; the same file in the same slot keeps the loaded sound. A file that is
    // missing or no sound is logged once per run, after `origen` (who asked for it) when there is
    // one; SOrigenLog::Silencio() logs nothing.
    void Init(CString file, int slot, const SOrigenLog& origen = SIN_ORIGEN);
    void Init(SSystem* system, CString file, int slot, const SOrigenLog& origen = SIN_ORIGEN);
    // Joins a group; a sound belongs to at most one group at a time.
    void Init(CMgrAudio* mgr);

    bool Play(bool loop);  // does not restart a sound that is still playing
    bool Stop();
    bool IsPlaying() const;
    void SetVolume(int volume);
    void SetVolumenRelativo(int percent);  // percent of the master volume
    int GetVolume() const { return Volumen; }
    bool GetMute() const { return IndMute; }
    void SetMute(bool mute);

    // Still on the channel it was started on: no other sound has taken the channel since.
    bool EnSuCanal() const;

    // What sounds (and videos) need of the application: whether audio is available (read through
    // the pointer each time, so a mixer that fails to open later silences them) and the resource
    // manager. Set once by the application at start-up.
    static void SetEntorno(const bool* pIndAudio, CMgrRecursos* pMgrRecursos);
    static bool AudioDisponible();
    static CMgrRecursos* GetMgrRecursos();

private:
    bool Sonando() const;  // on its channel and that channel is playing, muted or not
    void Halt();
    void LiberarChunk();
};

// Sounds paused with the live controllers. It does not own them; a sound leaves it when deleted.
class CMgrAudio {
public:
    CLst<CAudio> LstAudios;

    CMgrAudio() : LstAudios(false, false) {}
    ~CMgrAudio();
    CMgrAudio(const CMgrAudio&) = delete;
    CMgrAudio& operator=(const CMgrAudio&) = delete;

    // Marks every sound paused or not; un-pausing resumes the channel of a sound still on it.
    void Pause(bool pause);
};
