// The demo's village with Lumo walking across it, with a line said and with the board quiz: once
// the scene runs, a frame (update, pre-render, render) allocates nothing; nor do the conditions
// that scripts and controllers evaluate every frame, nor an idle element given the line it shows.
// Built as its own program: counting every allocation needs a counter that the other tests must
// not carry.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "AventuraDemo.h"
#include "ContadorAsignaciones.h"
#include "CtrlScumm.h"
#include "Expresion.h"
#include "Idle.h"
#include "IniFile.h"
#include "Personaje.h"
#include "TextLayout.h"
#include "Variables.h"

namespace {

long long AsignacionesDe(AventuraDemo& aventura, int frames) {
    const long long antes = AsignacionesHechas();
    for (int i = 0; i < frames; i++) aventura.Frame();
    return AsignacionesHechas() - antes;
}

TEST(AventuraSinAsignaciones, WalkingFramesAllocateNothing) {
    AventuraDemo aldea("aldea_asignaciones");
    auto* lumo = dynamic_cast<CCtrlPersonaje*>(aldea.Lst->BuscarCtrl("Lumo"));
    ASSERT_NE(lumo, nullptr);
    lumo->Mensajes(MSG_COMANDO, CControlador::TextoAParam("GoTo/690,430,-1"), nullptr);
    const float salida = lumo->fX;
    for (int i = 0; i < 20; i++) aldea.Frame();  // the first leg is found and stepped
    const float desde = lumo->fX;
    ASSERT_GT(desde, salida);

    EXPECT_EQ(AsignacionesDe(aldea, 100), 0);
    EXPECT_GT(lumo->fX, desde + 100);  // he walked all along
    EXPECT_LT(lumo->fX, 680);          // and is still on his way
}

// Operands longer than a short string's inline room, and every rule a condition reaches
// without brackets or blanks (those are rewritten in a copy).
TEST(AventuraSinAsignaciones, ConditionsAllocateNothing) {
    CLstVariables variables;
    variables.Set("Rang1", 1);
    variables.Set("Rang2", 1);
    variables.Set("Rang3", 0);
    variables.Set("LastSceneVisitedByLumo", "BeachOfTheVillage");
    variables.Set("Scene.Script199.Enabled", "true");
    CExpresion::Context.LstVariables = &variables;
    const struct {
        const char* Text;
        int Value;
    } conditions[] = {
        {"Rang1==1&&Rang2==1&&Rang3==1", 0},
        {"SlotSelectedInTheMenu>0||Rang1==1&&Rang2==1", 1},
        {"!Scene.Script199.Enabled", 0},
        {"LastSceneVisitedByLumo=='BeachOfTheVillage'", 1},
        {"LastSceneVisitedByLumo!=BeachOfTheVillage", 0},
        {"Rang1+Rang2*1000000000-Rang3/2", 1000000001},  // grouped to the right
        {"-Rang1+Variables.IsDefine[Rang2]", -2},
    };
    for (const auto& condition : conditions) {
        SCOPED_TRACE(condition.Text);
        const long long before = AsignacionesHechas();
        const int value = CExpresion::Evaluate(condition.Text);
        EXPECT_EQ(AsignacionesHechas() - before, 0);
        EXPECT_EQ(value, condition.Value);
    }
    CExpresion::Context.LstVariables = nullptr;
}

// Nilo says a line of the catalogue: the box shows it, with the pointer on it, and passes it to
// him every frame. Once every word is out, a frame allocates nothing.
TEST(AventuraSinAsignaciones, AShownLineAllocatesNothing) {
    AventuraDemo aldea("linea_asignaciones");
    aldea.NiloDiceUnaLinea();
    auto* caja = dynamic_cast<CCtrlScumm*>(CCajaTexto::Buscar(aldea.Lst.get()));
    auto* nilo = dynamic_cast<CCtrlPersonaje*>(aldea.Lst->BuscarCtrl("Nilo"));
    ASSERT_NE(caja, nullptr);
    ASSERT_NE(nilo, nullptr);
    ASSERT_EQ(caja->Lineas.Count, 1);
    ASSERT_STREQ(caja->Actor.c_str(), "NIL");

    EXPECT_EQ(AsignacionesDe(aldea, 120), 0);
    EXPECT_EQ(caja->Lineas.Count, 1);  // still shown
    const std::string texto = nilo->Text.str();  // what he was given: the line, all of it shown
    EXPECT_NE(texto.find("playa."), std::string::npos) << texto;
    EXPECT_LT(texto.find("playa."), texto.find(CTextLayout::RevealMark)) << texto;
}

// An idle element that speaks is given its line in every frame, as the text box reveals it there:
// the line it already shows is not read again, so a frame spends no allocation on it.
TEST(AventuraSinAsignaciones, AnIdleElementGivenItsLineAgainAllocatesNothing) {
    BenchGame juego("idle_asignaciones");
    std::ofstream(juego.Defs / "idle.TRAMOVELA") << "[FileInfo]\nMain=main\n[IDLE_Bob]\nImg=0\n";
    CIniFile fichero("defs/idle.TRAMOVELA", TIPO_RECURSO);
    auto lst = juego.NewList();
    auto* bob = new CCtrlIdle(&fichero, "IDLE_Bob");
    lst->InsertarCtrl(bob);
    const std::string linea = "Soy Bob, y hablo desde mi propia zona de texto.";
    const std::string comando = CCtrlImagen::COMANDO_TEXTO + linea + CTextLayout::RevealMark + linea;
    bob->Mensajes(MSG_COMANDO, CControlador::TextoAParam(comando.c_str()), nullptr);
    ASSERT_EQ(bob->Text.str(), linea + CTextLayout::RevealMark + linea);

    const long long antes = AsignacionesHechas();
    for (int i = 0; i < 100; i++) bob->Mensajes(MSG_COMANDO, CControlador::TextoAParam(comando.c_str()), nullptr);
    EXPECT_EQ(AsignacionesHechas() - antes, 0);
    EXPECT_EQ(bob->Text.str(), linea + CTextLayout::RevealMark + linea);
}

// The demo's board quiz, as the chapter launches it: while it waits for the roll (Pico's hint in
// his text zone), and while a question waits for its answer with the pointer over one of them, a
// frame allocates nothing.
TEST(AventuraSinAsignaciones, TheQuizAllocatesNothing) {
    AventuraDemo aldea("quiz_asignaciones");
    CCtrlTrivial* quiz = aldea.LanzarQuiz();
    ASSERT_NE(quiz, nullptr);
    ASSERT_EQ(quiz->Estado, CCtrlTrivial::ESPERA_TIRADA);
    auto* pico = dynamic_cast<CCtrlImagen*>(aldea.Lst->BuscarCtrl("Pico"));
    ASSERT_NE(pico, nullptr);
    ASSERT_NE(std::string(pico->Text.c_str()).find("preguntas."), std::string::npos) << pico->Text.c_str();
    EXPECT_EQ(AsignacionesDe(aldea, 120), 0) << "waiting for the roll";

    aldea.HastaLaPregunta(*quiz);
    ASSERT_EQ(quiz->Estado, CCtrlTrivial::ESPERA_RESPUESTA);
    ASSERT_NE(quiz->MiniCaja(), nullptr);
    ASSERT_EQ(quiz->MiniCaja()->Lineas.Count, 3);
    EXPECT_EQ(quiz->MiniCaja()->LineaSel, 0);
    EXPECT_EQ(AsignacionesDe(aldea, 120), 0) << "waiting for the answer";
}

}  // namespace
