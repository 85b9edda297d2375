/*
 * Tests the parsing of listing lines of the form "block N: mode owner size date path", and the
 * archive index built from them and from archives that MakePak builds on disk. ParseLineaListado
 * gives a block, a size and a path, and NombreMiembro cuts the path down to a member name.
 * LeerListado keeps only the members that fit the archive. In the PakArchive fixture, Init points
 * a PAK at a game folder; archives are then registered by name and their members opened as FILE
 * streams or SDL_RWops.
 */
#include "CdRom.h"
#include "Pak.h"
#include "PakTestTools.h"

#include <gtest/gtest.h>

#include <climits>

using namespace paktest;

namespace {

TEST(PakListing, ParsesLinesLikeTheListingPattern) {
    struct Case {
        const char* line;
        bool ok;
        int64_t block, size;
        const char* path;
    };
    const Case cases[] = {
        {"block 7: -rw-r--r-- user/group 1234 2003-05-01 12:00 ./data/resources/es/a.png", true, 7, 1234,
         "./data/resources/es/a.png"},
        {"block 3: -rw-r--r-- root/root      1024 2026-12-14 14:44 ./resources/en/b c.bin", true, 3, 1024,
         "./resources/en/b c.bin"},
        {"  block 0x10 : -rw-r--r-- u/g 010 2003-05-01 12:00 x", true, 16, 8, "x"},
        {"block 9: -rw-r--r-- u/g 6 2003-05-01 12:00 ./resources/es/a.png\r", true, 9, 6, "./resources/es/a.png"},
        {"block 1: -rw-r--r-- u/g 99999999999999999999999 2003-05-01 12:00 big", true, 1, INT64_MAX, "big"},
        {"block 12: ** Block of NULs **", false, 0, 0, ""},
        {"block 1: -rw-r--r-- u/g 6 2003-05-01 12:00", false, 0, 0, ""},
        {"block 1: -rw-r--r-- u/g 6 2003-05-01 12:00 \r", false, 0, 0, ""},
        {"Block 1: -rw-r--r-- u/g 6 2003-05-01 12:00 x", false, 0, 0, ""},
        {"block x: -rw-r--r-- u/g 6 2003-05-01 12:00 x", false, 0, 0, ""},
        {"block 1 -rw-r--r-- u/g 6 2003-05-01 12:00 x", false, 0, 0, ""},
        {"", false, 0, 0, ""},
    };
    for (const Case& c : cases) {
        SLineaListadoPak line;
        // Numbers are read as %i reads them, so 0x10 is 16 and 010 is 8. A size past the int64_t
        // range comes back as INT64_MAX. A trailing carriage return is dropped, so a path made
        // only of one leaves the line with no path, and the line fails.
        ASSERT_EQ(PAK::ParseLineaListado(c.line, line), c.ok) << c.line;
        if (!c.ok) continue;
        EXPECT_EQ(line.Bloque, c.block) << c.line;
        EXPECT_EQ(line.Tamano, c.size) << c.line;
        EXPECT_EQ(line.Ruta, c.path) << c.line;
    }
}

TEST(PakListing, MemberNamesStartAfterTheFirstResourcesFolder) {
    // The name is whatever follows the first "/resources": a second such folder stays in the name,
    // and a path with no slash before resources comes back whole.
    EXPECT_EQ(PAK::NombreMiembro("./data/resources/es/a.png"), "/es/a.png");
    EXPECT_EQ(PAK::NombreMiembro("./resources/resources/x"), "/resources/x");
    EXPECT_EQ(PAK::NombreMiembro("./other/a.png"), "./other/a.png");
    EXPECT_EQ(PAK::NombreMiembro("resources/es/a.png"), "resources/es/a.png");
}

// Which lines of a listing reach the index, for an archive of 10 blocks.
TEST(PakListing, IndexesOnlyMembersThatFitTheArchive) {
    // Ten blocks hold 5120 bytes, and a member's data starts at (block + 1) * 512. So last.txt
    // ends at 4608 + 512 = 5120 and fits, while pastend.txt ends at 5121 and is dropped.
    // Directories, zero or negative sizes, negative or overflowing blocks, the huge size and the
    // overlong line are dropped too, and after.txt, which follows the NULs line, is not indexed.
    std::string listing =
        "block 0: drwxr-xr-x u/g 0 2003-05-01 12:00 ./resources/\n"
        "block 1: -rw-r--r-- u/g 100 2003-05-01 12:00 ./resources/es/ok.txt\n"
        "\n"
        "block 2: -rw-r--r-- u/g 0 2003-05-01 12:00 ./resources/es/empty.txt\n"
        "block 3: -rw-r--r-- u/g -5 2003-05-01 12:00 ./resources/es/negative.txt\n"
        "block -3: -rw-r--r-- u/g 5 2003-05-01 12:00 ./resources/es/before.txt\n"
        "block 8: -rw-r--r-- u/g 513 2003-05-01 12:00 ./resources/es/pastend.txt\n"
        "block 8: -rw-r--r-- u/g 512 2003-05-01 12:00 ./resources/es/last.txt\n"
        "block 99999999999999999: -rw-r--r-- u/g 1 2003-05-01 12:00 ./resources/es/overflow.txt\n"
        "block 4: -rw-r--r-- u/g 9223372036854775807 2003-05-01 12:00 ./resources/es/huge.txt\n"
        "block 5: -rw-r--r-- u/g 7 2003-05-01 12:00 ./resources/es/" +
        std::string(PAK::MaxLineaListado, 'n') +
        "\n"
        "block 6: -rw-r--r-- u/g 7 2003-05-01 12:00 ./resources/es/Second.txt\n"
        "block 7: ** Block of NULs **\n"
        "block 7: -rw-r--r-- u/g 7 2003-05-01 12:00 ./resources/es/after.txt\n";
    FILE* file = fmemopen((void*)listing.data(), listing.size(), "r");
    ASSERT_TRUE(file);
    PAK pak;
    EXPECT_EQ(pak.LeerListado(file, "arch.qzvpak", 10 * 512), 3);
    fclose(file);
    // Ordenar compares names without regard to case: Second.txt sorts after ok.txt, though 'S'
    // comes before 'o' in ASCII.
    pak.Ordenar();
    ASSERT_EQ(pak.Indice.Count, 3);
    EXPECT_STREQ(pak.Indice[0].Nombre, "/es/last.txt");
    EXPECT_STREQ(pak.Indice[1].Nombre, "/es/ok.txt");
    EXPECT_STREQ(pak.Indice[2].Nombre, "/es/Second.txt");
    // The header of ok.txt is block 1, so its data begins at 2 * 512 = 1024.
    EXPECT_EQ(pak.Indice[1].Inicio(), 1024);
    EXPECT_STREQ(pak.Indice[1].Archivo, "arch.qzvpak");
}

// Each test starts with a fresh game folder that holds one archive, Paks/data, built from three
// resource files, and a PAK already set to that folder.
class PakArchive : public testing::Test {
protected:
    void SetUp() override {
        Scratch = ScratchDir();
        Game = Scratch + "game/";
        Tree = Scratch + "tree/";
        // A definition file of exactly 1024 bytes: 63 lines of 16 characters and a last of 16.
        for (int i = 0; i < 63; i++) Ini += "Key" + std::to_string(100 + i) + "=abcdefgh\n";
        Ini += "Last=0123456789\n";
        WriteFile(Tree + "resources/es/menus/a.TRAMOVELA", Ini);
        WriteFile(Tree + "resources/es/a.png", Pattern(1000));
        // The empty file is left out of the index, so registering adds two members, not three.
        WriteFile(Tree + "resources/es/zero", "");
        MakePak(Tree, Game + "Paks", "data");
        pak.Init(Game.c_str());
    }

