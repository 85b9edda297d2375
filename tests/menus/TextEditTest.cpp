#include "TextEdit.h"

#include "WidgetTestSupport.h"

namespace {

class TextEditTest : public WidgetTest {
protected:
    // A 98 x 30 field at (100, 200): at size 15 it shows (98 - 8) / 9 = 10 cells.
    CCtrlTextEdit* Make(int width = 98, const char* section = "Entry") {
        Image("field.png", width, 30, 0xFFFFFF);
        std::string body = std::string("[") + section + "]\nCtrl=TEXTEDIT\nPOS=(100,200)\nBanco(default)=field.png\nLavel=Name\n";
        return Insert(new CCtrlTextEdit(Menu(body), section));
    }
    void Focus() { ClickAt(110, 210); }
    void TypeText(const std::string& text) {
        for (char c : text) Type(SDLK_a, (Uint16)(unsigned char)c);
    }
    static std::string Shown(const CCtrlTextEdit* e, char mark) {
        std::string line;
        e->ComponerLinea(mark, line);
        return line;
    }
    // The screen under the 98 x 30 field.
    std::vector<Uint32> FieldPixels() {
        std::vector<Uint32> pixels;
        for (int y = 200; y < 230; y++)
            for (int x = 100; x < 198; x++) pixels.push_back(ScreenRGB(x, y));
        return pixels;
    }
    // The field at 100 ms into a blink period (no mark) and 400 ms later (the mark's half).
    std::pair<std::vector<Uint32>, std::vector<Uint32>> FieldInBothHalvesOfABlink() {
        Step(800 - Now() % 800 + 100);
        std::vector<Uint32> blank = FieldPixels();
        Step(400);
        return {blank, FieldPixels()};
    }
};

TEST_F(TextEditTest, TypingEditsTheTextAndWritesTheVariableAfterEveryKey) {
    CCtrlTextEdit* e = Make();
    EXPECT_EQ(e->NumVisibles, 10);
    Type(SDLK_a, 'a');  // no focus yet: ignored
    EXPECT_EQ(e->Texto.str(), "");
    EXPECT_FALSE(Lst->LstVariables.Is("Name"));

    Focus();
    EXPECT_TRUE(e->IndFoco);
    EXPECT_EQ(Lst->NombreCtrlPulsado.str(), "Entry");
    EXPECT_EQ(CursorRequests(), std::vector<std::string>{"click"});
    std::vector<std::string> seen;
    Type(SDLK_a, 'a');
    seen.push_back(VarText("Name"));
    Type(SDLK_b, 'b');
    seen.push_back(VarText("Name"));
    Type(SDLK_LEFT);
    seen.push_back(VarText("Name"));
    Type(SDLK_x, 'x');
    seen.push_back(VarText("Name"));
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "ab", "ab", "axb"}));
    EXPECT_EQ(e->PosCaret, 2);

    struct Case { SDLKey sym; Uint16 unicode; const char* text; int caret; };
    const Case cases[] = {
        {SDLK_HOME, 0, "axb", 0},       {SDLK_BACKSPACE, 0, "axb", 0}, {SDLK_DELETE, 0, "xb", 0},
        {SDLK_END, 0, "xb", 2},         {SDLK_DELETE, 0, "xb", 2},     {SDLK_RIGHT, 0, "xb", 2},
        {SDLK_BACKSPACE, 0, "x", 1},    {SDLK_a, 0x263A, "x", 1},      {SDLK_RETURN, 13, "x", 1},
        {SDLK_LEFTBRACKET, '[', "x", 1}, {SDLK_a, 0xE9, "x\xE9", 2},   {SDLK_SPACE, ' ', "x\xE9 ", 3},
    };
    for (const Case& c : cases) {
        Lst->LstVariables.Delete("Name");
        Type(c.sym, c.unicode);
        EXPECT_EQ(e->Texto.str(), c.text) << c.sym;
        EXPECT_EQ(e->PosCaret, c.caret) << c.sym;
        EXPECT_EQ(VarText("Name"), c.text) << "written after every key, " << c.sym;
    }
}

TEST_F(TextEditTest, WindowScrollsWithTheCaretAndClicksPlaceIt) {
    CCtrlTextEdit* e = Make();
    Focus();
    TypeText("abcdefghi");
    EXPECT_EQ(e->PrimerVisible, 0);
    TypeText("j");  // the caret mark takes the tenth cell
    EXPECT_EQ(e->PrimerVisible, 1);
    EXPECT_EQ(Shown(e, '_'), "bcdefghij_");
    Type(SDLK_HOME);
    EXPECT_EQ(e->PrimerVisible, 0);
    EXPECT_EQ(Shown(e, '_'), "_abcdefghi");

    // Cell 3 of the window; beyond the end of a short text, the end.
    ClickAt(104 + 3 * 9 + 2, 210);
    EXPECT_EQ(e->PosCaret, 3);
    e->Texto = "ab";
    ClickAt(190, 210);
    EXPECT_EQ(e->PosCaret, 2);

    // At most 255 characters.
    e->Texto = std::string(254, 'z');
    Type(SDLK_END);
    TypeText("12");
    EXPECT_EQ(e->Texto.Length(), 255);
    EXPECT_EQ(VarText("Name").back(), '1');
}

