/*
 * Checks CCtrlPersonaje, the character controller, through the PersonajeTestBase helpers. MakeChar
 * builds a character from definition keys, Cmd sends a text command and returns its reply, Step
 * runs updates, and Reports lists the messages a probe controller received. A character starts in
 * NUEVO and becomes QUIETO at its first update. GoTo moves it to PASO_PEDIDO, and image and talk
 * commands move it to POSANDO. A Wait sets pEsperando, the one controller told MSG_FINALIZADO or
 * MSG_CANCELADO when the state ends. PersonajeScriptTest adds a scripts manager so that Take and
 * Give run as scripts on the current player.
 */
#include <gtest/gtest.h>

#include <climits>

#include "FabricasAventura.h"
#include "PersonajeTestSupport.h"
#include "Token.h"

namespace {

using PersonajeTest = PersonajeTestBase;

// Feet on a cell centre, so that a walk to its own point ends without any path.
const char* const Pepe = "FootPos=(110,210,0)\nACTOR=PEP";

// RedondeoCelda maps a value to the centre of its 20-wide cell. 0 joins -1 to -19 at -10,
// negatives round away from zero (-25 gives -30), and 64-bit values beyond the int range saturate.
TEST(PersonajeCeldas, CellRoundingKeepsZeroAndNegativesAwayFromZero) {
    const struct {
        long long v;
        int r;
    } casos[] = {{0, -10},  {1, 10},   {19, 10},  {20, 30},   {25, 30},           {-1, -10},
                 {-19, -10}, {-20, -30}, {-25, -30}, {LLONG_MAX, INT_MAX}, {LLONG_MIN, INT_MIN}};
    for (const auto& c : casos) EXPECT_EQ(CCtrlPersonaje::RedondeoCelda(c.v), c.r) << c.v;
    // Animation names are the base name, '_' and the direction; a direction of 9 is out of range
    // and becomes 0.
    EXPECT_STREQ(CCtrlPersonaje::NombreAnim(CCtrlPersonaje::ANIM_TAKEFLOOR2, 7), "TakeFloor2_7");
    EXPECT_STREQ(CCtrlPersonaje::NombreAnim(CCtrlPersonaje::ANIM_WALK, 9), "Walk_0");  // out of range
}

// An empty definition places the feet at (20,500) with ZOrder 300 and adds no actor entry. An
// ACTOR key adds one entry pairing the actor name with the control name, and deleting the control
// removes it. The factory makes a CCtrlPersonaje for "PERSONAJE" and a CCtrlPlayer, which is also
// a CCtrlPersonaje, for "player".
TEST_F(PersonajeTest, DefinitionKeysActorTableAndMakers) {
    auto* d = MakeChar("", "Defecto");
    EXPECT_EQ(d->fX, 20.0f);
    EXPECT_EQ(d->fY, 500.0f);
    EXPECT_EQ(d->ZOrder, 300);
    EXPECT_EQ(Lst->Actores.Count, 0);  // ACTOR is the control name

    auto* p = MakeChar(Pepe);
    ASSERT_EQ(Lst->Actores.Count, 1);
    EXPECT_STREQ(Lst->Actores[0].NombreActor, "PEP");
    EXPECT_STREQ(Lst->Actores[0].NombreControl, "Pepe");
    Lst->EliminarCtrl(p);
    EXPECT_EQ(Lst->Actores.Count, 0);

    const struct {
        const char* ctrl;
        bool personaje;
        bool player;
    } makers[] = {{"PERSONAJE", true, false}, {"player", true, true}};
    for (const auto& m : makers) {
        std::unique_ptr<CControlador> c(CFabricasAventura::Crear(m.ctrl, Def("[X]\nActive=false"), "X"));
        ASSERT_TRUE(c) << m.ctrl;
        EXPECT_EQ(dynamic_cast<CCtrlPersonaje*>(c.get()) != nullptr, m.personaje);
        EXPECT_EQ(dynamic_cast<CCtrlPlayer*>(c.get()) != nullptr, m.player);
    }
    EXPECT_TRUE(CFabricasAventura::Conoce("POSPERSONAJE"));
    EXPECT_TRUE(CFabricasAventura::Conoce("Inventario"));
}

// Get keys ignore case, and an unknown Get, an unknown verb, an empty command and any non-command
// code all reply 1. None of these registers a waiter. Until the first update the state stays
// NUEVO.
TEST_F(PersonajeTest, RepliesToCommandsQueriesAndOtherCodes) {
    auto* p = MakeChar(Pepe);
    const struct {
        int code;
        const char* text;
        intptr_t reply;
    } casos[] = {
        {MSG_COMANDO, "Wait/", 1},  // made, not yet updated: nothing to wait for
        {MSG_COMANDO, "Get/CoorX", 110},
        {MSG_COMANDO, "get/coory", 210},
        {MSG_COMANDO, "Get/EstaHablando", 0},
        {MSG_COMANDO, "Get/ControlEnabled", 1},
        {MSG_COMANDO, "Get/TieneZonaTexto", 0},
        {MSG_COMANDO, "Get/Nada", 1},
        {MSG_COMANDO, "PauseEngine/true", 1},
        {MSG_COMANDO, "Saltar/3", 1},
        {MSG_COMANDO, "", 1},
        {MSG_FINALIZADO, "Wait/", 1},
        {7, "Wait/", 1},
    };
    for (const auto& c : casos)
        EXPECT_EQ(p->Mensajes(c.code, CControlador::TextoAParam(c.text), Waiter), c.reply) << c.text;
    EXPECT_EQ(p->Estado, CCtrlPersonaje::NUEVO);
    EXPECT_EQ(p->pEsperando, nullptr);
    Step(p);
    EXPECT_TRUE(Reports(Waiter).empty());
    EXPECT_EQ(p->Estado, CCtrlPersonaje::QUIETO);
    // The first update only turns NUEVO into QUIETO; the standing image is shown from the next
    // one.
    EXPECT_NE(p->NombreImagen, "Quieto_0");  // standing shows from the second update on
    Step(p);
    EXPECT_EQ(p->NombreImagen, "Quieto_0");
}

// The Wait reply tells whether a report will follow: 1 means nothing to wait for, and 0 means a
// later MSG_FINALIZADO or MSG_CANCELADO. A new waiter always cancels the one it replaces, whether
// that one came from a GoTo, a pose or an earlier Wait.
TEST_F(PersonajeTest, WaitInEachState) {
    auto* p = MakeChar(Pepe);
    // Standing: answered 1, nothing reported later.
    Step(p);
    EXPECT_EQ(Cmd(p, "Wait/", Waiter), 1);
    Step(p);
    EXPECT_TRUE(Reports(Waiter).empty());

    // Walk asked for (before any update): the new waiter replaces the one of the GoTo.
    EXPECT_EQ(Cmd(p, "GoTo/110,210,3", Waiter), 1);
    EXPECT_EQ(p->Estado, CCtrlPersonaje::PASO_PEDIDO);
    EXPECT_EQ(Cmd(p, "Wait/", Otro), 0);
    EXPECT_EQ(Reports(Waiter), std::vector<int>{MSG_CANCELADO});
    Step(p);  // its own point: there at once, facing the target direction
    EXPECT_EQ(Reports(Otro), std::vector<int>{MSG_FINALIZADO});
    EXPECT_EQ(p->Estado, CCtrlPersonaje::QUIETO);
    EXPECT_EQ(p->Direccion, 3);
    EXPECT_EQ(p->NombreImagen, "Quieto_3");

    // Posing: waited for until the pose ends.
    EXPECT_EQ(Cmd(p, "Set/Image=Take", Waiter), 1);
    EXPECT_EQ(p->NombreImagen, "Take_3");
    EXPECT_EQ(Cmd(p, "Wait/", Waiter), 0);
    // Each Step here passes 125 ms, so the 200 ms of the two frames end during the second Step.
    // The character only notices on the third.
    Step(p, 125);
    Step(p, 125);  // two frames of 100 ms played once: the image sees the end in this update...
    EXPECT_EQ(Reports(Waiter).size(), 1u);
    Step(p, 125);  // ...and the character in the next
    EXPECT_EQ(Reports(Waiter), (std::vector<int>{MSG_CANCELADO, MSG_FINALIZADO}));
    EXPECT_EQ(p->Estado, CCtrlPersonaje::QUIETO);

    // A waiter that is gone by then is not told.
    auto* breve = Insert(new ProbeControlador("Breve"));
    Cmd(p, "Set/Image=Take2", Waiter);
    EXPECT_EQ(Cmd(p, "Wait/", breve), 0);
    // The waiter is deleted before the pose ends, so the end of the pose reports nothing and only
    // clears pEsperando.
    Lst->EliminarCtrl(breve);
    Step(p, 250);
    Step(p);
    EXPECT_EQ(p->Estado, CCtrlPersonaje::QUIETO);
    EXPECT_EQ(p->pEsperando, nullptr);
}

// GoTo rounds the target to a cell centre, so 300 becomes 310. LastX and LastDir take the feet
// when standing and the previous target when walking. A repeat to the same centre and direction
// keeps the path and only swaps the waiter. Any other point, even in the same cell, makes a new
// path. GoToLastPos swaps the target and the last position. Abort cancels the waiter, drops the
// path and stands.
TEST_F(PersonajeTest, GoToKeepsAWalkToTheSameCellCentreAndRemembersTheLastPosition) {
    auto* p = MakeChar(Pepe);
    Step(p);
    Cmd(p, "Set/Direccion=6", nullptr);
    EXPECT_EQ(Cmd(p, "GoTo/300,210,2", Waiter), 1);
    EXPECT_EQ(p->TargetX, 310.0f);  // cell-rounded
    EXPECT_EQ(p->TargetY, 210.0f);
    EXPECT_EQ(p->TargetDir, 2);
    EXPECT_EQ(p->LastX, 110.0f);  // standing: where it stood
    EXPECT_EQ(p->LastDir, 6);
    auto* camino = p->pCamino;
    ASSERT_NE(camino, nullptr);

    Cmd(p, "GoTo/310,210,2", Otro);  // the same centre and direction: the walk goes on
    EXPECT_EQ(p->pCamino, camino);
    EXPECT_EQ(Reports(Waiter), std::vector<int>{MSG_CANCELADO});
    EXPECT_EQ(p->pEsperando, Otro);
    EXPECT_EQ(p->LastX, 310.0f);  // walking: the target it had

    Cmd(p, "GoTo/305,210,2", Otro);  // off the centre: a new path to the same cell
    EXPECT_NE(p->pCamino, camino);
    EXPECT_EQ(p->TargetX, 310.0f);
    EXPECT_EQ(Reports(Otro), std::vector<int>{MSG_CANCELADO});

    Cmd(p, "GoTo/490", nullptr);  // missing numbers keep the target's
    EXPECT_EQ(p->TargetX, 490.0f);
    EXPECT_EQ(p->TargetY, 210.0f);
    EXPECT_EQ(p->TargetDir, 2);
    EXPECT_EQ(p->LastX, 310.0f);

    Cmd(p, "GoToLastPos/", Waiter);
    EXPECT_EQ(p->TargetX, 310.0f);
    EXPECT_EQ(p->LastX, 490.0f);
    EXPECT_EQ(p->pEsperando, Waiter);

    EXPECT_EQ(Cmd(p, "Abort/", nullptr), 1);
    EXPECT_EQ(p->Estado, CCtrlPersonaje::QUIETO);
    EXPECT_EQ(p->pCamino, nullptr);
    EXPECT_EQ(p->pEsperando, nullptr);
    EXPECT_EQ(Reports(Waiter), (std::vector<int>{MSG_CANCELADO, MSG_CANCELADO}));
}

// POS values are cell-rounded, so (0,0) becomes (-10,-10). A POS at (0,0) hides the character and
// any other POS shows it. A POS also records LastX and LastDir.
TEST_F(PersonajeTest, Settings) {
    auto* p = MakeChar(Pepe);
    Step(p);
    Lst->NombrePlayer = "Pepe";

    Cmd(p, "Set/POS=(0,0,2)", nullptr);  // hidden, at (-10, -10), facing 2
    EXPECT_EQ(p->fX, -10.0f);
    EXPECT_EQ(p->fY, -10.0f);
    EXPECT_EQ(p->Direccion, 2);
    EXPECT_STREQ(p->Visible, "false");
    EXPECT_EQ(p->LastX, -10.0f);
    EXPECT_EQ(p->LastDir, 2);

    p->CuentaMiniatura = -1;
    Cmd(p, "Set/POS = (25,25)", nullptr);  // blanks around "=" and no direction
    EXPECT_EQ(p->fX, 30.0f);
    EXPECT_EQ(p->fY, 30.0f);
    EXPECT_EQ(p->Direccion, 2);
    EXPECT_STREQ(p->Visible, "true");
    // A POS resets CuentaMiniatura to 2, whatever it held before.
    EXPECT_EQ(p->CuentaMiniatura, 2);

    Cmd(p, "Set/POS=(garbage)", nullptr);  // no numbers: nothing moves
    EXPECT_EQ(p->fX, 30.0f);

    const struct {
        const char* valor;
        int dir;
    } direcciones[] = {{"5", 5}, {"9", 5}, {"-1", 5}, {"", 5}, {"0", 0}};
    for (const auto& d : direcciones) {
        Cmd(p, std::string("Set/Direccion=") + d.valor, nullptr);
        EXPECT_EQ(p->Direccion, d.dir) << d.valor;
        EXPECT_EQ(p->LastDir, d.dir);
    }

    // Everything after the first '=' is the value, so the visibility expression "Oculto==0" is
    // kept as text.
    Cmd(p, "Set/visible=Oculto==0", nullptr);
    EXPECT_STREQ(p->Visible, "Oculto==0");
    Cmd(p, "Set/Text=Hola que tal", nullptr);
    EXPECT_STREQ(p->Text, "Hola que tal");
    Cmd(p, "Set/Desconocida=1", nullptr);
    EXPECT_EQ(Lst->NombrePlayer, "Pepe");

    Cmd(p, "Set/Direccion=3", nullptr);
    const struct {
        const char* valor;
        const char* imagen;
    } imagenes[] = {{"Take", "Take_3"}, {"give2", "Give2_3"}, {"Talk_1", "Talk_1"}, {"Take_5", "Take_5"}};
    for (const auto& i : imagenes) {
        Cmd(p, std::string("Set/Image=") + i.valor, nullptr);
        EXPECT_EQ(p->NombreImagen, i.imagen) << i.valor;
        EXPECT_EQ(p->Estado, CCtrlPersonaje::POSANDO);
    }

    // Control switched off: the pose's waiter is cancelled.
    EXPECT_EQ(Cmd(p, "Wait/", Waiter), 0);
    Cmd(p, "Set/ControlEnabled=false", nullptr);
    EXPECT_EQ(Reports(Waiter), std::vector<int>{MSG_CANCELADO});
    EXPECT_EQ(p->Estado, CCtrlPersonaje::QUIETO);
    EXPECT_EQ(Cmd(p, "Get/ControlEnabled", nullptr), 0);

    Cmd(p, "Set/Juan", nullptr);  // a bare word names the current player
    EXPECT_EQ(Lst->NombrePlayer, "Juan");
}

// Standing, Talk poses in Talk_dir and loops until StopTalk, which finishes the waiter at the next
// update. While a walk is pending, Talk only raises the talking flag and keeps the current image
// and state.
TEST_F(PersonajeTest, TalkPosesWhileStandingAndOnlyFlagsWhileWalking) {
    auto* p = MakeChar(Pepe);
    Step(p);
    Cmd(p, "Set/Direccion=4", nullptr);
    Cmd(p, "Talk/", nullptr);
    EXPECT_EQ(p->NombreImagen, "Talk_4");
    EXPECT_EQ(p->Estado, CCtrlPersonaje::POSANDO);
    EXPECT_EQ(Cmd(p, "Get/EstaHablando", nullptr), 1);
    EXPECT_EQ(Cmd(p, "Wait/", Waiter), 0);
    Step(p, 1000);  // a looping talk never ends by itself
    EXPECT_TRUE(Reports(Waiter).empty());
    Cmd(p, "StopTalk/", nullptr);
    EXPECT_EQ(p->Estado, CCtrlPersonaje::QUIETO);
    EXPECT_EQ(Cmd(p, "Get/EstaHablando", nullptr), 0);
    Step(p);
    EXPECT_EQ(p->NombreImagen, "Quieto_4");
    EXPECT_EQ(Reports(Waiter), std::vector<int>{MSG_FINALIZADO});

    Cmd(p, "GoTo/510,210,-1", nullptr);
    Cmd(p, "Talk/", nullptr);
    EXPECT_EQ(p->Estado, CCtrlPersonaje::PASO_PEDIDO);
    EXPECT_EQ(p->NombreImagen, "Quieto_4");
    EXPECT_EQ(Cmd(p, "Get/EstaHablando", nullptr), 1);
}

// WaitEndLoop sets the image and clears its looping, so a pose that loops by definition ends after
// its frames: 250 ms is not enough and 375 ms is. An image name with no animation leaves the
// character standing, so a Wait replies 1.
TEST_F(PersonajeTest, PosesThatLoopOrAreNoAnimationEnd) {
    auto* p = MakeChar(Pepe);
    Step(p);
    // "Give" loops in this definition: WaitEndLoop clears its looping, so it ends.
    EXPECT_EQ(Cmd(p, "WaitEndLoop/Give", Waiter), 0);
    EXPECT_EQ(p->NombreImagen, "Give_0");
    Step(p, 250);
    EXPECT_TRUE(Reports(Waiter).empty());
    Step(p, 125);
    EXPECT_EQ(Reports(Waiter), std::vector<int>{MSG_FINALIZADO});

    // An image that is no animation has nothing to wait for.
    Cmd(p, "Set/Image=NoSuchImage", nullptr);
    EXPECT_EQ(p->Estado, CCtrlPersonaje::QUIETO);
    EXPECT_EQ(Cmd(p, "Wait/", Waiter), 1);
}

class PersonajeScriptTest : public PersonajeTest {
protected:
    CCtrlMgrScripts* Mgr = nullptr;
    ProbeControlador* Hotspot = nullptr;

