#include "ActividadesMgr.h"

#include "IniFile.h"

// The controller world is not wired in yet: the start file is read and checked, and start-up
// stops with a clear reason.
bool CActividadesMgr::Init(SSystem* system, const char* startFile) {
    Release();
    Failure.clear();
    if (!system) {
        Failure = "no system record";
        return false;
    }
    pSystem = system;
    CIniFile file;
    if (!file.FileOpen(startFile, TIPO_RECURSO)) {
        Failure = std::string("start file not found: ") + startFile;
        return false;
    }
    std::string main, ctrl;
    file.ReadString("FILEINFO", "Main", main);
    if (main.empty()) {
        Failure = std::string("no \"Main\" in section FILEINFO of ") + startFile;
        return false;
    }
    file.ReadString(main.c_str(), "Ctrl", ctrl);
    if (ctrl.empty()) {
        Failure = std::string("no \"Ctrl\" in section ") + main + " of " + startFile;
        return false;
    }
    Failure = std::string("no activity of kind \"") + ctrl + "\" can be made";
    return false;
}

void CActividadesMgr::Release() {
    IndInicializado = false;
    IndRender = false;
}

int CActividadesMgr::Update(float, SInputInfo*) { return 1; }

int CActividadesMgr::Render() { return 1; }
