/*
 * Checks how the controller list runs a frame: the update pass with its insertions and removals,
 * the suspended set (Dormir and Despertar), whole-set restarts and exit, render ordering and
 * limits, lookups by name, cursor requests and the actor table. The fixture sets the static
 * MgrScriptsHooks so that each script manager is a ProbeControlador named Mgr0, Mgr1 and so on,
 * and so that executed scripts are recorded rather than run. A fake tick source drives the timer.
 * ProbeControlador::Traza is a shared static trace that each test clears before the step it
 * checks. TearDown resets the hooks and the tick source because both are static and would
 * otherwise carry into the next test.
 */
#include "CLstControladores.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "ProbeControlador.h"
#include "SDLTimer.h"
#include "Script.h"
#include "System.h"

namespace {

using Traza = std::vector<std::string>;

// The list only carries its script manager around as an opaque pointer; these tests stand a
// probe in for it.
CCtrlMgrScripts* ComoMgr(ProbeControlador* probe) { return reinterpret_cast<CCtrlMgrScripts*>(probe); }

// Fake clock read through FakeTicks. SetUp starts it at 1000, and Frame moves it forward.
Uint32 g_Ticks = 0;
Uint32 FakeTicks() { return g_Ticks; }

class CLstControladoresTest : public ::testing::Test {
protected:
    SSystem System{};
    CSDLTimer Timer;
    std::vector<std::string> Ejecutados;  // "<manager> <script>"
    // Counts managers made by the Crear hook, so names run Mgr0, Mgr1, Mgr2 and a test can tell
    // which manager ran by its name.
    int NumMgrs = 0;
    CLstControladores Lst;

    void SetUp() override {
        ProbeControlador::Traza().clear();
        g_Ticks = 1000;
        // The tick source is set before Timer.Init, so the timer starts from the fake clock and
        // not the real one.
        CSDLTimer::SetTickSource(FakeTicks);
        Timer.Init();
        System.pTimer = &Timer;
        // Each call makes a fresh probe manager, makes it the list's script manager and inserts
        // it. Tests that suspend or restart the set rely on this to see a new name appear.
        CLstControladores::MgrScriptsHooks.Crear = [this](CLstControladores& lst) {
            std::string nombre = "Mgr" + std::to_string(NumMgrs++);
            auto* mgr = new ProbeControlador(nombre.c_str());
            lst.pMgrScripts = ComoMgr(mgr);
            lst.InsertarCtrl(mgr);
        };
        // Records "<manager> <script>" instead of running anything, so a test can check which
        // manager received the pending script.
        CLstControladores::MgrScriptsHooks.Ejecutar = [this](CLstControladores& lst, CScript& script) {
            auto* mgr = reinterpret_cast<ProbeControlador*>(lst.pMgrScripts);
            Ejecutados.push_back(mgr->Nombre.str() + " " + script.Name.str());
        };
        Lst.Init(&System);
        // Mgr0 is therefore entry 0 in every test, which is why each expected name list begins
        // with it.
        CLstControladores::MgrScriptsHooks.Crear(Lst);  // as the activity manager does at start
    }
    void TearDown() override {
        Lst.Release();
        // The hooks are static and capture this, so leaving them set would point the next test at
        // a destroyed fixture.
        CLstControladores::MgrScriptsHooks = {};
        CSDLTimer::SetTickSource(nullptr);
    }

    // The script is allocated here and handed to Lst.ScriptPendiente; it is not freed in this
    // file.
    static CScript* Script(const char* nombre) {
        auto* script = new CScript();
        script->Name = nombre;
        return script;
    }
    // One frame of the main loop: the timer advances, then the update pass.
    int Frame(Uint32 ticks = 125) {
        // At the default 125 ticks each frame adds 0.125 to the timer's total time. Two frames
        // after SetUp therefore give the 0.25 checked in the Dormir test.
        g_Ticks += ticks;
        Timer.Update();
        return Lst.Update();
    }

