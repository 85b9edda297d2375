// A controller list with a stepped timer, an input record and the expression evaluator pointed at
// its variables: the engine context the script manager and its timed controllers run in.
#pragma once

#include <gtest/gtest.h>

#include "CLstControladores.h"
#include "Expresion.h"
#include "ProbeControlador.h"
#include "SDLTimer.h"
#include "System.h"

class ListaDePrueba {
public:
    SSystem System{};
    SInputInfo Input{};
    CSDLTimer Timer;
    CLstControladores Lst;

    ListaDePrueba() {
        Ticks() = 1000;
        CSDLTimer::SetTickSource(LeeTicks);
        Timer.Init();
        System.pTimer = &Timer;
        System.pInput = &Input;
        System.MasterVolume = 100;
        CExpresion::Context = SExpresionContext{};
        CExpresion::Context.LstVariables = &Lst.LstVariables;
        CExpresion::Context.System = &System;
        ProbeControlador::Traza().clear();
        Lst.Init(&System);
    }
    ~ListaDePrueba() {
        Lst.Release();
        CLstControladores::MgrScriptsHooks = {};
        CExpresion::Context = SExpresionContext{};
        CSDLTimer::SetTickSource(nullptr);
    }

    // One frame of the main loop: the timer advances (0.125 s is exact in binary), then the
    // update pass. The input record is left as the test set it.
    int Frame(Uint32 ms = 125) {
        Ticks() += ms;
        Timer.Update();
        return Lst.Update();
    }

    ProbeControlador* Probe(const char* nombre, CControlador* padre = nullptr) {
        auto* probe = new ProbeControlador(nombre, padre);
        Lst.InsertarCtrl(probe);
        return probe;
    }

    int Var(const char* nombre) const { return Lst.LstVariables.Get(nombre); }
    bool Hay(const char* nombre) const { return Lst.LstVariables.Is(nombre); }

    static Uint32& Ticks() {
        static Uint32 ticks = 0;
        return ticks;
    }

private:
    static Uint32 LeeTicks() { return Ticks(); }
};
