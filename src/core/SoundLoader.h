// Sound files decoded into chunks that own their samples, in the mixer's format. The header check
// judges the file first; the chunk's length is then what decoding gave, converted, never what
// the file promised: an Ogg stream may decode shorter than its granule positions say.
#pragma once

#include <SDL/SDL_mixer.h>

namespace SoundLoader {

// Reads the stream whole (one that cannot tell its length is refused). Null when the mixer is
// closed, the check refuses the file, decoding yields no sample, or its conversion would hold
// more than SoundHeader::MaxConvertedBytes.
// Mix_FreeChunk frees the chunk.
Mix_Chunk* Cargar(SDL_RWops* rw);

}  // namespace SoundLoader
