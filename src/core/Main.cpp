// Program entry: the folder that holds the program is the game folder.
#include <cstdio>
#include <memory>

#include "App.h"
#include "VideoHijo.h"

int main(int argc, char** argv) {
    CApp::AbrirDescriptoresEstandar();
    // Before any thread and any signal handler of the engine's own.
    CVideoHijo::IniciarLanzador();
    CApp::EncargarSenales();
    std::string directory = CApp::GameDirectoryFromProgramPath(argc > 0 ? argv[0] : nullptr);
    int status = 0;
    {
        // Made and released inside main: SDL is never torn down by a static destructor.
        auto app = std::make_unique<CApp>();
        if (!app->Init(directory.c_str(), "", "Init.TRAMOVELA")) {
            fprintf(stderr, "engine: %s\n", app->StartError().c_str());
            status = 1;
        } else {
            while (app->IdleApplication()) {
            }
        }
    }
    return status;
}
