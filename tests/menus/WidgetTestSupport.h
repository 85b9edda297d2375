// Menu widgets under test: the image-controller fixture plus the fonts folder, a probe cursor that
// records cursor requests, a hook that records the scripts handed to the script manager, and the
// mouse and keys injected through SDL (SDL_WarpMouse, SDL_PushEvent) and drained into the input
// record the way the main loop does.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "GameCfg.h"
#include "ImagenTestSupport.h"
#include "ProbeControlador.h"
#include "Script.h"

class WidgetTest : public ImagenTest {
protected:
    SGameCfg Cfg;
    ProbeControlador* Cursor = nullptr;
    std::vector<std::string> Scripts;  // names of the scripts handed to the manager, in order

    void SetUp() override {
        ImagenTest::SetUp();
        snprintf(Cfg.Fonts, sizeof Cfg.Fonts, "%s", "/fonts/");
        System.pGameCfg = &Cfg;
        COutputIniFile registerWriter(&Mgr);
        for (const char* font : {"cour.ttf", "comic.ttf"})
            std::filesystem::copy_file(std::filesystem::path(ENGINE_SOURCE_DIR) / "demo/resources/common/fonts" / font,
                                       ResourcePath(std::string("fonts/") + font));
        Cursor = new ProbeControlador("Cursor");
        Cursor->EsCursor = true;
        Lst->InsertarCtrl(Cursor);
        Lst->NombreCursor = "Cursor";
        CLstControladores::MgrScriptsHooks.Ejecutar = [this](CLstControladores&, CScript& s) {
            Scripts.push_back(s.Name.str());
        };
        Pointer(0, 0);
    }

    void TearDown() override {
        CLstControladores::MgrScriptsHooks = {};
        ImagenTest::TearDown();
    }

    void Pointer(int x, int y) {
        SDL_WarpMouse((Uint16)x, (Uint16)y);
        SDL_PumpEvents();
    }

    void PushButton(Uint8 type) {
        SDL_Event e{};
        e.type = type;
        e.button.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        SDL_PushEvent(&e);
    }
    void PushKey(SDLKey sym, Uint16 unicode = 0) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.type = SDL_KEYDOWN;
        e.key.state = SDL_PRESSED;
        e.key.keysym.sym = sym;
        e.key.keysym.unicode = unicode;
        SDL_PushEvent(&e);
    }

    // The main loop's event drain, into the shared input record.
    void Drain() {
        Input = SInputInfo{};
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_KEYDOWN) {
                Input.IndKeyDown = true;
                Input.KeySym = e.key.keysym;
            } else if (e.type == SDL_MOUSEBUTTONDOWN && e.button.button == SDL_BUTTON_LEFT) {
                Input.IndLeftDown = true;
            } else if (e.type == SDL_MOUSEBUTTONUP && e.button.button == SDL_BUTTON_LEFT) {
                Input.IndLeftUp = true;
            }
        }
    }

    // One frame of ms milliseconds: events, timer, update, render.
    void Step(int ms = 125) {
        Drain();
        Advance(ms);
        Frame();
    }
    void ClickAt(int x, int y) {
        Pointer(x, y);
        PushButton(SDL_MOUSEBUTTONDOWN);
        PushButton(SDL_MOUSEBUTTONUP);
        Step();
    }
    void Type(SDLKey sym, Uint16 unicode = 0) {
        PushKey(sym, unicode);
        Step();
    }

    // The cursor requests of the last frame.
    std::vector<std::string> CursorRequests() {
        std::vector<std::string> r = Cursor->CursoresPedidos;
        Cursor->CursoresPedidos.clear();
        return r;
    }

    int Var(const char* name) { return Lst->LstVariables.Get(name); }
    std::string VarText(const char* name) { return Lst->LstVariables.GetString(name).str(); }

    // A definition file whose sections are the body (FileInfo/Main "main").
    CIniFile* Menu(const std::string& body) { return Def(body, "menu.TRAMOVELA"); }
};
