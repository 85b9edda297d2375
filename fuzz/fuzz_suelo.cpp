// Defines a floor from arbitrary "Suelo" section text, then snaps, scales, stamps and searches
// paths between points taken from the input's first bytes (and their snapped cells, so that
// searches really run over the mask).
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>

#include "DistanciaMinima.h"
#include "IniFile.h"
#include "MgrRecursos.h"
#include "MgrSuelo.h"

#include "FuzzSupport.h"

namespace {

const std::string& Dir() {
    static const std::string dir = [] {
        std::string d = fuzz::RutaTemporal("fuzz_suelo_" + std::to_string(getpid()));
        mkdir(d.c_str(), 0755);
        CMgrRecursos* mgr = new CMgrRecursos();
        mgr->Init(d.c_str(), "");
        CIniFile registerReader(mgr);
        return d;
    }();
    return dir;
}

constexpr size_t NUM_ENTEROS = 6;  // walker x, y, target x, y, direction, mode choice

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    int32_t v[NUM_ENTEROS] = {};
    const size_t cabecera = std::min(size, sizeof(v));
    memcpy(v, data, cabecera);
    const std::string path = Dir() + "/s.TRAMOVELA";
    FILE* file = fopen(path.c_str(), "wb");
    if (!file) return 0;
    fputs("[FileInfo]\nMain=s\n[Suelo]\n", file);
    fwrite(data + cabecera, 1, size - cabecera, file);
    fclose(file);

    static const char* const modos[] = {nullptr, "Default", "noche", ""};
    CIniFile ini("s.TRAMOVELA", TIPO_RECURSO);
    static CMgrSuelo suelo;  // lives across inputs, as the engine's floor does across scenes
    suelo.DefineFromIniFile(&ini, "Suelo", modos[(uint32_t)v[5] % 4]);

    int x = v[0], y = v[1], tx = v[2], ty = v[3];
    float scale = 0;
    int z = 0;
    suelo.GetScale((float)y, scale, z);
    suelo.HaySuelo(x, y);
    suelo.AddPosPersonaje(tx, y, "otro");
    suelo.AddPosPersonaje(x, y, "YO");
    suelo.Update();
    const int dir = v[4];
    for (int vez = 0; vez < 2; vez++) {
        CDistanciaMinima2 busqueda(suelo, tx, ty, "yo");
        int px = x, py = y, d = dir;
        for (int paso = 0; paso < 300; paso++) {
            int nx = px, ny = py;
            const int r = busqueda.CalculoDireccion(px, py, d, nx, ny);
            if (r < 0 || (nx == px && ny == py)) break;
            px = nx;
            py = ny;
            d = r;
        }
        // Second round between the snapped cells of the two points.
        if (!suelo.GetCoorSuelo(x, y, x, y) || !suelo.GetCoorSuelo(tx, ty, tx, ty)) break;
    }
    return 0;
}
