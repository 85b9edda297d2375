// Activities take piece events only from their own pieces: a stranger (a script, a chapter's
// broadcast, another activity's piece) changes nothing.
#include <gtest/gtest.h>

#include <functional>

#include "ActividadTestSupport.h"
#include "Arrastrar.h"
#include "Cartas.h"
#include "Encasillar.h"

namespace {

using PiezasAjenasTest = ActividadTest;

TEST_F(PiezasAjenasTest, StrangersChangeNothing) {
    Image("obj.png", 40, 40, 0xFF0000);
    auto* ajeno = Insert(new ProbeControlador("Ajeno"));
    const std::string comando = "PauseEngine/true";
    const intptr_t texto = CControlador::TextoAParam(comando.c_str());

    auto* dnd = Actividad<CCtrlArrastrar>("Random=false\nCesta0=0,0,800,600\nPosicion0=10,10\n"
                                          "[OBJETO0]\nCesta=0\nBanco(default)=obj.png\n",
                                          "dnd.TRAMOVELA");
    auto* cartas = Actividad<CCtrlCartas>("Pregunta(1)=Dos\n", "cartas.TRAMOVELA");
    auto* lanes = Actividad<CCtrlEncasillar>("Cesta0=0,100\nCesta1=100,100\n[Objeto1]\nCesta=1\n", "lanes.TRAMOVELA");
    Step();
    CCtrlImagenCartas* noDeLaMano = cartas->Mazos[1][0].pCarta;
    CCtrlImagenEncasillar* enJuego = Piezas<CCtrlImagenEncasillar>(lanes).at(0);
    CCtrlImagenArrastrar* objeto = Piezas<CCtrlImagenArrastrar>(dnd).at(0);

    struct Caso {
        const char* Nombre;
        CControlador* Actividad;
        int Code;
        intptr_t Param;
        CControlador* Sender;
        std::function<bool()> SinCambios;
    };
    auto dndIgual = [&] { return !dnd->IndArrastrando && dnd->ObjetosRestantes == 1; };
    auto cartasIgual = [&] { return cartas->Estado == CCtrlCartas::REPOSO && cartas->Mazos[0][0].pCarta; };
    auto lanesIgual = [&] { return lanes->IndObjetoEnJuego == 1 && Piezas<CCtrlImagenEncasillar>(lanes).size() == 1; };
    const Caso casos[] = {
        {"dnd taken", dnd, 2, 0, ajeno, dndIgual},
        {"dnd command", dnd, 1, texto, ajeno, dndIgual},
        {"dnd dropped", dnd, 4, CControlador::TextoAParam("0"), ajeno, dndIgual},
        {"dnd dragged", dnd, 5, 0, nullptr, dndIgual},
        {"dnd from a card", dnd, 4, CControlador::TextoAParam("0"), noDeLaMano, dndIgual},
        {"cards command", cartas, 1, texto, ajeno, cartasIgual},
        {"cards not the hand", cartas, 1, 0, noDeLaMano, cartasIgual},
        {"cards no sender", cartas, 1, 0, nullptr, cartasIgual},
        {"lanes command", lanes, 1, texto, ajeno, lanesIgual},
        {"lanes wrong", lanes, 2, 0, objeto, lanesIgual},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nombre);
        EXPECT_EQ(c.Actividad->Mensajes(c.Code, c.Param, c.Sender), 0);
        Step();
        EXPECT_TRUE(c.SinCambios());
    }
    // Anybody may still ask whether an object is dragged; the object in play is heard.
    EXPECT_EQ(dnd->Mensajes(1, texto, ajeno), 0);
    EXPECT_EQ(lanes->Mensajes(CCtrlEncasillar::EV_ACIERTO, 0, enJuego), 0);
    EXPECT_EQ(lanes->IndObjetoEnJuego, 0);
}

}  // namespace
