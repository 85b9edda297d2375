// Arbitrary bytes as a picture file, loaded the way every picture of a game is: through the
// resource manager, the header check and the image library, then converted for the screen.
#include <SDL/SDL.h>

#include <cstdint>
#include <fstream>

#include "SDLRaster.h"

#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz::SEntorno* entorno = new fuzz::SEntorno("fuzz_imagen", false);
    {
        std::ofstream out(entorno->Dir / "resources" / "es" / "p.png", std::ios::binary | std::ios::trunc);
        out.write((const char*)data, (std::streamsize)size);
    }
    CSDLRaster* raster = entorno->Raster;
    raster->ForgetMissingFiles();
    unsigned handle = 0;
    RASTER_SSurfaceData options;
    if (raster->CreateSurfaceFromFile("p.png", handle, options)) {
        int w = 0, h = 0;
        raster->GetSurfaceDim(handle, w, h);
        fuzz::Check(w >= 1 && h >= 1 && w <= 4096 && h <= 4096);
        raster->DeleteSurface(handle);
    }
    return 0;
}
