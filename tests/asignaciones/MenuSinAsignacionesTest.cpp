// The demo's main menu while a name is typed on its plate: once the menu shows, a frame (update,
// pre-render, render) allocates nothing, the caret's blinking included.
#include <gtest/gtest.h>

#include <SDL/SDL.h>

#include "BenchGame.h"
#include "ContadorAsignaciones.h"
#include "Expresion.h"
#include "Menus.h"
#include "TextEdit.h"

namespace {

TEST(MenuSinAsignaciones, FramesWhileANameIsTypedAllocateNothing) {
    BenchGame juego("menu_asignaciones");
    juego.Mgr.Init(ENGINE_DEMO_DIR, "");
    juego.Mgr.SetIdioma(0, "'es','common'");
    auto lst = juego.NewList();
    lst->InsertarCtrl(new CCtrlMenu("/menus/main.TRAMOVELA", "MainMenu"));
    auto frame = [&] {
        juego.Tick();
        lst->Update();
        lst->PreRender();
        lst->Render();
    };
    SDL_WarpMouse(400, 220);  // over Play
    for (int i = 0; i < 4; i++) frame();
    auto* placa = dynamic_cast<CCtrlTextEdit*>(lst->BuscarCtrl("NameOnPlate"));
    ASSERT_NE(placa, nullptr);
    placa->IndFoco = true;
    for (char c : std::string("A name longer than the plate shows")) placa->Teclear(0, c);
    for (int i = 0; i < 60; i++) frame();  // both caret marks drawn once

    const long long antes = AsignacionesHechas();
    for (int i = 0; i < 120; i++) frame();  // about two seconds: the caret blinks twice over
    EXPECT_EQ(AsignacionesHechas() - antes, 0);
    lst.reset();
    CExpresion::Context = SExpresionContext();
}

}  // namespace
