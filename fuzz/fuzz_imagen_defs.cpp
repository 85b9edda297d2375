// Reads arbitrary bytes as an image controller's section: keys, token lists, number lists, fonts
// and links; then expands every bank's file pattern and walks the animations.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <sys/stat.h>

#include "CtrlImagen.h"
#include "IniFile.h"
#include "MgrRecursos.h"

#include "FuzzSupport.h"

namespace {

// Made once per process: a folder named with the pid, so parallel processes do not share it, with
// a defs subfolder and a resource manager rooted there and kept for the whole run.
const std::string& Dir() {
    static const std::string dir = [] {
        std::string d = fuzz::RutaTemporal("fuzz_imagen_defs_" + std::to_string(getpid()));
        mkdir(d.c_str(), 0755);
        mkdir((d + "/defs").c_str(), 0755);
        CMgrRecursos* mgr = new CMgrRecursos();
        mgr->Init(d.c_str(), "");
        CIniFile registerReader(mgr);
        return d;
    }();
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Rewritten for each input, with the input as the body of section "S" after a header naming
    // main section "m".
    const std::string path = Dir() + "/defs/f.TRAMOVELA";
    FILE* file = fopen(path.c_str(), "wb");
    if (!file) return 0;
    fputs("[FileInfo]\nMain=m\n[S]\n", file);
    fwrite(data, 1, size, file);
    fclose(file);

    // The path is relative to the manager's root folder.
    CIniFile ini("defs/f.TRAMOVELA", TIPO_RECURSO);
    CCtrlImagen ctrl(&ini, "S", 0, 0, 0);
    for (int b = 0; b < ctrl.LstBancos.Count; b++) {
        std::string name;
        bool numerado = false;
        // k of 0, 1 and 2 also passes 0, -1 and -2, so negative values reach the pattern
        // expansion.
        for (int k = 0; k < 3; k++) CCtrlImagen::NombreFicheroBanco(ctrl.LstBancos[b].Fichero, k, -k, name, numerado);
    }
    // Each animation is looked up by name for its increments and then selected.
    for (const CCtrlImagen::SAnimacion& a : ctrl.Animaciones) {
        int x = 0, y = 0;
        ctrl.GetInc(a.Nombre.c_str(), x, y);
        ctrl.SelectAnimacion(a.Nombre.c_str());
    }
    return 0;
}
