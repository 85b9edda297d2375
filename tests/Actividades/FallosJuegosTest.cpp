// The faults the quiz, option, mole and generic activities must survive, one small fixture each.
#include <gtest/gtest.h>

#include <functional>

#include "ActividadTestSupport.h"
#include "CtrlScumm.h"
#include "Escoger.h"
#include "Generica.h"
#include "Topos.h"
#include "Trivial.h"

namespace {

class FallosJuegosTest;

struct SFallo {
    const char* Nombre;
    std::function<void(FallosJuegosTest&)> Caso;
};

// Cases are shown by name in test listings.
void PrintTo(const SFallo& f, std::ostream* os) { *os << f.Nombre; }

class FallosJuegosTest : public ActividadTest, public ::testing::WithParamInterface<SFallo> {
public:
    using ActividadTest::Actividad;
    using ActividadTest::Insert;
    using ActividadTest::Piezas;
    using ActividadTest::Sorteos;
    using ActividadTest::Step;
    using ActividadTest::Vivo;
    using WidgetTest::ClickAt;
    using ImagenTest::Lst;
    using ImagenTest::System;

    void SetUp() override {
        ActividadTest::SetUp();
        Image("p.png", 100, 50, 0x808080);
    }
    CajaDePrueba* Caja() { return Insert(new CajaDePrueba); }
    // A board quiz; the parts named in `sin` are left out.
    CCtrlTrivial* Trivial(const std::string& sin, const std::string& claves = "", const std::string& secciones = "") {
        std::string body = claves;
        if (sin.find("casilla0") == std::string::npos) body += "Casilla(0)=(10,10)\n";
        body += "Casilla(1)=(50,10)\nCasilla(2)=(90,10)\n";
        if (sin.find("dado") == std::string::npos) body += "[Dado]\nCtrl=DADO\n";
        if (sin.find("ficha") == std::string::npos) body += "[Ficha]\nCtrl=FICHA\n";
        if (sin.find("mini") == std::string::npos) body += "[Mini]\nCtrl=CAJATEXTO\n";
        if (sin.find("caja") == std::string::npos) Caja();
        return Actividad<CCtrlTrivial>(body + secciones);
    }
};

TEST_P(FallosJuegosTest, Survives) { GetParam().Caso(*this); }

// The board quiz needs the chapter's box, its answer box, a die, a token and square 0; any of
// them missing ends it in its first frame.
void QuizSin(FallosJuegosTest& t, const char* sin) {
    CCtrlTrivial* q = t.Trivial(sin, "Pregunta=\"a\",\"b\",\"c\",\"d\"\n");
    EXPECT_TRUE(t.Vivo(q));
    t.Step();
    EXPECT_FALSE(t.Vivo(q));
}

const SFallo FALLOS[] = {
    {"QuizWithoutChapterBox", [](FallosJuegosTest& t) { QuizSin(t, "caja"); }},
    {"QuizWithoutAnswerBox", [](FallosJuegosTest& t) { QuizSin(t, "mini"); }},
    {"QuizWithoutDie", [](FallosJuegosTest& t) { QuizSin(t, "dado"); }},
    {"QuizWithoutToken", [](FallosJuegosTest& t) { QuizSin(t, "ficha"); }},
    {"QuizWithoutSquareZero", [](FallosJuegosTest& t) { QuizSin(t, "casilla0"); }},
    {"QuizAnswerBoxRemovedLater",
     [](FallosJuegosTest& t) {
         CCtrlTrivial* q = t.Trivial("");
         t.Step();
         t.Lst->EliminarCtrl(q->pMiniCajaTexto);
         t.Step();
         EXPECT_FALSE(t.Vivo(q));
     }},
    // Without questions a landing counts as a right answer shown as nothing; the race goes on.
    {"QuizWithoutQuestions",
     [](FallosJuegosTest& t) {
         CCtrlTrivial* q = t.Trivial("");
         t.Step();
         t.Sorteos = {1};
         t.ClickAt(5, 5);
         for (int i = 0; i < 20 && q->Estado != CCtrlTrivial::NUEVO_TURNO; i++) t.Step();
         EXPECT_EQ(q->Estado, CCtrlTrivial::NUEVO_TURNO);
         EXPECT_EQ(q->CasillaAct, 1);
         EXPECT_FLOAT_EQ(q->Retardo, 2.8f);
         EXPECT_EQ(q->pMiniCajaTexto->Lineas.Count, 0);  // an empty text empties the box
         EXPECT_TRUE(t.Vivo(q));
     }},
    // A report carrying no text is a wrong answer; a report from anyone but the answer box is none.
    {"QuizReportWithoutText",
     [](FallosJuegosTest& t) {
         CCtrlTrivial* q = t.Trivial("", "Pregunta=\"a\",\"b\",\"c\",\"d\"\n");
         q->Estado = CCtrlTrivial::ESPERA_RESPUESTA;
         auto* ajeno = t.Insert(new ProbeControlador("Ajeno"));
         EXPECT_EQ(q->Mensajes(MSG_FINALIZADO, CControlador::TextoAParam("b"), ajeno), 1);
         EXPECT_EQ(q->Estado, CCtrlTrivial::ESPERA_RESPUESTA);
         q->RespuestaCorrecta = "b";
         EXPECT_EQ(q->Mensajes(MSG_FINALIZADO, 0, q->pMiniCajaTexto), 1);
         EXPECT_EQ(q->Estado, CCtrlTrivial::MUESTRA_CORRECTA);
     }},
    // A hop of no length lands at once, with its sound; a hidden hop animation counts as played.
    {"TokenZeroHopAndHiddenAnimation",
     [](FallosJuegosTest& t) {
         CCtrlTrivial* q = t.Trivial("ficha", "", "[Ficha]\nCtrl=FICHA\nAnim(saltando)=NULL\n");
         CCtrlFicha* f = q->pFicha;
         f->Mover(f->X, f->Y);
         EXPECT_TRUE(f->IndOculta);
         t.Step();
         EXPECT_EQ(f->Estado, CCtrlFicha::QUIETA);
         EXPECT_TRUE(f->IndQuieto());
         f->Mover(f->X + 10, f->Y);
         for (int i = 0; i < 8 && !f->IndQuieto(); i++) t.Step();
         EXPECT_TRUE(f->IndQuieto());
         EXPECT_EQ(f->X, 20);
     }},
    // A main-section question whose right answer finds no option ends the activity.
    {"OptionsRightAnswerNowhere",
     [](FallosJuegosTest& t) {
         t.Caja();
         auto* e = t.Actividad<CCtrlEscoger>("Pregunta=\"q\",\"r\",\"w\"\n");
         EXPECT_EQ(e->OpcionCorrecta, -1);
         EXPECT_EQ(e->OpcionActiva, -1);
         for (int i = 0; i < 6; i++) t.Step();
         EXPECT_FALSE(t.Vivo(e));
     }},
    // No text box: the activity neither asks nor ends.
    {"OptionsWithoutBox",
     [](FallosJuegosTest& t) {
         auto* e = t.Actividad<CCtrlEscoger>("");
         for (int i = 0; i < 10; i++) t.Step();
         EXPECT_TRUE(t.Vivo(e));
         EXPECT_EQ(e->Estado, CCtrlEscoger::INICIO);
     }},
    // A partly read hot area leaves the rest 0; an option deleted without Release leaves no
    // rectangle behind in the collision table.
    {"OptionHotAreaAndDeletion",
     [](FallosJuegosTest& t) {
         t.Caja();
         auto* e = t.Actividad<CCtrlEscoger>("[OPCION1]\nBanco(default)=p.png\nHotArea=(5,6\nQuestion=q\n");
         CCtrlImagenEscoger* o = t.Piezas<CCtrlImagenEscoger>(e).at(0);
         EXPECT_TRUE(o->IndHotArea);
         EXPECT_EQ(o->HotLeft, 5);
         EXPECT_EQ(o->HotTop, 6);
         EXPECT_EQ(o->HotRight, 0);
         EXPECT_EQ(o->HotBottom, 0);
         t.Step();
         EXPECT_EQ(t.Lst->MgrColisiones.NumElementos(), 1);
         auto* suelta = new CCtrlImagenEscoger(nullptr, nullptr, 0, true, 1, nullptr, 9);
         suelta->CControlador::Init(&t.System, t.Lst.get());
         suelta->Update();
         EXPECT_EQ(t.Lst->MgrColisiones.NumElementos(), 2);
         delete suelta;
         EXPECT_EQ(t.Lst->MgrColisiones.NumElementos(), 1);
         t.Lst->EliminarCtrl(e);
         t.Step();
         EXPECT_EQ(t.Lst->MgrColisiones.NumElementos(), 0);
     }},
    // Moles' events count only from the activity's own moles; anybody else gets 1.
    {"MolesEventsFromStrangers",
     [](FallosJuegosTest& t) {
         t.Caja();
         auto* m = t.Actividad<CCtrlTopos>("Pregunta=\"q\",\"r\"\n[TOPO1]\nPos=1\n");
         t.Step();
         auto* ajeno = t.Insert(new ProbeControlador("Ajeno"));
         const intptr_t r = CControlador::TextoAParam("r");
         for (int code : {1, 2, 3}) EXPECT_EQ(m->Mensajes(code, r, ajeno), 1);
         EXPECT_EQ(m->Mensajes(2, r, m->pCursorTopo), 1);  // the hammer is no mole
         EXPECT_EQ(m->Mensajes(4, 0, ajeno), 1);
         EXPECT_FALSE(m->LstPreguntas[0].bIndEnPantalla);
         EXPECT_FALSE(m->LstPreguntas[0].bIndAsignada);
         EXPECT_FLOAT_EQ(m->Penalizacion, 0);
     }},
    // Without a text box the questions go unseen but the moles play; without moles it never ends.
    {"MolesWithoutBoxOrMoles",
     [](FallosJuegosTest& t) {
         auto* m = t.Actividad<CCtrlTopos>("Pregunta=\"q\",\"r\"\n");
         for (int i = 0; i < 40; i++) t.Step();
         EXPECT_TRUE(t.Vivo(m));
         EXPECT_EQ(m->iPreguntaAct, 0);
         EXPECT_EQ(m->IndPreguntaMostrada, 1);
     }},
    // The generic activity puts back the cursor name it replaced.
    {"GenericCursorPutBack",
     [](FallosJuegosTest& t) {
         auto* g = t.Actividad<CCtrlActGenerica>("[Mio]\nCtrl=CURSOR\n");
         EXPECT_STREQ(t.Lst->NombreCursor.c_str(), "Mio");
         t.Lst->EliminarCtrl(g);
         t.Step();
         EXPECT_STREQ(t.Lst->NombreCursor.c_str(), "Cursor");
     }},
};

INSTANTIATE_TEST_SUITE_P(Casos, FallosJuegosTest, ::testing::ValuesIn(FALLOS),
                         [](const ::testing::TestParamInfo<SFallo>& i) { return std::string(i.param.Nombre); });

}  // namespace
