// Image controllers under test: a raster on the dummy video driver, a frame timer stepped by a
// fake tick source, a controller list, and helpers to write definition files and fixture images
// into the language folder (definition files go to "defs/").
#pragma once

#include <gtest/gtest.h>

#include <SDL/SDL.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>

#include "CLstControladores.h"
#include "CtrlImagen.h"
#include "Expresion.h"
#include "IniFile.h"
#include "Random.h"
#include "Script.h"
#include "RasterTestSupport.h"
#include "SDLTimer.h"
#include "System.h"

inline Uint32& FakeTicksValue() {
    static Uint32 ticks = 0;
    return ticks;
}
inline Uint32 FakeTicks() { return FakeTicksValue(); }

class ImagenTest : public RasterTest {
protected:
    SSystem System{};
    SInputInfo Input{};
    CSDLTimer Timer;
    std::unique_ptr<CLstControladores> Lst;
    std::vector<std::unique_ptr<CIniFile>> Files;

    void SetUp() override {
        RasterTest::SetUp();
        CIniFile registerReader(&Mgr);
        FakeTicksValue() = 10000;
        CSDLTimer::SetTickSource(FakeTicks);
        Timer.Init();
        System.pRaster = Raster;
        System.pTimer = &Timer;
        System.pInput = &Input;
        System.MasterVolume = 100;
        Lst = std::make_unique<CLstControladores>();
        Lst->Init(&System);
        CExpresion::Context.LstVariables = &Lst->LstVariables;
        CExpresion::Context.System = &System;
        std::filesystem::create_directories(ResourcePath("defs"));
    }

    void TearDown() override {
        Lst.reset();
        Files.clear();
        CExpresion::Context = SExpresionContext();
        CSDLTimer::SetTickSource(nullptr);
        SetEngineRandomForTests(nullptr);
        RasterTest::TearDown();
    }

    // A definition file "defs/<name>" whose FileInfo/Main is "main", then the given text.
    CIniFile* Def(const std::string& body, const std::string& name = "test.TRAMOVELA") {
        std::ofstream(ResourcePath("defs/" + name)) << "[FileInfo]\nMain=main\n" << body << "\n";
        Files.push_back(std::make_unique<CIniFile>(("defs/" + name).c_str(), TIPO_RECURSO));
        return Files.back().get();
    }

    // A w x h image of one colour, saved as "defs/<name>".
    void Image(const std::string& name, int w, int h, Uint32 rgb) {
        SDL_Surface* s = NewRGB(w, h);
        SDL_FillRect(s, nullptr, rgb);
        std::filesystem::create_directories(ResourcePath("defs/" + name).parent_path());
        SaveImage(s, "defs/" + name);
        SDL_FreeSurface(s);
    }

    // Inserts (and so initialises) a controller; the list owns it.
    template <class T>
    T* Insert(T* ctrl) {
        Lst->InsertarCtrl(ctrl);
        return ctrl;
    }

    CCtrlImagen* Make(const std::string& body, const char* section = "S") {
        return Insert(new CCtrlImagen(Def(body), section, 0, 0, 0));
    }

    // Moves game time on by ms (in frames of at most 200 ms, as the timer caps them).
    void Advance(int ms) {
        while (ms > 0) {
            int step = ms > 200 ? 200 : ms;
            FakeTicksValue() += (Uint32)step;
            Timer.Update();
            ms -= step;
        }
    }

    // Game time in ms since the timer started.
    int Now() const { return (int)(Timer.GetTotalTime() * 1000); }

    // Advances to t ms of game time and updates the controller there.
    void UpdateAt(CCtrlImagen* c, int t) {
        Advance(t - Now());
        c->Update();
    }

    // One frame of the list: update, pre-render and render onto a black screen.
    void Frame() {
        FillScreen(0);
        Lst->Update();
        Lst->PreRender();
        Lst->Render();
    }

    // Runs frames of 125 ms; the most scripts the given stack held after any of them.
    int PilaMaxima(const CLst<CScript>& pila, int frames) {
        int maxima = 0;
        for (int i = 0; i < frames; i++) {
            Advance(125);
            Frame();
            maxima = std::max(maxima, pila.Count);
        }
        return maxima;
    }
};
