#include "Expresion.h"
#include "Random.h"
#include "System.h"
#include "Variables.h"

#include <climits>
#include <gtest/gtest.h>
#include <vector>

namespace {

class ExpresionTest : public ::testing::Test {
protected:
    void SetUp() override {
        Vars.Set("n", 5);
        Vars.Set("t", "true");
        Vars.Set("three", "3");
        Vars.Set("word", "hello");
        Vars.Set("self", "SELF");  // its own name: stands for its integer
        Vars.Set("sum", "2+3");
        Vars.Set("empty", "");
        Vars.Set("loop", "loop+1");
        Vars.Set("ExeCount", 4);

        Input = SInputInfo();
        System = SSystem();
        System.pInput = &Input;
        System.MasterVolume = 77;

        CExpresion::Context.LstVariables = &Vars;
        CExpresion::Context.System = &System;
        CExpresion::Context.MusicVolume = [] { return 50; };
        CExpresion::Context.MusicMute = [] { return true; };
        CExpresion::Context.TextBoxEmpty = [] { return false; };
        SetEngineRandomForTests([this](int lo, int hi) {
            Draws.push_back({lo, hi});
            return hi;
        });
        SDL_SetModState(KMOD_NONE);
    }
    void TearDown() override {
        CExpresion::Context = SExpresionContext();
        SetEngineRandomForTests(nullptr);
        SDL_SetModState(KMOD_NONE);
    }
    void PressKey(SDLKey key) {
        Input.IndKeyDown = true;
        Input.KeySym.sym = key;
    }

