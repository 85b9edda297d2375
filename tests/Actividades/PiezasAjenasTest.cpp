// Activities take piece events only from their own pieces, and the inventory's objects only from
// the inventory: a stranger (a script, a chapter's broadcast, another activity's piece, a piece of
// the wrong kind) changes nothing.
#include <gtest/gtest.h>

#include <functional>

#include "ActividadTestSupport.h"
#include "Arrastrar.h"
#include "Cartas.h"
#include "Encasillar.h"
#include "Escoger.h"
#include "Inventario.h"
#include "Topos.h"

namespace {

using PiezasAjenasTest = ActividadTest;

// Each activity and the inventory get piece messages from senders that may not send them, and
// nothing they watch may change; the last checks send the same kinds of message from real pieces
// to show those do act.
TEST_F(PiezasAjenasTest, StrangersChangeNothing) {
    Image("obj.png", 40, 40, 0xFF0000);
    Insert(new CajaDePrueba);
    // The probe control is a sender that belongs to no activity.
    auto* ajeno = Insert(new ProbeControlador("Ajeno"));
    const std::string comando = "PauseEngine/true";
    // The command text travels as a message parameter, so the same value serves every case that
    // sends a command.
    const intptr_t texto = CControlador::TextoAParam(comando.c_str());

    auto* dnd = Actividad<CCtrlArrastrar>("Random=false\nCesta0=0,0,800,600\nPosicion0=10,10\n"
                                          "[OBJETO0]\nCesta=0\nBanco(default)=obj.png\n",
                                          "dnd.TRAMOVELA");
    auto* cartas = Actividad<CCtrlCartas>("Pregunta(1)=Dos\n", "cartas.TRAMOVELA");
    auto* lanes = Actividad<CCtrlEncasillar>("Cesta0=0,100\nCesta1=100,100\n[Objeto1]\nCesta=1\n", "lanes.TRAMOVELA");
    auto* topos = Actividad<CCtrlTopos>("Pregunta1=\"Capital?\",\"Roma\"\nPregunta2=\"Rio?\",\"Tajo\"\n"
                                        "[CURSORTOPO]\n[TOPO1]\nPos=si\n",
                                        "topos.TRAMOVELA");
    auto* escoger = Actividad<CCtrlEscoger>("[OPCION1]\nIndMov=false\nQuestion=Rojo?\n[Fondo]\nCtrl=LAYER\n",
                                            "escoger.TRAMOVELA");
    // Set before the inventory is built, because its Object1 names the variable Tiene, and the
    // test takes one object piece from it below.
    Lst->LstVariables.Set("Tiene", 1);
    auto* inventario = Insert(new CCtrlInventario(Def("[Inventario]\nAcceptSel=true\nBox1=(10,500)\n"
                                                      "Object1=(Llave,Tiene)\n[Llave]\nImg(default)=s(0)\n",
                                                      "inventario.TRAMOVELA"),
                                                  "Inventario"));
    // One frame lets each activity make its pieces before they are looked up.
    Step();
    // A card from deck 1, while cartasIgual watches deck 0 and the resting state.
    CCtrlImagenCartas* noDeLaMano = cartas->Mazos[1][0].pCarta;
    CCtrlImagenEncasillar* enJuego = Piezas<CCtrlImagenEncasillar>(lanes).at(0);
    CCtrlImagenArrastrar* objeto = Piezas<CCtrlImagenArrastrar>(dnd).at(0);
    CCtrlImagenTopos* topo = Piezas<CCtrlImagenTopos>(topos).at(0);
    CCtrlImagenEscoger* opcion = Piezas<CCtrlImagenEscoger>(escoger).at(0);
    // The choose activity's other piece is the [Fondo] layer: it belongs to the activity but is
    // not an option.
    CCtrlImagen* capa = nullptr;
    for (CCtrlImagen* pieza : Piezas<CCtrlImagen>(escoger))
        if (pieza != opcion) capa = pieza;
    ASSERT_NE(capa, nullptr);
    CCtrlObjInventario* llave = Piezas<CCtrlObjInventario>(inventario).at(0);
    topo->Retardo = 1e6f;  // the mole stays down: only the test hands out labels
    // Waits at most 40 frames for the choose activity to reach ESPERA, the state that escogerIgual
    // expects.
    for (int i = 0; i < 40 && escoger->Estado != CCtrlEscoger::ESPERA; i++) Step();
    ASSERT_EQ(escoger->Estado, CCtrlEscoger::ESPERA);
    ASSERT_EQ(topos->IndPreguntaMostrada, 1);
    // One label on screen, handed to the mole as it comes up.
    const char* etiqueta = CControlador::ParamATexto(topos->Mensajes(CCtrlTopos::EV_ETIQUETA, 0, topo));
    // The real mole gets a label, so one question is now shown and marked in toposAntes.
    ASSERT_NE(etiqueta, nullptr);
    // A hit with the current question's answer would answer it if the sender were accepted, so
    // each rejected hit below carries this same right answer.
    const std::string respuesta = topos->LstPreguntas[(size_t)topos->iPreguntaAct].szRespuesta;
    const intptr_t golpe = CControlador::TextoAParam(respuesta.c_str());
    const intptr_t devuelta = CControlador::TextoAParam(etiqueta);
    // The first option's index is the right click to send; only the sender makes these cases fail.
    const int correcta = escoger->LstCtrlOpciones.at(0).Indice;

    // Each case names its target, message code, parameter, sender, expected return value and a
    // check that the target still looks as it did.
    struct Caso {
        const char* Nombre;
        CControlador* Destino;
        int Code;
        intptr_t Param;
        CControlador* Sender;
        intptr_t Respuesta;
        std::function<bool()> SinCambios;
    };
    // Every check compares with the state read before any case runs, so a case that slips through
    // fails its own check and may upset later ones.
    auto dndIgual = [&] { return !dnd->IndArrastrando && dnd->ObjetosRestantes == 1; };
    auto cartasIgual = [&] { return cartas->Estado == CCtrlCartas::REPOSO && cartas->Mazos[0][0].pCarta; };
    auto lanesIgual = [&] { return lanes->IndObjetoEnJuego == 1 && Piezas<CCtrlImagenEncasillar>(lanes).size() == 1; };
    auto estadoTopos = [&] {
        std::string s = topos->Penalizacion > 0 ? "penalty" : "";
        for (const SOpcionTopos& p : topos->LstPreguntas)
            s += std::string(p.bIndAsignada ? " answered" : " open") + (p.bIndEnPantalla ? "/shown" : "");
        return s;
    };
    // Taken once, after the label was handed out, so marking a question answered or shown, or
    // starting a penalty, changes the string.
    const std::string toposAntes = estadoTopos();
    auto toposIgual = [&] { return estadoTopos() == toposAntes; };
    auto escogerIgual = [&] {
        return escoger->Estado == CCtrlEscoger::ESPERA && escoger->Opciones.size() == 1 &&
               opcion->Estado == CCtrlImagenEscoger::QUIETA;
    };
    // The key's home position is kept so the check also catches a move, a drop through Soltar, a
    // disabled key or a destroyed one.
    const int casaX = llave->X, casaY = llave->Y;
    auto inventarioIgual = [&] {
        return Vivo(llave) && llave->Estado == CCtrlObjInventario::EN_CASA && llave->IndEnabled &&
               llave->X == casaX && llave->Y == casaY && inventario->Soltar() == "";
    };
    // The moles activity and the inventory return 1 to these senders and the others return 0.
    // Senders are the stranger, nullptr, a piece of another activity, or an own piece of the wrong
    // kind, such as the hammer or the layer.
    const Caso casos[] = {
        {"dnd taken", dnd, 2, 0, ajeno, 0, dndIgual},
        {"dnd command", dnd, 1, texto, ajeno, 0, dndIgual},
        {"dnd dropped", dnd, 4, CControlador::TextoAParam("0"), ajeno, 0, dndIgual},
        {"dnd dragged", dnd, 5, 0, nullptr, 0, dndIgual},
        {"dnd from a card", dnd, 4, CControlador::TextoAParam("0"), noDeLaMano, 0, dndIgual},
        {"cards command", cartas, 1, texto, ajeno, 0, cartasIgual},
        {"cards not the hand", cartas, 1, 0, noDeLaMano, 0, cartasIgual},
        {"cards no sender", cartas, 1, 0, nullptr, 0, cartasIgual},
        {"lanes command", lanes, 1, texto, ajeno, 0, lanesIgual},
        {"lanes wrong", lanes, 2, 0, objeto, 0, lanesIgual},
        // A stranger's command is not a label request, so no answer is marked as shown.
        {"moles command", topos, CCtrlTopos::EV_ETIQUETA, texto, ajeno, 1, toposIgual},
        {"moles hit by a stranger", topos, CCtrlTopos::EV_GOLPE, golpe, ajeno, 1, toposIgual},
        {"moles hit by the hammer", topos, CCtrlTopos::EV_GOLPE, golpe, topos->pCursorTopo, 1, toposIgual},
        {"moles hit by nobody", topos, CCtrlTopos::EV_GOLPE, golpe, nullptr, 1, toposIgual},
        {"moles hit from a card", topos, CCtrlTopos::EV_GOLPE, golpe, noDeLaMano, 1, toposIgual},
        {"moles label back from a stranger", topos, CCtrlTopos::EV_ESCONDIDO, devuelta, ajeno, 1, toposIgual},
        {"choose command", escoger, CCtrlEscoger::EV_PUEDO, texto, ajeno, 0, escogerIgual},
        {"choose clicked by a stranger", escoger, CCtrlEscoger::EV_PULSADA, correcta, ajeno, 0, escogerIgual},
        {"choose clicked by its layer", escoger, CCtrlEscoger::EV_PULSADA, correcta, capa, 0, escogerIgual},
        {"choose clicked by nobody", escoger, CCtrlEscoger::EV_PULSADA, correcta, nullptr, 0, escogerIgual},
        {"choose clicked by a mole", escoger, CCtrlEscoger::EV_PULSADA, correcta, topo, 0, escogerIgual},
        {"inventory command", inventario, MSG_COMANDO, texto, ajeno, 1, inventarioIgual},
        {"inventory finished", inventario, MSG_FINALIZADO, 0, ajeno, 1, inventarioIgual},
        {"inventory object command", llave, MSG_COMANDO, texto, ajeno, 1, inventarioIgual},
        {"inventory object events", llave, 2, 0, topo, 1, inventarioIgual},
    };
    // After each message a frame runs, so effects that wait for the next frame also show up in the
    // check.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nombre);
        EXPECT_EQ(c.Destino->Mensajes(c.Code, c.Param, c.Sender), c.Respuesta);
        Step();
        EXPECT_TRUE(c.SinCambios());
    }
    // Anybody may still ask whether an object is dragged or whether a piece may act; each
    // activity hears its own pieces.
    EXPECT_EQ(dnd->Mensajes(1, texto, ajeno), 0);
    // Whether a piece may act can be asked by anyone, so the stranger gets 1 here.
    EXPECT_EQ(topos->Mensajes(CCtrlTopos::EV_PUEDO, 0, ajeno), 1);
    // The piece in play reports a success: the call returns 0, yet IndObjetoEnJuego goes from 1 to
    // 0.
    EXPECT_EQ(lanes->Mensajes(CCtrlEncasillar::EV_ACIERTO, 0, enJuego), 0);
    EXPECT_EQ(lanes->IndObjetoEnJuego, 0);
    // The same right-answer hit, now sent by the mole itself, marks the current question answered.
    EXPECT_EQ(topos->Mensajes(CCtrlTopos::EV_GOLPE, golpe, topo), 1);
    EXPECT_TRUE(topos->LstPreguntas[(size_t)topos->iPreguntaAct].bIndAsignada);
    // The same click sent by the option piece itself empties the options.
    EXPECT_EQ(escoger->Mensajes(CCtrlEscoger::EV_PULSADA, correcta, opcion), 1);
    EXPECT_TRUE(escoger->Opciones.empty());
}

}  // namespace