TEST_F(TextEditTest, FocusFollowsTheLastClickedControlAndTheCaretBlinks) {
    CCtrlTextEdit* e = Make();
    Focus();
    // The caret mark shows from 400 to 800 ms of every 800 ms of game time.
    Step(800 - Now() % 800 + 500);
    EXPECT_EQ(e->MarcaCaret(), '_');
    Step(400);
    EXPECT_EQ(e->MarcaCaret(), ' ');
    TypeText("hi");
    SInk ink = InkBox(0xFFFFFF, 100, 200, 198, 230);
    EXPECT_TRUE(ink.Any());  // the text is drawn inside the field

    Lst->NombreCtrlPulsado = "SomeButton";
    Step();
    EXPECT_FALSE(e->IndFoco);
    EXPECT_EQ(e->MarcaCaret(), 0);
    Type(SDLK_a, 'a');
    EXPECT_EQ(e->Texto.str(), "hi");
    EXPECT_EQ(VarText("Name"), "hi");

    // Clicks outside the text area (the 4-pixel margins) take no focus.
    ClickAt(103, 210);
    EXPECT_FALSE(e->IndFoco);
    Focus();
    EXPECT_TRUE(e->IndFoco);
}

// A script's "Focus" gives the entry the keyboard as a click would, with the caret after the text
// it starts from; any other command gives nothing, and a later click elsewhere takes it away.
TEST_F(TextEditTest, AScriptsFocusGivesTheKeyboardWithTheCaretAfterTheText) {
    Lst->LstVariables.Set("Name", "Lumo");
    CCtrlTextEdit* e = Make();
    EXPECT_EQ(e->Mensajes(MSG_COMANDO, CControlador::TextoAParam("Set/visible=1"), nullptr), 1);
    Step();
    EXPECT_FALSE(e->IndFoco);
    EXPECT_EQ(e->Mensajes(MSG_COMANDO, CControlador::TextoAParam("focus/1"), nullptr), 1) << "the script does not wait";
    Step();
    EXPECT_TRUE(e->IndFoco);
    EXPECT_EQ(Lst->NombreCtrlPulsado.str(), "Entry");
    TypeText("s");
    EXPECT_EQ(VarText("Name"), "Lumos");

    Lst->NombreCtrlPulsado = "SomeButton";
    Step();
    EXPECT_FALSE(e->IndFoco);
}

// A font's descent reaches below the box that bottom alignment fills by line steps; the caret mark
// lies there and must still land on the field.
TEST_F(TextEditTest, TheCaretMarkShowsOnTheFieldOnlyWithTheFocus) {
    CCtrlTextEdit* e = Make();
    Focus();
    TypeText("hi");
    auto [blank, mark] = FieldInBothHalvesOfABlink();
    EXPECT_TRUE(blank != mark) << "the caret blinks on the field";

    Lst->NombreCtrlPulsado = "SomeButton";
    auto [first, second] = FieldInBothHalvesOfABlink();
    EXPECT_FALSE(e->IndFoco);
    EXPECT_TRUE(first == second) << "no mark without the focus";
    EXPECT_TRUE(first == blank) << "the text stays where it was";
}

TEST_F(TextEditTest, StartsFromTheVariableAndNarrowFieldsShowNothing) {
    Lst->LstVariables.Set("Name", "Lumo");
    CCtrlTextEdit* e = Make();
    EXPECT_EQ(e->Texto.str(), "Lumo");
    EXPECT_EQ(e->PosCaret, 0);

    CCtrlTextEdit* narrow = Make(6, "Narrow");
    EXPECT_EQ(narrow->NumVisibles, 0);
    ClickAt(101, 210);  // no text area at all: nothing happens, nothing divides by zero
    Step();
    EXPECT_EQ(Shown(narrow, '_'), "");
}

TEST_F(TextEditTest, UnicodeStaysOnWhileAnyEntryLives) {
    CCtrlTextEdit* a = Make(98, "A");
    CCtrlTextEdit* b = Make(98, "B");
    EXPECT_EQ(SDL_EnableUNICODE(-1), 1);
    Lst->EliminarCtrl(a);
    EXPECT_EQ(SDL_EnableUNICODE(-1), 1);
    Lst->EliminarCtrl(b);
    EXPECT_EQ(SDL_EnableUNICODE(-1), 0);
}

}  // namespace
