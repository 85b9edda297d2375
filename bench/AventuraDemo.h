// The demo adventure's chapter started in the village, as a saved game there resumes it, on the
// bench game's dummy screen and stepped clock; the scene's autorun has run and its pictures are
// loaded. Shared by the village's frame benchmarks and the tests that count their allocations,
// with the states they measure: a line said and the board quiz.
#pragma once

#include <SDL/SDL.h>

#include <memory>
#include <string>

#include "BenchGame.h"
#include "CLstControladores.h"
#include "Capitulos.h"
#include "Dialogos.h"
#include "Expresion.h"
#include "MgrScripts.h"
#include "Trivial.h"

struct AventuraDemo : BenchGame {
    std::unique_ptr<CLstControladores> Lst;

    explicit AventuraDemo(const std::string& name) : BenchGame(name) {
        JugarDemo();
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

    // Nilo says a line of the catalogue, with the pointer on it; its ten words are all out
    // (1.3 s) when this returns, and the box passes it to him in every frame.
    void NiloDiceUnaLinea() {
        Lst->InsertarCtrl(new CCtrlDialogo("Talk", "Talk(Nilo,%N1_NIL_0300%)"));
        SDL_WarpMouse(400, 40);
        for (int i = 0; i < 150; i++) Frame();
    }

    // The board quiz as the chapter launches it, once Pico has flown up and said his hint word by
    // word: it waits for the roll. Null when it is not there.
    CCtrlTrivial* LanzarQuiz() {
        CControlador* capitulo = Lst->BuscarCtrl("Aventura");
        if (!capitulo) return nullptr;
        capitulo->Mensajes(MSG_COMANDO, CControlador::TextoAParam("RunAct/quiz"), nullptr);
        for (int i = 0; i < 300; i++) Frame();
        return dynamic_cast<CCtrlTrivial*>(Lst->BuscarCtrl("quiz"));
    }

    // A click rolls, the token hops, a question shows: it waits for the answer, with the pointer
    // over the first of the three.
    void HastaLaPregunta(const CCtrlTrivial& quiz) {
        // Clicked until the die rolls.
        for (int click = 0; click < 4 && quiz.Estado == CCtrlTrivial::ESPERA_TIRADA; click++) {
            Input.IndLeftDown = true;
            Frame();
            Input.IndLeftDown = false;
            for (int i = 0; i < 40; i++) Frame();
        }
        for (int i = 0; i < 600 && quiz.Estado != CCtrlTrivial::ESPERA_RESPUESTA; i++) Frame();
        SDL_WarpMouse(280, 172);
        for (int i = 0; i < 30; i++) Frame();
    }
};
