// The demo's village with Lumo walking across it: once the scene runs, a frame (update,
// pre-render, render) allocates nothing. Built as its own program: counting every allocation
// needs a counter that the other tests must not carry.
#include <gtest/gtest.h>

#include "AventuraDemo.h"
#include "ContadorAsignaciones.h"
#include "Personaje.h"

namespace {

TEST(AventuraSinAsignaciones, WalkingFramesAllocateNothing) {
    AventuraDemo aldea("aldea_asignaciones");
    auto* lumo = dynamic_cast<CCtrlPersonaje*>(aldea.Lst->BuscarCtrl("Lumo"));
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
