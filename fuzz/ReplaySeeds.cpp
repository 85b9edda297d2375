// Replays a fuzz target's seeds without libFuzzer, so the test build (any compiler, with the
// sanitizers of that build) runs every seed: the empty input first, as libFuzzer does, then each
// file named, or each file of each folder named, in name order. A crash, a sanitizer report or a
// failed check of the target stops the program with the seed's name already on stderr. A folder
// named that is missing or holds no seed fails the run: the target would meet only the empty
// input. The target's scratch folders go into a temporary folder of this run, removed at the end.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

namespace fs = std::filesystem;

// False, with the reason on stderr, when a path named is missing or a folder holds no seed.
bool Semillas(int argc, char** argv, std::vector<fs::path>& semillas) {
    for (int i = 1; i < argc; i++) {
        const fs::path ruta = argv[i];
        if (!fs::exists(ruta)) {
            fprintf(stderr, "no seeds: %s does not exist\n", ruta.c_str());
            return false;
        }
        if (!fs::is_directory(ruta)) {
            semillas.push_back(ruta);
            continue;
        }
        std::vector<fs::path> carpeta;
        for (const fs::directory_entry& e : fs::directory_iterator(ruta))
            if (e.is_regular_file()) carpeta.push_back(e.path());
        if (carpeta.empty()) {
            fprintf(stderr, "no seeds in %s\n", ruta.c_str());
            return false;
        }
        std::sort(carpeta.begin(), carpeta.end());
        semillas.insert(semillas.end(), carpeta.begin(), carpeta.end());
    }
    return true;
}

// The input in a buffer of its exact size, so a read past its end is an overflow.
void Ejecutar(const std::string& nombre, const std::vector<char>& bytes) {
    fprintf(stderr, "seed %s (%zu bytes)\n", nombre.c_str(), bytes.size());
    std::unique_ptr<uint8_t[]> copia(new uint8_t[bytes.size()]);
    std::copy(bytes.begin(), bytes.end(), copia.get());
    LLVMFuzzerTestOneInput(copia.get(), bytes.size());
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<fs::path> semillas;
    if (!Semillas(argc, argv, semillas)) return 1;
    std::string carpeta = (fs::temp_directory_path() / "fuzz_replay_XXXXXX").string();
    if (!mkdtemp(carpeta.data())) {
        perror("mkdtemp");
        return 1;
    }
    setenv("TMPDIR", carpeta.c_str(), 1);
    Ejecutar("(empty)", {});
    for (const fs::path& semilla : semillas) {
        std::ifstream in(semilla, std::ios::binary);
        if (!in) {
            fprintf(stderr, "cannot read seed %s\n", semilla.c_str());
            return 1;
        }
        Ejecutar(semilla.string(), std::vector<char>(std::istreambuf_iterator<char>(in), {}));
    }
    std::error_code ignorado;
    fs::remove_all(carpeta, ignorado);
    fprintf(stderr, "%zu seeds replayed\n", semillas.size());
    return 0;
}
