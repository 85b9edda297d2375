#include "Arrastrar.h"

#include <gtest/gtest.h>

#include "ActividadTestSupport.h"

namespace {

// Slots: the basket control "Caja" (edges count, two placing points), basket key 0 (no place),
// basket key 1 (placing point 700, 400). Objects 0, 1, 2 belong in "Caja", 0 and 1.
const char* const DND =
    "Random=false\nCesta0=100,100,50,50\nCesta1=600,100,50,50,700,400\n"
    "Posicion0=10,300\nPosicion1=100,300,7\nPosicion2=200,300\n"
    "[Caja]\nCtrl=CESTA\nHotArea(0)=(400,100,499,199)\nPosOk1=(410,110)\nPosOk2=(420,120,4)\n"
    "[Flecha]\nCtrl=CURSOR\n"
    "[OBJETO0]\nCesta=Caja\nBanco(default)=obj.png\n"
    "[OBJETO1]\nCesta=0\nBanco(default)=obj.png\n"
    "[OBJETO2]\nCesta=1\nBanco(default)=obj.png\n";

class ArrastrarTest : public ActividadTest {
protected:
    CCtrlArrastrar* Dnd = nullptr;
    std::vector<CCtrlImagenArrastrar*> Obj;

    void Hacer(const std::string& body = DND) {
        Image("obj.png", 40, 40, 0xFF0000);
        Dnd = Actividad<CCtrlArrastrar>(body);
        Obj = Piezas<CCtrlImagenArrastrar>(Dnd);
        Lst->NombreCursor = "Cursor";  // the probe cursor records requests
        FrameEn(0, 0);  // images take their sizes when first drawn
        CursorRequests();
    }
    CCtrlImagenArrastrar* Objeto(const char* seccion) {
        for (auto* o : Obj)
            if (o->Nombre == seccion) return o;
        return nullptr;
    }
    // Frames until no object flies.
    void Aterrizar() {
        for (int i = 0; i < 20; i++) {
            bool vuela = false;
            for (auto* o : Obj) vuela |= Vivo(o) && o->Estado == CCtrlImagenArrastrar::VOLANDO;
            if (!vuela) return;
            Step();
        }
    }
    // Takes the object by its middle: the grab offset is (-20, -20).
    void Coger(CCtrlImagenArrastrar* o) { FrameEn(o->CasaX + 20, o->CasaY + 20, true); }
};

TEST_F(ArrastrarTest, DealsInOrderOrAtRandom) {
    Hacer();
    ASSERT_EQ(Obj.size(), 3u);
    EXPECT_EQ(Dnd->NumCestas, 3);
    EXPECT_STREQ(Dnd->Cestas[0].Nombre.c_str(), "Caja");
    EXPECT_STREQ(Dnd->Cestas[2].Nombre.c_str(), "1");
    EXPECT_EQ(Dnd->ObjetosRestantes, 3);
    const int casa[3][3] = {{10, 300, Dnd->ZOrder + 10}, {100, 300, 7}, {200, 300, Dnd->ZOrder + 10}};
    for (int i = 0; i < 3; i++) {
        auto* o = Objeto(NombreNumerado("OBJETO", i).c_str());
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->CasaX, casa[i][0]);
        EXPECT_EQ(o->CasaY, casa[i][1]);
        EXPECT_EQ(o->ZOrder, casa[i][2]);
    }
    Lst->EliminarCtrl(Dnd);

    // At random: a position, then an object, each the r-th free one.
    Sorteos = {2, 0, 0, 1, 0, 0};
    Rangos.clear();
    std::string aleatorio = DND;
    aleatorio.replace(0, strlen("Random=false"), "Random=TRUE");
    Hacer(aleatorio);
    // (A range of one value is answered without a draw.)
    EXPECT_EQ(Rangos, (std::vector<std::pair<int, int>>{{0, 2}, {0, 2}, {0, 1}, {0, 1}}));
    EXPECT_EQ(Objeto("OBJETO0")->CasaX, 200);
    EXPECT_EQ(Objeto("OBJETO2")->CasaX, 10);
    EXPECT_EQ(Objeto("OBJETO1")->CasaX, 100);
}