    // RegistrarFabrica has to precede the hooks' Crear so that the manager can be built;
    // Lst->pMgrScripts then points to it. "Mesa" is a probe that records the commands sent to it.
    void SetUp() override {
        PersonajeTest::SetUp();
        CCtrlMgrScripts::RegistrarFabrica();
        CLstControladores::MgrScriptsHooks.Crear(*Lst);
        Mgr = Lst->pMgrScripts;
        Hotspot = Insert(new ProbeControlador("Mesa"));
    }
    void TearDown() override {
        // MgrScriptsHooks is static, so it is reset to a default-built value or later tests would
        // still create a manager.
        CLstControladores::MgrScriptsHooks = CLstControladores::SMgrScriptsHooks();
        PersonajeTest::TearDown();
    }

    // Each token that holds a function call is rendered as Objeto.Verbo(Argumentos); other tokens
    // are skipped.
    static std::vector<std::string> Llamadas(const CScript& s) {
        std::vector<std::string> out;
        for (int i = 0; i < s.LstTokens.Count; i++)
            if (const SFunc* f = s.LstTokens[i].GetFunc())
                out.push_back(f->Objeto.str() + "." + f->Verbo.str() + "(" + f->Argumentos.str() + ")");
        return out;
    }
};

// "Take/obj,var" queues WaitEndLoop(Take), var.Set(true), hides and disables obj, then waits on
// Take2. Give sets the variable to false and touches no object, and TakeFloor uses TakeFloor and
// TakeFloor2. An empty name leaves out its calls. The sender's GetCenter reply is unpacked as x *
// 4096 + y: -5 * 4096 + 100 = -20380 gives (-5,100), which becomes a one-point HotArea.
TEST_F(PersonajeScriptTest, TakeAndGiveBuildTheirScriptWithTheSendersHotAreaCentre) {
    auto* p = MakeChar(Pepe);
    const struct {
        const char* cmd;
        std::vector<std::string> calls;
    } casos[] = {
        {"Take/ Jarron , TieneJarron",
         {"Player.WaitEndLoop(Take)", "TieneJarron.Set(true)", "Jarron.Set(Visible=false)", "Jarron.Set(Enabled=false)",
          "Player.WaitEndLoop(Take2)"}},
        {"give/,TieneJarron", {"Player.WaitEndLoop(give)", "TieneJarron.Set(false)", "Player.WaitEndLoop(give2)"}},
        {"TakeFloor/Piedra", {"Player.WaitEndLoop(TakeFloor)", "Piedra.Set(Visible=false)",
                              "Piedra.Set(Enabled=false)", "Player.WaitEndLoop(TakeFloor2)"}},
        {"Take/", {"Player.WaitEndLoop(Take)", "Player.WaitEndLoop(Take2)"}},
    };
    // A hot area left of the screen: x -5, y 100 packed as x * 4096 + y.
    auto* pedido = Insert(new ProbeControlador("Pedido"));
    pedido->Responde("GetCenter", -5 * 4096 + 100);
    for (const auto& c : casos) {
        Mgr->LstScripts.Clear();
        EXPECT_EQ(Cmd(p, c.cmd, pedido), 1);
        ASSERT_EQ(Mgr->LstScripts.Count, 1) << c.cmd;
        const CScript& s = Mgr->LstScripts[0];
        EXPECT_EQ(Llamadas(s), c.calls) << c.cmd;
        EXPECT_EQ(s.HotArea.left, -5);
        EXPECT_EQ(s.HotArea.top, 100);
        EXPECT_EQ(s.HotArea.right, -5);
        EXPECT_EQ(s.HotArea.bottom, 100);
    }
    Mgr->LstScripts.Clear();
    Cmd(p, "Take/Jarron,X", nullptr);  // no sender: no centre asked
    EXPECT_EQ(Mgr->LstScripts[0].HotArea.right, 0);
}

// Played through the manager, the script poses Take then Take2, returns to standing facing
// direction 1, sets the variable, hides and disables the hotspot, and frees the manager.
TEST_F(PersonajeScriptTest, TakeRunsThroughTheManagerOnTheCurrentPlayer) {
    auto* p = MakeChar(Pepe);
    Lst->NombrePlayer = "Pepe";
    Frame();
    Cmd(p, "Set/Direccion=1", nullptr);
    Cmd(p, "Take/Mesa,TieneJarron", Mgr);
    std::vector<std::string> imagenes;
    for (int i = 0; i < 12; i++) {
        Advance(125);
        Frame();
        if (imagenes.empty() || imagenes.back() != p->NombreImagen) imagenes.push_back(p->NombreImagen);
    }
    EXPECT_EQ(imagenes, (std::vector<std::string>{"Take_1", "Take2_1", "Quieto_1"}));
    EXPECT_EQ(Lst->LstVariables.Get("TieneJarron"), 1);
    EXPECT_EQ(Hotspot->Comandos(), (std::vector<std::string>{"Set/Visible=false", "Set/Enabled=false"}));
    EXPECT_TRUE(Mgr->EstaLibre());
}

// The drawn scale is the definition's Scale times the depth scale: 50 times 100 % is 50. X is 110
// - 40 * 0.5 / 2 - 100 = 0, and Y is 450 - (100 - 10) * 0.5 - 5 = 400.
TEST_F(PersonajeTest, DrawingPositionDepthAndVisibility) {
    // The floor's default depth table: feet at y 450 have scale 100 and z 450.
    auto* p = MakeChar("FootPos=(110,450,0)\nACTOR=PEP\nScale=50\nFootAjust=10");
    Step(p);
    EXPECT_EQ(p->Scale, 50.0f);
    EXPECT_EQ(p->ZOrder, 450);
    p->Ancho = 40;
    p->Alto = 100;
    Lst->ScrollX = 100;
    Lst->ScrollY = 5;
    Step(p);
    EXPECT_EQ(p->X, 110 - 10 - 100);  // half the scaled width
    EXPECT_EQ(p->Y, 450 - 45 - 5);    // (Alto - FootAjust) scaled
    Cmd(p, "Set/Visible=false", nullptr);
    p->X = 999;
    EXPECT_EQ(p->Render(0), 0);
    EXPECT_EQ(p->X, 999);  // not drawn, nothing computed

    auto* q = MakeChar("FootPos=(110,210,0)", "Sin");
    Lst->ScrollX = 0;
    Lst->ScrollY = 0;
    q->fX = 1e30f;
    q->fY = -2.5f;
    // Feet outside the int range saturate, and fractions truncate toward zero, so -2.5 gives -2.
    Step(q);
    EXPECT_EQ(q->X, INT_MAX);  // saturated
    EXPECT_EQ(q->Y, -2);
}

// Save writes POS with x truncated and with the direction, along with the Visible text. Load takes
// POS as written, without cell rounding, and a POS of (0,0) hides the character. A POS with two
// numbers keeps the current direction and shows the character. Without a POS key, Load changes
// nothing.
TEST_F(PersonajeTest, SaveAndLoadKeepPositionDirectionAndVisibility) {
    auto* p = MakeChar(Pepe);
    Step(p);
    Cmd(p, "Set/Direccion=3", nullptr);
    Cmd(p, "Set/visible=false", nullptr);
    p->fX = 123.75f;
    COutputIniFile out;
    p->Save(out);
    EXPECT_STREQ(out.FindValue("Pepe", "POS"), "(123,210,3)");
    EXPECT_STREQ(out.FindValue("Pepe", "Visible"), "false");

    const struct {
        const char* body;
        float x, y;
        int dir;
        const char* visible;
    } casos[] = {
        {"POS=(33,47,1)\nVisible=false", 33, 47, 1, "false"},  // as written, not rounded
        {"POS=(33,47)", 33, 47, 3, "true"},                    // an older file: shown
        {"POS=(0,0,5)", 0, 0, 5, "false"},
        {"Otra=1", 123.75f, 210, 3, "true"},                   // no POS: as it was
    };
    for (const auto& c : casos) {
        // Each case starts from the same position, direction and visibility, so each expectation
        // reflects only that case's keys.
        p->fX = 123.75f;
        p->fY = 210;
        p->Direccion = 3;
        p->Visible = "true";
        CIniFile* in = Def(std::string("[Pepe]\n") + c.body, "saved.TRAMOVELA");
        p->Load(*in);
        EXPECT_EQ(p->fX, c.x) << c.body;
        EXPECT_EQ(p->fY, c.y) << c.body;
        EXPECT_EQ(p->Direccion, c.dir) << c.body;
        EXPECT_STREQ(p->Visible, c.visible) << c.body;
    }
}

}  // namespace
