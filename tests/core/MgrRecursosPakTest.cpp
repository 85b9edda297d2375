/*
 * Tests that pak archives are searched after the disk language folders. SetUp packs a tree holding
 * es files and an en menu into Paks/data. It also writes a disk-only resources/en/x.png and sets
 * slot 0 to 'es','en', so x.png exists both in the pak (es) and on disk (en). The two ReadAll
 * helpers drain their stream or file in 256-byte chunks and close it, so the handle passed in must
 * not be used afterwards.
 */
#include "GameDirFixture.h"
#include "PakTestTools.h"

#include <SDL/SDL.h>

namespace {

std::string ReadAll(SDL_RWops* rw) {
    std::string data;
    char buffer[256];
    for (int n; (n = SDL_RWread(rw, buffer, 1, sizeof buffer)) > 0;) data.append(buffer, (size_t)n);
    SDL_RWclose(rw);
    return data;
}

std::string ReadAll(FILE* file) {
    std::string data;
    char buffer[256];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, file)) > 0;) data.append(buffer, n);
    fclose(file);
    return data;
}

class MgrRecursosPak : public GameDirFixture {
protected:
    void SetUp() override {
        GameDirFixture::SetUp();
        std::string tree = (Root / "tree").string() + "/";
        paktest::WriteFile(tree + "resources/es/x.png", "pak es x");
        paktest::WriteFile(tree + "resources/es/only.png", "pak es only");
        paktest::WriteFile(tree + "resources/en/menus/m.TRAMOVELA", "[Main]\nCtrl=MENU\n");
        paktest::MakePak(tree, (Dir / "Paks").string(), "data");
        Write("resources/en/x.png", "disk en x");
        Mgr.SetIdioma(0, "'es','en'");
    }
};

TEST_F(MgrRecursosPak, DiskFoldersComeBeforeThePaks) {
    ASSERT_TRUE(Mgr.RegistrarArchivoPak("data"));
    // The pak's es/x.png comes from a folder listed before en, yet the disk en copy wins: every
    // disk folder is tried before any pak.
    SDL_RWops* rw = Mgr.RWFromFile("x.png", 0, TIPO_RECURSO);
    ASSERT_TRUE(rw);
    EXPECT_EQ(ReadAll(rw), "disk en x");
    FILE* file = Mgr.fopen("/x.png", 0, TIPO_RECURSO);
    ASSERT_TRUE(file);
    EXPECT_EQ(ReadAll(file), "disk en x");

    // Only in the pak: found there, as stream and as file, in the folder order.
    rw = Mgr.RWFromFile("\\only.png", 0, TIPO_RECURSO);
    ASSERT_TRUE(rw);
    EXPECT_EQ(ReadAll(rw), "pak es only");
    EXPECT_TRUE(Mgr.Existe("only.png"));
    EXPECT_FALSE(Mgr.Existe("missing.png"));
    // GetFile names disk files only.
    char* path = Mgr.GetFile("only.png", 0, TIPO_RECURSO);
    EXPECT_EQ(path, nullptr);
    free(path);
}

TEST_F(MgrRecursosPak, DefinitionFilesReadFromAPak) {
    // Before the pak is registered its members are not found, so the later successful read comes
    // from the archive.
    EXPECT_FALSE(Mgr.Existe("menus/m.TRAMOVELA"));
    ASSERT_TRUE(Mgr.RegistrarArchivoPak("data"));
    CIniFile ini;
    ASSERT_TRUE(ini.FileOpen("/menus/m.TRAMOVELA"));
    CString ctrl;
    ini.ReadString("Main", "Ctrl", ctrl);
    EXPECT_STREQ(ctrl, "MENU");
    // A slot without folders looks in the game directory, never in the paks.
    Mgr.SetIdioma(1, "");
    EXPECT_FALSE(Mgr.RWFromFile("only.png", 1, TIPO_RECURSO));
}

}  // namespace
