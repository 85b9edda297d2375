// What a picture file declares, read from its bytes before the image library sees them. The
// library chooses its decoder by content, whatever the file's name, and trusts the declared size
// (a huge one crashes some decoders) and more besides, so only the formats whose headers are
// checked here reach it: PNG and BMP.
#pragma once

#include <cstddef>

namespace ImageHeader {

// The largest picture: this many pixels on each side.
constexpr long long MaxSide = 4096;
// The largest picture file read (a 4096 x 4096 BMP of 32 bits per pixel is 64 MiB and a little).
constexpr size_t MaxFileBytes = (64u << 20) + (1u << 16);

enum EVeredicto {
    ACEPTADA,         // the library may decode it
    NO_SOPORTADA,     // another format, or no picture at all
    DANADA,           // a PNG or BMP whose header holds what its decoder would trust wrongly
    DEMASIADO_GRANDE  // a side above MaxSide
};

struct SCabecera {
    EVeredicto Veredicto = NO_SOPORTADA;
    const char* Formato = "";       // "PNG" or "BMP" once recognised
    long long Ancho = 0, Alto = 0;  // as declared, once read
};

SCabecera Leer(const unsigned char* data, size_t size);

// What a report says after the picture's name, e.g. "declares 65535x65535 pixels, ...".
// Empty for an accepted picture.
const char* Motivo(const SCabecera& cabecera, char* buffer, size_t size);

}  // namespace ImageHeader
