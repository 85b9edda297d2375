#include <gtest/gtest.h>

#include "PersonajeTestSupport.h"

namespace {

using PlayerTest = PersonajeTestBase;

const char* const Juan = "FootPos=(110,210,0)\nACTOR=JUA";

TEST_F(PlayerTest, TheLastActivePlayerMadeIsCurrentAndOnlyTheCurrentOneRuns) {
    auto* a = MakeChar<PlayerExpuesto>(Juan, "Juan");
    auto* b = MakeChar<PlayerExpuesto>("FootPos=(310,210,0)", "Ana");
    auto* c = MakeChar<PlayerExpuesto>("FootPos=(510,210,0)\nActive=1==0\nACTOR=CAR", "Carla");
    EXPECT_EQ(Lst->NombrePlayer, "Ana");
    // Carla starts inactive: her actor entry goes again at once.
    ASSERT_EQ(Lst->Actores.Count, 1);
    EXPECT_STREQ(Lst->Actores[0].NombreControl, "Juan");

    Frame();
    EXPECT_EQ(Lst->Actores.Count, 0);  // Juan found out he is not current
    Frame();
    EXPECT_EQ(a->Estado, CCtrlPersonaje::NUEVO);  // not current: never updated
    EXPECT_EQ(b->Estado, CCtrlPersonaje::QUIETO);
    EXPECT_EQ(c->Estado, CCtrlPersonaje::NUEVO);
    EXPECT_EQ(a->Render(0), 0);

    Lst->NombrePlayer = "carla";  // names ignore case
    Frame();
    EXPECT_EQ(c->Estado, CCtrlPersonaje::QUIETO);
    ASSERT_EQ(Lst->Actores.Count, 1);
    EXPECT_STREQ(Lst->Actores[0].NombreActor, "CAR");
    Lst->NombrePlayer = "Ana";
    Frame();
    ASSERT_EQ(Lst->Actores.Count, 1);  // Ana gets an entry even under her own name
    EXPECT_STREQ(Lst->Actores[0].NombreActor, "Ana");
    EXPECT_STREQ(Lst->Actores[0].NombreControl, "Ana");
}

TEST_F(PlayerTest, CameraFollowsTheFeetWithinTheWorld) {
    auto* p = MakeChar<PlayerExpuesto>(Juan, "Juan");
    const struct {
        int ancho, alto;
        float x, y;
        int sx, sy;
    } casos[] = {
        {800, 0, 1500, 300, 0, 0},        // one screen wide: never scrolls
        {1600, 1200, 1000, 700, 600, 300},  // 400 above the feet
        {1600, 1200, 1500, 300, 800, 0},    // clamped at the right edge
        {1600, 1200, 200, 1190, 0, 600},    // left edge; the bottom edge
        {1600, 1200, 450, 401, 50, 1},
    };
    for (const auto& c : casos) {
        Lst->AnchoMundo = c.ancho;
        Lst->AltoMundo = c.alto;
        p->fX = c.x;
        p->fY = c.y;
        p->Estado = CCtrlPersonaje::POSANDO;  // stays where it is
        p->Update();
        EXPECT_EQ(Lst->ScrollX, c.sx) << c.x;
        EXPECT_EQ(Lst->ScrollY, c.sy) << c.y;
    }
}

class PlayerPictureTest : public PlayerTest {
protected:
    bool Picture() { return Lst->MatchGuardado.FindValue("IMAGES", "Image1.Size") != nullptr; }
};

TEST_F(PlayerPictureTest, TakenAtTheSecondUpdateAfterPlacementAndAgainAfterAFade) {
    auto* p = MakeChar<PlayerExpuesto>(Juan, "Juan");
    Frame();
    EXPECT_FALSE(Picture());
    Frame();
    ASSERT_TRUE(Picture());
    EXPECT_STREQ(Lst->MatchGuardado.FindValue("IMAGES", "Image1.Size"), "32768");
    EXPECT_EQ(std::string(Lst->MatchGuardado.FindValue("IMAGES", "Image1.Mem(0)")).substr(0, 4), "424D");  // "BM"
    EXPECT_TRUE(p->IndMiniatura);

    // Placed again under a fade: taken on time, and once more when the fade is gone.
    Lst->MatchGuardado.Clear();
    Cmd(p, "Set/POS=(310,210,2)", nullptr);
    auto* fade = Insert(new ProbeControlador("FADE"));
    Frame();
    Frame();
    EXPECT_TRUE(Picture());
    EXPECT_FALSE(p->IndMiniatura);
    Lst->MatchGuardado.Clear();
    Frame();
    EXPECT_FALSE(Picture());  // the fade still runs
    Lst->EliminarCtrl(fade);
    Frame();
    EXPECT_TRUE(Picture());
    EXPECT_TRUE(p->IndMiniatura);
    Lst->MatchGuardado.Clear();
    Frame();
    EXPECT_FALSE(Picture());  // once only

    // While a video owns the screen nothing is stored, and it is tried again afterwards.
    Cmd(p, "Set/Direccion=1", nullptr);
    Raster->SetPause(true);
    Frame();
    Frame();
    Frame();
    EXPECT_FALSE(Picture());
    Raster->SetPause(false);
    Frame();
    EXPECT_TRUE(Picture());
}

TEST_F(PlayerTest, PositionKeeperSendsTheCharacterToTheLastSpotInsideTheBand) {
    auto* character = Insert(new ProbeControlador("Pepe"));
    auto* keeper = Insert(new CCtrlPosPersonaje(
        Def("[K]\nPersonaje=Pepe\nPos1=(300,400,2)\nPOS2=(500,400,3)\nPos3=(900,400,1)\nPos4=(400,400)"), "K"));
    EXPECT_EQ(keeper->Nombre, "GENERAL");
    EXPECT_EQ(keeper->Posiciones.Count, 3);  // the spot without a direction is skipped
    Lst->ScrollX = 100;
    const struct {
        int x;
        int scroll;
        const char* goTo;  // null: nothing sent
    } casos[] = {
        {160, 100, nullptr}, {840, 100, nullptr}, {159, 100, "GoTo/500,400,3"}, {841, 100, "GoTo/500,400,3"},
        {1000, 500, nullptr},  // band 560..1240: inside
    };
    for (const auto& c : casos) {
        character->Mensajes_.clear();
        character->Respuestas.clear();
        character->Responde("Get/CoorX", c.x);
        Lst->ScrollX = c.scroll;
        keeper->Update();
        std::vector<std::string> esperado{"Get/CoorX"};
        if (c.goTo) esperado.push_back(c.goTo);
        EXPECT_EQ(character->Comandos(), esperado) << c.x;
        for (const auto& m : character->Mensajes_) EXPECT_EQ(m.Sender, nullptr);
    }
    character->Mensajes_.clear();
    character->Responde("Get/CoorX", 0);
    Lst->ScrollX = 1000;  // band 1060..1740: no spot inside
    keeper->Update();
    EXPECT_EQ(character->Comandos(), std::vector<std::string>{"Get/CoorX"});

    Lst->EliminarCtrl(character);
    keeper->Update();  // gone: nothing to keep
}

}  // namespace