    std::string Scratch, Game, Tree, Ini;
    PAK pak;
};

TEST_F(PakArchive, RegistersAndFindsMembersIgnoringCaseAndSeparators) {
    ASSERT_EQ(Ini.size(), 1024u);
    EXPECT_TRUE(pak.RegistrarArchivo("data"));
    EXPECT_EQ(pak.Indice.Count, 2);
    for (const char* name : {"/es/a.png", "/ES/A.PNG", "\\es\\a.png"}) {
        SDL_RWops* rw = pak.RWFromFile(name, (char*)"rb");
        ASSERT_TRUE(rw) << name;
        SDL_RWclose(rw);
    }
    SDL_RWops* trailing = pak.RWFromFile("/es/a.png \r\n", "rb");
    ASSERT_TRUE(trailing);
    SDL_RWclose(trailing);
    EXPECT_FALSE(pak.RWFromFile("/es/zero", "rb"));
    EXPECT_FALSE(pak.fopen("/es/missing.png", "rb"));

    // Registering twice indexes twice; either copy serves.
    EXPECT_TRUE(pak.RegistrarArchivo("data"));
    EXPECT_EQ(pak.Indice.Count, 4);
}

TEST_F(PakArchive, FileStreamReadsExactlyTheMember) {
    ASSERT_TRUE(pak.RegistrarArchivo("data"));
    // The FILE holds only the member's 1024 bytes: reading stops at its end with end-of-file set,
    // and offsets count from its start.
    FILE* file = pak.fopen("/es/menus/a.TRAMOVELA", "rb");
    ASSERT_TRUE(file);
    std::string read;
    char line[64];
    while (fgets(line, sizeof line, file)) read += line;
    EXPECT_EQ(read, Ini);
    EXPECT_TRUE(feof(file));

    EXPECT_EQ(fseek(file, -16, SEEK_END), 0);
    ASSERT_TRUE(fgets(line, sizeof line, file));
    EXPECT_STREQ(line, "Last=0123456789\n");
    // Seeking past the member's end or before its start fails.
    EXPECT_NE(fseek(file, 1, SEEK_END), 0);
    EXPECT_NE(fseek(file, -1, SEEK_SET), 0);
    EXPECT_EQ(fseek(file, 0, SEEK_SET), 0);
    EXPECT_EQ(ftell(file), 0);
    EXPECT_EQ(fgetc(file), 'K');
    fclose(file);
}

TEST_F(PakArchive, DataStreamStaysInsideTheMember) {
    ASSERT_TRUE(pak.RegistrarArchivo("data"));
    std::string data = Pattern(1000);
    SDL_RWops* rw = pak.RWFromFile("/es/a.png", "rb");
    ASSERT_TRUE(rw);
    char buffer[1600];

    // 100 objects of 16 bytes from 40 bytes before the end: 2 whole objects.
    EXPECT_EQ(SDL_RWseek(rw, -40, RW_SEEK_END), 960);
    EXPECT_EQ(SDL_RWread(rw, buffer, 16, 100), 2);
    EXPECT_EQ(std::string(buffer, 32), data.substr(960, 32));
    EXPECT_EQ(SDL_RWtell(rw), 992);
    // The 8 bytes left are fewer than one 16-byte object, so nothing is read; objects of 1 byte
    // then take all 8.
    EXPECT_EQ(SDL_RWread(rw, buffer, 16, 1), 0);
    EXPECT_EQ(SDL_RWread(rw, buffer, 1, 100), 8);
    EXPECT_EQ(std::string(buffer, 8), data.substr(992, 8));

    EXPECT_EQ(SDL_RWseek(rw, 0, RW_SEEK_END), 1000);
    EXPECT_EQ(SDL_RWread(rw, buffer, 1, 10), 0);
    // A seek outside the member returns -1 and leaves the position at 1000.
    EXPECT_EQ(SDL_RWseek(rw, 1, RW_SEEK_END), -1);
    EXPECT_EQ(SDL_RWseek(rw, -1, RW_SEEK_SET), -1);
    EXPECT_EQ(SDL_RWtell(rw), 1000);
    EXPECT_EQ(SDL_RWseek(rw, -1000, RW_SEEK_CUR), 0);
    EXPECT_EQ(SDL_RWread(rw, buffer, 0, 5), 0);
    EXPECT_EQ(SDL_RWread(rw, buffer, 5, -1), 0);
    EXPECT_EQ(SDL_RWread(rw, buffer, 1, (int)sizeof buffer), 1000);
    EXPECT_EQ(std::string(buffer, 1000), data);
    // The stream is read-only: a write takes nothing.
    EXPECT_EQ(SDL_RWwrite(rw, buffer, 1, 4), 0);
    EXPECT_EQ(SDL_RWclose(rw), 0);
}

TEST_F(PakArchive, VanishedArchiveIsNotFoundAsStreamOrAsFile) {
    ASSERT_TRUE(pak.RegistrarArchivo("data"));
    // The index still lists the members, but once the archive file is gone neither kind of stream
    // opens.
    ASSERT_EQ(remove((Game + "Paks/data.qzvpak").c_str()), 0);
    EXPECT_FALSE(pak.RWFromFile("/es/a.png", "rb"));
    EXPECT_FALSE(pak.fopen("/es/a.png", "rb"));
    EXPECT_FALSE(pak.fopen("/es/menus/a.TRAMOVELA", "rb"));
}

TEST_F(PakArchive, NamesStayInsideTheGameFolder) {
    WriteFile(Game + "other/x.qzvlst", ReadFile(Game + "Paks/data.qzvlst"));
    WriteFile(Game + "other/x.qzvpak", ReadFile(Game + "Paks/data.qzvpak"));
    // Names resolve from the Paks folder, and a leading slash or backslash starts them at the game
    // folder: ../other/x and /other/x both reach game/other/x.
    EXPECT_TRUE(pak.RegistrarArchivo("../other/x"));
    EXPECT_TRUE(pak.RegistrarArchivo("/other/x"));
    EXPECT_TRUE(pak.RegistrarArchivo("\\Paks/data"));
    // Names that climb above the game folder are refused even when they lead back into it.
    for (const char* name : {"../../game/Paks/data", "/../game/Paks/data", "//x", "", "Paks/../../../x"})
        EXPECT_FALSE(pak.RegistrarArchivo(name)) << name;
    EXPECT_FALSE(pak.RegistrarArchivo(nullptr));
}

TEST_F(PakArchive, ListingWithoutMembersOrArchiveRegistersNothing) {
    // A listing with only a directory indexes no member, so the archive is not registered although
    // its file exists.
    WriteFile(Game + "Paks/dirs.qzvlst", "block 0: drwxr-xr-x u/g 0 2003-05-01 12:00 ./resources/\n");
    WriteFile(Game + "Paks/dirs.qzvpak", std::string(2048, '\0'));
    EXPECT_FALSE(pak.RegistrarArchivo("dirs"));
    WriteFile(Game + "Paks/lost.qzvlst", ReadFile(Game + "Paks/data.qzvlst"));
    EXPECT_FALSE(pak.RegistrarArchivo("lost"));
    EXPECT_FALSE(pak.RegistrarArchivo("missing"));
    EXPECT_EQ(pak.Indice.Count, 0);
}

// With no disc archive in the game folder, the archive is found under Game/Paks on the drive that
// the fstab file mounts: of the two drive names, only /dev/hdc is listed there.
TEST_F(PakArchive, FallsBackToTheMountedCdRom) {
    std::string cd = Scratch + "cd/";
    MakePak(Tree, cd + "Game/Paks", "disc");
    WriteFile(Scratch + "fstab", "/dev/hda1 / ext3 defaults 0 1\n/dev/hdc " + cd + " iso9660 ro,user 0 0\n");
    std::vector<std::string> drives = {"/dev/hdb", "/dev/hdc"};
    CCdRom::ReplaceDriveNames(&drives);
    CCdRom::SetFstabPath(Scratch + "fstab");
    // The result is kept and both settings are restored before any assertion, so a failing
    // assertion cannot leave them replaced for later tests.
    bool registered = pak.RegistrarArchivo("disc");
    CCdRom::ReplaceDriveNames(nullptr);
    CCdRom::SetFstabPath("");
    ASSERT_TRUE(registered);
    EXPECT_EQ(std::string(pak.Indice[0].Archivo), cd + "Game/Paks/disc.qzvpak");
    SDL_RWops* rw = pak.RWFromFile("/es/a.png", "rb");
    ASSERT_TRUE(rw);
    SDL_RWclose(rw);
}

}  // namespace
