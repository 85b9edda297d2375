#include "Trivial.h"

#include <gtest/gtest.h>

#include "ActividadTestSupport.h"
#include "CtrlScumm.h"
#include "Escoger.h"

namespace {

// Five squares on a row, 40 pixels apart; the answer box's lines start at y 400.
const char* const CASILLAS = "Casilla(0)=(10,10)\nCasilla(1)=(50,10)\nCasilla(2)=(90,10)\nCasilla(3)=(130,10)\n"
                             "Casilla(4)=(170,10)\n";
const char* const PIEZAS = "[Dado]\nCtrl=DADO\nBanco(default)=d.png\nBanco(2)=d.png\nBanco(5)=d.png\n[Ficha]\nCtrl=FICHA\n"
                           "[Respuestas]\nCtrl=CAJATEXTO\nFont=F(fonts/comic.ttf),S(15)\n"
                           "TextArea=(100,400,300,100,CENTER,TOP)\n";

class TrivialTest : public ActividadTest {
protected:
    CCtrlTrivial* Trivial = nullptr;
    CajaDePrueba* Caja = nullptr;

    void Hacer(const std::string& claves, const std::string& piezas = PIEZAS) {
        Image("d.png", 20, 20, 0xFFFFFF);
        Caja = Insert(new CajaDePrueba);
        Trivial = Actividad<CCtrlTrivial>(claves + piezas);
    }
    CCtrlScumm* Mini() const { return Trivial->pMiniCajaTexto; }
    std::vector<std::string> Respuestas() const {
        std::vector<std::string> r;
        for (int i = 0; i < Mini()->Lineas.Count; i++) r.push_back(Mini()->Lineas[i].Fuente.str());
        return r;
    }
    // Frames until the state changes (at most 60).
    void HastaEstado(int estado) {
        for (int i = 0; i < 60 && Vivo(Trivial) && Trivial->Estado != estado; i++) Step();
    }
    void Tirar(int tirada, std::initializer_list<int> despues = {0, 0, 0, 0}) {
        Sorteos = {tirada};
        Sorteos.insert(Sorteos.end(), despues);
        ClickAt(700, 50);
    }
    void Responder(const char* texto) { Trivial->Mensajes(MSG_FINALIZADO, CControlador::TextoAParam(texto), Mini()); }
};

// Squares by number (gaps are (0, 0)), questions with all four fields, pieces by "Ctrl".
TEST_F(TrivialTest, Definition) {
    Hacer("Casilla(0)=(10,20)\nCASILLA(3)=( 5 , 6 )\nCasilla(1000)=(1,1)\nCasilla(x)=(1,1)\nCasilla(4)=(7)\n"
          "Pregunta1=\"Q\",\"R\",\"W1\",\"W2\"\nPregunta2=\"Q\",\"R\",\"W1\"\nPREGUNTA=\"A\" , \"B\", \"C\", \"D\"\n");
    ASSERT_EQ(Trivial->NumCasillas(), 1);  // "CASILLA(3)" does not match the name pattern's case
    EXPECT_EQ(Trivial->LstCasillas[0].X, 10);
    ASSERT_EQ(Trivial->LstPreguntas.size(), 2u);
    EXPECT_EQ(Trivial->LstPreguntas[1].Incorrecta2, "D");
    EXPECT_NE(Trivial->pDado, nullptr);
    EXPECT_NE(Trivial->pFicha, nullptr);
    EXPECT_EQ(Trivial->pFicha->X, 10);
    EXPECT_EQ(Trivial->pFicha->Y, 20);
    EXPECT_STREQ(Mini()->Nombre.c_str(), "Respuestas");

    int n = 0, x = 0, y = 0;
    EXPECT_TRUE(CCtrlTrivial::LeerCasilla("Casilla(999)", "(1,2)", n, x, y));
    EXPECT_EQ(n, 999);
    EXPECT_FALSE(CCtrlTrivial::LeerCasilla("Casilla(-1)", "(1,2)", n, x, y));
    Trivial->LstCasillas.clear();
    // Squares skipped between two defined numbers are (0, 0).
    Hacer("Casilla(0)=(10,20)\nCasilla(2)=(30,40)\n");
    ASSERT_EQ(Trivial->NumCasillas(), 3);
    EXPECT_FALSE(Trivial->LstCasillas[1].Definida);
    EXPECT_EQ(Trivial->LstCasillas[1].X, 0);
}

// The quiz and choose the option read a question by one rule: quoted fields, the question and
// then the answers; blanks may stand before the first comma only, so a blank before a later comma
// ends the reading there, and so does an empty field. The quiz takes a question with all four
// fields, choose the option one with the question and two or three answers.
TEST(PreguntaCompartida, TheQuizAndTheOptionsReadTheSameFields) {
    struct Case { const char* valor; std::vector<std::string> campos; };  // the fields read
    const Case cases[] = {
        {"\"Q\",\"A\",\"B\",\"C\"", {"Q", "A", "B", "C"}},
        {" \"Q\"\t, \"A\",  \"B\",\"C\" ", {"Q", "A", "B", "C"}},
        {"\"Q\" , \"A\", \"B\",  \"C\"", {"Q", "A", "B", "C"}},
        {"\"Q\",\"A\",\"B\",\"\"", {"Q", "A", "B"}},
        {"\"Q\",\"A\",\"B\" ,\"C\"", {"Q", "A", "B"}},
        {"\"Q\",\"A\",\"B\"", {"Q", "A", "B"}},
        {"\"Q\" , \"A\" , \"B\" , \"C\"", {"Q", "A"}},
        {"\"Q\",\"A\"", {"Q", "A"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.valor);
        CCtrlTrivial::SPregunta quiz;
        const bool cuatro = c.campos.size() == 4;
        EXPECT_EQ(CCtrlTrivial::LeerPregunta(c.valor, quiz), cuatro);
        if (cuatro) {
            EXPECT_EQ((std::vector<std::string>{quiz.Pregunta, quiz.Correcta, quiz.Incorrecta1, quiz.Incorrecta2}), c.campos);
        }
        CCtrlEscoger::SPregunta opciones;
        const bool tres = c.campos.size() >= 3;
        EXPECT_EQ(CCtrlEscoger::LeerPregunta(c.valor, opciones), tres);
        if (tres) {
            EXPECT_EQ(opciones.Pregunta, c.campos[0]);
            EXPECT_EQ(opciones.Respuestas, std::vector<std::string>(c.campos.begin() + 1, c.campos.end()));
        }
    }
}

// A turn: the die loops until a click rolls it, the token hops square by square (0.5 s each,
// landing sound and all), the question is asked and a right answer (any case) keeps the token
// there; the next turn begins 2.8 s later.
TEST_F(TrivialTest, ARightAnswer) {
    Hacer(std::string(CASILLAS) + "Pregunta=\"Capital?\",\"Roma\",\"Paris\",\"Oslo\"\n");
    Step();
    EXPECT_EQ(Trivial->Estado, CCtrlTrivial::ESPERA_TIRADA);
    EXPECT_EQ(Trivial->pDado->NombreImagen, "default");
    Tirar(2, {2, 1, 0});  // a draw from one value is no draw
    EXPECT_EQ(Trivial->Tirada, 2);
    EXPECT_EQ(Trivial->pDado->NombreImagen, "2");
    EXPECT_EQ(Trivial->CasillaDestino, 2);
    EXPECT_EQ(Trivial->Estado, CCtrlTrivial::AVANCE);
    Step();  // first hop
    EXPECT_EQ(Trivial->CasillaAct, 1);
    EXPECT_EQ(Trivial->pFicha->Estado, CCtrlFicha::SALTANDO);
    EXPECT_FLOAT_EQ(Trivial->pFicha->VelX, 80);
    ClickAt(700, 50);  // clicks while the token hops do nothing
    HastaEstado(CCtrlTrivial::ESPERA_RESPUESTA);
    EXPECT_EQ(Trivial->CasillaAct, 2);
    EXPECT_EQ(Trivial->pFicha->X, 90);
    EXPECT_EQ(Trivial->pFicha->Y, 10);
    EXPECT_EQ(Caja->Llamadas[Caja->Llamadas.size() - 3], "SetText Capital? 255,228,0 0.000000 0,0");
    // Shuffle: answer 2 of three (Oslo), then 1 of two (Paris), then Roma.
    EXPECT_EQ(Respuestas(), (std::vector<std::string>{"Oslo", "Paris", "Roma"}));
    EXPECT_TRUE(Mini()->IndSeleccionable);
    EXPECT_EQ(Mini()->pCtrlRemitenteFuncion, Trivial);

    Responder("ROMA");
    EXPECT_EQ(Trivial->Estado, CCtrlTrivial::NUEVO_TURNO);
    EXPECT_EQ(Respuestas(), (std::vector<std::string>{"Roma"}));
    EXPECT_EQ(Mini()->ColorSel.G, 255);
    EXPECT_GT(Mini()->TiempoParpadeo, 0);
    EXPECT_FLOAT_EQ(Trivial->Retardo, 2.8f);
    for (int i = 0; i < 22; i++) Step();
    EXPECT_EQ(Trivial->Estado, CCtrlTrivial::NUEVO_TURNO);
    Step();
    EXPECT_EQ(Trivial->Estado, CCtrlTrivial::ESPERA_TIRADA);
    EXPECT_EQ(Trivial->CasillaAct, 2);
}

// A roll past the last square is cut short (the die still shows it); a wrong answer there shows
// the chosen answer in red, then the right one in green, and the token hops back to where the
// turn started. The race is won by a right answer on the last square.
TEST_F(TrivialTest, AWrongAnswerOnTheLastSquareAndTheEnd) {
    Hacer(std::string(CASILLAS) + "Pregunta=\"Capital?\",\"Roma\",\"Paris\",\"Oslo\"\n");
    Step();
    Tirar(5);
    EXPECT_EQ(Trivial->pDado->NombreImagen, "5");
    EXPECT_EQ(Trivial->Tirada, 4);
    HastaEstado(CCtrlTrivial::ESPERA_RESPUESTA);
    EXPECT_EQ(Trivial->CasillaAct, 4);

    Responder("Paris");
    EXPECT_EQ(Trivial->Estado, CCtrlTrivial::MUESTRA_CORRECTA);
    EXPECT_EQ(Respuestas(), (std::vector<std::string>{"Paris"}));
    EXPECT_EQ(Mini()->ColorSel.R, 255);
    EXPECT_EQ(Mini()->ColorSel.G, 0);
    HastaEstado(CCtrlTrivial::RETROCESO);
    EXPECT_EQ(Respuestas(), (std::vector<std::string>{"Roma"}));
    EXPECT_EQ(Mini()->ColorSel.G, 255);
    EXPECT_EQ(Trivial->CasillaDestino, 0);
    HastaEstado(CCtrlTrivial::ESPERA_TIRADA);
    EXPECT_TRUE(Vivo(Trivial));
    EXPECT_EQ(Trivial->CasillaAct, 0);
    EXPECT_EQ(Trivial->pFicha->X, 10);

    Tirar(6);
    HastaEstado(CCtrlTrivial::ESPERA_RESPUESTA);
    Responder("Roma");
    for (int i = 0; i < 22; i++) Step();
    EXPECT_TRUE(Vivo(Trivial));
    Step();
    EXPECT_FALSE(Vivo(Trivial));
}

// The die's face is the number of hops the token makes, square by square, for every face that
// does not pass the last square: faces 1 to 6 in turn, each answered right, on 22 squares.
TEST_F(TrivialTest, TheTokenHopsAsManySquaresAsTheDieShows) {
    std::string casillas, caras;
    for (int n = 0; n < 22; n++) casillas += "Casilla(" + std::to_string(n) + ")=(" + std::to_string(10 * n) + ",10)\n";
    for (int n = 1; n <= 6; n++) caras += "Banco(" + std::to_string(n) + ")=d.png\n";
    std::string piezas = PIEZAS;
    piezas.insert(piezas.find("[Ficha]"), caras);
    Hacer(casillas + "Pregunta=\"Capital?\",\"Roma\",\"Paris\",\"Oslo\"\n", piezas);
    Step();
    for (int cara = 1; cara <= 6; cara++) {
        SCOPED_TRACE(cara);
        ASSERT_EQ(Trivial->Estado, CCtrlTrivial::ESPERA_TIRADA);
        const int desde = Trivial->CasillaAct;
        Tirar(cara);
        int saltos = 0, antes = desde;
        for (int i = 0; i < 600 && Trivial->Estado != CCtrlTrivial::ESPERA_RESPUESTA; i++) {
            Step();
            if (Trivial->CasillaAct != antes) saltos++, antes = Trivial->CasillaAct;
        }
        EXPECT_EQ(saltos, cara);
        EXPECT_EQ(Trivial->CasillaAct, desde + cara);
        EXPECT_EQ(Trivial->pFicha->X, 10 * (desde + cara));
        EXPECT_EQ(Trivial->pDado->NombreImagen, std::to_string(cara));
        Responder("Roma");
        HastaEstado(CCtrlTrivial::ESPERA_TIRADA);
    }
}

// The answer box reports a click on a line to the activity (the box's own report).
TEST_F(TrivialTest, AnAnswerChosenByAClick) {
    Hacer(std::string(CASILLAS) + "Pregunta=\"Capital?\",\"Roma\",\"Paris\",\"Oslo\"\n");
    Step();
    Tirar(1, {0, 0, 0, 0});
    HastaEstado(CCtrlTrivial::ESPERA_RESPUESTA);
    ASSERT_EQ(Respuestas(), (std::vector<std::string>{"Roma", "Paris", "Oslo"}));
    // The lines are measured; the answer box takes a click half a second after it shows them.
    for (int i = 0; i < 3; i++) Step();
    ClickAt(250, 405);
    EXPECT_EQ(Trivial->Estado, CCtrlTrivial::NUEVO_TURNO);
    EXPECT_EQ(Respuestas(), (std::vector<std::string>{"Roma"}));
}

}  // namespace
