#include "Topos.h"

#include <gtest/gtest.h>

#include "ActividadTestSupport.h"

namespace {

class ToposTest : public ActividadTest {
protected:
    CCtrlTopos* Topos = nullptr;
    CajaDePrueba* Caja = nullptr;

    void Hacer(const std::string& body, bool caja = true) {
        Image("topo.png", 80, 60, 0x996633);
        Image("mazo.png", 20, 20, 0xFFFFFF);
        if (caja) Caja = Insert(new CajaDePrueba);
        Topos = Actividad<CCtrlTopos>(body);
    }
    CCtrlImagenTopos* Topo(size_t i = 0) const { return Piezas<CCtrlImagenTopos>(Topos).at(i); }
    void HastaEstado(CCtrlImagenTopos* topo, int estado, int x = 700, int y = 50) {
        for (int i = 0; i < 60 && topo->Estado != estado; i++) FrameEn(x, y);
    }
    std::string UltimaLlamada() const { return Caja->Llamadas.empty() ? "" : Caja->Llamadas.back(); }
};

const char* const JUEGO = "Pregunta1=\"Capital?\",\"Roma\"\nPregunta2=\"Rio?\",\"Tajo\"\nPreguntaSola=\"Nada?\"\n"
                          "Pregunta3=sin comillas\n"
                          "[CURSORTOPO]\nBanco(default)=mazo.png\n"
                          "[TOPO1]\nPos=si\nBanco(default)=topo.png\nX=100\nY=300\nPosText=(0,-30,80,30)\n"
                          "[TOPO2]\nBanco(default)=topo.png\n"  // no "Pos": not a mole
                          "[TOPOS3]\nPos=si\nBanco(default)=topo.png\nX=400\nY=300\nColorText=(1,2)\n";

// A mole hides 0.5 to 3 s, comes up with a label from the activity, stays out 1 to 3 s and goes
// down handing its label back. A hit with the right label answers the question; a hit with a wrong
// one blinks it red and starts the penalty.
TEST_F(ToposTest, MolesLabelsAndHits) {
    Sorteos = {0, 0, 1500};  // question "Capital?"; moles hidden 0.5 s and 2 s
    Hacer(JUEGO);
    ASSERT_EQ(Topos->iNumPreguntas, 3);
    EXPECT_EQ(Topos->LstPreguntas[2].szRespuesta, "");
    ASSERT_EQ(Piezas<CCtrlImagenTopos>(Topos).size(), 2u);
    EXPECT_EQ(Topo(0)->EtiquetaY, 270);
    EXPECT_EQ(Topo(0)->EtiquetaAncho, 80);
    EXPECT_EQ(Topo(1)->ColorEtiqueta[1], 2);
    EXPECT_EQ(Topo(1)->ColorEtiqueta[2], 8);
    EXPECT_NE(Topo(0)->FontEtiqueta, 0u);
    ASSERT_NE(Topos->pCursorTopo, nullptr);
    EXPECT_EQ(Topos->pCursorTopo->Tope, 466);

    FrameEn(700, 50);
    EXPECT_EQ(Topos->iPreguntaAct, 0);
    EXPECT_EQ(Caja->Llamadas, (std::vector<std::string>{"SetText Capital? 255,228,0 0.000000 0,0",
                                                        "SetColorText 255,228,0", "SetAling 3,3", "SetFont  30"}));
    CCtrlImagenTopos* topo = Topo(0);
    EXPECT_EQ(topo->Estado, CCtrlImagenTopos::ESCONDIDO);
    EXPECT_FLOAT_EQ(Topo(1)->Retardo, 2.0f);
    Topo(1)->Retardo = 100;  // the other mole stays down
    EXPECT_EQ(topo->NombreImagen, "default");  // no "Escondido" image
    Sorteos = {5, 2000};  // r 5 of 0..6: the shown question's answer; out for 3 s
    HastaEstado(topo, CCtrlImagenTopos::FUERA);
    EXPECT_EQ(topo->szEtiqueta, "Roma");
    EXPECT_TRUE(Topos->LstPreguntas[0].bIndEnPantalla);

    CursorRequests();
    FrameEn(140, 330);  // the hammer over the mole
    EXPECT_EQ(Topos->pCursorTopo->X, 140);
    EXPECT_EQ(CursorRequests(), (std::vector<std::string>{" "}));
    ClickAt(140, 330);
    EXPECT_EQ(topo->Estado, CCtrlImagenTopos::OK);
    EXPECT_EQ(Topos->pCursorTopo->Estado, 1);
    EXPECT_TRUE(Topos->LstPreguntas[0].bIndAsignada);
    EXPECT_EQ(UltimaLlamada(), "SetColorText 0,255,0");
    Sorteos = {0, 0, 0};  // hidden 0.5 s; then the answered "Roma" again; out 1 s
    HastaEstado(topo, CCtrlImagenTopos::NUEVO);
    EXPECT_FALSE(Topos->LstPreguntas[0].bIndEnPantalla);  // handed back
    HastaEstado(topo, CCtrlImagenTopos::FUERA);
    EXPECT_EQ(topo->szEtiqueta, "Roma");
    for (int i = 0; i < 4; i++) FrameEn(700, 50);
    EXPECT_EQ(Topos->iPreguntaAct, 1);  // after 1.5 s: draw 0 of the two left
    EXPECT_EQ(Caja->Llamadas[Caja->Llamadas.size() - 4], "SetText Rio? 255,228,0 0.000000 0,0");

    ClickAt(140, 330);
    EXPECT_EQ(topo->Estado, CCtrlImagenTopos::ERROR);
    EXPECT_EQ(UltimaLlamada(), "SetParpadeoText 249,26,26");
    EXPECT_FLOAT_EQ(Topos->Penalizacion, 2.0f);
    // During the penalty the shown question's answer goes to no mole: with it the only one free,
    // there is no label at all.
    Topos->LstPreguntas[2].bIndEnPantalla = true;
    EXPECT_EQ(Topos->Mensajes(CCtrlTopos::EV_ETIQUETA, 0, Topo(1)), 0);
    Topos->Penalizacion = 0;
    Sorteos = {3};
    const char* etiqueta = reinterpret_cast<const char*>(Topos->Mensajes(CCtrlTopos::EV_ETIQUETA, 0, Topo(1)));
    ASSERT_NE(etiqueta, nullptr);
    EXPECT_STREQ(etiqueta, "Tajo");
    EXPECT_EQ(Rangos.back(), std::make_pair(0, 4));
}

// "Quedan" follows each question with the number of questions not yet answered, the shown one
// included, in place of its first "%i" (any other "%" stays as written).
TEST_F(ToposTest, QuedanSaysHowManyQuestionsAreLeft) {
    Sorteos = {0, 0, 1500};
    Hacer(std::string("Quedan=(quedan %i de %i)\n") + JUEGO);
    FrameEn(700, 50);
    EXPECT_EQ(Caja->Llamadas.at(0), "SetText Capital?  (quedan 3 de %i) 255,228,0 0.000000 0,0");
    Topos->LstPreguntas[0].bIndAsignada = true;
    Topos->IndPreguntaMostrada = 0;
    Sorteos = {0};
    FrameEn(700, 50);
    EXPECT_EQ(Caja->Llamadas.at(4), "SetText Rio?  (quedan 2 de %i) 255,228,0 0.000000 0,0");
}

// The hammer strikes anywhere, also below its Tope where it is hidden; it strikes for 0.2 s.
TEST_F(ToposTest, TheHammer) {
    Hacer(JUEGO);
    CCtrlCursorTopo* mazo = Topos->pCursorTopo;
    ClickAt(700, 500);
    EXPECT_FALSE(mazo->IndVisible);
    EXPECT_EQ(mazo->Render(0), 0);
    EXPECT_EQ(mazo->Estado, 1);
    EXPECT_EQ(mazo->IndGolpe, 1);
    FrameEn(10, 10);  // it does not follow the mouse while it strikes
    EXPECT_EQ(mazo->X, 700);
    FrameEn(10, 10);
    FrameEn(10, 10);
    EXPECT_EQ(mazo->Estado, 0);
    FrameEn(10, 10);
    EXPECT_EQ(mazo->X, 10);
    EXPECT_TRUE(mazo->IndVisible);
    EXPECT_EQ(mazo->IndGolpe, 0);
}

}  // namespace