    // Resultados lists the values the probe gives from its successive updates, for example
    // CTRL_DORMIR on the second one.
    ProbeControlador* Inserta(const char* nombre, std::initializer_list<int> resultados = {}) {
        auto* probe = new ProbeControlador(nombre);
        probe->Resultados.assign(resultados.begin(), resultados.end());
        Lst.InsertarCtrl(probe);
        return probe;
    }
    ProbeControlador* Mgr() { return reinterpret_cast<ProbeControlador*>(Lst.pMgrScripts); }
    // Empty slots show as "-", so a test can see a removed entry before PreRender compacts the
    // array.
    std::vector<std::string> Nombres() {
        std::vector<std::string> nombres;
        for (int i = 0; i < Lst.NumControladores; i++)
            nombres.push_back(Lst.Controladores[i] ? Lst.Controladores[i]->Nombre.str() : "-");
        return nombres;
    }
    static Traza Filtra(const char* prefijo) {
        Traza lines;
        for (const std::string& line : ProbeControlador::Traza())
            if (line.rfind(prefijo, 0) == 0) lines.push_back(line);
        return lines;
    }
    static bool Contiene(const std::string& line) {
        const Traza& traza = ProbeControlador::Traza();
        return std::find(traza.begin(), traza.end(), line) != traza.end();
    }
};

// A is the controller being updated. The D it inserts is initialised at once and updated later in
// the same pass. C, which is not running, is released and deleted at once. Its slot stays null
// until PreRender compacts the array.
TEST_F(CLstControladoresTest, UpdatePassSeesInsertionsAndSkipsRemovalsUntilCompaction) {
    ProbeControlador* a = Inserta("A");
    Inserta("B");
    ProbeControlador* c = Inserta("C");
    a->AlUpdate = [c](ProbeControlador& self) {
        self.pLstControladores->InsertarCtrl(new ProbeControlador("D"));
        self.pLstControladores->EliminarCtrl(c);
        // Cleared so that later updates do not insert D again.
        self.AlUpdate = nullptr;
    };
    ProbeControlador::Traza().clear();
    EXPECT_EQ(Lst.Update(), 0);
    EXPECT_EQ(ProbeControlador::Traza(),
              (Traza{"Update Mgr0", "Update A", "Init D", "Release C", "Delete C", "Update B", "Update D"}));
    EXPECT_EQ(Nombres(), (std::vector<std::string>{"Mgr0", "A", "B", "-", "D"}));
    Lst.PreRender();
    EXPECT_EQ(Nombres(), (std::vector<std::string>{"Mgr0", "A", "B", "D"}));
}

// With InitLlegaALaBase false the probe's Init never marks it initialised, so the list calls Init
// again before each update: one call at insertion plus two updates gives 3. An uninitialised
// controller is not drawn.
TEST_F(CLstControladoresTest, UninitialisedControllersAreInitialisedBeforeEachUpdate) {
    ProbeControlador* lento = new ProbeControlador("Lento");
    lento->InitLlegaALaBase = false;
    Lst.InsertarCtrl(lento);
    Lst.Update();
    Lst.Update();
    EXPECT_EQ(lento->NumInit, 3);
    EXPECT_EQ(lento->NumUpdate, 2);
    Lst.Render();
    EXPECT_TRUE(lento->Renders.empty());
}

TEST_F(CLstControladoresTest, RemovedControllersAreReleasedAfterTheStepThatRemovedThem) {
    // A removes itself through its return value, and the trace shows it released right after its
    // own update.
    Inserta("A", {CTRL_ELIMINARME});
    ProbeControlador* b = Inserta("B", {CTRL_ELIMINARME});
    ProbeControlador* c = Inserta("C");
    // B removes itself, then sends a message whose receiver removes B again, then keeps working
    // on itself: nothing may be freed under it.
    b->AlUpdate = [c](ProbeControlador& self) {
        self.pLstControladores->EliminarCtrl(&self);
        self.EnviarComando(c, "Quita/B");
        // Writes to B after both removals, so B must still be alive at this point. The trace shows
        // one Release for B even though it was removed twice.
        self.Layer = 7;
    };
    c->AlMensaje = [](ProbeControlador& self, const ProbeControlador::SMensaje& m) {
        self.pLstControladores->EliminarCtrl(m.Sender);
    };
    ProbeControlador::Traza().clear();
    Lst.Update();
    EXPECT_EQ(ProbeControlador::Traza(),
              (Traza{"Update Mgr0", "Update A", "Release A", "Delete A", "Update B", "Mensaje C Quita/B",
                     "Release B", "Delete B", "Update C"}));
    Lst.PreRender();
    EXPECT_EQ(Nombres(), (std::vector<std::string>{"Mgr0", "C"}));
}

// A menu that removes itself and opens its own file again: the new children bear the old
// names, and commands sent by name in the same step must reach them, not the dying ones.
TEST_F(CLstControladoresTest, ChildrenOfAControllerRemovedMidStepLeaveTheListAtOnce) {
    ProbeControlador* padre = Inserta("Menu");
    ProbeControlador* hijo = new ProbeControlador("Dial", padre);
    Lst.InsertarCtrl(hijo);
    ProbeControlador* nieto = new ProbeControlador("Aguja", hijo);
    Lst.InsertarCtrl(nieto);
    // Starts as the old child, so the EXPECT_NE below can tell that the lookup found the new one.
    CControlador* encontrado = hijo;
    padre->AlUpdate = [&encontrado](ProbeControlador& self) {
        self.pLstControladores->EliminarCtrl(&self);
        self.pLstControladores->InsertarCtrl(new ProbeControlador("Dial"));
        // The old Dial must already be out of the lookup at this point, although its Release comes
        // only after the step.
        encontrado = self.pLstControladores->BuscarCtrl("Dial");
        self.AlUpdate = nullptr;
    };
    ProbeControlador::Traza().clear();
    Lst.Update();
    EXPECT_NE(encontrado, nullptr);
    EXPECT_NE(encontrado, hijo);
    // Released after the step, the innermost first, as the parent's own release would do.
    EXPECT_EQ(Filtra("Release"), (Traza{"Release Aguja", "Release Dial", "Release Menu"}));
    Lst.PreRender();
    EXPECT_EQ(Nombres(), (std::vector<std::string>{"Mgr0", "Dial"}));
}

TEST_F(CLstControladoresTest, DormirKeepsTheSetAndDespertarBringsItBack) {
    ProbeControlador* mgr0 = Mgr();
    ProbeControlador* a = Inserta("A", {CTRL_CONTINUAR, CTRL_DORMIR});
    a->Layer = 9;
    // The voice is attached to the list's audio manager. It is paused while its set sleeps and
    // resumed when the set wakes.
    CAudio voz;
    voz.Init(&Lst.MgrAudio);
    Frame();
    Lst.ScriptPendiente = Script("Resto1");
    ProbeControlador::Traza().clear();

    Frame();  // A suspends the set; a new manager runs the rest of the script in this pass
    EXPECT_EQ(ProbeControlador::Traza(), (Traza{"Update Mgr0", "Update A", "Init Mgr1", "Update Mgr1"}));
    EXPECT_EQ(Ejecutados, (std::vector<std::string>{"Mgr1 Resto1"}));
    EXPECT_EQ(Lst.ScriptPendiente, nullptr);
    EXPECT_EQ(Nombres(), (std::vector<std::string>{"Mgr1"}));
    // Two entries: Mgr0 and A. The suspended set also keeps its own manager pointer.
    EXPECT_EQ(Lst.Dormidos.NumCtrls, 2);
    EXPECT_EQ(Lst.Dormidos.pMgrScripts, ComoMgr(mgr0));
    // The timer total at suspension: two frames of 0.125 each.
    EXPECT_EQ(Lst.Dormidos.TotalTime, 0.25f);
    EXPECT_EQ(Lst.BuscarCtrl("A"), nullptr);
    EXPECT_TRUE(voz.IndPausa);

    // The menu returns CTRL_DESPERTAR on its third update.
    ProbeControlador* menu = Inserta("Menu", {CTRL_CONTINUAR, CTRL_CONTINUAR, CTRL_DESPERTAR});
    menu->AlUpdate = [this](ProbeControlador& self) {
        // AlUpdate runs before the result is taken, so a size of 1 means the final update, the one
        // that wakes the old set. Resto2 is then run by Mgr0 rather than by Mgr1.
        if (self.Resultados.size() == 1) Lst.ScriptPendiente = Script("Resto2");
    };
    Frame();
    Frame();
    // Four frames of 0.125 since SetUp, because the timer keeps running for the new set. Waking
    // restores the saved 0.25, and the waking frame adds 0.125, giving 0.375 rather than 0.625.
    EXPECT_EQ(Timer.GetTotalTime(), 0.5f);
    ProbeControlador::Traza().clear();
    Frame();  // the menu ends: its set goes, the old one comes back and runs at once
    EXPECT_EQ(ProbeControlador::Traza(), (Traza{"Update Mgr1", "Update Menu", "Release Mgr1", "Delete Mgr1",
                                                "Release Menu", "Delete Menu", "Update Mgr0", "Update A"}));
    EXPECT_EQ(Timer.GetTotalTime(), 0.375f);  // suspension time plus this frame
    EXPECT_EQ(Lst.pMgrScripts, ComoMgr(mgr0));
    EXPECT_EQ(Ejecutados.back(), "Mgr0 Resto2");
    EXPECT_EQ(Nombres(), (std::vector<std::string>{"Mgr0", "A"}));
    // Two updates before suspension and one in the waking pass. The layer and the absence of a
    // Release show the object was kept as it was.
    EXPECT_EQ(a->NumUpdate, 3);
    EXPECT_EQ(a->NumRelease, 0);
    EXPECT_EQ(a->Layer, 9);
    EXPECT_FALSE(voz.IndPausa);
    EXPECT_TRUE(Lst.Dormidos.Vacio());
}

TEST_F(CLstControladoresTest, DormirTwiceDestroysTheFirstSetWithoutRelease) {
    // A second CTRL_DORMIR while a set is already suspended deletes the first set (A and Mgr0)
    // without a Release. Mgr1 and B become the suspended set, with Mgr1 at Ctrls[0] as its
    // manager, and Mgr2 takes over.
    Inserta("A", {CTRL_DORMIR});
    Lst.Update();
    Inserta("B", {CTRL_DORMIR});
    ProbeControlador::Traza().clear();
    Lst.Update();
    EXPECT_TRUE(Contiene("Delete A"));
    EXPECT_TRUE(Contiene("Delete Mgr0"));
    EXPECT_TRUE(Filtra("Release").empty());
    EXPECT_EQ(Lst.Dormidos.NumCtrls, 2);  // Mgr1 and B
    EXPECT_EQ(Lst.Dormidos.pMgrScripts, ComoMgr(reinterpret_cast<ProbeControlador*>(Lst.Dormidos.Ctrls[0])));
    EXPECT_EQ(Nombres(), (std::vector<std::string>{"Mgr2"}));
}

TEST_F(CLstControladoresTest, DormirWithNothingLeftToSuspendLeavesNoSetBehind) {
    // Mgr0 is removed first and A removes itself, so the set being suspended is empty. No set is
    // kept, and only the new manager remains.
    Lst.EliminarCtrl(Mgr());
    ProbeControlador* a = Inserta("A", {CTRL_DORMIR});
    a->AlUpdate = [](ProbeControlador& self) { self.pLstControladores->EliminarCtrl(&self); };
    Lst.Update();
    EXPECT_TRUE(Lst.Dormidos.Vacio());
    EXPECT_EQ(Nombres(), (std::vector<std::string>{"Mgr1"}));
}

TEST_F(CLstControladoresTest, FinalizarTodoDestroysBothSetsAndStartsAfresh) {
    // CTRL_FINALIZARTODO releases and deletes both the suspended set and the active one. A new
    // Mgr2 receives the pending script and is still updated in the same pass.
    Inserta("A", {CTRL_DORMIR});
    Lst.Update();
    Inserta("B", {CTRL_FINALIZARTODO});
    Lst.ScriptPendiente = Script("Resto");
    ProbeControlador::Traza().clear();
    Lst.Update();
    for (const char* nombre : {"Mgr0", "A", "Mgr1", "B"}) {
        EXPECT_TRUE(Contiene(std::string("Release ") + nombre)) << nombre;
        EXPECT_TRUE(Contiene(std::string("Delete ") + nombre)) << nombre;
    }
    EXPECT_EQ(Nombres(), (std::vector<std::string>{"Mgr2"}));
    EXPECT_EQ(Ejecutados, (std::vector<std::string>{"Mgr2 Resto"}));
    EXPECT_EQ(Filtra("Update").back(), "Update Mgr2");
    EXPECT_TRUE(Lst.Dormidos.Vacio());
}

TEST_F(CLstControladoresTest, ExitDestroysEverythingAndEndsThePassWithoutThePendingScript) {
    // CTRL_EXIT makes Update return 1 at once. C is never updated but is deleted, the suspended A
    // is released, the list is left empty with no manager, and the pending script is neither run
    // nor cleared.
    Inserta("A", {CTRL_DORMIR});
    Lst.Update();
    Inserta("B", {CTRL_EXIT});
    Inserta("C");
    CScript* pendiente = Script("Resto");
    Lst.ScriptPendiente = pendiente;
    EXPECT_EQ(Lst.Update(), 1);
    EXPECT_FALSE(Contiene("Update C"));
    EXPECT_TRUE(Contiene("Delete C"));
    EXPECT_EQ(Lst.NumControladores, 0);
    EXPECT_EQ(Lst.pMgrScripts, nullptr);
    EXPECT_TRUE(Contiene("Release A"));
    EXPECT_TRUE(Ejecutados.empty());
    EXPECT_EQ(Lst.ScriptPendiente, pendiente);  // left to the list's destruction
}

TEST_F(CLstControladoresTest, DespertarWithNothingSuspendedStartsANewManager) {
    // With nothing suspended, A is released and a fresh manager replaces Mgr0.
    Inserta("A", {CTRL_DESPERTAR});
    EXPECT_EQ(Lst.Update(), 0);
    EXPECT_EQ(Nombres(), (std::vector<std::string>{"Mgr1"}));
    EXPECT_TRUE(Contiene("Release A"));
}

TEST_F(CLstControladoresTest, ASetThatKeepsRestartingStillEndsTheFrame) {
    Lst.EliminarCtrl(Mgr());
    // Every manager this hook makes returns CTRL_FINALIZARTODO on each update. Update must still
    // return 0 and leave exactly one controller.
    CLstControladores::MgrScriptsHooks.Crear = [](CLstControladores& lst) {
        auto* mgr = new ProbeControlador("Bucle");
        mgr->Resultados.assign(1000, CTRL_FINALIZARTODO);
        lst.InsertarCtrl(mgr);
    };
    Inserta("A", {CTRL_FINALIZARTODO});
    EXPECT_EQ(Lst.Update(), 0);
    EXPECT_EQ(Lst.NumControladores, 1);
}

// The expected order is by layer first, then by z, then by list order. A's two passes share z 5,
// and pass 1 is drawn before pass 0. E's passes come out at -50, 10 and 100.
TEST_F(CLstControladoresTest, RenderSortsByLayerThenZThenInsertion) {
    struct Spec { const char* nombre; int layer; int z; std::vector<int> zOrders; };
    const Spec specs[] = {
        {"A", 1, 5, {5}},         // equal z: its second pass goes first, underneath
        {"B", 1, 0, {}},
        {"C", 3, -100, {}},       // the cursor's layer covers everything
        {"D", 1, 5, {}},          // ties with A's passes: after them, in list order
        {"E", 2, 10, {-50, 100}},
    };
    for (const Spec& s : specs) {
        ProbeControlador* p = Inserta(s.nombre);
        p->Layer = s.layer;
        p->ZOrder = s.z;
        p->NumPasses = 1 + int(s.zOrders.size());
        // Extra passes fill ZOrders from index 1. As the expected order shows, pass 0 draws at the
        // controller's own ZOrder.
        for (size_t r = 0; r < s.zOrders.size(); r++) p->ZOrders[r + 1] = s.zOrders[r];
    }
    // Zero passes keep the manager out of the expected trace.
    Mgr()->NumPasses = 0;
    ProbeControlador::Traza().clear();
    Lst.Render();
    EXPECT_EQ(ProbeControlador::Traza(), (Traza{"Render B 0", "Render A 1", "Render A 0", "Render D 0",
                                                "Render E 1", "Render E 0", "Render E 2", "Render C 0"}));
}

TEST_F(CLstControladoresTest, AControllerRemovedWhileDrawingIsNotDrawnAfterwards) {
    ProbeControlador* a = Inserta("A");
    ProbeControlador* b = Inserta("B");
    // Every other controller keeps the base ZOrder of -1, so B would be drawn last. Removing it
    // during A's render deletes it, and it is not drawn.
    b->ZOrder = 5;
    a->AlRender = [b](ProbeControlador& self) { self.pLstControladores->EliminarCtrl(b); };
    Lst.Render();
    EXPECT_EQ(Filtra("Render"), (Traza{"Render Mgr0 0", "Render A 0"}));
    EXPECT_TRUE(Contiene("Delete B"));
}

TEST_F(CLstControladoresTest, TheListRefusesControllersAndPassesBeyondItsLimits) {
    while (Lst.NumControladores < MAXCONTROLADORES) Lst.InsertarCtrl(new CControlador("", nullptr));
    bool borrado = false;
    auto* extra = new ProbeControlador("Extra");
    extra->AlDestruir = [&borrado](ProbeControlador&) { borrado = true; };
    // The refused probe is never initialised or updated. By the time Release returns it has been
    // destroyed.
    EXPECT_FALSE(Lst.InsertarCtrl(extra));
    EXPECT_EQ(Lst.NumControladores, MAXCONTROLADORES);
    EXPECT_EQ(Lst.BuscarCtrl("Extra"), nullptr);
    Lst.Update();
    EXPECT_EQ(extra->NumUpdate, 0);
    EXPECT_EQ(extra->NumInit, 0);
    Lst.Release();
    EXPECT_TRUE(borrado);

    // Release emptied the list, so a manager is created again by hand.
    CLstControladores::MgrScriptsHooks.Crear(Lst);
    Mgr()->NumPasses = 0;
    std::vector<ProbeControlador*> probes;
    // One probe more than MAXRENDERS can hold at MAXZORDERS passes each. Drawing stops at
    // MAXRENDERS, and the last probe gets none.
    for (int i = 0; i < MAXRENDERS / MAXZORDERS + 1; i++) {
        probes.push_back(Inserta("P"));
        probes.back()->NumPasses = MAXZORDERS;
    }
    Lst.Render();
    EXPECT_EQ(Filtra("Render").size(), size_t(MAXRENDERS));
    EXPECT_TRUE(probes.back()->Renders.empty());
}

TEST_F(CLstControladoresTest, LookupsIgnoreCaseAndTakeTheFirstMatch) {
    ProbeControlador* general1 = Inserta("GENERAL");
    ProbeControlador* general2 = Inserta("General");
    ProbeControlador* hijo1 = new ProbeControlador("h1");
    general2->InsertarCtrl(hijo1);
    Inserta("x");
    ProbeControlador* hijo2 = new ProbeControlador("h2");
    general2->InsertarCtrl(hijo2);

    // Names match whatever the case, and the first match in list order wins. An empty name or
    // nullptr finds nothing.
    EXPECT_EQ(Lst.BuscarCtrl("general"), general1);
    EXPECT_EQ(Lst.BuscarCtrl("mgr0"), Mgr());
    EXPECT_EQ(Lst.BuscarCtrl(""), nullptr);
    EXPECT_EQ(Lst.BuscarCtrl(nullptr), nullptr);
    EXPECT_EQ(Lst.BuscarCtrl("nadie"), nullptr);
    // Children are returned in list order, skipping "x", which lies between them. The returned
    // list does not own its entries.
    EXPECT_EQ(Lst.BuscarHijosCtrl(general2), hijo1);
    {
        CLst<CControlador> hijos = Lst.BuscarTodosLosHijosCtrl(general2);
        ASSERT_EQ(hijos.Count, 2);
        EXPECT_EQ(hijos.Lista[0], hijo1);
        EXPECT_EQ(hijos.Lista[1], hijo2);
        EXPECT_FALSE(hijos.IndDestruir);
    }
    // Removing by name takes out only the first match. An empty name removes nothing, as hijo1
    // keeping its parent shows.
    Lst.EliminarCtrl("GeNeRaL");
    EXPECT_EQ(Lst.BuscarCtrl("general"), general2);
    Lst.EliminarCtrl("");
    EXPECT_EQ(hijo1->pPadre, general2);
}

TEST_F(CLstControladoresTest, CursorRequestsReachOnlyTheCursorController) {
    // A request reaches only the controller whose name matches NombreCursor in any case and which
    // is a cursor. A matching name alone is refused, and nullptr arrives as "".
    EXPECT_FALSE(Lst.SetCursor("Take"));
    ProbeControlador* impostor = Inserta("Cursor");
    Lst.NombreCursor = "cursor";
    EXPECT_FALSE(impostor->SetCursor("Take"));
    Lst.EliminarCtrl(impostor);
    ProbeControlador* cursor = Inserta("CURSOR");
    cursor->EsCursor = true;
    EXPECT_TRUE(Lst.SetCursor("Take"));
    EXPECT_TRUE(Lst.SetCursor(nullptr));
    EXPECT_EQ(cursor->CursoresPedidos, (std::vector<std::string>{"Take", ""}));
    Lst.EliminarCtrl(cursor);
    EXPECT_FALSE(Lst.SetCursor("Take"));
}

TEST_F(CLstControladoresTest, ActorTableMapsActorsToControls) {
    // Actor keys match in any case, and a second entry for the same actor is kept. Lookups take
    // the first entry, and an unknown actor comes back as its own name. Removing by control name
    // ("player1") drops that entry, so the later "Otro" becomes the first.
    Lst.AddActor("JUA", "Player1");
    Lst.AddActor("Ana", "IDLE_3");
    Lst.AddActor("jua", "Otro");
    EXPECT_STREQ(Lst.BuscarControlDeActor("Jua").c_str(), "Player1");
    EXPECT_STREQ(Lst.BuscarControlDeActor("Pepe").c_str(), "Pepe");
    Lst.EliminarActorDeControl("player1");
    EXPECT_STREQ(Lst.BuscarControlDeActor("JUA").c_str(), "Otro");
    EXPECT_EQ(Lst.Actores.Count, 2);
}

TEST_F(CLstControladoresTest, ReleaseReleasesTheSuspendedSetToo) {
    // Release also releases the suspended set, here A and the manager suspended with it. The voice
    // stays paused.
    CAudio voz;
    voz.Init(&Lst.MgrAudio);
    Inserta("A", {CTRL_DORMIR});
    Lst.Update();
    Lst.Release();
    EXPECT_TRUE(voz.IndPausa);
    EXPECT_TRUE(Contiene("Release A"));
    EXPECT_TRUE(Contiene("Release Mgr1"));
    EXPECT_EQ(Lst.NumControladores, 0);
    EXPECT_TRUE(Lst.Dormidos.Vacio());
}

}  // namespace

namespace {

// A controller with more than MAXZORDERS passes stops the program during Render, with the
// assertion text as the death message.
TEST(CLstControladoresDeath, MoreThanFiveRenderPassesStopTheProgram) {
    EXPECT_DEATH(
        {
            CLstControladores lst;
            auto* probe = new ProbeControlador("Muchos");
            probe->NumPasses = MAXZORDERS + 1;
            lst.InsertarCtrl(probe);
            lst.Render();
        },
        "render<MAXZORDERS");
}

}  // namespace
