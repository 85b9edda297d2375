#include "Escoger.h"

#include <gtest/gtest.h>

#include "ActividadTestSupport.h"

namespace {

class EscogerTest : public ActividadTest {
protected:
    CCtrlEscoger* Escoger = nullptr;
    CajaDePrueba* Caja = nullptr;

    void Hacer(const std::string& body) {
        Image("op.png", 100, 50, 0x33CC33);
        Caja = Insert(new CajaDePrueba);
        Escoger = Actividad<CCtrlEscoger>(body);
    }
    // A standing option at (x, y) of a 100 x 50 image.
    static std::string Quieta(const char* seccion, int x, int y, const std::string& extra = "") {
        return std::string("[") + seccion + "]\nIndMov=false\nBanco(default)=op.png\nBanco(Sel)=op.png\nBanco(Ok)=op.png\n"
               "Banco(Error)=op.png\nX=" + std::to_string(x) +
               "\nY=" + std::to_string(y) + "\n" + extra;
    }
    CCtrlImagenEscoger* Opcion(const char* nombre) const {
        return dynamic_cast<CCtrlImagenEscoger*>(Lst->BuscarCtrl(nombre));
    }
    void Pulsar(const CCtrlImagenEscoger* o) { ClickAt(o->X + 50, o->Y + 25); }
    // Frames until the activity waits for a click (at most 40).
    void HastaEspera() {
        for (int i = 0; i < 40 && Vivo(Escoger) && Escoger->Estado != CCtrlEscoger::ESPERA; i++) Step();
    }
    std::string UltimaLlamada() const { return Caja->Llamadas.empty() ? "" : Caja->Llamadas.back(); }
};

// Option questions: equal texts asked once (any option that carries it is right), a wrong click
// freezes a standing option on "Error" and blinks the question red, a right one makes a standing
// option jump and fall away; the activity ends 1.5 s after its last right answer.
TEST_F(EscogerTest, OptionQuestions) {
    Hacer("FontSize=20\n" + Quieta("OPCION1", 100, 300, "Question1=Rojo?\nQuestion2=Otra?\n") +
          Quieta("OPCION2", 300, 300, "Question=Azul?\n") + Quieta("OpcionTres", 500, 300, "Question=ROJO?\n") +
          "[Fondo]\nCtrl=LAYER\n[Nada]\nCtrl=BOTON\n");
    ASSERT_EQ(Escoger->LstOpciones.size(), 4u);
    ASSERT_EQ(Escoger->Opciones.size(), 3u);  // "ROJO?" repeats "Rojo?"
    EXPECT_EQ(Escoger->Opciones[2].Indice, 3);  // its section's place in the file
    EXPECT_EQ(Escoger->OpcionActiva, -1);
    EXPECT_STREQ(Caja->Dueno.c_str(), "Juego");
    EXPECT_EQ(Piezas<CCtrlImagen>(Escoger).size(), 4u);
    CCtrlImagenEscoger* uno = Opcion("OPCION1");
    CCtrlImagenEscoger* dos = Opcion("OPCION2");
    CCtrlImagenEscoger* tres = Opcion("OpcionTres");
    EXPECT_EQ(uno->Estado, CCtrlImagenEscoger::QUIETA);
    EXPECT_EQ(uno->NumReapariciones, 2);

    Pulsar(dos);  // no question yet: nothing happens
    EXPECT_EQ(dos->NombreImagen, "default");
    HastaEspera();
    EXPECT_EQ(Caja->Llamadas[Caja->Llamadas.size() - 2], "SetFont (null) 20");
    EXPECT_EQ(UltimaLlamada(), "SetText Rojo? 255,228,0 0.000000 3,3");
    CursorRequests();
    FrameEn(150, 325);
    EXPECT_EQ(uno->NombreImagen, "Sel");
    EXPECT_EQ(CursorRequests(), (std::vector<std::string>{"SentenceClick"}));

    Pulsar(dos);
    EXPECT_EQ(dos->NombreImagen, "Error");
    EXPECT_EQ(Escoger->Estado, CCtrlEscoger::TRAS_FALLO);
    EXPECT_EQ(UltimaLlamada(), "SetParpadeoText");
    for (int i = 0; i < 16; i++) Step();
    EXPECT_EQ(Escoger->Estado, CCtrlEscoger::ESPERA);  // the same question again
    EXPECT_EQ(UltimaLlamada(), "SetColorText 255,228,0");

    Pulsar(tres);  // "ROJO?" is the same question
    EXPECT_EQ(tres->NombreImagen, "Ok");
    EXPECT_EQ(tres->Estado, CCtrlImagenEscoger::CAE);
    EXPECT_EQ(UltimaLlamada(), "SetColorText 0,255,0");
    for (int i = 0; i < 30 && Vivo(tres); i++) Step();
    EXPECT_FALSE(Vivo(tres));  // a standing option that fell is gone

    HastaEspera();
    EXPECT_EQ(UltimaLlamada(), "SetText Otra? 255,228,0 0.000000 3,3");
    Pulsar(uno);
    HastaEspera();
    EXPECT_EQ(UltimaLlamada(), "SetText Azul? 255,228,0 0.000000 3,3");
    Pulsar(dos);
    for (int i = 0; i < 11; i++) Step();
    EXPECT_TRUE(Vivo(Escoger));
    Step();
    EXPECT_FALSE(Vivo(Escoger));
}

// Main-section questions: the right answer lands on a random option, each wrong one on another;
// a wrong click draws a new question (never the same twice in a row while two remain).
TEST_F(EscogerTest, MainSectionQuestions) {
    Hacer("Pregunta1=\"2+2?\",\"4\",\"5\",\"6\"\nPregunta2=\"3+3?\",\"6\",\"7\"\n" + Quieta("OPCION1", 100, 300) +
          Quieta("OPCION2", 300, 300) + Quieta("OPCION3", 500, 300, "IndCae=false\n"));
    ASSERT_EQ(Escoger->LstPreguntas.size(), 2u);
    EXPECT_EQ(Escoger->LstPreguntas[1].Respuestas, (std::vector<std::string>{"6", "7"}));
    Step();
    Sorteos = {0, 2, 0};  // question 0; answers onto OPCION3, OPCION1, then OPCION2 (no draw)
    HastaEspera();
    EXPECT_EQ(UltimaLlamada(), "SetText 2+2? 255,228,0 0.000000 3,3");
    EXPECT_STREQ(Opcion("OPCION3")->Text.c_str(), "4");
    EXPECT_STREQ(Opcion("OPCION1")->Text.c_str(), "5");
    EXPECT_STREQ(Opcion("OPCION2")->Text.c_str(), "6");
    EXPECT_EQ(Escoger->OpcionCorrecta, 4);

    Sorteos = {0, 1, 1, 0};  // 0 again is drawn anew: question 1; "6" onto OPCION2, "7" onto OPCION1
    Pulsar(Opcion("OPCION1"));
    EXPECT_EQ(Escoger->Estado, CCtrlEscoger::TRAS_FALLO);
    HastaEspera();
    EXPECT_EQ(Escoger->PreguntaAnterior, 1);
    EXPECT_STREQ(Opcion("OPCION2")->Text.c_str(), "6");
    EXPECT_STREQ(Opcion("OPCION3")->Text.c_str(), "4");  // beyond the answers: kept

    Sorteos = {2};
    Pulsar(Opcion("OPCION2"));
    EXPECT_EQ(Escoger->LstPreguntas.size(), 1u);
    HastaEspera();
    EXPECT_EQ(UltimaLlamada(), "SetText 2+2? 255,228,0 0.000000 3,3");
    CCtrlImagenEscoger* tres = Opcion("OPCION3");
    Pulsar(tres);  // right without falling: frozen 2 s on "Ok"
    EXPECT_EQ(tres->NombreImagen, "Ok");
    EXPECT_FLOAT_EQ(tres->Retardo, 2.0f);
    for (int i = 0; i < 13 && Vivo(Escoger); i++) Step();
    EXPECT_FALSE(Vivo(Escoger));
}

// Every flag of the activity and its options takes "true" in any case.
TEST_F(EscogerTest, FlagsIgnoreCase) {
    struct Case { const char* valor; bool reaparece, repite, mov, cae; };
    const Case cases[] = {
        {"true", true, true, true, true},
        {"TRUE", true, true, true, true},
        {"True", true, true, true, true},
        {"no", false, false, false, false},
    };
    for (const Case& c : cases) {
        const std::string v = c.valor;
        Hacer("IndReaparece=" + v + "\nIndRepitePreguntas=" + v + "\n[OPCION1]\nIndMov=" + v + "\nIndCae=" + v +
              "\nBanco(default)=op.png\n");
        CCtrlImagenEscoger* opcion = Opcion("OPCION1");
        ASSERT_NE(opcion, nullptr);
        EXPECT_EQ(Escoger->IndReaparece, c.reaparece) << v;
        EXPECT_EQ(Escoger->IndRepitePreguntas, c.repite) << v;
        EXPECT_EQ(opcion->IndMov, c.mov) << v;
        EXPECT_EQ(opcion->IndCae, c.cae) << v;
        Lst->EliminarCtrl(opcion);
        Lst->EliminarCtrl(Escoger);
        Lst->EliminarCtrl(Caja);
    }
}

// Drifting options enter from off the screen, turn back at the edges of their area and away from
// an option they run into, and take their rectangles out of the table when clicked and removed.
TEST_F(EscogerTest, DriftCollisionsAndReappearance) {
    // No random turns: the vertical one comes on a 0 from (0, 20).
    SetEngineRandomForTests([this](int lo, int hi) {
        if (!Sorteos.empty()) {
            int r = Sorteos.front();
            Sorteos.pop_front();
            return r;
        }
        return lo == 0 && hi == 20 ? 1 : lo;
    });
    Hacer("IndReaparece=false\n[OPCION1]\nBanco(default)=op.png\nBanco(Ok)=op.png\nQuestion1=A?\nQuestion2=B?\n"
          "[OPCION2]\nBanco(default)=op.png\nQuestion=C?\n");
    CCtrlImagenEscoger* a = Opcion("OPCION1");
    CCtrlImagenEscoger* b = Opcion("OPCION2");
    Sorteos = {700, 1, 200, 0, 0, 100};  // a: 140 px/s to the left, 50 down, from (720, 100)
    Step();
    EXPECT_FLOAT_EQ(a->VelX, -140);
    EXPECT_FLOAT_EQ(a->VelY, 50);
    EXPECT_EQ(a->X, 720);
    EXPECT_EQ(a->Y, 100);
    EXPECT_FLOAT_EQ(b->VelX, 70);
    EXPECT_EQ(b->X, -630);
    EXPECT_EQ(Lst->MgrColisiones.NumElementos(), 2);

    // Edges: past the right edge moving right, it turns back from 680.
    b->PosX = 700;
    b->PosY = 420;
    Step();
    EXPECT_FLOAT_EQ(b->PosX, 680);
    EXPECT_LT(b->VelX, 0);
    EXPECT_FLOAT_EQ(b->PosY, 400);
    EXPECT_LT(b->VelY, 0);

    // a runs into b from the left: a turns back, b (sticking out on the right) goes on.
    a->PosX = 100;
    a->PosY = 100;
    a->VelX = 70;
    b->PosX = 130;
    b->PosY = 100;
    b->VelX = 70;
    Step();
    Step();
    EXPECT_LT(a->VelX, 0);
    EXPECT_GT(b->VelX, 0);

    // A right click: it jumps, falls off the bottom and comes back once (two questions).
    HastaEspera();
    a->PosX = 200;
    a->PosY = 200;
    a->VelX = a->VelY = 0;
    Step();
    Pulsar(a);
    EXPECT_EQ(a->Estado, CCtrlImagenEscoger::CAE);
    EXPECT_EQ(Lst->MgrColisiones.NumElementos(), 1);
    EXPECT_FLOAT_EQ(a->VelY, -300);
    for (int i = 0; i < 40 && a->Estado != CCtrlImagenEscoger::DERIVA; i++) Step();
    EXPECT_EQ(a->Estado, CCtrlImagenEscoger::DERIVA);
    EXPECT_EQ(a->NumReapariciones, 1);
    EXPECT_EQ(Lst->MgrColisiones.NumElementos(), 2);
    HastaEspera();
    a->PosX = 200;
    a->PosY = 200;
    a->VelX = a->VelY = 0;
    Step();
    ASSERT_EQ(Escoger->Opciones[(size_t)Escoger->OpcionActiva].Texto, "B?");
    Pulsar(a);
    for (int i = 0; i < 40 && Vivo(a); i++) Step();
    EXPECT_FALSE(Vivo(a));
    EXPECT_EQ(Lst->MgrColisiones.NumElementos(), 1);
}

}  // namespace
