// The demo adventure's village as its busiest frame shows it: the chapter started in the
// village, Nilo shown, the pictures loaded and the text box showing one of Nilo's lines; with the
// opaque copies of its pictures, the yardstick of the frame benchmarks.
#pragma once

#include <SDL/SDL.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "BenchGame.h"
#include "CLstControladores.h"
#include "CajaTexto.h"
#include "Capitulos.h"
#include "Expresion.h"
#include "MgrScripts.h"
#include "OpaqueCopies.h"

// The line the box shows in the busiest frame.
inline const char* const VillageLine = "¡Hola, Lumo! ¿Qué te trae por el pueblo?";

struct AventuraBench : BenchGame {
    std::unique_ptr<CLstControladores> Lst;
    std::vector<SOpaqueCopy> OpaqueCopies;

    AventuraBench() : BenchGame("aventura") {
        Mgr.Init(ENGINE_DEMO_DIR, "");
        Mgr.SetIdioma(0, "'es','common'");
        Mgr.SetIdioma(1, "'es','common'");
        Lst = std::make_unique<CLstControladores>();
        Lst->Init(&System);
        CExpresion::Context.LstVariables = &Lst->LstVariables;
        CExpresion::Context.System = &System;
        if (!Lst->pMgrScripts) {
            auto* mgr = new CCtrlMgrScripts();
            Lst->pMgrScripts = mgr;
            Lst->InsertarCtrl(mgr);
        }
        // The chapter started in the village, as a saved game there resumes it.
        Lst->InsertarCtrl(new CCtrlCapitulo("/aventura/lumo.TRAMOVELA", "Aventura", "aventura/village.TRAMOVELA", nullptr));
        SDL_WarpMouse(400, 560);  // over nothing
        for (int i = 0; i < 30; i++) Frame();  // the scene's autorun shows Nilo; pictures load
        CCajaTexto* caja = CCajaTexto::Buscar(Lst.get());
        if (!caja) abort();
        caja->SetText(VillageLine, 255, 228, 0, 0, 0, 0);
        for (int i = 0; i < 4; i++) Frame();
        OpaqueCopies = MakeOpaqueCopies(*Lst);
        // Background, flag, door, Lumo, Nilo, helper, inventory, menu button, text box, cursor.
        if (OpaqueCopies.size() < 9) abort();
    }
    ~AventuraBench() {
        FreeOpaqueCopies(OpaqueCopies);
        Lst.reset();
        CExpresion::Context = SExpresionContext();
    }

    void Frame() {
        Tick();
        Lst->Update();
        Lst->PreRender();
        Lst->Render();
    }
};

// One village for every benchmark that needs it.
inline AventuraBench& VillageBench() {
    static AventuraBench bench;
    return bench;
}

