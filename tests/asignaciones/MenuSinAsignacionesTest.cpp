// The demo's main menu while a name is typed on its plate: once the menu shows, a frame (update,
// pre-render, render) allocates nothing, the caret's blinking included.
#include <gtest/gtest.h>

#include <SDL/SDL.h>

#include <algorithm>
#include <vector>

#include "BenchGame.h"
#include "ContadorAsignaciones.h"
#include "Expresion.h"
#include "Menus.h"
#include "TextEdit.h"

namespace {

// The screen's bytes under a controller's picture.
std::vector<Uint8> Pixeles(SDL_Surface* pantalla, const CCtrlImagen& ctrl) {
    std::vector<Uint8> bytes;
    const int bpp = pantalla->format->BytesPerPixel;
    SDL_LockSurface(pantalla);
    for (int y = std::max(ctrl.Y, 0); y < std::min(ctrl.Y + ctrl.Alto, pantalla->h); y++) {
        const Uint8* fila = (const Uint8*)pantalla->pixels + y * pantalla->pitch;
        for (int x = std::max(ctrl.X, 0) * bpp; x < std::min(ctrl.X + ctrl.Ancho, pantalla->w) * bpp; x++)
            bytes.push_back(fila[x]);
    }
    SDL_UnlockSurface(pantalla);
    return bytes;
}

TEST(MenuSinAsignaciones, FramesWhileANameIsTypedAllocateNothing) {
    BenchGame juego("menu_asignaciones");
    juego.JugarDemo();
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
    ASSERT_NE(placa->EditFontId, 0u);  // the plate's font, from the fonts folder
    const std::vector<Uint8> vacia = Pixeles(juego.Raster.GetScreenSurface(), *placa);
    ASSERT_FALSE(vacia.empty());
    lst->NombreCtrlPulsado = "NameOnPlate";  // the focus, as a click on the plate gives it
    for (char c : std::string("A name longer than the plate shows")) placa->Teclear(0, c);
    for (int i = 0; i < 60; i++) frame();  // both caret marks drawn once

    long long hechas = 0;
    bool parpadea = false;
    const std::vector<Uint8> primera = Pixeles(juego.Raster.GetScreenSurface(), *placa);
    for (int i = 0; i < 120; i++) {  // about two seconds: the caret blinks twice over
        const long long antes = AsignacionesHechas();
        frame();
        hechas += AsignacionesHechas() - antes;
        parpadea = parpadea || Pixeles(juego.Raster.GetScreenSurface(), *placa) != primera;
    }
    EXPECT_EQ(hechas, 0);
    EXPECT_TRUE(parpadea) << "the caret mark shows on the plate";
    lst->NombreCtrlPulsado = "";  // no caret: what differs from the empty plate is the name
    frame();
    EXPECT_NE(Pixeles(juego.Raster.GetScreenSurface(), *placa), vacia) << "the name is drawn";
    lst.reset();
    CExpresion::Context = SExpresionContext();
}

}  // namespace
