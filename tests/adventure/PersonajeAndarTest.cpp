// Characters walking the real floor and path search on small masks: a depth table of 100 % all
// over, so the test walks (5 pixels per 100 ms frame) are not scaled.
#include <gtest/gtest.h>

#include <cmath>

#include "PersonajeTestSupport.h"

namespace {

class PersonajeAndarTest : public PersonajeTestBase {
protected:
    struct SMuestra {
        float x, y;
        int estado, dir;
    };

    void Suelo(const std::vector<std::string>& filas, const std::string& escala = "FactorEscala1=(0,100,100)\nFactorEscala2=(1000,200,100)") {
        std::string s = "[Suelo]\nWidth=" + std::to_string(filas[0].size()) + "\nHeight=" + std::to_string(filas.size()) +
                        "\n" + escala + "\n";
        for (size_t i = 0; i < filas.size(); i++) s += "Mask(" + std::to_string(i) + ")=" + filas[i] + "\n";
        Lst->MgrSuelo.DefineFromIniFile(Def(s, "suelo.TRAMOVELA"), "Suelo", nullptr);
    }

    // Steps until the character stands again (at most n frames); one sample per update.
    std::vector<SMuestra> Andar(PersonajeExpuesto* p, int n = 200) {
        std::vector<SMuestra> out;
        for (int i = 0; i < n; i++) {
            Lst->MgrSuelo.Update();
            Step(p);
            out.push_back({p->fX, p->fY, p->Estado, p->Direccion});
            if (p->Estado == CCtrlPersonaje::QUIETO) break;
        }
        return out;
    }
};

const std::vector<std::string> Pasillo = {"1111111111", "0000000000", "1111111111"};

// Standing frames and the start of each leg show their image even when it is unchanged: a linked
// controller that something else changed, and the font chosen by the image's name, are brought
// back to it.
TEST_F(PersonajeAndarTest, StandingAndWalkingFramesKeepLinksAndTheFontOnTheirImage) {
    Suelo(Pasillo);
    CCtrlImagen* sombra = Insert(new CCtrlImagen(
        Def("[Sombra]\nImg(Quieto_0)=s(0),t(100)\nImg(Walk_2)=s(0),t(100)\nImg(Other)=s(0),t(100)\n", "sombra.TRAMOVELA"),
        "Sombra", 0, 0, 0));
    auto* p = MakeChar("FootPos=(30,30,0)\nImagesLink=\"Sombra\"\nFont(Quieto_0)=s(20)\nFont(Walk_2)=s(22)");
    Step(p);
    Step(p);
    for (const char* imagen : {"Quieto_0", "Walk_2"}) {
        if (EqualsNoCase("Walk_2", imagen)) {
            Cmd(p, "GoTo/150,30,2", Waiter);
            Lst->MgrSuelo.Update();
            Step(p);
        }
        ASSERT_EQ(p->NombreImagen, imagen);
        sombra->SetImagen("Other", false, false);
        p->SetFont(CString("default"));
        if (p->Estado == CCtrlPersonaje::ANDANDO) p->Estado = CCtrlPersonaje::FIN_DE_TRAMO;  // the next leg
        Lst->MgrSuelo.Update();
        Step(p);
        EXPECT_EQ(p->NombreImagen, imagen);
        EXPECT_EQ(sombra->NombreImagen, imagen);
        EXPECT_STREQ(p->FontAct, imagen);
    }
}

TEST_F(PersonajeAndarTest, StraightCorridorWalksOneLegWithoutOvershootingItsEnd) {
    Suelo(Pasillo);
    auto* p = MakeChar("FootPos=(30,30,0)");
    Step(p);
    Step(p);
    EXPECT_EQ(Cmd(p, "GoTo/150,30,4", Waiter), 1);
    EXPECT_EQ(Cmd(p, "Wait/", Waiter), 0);
    std::vector<SMuestra> paso = Andar(p);
    ASSERT_GE(paso.size(), 20u);  // 120 pixels at 50 pixels per second
    EXPECT_EQ(p->NombreImagen, "Quieto_4");
    float antes = 30;
    for (size_t i = 0; i + 1 < paso.size(); i++) {
        EXPECT_EQ(paso[i].y, 30.0f);
        EXPECT_GE(paso[i].x, antes);
        EXPECT_LE(paso[i].x, 150.0f);  // a passed leg end puts the feet on it
        EXPECT_EQ(paso[i].dir, 2);
        antes = paso[i].x;
    }
    EXPECT_EQ(paso.back().x, 150.0f);
    EXPECT_EQ(p->Direccion, 4);  // the target direction on arrival
    // The Wait replaced the GoTo's waiter (the same probe): cancelled, then finished.
    EXPECT_EQ(Reports(Waiter), (std::vector<int>{MSG_CANCELADO, MSG_FINALIZADO}));
    EXPECT_EQ(p->pCamino, nullptr);

    // Stamps: one per update while visible, none while hidden.
    Lst->MgrSuelo.Update();
    Lst->MgrSuelo.Update();
    Lst->MgrSuelo.Update();
    Step(p);
    ASSERT_EQ(Lst->MgrSuelo.NumHuellas(), 1);
    EXPECT_EQ(Lst->MgrSuelo.Huella(0).x, 150);
    Cmd(p, "Set/visible=false", nullptr);
    for (int i = 0; i < 3; i++) Lst->MgrSuelo.Update();
    Step(p);
    EXPECT_EQ(Lst->MgrSuelo.NumHuellas(), 0);
}

TEST_F(PersonajeAndarTest, AnLShapedWalkTurnsAndStaysOnTheFloor) {
    Suelo({"0000011111", "1111011111", "1111000000"});
    auto* p = MakeChar("FootPos=(10,10,0)");
    Step(p);
    Cmd(p, "GoTo/190,50,-1", nullptr);
    std::vector<SMuestra> paso = Andar(p);
    ASSERT_EQ(paso.back().estado, CCtrlPersonaje::QUIETO);
    EXPECT_EQ(p->fX, 190.0f);
    EXPECT_EQ(p->fY, 50.0f);
    int giros = 0;
    for (size_t i = 0; i < paso.size(); i++) {
        EXPECT_TRUE(Lst->MgrSuelo.HaySuelo((int)paso[i].x, (int)paso[i].y)) << paso[i].x << "," << paso[i].y;
        if (i > 0 && paso[i].dir != paso[i - 1].dir) giros++;
    }
    EXPECT_GE(giros, 2);
}

TEST_F(PersonajeAndarTest, WalksThatCannotStepAreDoneAtOnce) {
    const struct {
        const char* nombre;
        std::vector<std::string> suelo;
        std::string escala;
        std::string animaciones;  // the character's own, in place of the stepping ones
        size_t maxUpdates;
    } casos[] = {
        // Another floor island: placed on the target at the next update.
        {"unreachable", {"1111111111", "0001110000", "1111111111"}, "", "", 1},
        // An animation without steps, or a depth scale of 0: each leg at once.
        {"zero step", Pasillo, "", "Img(Walk_2)=s(0,0), t(100)\nImg(Walk_6)=s(0), Inc(0,0)", 3},
        {"zero scale", Pasillo, "FactorEscala1=(0,100,0)\nFactorEscala2=(1000,200,0)", "", 3},
        // A huge extrapolated scale: the first step passes the leg end, which holds the feet.
        {"huge scale", Pasillo, "FactorEscala1=(2147483646,100,-2147483647)\nFactorEscala2=(2147483647,200,2147483647)", "", 3},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        Suelo(c.suelo, c.escala.empty() ? "FactorEscala1=(0,100,100)\nFactorEscala2=(1000,200,100)" : c.escala);
        const std::string def = "[Pepe]\nFootPos=(30,30,0)\n" +
                                (c.animaciones.empty() ? AnimacionesDePersonaje() : c.animaciones);
        auto* p = Insert(new PersonajeExpuesto(Def(def, std::string(c.nombre) + ".TRAMOVELA"), "Pepe"));
        Step(p);
        Cmd(p, "GoTo/150,30,-1", Waiter);
        std::vector<SMuestra> paso = Andar(p, 10);
        EXPECT_LE(paso.size(), c.maxUpdates);
        EXPECT_EQ(p->Estado, CCtrlPersonaje::QUIETO);
        EXPECT_EQ(p->fX, 150.0f);
        EXPECT_EQ(p->fY, 30.0f);
        EXPECT_EQ(Reports(Waiter).back(), MSG_FINALIZADO);
        Lst->EliminarCtrl(p);
    }
}

TEST_F(PersonajeAndarTest, AbortMidLegStopsWhereItIs) {
    Suelo(Pasillo);
    auto* p = MakeChar("FootPos=(30,30,0)");
    Step(p);
    Cmd(p, "GoTo/170,30,-1", nullptr);
    Cmd(p, "Wait/", Waiter);
    for (int i = 0; i < 5; i++) Step(p);
    ASSERT_EQ(p->Estado, CCtrlPersonaje::ANDANDO);
    const float x = p->fX;
    EXPECT_GT(x, 30.0f);
    EXPECT_EQ(Cmd(p, "Abort/", Otro), 1);
    EXPECT_EQ(Reports(Waiter), std::vector<int>{MSG_CANCELADO});
    EXPECT_EQ(p->pCamino, nullptr);
    Step(p);
    Step(p);
    EXPECT_EQ(p->fX, x);  // on the floor already: not snapped
    EXPECT_EQ(p->NombreImagen, "Quieto_2");
    EXPECT_EQ(Reports(Waiter), std::vector<int>{MSG_CANCELADO});

    // Walking again towards the same target after the abort makes a new path.
    Cmd(p, "GoTo/170,30,-1", Waiter);
    Andar(p);
    EXPECT_EQ(p->fX, 170.0f);
}

}  // namespace
