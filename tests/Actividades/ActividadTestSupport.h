// Activities under test: the widget fixture (dummy video driver, stepped timer, probe cursor,
// mouse and keys pushed through SDL), a probe text box, scripted random draws and helpers to
// make an activity from a definition file.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "../menus/WidgetTestSupport.h"
#include "Actividad.h"
#include "CajaTexto.h"
#include "ProbeControlador.h"
#include "Random.h"

// A text box that records every call as a line of text.
class CajaDePrueba : public ProbeControlador, public CCajaTexto {
public:
    std::vector<std::string> Llamadas;
    CString Dueno;

    CajaDePrueba() : ProbeControlador("CAJA TEXTO") {}

    int SetText(const char* text, int r, int g, int b, float parpadeo, int h, int v) override {
        return Anota("SetText " + std::string(text ? text : "") + " " + Rgb(r, g, b) + " " + std::to_string(parpadeo) +
                     " " + std::to_string(h) + "," + std::to_string(v));
    }
    int SetText(CLst<CString>&, int, int, int, float, int, int) override { return Anota("SetText lines"); }
    int SetColorText(int r, int g, int b) override { return Anota("SetColorText " + Rgb(r, g, b)); }
    int SetParpadeoText(int r, int g, int b, float) override { return Anota("SetParpadeoText " + Rgb(r, g, b)); }
    int SetParpadeoText(float) override { return Anota("SetParpadeoText"); }
    int SetAling(int h, int v) override { return Anota("SetAling " + std::to_string(h) + "," + std::to_string(v)); }
    int SetSeleccionable(int r, int g, int b) override { return Anota("SetSeleccionable " + Rgb(r, g, b)); }
    bool SetIndRepiteSeleccion(bool) override { return Anota("SetIndRepiteSeleccion") != 0; }
    int SetFont(const char* nombre, int size) override {
        return Anota("SetFont " + std::string(nombre ? nombre : "(null)") + " " + std::to_string(size));
    }
    void Clear() override { Anota("Clear"); }
    bool Save() override { return true; }
    bool ReLoad() override { return true; }
    bool IsEmpty() const override { return true; }
    CString& Propietario() override { return Dueno; }

private:
    static std::string Rgb(int r, int g, int b) {
        return std::to_string(r) + "," + std::to_string(g) + "," + std::to_string(b);
    }
    int Anota(const std::string& s) {
        Llamadas.push_back(s);
        return 1;
    }
};

class ActividadTest : public WidgetTest {
protected:
    std::deque<int> Sorteos;  // scripted draws, taken in order; the low end once they run out
    std::vector<std::pair<int, int>> Rangos;  // every range drawn from

    void SetUp() override {
        WidgetTest::SetUp();
        SetEngineRandomForTests([this](int lo, int hi) {
            Rangos.emplace_back(lo, hi);
            if (Sorteos.empty()) return lo;
            int r = Sorteos.front();
            Sorteos.pop_front();
            return r;
        });
    }

    // An activity of class T from "defs/<name>" with main section "Juego".
    template <class T>
    T* Actividad(const std::string& body, const std::string& name = "act.TRAMOVELA") {
        Def("[Juego]\n" + body, name);
        return Insert(new T(("defs/" + name).c_str(), "Juego"));
    }

    template <class T>
    std::vector<T*> Piezas(const CControlador* padre) const {
        std::vector<T*> r;
        for (int i = 0; i < Lst->NumControladores; i++)
            if (Lst->Controladores[i] && Lst->Controladores[i]->pPadre == padre)
                if (T* t = dynamic_cast<T*>(Lst->Controladores[i])) r.push_back(t);
        return r;
    }

    bool Vivo(const CControlador* c) const {
        for (int i = 0; i < Lst->NumControladores; i++)
            if (Lst->Controladores[i] == c) return true;
        return false;
    }

    // One frame with the pointer at (x, y), clicking when asked.
    void FrameEn(int x, int y, bool click = false) {
        Pointer(x, y);
        if (click) {
            PushButton(SDL_MOUSEBUTTONDOWN);
            PushButton(SDL_MOUSEBUTTONUP);
        }
        Step();
    }
};
