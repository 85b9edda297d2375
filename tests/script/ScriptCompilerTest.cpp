/*
 * Checks how CScriptCompiler turns script lines into tokens, how CScriptLines picks and orders a
 * section's lines, how GetComandoYArgumentos splits a line, and how CToken copies its payload.
 * Describe renders each token as a short tag, and a list of tokens as those tags joined by " ; ".
 * Compile builds a section from source entries, feeds the lines in the order Lines() yields them
 * to one compiler, and returns the rendering. This lets each row of kRows state its source and its
 * expected tokens side by side.
 */
#include "ComandoYArgumentos.h"
#include "ScriptCompiler.h"

#include <gtest/gtest.h>

namespace {

// The tag forms are F(object|verb|arguments), I(condition|label), G(label) and L(name). A token of
// any other kind, such as an empty one, renders as "?".
std::string Describe(const CToken& token) {
    if (SFunc* f = token.GetFunc())
        return std::string("F(") + f->Objeto.c_str() + "|" + f->Verbo.c_str() + "|" + f->Argumentos.c_str() + ")";
    if (SIf* i = token.GetIf()) return std::string("I(") + i->Condicion.c_str() + "|" + i->Label.c_str() + ")";
    if (SGoTo* g = token.GetGoTo()) return std::string("G(") + g->Label.c_str() + ")";
    if (SLabel* l = token.GetLabel()) return std::string("L(") + l->Nombre.c_str() + ")";
    return "?";
}

std::string Describe(const CLst<CToken>& tokens) {
    std::string text;
    // The separator goes before every tag but the first, so no tokens give "" and one token gives
    // just its tag.
    for (int i = 0; i < tokens.Count; i++) text += (i ? " ; " : "") + Describe(tokens[i]);
    return text;
}

// Each source entry is one line of the unnamed script, keyed Script(0), Script(1), ... and quoted;
// an entry beginning with "@" is a raw key=value pair of the section instead.
std::string Compile(const std::vector<std::string>& source) {
    // A null name selects the plain Script(n) keys. The rows show that Script.Click(n),
    // Script.OnCancel(n) and keys in another letter case are left out.
    CScriptLines lines(nullptr);
    for (size_t i = 0; i < source.size(); i++) {
        const std::string& entry = source[i];
        if (!entry.empty() && entry[0] == '@') {
            // The first '=' splits the key from the value, so a value may itself hold '='. For
            // example, "@Script(10)=\"x=10\"" adds key Script(10) with value "\"x=10\"". Every raw
            // row contains a '='.
            size_t equals = entry.find('=');
            lines.AddKey(entry.substr(1, equals - 1).c_str(), entry.substr(equals + 1).c_str());
        } else {
            lines.AddKey(("Script(" + std::to_string(i) + ")").c_str(), ("\"" + entry + "\"").c_str());
        }
    }
    CLst<CToken> tokens;
    // A single compiler sees every line, so IF block counters carry from one line to the next, as
    // the nested rows show with $1 then $2.
    CScriptCompiler compiler(tokens);
    for (const auto& line : lines.Lines()) compiler.CompileLine(line.second);
    return Describe(tokens);
}

// Each row pairs the source entries with the tokens expected from them. An empty expected string
// means no tokens at all.
struct Row {
    std::vector<std::string> source;
    const char* expected;
};

// Several worked numbers in the table follow from how the compiler builds its texts. Delay(n)
// becomes n times 100, so Delay(5) gives 500 and Delay() gives 2000. Delay(2147483647) gives
// 214748364700, so the product is written without wrapping at 32 bits. Directions are one-based in
// scripts and zero-based in tokens: PlayerMove(100,200,1) gives 0, and a missing direction gives
// -1. Line numbers are read scanf-style, so Script(0x10) sorts as 16 and Script(010) as 8.
const Row kRows[] = {
    // Conditions and labels of the keyword table.
    {{"SiEsCiertoQue(Puntos, MAYOR, 3, 7)"}, "I(Puntos>3|$7)"},
    {{"SiEsCiertoQue(a,MENOR,b,1)"}, "I(a<b|$1)"},
    {{"SiEsCiertoQue(a,menor,b,1)"}, "I(amenorb|$1)"},  // the words are capitals only
    {{"SiEsCiertoQue(a,IGUAL,'x',2)"}, "I(a=='x'|$2)"},
    {{"SiEsCiertoQue(a,DISTINTO,b)"}, "I(a!=b|$0)"},
    {{"SiEsCiertoQue(a,>=,b,4)"}, "I(a>=b|$4)"},
    {{"FinSi(7)"}, "L($7)"},
    {{"FinSi()"}, "L($0)"},
    {{"If_ObjectCursor(Llave)"}, "I(ObjCursor=='Llave'|$EndIfObjectCursor)"},
    {{"If_ObjectCursor(NONE)"}, "I(ObjCursor==''|$EndIfObjectCursor)"},
    {{"EndIf_ObjectCursor()"}, "L($EndIfObjectCursor)"},
    {{"If_ObjectAsCursor"}, "I(ObjCursor!=''|$EndIfObjectAsCursor)"},
    {{"EndIf_ObjectAsCursor()"}, "L($EndIfObjectAsCursor)"},
    {{"GotoLabel(Inicio)"}, "G(Inicio)"},
    {{"IF (a == 1) {"}, "I(a==1|$1)"},
    {{"}"}, "L($0)"},
    {{"BreakScript()"}, "G(EndScript)"},
    // Idle elements and click scripts.
    {{"PauseEngine()"}, "F(Player|Set|ControlEnabled=false) ; F(Chapter|PauseEngine|)"},
    {{"ShowIdle(Gato)"}, "F(IDLE_Gato|Set|visible=true)"},
    {{"HideIdle(Gato)"}, "F(IDLE_Gato|Set|visible=false)"},
    {{"ChangeIdleAnimation(Gato, 3)"}, "F(IDLE_Gato|Set|Image=3)"},
    {{"ChangeIdleAnimation(Gato,0x10)"}, "F(IDLE_Gato|Set|Image=16)"},
    {{"ChangeIdleAnimation(Gato)"}, "F(IDLE_Gato|Set|Image=0)"},
    {{"ChangeIdleControl(Gato,Script)"}, "F(IDLE_Gato|Set|Mode=Script)"},
    {{"ChangeIdleControl(Gato)"}, "F(IDLE_Gato|Set|Mode=default)"},
    {{"DoIdleLoop(Gato,2)"}, "F(IDLE_Gato|Set|Loop=1) ; F(IDLE_Gato|Wait|)"},
    {{"DoIdleLoop(Gato)"}, "F(IDLE_Gato|Set|Loop=1) ; F(IDLE_Gato|Wait|)"},
    {{"DoIdleFXLoop(Gato,1,miau.wav)"},
     "F(SoundSystem|Play|miau.wav) ; F(IDLE_Gato|Set|Loop=1) ; F(IDLE_Gato|Wait|)"},
    {{"DoIdleFXLoop(Gato)"}, "F(SoundSystem|Play|) ; F(IDLE_Gato|Set|Loop=1) ; F(IDLE_Gato|Wait|)"},
    {{"EnableClickScript(Puerta)"}, "F(Puerta|Set|enabled=true)"},
    {{"DisableClickScript(Puerta)"}, "F(Puerta|Set|enabled=false)"},
    {{"ChangeCursorClickScript(Puerta, Mano)"}, "F(Puerta|Set|cursor=Mano)"},
    {{"ChangeCursorClickScript(Puerta)"}, "F(Puerta|Set|cursor=)"},
    // Player, helper and dialogue: directions from 1 in scripts, from 0 in tokens.
    {{"PlayerMove(100, 200)"}, "F(Player|GoTo|100,200,-1) ; F(Player|Wait|)"},
    {{"PlayerMove(100,200,1)"}, "F(Player|GoTo|100,200,0) ; F(Player|Wait|)"},
    {{"PlayerMove()"}, "F(Player|GoTo|0,0,-1) ; F(Player|Wait|)"},
    {{"PlayerTalk(1, HOLA_01, x)"}, "F(Dialogo|new|Talk(Player,%EHOLA_01%%)) ; F(Dialogo|Wait|)"},
    {{"PlayerTalk(HOLA)"}, "F(Dialogo|new|Talk(Player,%E%%)) ; F(Dialogo|Wait|)"},
    {{"PlayerSpeak(12)"}, "F(Dialogo|new|Speak(12)) ; F(Dialogo|Wait|)"},
    {{"PlayerSpeak()"}, "F(Dialogo|new|Speak(0)) ; F(Dialogo|Wait|)"},
    {{"PlayerControl(si)"}, "F(Player|Set|ControlEnabled=true)"},
    {{"PlayerControl(NO)"}, "F(Player|Set|ControlEnabled=false)"},
    {{"PlayerAnimation(Saltar,2)"}, "F(Player|Set|Image=Saltar) ; F(Player|Wait|Quieto)"},
    {{"PlayerAnimation()"}, "F(Player|Set|Image=default) ; F(Player|Wait|Quieto)"},
    {{"SetPlayerInSceneName(10, 20, 0, 0, 3, E_Cocina, NO, NO)"},
     "F(this|EliminarCtrl|FADE) ; F(SoundSystem|StopAll|) ; F(Player|Set|POS=(10,20,2)) ; F(Scene|GoTo|ECocina,true)"},
    {{"SetPlayerInSceneName(10,20,0,0,3,Cocina,NO,si)"},
     "F(this|EliminarCtrl|FADE) ; F(SoundSystem|StopAll|) ; F(Player|Set|POS=(10,20,2)) ; F(Scene|GoTo|Cocina,false)"},
    {{"SetPlayerInSceneName(10,20)"},
     "F(this|EliminarCtrl|FADE) ; F(SoundSystem|StopAll|) ; F(Player|Set|POS=(10,20,-1)) ; F(Scene|GoTo|,true)"},
    {{"SetPlayer(10,20,0,0,0,0,5)"}, "F(Player|Set|POS=(10,20,4))"},
    {{"SetPlayer(10,20)"}, "F(Player|Set|POS=(10,20,-1))"},
    {{"HidePlayer"}, "F(Player|Set|visible=false)"},
    {{"HelperTalk(AYU_01,1,2)"}, "F(Helper|Talk|AYU_01)"},
    // Variables, sounds, controllers, delays and fades.
    {{"SetVariable(Puntos, 5)"}, "F(Puntos|Set|5)"},
    {{"IncVariable(Puntos)"}, "F(Puntos|Add|1)"},
    {{"DecVariable(Puntos,3)"}, "F(Puntos|Add|-1)"},
    {{"PlaySound(golpe.wav, SI)"}, "F(SoundSystem|Play|golpe.wav, true)"},
    {{"PlaySound(golpe.wav)"}, "F(SoundSystem|Play|golpe.wav, false)"},
    {{"EXIT()"}, "F(this|return|Exit)"},
    {{"DeleteCtrl(Gato)"}, "F(this|EliminarCtrl|Gato)"},
    {{"InsertCtrlFromIniFile(menus/opciones.TRAMOVELA)"},
     "F(this|InsertarCtrlFromIniFile|menus/opciones.TRAMOVELA)"},
    {{"Delay(5)"}, "F(this|Delay|500)"},
    {{"Delay()"}, "F(this|Delay|2000)"},
    {{"Delay(2147483647)"}, "F(this|Delay|214748364700)"},
    {{"FADEOUT()"}, "F(Player|Set|ControlEnabled=false) ; F(Fade|new|OUT,2000,470,2000) ; F(Fade|Wait|)"},
    {{"fadein(10)"}, "F(Player|Set|ControlEnabled=false) ; F(Fade|new|IN,1000,470,2000) ; F(Fade|Wait|)"},
    // Generic forms.
    {{"Puntos = Puntos + 1"}, "F(Puntos|Set|Puntos+1)"},
    {{"Player.Image = Saltar"}, "F(Player|Set|Image=Saltar)"},
    {{"Gato.Pos.X=a==b"}, "F(Gato|Set|Pos.X=a==b)"},
    {{"Player.GoTo(10,20)"}, "F(Player|GoTo|10,20)"},
    {{"Scene.Exec(a(b)c)tail"}, "F(Scene|Exec|a(b)c)"},
    {{"Fade.Wait()"}, "F(Fade|Set|Wait)"},
    {{"Fade.Wait"}, "F(Fade|Set|Wait)"},
    {{"Player.Set(Visible=true)"}, "F(Player|Set|Set(Visible=true))"},
    {{":Inicio"}, "L(Inicio)"},
    {{"PlayerMoveFast(1,2)", "{", "Hola", "=x", "x=", ".x(1)"}, ""},
    {{"Delay.Now(1)"}, "F(Delay|Now|1)"},
    // Blocks in a row reuse their label; nested ones count up; a stray "}" goes below 0.
    {{"IF(a)", "}", "if(b)", "}"}, "I(a|$1) ; L($1) ; I(b|$1) ; L($1)"},
    {{"IF(a)", "IF(b)", "x=1", "}", "}"}, "I(a|$1) ; I(b|$2) ; F(x|Set|1) ; L($2) ; L($1)"},
    {{"}", "}"}, "L($0) ; L($-1)"},
    {{"SiEsCiertoQue(a,IGUAL,1,5)", "Player.Talk(x)", "FinSi(5)"}, "I(a==1|$5) ; F(Player|Talk|x) ; L($5)"},
    {{"If_ObjectCursor(Llave)", "DeleteCtrl(Puerta)", "EndIf_ObjectCursor"},
     "I(ObjCursor=='Llave'|$EndIfObjectCursor) ; F(this|EliminarCtrl|Puerta) ; L($EndIfObjectCursor)"},
    {{"If_ObjectAsCursor()", "HidePlayer()", "EndIf_ObjectAsCursor()"},
     "I(ObjCursor!=''|$EndIfObjectAsCursor) ; F(Player|Set|visible=false) ; L($EndIfObjectAsCursor)"},
    {{"BreakScript", ":EndScript"}, "G(EndScript) ; L(EndScript)"},
    // Line values: comments inside quotes, text around the quotes, a single quote.
    {{"@Script(0)=\"HidePlayer() // \"hidden\" here\""}, "F(Player|Set|visible=false)"},
    {{"@Script(0)=ignored \"Delay(5)\" also ignored"}, "F(this|Delay|500)"},
    {{"@Script(0)=Delay(3)\" tail"}, "F(this|Delay|300)"},
    {{"@Script(0)=Delay(4)"}, "F(this|Delay|400)"},
    {{"@Script(0)=\"   \t\""}, ""},
    // Line numbers: sparse, duplicate, huge, scanf-style, other letter case.
    {{"@Script(10)=\"x=10\"", "@Script(2)=\"x=2\""}, "F(x|Set|2) ; F(x|Set|10)"},
    {{"@Script(1)=\"x=old\"", "@Script(1)=\"x=new\""}, "F(x|Set|new)"},
    {{"@Script(1)=\"x=old\"", "@Script(1)=\"// gone\""}, ""},
    {{"@Script(2147483647)=\"x=last\"", "@Script(0)=\"x=first\""}, "F(x|Set|first) ; F(x|Set|last)"},
    {{"@Script(0x10)=\"x=16\"", "@Script(010)=\"x=8\"", "@Script(9)=\"x=9\""}, "F(x|Set|8) ; F(x|Set|9) ; F(x|Set|16)"},
    {{"@Script(-1)=\"x=neg\"", "@Script(a)=\"x=a\"", "@script(1)=\"x=case\"", "@SCRIPT(2)=\"x=up\""}, ""},
    {{"@Script.Click(1)=\"x=named\"", "@Script.OnCancel(1)=\"x=cancel\""}, ""},
    {{"\tplayermove(1,2)"}, "F(Player|GoTo|1,2,-1) ; F(Player|Wait|)"},
};

// The rows all run inside one test, and EXPECT_EQ lets every failing row report rather than only
// the first.
TEST(ScriptCompiler, LinesToTokens) {
    for (const Row& row : kRows) {
        std::string where;
        // The source lines, each in brackets, are printed with any failure so the failing row can
        // be found.
        for (const std::string& line : row.source) where += "[" + line + "] ";
        EXPECT_EQ(Compile(row.source), row.expected) << where;
    }
}

// A named CScriptLines keeps only keys spelled exactly Script.<name>(n). Here Script(3), the
// lower-case Script.click(4) and Script.Click.OnCancel(5) are all left out. That leaves one line,
// and its surrounding quotes are stripped.
TEST(ScriptCompiler, NamedScriptKeysAndBuiltTextLimit) {
    CScriptLines click("Click");
    click.AddKey("Script.Click(3)", "\"a=1\"");
    click.AddKey("Script(3)", "\"b=1\"");
    click.AddKey("Script.click(4)", "\"c=1\"");
    click.AddKey("Script.Click.OnCancel(5)", "\"d=1\"");
    ASSERT_EQ(click.Lines().size(), 1u);
    EXPECT_EQ(click.Lines().begin()->second, "a=1");

    // Built texts stop at 255 characters; a line stops at 999.
    CLst<CToken> tokens;
    CScriptCompiler compiler(tokens);
    // The object built here is "IDLE_" followed by 400 characters, and it comes out cut to 255.
    compiler.CompileLine("ShowIdle(" + std::string(400, 'x') + ")");
    // The 1200-character value reaches the token's arguments cut to 255 characters.
    compiler.CompileLine("x=" + std::string(1200, 'y'));
    ASSERT_EQ(tokens.Count, 2);
    EXPECT_EQ(tokens[0].GetFunc()->Objeto.Length(), 255);
    EXPECT_EQ(tokens[1].GetFunc()->Argumentos.Length(), 255);
    // LineText gives back at most 999 characters, so 1500 come back as 999.
    EXPECT_EQ(CScriptLines::LineText(std::string(1500, 'z').c_str()).size(), 999u);
}

// Each case shows how a line is split. Leading blanks are dropped from the command. The arguments
// run from the first '(' to its matching ')', so in "  Obj.Verb( a(b)c )tail" the inner
// parentheses and the trailing blank stay and "tail" is dropped. When nothing closes the
// parentheses, as in "Verb(abc", the rest of the line is taken. An empty line or a line that
// starts with '(' leaves both outputs untouched. The call returns 1 in every case.
TEST(GetComandoYArgumentos, SplitsCommandAndOuterArguments) {
    struct Case { const char* line; const char* command; const char* arguments; };
    const Case cases[] = {
        {"  Obj.Verb( a(b)c )tail", "Obj.Verb", "a(b)c "},
        {"Verb(((a)", "Verb", "((a"},
        {"Verb(abc", "Verb", "abc"},
        {"Verb()", "Verb", ""},
        {"Verb(", "Verb", ""},
        {"NoParens", "NoParens", "keep"},
        {"(x)", "keep", "keep"},
        {"", "keep", "keep"},
    };
    for (const Case& c : cases) {
        // Both outputs start as "keep", so a case can show which of them the call left alone.
        std::string command = "keep", arguments = "keep";
        EXPECT_EQ(GetComandoYArgumentos(c.line, command, arguments), 1);
        EXPECT_EQ(command, c.command) << c.line;
        EXPECT_EQ(arguments, c.arguments) << c.line;
    }
}

// The SFunc and the SLabel are never deleted by the test; each one passes to a token through Set.
TEST(CToken, CopiesOwnPayloads) {
    SFunc* f = new SFunc;
    f->Objeto = "Player";
    f->Argumentos = "x";
    CToken token;
    token.Set(f);
    CToken copy(token);
    // The copy holds its own payload, not the same pointer as the original, and it reads back the
    // same values.
    EXPECT_NE(copy.pDatos, token.pDatos);
    EXPECT_STREQ(copy.GetFunc()->Objeto.c_str(), "Player");
    EXPECT_EQ(copy.GetIf(), nullptr);
    SLabel* l = new SLabel;
    l->Nombre = "L";
    copy.Set(l);  // replaces the earlier payload
    EXPECT_EQ(copy.Tipo, TOKEN_LABEL);
    token = copy;
    EXPECT_STREQ(token.GetLabel()->Nombre.c_str(), "L");

    CToken odd;
    // The value 4 is set straight into Tipo without a payload, and the copy of such a token falls
    // back to TOKEN_VACIO with no data.
    odd.Tipo = 4;  // a type outside the table copies as an empty token
    CToken oddCopy(odd);
    EXPECT_EQ(oddCopy.Tipo, TOKEN_VACIO);
    EXPECT_EQ(oddCopy.pDatos, nullptr);
}

}  // namespace
