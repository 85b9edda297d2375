#include "Idle.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>

#include "FabricasAventura.h"
#include "ImagenTestSupport.h"
#include "ProbeControlador.h"

namespace {

// An idle element "IDLE_Bob" of a file whose main section is "main": its script variables are
// "main.IDLE_Bob.Visible", ".Image" and ".Mode". "walk" plays three frames of 100 ms.
class IdleTest : public ImagenTest {
protected:
    ProbeControlador* Waiter = nullptr;

    void SetUp() override {
        ImagenTest::SetUp();
        Waiter = Insert(new ProbeControlador("Waiter"));
    }

    CCtrlIdle* MakeIdle(const std::string& keys = "", const char* file = "idle.TRAMOVELA") {
        const std::string body = "[IDLE_Bob]\nImg=walk\nImg(walk)=s(0,1,2), t(100)\nImg(3)=s(0)\nImg(4)=s(1)\n"
                                 "Img(rest)=s(0,1), t(100), l(0)\nImg(talk)=s(2), t(100)\n" +
                                 keys;
        return Insert(new CCtrlIdle(Def(body, file), "IDLE_Bob"));
    }

    intptr_t Send(CCtrlIdle* idle, const std::string& text, CControlador* sender = nullptr) {
        return idle->Mensajes(MSG_COMANDO, CControlador::TextoAParam(text.c_str()), sender ? sender : Waiter);
    }

    std::string Var(const char* suffix) const {
        return Lst->LstVariables.Is((std::string("main.IDLE_Bob") + suffix).c_str())
                   ? Lst->LstVariables.GetString((std::string("main.IDLE_Bob") + suffix).c_str()).str()
                   : "(none)";
    }

    // Updates the element every 50 ms for ms of game time.
    void Run(CCtrlIdle* idle, int ms) {
        for (int t = 0; t < ms; t += 50) {
            Advance(50);
            idle->Update();
        }
    }

