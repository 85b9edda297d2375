// The demo's village with Lumo walking across it: once the scene runs, a frame (update,
// pre-render, render) allocates nothing; nor do the conditions that scripts and controllers
// evaluate every frame. Built as its own program: counting every allocation needs a counter
// that the other tests must not carry.
#include <gtest/gtest.h>

#include "AventuraDemo.h"
#include "ContadorAsignaciones.h"
#include "Expresion.h"
#include "Personaje.h"
#include "Variables.h"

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

}  // namespace