    CLstVariables Vars;
    SInputInfo Input;
    SSystem System;
    std::vector<std::pair<int, int>> Draws;
};

struct SCase {
    const char* Text;
    int Value;
};

TEST_F(ExpresionTest, RuleCascade) {
    const SCase cases[] = {
        // Truth words and numbers.
        {"TRUE", 1}, {"true", 1}, {"True", 1}, {"FALSE", 0}, {"007", 7}, {"+5", 0}, {"", 0},
        {"99999999999", INT_MAX}, {" 2 + 3 ", 5},
        {"2\t+3", 3},  // a tab is no blank: "2\t" names nothing
        // Parentheses: groups with + - | & become numbers, others become brackets.
        {"(2+3)*4", 20}, {"2*(3+4)", 14}, {"((1+1))", 2}, {"(5", 0}, {"-(2+5)", -7},
        {"(n)", 0}, {"(n==5)", 1}, {"(n!=5)", 0}, {"(n>=7)", 1}, {"(word!='hello')", 0},
        // No precedence, right grouping, the minus covering the rest.
        {"2*3+4", 14}, {"10-4-3", 9}, {"-2+5", -7}, {"-7/2", -3}, {"7/2", 3},
        {"7/0", 0}, {"2,3", 0}, {"2**3", 0}, {"2+-3", 0}, {"1+2\n+5", 3},
        {"2147483647+1", INT_MIN}, {"-2147483648", -INT_MAX}, {"65536*65536", 0},
        {"n==-5", -5},  // cut at the minus first: "n==" gives 0
        // Logic: "||" looser than "&&", "!" only on its operand, both sides always evaluated.
        {"1||0&&0", 1}, {"0&&1||1", 1}, {"n==5&&t", 1}, {"!n&&t", 0}, {"!0&&1", 1},
        {"!0", 1}, {"!n", 0}, {"!", 1},
        // Variables stand for what they hold.
        {"n", 5}, {"t", 1}, {"three", 3}, {"three*three", 9}, {"word", 0}, {"word+1", 1},
        {"self", -1}, {"sum*2", 10}, {"-sum", -5}, {"missing", 0}, {"empty", 0},
        {"loop", 64},  // stops at the variable depth limit with 0, then adds 64 ones
        // Numeric comparisons.
        {"n==5", 1}, {"n>4", 1}, {"n<4", 0}, {"n>=5", 1}, {"n<=4", 0}, {"n<>5", 0},
        {"n!=4", 1}, {"n=5", 0}, {"n=>5", 0}, {"n===5", 0}, {"n!5", 0},
        // Text comparisons: by the operands' texts, an integer-only variable by its name.
        {"word=='HELLO'", 1}, {"word==\"hello\"", 1}, {"word!='hello'", 0}, {"word==hello", 1},
        {"'abc'=='ABC'", 1}, {"three==3", 1}, {"t==1", 0}, {"empty==''", 1},
        {"n=='5'", 0}, {"n=='n'", 1}, {"'a'<'b'", 0},
        // Objects and methods.
        {"Variables.IsDefine(n)", 1}, {"Variables.IsDefine(missing)", 0},
        {"Variables.Whatever", 1}, {"Variables.", 1}, {"Foo.Bar", 0}, {"n.x", 0},
        {"MediaSystem.GetMusicVolume", 50}, {"MediaSystem.GetMusicMute", 1},
        {"MediaSystem.Other", 0}, {"SoundSystem.GetVolume", 77},
        {"General.Random(7)", 7}, {"General.Random(0x10)", 16}, {"General.Random(0)", 0},
        {"General.Random(abc)", 0}, {"General.Random()", 0}, {"General.Random(1,2)", 0},
        {"General.Random(1+1)", 0},  // spliced: "Random2" is no method
        {"General.Random(-1)", -1},  // spliced: "General.Random" minus 1
        {"KeySystem.IsKeyDown(ESCAPE)", 0}, {"KeySystem.IsKeyDown(CTRL)", 0},
        {"CajaTexto.Other", 0},
    };
    for (const SCase& c : cases) EXPECT_EQ(CExpresion::Evaluate(c.Text), c.Value) << "text: " << c.Text;
}

TEST_F(ExpresionTest, KeysOfThisFrameAndHeldModifiers) {
    PressKey(SDLK_ESCAPE);
    EXPECT_EQ(CExpresion::Evaluate("KeySystem.IsKeyDown(escape)"), 1);
    EXPECT_EQ(CExpresion::Evaluate("KeySystem.IsKeyDown(KP_ENTER)"), 0);
    PressKey(SDLK_KP_ENTER);
    EXPECT_EQ(CExpresion::Evaluate("KeySystem.IsKeyDown(KP_ENTER)"), 1);
    PressKey(SDLK_0);
    EXPECT_EQ(CExpresion::Evaluate("KeySystem.IsKeyDown(0)"), 1);
    Input.IndKeyDown = false;  // the key symbol stays, but nothing was pressed this frame
    EXPECT_EQ(CExpresion::Evaluate("KeySystem.IsKeyDown(0)"), 0);

    SDL_SetModState(KMOD_LCTRL);
    EXPECT_EQ(CExpresion::Evaluate("KeySystem.IsKeyDown(CTRL)"), KMOD_LCTRL);
    EXPECT_EQ(CExpresion::Evaluate("KeySystem.IsKeyDown(CTRL)&&1"), 1);
    EXPECT_EQ(CExpresion::Evaluate("KeySystem.IsKeyDown(ALT)"), 0);
    SDL_SetModState((SDLMod)(KMOD_RCTRL | KMOD_RALT));
    EXPECT_EQ(CExpresion::Evaluate("KeySystem.IsKeyDown(CTRL)"), KMOD_RCTRL);
    EXPECT_EQ(CExpresion::Evaluate("KeySystem.IsKeyDown(ALT)"), KMOD_RALT);
}

TEST_F(ExpresionTest, RandomDrawsOnlyForALiteralNumber) {
    CExpresion::Evaluate("General.Random(12)");
    CExpresion::Evaluate("General.Random(word)");
    CExpresion::Evaluate("General.Random()");
    ASSERT_EQ(Draws.size(), 1u);
    EXPECT_EQ(Draws[0], std::make_pair(0, 12));
}

TEST_F(ExpresionTest, ReadingExeCountFlagsTheScript) {
    EXPECT_EQ(CExpresion::Evaluate("n+1"), 6);
    EXPECT_FALSE(Vars.Is("zzzIndModExeCount"));
    EXPECT_EQ(CExpresion::Evaluate("ExeCount==5"), 1);  // the counter plus one
    EXPECT_EQ(Vars.Get("zzzIndModExeCount"), 1);
    EXPECT_FALSE(Vars.Buscar("zzzIndModExeCount")->Texto.has_value());

    Vars.Delete("ExeCount");  // no longer a variable: a plain unknown name
    Vars.Set("zzzIndModExeCount", 0);
    EXPECT_EQ(CExpresion::Evaluate("ExeCount"), 0);
    EXPECT_EQ(Vars.Get("zzzIndModExeCount"), 0);
}

TEST_F(ExpresionTest, RunawayDataFinishes) {
    Vars.Set("a", "a+a");  // doubles the work at every level
    Vars.Set("b", "c*2");
    Vars.Set("c", "b*2");
    CExpresion::Evaluate("a");
    CExpresion::Evaluate("b");
    EXPECT_EQ(CExpresion::Evaluate(std::string(5000, '-').append("1").c_str()), 0);
    EXPECT_EQ(CExpresion::Evaluate(std::string(5000, '(').c_str()), 0);
    EXPECT_EQ(CExpresion::Evaluate((std::string(3000, '(') + "1" + std::string(3000, ')')).c_str()), 0);
}

TEST_F(ExpresionTest, OperandTextsAndBlanks) {
    CExpresion quoted(" 'a b' ");
    EXPECT_TRUE(quoted.IsText());
    EXPECT_STREQ(quoted.GetString(), "ab");
    EXPECT_STREQ(quoted.Expresion, "'ab'");  // blanks go in place
    CExpresion variable("word");
    EXPECT_TRUE(variable.IsText());
    EXPECT_STREQ(variable.GetString(), "hello");
    CExpresion integer("n");
    EXPECT_FALSE(integer.IsText());
    EXPECT_STREQ(integer.GetString(), "n");
    EXPECT_STREQ(CExpresion("'").GetString(), "'");
}

// A bracket fault is named where the brackets cannot pair up, counted as the script reader counts
// them: a bracket inside a quoted text is text.
TEST(ExpresionBrackets, FaultsAreTheUnpairedBrackets) {
    for (const char* paired : {"", "Seen==0", "(Seen==0)", "((a)+(b))&&c", "KeySystem.IsKeyDown(CTRL)",
                               "Name==\"a)\"", "Name=='b)'"})
        EXPECT_EQ(CExpresion::BracketFault(paired), nullptr) << paired;
    for (const char* open : {"(Seen==0", "(1+1)+(2", "((1)", "(Name==\"a)\""}) {
        ASSERT_NE(CExpresion::BracketFault(open), nullptr) << open;
        EXPECT_EQ(CExpresion::Evaluate(open), 0) << open;
        EXPECT_NE(std::string(CExpresion::BracketFault(open)).find("always gives 0"), std::string::npos) << open;
    }
    for (const char* stray : {"Seen==0)", ")(", "(a))", "Name=='a')"})
        EXPECT_NE(CExpresion::BracketFault(stray), nullptr) << stray;
}

// The text box query follows the box: a button stays off while a line waits for its click.
TEST_F(ExpresionTest, TextBoxQueryFollowsTheBox) {
    for (bool empty : {true, false}) {
        CExpresion::Context.TextBoxEmpty = [empty] { return empty; };
        EXPECT_EQ(CExpresion::Evaluate("CajaTexto.IsEmpty"), empty ? 1 : 0);
        EXPECT_EQ(CExpresion::Evaluate("cajatexto.isempty"), empty ? 1 : 0);
        EXPECT_EQ(CExpresion::Evaluate("n==5&&CajaTexto.IsEmpty"), empty ? 1 : 0);
        EXPECT_EQ(CExpresion::Evaluate("!CajaTexto.IsEmpty"), empty ? 0 : 1);
    }
}

TEST(ExpresionWithoutContext, NamesAndSystemReadZero) {
    EXPECT_EQ(CExpresion::Evaluate("anything"), 0);
    EXPECT_EQ(CExpresion::Evaluate("Variables.IsDefine(x)"), 0);
    EXPECT_EQ(CExpresion::Evaluate("SoundSystem.GetVolume"), 0);
    EXPECT_EQ(CExpresion::Evaluate("MediaSystem.GetMusicVolume"), 0);
    EXPECT_EQ(CExpresion::Evaluate("KeySystem.IsKeyDown(ESCAPE)"), 0);
    EXPECT_EQ(CExpresion::Evaluate("CajaTexto.IsEmpty"), 1);  // no text box: nothing waits for a click
    EXPECT_EQ(CExpresion::Evaluate("'x'=='X'"), 1);
}

}  // namespace
