#include "Encasillar.h"

#include <gtest/gtest.h>

#include "ActividadTestSupport.h"

namespace {

// Lanes numbered 1 to 3 (no 0): centres 150, 350, 550. Object "Objeto1" belongs in lane 2, the
// second lane.
const char* const CARRILES = "Cesta1=100,100\nCesta2=300,100\nCesta3=500,100\n";
const char* const OBJETO = "[Objeto1]\nCesta=2\nBanco(default)=obj.png\n";

class EncasillarTest : public ActividadTest {
protected:
    CCtrlEncasillar* Act = nullptr;

    void Hacer(const std::string& body) {
        Image("obj.png", 40, 40, 0x00FF00);
        Act = Actividad<CCtrlEncasillar>(body);
    }
    CCtrlImagenEncasillar* Objeto() {
        std::vector<CCtrlImagenEncasillar*> o = Piezas<CCtrlImagenEncasillar>(Act);
        return o.empty() ? nullptr : o[0];
    }
    // Frames until the object has crossed the line (or 100 frames).
    int HastaLaLinea(CCtrlImagenEncasillar* o) {
        for (int i = 0; i < 100; i++) {
            int y = o->Y;
            Step();
            if (!Vivo(o) || o->Y < y) return i;
        }
        return -1;
    }
};

TEST_F(EncasillarTest, LaunchRightSortingAndTheEnd) {
    Hacer(std::string(CARRILES) + "Tope=300\n" + OBJETO + "[ObjetoMalo]\nCesta=-1\n[Objeto2]\nCesta=x\n");
    EXPECT_EQ(Act->NumCestas, 3);
    EXPECT_EQ(Act->Cestas[0].Indice, 1);
    EXPECT_EQ(Act->NumObjetos, 1);
    EXPECT_EQ(Act->CarrilDe(2), 1);
    EXPECT_EQ(Act->Tipo, ENCASILLAR_VERTICAL);
    Sorteos = {1};  // starts in its own lane
    Step();
    CCtrlImagenEncasillar* o = Objeto();
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->MiCarril, 1);
    EXPECT_EQ(o->CarrilAct, 1);
    EXPECT_EQ(o->ZOrder, Act->ZOrder + 1);
    EXPECT_EQ(o->Centros[2], 550);
    EXPECT_FLOAT_EQ(o->VelY, 50 + 160 * 0.125f);  // made and moved in the same pass
    Step();  // sized by its first drawing
    Step();
    EXPECT_EQ(o->X, 350 - 20);
    EXPECT_GE(HastaLaLinea(o), 0);
    EXPECT_FALSE(Vivo(o));
    EXPECT_EQ(Act->IndObjetoEnJuego, 0);
    Step();
    EXPECT_FALSE(Vivo(Act));
}

// Arrow keys change the wanted lane; the object darts, stops at each lane it reaches, and a
// wrong lane at the line starts it again from the top, in the lane where it is.
TEST_F(EncasillarTest, LaneChangesByKeysAndAWrongLane) {
    Hacer(std::string(CARRILES) + OBJETO);
    Sorteos = {0};
    Step();
    CCtrlImagenEncasillar* o = Objeto();
    ASSERT_NE(o, nullptr);
    Step();
    o->Tiempo = 0.5f;
    Type(SDLK_LEFT);  // nothing left of lane 0, but the steady second starts again
    EXPECT_EQ(o->CarrilDestino, 0);
    EXPECT_LT(o->Tiempo, 0.2f);
    Type(SDLK_RIGHT);
    Type(SDLK_RIGHT);
    EXPECT_EQ(o->CarrilDestino, 2);
    int visto1 = 0;
    for (int i = 0; i < 20 && o->CarrilAct != 2; i++) {
        Step();
        if (o->CarrilAct == 1) visto1++;
    }
    EXPECT_GT(visto1, 0);  // stopped in lane 1 on the way
    EXPECT_EQ(o->CarrilAct, 2);
    EXPECT_EQ(o->X, 550 - 20);
    EXPECT_FLOAT_EQ(o->VelX, 0);

    EXPECT_GE(HastaLaLinea(o), 0);
    ASSERT_TRUE(Vivo(o));  // wrong: again from the top
    EXPECT_EQ(o->CarrilAct, 2);
    EXPECT_LT(o->PosY, 0);
    EXPECT_EQ(Act->IndObjetoEnJuego, 1);

    // In its own lane with a change pending at the line: wrong too.
    Type(SDLK_LEFT);
    for (int i = 0; i < 20 && o->CarrilAct != 1; i++) Step();
    o->PosY = 470;
    o->CarrilDestino = 0;
    o->VelX = 0;
    o->Update();
    EXPECT_TRUE(Vivo(o));
    EXPECT_LT(o->PosY, 0);
    o->CarrilDestino = 1;
    for (int i = 0; i < 200 && Vivo(o); i++) Step();
    EXPECT_FALSE(Vivo(o));
}