    int Reports() const {
        int n = 0;
        for (const auto& m : Waiter->Mensajes_) n += m.Code == MSG_FINALIZADO && m.Sender != nullptr;
        return n;
    }
};

TEST_F(IdleTest, CommandTable) {
    struct Case {
        const char* command;
        intptr_t reply;
        std::function<void(CCtrlIdle&)> check;
    };
    const Case cases[] = {
        {"Set/visible=false", 1,
         [&](CCtrlIdle& c) {
             EXPECT_STREQ(c.Visible, "false");
             EXPECT_FALSE(c.EsVisible());
             EXPECT_EQ(Var(".Visible"), "false");
         }},
        {"Set/ VISIBLE = Lives > 2", 1,
         [&](CCtrlIdle& c) {
             EXPECT_STREQ(c.Visible, "Lives > 2");
             Lst->LstVariables.Set("Lives", 3);
             EXPECT_TRUE(c.EsVisible());
             Lst->LstVariables.Set("Lives", 1);
             EXPECT_FALSE(c.EsVisible());
         }},
        {"Set/Mode=Repeat", 1, [&](CCtrlIdle& c) { EXPECT_EQ(c.Modo, 0); EXPECT_EQ(Var(".Mode"), "Repeat"); }},
        {"Set/mode=RANDOM", 1, [&](CCtrlIdle& c) { EXPECT_EQ(c.Modo, 1); }},
        {"Set/Mode=default", 1, [&](CCtrlIdle& c) { EXPECT_EQ(c.Modo, 2); EXPECT_EQ(Var(".Mode"), "default"); }},
        {"Set/Image=3", 1, [&](CCtrlIdle& c) { EXPECT_EQ(c.NombreImagen, "3"); EXPECT_EQ(Var(".Image"), "3"); }},
        {"Set/DefTalk=( rest , talk )", 1,
         [&](CCtrlIdle& c) {
             EXPECT_STREQ(c.AnimReposo, "rest");
             EXPECT_STREQ(c.AnimHablar, "talk");
         }},
        {"Set/Loop=whatever", 1,
         [&](CCtrlIdle& c) {
             EXPECT_EQ(c.Estado, CCtrlIdle::UNA_VEZ);
             EXPECT_FALSE(c.IndLoop);
             EXPECT_FALSE(c.IndFinCiclo);
         }},
        {"Set/Text=Hello there", 1, [&](CCtrlIdle& c) { EXPECT_STREQ(c.Text, "Hello there"); }},
        {"Set/Text=", 1, [&](CCtrlIdle& c) { EXPECT_STREQ(c.Text, ""); }},
        {"Set/Scroll=0", 1, [&](CCtrlIdle& c) { EXPECT_TRUE(c.IndScroll); }},
        {"Set/Unknown=1", 1, [&](CCtrlIdle& c) { EXPECT_EQ(c.Estado, CCtrlIdle::NUEVO); }},
        {"Get/TieneZonaTexto", 0, nullptr},
        {"Get/Anything", 1, nullptr},
        {"Loop/talk", 1,
         [&](CCtrlIdle& c) {
             EXPECT_EQ(c.NombreImagen, "talk");
             EXPECT_EQ(Var(".Image"), "talk");
             EXPECT_EQ(c.Estado, CCtrlIdle::UNA_VEZ);
             EXPECT_FALSE(c.IndLoop);
         }},
        {"WaitEndLoop/walk", 0,
         [&](CCtrlIdle& c) {
             EXPECT_EQ(c.Estado, CCtrlIdle::UNA_VEZ);
             EXPECT_EQ(c.pEspera, Waiter);
         }},
        {"Wait/", 0, [&](CCtrlIdle& c) { EXPECT_EQ(c.pEspera, Waiter); }},  // a later play-once tells it
        {"Dance/now", 1, nullptr},
    };
    int n = 0;
    for (const Case& k : cases) {
        CCtrlIdle* c = MakeIdle("", ("idle" + std::to_string(n++) + ".TRAMOVELA").c_str());
        EXPECT_EQ(Send(c, k.command), k.reply) << k.command;
        if (k.check) k.check(*c);
        if (HasFailure()) FAIL() << k.command;
        Lst->EliminarCtrl(c);
        Lst->LstVariables.Clear();
    }

    CCtrlIdle* c = MakeIdle();
    c->TextW = 5;
    EXPECT_EQ(Send(c, "Get/TieneZonaTexto"), 1);
    EXPECT_EQ(c->Mensajes(MSG_FINALIZADO, 0, Waiter), 1);  // other codes answer 1 too
}

TEST_F(IdleTest, KeysOfTheSection) {
    CCtrlIdle* plain = MakeIdle();
    EXPECT_EQ(plain->Modo, CCtrlIdle::MODO_SCRIPT);
    EXPECT_STREQ(plain->Visible, "true");
    EXPECT_STREQ(plain->Actor, "IDLE_Bob");
    EXPECT_EQ(plain->ZOrder, 300);
    EXPECT_STREQ(plain->AnimHablar, "");

    CCtrlIdle* c = MakeIdle("mode=repeat\nvisible=Shown==1\nDefTalk=(rest,talk)\nACTOR=Bob\nPOS=(4,5,6)", "k.TRAMOVELA");
    EXPECT_EQ(c->Modo, CCtrlIdle::MODO_REPEAT);
    EXPECT_STREQ(c->Visible, "Shown==1");
    EXPECT_STREQ(c->AnimReposo, "rest");
    EXPECT_STREQ(c->AnimHablar, "talk");
    EXPECT_EQ(c->ZOrder, 6);
}

// A "Script" element rests on its first frame; "Repeat" runs freely; a hidden one does not advance.
TEST_F(IdleTest, ModesAndVisibilityDriveTheAnimation) {
    CCtrlIdle* c = MakeIdle();
    Run(c, 500);
    EXPECT_EQ(c->FrameAct, 0);
    Send(c, "Set/Mode=Repeat");
    Advance(10);
    c->Update();
    const int start = c->FrameAct;
    Run(c, 150);
    EXPECT_NE(c->FrameAct, start);

    Send(c, "Set/visible=false");
    const int hidden = c->FrameAct;
    Run(c, 150);
    EXPECT_EQ(c->FrameAct, hidden);
    EXPECT_EQ(c->Render(0), 0);
}

TEST_F(IdleTest, PlayOnceReportsToItsWaiter) {
    CCtrlIdle* c = MakeIdle();
    Run(c, 100);
    // A wait on the resting element lasts until a play-once that another script starts has ended.
    EXPECT_EQ(Send(c, "Wait/"), 0);
    Run(c, 1000);
    EXPECT_EQ(Reports(), 0);
    ProbeControlador* player = Insert(new ProbeControlador("Player"));
    EXPECT_EQ(Send(c, "Loop/walk", player), 1);
    Run(c, 400);
    EXPECT_EQ(Reports(), 1);
    EXPECT_TRUE(player->Mensajes_.empty());
    Waiter->Mensajes_.clear();

    // DoIdleLoop: the setting "Loop", then "Wait".
    EXPECT_EQ(Send(c, "Set/Loop=1"), 1);
    EXPECT_EQ(Send(c, "Wait/"), 0);
    // Started at the first update after the command; through 300 ms later; told in the update
    // after that.
    Run(c, 300);
    EXPECT_EQ(Reports(), 0);
    Run(c, 100);
    EXPECT_EQ(Reports(), 1);
    EXPECT_EQ(c->Estado, CCtrlIdle::TERMINADO);
    EXPECT_EQ(c->FrameAct, 2);  // rests on the last frame
    Run(c, 300);
    EXPECT_EQ(Reports(), 1);
    EXPECT_EQ(Send(c, "Wait/"), 1);  // already played

    // WaitEndLoop: a new waiter replaces the old one, which is not told.
    ProbeControlador* other = Insert(new ProbeControlador("Other"));
    EXPECT_EQ(Send(c, "WaitEndLoop/walk"), 0);
    EXPECT_EQ(Send(c, "Wait/", other), 0);
    Run(c, 400);
    EXPECT_EQ(Reports(), 1);
    ASSERT_EQ(other->Mensajes_.size(), 1u);
    EXPECT_EQ(other->Mensajes_[0].Code, MSG_FINALIZADO);
    EXPECT_EQ(other->Mensajes_[0].Sender, c);
}

// Nothing would ever end these plays: a bank image or a name defined nowhere has ended at once, a
// hidden element or a hidden animation ends at its next update.
TEST_F(IdleTest, PlaysThatCannotRunThroughCountAsEnded) {
    struct Case {
        const char* keys;
        const char* command;
        intptr_t reply;
    };
    const Case cases[] = {
        {"Banco(pic)=pic.png\n", "WaitEndLoop/pic+2", 1},
        {"", "WaitEndLoop/wlak", 1},
        {"Img(gone)=NULL\n", "WaitEndLoop/gone", 0},
        {"visible=false\n", "WaitEndLoop/walk", 0},
        {"visible=false\n", "Set/Loop=1", 1},
    };
    int n = 0;
    for (const Case& k : cases) {
        CCtrlIdle* c = MakeIdle(k.keys, ("ended" + std::to_string(n++) + ".TRAMOVELA").c_str());
        Waiter->Mensajes_.clear();
        EXPECT_EQ(Send(c, k.command), k.reply) << k.command;
        Run(c, 50);
        EXPECT_EQ(c->Estado, CCtrlIdle::TERMINADO) << k.command;
        EXPECT_EQ(Reports(), k.reply == 0 ? 1 : 0) << k.command;
        EXPECT_EQ(Send(c, "Wait/"), 1) << k.command;
        Lst->EliminarCtrl(c);
        Lst->LstVariables.Clear();
    }
}

TEST_F(IdleTest, GoneWaitersAreNotTold) {
    CCtrlIdle* c = MakeIdle();
    ProbeControlador outsider("Outsider");  // never in the list
    EXPECT_EQ(Send(c, "WaitEndLoop/walk", &outsider), 0);
    Run(c, 400);
    EXPECT_TRUE(outsider.Mensajes_.empty());
    EXPECT_EQ(c->pEspera, nullptr);
    EXPECT_EQ(c->Estado, CCtrlIdle::TERMINADO);
}

TEST_F(IdleTest, TalkAndStopTalk) {
    // Without DefTalk the name of the image shown, read as "%i" reads a number, goes one up to talk
    // and one down to stop.
    struct Case {
        const char* image;
        const char* command;
        const char* shown;
    };
    const Case numbered[] = {
        {"3", "Talk/", "4"},
        {"4", "StopTalk/", "3"},
        {"walk", "Talk/", "1"},      // not a number: 0 to talk ...
        {"walk", "StopTalk/", "0"},  // ... 1 to stop
        {"", "Talk/", "1"},
        {"0x10", "Talk/", "17"},
        {"2147483647", "Talk/", "2147483647"},  // saturated
        {"-2147483648", "StopTalk/", "-2147483648"},
        {"99999999999", "StopTalk/", "2147483646"},
    };
    int n = 0;
    for (const Case& k : numbered) {
        const std::string body = std::string("[N]\nImg(") + k.shown + ")=s(1)\n";
        CCtrlIdle* c = Insert(new CCtrlIdle(Def(body, "t" + std::to_string(n++) + ".TRAMOVELA"), "N"));
        c->NombreImagen = k.image;
        EXPECT_EQ(Send(c, k.command), 1);
        EXPECT_EQ(c->NombreImagen, k.shown) << k.image << " " << k.command;
        Lst->EliminarCtrl(c);
    }

    // With DefTalk: the talking animation, then the resting one; a resting animation played once
    // shows its last frame at once (a "Script" element would go back to its first frame).
    CCtrlIdle* c = MakeIdle("DefTalk=(rest,talk)\nmode=Repeat", "def.TRAMOVELA");
    Advance(1000);
    Send(c, "Talk/");
    EXPECT_EQ(c->NombreImagen, "talk");
    Send(c, "StopTalk/");
    EXPECT_EQ(c->NombreImagen, "rest");
    EXPECT_EQ(c->FrameAct, 1);
}

TEST_F(IdleTest, ScriptVariablesOutliveTheElement) {
    CCtrlIdle* c = MakeIdle("ACTOR=Bob");
    Send(c, "Set/visible=false");
    Send(c, "Set/Mode=Repeat");
    Send(c, "Set/Image=talk");
    Lst->EliminarCtrl(c);

    CCtrlIdle* again = MakeIdle("ACTOR=Bob", "again.TRAMOVELA");
    EXPECT_STREQ(again->Visible, "false");
    EXPECT_EQ(again->Modo, CCtrlIdle::MODO_REPEAT);
    EXPECT_EQ(again->NombreImagen, "talk");

    // Variables set from numbers read back as their digits.
    Lst->EliminarCtrl(again);
    Lst->LstVariables.Set("main.IDLE_Bob.Visible", 0);
    EXPECT_FALSE(MakeIdle("", "third.TRAMOVELA")->EsVisible());
}

TEST_F(IdleTest, ActorEntries) {
    CCtrlIdle* bob = MakeIdle("ACTOR=Bob");
    CCtrlIdle* same = Insert(new CCtrlIdle(Def("[Ann]\nACTOR=ANN\n", "ann.TRAMOVELA"), "Ann"));
    ASSERT_EQ(Lst->Actores.Count, 1);  // an actor named like its control adds nothing
    EXPECT_STREQ(Lst->BuscarControlDeActor("Bob"), "IDLE_Bob");
    Lst->AddActor("Other", "Else");
    Lst->EliminarCtrl(same);
    EXPECT_EQ(Lst->Actores.Count, 2);
    Lst->EliminarCtrl(bob);
    ASSERT_EQ(Lst->Actores.Count, 1);
    EXPECT_STREQ(Lst->Actores[0].NombreActor, "Other");
}

// Images at the world's left or top edge make the world at least as wide or tall as they are.
TEST_F(IdleTest, WorldSize) {
    Image("wide.png", 1600, 30, 0x102030);
    Image("tall.png", 20, 900, 0x102030);
    Insert(new CCtrlIdle(Def("[W]\nPOS=(0,40)\nBanco(default)=wide.png\n", "w.TRAMOVELA"), "W"));
    EXPECT_EQ(Lst->AnchoMundo, 1600);
    EXPECT_EQ(Lst->AltoMundo, 0);
    Insert(new CCtrlIdle(Def("[T]\nPOS=(10,0)\nBanco(default)=tall.png\n", "t.TRAMOVELA"), "T"));
    EXPECT_EQ(Lst->AnchoMundo, 1600);
    EXPECT_EQ(Lst->AltoMundo, 900);
    Insert(new CCtrlIdle(Def("[S]\nPOS=(0,0)\nBanco(default)=tall.png\n", "s.TRAMOVELA"), "S"));
    EXPECT_EQ(Lst->AnchoMundo, 1600);  // never made smaller
}

TEST_F(IdleTest, ScrollingDraw) {
    Image("red.png", 10, 10, 0xFF0000);
    Lst->ScrollX = 30;
    Lst->ScrollY = 10;
    CCtrlIdle* fixed = Insert(new CCtrlIdle(Def("[F]\nPOS=(100,100)\nBanco(default)=red.png\n", "f.TRAMOVELA"), "F"));
    CCtrlIdle* moving = Insert(new CCtrlIdle(Def("[M]\nPOS=(50,20)\nBanco(default)=red.png\n", "m.TRAMOVELA"), "M"));
    Send(moving, "Set/Scroll=0");
    Frame();
    EXPECT_TRUE(Near(ScreenRGB(101, 101), 0xFF0000));  // not scrolled
    EXPECT_TRUE(Near(ScreenRGB(21, 11), 0xFF0000));
    EXPECT_TRUE(Near(ScreenRGB(51, 21), 0x000000));
    EXPECT_EQ(moving->X, 50);
    EXPECT_EQ(moving->Y, 20);

    Send(fixed, "Set/visible=false");
    Frame();
    EXPECT_TRUE(Near(ScreenRGB(101, 101), 0x000000));

    // Near the int limits the shift saturates and the position comes back unchanged.
    moving->X = INT_MIN + 5;
    moving->Y = INT_MAX;
    Lst->ScrollY = -10;
    Frame();
    EXPECT_EQ(moving->X, INT_MIN + 5);
    EXPECT_EQ(moving->Y, INT_MAX);
}

TEST_F(IdleTest, MakersForIdleKinds) {
    CIniFile* file = Def("[L]\nmode=Repeat\n", "makers.TRAMOVELA");
    for (const char* kind : {"IDLE", "layer", "staticLAYER"}) {
        CControlador* made = CFabricasAventura::Crear(kind, file, "L");
        auto* idle = dynamic_cast<CCtrlIdle*>(made);
        ASSERT_NE(idle, nullptr) << kind;
        EXPECT_EQ(idle->Modo, CCtrlIdle::MODO_REPEAT);
        EXPECT_STREQ(idle->Nombre, "L");
        delete made;
    }
}

}  // namespace
