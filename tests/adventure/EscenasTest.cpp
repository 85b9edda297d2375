#include "Escenas.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "ImagenTestSupport.h"
#include "MgrScripts.h"
#include "ProbeControlador.h"

namespace {

// A text box for the scene's click gating: only whether it is empty, and whether its choices
// wait for a click, matter.
class ProbeCaja : public ProbeControlador, public CCajaTexto {
public:
    bool Vacia = true;
    bool Eleccion = false;
    CString Dueno;

    ProbeCaja() : ProbeControlador("CAJA TEXTO") {}
    int SetText(const char*, int, int, int, float, int, int) override { return 1; }
    int SetText(CLst<CString>&, int, int, int, float, int, int) override { return 1; }
    int SetColorText(int, int, int) override { return 1; }
    int SetParpadeoText(int, int, int, float) override { return 1; }
    int SetParpadeoText(float) override { return 1; }
    int SetAling(int, int) override { return 1; }
    int SetSeleccionable(int, int, int) override { return 1; }
    bool SetIndRepiteSeleccion(bool) override { return true; }
    int SetFont(const char*, int) override { return 1; }
    void Clear() override {}
    bool Save() override { return true; }
    bool ReLoad() override { return true; }
    bool IsEmpty() const override { return Vacia; }
    bool EsperaEleccion() const override { return Eleccion; }
    CString& Propietario() override { return Dueno; }
};

// An inventory whose box is the screen rectangle (500, 500)-(599, 599).
class ProbeInventario : public ProbeControlador, public CInventarioEscena {
public:
    std::set<std::string> Tiene;
    std::vector<std::string> Llamadas;
    bool Seleccionando = false;

    ProbeInventario() : ProbeControlador("Inventario") {}
    bool IsInside(int x, int y) override { return x >= 500 && x < 600 && y >= 500 && y < 600; }
    int Coger(int, int) override {
        Llamadas.push_back("Coger");
        return 1;
    }
    CString Soltar() override {
        Llamadas.push_back("Soltar");
        return "key";
    }
    void Sel() override { Llamadas.push_back("Sel"); }
    void UnSel() override { Llamadas.push_back("UnSel"); }
    bool AcceptSel() override { return Seleccionando; }
    bool Esta(const char* nombre) override { return Tiene.count(nombre ? nombre : "") > 0; }
};

// A scene over the real script manager, a probe cursor and a probe player whose control is on.
// Its hotspots: Door at (0,0)-(99,99), Chest (accepts objects, default objects "key,coin") at
// (200,0)-(299,99), and a transparent Rug at (0,200)-(99,299). The camera does not scroll.
class EscenasTest : public ImagenTest {
protected:
    CCtrlMgrScripts* Mgr = nullptr;
    ProbeControlador* Cursor = nullptr;
    ProbeControlador* Player = nullptr;
    CCtrlEscenas* Escena = nullptr;

    const char* const Cuerpo =
        "[main]\nCtrl=ESCENA\nMaxYPlayer=400\n"
        "[Door]\nCtrl=SCRIPT\nHotArea(0)=(0,0,99,99)\nCursor=Exit\nScript(1)=\"Opened=1\"\n"
        "[Chest]\nCtrl=SCRIPT\nHotArea(0)=(200,0,299,99)\nAcceptObjects=true\nDefaultObject=key,coin\n"
        "Script(1)=\"Looked=1\"\n"
        "[Rug]\nCtrl=SCRIPT\nHotArea(0)=(0,200,99,299)\nIsTransparent=true\nScript(1)=\"Stepped=1\"\n";

    void SetUp() override {
        ImagenTest::SetUp();
        Mgr = new CCtrlMgrScripts();
        Lst->pMgrScripts = Mgr;
        Insert(Mgr);
        Cursor = Insert(new ProbeControlador("Cursor"));
        Cursor->EsCursor = true;
        Lst->NombreCursor = "Cursor";
        Player = Insert(new ProbeControlador("Player"));
        Player->Responde("Get/ControlEnabled", 1);
        Lst->NombrePlayer = "Player";
        Lst->ScrollX = 0;
        Lst->ScrollY = 0;
    }

