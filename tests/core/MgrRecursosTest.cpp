/*
 * Tests CMgrRecursos against a game directory made by GameDirFixture. Folder lists for each slot
 * are set with SetIdioma and then searched by fopen, RWFromFile, GetFile and Existe for resource
 * and saved files. The helpers turn each outcome into one string, "-" for not found, so every case
 * is a single comparison. The tests cover how folder-list text is parsed, the order in which
 * folders are searched, which saved names are allowed, and that no path leaves the game folder.
 */
#include "MgrRecursos.h"

#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include "GameDirFixture.h"

namespace {

class MgrRecursosTest : public GameDirFixture {
protected:
    // The file's content when fopen finds it, "-" when not found.
    std::string Open(const char* name, int slot = 0, ETipoDeArchivo kind = TIPO_RECURSO) {
        FILE* file = Mgr.fopen(name, slot, kind);
        if (!file) return "-";
        // Reads at most 63 bytes, which is enough for the short contents written by these tests.
        char buffer[64] = "";
        size_t got = fread(buffer, 1, sizeof(buffer) - 1, file);
        fclose(file);
        return std::string(buffer, got);
    }
    std::string OpenRW(const char* name, int slot = 0) {
        SDL_RWops* rw = Mgr.RWFromFile(name, slot, TIPO_RECURSO);
        if (!rw) return "-";
        char buffer[64] = "";
        int got = SDL_RWread(rw, buffer, 1, sizeof(buffer) - 1);
        SDL_RWclose(rw);
        // SDL_RWread may return a negative count on error, which is treated as nothing read.
        return std::string(buffer, got > 0 ? (size_t)got : 0);
    }
    std::string Path(const char* name, int slot = 0, ETipoDeArchivo kind = TIPO_RECURSO) {
        char* path = Mgr.GetFile(name, slot, kind);
        if (!path) return "-";
        std::string result = path;
        free(path);
        std::string base = Dir.string() + "/";
        // Cuts off the game-directory prefix so that results read like "resources/en/x.png"; a
        // path outside it is returned whole.
        return result.compare(0, base.size(), base) == 0 ? result.substr(base.size()) : result;
    }
};

TEST_F(MgrRecursosTest, InitAddsOneClosingSeparator) {
    struct Case { const char* dir; const char* expected; };
    // Init adds a "/" only when the directory lacks a closing separator ("g\\" already has one),
    // and an empty or null directory becomes "/".
    const Case cases[] = {{"/games/x", "/games/x/"}, {"/games/x/", "/games/x/"}, {"g\\", "g\\"}, {"", "/"}, {nullptr, "/"}};
    CMgrRecursos mgr;
    for (const Case& c : cases) {
        EXPECT_TRUE(mgr.Init(c.dir, ""));
        EXPECT_STREQ(mgr.DirBase, c.expected);
    }
}

TEST_F(MgrRecursosTest, FolderListText) {
    struct Case { const char* text; const char* expected; };
    // Only quoted names joined by bare commas are kept: a space or newline ends the list after the
    // first name, and "'es','en" gets its closing quote. An unquoted list or an empty first name
    // gives nothing, while names holding "..", "/" or "\\" are dropped and valid names are kept.
    const Case cases[] = {
        {"'es','en'", "'es','en'"}, {"'es'", "'es'"},          {"es", ""},
        {"'es', 'en'", "'es'"},     {"'es','en", "'es','en'"}, {"'','en'", ""},
        {"'es',\n'en'", "'es'"},    {"'../x','en','a/b','c\\d','..'", "'en'"},
        {nullptr, ""},
    };
    for (const Case& c : cases) {
        Mgr.SetIdioma(1, c.text);
        EXPECT_STREQ(Mgr.GetIdioma(1).c_str(), c.expected) << (c.text ? c.text : "null");
    }
    // Slots 7 and -1 are out of range, so these calls change nothing and GetIdioma(7) gives an
    // empty text.
    Mgr.SetIdioma(7, "'es'");
    Mgr.SetIdioma(-1, "'es'");
    EXPECT_STREQ(Mgr.GetIdioma(0).c_str(), "");
    EXPECT_STREQ(Mgr.GetIdioma(7).c_str(), "");
    std::string longText = "'" + std::string(300, 'a') + "'";  // cut at 255 characters
    Mgr.SetIdioma(0, longText.c_str());
    // The 302 characters are cut to 255, a quote and 254 a's, and the open quote is then closed as
    // in the "'es','en" case, giving 256 characters.
    EXPECT_EQ(std::string(Mgr.GetIdioma(0).c_str()), "'" + std::string(254, 'a') + "'");
}

TEST_F(MgrRecursosTest, LookupOrderAndSlots) {
    Write("resources/es/both.png", "es");
    Write("resources/en/both.png", "en");
    Write("resources/en/x.png", "x-en");
    Write("resources/fr/x.png", "x-fr");
    Write("resources/es/menus/a.TRAMOVELA", "menu");
    Write("top.TRAMOVELA", "top");
    Mgr.SetIdioma(0, "'es','en'");
    Mgr.SetIdioma(1, "'fr'");

    // both.png exists in es and en, and es is listed first; x.png exists only in en for slot 0,
    // while slot 1 finds the fr copy.
    EXPECT_EQ(Open("both.png"), "es");
    EXPECT_EQ(Open("x.png"), "x-en");
    EXPECT_EQ(Open("x.png", 1), "x-fr");
    EXPECT_EQ(Open("x.png", 7), "x-en");  // other slots mean slot 0
    EXPECT_EQ(Open("/menus/a.TRAMOVELA"), "menu");
    EXPECT_EQ(Open("\\menus/a.TRAMOVELA"), "menu");
    EXPECT_EQ(Open("top.TRAMOVELA"), "-");  // with folders set, no game-directory step
    EXPECT_EQ(OpenRW("x.png"), "x-en");
    EXPECT_EQ(OpenRW("x.png", 1), "x-fr");
    EXPECT_EQ(Path("x.png"), "resources/en/x.png");
    EXPECT_EQ(Path("/x.png", 1), "resources/fr/x.png");
    EXPECT_EQ(Path("nothing.png"), "-");
    EXPECT_TRUE(Mgr.Existe("both.png"));
    EXPECT_FALSE(Mgr.Existe("nothing.png"));
    EXPECT_FALSE(Mgr.Existe("menus"));  // a folder is no resource
    // No pak archive exists in this fixture, so registering one fails.
    EXPECT_FALSE(Mgr.RegistrarArchivoPak("data"));
    EXPECT_EQ(Open(nullptr), "-");
    // An unknown kind value finds nothing.
    EXPECT_EQ(Open("x.png", 0, (ETipoDeArchivo)5), "-");
}

TEST_F(MgrRecursosTest, WithoutFoldersOnlyFilesComeFromTheGameDirectory) {
    Write("a.TRAMOVELA", "def");
    Write("img.png", "png");
    EXPECT_EQ(Open("a.TRAMOVELA"), "def");
    EXPECT_EQ(Open("/a.TRAMOVELA"), "def");
    // With no folders set, fopen reaches files in the game directory, but RWFromFile and GetFile
    // give nothing for the picture.
    EXPECT_EQ(OpenRW("img.png"), "-");
    EXPECT_EQ(Path("img.png"), "-");
    EXPECT_EQ(Open(""), "-");  // the game directory itself
}

TEST_F(MgrRecursosTest, SavedFiles) {
    Write("saved/s1", "saved");
    EXPECT_EQ(Open("s1", 0, TIPO_GUARDADO), "saved");
    EXPECT_EQ(Open("/s1", 0, TIPO_GUARDADO), "saved");
    // GetFile builds a saved-file path without checking that the file exists.
    EXPECT_EQ(Path("new.sav", 0, TIPO_GUARDADO), "saved/new.sav");  // need not exist
    // A saved name must be a plain file name: a parent step, either separator or an empty name is
    // refused.
    for (const char* name : {"../s1", "x/s1", "x\\s1", "..", ""}) {
        EXPECT_EQ(Path(name, 0, TIPO_GUARDADO), "-") << name;
        EXPECT_EQ(Mgr.RWFromFile(name, 0, TIPO_GUARDADO), nullptr) << name;
    }
    // Succeeds when the folder already exists, and creates it again after it was removed.
    EXPECT_TRUE(Mgr.CrearCarpetaGuardado());
    std::filesystem::remove_all(Dir / "saved");
    EXPECT_TRUE(Mgr.CrearCarpetaGuardado());
    EXPECT_TRUE(std::filesystem::is_directory(Dir / "saved"));
}

TEST_F(MgrRecursosTest, PathsStayInsideTheGameFolder) {
    Write("../outside.txt", "secret");
    Write("Init.TRAMOVELA", "init");
    Write("resources/es/x", "x");
    Write("a/keep", "");
    // Climbing above the game folder is refused however the path is spelled, while
    // a/../Init.TRAMOVELA stays inside and opens.
    EXPECT_EQ(Open("../outside.txt"), "-");
    EXPECT_EQ(Open("/../outside.txt"), "-");
    EXPECT_EQ(Open("a/../../outside.txt"), "-");
    EXPECT_EQ(Open("a/../Init.TRAMOVELA"), "init");
    Mgr.SetIdioma(0, "'es'");
    // Leaving the language folder is fine while the path stays in the game folder.
    EXPECT_EQ(Open("../../Init.TRAMOVELA"), "init");
    // GetFile returns the path as joined, with its "../" left in place.
    EXPECT_EQ(Path("../es/x"), "resources/es/../es/x");
    EXPECT_EQ(Open("../../../outside.txt"), "-");
    EXPECT_EQ(OpenRW("..\\..\\..\\outside.txt"), "-");
    EXPECT_EQ(Path("../../../outside.txt"), "-");
    std::string tooLong = std::string(1100, 'a');
    // A name of 1100 characters finds nothing.
    EXPECT_EQ(Open(tooLong.c_str()), "-");
}

}  // namespace
