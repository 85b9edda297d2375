// The check of a video file, made before smpeg is given the file: any bytes are read within their
// bounds, and what passes begins with a start code after its zero stuffing.
#include "Video.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    size_t i = 0;
    while (i < size && data[i] == 0) i++;
    if (CVideo::Jugable(data, size) && (i < 2 || i + 1 >= size || data[i] != 1)) __builtin_trap();
    return 0;
}
