#include "Generica.h"

#include <gtest/gtest.h>

#include "ActividadTestSupport.h"
#include "CtrlBoton.h"
#include "CtrlScumm.h"
#include "Idle.h"
#include "Test.h"

namespace {

using GenericaTest = ActividadTest;

// Cursor, buttons and idle layers from its sections; AutoRun handed to the script manager once;
// the end pause runs down only while the end condition holds; the previous cursor comes back.
TEST_F(GenericaTest, ChildrenAutoRunAndTheEndPause) {
    auto* g = Actividad<CCtrlActGenerica>("FinActividad=Hecho==1\nScript.AutoRun(1)=\"Hecho=0\"\n"
                                          "[Puntero]\nCtrl=CURSOR\n[Boton]\nCtrl=BOTON\n[Capa]\nCtrl=LAYER\n"
                                          "[Otra]\nCtrl=DADO\n");
    EXPECT_EQ(Scripts, (std::vector<std::string>{"Juego.AutoRun"}));
    EXPECT_EQ(Piezas<CCtrlCursor>(g).size(), 1u);
    EXPECT_EQ(Piezas<CCtrlBoton>(g).size(), 1u);
    EXPECT_EQ(Piezas<CCtrlIdle>(g).size(), 1u);
    EXPECT_EQ(Piezas<CControlador>(g).size(), 3u);
    EXPECT_STREQ(Lst->NombreCursor.c_str(), "Puntero");
    EXPECT_STREQ(g->FinActividad.c_str(), "Hecho==1");

    for (int i = 0; i < 20; i++) Step();
    EXPECT_FLOAT_EQ(g->Retardo, 2.0f);
    Lst->LstVariables.Set("Hecho", 1);
    for (int i = 0; i < 8; i++) Step();  // 1 s of holding
    Lst->LstVariables.Set("Hecho", 0);
    for (int i = 0; i < 20; i++) Step();
    EXPECT_FLOAT_EQ(g->Retardo, 1.0f);
    Lst->LstVariables.Set("Hecho", 1);
    for (int i = 0; i < 7; i++) Step();
    EXPECT_TRUE(Vivo(g));
    Step();
    EXPECT_FALSE(Vivo(g));
    EXPECT_STREQ(Lst->NombreCursor.c_str(), "Cursor");
}

// True from the start: gone 2 s after it starts; without AutoRun the manager gets an empty script.
TEST_F(GenericaTest, TrueFromTheStart) {
    auto* g = Actividad<CCtrlActGenerica>("FinActividad=TRUE\n");
    EXPECT_EQ(Scripts.size(), 1u);
    EXPECT_FALSE(g->AutoRun.IsScript());
    for (int i = 0; i < 15; i++) Step();
    EXPECT_TRUE(Vivo(g));
    Step();
    EXPECT_FALSE(Vivo(g));
}

// The test screen shows "hola" in yellow in its own box "CAJATEXTO2", answers 0 to everything and
// never ends by itself.
TEST_F(GenericaTest, TheTestScreen) {
    auto* t = Actividad<CCtrlTest>("[CAJATEXTO2]\nFont=F(fonts/comic.ttf),S(15)\n");
    ASSERT_NE(t->Caja(), nullptr);
    EXPECT_STREQ(t->pCajaTexto->Nombre.c_str(), "CAJATEXTO2");
    for (int i = 0; i < 40; i++) Step();
    EXPECT_TRUE(Vivo(t));
    ASSERT_EQ(t->pCajaTexto->Lineas.Count, 1);
    EXPECT_STREQ(t->pCajaTexto->Lineas[0].Texto.c_str(), "hola");
    EXPECT_EQ(t->pCajaTexto->ColorNormal.G, 228);
    EXPECT_EQ(t->Mensajes(1, 0, nullptr), 0);
    EXPECT_EQ(t->Mensajes(7, 3, t->pCajaTexto), 0);
    Lst->EliminarCtrl(t->pCajaTexto);  // its box gone: nothing is sent to it
    Step();
    EXPECT_TRUE(Vivo(t));
}

}  // namespace