TEST_F(EncasillarTest, HorizontalLanes) {
    Hacer("Tipo=Vertical\nType=horizontal\nCesta0=100,40\nCesta1=200,40\n"
          "[Objeto1]\nCesta=1\nBanco(default)=obj.png\n");
    EXPECT_EQ(Act->Tipo, ENCASILLAR_HORIZONTAL);
    Sorteos = {0};
    Step();
    CCtrlImagenEncasillar* o = Objeto();
    ASSERT_NE(o, nullptr);
    EXPECT_FLOAT_EQ(o->VelX, 50 + 160 * 0.125f);
    EXPECT_FLOAT_EQ(o->VelY, 0);
    Step();
    Type(SDLK_DOWN);
    EXPECT_EQ(o->CarrilDestino, 1);
    for (int i = 0; i < 20 && o->CarrilAct != 1; i++) Step();
    EXPECT_EQ(o->Y, 220 - 20);
    EXPECT_GE(HastaLaLinea(o), -1);
    for (int i = 0; i < 100 && Vivo(o); i++) Step();
    EXPECT_FALSE(Vivo(o));
}

// The object is centred in its lane once, with the size of its first drawing; a frame of another
// width keeps its left edge until a lane change puts it in a lane with that width.
TEST_F(EncasillarTest, CentredOnceWithItsFirstDrawnSize) {
    Image("ancho.png", 80, 40, 0x0000FF);
    Hacer(std::string(CARRILES) + "[Objeto1]\nCesta=2\nBanco(default)=obj.png\nBanco(ancho)=ancho.png\n");
    Sorteos = {1};
    Step();
    CCtrlImagenEncasillar* o = Objeto();
    ASSERT_NE(o, nullptr);
    Step();
    EXPECT_EQ(o->X, 350 - 20);
    o->SetImagen("ancho", false, true);
    Step();
    Step();
    EXPECT_EQ(o->Ancho, 80);
    EXPECT_EQ(o->X, 350 - 20);
    Type(SDLK_RIGHT);
    for (int i = 0; i < 20 && o->CarrilAct != 2; i++) Step();
    EXPECT_EQ(o->X, 550 - 40);
}

// Objects whose lane does not exist, or a file with no lanes, are never made and never draw
// over an empty range; more than 50 objects are ignored.
TEST_F(EncasillarTest, ObjectsWithoutALane) {
    Hacer("[Objeto1]\nCesta=0\n[Objeto2]\nCesta=3\n");
    Step();
    Step();
    EXPECT_TRUE(Vivo(Act));  // one launch a frame
    Step();
    EXPECT_EQ(Objeto(), nullptr);
    EXPECT_FALSE(Vivo(Act));
    for (const auto& r : Rangos) EXPECT_LE(r.first, r.second);

    std::string muchos = CARRILES;
    for (int i = 0; i < 60; i++) muchos += "[Objeto" + std::to_string(i) + "]\nCesta=9\n";
    Hacer(muchos);
    EXPECT_EQ(Act->NumObjetos, 50);
    for (int i = 0; i < 51; i++) Step();
    EXPECT_FALSE(Vivo(Act));
}

// A lane at the far end of int: the object is placed at the clamped edge, never wrapped to the
// other side.
TEST_F(EncasillarTest, LaneBeyondTheRangeOfInt) {
    Hacer("Cesta1=2147483600,100\n[Objeto1]\nCesta=1\nBanco(default)=obj.png\n");
    Sorteos = {0};
    Step();
    CCtrlImagenEncasillar* o = Objeto();
    ASSERT_NE(o, nullptr);
    Step();  // sized by its first drawing: centred again in its lane
    EXPECT_GT(o->X, 2000000000);
}

}  // namespace
