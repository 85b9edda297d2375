// The check of a video file's start, made before smpeg is given the file: any bytes are read
// within their bounds, and what passes begins with a start code.
#include "Video.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (CVideo::CabeceraJugable(data, size) && (size < 4 || data[0] != 0 || data[1] != 0 || data[2] != 1))
        __builtin_trap();
    return 0;
}
