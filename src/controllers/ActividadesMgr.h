// The top of the controller world: starts the game from the start file and runs the per-frame
// update and render passes.
#pragma once

#include <string>

#include "System.h"

class CActividadesMgr {
public:
    bool IndInicializado = false;
    bool IndRender = false;
    unsigned DefaultFont = 0;
    SSystem* pSystem = nullptr;

    CActividadesMgr() = default;
    ~CActividadesMgr() { Release(); }
    CActividadesMgr(const CActividadesMgr&) = delete;
    CActividadesMgr& operator=(const CActividadesMgr&) = delete;

    // True when a first activity was made; otherwise FailureReason() names what is missing.
    bool Init(SSystem* system, const char* startFile);
    void Release();
    int Update(float elapsed, SInputInfo* input);
    int Render();

    const std::string& FailureReason() const { return Failure; }

private:
    std::string Failure;
};