    CCtrlEscenas* MakeEscena(const std::string& cuerpo, bool interactiva = true, const char* nombre = "room") {
        Def(cuerpo, std::string(nombre) + ".TRAMOVELA");
        Escena = Insert(new CCtrlEscenas(("defs/" + std::string(nombre) + ".TRAMOVELA").c_str(), "main", interactiva));
        return Escena;
    }

    intptr_t Comando(const char* texto) { return Escena->Mensajes(MSG_COMANDO, CControlador::TextoAParam(texto), Mgr); }

    // The names of the scripts on the manager's stack.
    std::vector<std::string> Pila() const {
        std::vector<std::string> names;
        for (int i = 0; i < Mgr->LstScripts.Count; i++) names.push_back(Mgr->LstScripts[i].Name.str());
        return names;
    }

    // One update of the scene with the pointer at (x, y) and, when asked, a click; the cursor it
    // asked for ("" when none).
    std::string FrameAt(int x, int y, bool click = false) {
        SDL_WarpMouse((Uint16)x, (Uint16)y);
        SDL_PumpEvents();
        Input.IndLeftDown = click;
        Cursor->CursoresPedidos.clear();
        Escena->Update();
        return Cursor->CursoresPedidos.empty() ? "" : Cursor->CursoresPedidos.back();
    }