TEST_F(ArrastrarTest, TakeDropRightAndWrongAndFlyHome) {
    Hacer();
    auto *o0 = Objeto("OBJETO0"), *o1 = Objeto("OBJETO1"), *o2 = Objeto("OBJETO2");
    FrameEn(30, 320);  // hover
    EXPECT_EQ(CursorRequests(), (std::vector<std::string>{"Take"}));
    EXPECT_EQ(o0->Estado, CCtrlImagenArrastrar::EN_CASA);
    FrameEn(11, 301);  // the outer twentieth does not count
    EXPECT_TRUE(CursorRequests().empty());

    Coger(o0);
    EXPECT_EQ(o0->Estado, CCtrlImagenArrastrar::ARRASTRADO);
    EXPECT_TRUE(Dnd->IndArrastrando);
    FrameEn(120, 320);  // over object 1 while dragging: no "Take", object 1 stays home
    EXPECT_EQ(o0->Layer, 2);
    EXPECT_EQ(o1->Estado, CCtrlImagenArrastrar::EN_CASA);
    for (const std::string& c : CursorRequests()) EXPECT_NE(c, "Take");
    FrameEn(120, 320, true);  // the click that drops one object may take the one below
    EXPECT_EQ(o0->Estado, CCtrlImagenArrastrar::VOLANDO);
    EXPECT_EQ(o1->Estado, CCtrlImagenArrastrar::ARRASTRADO);
    FrameEn(130, 320, true);  // object 1 dropped nowhere
    EXPECT_FALSE(Dnd->IndArrastrando);
    Aterrizar();
    // Home is 300 pixels away on x alone: 500 pixels per second, home within 0.625 s.
    Coger(o0);
    FrameEn(330, 320, true);
    EXPECT_EQ(o0->Estado, CCtrlImagenArrastrar::VOLANDO);
    EXPECT_FLOAT_EQ(o0->VelX, -500);
    EXPECT_FLOAT_EQ(o0->VelY, 0);
    for (int i = 0; i < 4; i++) Step();
    EXPECT_EQ(o0->Estado, CCtrlImagenArrastrar::VOLANDO);
    Step();
    EXPECT_EQ(o0->Estado, CCtrlImagenArrastrar::EN_CASA);
    EXPECT_EQ(o0->X, 10);
    EXPECT_EQ(o1->Estado, CCtrlImagenArrastrar::EN_CASA);

    // Over the basket control: highlighted, "SentenceClick"; dropped there it takes the last point.
    Coger(o0);
    FrameEn(499, 199);
    auto* caja = dynamic_cast<CCtrlCesta*>(Lst->BuscarCtrl("Caja"));
    ASSERT_NE(caja, nullptr);
    EXPECT_TRUE(caja->IndSel);
    EXPECT_EQ(CursorRequests().back(), "SentenceClick");
    FrameEn(499, 199, true);
    EXPECT_EQ(o0->Estado, CCtrlImagenArrastrar::COLOCADO);
    EXPECT_EQ(o0->X, 420);
    EXPECT_EQ(o0->Y, 120);
    EXPECT_EQ(Dnd->ObjetosRestantes, 2);
    FrameEn(10, 10);
    EXPECT_FALSE(caja->IndSel);  // back to "Default" once nothing hovers

    // A basket key does not count its edges; a right drop with no placing point disappears.
    Coger(o1);
    FrameEn(100, 120, true);
    EXPECT_EQ(o1->Estado, CCtrlImagenArrastrar::VOLANDO);
    Aterrizar();
    Coger(o1);
    FrameEn(101, 149, true);
    EXPECT_FALSE(Vivo(o1));
    EXPECT_EQ(Dnd->ObjetosRestantes, 1);

    // A basket key with a placing point.
    Coger(o2);
    FrameEn(625, 125, true);
    EXPECT_EQ(o2->X, 700);
    EXPECT_EQ(o2->Y, 400);
    EXPECT_EQ(Dnd->ObjetosRestantes, 0);
}

// Far drops fly home in 1 s at most.
TEST_F(ArrastrarTest, FlightHomeTakesAtMostOneSecond) {
    Hacer("Random=false\nPosicion0=10,10\n[OBJETO0]\nCesta=Nada\nBanco(default)=obj.png\n");
    auto* o = Obj.at(0);
    Coger(o);
    o->AgarreX = 1000 - 20;  // the object now stands 1000 pixels right of home
    FrameEn(30, 30, true);
    EXPECT_FLOAT_EQ(o->VelX, -1000);
    for (int i = 0; i < 8; i++) Step();
    EXPECT_EQ(o->Estado, CCtrlImagenArrastrar::VOLANDO);  // 1 s of 125 ms frames
    Step();
    EXPECT_EQ(o->Estado, CCtrlImagenArrastrar::EN_CASA);
}

// The end pause: 1 s after the last object is placed, or after the start when none was made.
TEST_F(ArrastrarTest, EndsOneSecondAfterTheLastObject) {
    Hacer("Random=false\nCesta0=100,100,50,50\nPosicion0=10,10\n[OBJETO0]\nCesta=0\nBanco(default)=obj.png\n");
    Coger(Obj.at(0));
    FrameEn(120, 120, true);
    EXPECT_EQ(Dnd->ObjetosRestantes, 0);
    for (int i = 0; i < 7; i++) Step();
    EXPECT_TRUE(Vivo(Dnd));
    Step();
    EXPECT_FALSE(Vivo(Dnd));

    auto* vacia = Actividad<CCtrlArrastrar>("", "vacia.TRAMOVELA");
    for (int i = 0; i < 7; i++) Step();
    EXPECT_TRUE(Vivo(vacia));
    Step();
    EXPECT_FALSE(Vivo(vacia));
}

TEST_F(ArrastrarTest, BasketControlPlacingPoints) {
    CIniFile* f = Def("[C]\nHotArea(0)=(1,2,3,4)\nPosOk1=(10,11)\nPosOkB=(20,21,5)\nPosOk3=(7)\nposok4=( 30 , 31 , 6 )\n");
    CCtrlCesta cesta(f, "C");
    EXPECT_EQ(cesta.left + cesta.top + cesta.right + cesta.bottom, 10);
    int x, y, z;
    std::vector<std::vector<int>> puntos;
    while (cesta.GetPosOk(x, y, z)) puntos.push_back({x, y, z});
    EXPECT_EQ(puntos, (std::vector<std::vector<int>>{{30, 31, 6}, {20, 21, 5}, {10, 11, 0}}));
}

// Slots beyond 50 are ignored; the table never overflows.
TEST_F(ArrastrarTest, SlotTableHoldsFifty) {
    std::string body = "Random=false\n";
    for (int i = 0; i < 60; i++) body += "Cesta" + std::to_string(i) + "=0,0,10,10\n";
    for (int i = 0; i < 3; i++) body += "[K" + std::to_string(i) + "]\nCtrl=CESTA\n";
    Hacer(body);
    EXPECT_EQ(Dnd->NumCestas, 50);
    EXPECT_STREQ(Dnd->Cestas[49].Nombre.c_str(), "46");
}

}  // namespace
