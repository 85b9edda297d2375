// The demo's village with Lumo walking across it: once the scene runs, a frame (update,
// pre-render, render) allocates nothing. Built as its own program: counting every allocation
// needs a counter that the other tests must not carry.
#include <gtest/gtest.h>

#include <SDL/SDL.h>

#include <memory>

#include "BenchGame.h"
#include "CLstControladores.h"
#include "CajaTexto.h"
#include "Capitulos.h"
#include "ContadorAsignaciones.h"
#include "Expresion.h"
#include "MgrScripts.h"
#include "Personaje.h"

namespace {

struct Aldea : BenchGame {
    std::unique_ptr<CLstControladores> Lst;

    Aldea() : BenchGame("aldea_asignaciones") {
        Mgr.Init(ENGINE_DEMO_DIR, "");
        Mgr.SetIdioma(0, "'es','common'");
        Mgr.SetIdioma(1, "'es','common'");
        Lst = std::make_unique<CLstControladores>();
        Lst->Init(&System);
        CExpresion::Context.LstVariables = &Lst->LstVariables;
        CExpresion::Context.System = &System;
        auto* scripts = new CCtrlMgrScripts();
        Lst->pMgrScripts = scripts;
        Lst->InsertarCtrl(scripts);
        Lst->InsertarCtrl(new CCtrlCapitulo("/aventura/lumo.TRAMOVELA", "Aventura", "aventura/village.TRAMOVELA", nullptr));
    }
    ~Aldea() {
        Lst.reset();
        CExpresion::Context = SExpresionContext();
    }

    void Frame() {
        Tick();
        Lst->Update();
        Lst->PreRender();
        Lst->Render();
    }
    CCtrlPersonaje* Personaje(const char* nombre) { return dynamic_cast<CCtrlPersonaje*>(Lst->BuscarCtrl(nombre)); }
};

TEST(AventuraSinAsignaciones, WalkingFramesAllocateNothing) {
    Aldea aldea;
    SDL_WarpMouse(400, 560);  // over nothing
    for (int i = 0; i < 30; i++) aldea.Frame();  // the scene's autorun shows Nilo; pictures load
    CCtrlPersonaje* lumo = aldea.Personaje("Lumo");
    ASSERT_NE(lumo, nullptr);
    lumo->Mensajes(MSG_COMANDO, CControlador::TextoAParam("GoTo/690,430,-1"), nullptr);
    const float salida = lumo->fX;
    for (int i = 0; i < 20; i++) aldea.Frame();  // the first leg is found and stepped
    const float desde = lumo->fX;
    ASSERT_GT(desde, salida);

    const long long antes = AsignacionesHechas();
    for (int i = 0; i < 100; i++) aldea.Frame();
    const long long asignaciones = AsignacionesHechas() - antes;

    EXPECT_EQ(asignaciones, 0);
    EXPECT_GT(lumo->fX, desde + 100);  // he walked all along
    EXPECT_LT(lumo->fX, 680);          // and is still on his way
}

}  // namespace
