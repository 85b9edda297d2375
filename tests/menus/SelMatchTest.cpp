#include "SelMatch.h"

#include <fstream>

#include "DiscoLleno.h"
#include "WidgetTestSupport.h"

namespace {

const Uint32 PICTURE = 0x00FF00, SELECTION = 0xFF0000;

class SelMatchTest : public WidgetTest {
protected:
    std::filesystem::path Saved() { return GameDir / "saved"; }

    // A saved game as a checkpoint and the player's picture make it.
    static void FillCheckpoint(COutputIniFile& out, const char* date, bool picture = true) {
        out.WriteString("FILEINFO", "Main", "SAVED_MATCH");
        out.WriteString("SAVED_MATCH", "Ctrl", "SavedMatch");
        out.WriteString("SAVED_MATCH", "LevelText", "2");
        out.WriteString("SAVED_MATCH", "Img(default)", "INFILE(IMAGES,Image1)");
        out.WriteString("SAVED_MATCH", "Date", date);
        out.WriteString("SAVED_MATCH", "Chapter", "cap.TRAMOVELA");
        out.WriteString("VARIABLES", "PlayerName", "Lumo");
        if (!picture) return;
        std::vector<char> block(32768, 0);
        SDL_Surface* s = NewRGB(121, 73);
        SDL_FillRect(s, nullptr, PICTURE);
        SDL_RWops* rw = SDL_RWFromMem(block.data(), (int)block.size());
        SDL_SaveBMP_RW(s, rw, 1);
        SDL_FreeSurface(s);
        out.WriteMem("IMAGES", "Image1", block.data(), (int)block.size());
    }
    void WriteSaved(const char* name, const std::string& text) {
        std::filesystem::create_directories(Saved());
        std::ofstream(Saved() / name, std::ios::binary) << text;
    }
    static std::string ReadPath(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::string ReadSaved(const char* name) { return ReadPath(Saved() / name); }

    // slot1: a saved game; slot2: no file; slot3: a file without a saved game; slot 4: a name that
    // climbs out of the saved-files folder.
    void SetUp() override {
        WidgetTest::SetUp();
        COutputIniFile out;
        FillCheckpoint(out, "(2031,3,7,9,5)");
        ASSERT_TRUE(out.Save("slot1.sav", TIPO_GUARDADO));
        WriteSaved("slot3.sav", "[FILEINFO]\nMain=SAVED_MATCH\n");
        std::ofstream(ResourcePath("cap.TRAMOVELA")) << "[FILEINFO]\nMain=C\n[C]\nCtrl=CAPITULO\n";
        std::ofstream(ResourcePath("room.TRAMOVELA")) << "[FILEINFO]\nMain=R\n[R]\nCtrl=ESCENA\n";
        std::ofstream(GameDir / "evil.sav") << "keep";
        Image("sel.png", 6, 6, SELECTION);
    }

    CCtrlSelMatch* Make(bool unsel, const char* name = "Slots") {
        std::string body = std::string("[") + name + "]\nCtrl=SELMATCH\nImg(default)=f(sel.png)\n" +
                           "Box(1)=(100,100,121,73,slot1.sav )\nBox(2)=(300,100,121,73,slot2.sav )\n"
                           "Box(3)=(500,100,121,73,slot3.sav )\nBox(4)=(100,300,121,73,../evil.sav)\n"
                           "LevelText(2)=Forest\nDateFormat=%d.%m.%Y %H:%M\nIndex=0\nVariable=SlotSel\nColor=(255,255,255)\n" +
                           (unsel ? "VariableUnsel=SlotFree\n" : "");
        return Insert(new CCtrlSelMatch(Menu(body), name));
    }
    int Displays(CCtrlSelMatch* s) { return Lst->BuscarTodosLosHijosCtrl(s).Count; }
    intptr_t Send(CControlador* c, const char* text) { return c->Mensajes(MSG_COMANDO, CControlador::TextoAParam(text), nullptr); }
};

TEST_F(SelMatchTest, OccupiedSlotsShowPictureLevelAndDate) {
    CCtrlSelMatch* sel = Make(true);
    ASSERT_EQ(sel->LstSlots.Count, 4);
    EXPECT_EQ(Displays(sel), 2);  // slot1 and slot3 have files
    CCtrlMatch* one = sel->LstSlots[0].pMatch;
    ASSERT_NE(one, nullptr);
    EXPECT_TRUE(one->IndOcupado);
    EXPECT_EQ(one->LevelTexto.str(), "Forest");
    EXPECT_EQ(one->FechaTexto.str(), "07.03.2031 09:05");
    EXPECT_EQ(one->ZOrder, sel->ZOrder - 1);
    ASSERT_NE(sel->LstSlots[2].pMatch, nullptr);
    EXPECT_FALSE(sel->LstSlots[2].pMatch->IndOcupado);
    EXPECT_EQ(sel->LstSlots[3].pMatch, nullptr);
    EXPECT_FALSE(sel->LstSlots[3].IndNombreValido);

    Step();
    EXPECT_TRUE(Near(ScreenRGB(160, 130), PICTURE));
    EXPECT_TRUE(InkBox(0, 100, 173, 221, 215).Any());  // label and date under the box
    EXPECT_FALSE(InkBox(0, 500, 100, 621, 215).Any());  // a file without a saved game shows nothing

    // The selection image is drawn over the selected slot's picture.
    ClickAt(160, 130);
    Step();
    EXPECT_TRUE(Near(ScreenRGB(102, 102), SELECTION));
    EXPECT_TRUE(Near(ScreenRGB(160, 130), PICTURE));
}

TEST_F(SelMatchTest, ClickTable) {
    struct Case { bool unsel; int x, y; int index; int sel; int free; bool cursor; };
    const Case cases[] = {
        {true, 160, 130, 1, 1, 0, true},    // occupied
        {true, 360, 130, 2, 0, 2, true},    // no file
        {true, 560, 130, 3, 0, 3, true},    // a file without a saved game counts as empty
        {true, 160, 330, 4, 0, 4, true},    // a refused name is an empty slot
        {false, 160, 130, 1, 1, -1, true},  // occupied, without VariableUnsel
        {false, 360, 130, 0, 0, -1, false}, // empty slots cannot be selected
        {true, 221, 130, 0, 0, -1, false},  // x + w is outside the box
    };
    int n = 0;
    for (const Case& c : cases) {
        Lst->LstVariables.Delete("SlotFree");
        CCtrlSelMatch* sel = Make(c.unsel, ("Slots" + std::to_string(n++)).c_str());
        CursorRequests();
        ClickAt(c.x, c.y);
        EXPECT_EQ(sel->Index, c.index) << n;
        EXPECT_EQ(Var("SlotSel"), c.sel) << n;
        if (c.free >= 0) {
            EXPECT_EQ(Var("SlotFree"), c.free) << n;
        } else {
            EXPECT_FALSE(Lst->LstVariables.Is("SlotFree")) << n;
        }
        EXPECT_EQ(!CursorRequests().empty(), c.cursor) << n;
        // Hovering the selected slot asks for no cursor.
        Step();
        if (c.index != 0) {
            EXPECT_TRUE(CursorRequests().empty()) << n;
        }
        Lst->EliminarCtrl(sel);
    }
}

// A saved game the engine would not resume shows, but a click selects it as an empty slot, so
// a Load button enabled by the selection stays off.
TEST_F(SelMatchTest, ASavedGameThatCannotBeResumedIsSelectedAsAnEmptySlot) {
    struct Case { const char* keys; bool resumable; };
    const Case cases[] = {
        {"Chapter=cap.TRAMOVELA\nScene=room.TRAMOVELA\n", true},
        {"Scene=room.TRAMOVELA\n", true},  // a game played on scenes alone
        {"Chapter=\nScene=room.TRAMOVELA\n", true},
        {"Chapter=room.TRAMOVELA\nScene=room.TRAMOVELA\n", false},
        {"Chapter=gone.TRAMOVELA\n", false},
        {"", false},  // saved from a menu: nothing to come back to
        {"Scene=cap.TRAMOVELA\n", false},
    };
    int n = 0;
    for (const Case& c : cases) {
        WriteSaved("slot1.sav", std::string("[FILEINFO]\nMain=SAVED_MATCH\n[SAVED_MATCH]\nCtrl=SavedMatch\n") + c.keys);
        CCtrlSelMatch* sel = Make(true, ("Slots" + std::to_string(n++)).c_str());
        ASSERT_NE(sel->LstSlots[0].pMatch, nullptr) << c.keys;
        EXPECT_TRUE(sel->LstSlots[0].pMatch->IndOcupado) << c.keys;
        ClickAt(160, 130);
        EXPECT_EQ(Var("SlotSel"), c.resumable ? 1 : 0) << c.keys;
        EXPECT_EQ(Var("SlotFree"), c.resumable ? 0 : 1) << c.keys;
        Lst->EliminarCtrl(sel);
    }
}

TEST_F(SelMatchTest, DeleteMatchRemovesTheFileAndTheDisplay) {
    CCtrlSelMatch* sel = Make(true);
    ClickAt(160, 130);
    std::string before = ReadSaved("slot1.sav");
    EXPECT_EQ(Send(sel, "DeleteMatch/2"), 1);  // no file: nothing changes
    EXPECT_EQ(Send(sel, "Frobnicate/1"), 1);
    EXPECT_EQ(sel->Mensajes(MSG_FINALIZADO, 0, nullptr), 1);
    EXPECT_EQ(Var("SlotSel"), 1);
    EXPECT_EQ(Displays(sel), 2);

    EXPECT_EQ(Send(sel, "deletematch/1"), 1);
    EXPECT_FALSE(std::filesystem::exists(Saved() / "slot1.sav"));
    EXPECT_EQ(Displays(sel), 1);
    EXPECT_EQ(sel->LstSlots[0].pMatch, nullptr);
    EXPECT_EQ(Var("SlotSel"), 0);
    EXPECT_EQ(Var("SlotFree"), 1);
    EXPECT_EQ(sel->Index, 1);
    Step();
    EXPECT_TRUE(Near(ScreenRGB(102, 102), SELECTION));  // still on the now empty slot
    EXPECT_FALSE(Near(ScreenRGB(160, 130), PICTURE));

    Send(sel, "DeleteMatch/4");
    EXPECT_EQ(ReadPath(GameDir / "evil.sav"), "keep");
}

TEST_F(SelMatchTest, DeleteMatchLeavesAFileOutsideTheGameFolderAlone) {
    // A "saved" folder that is a link leading out of the game folder.
    std::filesystem::path outside = GameDir.parent_path() / (GameDir.filename().string() + "_outside");
    std::filesystem::remove_all(outside);
    std::filesystem::rename(Saved(), outside);
    std::filesystem::create_directory_symlink(outside, Saved());
    CCtrlSelMatch* sel = Make(true);
    ASSERT_EQ(Displays(sel), 2);
    Send(sel, "DeleteMatch/1");
    EXPECT_TRUE(std::filesystem::exists(outside / "slot1.sav"));
    std::filesystem::remove_all(outside);
}

TEST_F(SelMatchTest, SaveMatchWritesTheCheckpointOrKeepsTheOldFile) {
    CCtrlSelMatch* sel = Make(true);
    std::string old = ReadSaved("slot1.sav");

    // No checkpoint yet (a picture alone is none): nothing is written, the old file and its
    // display stay.
    Lst->MatchGuardado.WriteString("IMAGES", "Image1.Size", "4");
    ClickAt(360, 130);
    Send(sel, "SaveMatch/2");
    EXPECT_FALSE(std::filesystem::exists(Saved() / "slot2.sav"));
    EXPECT_EQ(sel->Index, 0);
    EXPECT_EQ(Var("SlotSel"), 0);
    EXPECT_EQ(Var("SlotFree"), 0);
    Send(sel, "SaveMatch/1");
    EXPECT_EQ(ReadSaved("slot1.sav"), old);
    ASSERT_NE(sel->LstSlots[0].pMatch, nullptr);
    EXPECT_TRUE(sel->LstSlots[0].IndOcupado);

    // With a checkpoint the slot gets the file and a display; the variables name the selection.
    Lst->MatchGuardado.Clear();
    FillCheckpoint(Lst->MatchGuardado, "(2032,12,24,18,30)");
    ClickAt(360, 130);
    EXPECT_EQ(Send(sel, "SaveMatch/2"), 1);
    ASSERT_NE(sel->LstSlots[1].pMatch, nullptr);
    EXPECT_TRUE(sel->LstSlots[1].pMatch->IndOcupado);
    EXPECT_EQ(sel->LstSlots[1].pMatch->FechaTexto.str(), "24.12.2032 18:30");
    EXPECT_EQ(sel->Index, 2);
    EXPECT_EQ(Var("SlotSel"), 2);
    EXPECT_EQ(Var("SlotFree"), 0);
    EXPECT_EQ(Displays(sel), 3);
    Step();
    EXPECT_TRUE(Near(ScreenRGB(360, 130), PICTURE));

    // A write that fails keeps the old file.
    {
        DiscoLleno lleno;
        Send(sel, "SaveMatch/1");
    }
    EXPECT_EQ(ReadSaved("slot1.sav"), old);
    ASSERT_NE(sel->LstSlots[0].pMatch, nullptr);
    EXPECT_EQ(sel->LstSlots[0].pMatch->FechaTexto.str(), "07.03.2031 09:05");

    // A refused name writes nothing anywhere, and a number no slot has changes nothing.
    Send(sel, "SaveMatch/4");
    EXPECT_EQ(ReadPath(GameDir / "evil.sav"), "keep");
    EXPECT_FALSE(std::filesystem::exists(Saved() / "evil.sav"));
    EXPECT_EQ(Send(sel, "SaveMatch/9"), 1);
    EXPECT_EQ(Displays(sel), 3);
}

TEST_F(SelMatchTest, DamagedSavedFilesShowNoPictureAndNeverCrash) {
    const char* damaged[] = {
        "[SAVED_MATCH]\nCtrl=SavedMatch\nImg(default)=INFILE(IMAGES,Image1)\nLevelText=0x7fffffff\n"
        "Date=(99999999999,-5,400,-1,77)\n[IMAGES]\nImage1.Size=999999999\nImage1.Mem(0)=424D\n",
        "[SAVED_MATCH]\nCtrl=savedmatch\nImg(default)=INFILE(IMAGES,Image1)\nDate=(,,)\n[IMAGES]\n"
        "Image1.Size=64\nImage1.Mem(0)=424DFFFFFFFF00000000360000002800000010270000102700000100180000000000FFFFFF\n",
        // 0x8001 bits per pixel: SDL keeps the low byte and makes a 1-bit surface without palette.
        "[SAVED_MATCH]\nCtrl=SavedMatch\nImg(default)=INFILE(IMAGES,Image1)\n[IMAGES]\nImage1.Size=128\n"
        "Image1.Mem(0)=424D5A00000000000000360000002800000004000000030000002010018000000000FF0000\n",
        "[SAVED_MATCH]\nCtrl=SavedMatch\nImg(default)=INFILE(NOPE,Image1)\nImg(x)=INFILE(IMAGES)\n[IMAGES]\n"
        "Image1.Size=-4\nImage1.Mem(64)=ZZ\n",
    };
    for (const char* text : damaged) {
        WriteSaved("slot1.sav", text);
        CCtrlSelMatch* sel = Make(true);
        ASSERT_NE(sel->LstSlots[0].pMatch, nullptr);
        EXPECT_TRUE(sel->LstSlots[0].IndOcupado);
        Step();
        EXPECT_FALSE(Near(ScreenRGB(160, 130), PICTURE));
        Lst->EliminarCtrl(sel);
    }
}

}  // namespace
