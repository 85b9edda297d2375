#include "Cartas.h"

#include <gtest/gtest.h>

#include "ActividadTestSupport.h"

namespace {

class CartasTest : public ActividadTest {
protected:
    CCtrlCartas* Cartas = nullptr;
    CajaDePrueba* Caja = nullptr;

    void Hacer(const std::string& preguntas) {
        Image("carta.png", 80, 60, 0x3366CC);
        std::string body = preguntas;
        for (int i = 0; i < NUM_CARTAS; i++) {
            char s[64];
            snprintf(s, sizeof s, "[CARTA_%02i]\nBanco(default)=carta.png\n", i);
            body += s;
        }
        Caja = Insert(new CajaDePrueba);
        Cartas = Actividad<CCtrlCartas>(body);
    }
    int Numero(int fila, int plaza) const {
        CCtrlImagenCartas* c = Cartas->Mazos[fila][plaza].pCarta;
        return c ? c->Numero : -1;
    }
    std::vector<int> Fila(int fila) const {
        std::vector<int> r;
        for (int p = 0; p < NUM_PLAZAS_FILA; p++) r.push_back(Numero(fila, p));
        return r;
    }
    // A click in the middle of hand place p.
    void Pulsar(int p) { FrameEn(Cartas->Mazos[0][p].X + 40, Cartas->Mazos[0][p].Y + 30, true); }
    // Frames until no card travels.
    void Viajar() {
        for (int i = 0; i < 20 && Cartas->Estado == CCtrlCartas::EN_TRANSITO; i++) Step();
    }
};

// Questions 0 to 3 with a text; the number is read as written after "Pregunta(".
TEST_F(CartasTest, QuestionsAndTheDeal) {
    Hacer("Pregunta(1)=Dos\nPregunta(4)=no\nPregunta(-1)=no\nPregunta=no\nPREGUNTA(2)=no\nPregunta(0)=Uno\n"
          "FontSize=22\n");
    ASSERT_EQ(Cartas->NumPreguntas, 2);
    EXPECT_STREQ(Cartas->LstPreguntas[0].Texto.c_str(), "Dos");
    EXPECT_EQ(Cartas->LstPreguntas[0].PrimeraCarta, 4);
    EXPECT_EQ(Cartas->LstPreguntas[0].UltimaCarta, 7);
    EXPECT_EQ(Cartas->FontSize, 22);

    // Draws of 0 deal the cards in order: the hand holds cards 0 to 3, face up.
    EXPECT_EQ(Fila(0), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(Fila(3), (std::vector<int>{12, 13, 14, 15}));
    for (int f = 0; f < NUM_FILAS_CARTAS; f++)
        for (int p = 0; p < NUM_PLAZAS_FILA; p++) {
            CCtrlImagenCartas* c = Cartas->Mazos[f][p].pCarta;
            EXPECT_EQ(c->IndBocaArriba, f == 0);
            EXPECT_EQ(c->X, Cartas->Mazos[f][p].X);
            EXPECT_EQ(c->ZOrder, Cartas->Mazos[f][p].Z + Cartas->ZOrder);
        }
    EXPECT_EQ(Cartas->Mazos[1][0].X, 672);
    EXPECT_EQ(Cartas->Mazos[3][3].Y, 296);

    // Question "Dos" first (draw 0 of the two), then "Uno", solved as soon as it is shown.
    Step();
    EXPECT_EQ(Cartas->PreguntaAct, 0);
    EXPECT_EQ(Caja->Llamadas, (std::vector<std::string>{"SetFont (null) 22", "SetText Dos 255,228,0 0.000000 3,3",
                                                        "SetColorText 255,228,0"}));
    Cartas->LstPreguntas[0].IndAsignada = true;
    Cartas->PreguntaAct = -1;
    Step();
    EXPECT_TRUE(Cartas->LstPreguntas[1].IndAsignada);
    EXPECT_EQ(Cartas->PreguntaAct, -1);
    EXPECT_FLOAT_EQ(Cartas->Retardo, 2.0f);
    for (int i = 0; i < 15; i++) Step();
    EXPECT_TRUE(Vivo(Cartas));
    Step();  // 2 s later nothing is left
    EXPECT_FALSE(Vivo(Cartas));
}

// A clicked hand card goes round the table in four steps of 0.2 s, displacing a random card of
// each row; the last one displaced lands in the hand. A wrong hand is silent.
TEST_F(CartasTest, TravelStepsAndAWrongCard) {
    Hacer("Pregunta(1)=Dos\n");
    FrameEn(0, 0);  // sizes, and question "Dos" shown
    Sorteos = {1, 2, 3};
    Pulsar(0);
    EXPECT_EQ(Cartas->Estado, CCtrlCartas::EN_TRANSITO);
    EXPECT_EQ(Numero(0, 0), -1);
    Pulsar(1);  // ignored while a card travels
    EXPECT_EQ(Numero(0, 1), 1);
    EXPECT_TRUE(Cartas->Mazos[0][1].pCarta->IndBocaArriba);
    Viajar();
    EXPECT_EQ(Fila(1), (std::vector<int>{4, 0, 6, 7}));
    EXPECT_EQ(Fila(2), (std::vector<int>{8, 9, 5, 11}));
    EXPECT_EQ(Fila(3), (std::vector<int>{12, 13, 14, 10}));
    EXPECT_EQ(Fila(0), (std::vector<int>{15, 1, 2, 3}));
    for (int i = 0; i < 4; i++) Step();
    CCtrlImagenCartas* llegada = Cartas->Mazos[0][0].pCarta;
    EXPECT_TRUE(llegada->IndBocaArriba);
    EXPECT_EQ(llegada->X, 169);
    EXPECT_EQ(llegada->Y, 320);
    EXPECT_FALSE(Cartas->Mazos[1][1].pCarta->IndBocaArriba);
    EXPECT_EQ(Cartas->PreguntaAct, 0);
    EXPECT_FLOAT_EQ(Cartas->Retardo <= 0 ? 0.0f : Cartas->Retardo, 0.0f);
}

// The card that completes the hand solves the question; with none left the activity ends 2 s on.
TEST_F(CartasTest, ARightCardSolvesTheQuestion) {
    // The deal: hand 4, 1, 2, 3; card 0 first in the left column.
    Sorteos = {4, 1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12, 0, 13, 14, 15};
    Hacer("Pregunta(0)=Uno\n");
    EXPECT_EQ(Fila(0), (std::vector<int>{4, 1, 2, 3}));
    EXPECT_EQ(Numero(3, 0), 0);
    FrameEn(0, 0);
    Sorteos = {0, 0, 0};
    Pulsar(0);
    Viajar();
    EXPECT_EQ(Fila(0), (std::vector<int>{0, 1, 2, 3}));
    Step();
    Step();  // after the last step's 0.2 s
    EXPECT_TRUE(Cartas->LstPreguntas[0].IndAsignada);
    for (int i = 0; i < 15; i++) Step();
    EXPECT_TRUE(Vivo(Cartas));
    Step();
    EXPECT_FALSE(Vivo(Cartas));
}

}  // namespace