    std::string ObjCursor() const { return Lst->LstVariables.GetString("ObjCursor").str(); }
};

using Nombres = std::vector<std::string>;

TEST_F(EscenasTest, ClicksOnlyWhileThePlayerHasControlNoAutorunRunsAndTheBoxIsEmpty) {
    MakeEscena(Cuerpo);
    struct Case {
        const char* nombre;
        std::function<void()> prepara;
        bool toma;
        Nombres pila;
        const char* cursor = nullptr;  // when not the hotspot's (taken) or "waiting"
    };
    ProbeCaja* caja = nullptr;
    ProbeControlador* otraCaja = nullptr;
    CScript autorun;
    autorun.Name = "Autorun";
    const Case cases[] = {
        {"player in control", [] {}, true, {"Door"}},
        {"no player", [this] { Lst->NombrePlayer = "Nobody"; }, false, {}},
        {"control off", [this] { Player->Respuestas = {{"Get/ControlEnabled", 0}}; }, false, {}},
        {"Autorun running", [&] { Mgr->ExeScript(autorun); }, false, {"Autorun"}},
        {"a box with text", [&] { caja = Insert(new ProbeCaja()); caja->Vacia = false; }, false, {}},
        // The game waits for the player: the ordinary pointer, no spinner.
        {"choices wait for their click", [&] { caja = Insert(new ProbeCaja()); caja->Vacia = false; caja->Eleccion = true; },
         false, {}, "HandPoint"},
        {"an empty box", [&] { caja = Insert(new ProbeCaja()); }, true, {"Door"}},
        // Another class under the box's name is no box.
        {"no box under its name", [&] { otraCaja = Insert(new ProbeControlador("CAJA TEXTO")); }, true, {"Door"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nombre);
        c.prepara();
        std::string cursor = FrameAt(50, 50, true);
        EXPECT_EQ(Pila(), c.pila);
        EXPECT_EQ(cursor, c.cursor ? c.cursor : c.toma ? "Exit" : "waiting");
        EXPECT_EQ(Input.IndLeftDown, !c.toma);
        // Back to the plain state.
        Mgr->Clear();
        Lst->NombrePlayer = "Player";
        Player->Respuestas = {{"Get/ControlEnabled", 1}};
        if (caja) Lst->EliminarCtrl(caja);
        if (otraCaja) Lst->EliminarCtrl(otraCaja);
        caja = nullptr;
        otraCaja = nullptr;
    }
    // A paused scene asks for nothing at all.
    EXPECT_EQ(Comando("PauseEngine/1==1"), 1);
    EXPECT_EQ(FrameAt(50, 50, true), "");
    EXPECT_EQ(Pila(), Nombres{});
    Comando("PauseEngine/false");
    EXPECT_EQ(FrameAt(50, 50), "Exit");
}

TEST_F(EscenasTest, AClickStartsTheHotspotOnceAndTheFloorKeepsItsClick) {
    MakeEscena(Cuerpo);
    EXPECT_EQ(FrameAt(500, 300), "HandPoint");
    EXPECT_EQ(FrameAt(99, 99), "Exit");

    Player->Mensajes_.clear();
    FrameAt(10, 10, true);
    EXPECT_EQ(Pila(), Nombres{"Door"});
    EXPECT_EQ(ObjCursor(), "");
    EXPECT_EQ(Player->Comandos(), (Nombres{"Get/ControlEnabled", "Abort"}));
    EXPECT_FALSE(Input.IndLeftDown);

    // The same hotspot while its script runs: consumed, nothing started, no abort.
    Player->Mensajes_.clear();
    FrameAt(20, 20, true);
    EXPECT_EQ(Pila(), Nombres{"Door"});
    EXPECT_EQ(Player->Comandos(), Nombres{"Get/ControlEnabled"});
    EXPECT_FALSE(Input.IndLeftDown);

    // Another hotspot starts over it; a click on no hotspot is left for later controllers.
    FrameAt(250, 50, true);
    EXPECT_EQ(Pila(), (Nombres{"Door", "Chest"}));
    FrameAt(500, 300, true);
    EXPECT_TRUE(Input.IndLeftDown);
    EXPECT_EQ(Pila(), (Nombres{"Door", "Chest"}));
}

TEST_F(EscenasTest, TheFirstDefaultObjectTheInventoryHoldsIsTheObject) {
    MakeEscena(Cuerpo);
    ProbeInventario* inventario = Insert(new ProbeInventario());
    struct Case {
        std::set<std::string> tiene;
        bool seleccionando;
        const char* objeto;
    };
    const Case cases[] = {
        {{"coin"}, false, "coin"},
        {{"coin", "key"}, false, "key"},  // the hotspot's order, not the inventory's
        {{}, false, ""},
        {{"key"}, true, ""},  // an object already selected in the inventory: no default
    };
    for (const Case& c : cases) {
        inventario->Tiene = c.tiene;
        inventario->Seleccionando = c.seleccionando;
        Mgr->Clear();
        FrameAt(250, 50, true);
        EXPECT_EQ(Pila(), Nombres{"Chest"});
        EXPECT_EQ(ObjCursor(), c.objeto);
    }
    // Without an inventory there is no default object.
    Lst->EliminarCtrl(inventario);
    Mgr->Clear();
    FrameAt(250, 50, true);
    EXPECT_EQ(ObjCursor(), "");
}

TEST_F(EscenasTest, AnObjectTakenFromTheInventoryIsDroppedOnAnAcceptingHotspot) {
    MakeEscena(Cuerpo);
    ProbeInventario* inventario = Insert(new ProbeInventario());
    EXPECT_EQ(FrameAt(550, 550), "Take");
    EXPECT_FALSE(Escena->IndArrastrando);

    Player->Mensajes_.clear();
    EXPECT_EQ(FrameAt(550, 550, true), "Take");
    EXPECT_TRUE(Escena->IndArrastrando);
    EXPECT_EQ(Player->Comandos(), (Nombres{"Get/ControlEnabled", "Abort"}));

    // The button is up in the next frame: the object is dropped on the Door, which takes no
    // objects, so it only flies home.
    FrameAt(50, 50);
    EXPECT_FALSE(Escena->IndArrastrando);
    EXPECT_EQ(inventario->Llamadas, (Nombres{"Coger", "Soltar"}));
    EXPECT_EQ(Pila(), Nombres{});

    inventario->Llamadas.clear();
    FrameAt(550, 550, true);
    Lst->LstVariables.Set("ObjCursor", "none");
    FrameAt(250, 50, true);
    EXPECT_EQ(inventario->Llamadas, (Nombres{"Coger", "Soltar"}));
    EXPECT_EQ(Pila(), Nombres{"Chest"});
    EXPECT_EQ(ObjCursor(), "key");
    EXPECT_FALSE(Input.IndLeftDown);
}

TEST_F(EscenasTest, CommandsSwitchAndRunHotspotScripts) {
    MakeEscena(Cuerpo);
    // Every text command is answered 1, so no script waits on the scene.
    EXPECT_EQ(Comando("CheckScript/Door/Set(enabled=false)"), 1);
    EXPECT_EQ(FrameAt(50, 50), "HandPoint");
    EXPECT_EQ(Comando("CheckScript/door/Set(Enabled=true)"), 1);
    EXPECT_EQ(FrameAt(50, 50), "Exit");
    EXPECT_EQ(Comando("CheckScript/Chest/Exec()"), 1);
    EXPECT_EQ(Comando("CheckScript/Nothing/Exec()"), 1);
    EXPECT_EQ(Comando("CheckScript/Door/Other(x)"), 1);
    EXPECT_EQ(Pila(), Nombres{"Chest"});
    EXPECT_EQ(Comando("Whatever/x"), 1);
    EXPECT_EQ(Escena->Mensajes(MSG_FINALIZADO, 0, Mgr), 0);
}

TEST_F(EscenasTest, GoToReloadsTheSameControllerFromTheNamedScene) {
    Def("[Hall]\nCtrl=ESCENA\n[autorun]\nCtrl=SCRIPT\nScript(1)=\"x=1\"\n[Stairs]\nCtrl=SCRIPT\nScript(1)=\"y=1\"\n",
        "hall.TRAMOVELA");
    MakeEscena(Cuerpo, true, "room");
    Escena->Nombre = "Room";
    Lst->NombreEscena = "Room";
    struct Case {
        const char* comando;
        const char* nombre;
        std::vector<std::string> pila;
    };
    const Case cases[] = {
        {"GoTo/hall", "hall", {"autorun"}},
        {"GoTo/room", "room", {}},
        {"GoTo/hall , false", "hall", {}},
    };
    std::string anterior = "Room";
    for (const Case& c : cases) {
        Mgr->Clear();
        EXPECT_EQ(Comando(c.comando), 1);
        EXPECT_EQ(Escena->Nombre.str(), c.nombre);
        EXPECT_EQ(Lst->NombreEscena.str(), c.nombre);
        EXPECT_EQ(std::string(Escena->Fichero), std::string("defs/") + c.nombre + ".TRAMOVELA");
        EXPECT_EQ(Lst->LstVariables.GetString("LastScene").str(), anterior);
        EXPECT_EQ(Pila(), c.pila) << c.comando;
        anterior = c.nombre;
    }
    EXPECT_EQ(Escena->LstScripts.Count, 2);  // the hall's scripts replaced the room's
    // An empty scene name changes nothing.
    EXPECT_EQ(Comando("GoTo/ ,true"), 1);
    EXPECT_EQ(Escena->Nombre.str(), "hall");
}

// A scene whose "autorun" goes to the scene itself: each copy ends with its "GoTo", which starts
// the next copy above it, so the old one goes at once and the stack stays as it is over 30 s of
// game time.
TEST_F(EscenasTest, AnAutorunThatGoesToItsOwnSceneKeepsTheStackFlat) {
    MakeEscena("[main]\nCtrl=ESCENA\n[autorun]\nCtrl=SCRIPT\nScript(1)=\"Delay(1)\"\n"
               "Script(2)=\"Changes=Changes+1\"\nScript(3)=\"IF(Changes<1000)\"\nScript(4)=\"Scene.GoTo(beach)\"\n"
               "Script(5)=\"}\"\n",
               true, "beach");
    EXPECT_EQ(PilaMaxima(Mgr->LstScripts, 240), 1);
    // The delay reports in the frame after it started and the copy changes the scene in the next
    // one, which starts the next delay: a change every second frame from the third on.
    EXPECT_EQ(Lst->LstVariables.Get("Changes"), 119);
    EXPECT_EQ(Pila(), Nombres{"autorun"});
}

// The floor of the room: cells of rows 19 and 20 (y 380 to 419), x 0 to 99; at night the upper
// row takes no clicks.
const char* const Suelo =
    "[Suelo]\nWidth=5\nHeight=2\nDespl=(0,19)\nMask(0)=00000\nMask(1)=00000\n"
    "Mask.Night(0)=11111\nMask.Night(1)=00000\n";

TEST_F(EscenasTest, FloorClicksAboveMaxYPlayerWalkThePlayerToTheFloor) {
    MakeEscena(std::string(Cuerpo) + Suelo);
    struct Case {
        int x, y;
        std::vector<std::string> comandos;
        std::vector<std::string> pila;
    };
    const Case cases[] = {
        {50, 399, {"Get/ControlEnabled", "goto/50,390,-1"}, {}},
        {50, 400, {"Get/ControlEnabled"}, {}},  // at MaxYPlayer: nothing
        // A transparent hotspot runs its script and walks the player to the nearest floor.
        {50, 250, {"Get/ControlEnabled", "Abort", "goto/50,390,-1"}, {"Rug"}},
        {50, 50, {"Get/ControlEnabled", "Abort"}, {"Door"}},
    };
    for (const Case& c : cases) {
        Player->Mensajes_.clear();
        Mgr->Clear();
        FrameAt(c.x, c.y, true);
        EXPECT_EQ(Player->Comandos(), c.comandos) << c.x << "," << c.y;
        EXPECT_EQ(Pila(), c.pila) << c.x << "," << c.y;
    }
}

// "SetMask" keeps its mode in a variable, so the scene built again after a return uses it.
TEST_F(EscenasTest, AFloorModeIsKeptAcrossAReturnToTheScene) {
    Def("[Hall]\nCtrl=ESCENA\n", "hall.TRAMOVELA");
    MakeEscena(std::string(Cuerpo) + Suelo, true, "room");
    auto caminaA = [this](int x, int y) {
        Player->Mensajes_.clear();
        FrameAt(x, y, true);
        return Player->Comandos().back();
    };
    EXPECT_EQ(caminaA(50, 385), "goto/50,390,-1");
    EXPECT_EQ(Comando("SetMask/Night"), 1);
    EXPECT_EQ(caminaA(50, 385), "goto/50,410,-1");
    Comando("GoTo/hall");
    EXPECT_EQ(caminaA(50, 385), "Get/ControlEnabled");  // the hall has no floor
    Comando("GoTo/room");
    EXPECT_EQ(caminaA(50, 385), "goto/50,410,-1");
}

// The scene name and the floor belong to the scene that built itself last: an older scene
// removed later leaves them alone.
TEST_F(EscenasTest, AnOldSceneReleasedLaterKeepsTheNewSceneName) {
    CCtrlEscenas* vieja = MakeEscena(Cuerpo, true, "old");
    CCtrlEscenas* nueva = MakeEscena(std::string(Cuerpo) + Suelo, true, "new");
    vieja->Nombre = "Old";
    nueva->Nombre = "New";
    Lst->NombreEscena = "New";
    Lst->EliminarCtrl(vieja);
    EXPECT_EQ(Lst->NombreEscena.str(), "New");
    EXPECT_TRUE(Lst->MgrSuelo.HaySuelo(50, 390));
    Lst->EliminarCtrl(nueva);
    EXPECT_EQ(Lst->NombreEscena.str(), "");
    EXPECT_FALSE(Lst->MgrSuelo.HaySuelo(50, 390));
}

TEST_F(EscenasTest, ANonInteractiveSceneTakesNoClicksAndRunsNoAutorun) {
    MakeEscena(std::string(Cuerpo) + "[autorun]\nCtrl=SCRIPT\nScript(1)=\"x=1\"\n", false);
    EXPECT_EQ(Pila(), Nombres{});
    EXPECT_EQ(FrameAt(50, 50, true), "");
    EXPECT_TRUE(Input.IndLeftDown);
    EXPECT_EQ(Pila(), Nombres{});
}

// The helper reads its help sentences from the scene file while the scene still holds it open.
TEST_F(EscenasTest, TheHelperReadsTheOpenSceneFileThroughItsHandle) {
    ProbeControlador* ayudante = Insert(new ProbeControlador("Helper"));
    Lst->NombreAyudante = "Helper";
    std::string leido;
    ayudante->AlMensaje = [&](ProbeControlador&, const ProbeControlador::SMensaje& m) {
        SCommand comando = SplitCommand(m.Texto.c_str());
        ASSERT_TRUE(comando.Is("LeeFrasesDeAyuda"));
        CIniFile* file = CIniFile::FromHandle(ParseIntPrefix(comando.Args.c_str(), -1));
        ASSERT_NE(file, nullptr);
        leido = file->GetString("main", "Help");
    };
    MakeEscena("[main]\nCtrl=ESCENA\nHelp=sentences\n");
    EXPECT_EQ(leido, "sentences");
    ASSERT_EQ(ayudante->Mensajes_.size(), 1u);
    // Once the scene closed the file its number reads nothing.
    EXPECT_EQ(CIniFile::FromHandle(ParseIntPrefix(SplitCommand(ayudante->Mensajes_[0].Texto.c_str()).Args.c_str())),
              nullptr);
}

}  // namespace
