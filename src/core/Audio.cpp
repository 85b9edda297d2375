/*
 * Manages sounds for SDL_mixer. CAudio owns one chunk, loaded through the resource manager that
 * SetEntorno installs, and plays it on a mixer channel it records. Before halting or resuming, it
 * checks that the channel still holds its chunk. Init(CMgrAudio*) registers an audio in a
 * manager's list, through which the manager pauses the audios and clears their back-pointers when
 * it is destroyed.
 */
#include "Audio.h"

#include "Log.h"
#include "MgrRecursos.h"
#include "SoundLoader.h"
#include "System.h"

#include <climits>

namespace {

// Null until SetEntorno is called, and reset by the application's destructor. While null, no sound
// loads and AudioDisponible is false.
const bool* g_pIndAudio = nullptr;
CMgrRecursos* g_pMgrRecursos = nullptr;

// Channel calls are only safe while the mixer is open (closing it frees the channel table).
bool MezcladorAbierto() { return Mix_QuerySpec(nullptr, nullptr, nullptr) > 0; }

}  // namespace

void CAudio::SetEntorno(const bool* pIndAudio, CMgrRecursos* pMgrRecursos) {
    g_pIndAudio = pIndAudio;
    g_pMgrRecursos = pMgrRecursos;
}

bool CAudio::AudioDisponible() { return g_pIndAudio && *g_pIndAudio; }

CMgrRecursos* CAudio::GetMgrRecursos() { return g_pMgrRecursos; }

// ---------------------------------------------------------------------------------------------

CAudio::CAudio()
    : pChunk(nullptr), Canal(-1), MySystem(nullptr), Idioma(-1), Volumen(90), VolumenRelativo(100),
      IndMute(false), IndLoop(false), IndPausa(false), pMgrAudio(nullptr) {}

CAudio::CAudio(SSystem* system, CString file, int slot, const SOrigenLog& origen) : CAudio() {
    Init(system, file, slot, origen);
}

// Halting comes before freeing, so no channel is left playing a freed chunk. Unregistering removes
// this audio from its manager's list.
CAudio::~CAudio() {
    Halt();
    LiberarChunk();
    Init((CMgrAudio*)nullptr);
}

void CAudio::Init(SSystem* system) {
    MySystem = system;
    ENGINE_ASSERT(MySystem != nullptr);
    Volumen = MySystem->MasterVolume;
}

// Asking again for the same file and slot keeps the loaded chunk. A different one halts and frees
// the old chunk first. The warning is logged only when no chunk was loaded, the origin is not
// silent and PrimerAvisoDeRecurso allows it.
void CAudio::Init(CString file, int slot, const SOrigenLog& origen) {
    if (!AudioDisponible()) return;
    if (pChunk) {
        if (FileName == file && Idioma == slot) return;
        Halt();
        Canal = -1;
        LiberarChunk();
    }
    Idioma = slot;
    FileName = file;
    Canal = -1;
    if (FileName.IsEmpty() || !g_pMgrRecursos) return;
    SDL_RWops* rw = g_pMgrRecursos->RWFromFile(FileName, slot, TIPO_RECURSO);
    if (rw) {
        pChunk = SoundLoader::Cargar(rw);
        SDL_RWclose(rw);
    }
    if (pChunk || origen.EsSilencio() || !PrimerAvisoDeRecurso(FileName.c_str())) return;
    const std::string nombre = NombreDeRecurso(FileName.c_str());
    if (!rw) LogDesde(LOG_WARNING, origen, "sound file %s not found in the language folders", nombre.c_str());
    else LogDesde(LOG_WARNING, origen, "sound file %s cannot be read as a sound", nombre.c_str());
}

void CAudio::Init(SSystem* system, CString file, int slot, const SOrigenLog& origen) {
    Init(system);
    Init(file, slot, origen);
}

void CAudio::Init(CMgrAudio* mgr) {
    if (pMgrAudio == mgr) return;
    if (pMgrAudio) pMgrAudio->LstAudios.Delete(this);
    pMgrAudio = mgr;
    if (pMgrAudio) pMgrAudio->LstAudios.Add(this);
}

// Comparing Mix_GetChunk with pChunk detects a channel that another sound has taken since this one
// last played.
bool CAudio::EnSuCanal() const {
    return pChunk && Canal >= 0 && MezcladorAbierto() && Mix_GetChunk(Canal) == pChunk;
}

bool CAudio::Sonando() const { return EnSuCanal() && Mix_Playing(Canal); }

void CAudio::Halt() {
    if (Sonando()) Mix_HaltChannel(Canal);
}

void CAudio::LiberarChunk() {
    if (pChunk) Mix_FreeChunk(pChunk);
    pChunk = nullptr;
}

bool CAudio::Play(bool loop) {
    IndLoop = loop;
    if (Sonando()) return true;
    Canal = -1;
    if (pChunk && !IndMute && MezcladorAbierto()) {
        // Channel -1 picks a free channel. A loop count of -1 repeats forever and 0 plays once. If
        // no channel is free, Canal stays -1.
        Canal = Mix_PlayChannelTimed(-1, pChunk, loop ? -1 : 0, -1);
        Mix_VolumeChunk(pChunk, Volumen);
    }
    return true;
}

bool CAudio::Stop() {
    Halt();
    Canal = -1;
    return true;
}

bool CAudio::IsPlaying() const { return Sonando() && !IndMute; }

void CAudio::SetVolume(int volume) {
    bool changed = volume != Volumen;
    Volumen = volume;
    if (pChunk && changed) Mix_VolumeChunk(pChunk, Volumen);
}

void CAudio::SetVolumenRelativo(int percent) {
    ENGINE_ASSERT(MySystem != nullptr);
    VolumenRelativo = percent;
    // Example: 80 percent with MasterVolume 100 gives 80, and 50 percent of 90 gives 45. The
    // product is computed in long long before it is clamped into int.
    long long volume = (long long)percent * MySystem->MasterVolume / 100;
    SetVolume(volume > INT_MAX ? INT_MAX : volume < INT_MIN ? INT_MIN : (int)volume);
}

// Unmuting plays the sound again with its last loop setting.
void CAudio::SetMute(bool mute) {
    if (mute) {
        Halt();
        Canal = -1;
        IndMute = true;
    } else {
        IndMute = false;
        Play(IndLoop);
    }
}

// ---------------------------------------------------------------------------------------------

CMgrAudio::~CMgrAudio() {
    // Clearing the back-pointers lets audios that outlive the manager skip it in their
    // destructors.
    for (int i = 0; i < LstAudios.Count; i++)
        if (LstAudios.Is(i)) LstAudios[i].pMgrAudio = nullptr;
}

void CMgrAudio::Pause(bool pause) {
    for (int i = 0; i < LstAudios.Count; i++) {
        if (!LstAudios.Is(i)) continue;
        CAudio& audio = LstAudios[i];
        if (audio.IndPausa == pause) continue;
        audio.IndPausa = pause;
        // Only resuming calls the mixer, and only for an audio whose channel still holds its
        // chunk.
        if (!pause && audio.EnSuCanal()) Mix_Resume(audio.Canal);
    }
}
