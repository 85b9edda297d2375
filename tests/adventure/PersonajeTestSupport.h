// Characters under test: the image test bench (dummy raster, stepped timer, controller list) with
// a character definition whose animations have no bank (1 x 1 pixels, frame steps kept), a probe
// that plays the waiter, and the character's protected state made readable.
#pragma once

#include <string>

#include "ImagenTestSupport.h"
#include "MgrScripts.h"
#include "Player.h"
#include "ProbeControlador.h"

template <class Base>
class Expuesto : public Base {
public:
    using Base::Base;
    using Base::Actor;
    using Base::ControlEnabled;
    using Base::CuentaMiniatura;
    using Base::Direccion;
    using Base::Estado;
    using Base::IndMiniatura;
    using Base::LastDir;
    using Base::LastX;
    using Base::LastY;
    using Base::TargetDir;
    using Base::TargetX;
    using Base::TargetY;
    using Base::TramoX;
    using Base::TramoY;
    using Base::Visible;
    using Base::pCamino;
    using Base::pEsperando;
};
using PersonajeExpuesto = Expuesto<CCtrlPersonaje>;
using PlayerExpuesto = Expuesto<CCtrlPlayer>;

// Walking animations step 5 pixels per 100 ms frame along their direction; the standing, talking
// and taking poses do not move. "Take" poses play once, "Talk" loops.
inline std::string AnimacionesDePersonaje() {
    static const int dx[8] = {0, 5, 5, 5, 0, -5, -5, -5};
    static const int dy[8] = {-5, -5, 0, 5, 5, 5, 0, -5};
    std::string s;
    for (int d = 0; d < 8; d++) {
        const std::string n = std::to_string(d);
        s += "Img(Walk_" + n + ")=s(0,0,0,0), Inc(" + std::to_string(dx[d]) + "," + std::to_string(dy[d]) +
             "), t(100)\n";
        s += "Img(Quieto_" + n + ")=s(0,0), t(100)\n";
        s += "Img(Talk_" + n + ")=s(0,0), t(100)\n";
        s += "Img(Take_" + n + ")=s(0,0), t(100), l(0)\n";
        s += "Img(Take2_" + n + ")=s(0,0), t(100), l(0)\n";
        s += "Img(Give_" + n + ")=s(0,0), t(100), l(1)\n";
        s += "Img(Give2_" + n + ")=s(0,0), t(100), l(0)\n";
    }
    return s;
}

class PersonajeTestBase : public ImagenTest {
protected:
    ProbeControlador* Waiter = nullptr;
    ProbeControlador* Otro = nullptr;

    void SetUp() override {
        ImagenTest::SetUp();
        Waiter = Insert(new ProbeControlador("Waiter"));
        Otro = Insert(new ProbeControlador("Otro"));
    }

    template <class T = PersonajeExpuesto>
    T* MakeChar(const std::string& keys, const char* section = "Pepe", const std::string& file = "chars.TRAMOVELA") {
        return Insert(new T(Def("[" + std::string(section) + "]\n" + keys + "\n" + AnimacionesDePersonaje(), file),
                            section));
    }

    static intptr_t Cmd(CControlador* c, const std::string& text, CControlador* sender) {
        return c->Mensajes(MSG_COMANDO, CControlador::TextoAParam(text.c_str()), sender);
    }

    // Codes 2 and 3 a probe received, in order.
    static std::vector<int> Reports(const ProbeControlador* p) {
        std::vector<int> codes;
        for (const auto& m : p->Mensajes_)
            if (m.Code != MSG_COMANDO) codes.push_back(m.Code);
        return codes;
    }

    // One frame of game time (125 ms, exact in binary) and one update of the controller.
    void Step(CControlador* c, int ms = 125) {
        Advance(ms);
        c->Update();
    }
};
