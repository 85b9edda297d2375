// Parses arbitrary bytes as a definition file (and as game.cfg), runs every kind of lookup on the
// result and writes it back out.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <sys/stat.h>

#include "GameCfg.h"
#include "IniFile.h"
#include "MgrRecursos.h"

#include "FuzzSupport.h"

namespace {

// Created once per process in a folder named with the pid; a reader and a writer are constructed
// on it only for their constructors' effect.
CMgrRecursos& Manager() {
    static CMgrRecursos* mgr = [] {
        std::string dir = fuzz::RutaTemporal("fuzz_inifile_" + std::to_string(getpid()));
        mkdir(dir.c_str(), 0755);
        CMgrRecursos* created = new CMgrRecursos();
        created->Init(dir.c_str(), "");
        CIniFile registerReader(created);
        COutputIniFile registerWriter(created);
        return created;
    }();
    return *mgr;
}

// A file that cannot be opened is skipped silently, and the readers then meet whatever file is
// already there.
void WriteFile(const std::string& path, const uint8_t* data, size_t size) {
    FILE* file = fopen(path.c_str(), "wb");
    if (!file) return;
    fwrite(data, 1, size, file);
    fclose(file);
}

// Both loops run one past the count, so an index out of range is also looked up; a null key skips
// the reads, and the 16-byte buffer cuts longer names and values.
void Exercise(const CIniFile& ini) {
    COutputIniFile out;
    char buffer[16];
    for (int s = 0; s <= ini.NumSections(); s++) {
        const char* section = ini.SectionName(s);
        ini.GetSection(s, buffer, sizeof(buffer));
        for (int k = 0; k <= ini.NumIdents(section); k++) {
            const char* key = ini.IdentName(section, k);
            ini.GetIdent(section, k, buffer, sizeof(buffer));
            if (!key) continue;
            ini.ReadString(section, key, buffer);
            ini.ReadInteger(section, key, 7);
            ini.ReadFloat(section, key, 1.5f);
            // ReadMem gets the part of the key before its first '.', or the whole key when there
            // is none; its result is released with free.
            std::string name = key;
            size_t dot = name.find('.');
            int size = 0;
            free(ini.ReadMem(section, name.substr(0, dot).c_str(), size));
            // Every value found is written out again, then saved and read back as a saved file.
            out.WriteString(section, key, ini.FindValue(section, key));
        }
    }
    if (out.Save("out", TIPO_GUARDADO)) {
        CIniFile back("out", TIPO_GUARDADO);
        (void)back.NumSections();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CMgrRecursos& mgr = Manager();
    std::string dir = mgr.DirBase;
    // The same bytes go to both files, so the definition reader and LoadGameCfg see the same
    // input.
    WriteFile(dir + "f.TRAMOVELA", data, size);
    WriteFile(dir + "game.cfg", data, size);
    {
        CIniFile ini("f.TRAMOVELA", TIPO_RECURSO);
        Exercise(ini);
    }
    SGameCfg cfg;
    // Starting values that LoadGameCfg may replace; the size bounds what it writes into logFile.
    int logLevel = 5;
    char logFile[100] = "";
    LoadGameCfg(cfg, logLevel, logFile, sizeof(logFile));
    return 0;
}
