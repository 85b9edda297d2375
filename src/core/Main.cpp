// Program entry: the folder that holds the program is the game folder.
#include <signal.h>

#include <cstdio>
#include <memory>

#include "App.h"

namespace {

void AlPedirFin(int) { CApp::PedirFin(); }

// SIGTERM (a logout, a process manager) and SIGINT (Ctrl+C) end the program through its main
// loop. Installed before SDL starts: SDL then keeps its own handler off, which pushes a quit
// event from inside the signal and so may take the event queue's lock while the interrupted
// loop holds it. A signal that the program was started to ignore stays ignored.
void EncargarFinDeSenales() {
    for (int senal : {SIGTERM, SIGINT}) {
        struct sigaction actual {};
        if (sigaction(senal, nullptr, &actual) != 0 || actual.sa_handler != SIG_DFL) continue;
        struct sigaction propia {};
        propia.sa_handler = AlPedirFin;
        sigemptyset(&propia.sa_mask);
        propia.sa_flags = SA_RESTART;
        sigaction(senal, &propia, nullptr);
    }
}

}  // namespace

int main(int argc, char** argv) {
    EncargarFinDeSenales();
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
