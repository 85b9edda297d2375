/*
 * Tests CScript as built from a section of a game definition file: its hot area, attributes and
 * tokens, its OnCancel sub-scripts, its execution counter, its deep copies, its label jumps and
 * its end test. Given a variable table, Set and the counter write under
 * "<Main>.<section>.<attribute>", here "juego.Puerta.Cursor". A later script of the same section
 * reads those values back, as a re-entered scene would. The fixture writes escena.TRAMOVELA with
 * FileInfo Main=juego into the game directory. It also points the static expression context at its
 * own table, so conditions such as Enabled are evaluated against Vars. Describe renders the tokens
 * in a readable form.
 */
#include "Parser.h"

#include <gtest/gtest.h>

#include "Expresion.h"
#include "GameDirFixture.h"
#include "Variables.h"

namespace {

class ScriptTest : public GameDirFixture {
protected:
    CLstVariables Vars;

    void SetUp() override {
        GameDirFixture::SetUp();
        // CExpresion::Context is shared static state. TearDown sets it back to null so that no
        // later test sees this fixture's destroyed table.
        CExpresion::Context.LstVariables = &Vars;
    }
    void TearDown() override { CExpresion::Context.LstVariables = nullptr; }

    // A definition file whose FileInfo/Main is "juego".
    void WriteGame(const std::string& sections) {
        // Every test reads the same file, so the sections given here are all the game holds.
        Write("escena.TRAMOVELA", "[FileInfo]\nMain=juego\n" + sections);
    }
};

// The forms are obj.verb(args), "if condition label", ":label" and "goto label", each followed by
// ';'. A token of any other kind adds only the ';'.
std::string Describe(const CScript& script) {
    std::string text;
    for (int i = 0; i < script.LstTokens.Count; i++) {
        const CToken& token = script.LstTokens[i];
        if (SFunc* f = token.GetFunc()) text += std::string(f->Objeto.c_str()) + "." + f->Verbo.c_str() + "(" + f->Argumentos.c_str() + ")";
        else if (SIf* c = token.GetIf()) text += std::string("if ") + c->Condicion.c_str() + " " + c->Label.c_str();
        else if (SLabel* l = token.GetLabel()) text += std::string(":") + l->Nombre.c_str();
        else if (SGoTo* g = token.GetGoTo()) text += std::string("goto ") + g->Label.c_str();
        text += ";";
    }
    return text;
}

TEST_F(ScriptTest, HotAreaAndAttributesFromTheSection) {
    WriteGame(
        "[Puerta]\nHotArea(0)=( 10 , 20 , 30 , 40 )\nEnabled=Abierta == 1\nCursor=Mano\nDefaultObject=Llave\n"
        "AcceptObjects=true\nScript(0)=\"PlayerMove(1,2)\"\n"
        "[Parcial]\nHotArea(0)=(5,0x10\nScript = *{{{\nx=1\n\ny=2\n}}}*\n"
        "[Vacia]\nCursor=Lupa\n");
    CIniFile file("escena.TRAMOVELA", TIPO_RECURSO);

    // The third argument is the variable table and the fourth an optional given hot area. Puerta's
    // area spans 10..30 by 20..40, and the tests below show both edges count as inside.
    CScript puerta(file, "Puerta", &Vars, nullptr);
    EXPECT_STREQ(puerta.Name.c_str(), "Puerta");
    EXPECT_STREQ(puerta.Id.c_str(), "juego.Puerta");
    EXPECT_STREQ(puerta.FileName.c_str(), "escena.TRAMOVELA");
    EXPECT_STREQ(puerta.Cursor.c_str(), "Mano");
    EXPECT_STREQ(puerta.DefaultObject.c_str(), "Llave");
    EXPECT_EQ(Describe(puerta), "Player.GoTo(1,2,-1);Player.Wait();");
    EXPECT_FALSE(puerta.IsInside(30, 40));  // "Abierta" is not set yet
    Vars.Set("Abierta", 1);
    EXPECT_TRUE(puerta.IsInside(30, 40));
    EXPECT_TRUE(puerta.IsInside(10, 20));
    EXPECT_FALSE(puerta.IsInside(31, 40));
    EXPECT_FALSE(puerta.IsInside(30, 41));
    EXPECT_TRUE(puerta.AcceptObjects());
    EXPECT_FALSE(puerta.IsTransparent());
    EXPECT_STREQ(puerta.Enabled.c_str(), "Abierta==1");  // evaluation removed its blanks

    // The scan keeps what it reached; a block of lines makes Script(0), Script(1).
    CHotArea given(1, 2, 3, 4);
    // "(5,0x10" breaks off after two numbers, so left is 5 and top is 16, while right and bottom
    // keep 3 and 4 from the given area. The *{{{ ... }}}* block drops its blank line, which leaves
    // x=1 and y=2.
    CScript parcial(file, "Parcial", nullptr, &given);
    EXPECT_EQ(parcial.HotArea.left, 5);
    EXPECT_EQ(parcial.HotArea.top, 16);
    EXPECT_EQ(parcial.HotArea.right, 3);
    EXPECT_EQ(parcial.HotArea.bottom, 4);
    EXPECT_EQ(Describe(parcial), "x.Set(1);y.Set(2);");

    // A section without script lines still reads its Cursor. Enabled falls back to "true", and
    // AcceptObjects is false.
    CScript vacia(file, "Vacia", nullptr, nullptr);
    EXPECT_FALSE(vacia.IsScript());
    EXPECT_STREQ(vacia.Cursor.c_str(), "Lupa");
    EXPECT_STREQ(vacia.Enabled.c_str(), "true");
    EXPECT_FALSE(vacia.AcceptObjects());
    EXPECT_TRUE(vacia.IsInside(0, 0));  // the default area is the single point (0, 0)

    // A null section name gives an empty name, while the default constructor names the script
    // ScriptVacio.
    CScript none(file, nullptr, nullptr, nullptr);
    EXPECT_STREQ(none.Name.c_str(), "");
    EXPECT_FALSE(none.IsScript());
    EXPECT_STREQ(CScript().Name.c_str(), "ScriptVacio");
}

TEST_F(ScriptTest, SetReachesLaterScriptsThroughVariables) {
    WriteGame("[Puerta]\nHotArea(0)=(0,0,9,9)\nAcceptObjects=true\nScript(0)=\"x=1\"\n");
    CIniFile file("escena.TRAMOVELA", TIPO_RECURSO);
    {
        CScript first(file, "Puerta", &Vars, nullptr);
        // Attribute names match in any letter case, as "cursor" and "defaultobject" do. Each value
        // is also stored in Vars, and false is read back as -1.
        first.Set("enabled=false");
        first.Set("cursor = Lupa");
        first.Set("defaultobject=Llave");
        first.Set("AcceptObjects=a==b");  // the value stops at the next "="
        first.Set("Visible=false");       // no such attribute
        first.Set("cursor=");             // no value: nothing changes
        EXPECT_FALSE(first.IsInside(5, 5));
        EXPECT_STREQ(first.AcceptObjectsExpr.c_str(), "a");
        EXPECT_STREQ(first.Cursor.c_str(), "Lupa");
        EXPECT_STREQ(Vars.GetString("juego.Puerta.Cursor").c_str(), "Lupa");
        EXPECT_EQ(Vars.Get("juego.Puerta.Enabled"), -1);
        EXPECT_FALSE(Vars.Is("juego.Puerta.Visible"));
    }
    // Nothing is carried over in memory here; the new script finds the earlier values in Vars
    // under juego.Puerta.*.
    CScript again(file, "Puerta", &Vars, nullptr);  // the scene entered again
    EXPECT_FALSE(again.IsInside(5, 5));
    EXPECT_STREQ(again.Cursor.c_str(), "Lupa");
    EXPECT_STREQ(again.DefaultObject.c_str(), "Llave");
    EXPECT_STREQ(again.AcceptObjectsExpr.c_str(), "a");

    // Without a table only the script itself changes.
    CScript loose(file, "Puerta", nullptr, nullptr);
    EXPECT_TRUE(loose.IsInside(5, 5));
    EXPECT_STREQ(loose.Cursor.c_str(), "default");
}

TEST_F(ScriptTest, ExeCountCountsRunsThatReadIt) {
    WriteGame("[Boton]\nScript(0)=\"x=1\"\n");
    CIniFile file("escena.TRAMOVELA", TIPO_RECURSO);
    CScript owned(file, "Boton", &Vars, nullptr);

    // The script manager: IncExeCount, then a copy; a run that reads "ExeCount" flags its copy.
    auto run = [&owned](bool readsExeCount) {
        owned.IncExeCount();
        CScript copy(owned);
        if (readsExeCount) copy.IndModExeCount(true);
        return copy.ExeCount;
    };
    EXPECT_EQ(run(true), 0);
    EXPECT_EQ(Vars.Get("juego.Boton.IndModExeCount"), 1);
    EXPECT_EQ(run(false), 1);
    EXPECT_EQ(run(true), 1);
    EXPECT_EQ(run(false), 2);
    EXPECT_EQ(Vars.Get("juego.Boton.ExeCount"), 2);
    EXPECT_EQ(Vars.Get("juego.Boton.IndModExeCount"), 0);

    // A recompiled script picks the counter up again.
    CScript recompiled(file, "Boton", &Vars, nullptr);
    EXPECT_EQ(recompiled.ExeCount, 2);

    // The flag set on the script itself counts at the next IncExeCount.
    recompiled.IndModExeCount(true);
    recompiled.IncExeCount();
    EXPECT_EQ(recompiled.ExeCount, 3);
    EXPECT_FALSE(recompiled.ModExeCountFlag);

    // Without a table the flag dies with the copy.
    CScript loose(file, "Boton", nullptr, nullptr);
    loose.IncExeCount();
    CScript copy(loose);
    copy.IndModExeCount(true);
    loose.IncExeCount();
    EXPECT_EQ(CScript(loose).ExeCount, 0);
}

TEST_F(ScriptTest, OnCancelSubScripts) {
    WriteGame(
        "[Boton]\nScript(0)=\"x=1\"\nScript.OnCancel(0)=\"y=1\"\nScript.Click(0)=\"z=1\"\n"
        "Script.Click.OnCancel(0)=\"w=1\"\nScript.OnCancel.OnCancel(0)=\"v=1\"\n");
    CIniFile file("escena.TRAMOVELA", TIPO_RECURSO);

    // The OnCancel sub-script takes the Script.OnCancel lines, adds ".OnCancel" to its name and
    // Id, and shares the table. The Script.OnCancel.OnCancel lines give it no sub-script of its
    // own.
    CScript unnamed(file, "Boton", &Vars, nullptr);
    ASSERT_NE(unnamed.OnCancel, nullptr);
    EXPECT_EQ(Describe(*unnamed.OnCancel), "y.Set(1);");
    EXPECT_STREQ(unnamed.OnCancel->Name.c_str(), "Boton.OnCancel");
    EXPECT_STREQ(unnamed.OnCancel->Id.c_str(), "juego.Boton.OnCancel");
    EXPECT_EQ(unnamed.OnCancel->OnCancel, nullptr);
    EXPECT_EQ(unnamed.OnCancel->pVariables, &Vars);

    CScript click;
    // The fourth argument of Init decides whether an OnCancel sub-script is made; the last case
    // passes false and gets none.
    click.Init(file, "Boton", "Click", true);
    EXPECT_EQ(Describe(click), "z.Set(1);");
    ASSERT_NE(click.OnCancel, nullptr);
    EXPECT_STREQ(click.OnCancel->Name.c_str(), "Boton.Click.OnCancel");
    EXPECT_EQ(Describe(*click.OnCancel), "w.Set(1);");

    CScript named;  // a script named OnCancel gets no sub-script
    named.Init(file, "Boton", "OnCancel", true);
    EXPECT_EQ(Describe(named), "y.Set(1);");
    EXPECT_EQ(named.OnCancel, nullptr);
    CScript otherCase;  // the name ignores case here, while line keys spell it exactly
    otherCase.Init(file, "Boton", "ONCANCEL", true);
    EXPECT_FALSE(otherCase.IsScript());
    EXPECT_EQ(otherCase.OnCancel, nullptr);

    CScript quiet;  // made even without lines
    quiet.Init(file, "Boton", "Sel", true);
    ASSERT_NE(quiet.OnCancel, nullptr);
    EXPECT_FALSE(quiet.OnCancel->IsScript());

    CScript without;
    without.Init(file, "Boton", "Click", false);
    EXPECT_EQ(without.OnCancel, nullptr);
}

TEST_F(ScriptTest, CopiesAreDeepAndCarryRunState) {
    WriteGame("[Boton]\nHotArea(0)=(1,2,3,4)\nScript(0)=\"Player.GoTo(1,2)\"\nScript.OnCancel(0)=\"y=1\"\n");
    CIniFile file("escena.TRAMOVELA", TIPO_RECURSO);
    CScript original(file, "Boton", &Vars, nullptr);
    original.PC = 1;
    // These are made-up addresses that the script only stores and compares; it never calls through
    // them.
    CControlador* a = reinterpret_cast<CControlador*>(0x10);
    CControlador* b = reinterpret_cast<CControlador*>(0x20);
    original.AddEspera(a);
    original.AddEspera(b);
    original.IndEsperaTodos = true;
    original.Set("cursor=Mano");

    // The copy keeps PC, the wait list, the hot area, the attributes and the table. It does not
    // keep IndEsperaTodos. Its tokens and its OnCancel are new objects with the same content.
    CScript copy(original);
    EXPECT_EQ(copy.PC, 1);
    EXPECT_EQ(copy.NumEspera, 2);
    EXPECT_EQ(copy.LstEspera[1], b);
    EXPECT_FALSE(copy.IndEsperaTodos);
    EXPECT_EQ(copy.HotArea.right, 3);
    EXPECT_STREQ(copy.Cursor.c_str(), "Mano");
    EXPECT_EQ(copy.pVariables, &Vars);
    ASSERT_EQ(copy.LstTokens.Count, 1);
    EXPECT_NE(copy.LstTokens[0].pDatos, original.LstTokens[0].pDatos);
    ASSERT_NE(copy.OnCancel, nullptr);
    EXPECT_NE(copy.OnCancel, original.OnCancel);
    EXPECT_EQ(Describe(*copy.OnCancel), "y.Set(1);");

    // Removing entry 0 moves b down to slot 0 in the copy alone; the original still holds two
    // entries.
    copy.RemoveEspera(0);
    EXPECT_EQ(copy.NumEspera, 1);
    EXPECT_EQ(copy.LstEspera[0], b);
    EXPECT_EQ(original.NumEspera, 2);

    // CLst's copy constructor copies each script it holds, so the copied stack has its own tokens.
    CLst<CScript> stack;  // the manager's stack copies through the list
    stack.Add(new CScript(original));
    CLst<CScript> stackCopy(stack);
    EXPECT_EQ(stackCopy[0].LstTokens.Count, 1);
}

TEST_F(ScriptTest, JumpsFindLocalLabelsForwardAndUserLabelsFromTheTop) {
    WriteGame(
        "[S]\nScript(0)=\":Arriba\"\nScript(1)=\"IF(a)\"\nScript(2)=\"}\"\nScript(3)=\"IF(b)\"\n"
        "Script(4)=\"}\"\nScript(5)=\"GotoLabel(arriba)\"\nScript(6)=\"BreakScript\"\n");
    CIniFile file("escena.TRAMOVELA", TIPO_RECURSO);
    // The tokens are 0 ":Arriba", 1 "if a $1", 2 ":$1", 3 "if b $1", 4 ":$1", 5 "goto arriba" and
    // 6 "goto EndScript", seven in all.
    CScript script(file, "S", nullptr, nullptr);
    ASSERT_EQ(Describe(script), ":Arriba;if a $1;:$1;if b $1;:$1;goto arriba;goto EndScript;");
    script.PC = 4;  // after the second IF: its own closing label, not the first one
    // A "$" label is searched from PC onward, including PC itself, so from 4 it is found at 4.
    // From 5 nothing is ahead, so PC becomes the count, 7.
    script.JumpTo("$1");
    EXPECT_EQ(script.PC, 4);
    script.PC = 5;  // a "$" label behind the jump is not found
    script.JumpTo("$1");
    EXPECT_EQ(script.PC, script.LstTokens.Count);
    script.PC = 6;
    // A user label is searched from the top in any letter case, so "ARRIBA" finds ":Arriba" at 0.
    script.JumpTo("ARRIBA");
    EXPECT_EQ(script.PC, 0);
    script.JumpTo("EndScript");  // need not exist
    EXPECT_EQ(script.PC, script.LstTokens.Count);
}

// Ended means nothing but labels and jumps to the end are left; a jump back, a condition or a call
// still has work to do.
TEST_F(ScriptTest, EndedWhenOnlyLabelsAndJumpsToTheEndRemain) {
    WriteGame(
        "[S]\nScript(0)=\":Arriba\"\nScript(1)=\"x=1\"\nScript(2)=\"IF(a)\"\nScript(3)=\"}\"\n"
        "Script(4)=\"GotoLabel(fin)\"\nScript(5)=\"GotoLabel(arriba)\"\nScript(6)=\":fin\"\n"
        "[Bucle]\nScript(0)=\":a\"\nScript(1)=\"GotoLabel(a)\"\n");
    CIniFile file("escena.TRAMOVELA", TIPO_RECURSO);
    CScript script(file, "S", nullptr, nullptr);
    // Terminado follows the jumps from PC. From 3, "goto fin" skips past "goto arriba" to ":fin",
    // so the script has ended. From 5, "goto arriba" leads back to "x=1", so it has not. A PC at
    // or past the end, or below 0, counts as ended.
    ASSERT_EQ(Describe(script), ":Arriba;x.Set(1);if a $1;:$1;goto fin;goto arriba;:fin;");
    struct Case {
        int pc;
        bool ended;
    };
    const Case cases[] = {{0, false}, {1, false}, {2, false}, {3, true}, {4, true},
                          {5, false}, {6, true},  {7, true},  {-1, true}};
    for (const Case& c : cases) {
        script.PC = c.pc;
        EXPECT_EQ(script.Terminado(), c.ended) << c.pc;
    }
    // ":a" followed by "GotoLabel(a)" comes round to itself, and Terminado reports false rather
    // than looping.
    CScript bucle(file, "Bucle", nullptr, nullptr);  // jumps that go round for ever never end
    EXPECT_FALSE(bucle.Terminado());
}

TEST(ScriptDeath, WaitListHoldsFive) {
    CScript script;
    // MAXCTRLESPERA calls fill the wait list, so the next AddEspera must fail its assertion.
    for (int i = 0; i < MAXCTRLESPERA; i++) script.AddEspera(nullptr);
    EXPECT_DEATH(script.AddEspera(nullptr), "NumEspera < MAXCTRLESPERA");
}

}  // namespace
