/*
 * Checks single controllers and how they relate to their children: insertion from inside Init,
 * release and deletion of a subtree, parents that do not own their children, base defaults, the
 * command channel between controllers and the splitting of command text. The fixture puts each
 * probe straight into the list, or under a parent through the parent's own InsertarCtrl, which
 * places the child in the same list with its parent set. Probes record Init, Release, Delete and
 * message events in the shared static trace that the tests compare.
 */
#include "Controlador.h"

#include <gtest/gtest.h>

#include "CLstControladores.h"
#include "ProbeControlador.h"
#include "System.h"

namespace {

using Traza = std::vector<std::string>;

class ControladorTest : public ::testing::Test {
protected:
    SSystem System{};
    CLstControladores Lst;

    void SetUp() override {
        ProbeControlador::Traza().clear();
        Lst.Init(&System);
    }
    ProbeControlador* Inserta(const char* nombre, CControlador* padre = nullptr) {
        auto* probe = new ProbeControlador(nombre);
        if (padre)
            padre->InsertarCtrl(probe);
        else
            Lst.InsertarCtrl(probe);
        return probe;
    }
};

TEST_F(ControladorTest, ChildrenAreInitialisedBeforeTheParentInitReturns) {
    auto* padre = new ProbeControlador("Padre");
    // A child inserted during its parent's Init is already initialised, shares the parent's
    // pSystem and lands right after the parent, at index 1.
    padre->AlInit = [](ProbeControlador& self) {
        auto* hijo = new ProbeControlador("Hijo");
        self.InsertarCtrl(hijo);
        EXPECT_TRUE(hijo->IndInicializado);
        EXPECT_EQ(hijo->pPadre, &self);
        EXPECT_EQ(hijo->pSystem, self.pSystem);
    };
    Lst.InsertarCtrl(padre);
    EXPECT_TRUE(padre->IndInicializado);
    EXPECT_EQ(Lst.NumControladores, 2);
    EXPECT_EQ(Lst.Controladores[1]->pPadre, padre);
}

TEST_F(ControladorTest, ReleasingAParentRemovesTheSubtreeDeepestFirst) {
    ProbeControlador* padre = Inserta("P");
    ProbeControlador* hijo = Inserta("C", padre);
    Inserta("G", hijo);
    Inserta("Otro");
    ProbeControlador::Traza().clear();

    // Release runs from the parent downward, and deletion runs from the deepest child upward.
    // Unrelated controllers stay.
    Lst.EliminarCtrl(padre);
    EXPECT_EQ(ProbeControlador::Traza(), (Traza{"Release P", "Release C", "Release G", "Delete G", "Delete C",
                                                "Delete P"}));
    ASSERT_NE(Lst.BuscarCtrl("Otro"), nullptr);
    EXPECT_EQ(Lst.BuscarCtrl("C"), nullptr);
    EXPECT_EQ(Lst.BuscarCtrl("G"), nullptr);
}

TEST_F(ControladorTest, ChildrenOfAControllerThatOwnsNoneStayWithoutParent) {
    ProbeControlador* padre = Inserta("P");
    // With IndDestruirHijos false the child stays in the list, loses its parent pointer and is
    // never released.
    padre->IndDestruirHijos = false;
    ProbeControlador* hijo = Inserta("C", padre);
    Lst.EliminarCtrl(padre);
    ASSERT_EQ(Lst.BuscarCtrl("C"), hijo);
    EXPECT_EQ(hijo->pPadre, nullptr);
    EXPECT_EQ(hijo->NumRelease, 0);
}

TEST_F(ControladorTest, DeletingAnInitialisedControllerWithoutReleaseRemovesItsChildren) {
    auto* padre = new CControlador("P", nullptr);
    Lst.InsertarCtrl(padre);
    Inserta("C", padre);
    // Taken out of the list by hand, as the suspended set does with its entries.
    Lst.Controladores[0] = nullptr;
    delete padre;
    EXPECT_EQ(Lst.BuscarCtrl("C"), nullptr);
}

TEST_F(ControladorTest, BaseDefaultsAndMessageChannel) {
    CControlador base("Base", nullptr);
    EXPECT_EQ(base.Layer, 1);
    EXPECT_EQ(base.ZOrder, -1);
    EXPECT_EQ(base.NumRenders(), 1);
    EXPECT_TRUE(base.IndDestruirHijos);
    // The base handler answers any command with 1.
    EXPECT_EQ(base.Mensajes(MSG_COMANDO, CControlador::TextoAParam("Anything/x"), nullptr), 1);

    // Replies wide enough for a pointer travel back unchanged.
    ProbeControlador probe("Probe");
    static const char reply[] = "line";
    // Responde calls chain, and each pairs a command with its reply. Both lookups below match in
    // any case.
    probe.Responde("Get/Texto", CControlador::TextoAParam(reply)).Responde("wait", 0);
    EXPECT_STREQ(CControlador::ParamATexto(base.EnviarComando(&probe, "GET/texto")), reply);
    EXPECT_EQ(base.EnviarComando(&probe, "Wait/"), 0);
    // A "wait" command records its sender in Esperando.
    EXPECT_EQ(probe.Esperando, &base);
    EXPECT_EQ(probe.Mensajes_.back().Sender, &base);
}

TEST(SplitCommand, ReceiversSeeVerbAnyCaseAndArgumentsCutAtBracket) {
    // The verb matches in any case, and spaces around it and after the slash are dropped.
    // Arguments end at "]", and only the first slash separates the verb from its arguments.
    for (const char* text : {"goto/1,2,-1", "GoTo/1,2,-1", "GOTO/ 1,2,-1", "  goto/1,2,-1]tail"}) {
        SCommand command = SplitCommand(text);
        EXPECT_TRUE(command.Is("goto")) << text;
        EXPECT_EQ(command.Args, "1,2,-1") << text;
    }
    EXPECT_EQ(SplitCommand("Set/]").Args, "");
    EXPECT_EQ(SplitCommand("CheckScript/Obj/Use(a)").Args, "Obj/Use(a)");
}

}  // namespace
