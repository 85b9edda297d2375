// The demo adventure's chapter started in the village, as a saved game there resumes it, on the
// bench game's dummy screen and stepped clock; the scene's autorun has run and its pictures are
// loaded. Shared by the village frame's benchmark and the test that counts its allocations.
#pragma once

#include <SDL/SDL.h>

#include <memory>
#include <string>

#include "BenchGame.h"
#include "CLstControladores.h"
#include "Capitulos.h"
#include "Expresion.h"
#include "MgrScripts.h"

struct AventuraDemo : BenchGame {
    std::unique_ptr<CLstControladores> Lst;

    explicit AventuraDemo(const std::string& name) : BenchGame(name) {
        Mgr.Init(ENGINE_DEMO_DIR, "");
        Mgr.SetIdioma(0, "'es','common'");
        Mgr.SetIdioma(1, "'es','common'");
        Lst = NewList();
        CExpresion::Context.System = &System;
        if (!Lst->pMgrScripts) {
            auto* mgr = new CCtrlMgrScripts();
            Lst->pMgrScripts = mgr;
            Lst->InsertarCtrl(mgr);
        }
        Lst->InsertarCtrl(new CCtrlCapitulo("/aventura/lumo.TRAMOVELA", "Aventura", "aventura/village.TRAMOVELA", nullptr));
        SDL_WarpMouse(400, 560);  // over nothing
        for (int i = 0; i < 30; i++) Frame();  // the scene's autorun shows Nilo; pictures load
    }
    ~AventuraDemo() {
        Lst.reset();
        CExpresion::Context = SExpresionContext();
    }
    AventuraDemo(const AventuraDemo&) = delete;
    AventuraDemo& operator=(const AventuraDemo&) = delete;

    void Frame() {
        Tick();
        Lst->Update();
        Lst->PreRender();
        Lst->Render();
    }
};
