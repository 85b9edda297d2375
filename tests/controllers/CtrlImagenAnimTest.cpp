#include "CtrlImagen.h"

#include <gtest/gtest.h>

#include <deque>

#include "ImagenTestSupport.h"
#include "ProbeControlador.h"

namespace {

class CtrlImagenAnimTest : public ImagenTest {
protected:
    std::deque<int> Draws;  // answers of the engine random function, in order

    void SetUp() override {
        ImagenTest::SetUp();
        SetEngineRandomForTests([this](int lo, int hi) {
            Llamadas.push_back({lo, hi});
            if (Draws.empty()) return lo;
            int v = Draws.front();
            Draws.pop_front();
            return v;
        });
    }
    std::vector<std::pair<int, int>> Llamadas;
};

// Four frames of 100 ms over images 10..13.
const char* const Cuatro = "[S]\nImg=walk\nImg(walk)=s(10,11,12,13), t(100)";

TEST_F(CtrlImagenAnimTest, LoopingAnimationSteppedByGameTime) {
    CCtrlImagen* c = Make(Cuatro);
    EXPECT_EQ(c->NombreImagen, "walk");
    EXPECT_EQ(c->FrameAct, 0);  // chosen at once when shown
    c->Update();                // the cycle starts at the next update
    const int t0 = Now();
    struct {
        int At, Frame;
        bool FinCiclo;
    } pasos[] = {{99, 0, false}, {100, 1, false}, {250, 2, false}, {399, 3, false}, {400, 0, true}, {410, 0, true},
                 {750, 3, true}};
    for (const auto& p : pasos) {
        UpdateAt(c, t0 + p.At);
        EXPECT_EQ(c->FrameAct, p.Frame) << p.At;
        EXPECT_EQ(c->ImagenAct, 10 + p.Frame) << p.At;
        EXPECT_EQ(c->IndFinCiclo, p.FinCiclo) << p.At;
        EXPECT_FALSE(c->IndFinAnimacion && p.At < 400) << p.At;
    }
    EXPECT_EQ(c->NumCiclos, 1);
}

TEST_F(CtrlImagenAnimTest, PlayOnceRestsOnLastFrame) {
    CCtrlImagen* c = Make("[S]\nImg=walk\nImg(walk)=s(10,11,12,13), t(100), l(0)");
    c->Update();
    const int t0 = Now();
    UpdateAt(c, t0 + 399);
    EXPECT_FALSE(c->IndFinAnimacion);
    UpdateAt(c, t0 + 400);
    EXPECT_TRUE(c->IndFinAnimacion);
    EXPECT_EQ(c->FrameAct, 3);
    UpdateAt(c, t0 + 5000);
    EXPECT_EQ(c->FrameAct, 3);
    EXPECT_EQ(c->ImagenAct, 13);
}

TEST_F(CtrlImagenAnimTest, RandomWaitOnFirstFrameBeforeEachCycle) {
    // Showing the image draws its first wait (0); then Init's random phase: h = 100 and the
    // offset 500, so the cycle starts at now + 200 + 100 - 500.
    Draws = {0, 100, 500};
    CCtrlImagen* c = Make("[S]\nImg=walk\nImg(walk)=s(10,11,12,13), t(100), r(2)");
    const int t0 = Now();
    ASSERT_EQ(Llamadas.size(), 3u);
    EXPECT_EQ(Llamadas[1], std::make_pair(0, 400));                  // h over 0..200 r
    EXPECT_EQ(Llamadas[2], std::make_pair(0, 200 + 100 + 400 - 1));  // 100 r + h + T - 1
    EXPECT_EQ(c->TiempoInicio, t0 - 200);
    UpdateAt(c, t0 + 50);
    EXPECT_EQ(c->FrameAct, 2);
    // The cycle ends at t0 + 200; the restart waits 200 + 300 ms on frame 0.
    Draws = {300};
    UpdateAt(c, t0 + 200);
    EXPECT_TRUE(c->IndFinAnimacion);
    EXPECT_EQ(c->FrameAct, 3);
    UpdateAt(c, t0 + 250);
    EXPECT_EQ(c->TiempoInicio, t0 + 250 + 500);
    EXPECT_EQ(c->FrameAct, 0);
    EXPECT_FALSE(c->IndFinAnimacion);
    UpdateAt(c, t0 + 749);
    EXPECT_EQ(c->FrameAct, 0);
    UpdateAt(c, t0 + 850);
    EXPECT_EQ(c->FrameAct, 1);
}

TEST_F(CtrlImagenAnimTest, SetImagenUnchangedUnlessForced) {
    CCtrlImagen* c = Make(Cuatro);
    c->Update();
    const int t0 = Now();
    UpdateAt(c, t0 + 250);
    c->SetImagen("WALK", false, true);
    c->Update();
    EXPECT_EQ(c->FrameAct, 2);
    c->SetImagen("walk", true, true);
    EXPECT_EQ(c->TiempoInicio, -1);
    c->Update();
    EXPECT_EQ(c->FrameAct, 0);
    UpdateAt(c, t0 + 350);
    EXPECT_EQ(c->FrameAct, 1);

    // Rewind starts the same image again.
    UpdateAt(c, t0 + 500);
    c->Rewind();
    EXPECT_EQ(c->NombreImagen, "walk");
    c->Update();
    EXPECT_EQ(c->FrameAct, 0);
}

TEST_F(CtrlImagenAnimTest, StepsOfEnteredFramesMoveThePosition) {
    CCtrlImagen* c = Make("[S]\nX=100\nImg=walk\nImg(walk)=s(0,1,2,3), IncX(10,20,30,40), IncY(1,1,1,1), t(100)");
    EXPECT_EQ(c->X, 110);  // the first frame's step, applied when shown
    c->Update();
    const int t0 = Now();
    UpdateAt(c, t0 + 100);
    EXPECT_EQ(c->X, 130);
    UpdateAt(c, t0 + 399);  // two frames skipped: both steps count
    EXPECT_EQ(c->X, 200);
    EXPECT_EQ(c->Y, 4);
    EXPECT_EQ(c->fX, 200.0f);
    UpdateAt(c, t0 + 400);  // wraps to frame 0
    EXPECT_EQ(c->X, 210);

    c->Scale = 50;
    UpdateAt(c, t0 + 799);  // frames 1, 2, 3 passed; only frame 3's step, halved
    EXPECT_EQ(c->X, 230);
    EXPECT_EQ(c->fX, 230.0f);
}

TEST_F(CtrlImagenAnimTest, NamesChooseAnimationsBankImagesOrDefault) {
    CCtrlImagen* c = Make("[S]\nBanco(walk)=walk.png\nImg(default)=s(5)\nImg(hop)=s(1), Despl(4,6)");
    EXPECT_TRUE(c->SetImagen("walk + 2", false, true));
    EXPECT_EQ(c->IndAnimacion, 0);
    EXPECT_EQ(c->BancoAct, 0);
    EXPECT_EQ(c->ImagenAct, 2);
    EXPECT_EQ(c->NombreImagen, "walk + 2");
    EXPECT_TRUE(c->IndFinAnimacion);
    c->SetImagen("walk", false, true);
    EXPECT_EQ(c->ImagenAct, 0);
    c->SetImagen("hop", false, true);
    EXPECT_EQ(c->DesplX, 4);
    EXPECT_EQ(c->DesplY, 6);
    c->SetImagen("nowhere", false, true);
    EXPECT_EQ(c->NombreImagen, "default");
    EXPECT_EQ(c->DesplX, 0);
    EXPECT_EQ(c->ImagenAct, 5);

    // Without a "default" nothing is shown.
    CCtrlImagen* d = Make("[S]\nImg=nowhere");
    EXPECT_TRUE(d->NombreImagen.empty());
    EXPECT_EQ(d->BancoAct, -1);
}

TEST_F(CtrlImagenAnimTest, WeightedVariantsChosenAgainAtEachCycle) {
    Draws = {0};
    CCtrlImagen* c = Make("[S]\nImg=Idle\nImg(Idle-1)=p(3), s(1), t(100)\nImg(Idle-2)=p(1), s(2), t(100)");
    EXPECT_EQ(c->AnimacionAct, 0);
    EXPECT_EQ(Llamadas.back(), std::make_pair(0, 4));
    c->Update();
    const int t0 = Now();
    Draws = {4};  // r equal to the sum: the last variant
    UpdateAt(c, t0 + 100);
    UpdateAt(c, t0 + 150);
    EXPECT_EQ(c->AnimacionAct, 1);
    EXPECT_EQ(c->ImagenAct, 2);
    Draws = {3};
    UpdateAt(c, t0 + 250);
    UpdateAt(c, t0 + 300);
    EXPECT_EQ(c->AnimacionAct, 1);  // 3 - 3 = 0 still >= 0: the walk goes on to Idle-2
}

TEST_F(CtrlImagenAnimTest, StripModeWithAndWithoutTime) {
    Image("strip.png", 40, 10, 0xFF0000);
    CCtrlImagen* c = Make("[S]\nImg=run\nImg(run)=f(strip.png,4), t(100)\nImg(zero)=f(strip.png,4), t(0)\n"
                          "Img(once)=f(strip.png,4), t(100), l(0)");
    c->Update();
    const int t0 = Now();
    UpdateAt(c, t0 + 250);
    EXPECT_EQ(c->ImagenAct, 2);
    UpdateAt(c, t0 + 450);
    EXPECT_EQ(c->ImagenAct, 0);
    EXPECT_TRUE(c->IndFinCiclo);

    c->SetImagen("zero", false, true);
    for (int i = 1; i <= 3; i++) {
        UpdateAt(c, t0 + 450 + 100 * i);
        EXPECT_EQ(c->ImagenAct, 0);
        EXPECT_TRUE(c->IndFinCiclo);
        EXPECT_EQ(c->NumCiclos, i);
    }

    c->SetImagen("once", false, true);
    c->Update();
    const int t1 = Now();
    UpdateAt(c, t1 + 400);  // the exact end of the strip
    EXPECT_EQ(c->ImagenAct, 3);
    UpdateAt(c, t1 + 900);
    EXPECT_EQ(c->ImagenAct, 3);
    EXPECT_TRUE(c->IndFinAnimacion);
}

TEST_F(CtrlImagenAnimTest, ZeroLengthRandomAnimationsDoNotDivideByZero) {
    // The random phase draws over 0 .. 100 r + h + T - 1 = -1: an empty range gives its lower end.
    CCtrlImagen* c = Make("[S]\nImg=a\nImg(a)=s(1,2), t(0), r(0)");
    EXPECT_EQ(c->TiempoInicio, Now());
    for (int i = 0; i < 5; i++) UpdateAt(c, Now() + 125);
    EXPECT_EQ(c->ImagenAct, 2);
}

TEST_F(CtrlImagenAnimTest, HiddenAnimationStopsSteppingAndLinks) {
    Insert(new CCtrlImagen(Def("[Door]\nX=3"), "Door", 0, 0, 0));
    CCtrlImagen* c = Make("[S]\nImg=walk\nX=50\nImagesLink=\"Door\"\nImg(walk)=s(0,1)\nImg(gone)=NULL");
    CCtrlImagen* door = static_cast<CCtrlImagen*>(Lst->BuscarCtrl("Door"));
    c->Update();
    EXPECT_EQ(door->X, 53);
    c->SetImagen("gone", false, false);
    EXPECT_TRUE(c->IndOculta);
    c->X = 60;
    c->Update();
    EXPECT_EQ(door->X, 53);
}

TEST_F(CtrlImagenAnimTest, LinksFollowPositionAndImageButOnlyImageControllers) {
    auto* probe = Insert(new ProbeControlador("Probe"));
    CCtrlImagen* b = Insert(new CCtrlImagen(Def("[B]\nPOS=(5,6,7)\nImagesLink=\"A\"\nImg(open)=s(3)", "b.TRAMOVELA"), "B", 0, 0, 0));
    CCtrlImagen* a = Insert(new CCtrlImagen(
        Def("[A]\nPOS=(100,200,10)\nImagesLink=\"B\"\nImagesLink2=x\nImg(open)=s(1)\nFont(open)=s(40)"), "A", 0, 0, 0));
    a->LstImagesLink.Add(new CString("Probe"));
    a->LstImagesLink.Add(new CString("Missing"));

    a->X = 100;
    a->ZOrder = 10;
    a->Update();
    EXPECT_EQ(b->X, 105);
    EXPECT_EQ(b->Y, a->Y + 6);
    EXPECT_EQ(b->ZOrder, 17);
    EXPECT_EQ(probe->ZOrder, -1);  // not an image controller: left alone

    // A and B link each other: the propagation stops where it started.
    a->SetImagen("open", false, true);
    EXPECT_EQ(a->NombreImagen, "open");
    EXPECT_EQ(b->NombreImagen, "open");
    EXPECT_EQ(a->FontSize, 40);
    EXPECT_STREQ(a->FontAct, "open");
    EXPECT_STREQ(b->FontAct, "default");
    EXPECT_TRUE(probe->Mensajes_.empty());

    // A controller removed from the list is not reached any more.
    Lst->EliminarCtrl(b);
    a->X = 0;
    a->Update();
    a->SetImagen("other", false, true);
}

}  // namespace
