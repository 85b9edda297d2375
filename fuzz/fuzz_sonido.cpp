// Arbitrary bytes as a sound file, loaded and started the way every sound of a game is: through
// the resource manager, the header check and the mixer (dummy audio driver).
#include <SDL/SDL.h>
#include <SDL/SDL_mixer.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>

#include "Audio.h"
#include "System.h"

#include "FuzzSupport.h"

namespace {

bool IndAudio = false;

fuzz::SEntorno* NuevoEntorno() {
    fuzz::SEntorno* e = new fuzz::SEntorno("fuzz_sonido", false);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0 || Mix_OpenAudio(22050, AUDIO_S16LSB, 2, 2048) != 0) abort();
    IndAudio = true;
    CAudio::SetEntorno(&IndAudio, &e->Mgr);
    return e;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz::SEntorno* entorno = NuevoEntorno();
    {
        std::ofstream out(entorno->Dir / "resources" / "es" / "s.wav", std::ios::binary | std::ios::trunc);
        out.write((const char*)data, (std::streamsize)size);
    }
    CAudio sonido;
    sonido.Init(&entorno->System);
    sonido.Init(CString("s.wav"), -1, SOrigenLog::Silencio());
    sonido.Play(false);
    sonido.Stop();
    return 0;
}
