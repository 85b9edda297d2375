/*
 * Tests the dialogue catalogue reader and the look-ups built on it. Each catalogue line holds up
 * to ten quoted fields separated by ';': group, code, text, actor, end flag, sentence, colour,
 * audio, a field the tests never check, and the next-time code. LeerCatalogo appends the lines it
 * accepts to a list and stops at certain lines. The manager keeps two such lists, one per language
 * slot, and its getters, setters, pattern search and group remapping all work on them. The later
 * fixture runs the same manager on files under a game folder, where AddFile, SetFromIniFile and
 * SetTbl find them by language.
 */
#include "MgrLocuciones.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A line of ten quoted fields.
std::string Linea(const std::vector<std::string>& campos, const char* fin = "\r\n") {
    std::string linea;
    // The first field gets only an opening quote and each later one a leading ';' as well, so
    // {"G","C"} gives "G";"C" followed by fin. The line has as many fields as the caller passes.
    for (size_t i = 0; i < campos.size(); i++) linea += (i ? ";\"" : "\"") + campos[i] + "\"";
    return linea + fin;
}

std::string Linea(const char* grupo, const char* codigo, const char* texto, const char* fin = "\r\n") {
    // Fills all ten fields with a fixed actor "PEP" and audio "v.wav" at index 7, so any line
    // built here can show how the reader prefixes the audio path.
    return Linea({grupo, codigo, texto, "PEP", "", "", "", "v.wav", "", ""}, fin);
}

// Reads `contenido` as the catalogue file `nombre` into `lista`.
int Leer(const std::string& contenido, CLst<ElemLocucion>& lista, const char* nombre = "dlg/cat.txt") {
    // The name passed on is never opened here; the tests use it only to see which folder is put
    // before audio paths.
    FILE* file = tmpfile();
    EXPECT_NE(file, nullptr);
    fwrite(contenido.data(), 1, contenido.size(), file);
    // After the write the position is at the end, so without the rewind the reader would see no
    // data.
    rewind(file);
    // Appends to lista rather than replacing it, which the two reads into `suelta` below rely on.
    int leidas = CMgrLocuciones::LeerCatalogo(file, nombre, lista);
    fclose(file);
    return leidas;
}

std::vector<std::string> Codigos(const CLst<ElemLocucion>& lista) {
    std::vector<std::string> codigos;
    for (int i = 0; i < lista.Count; i++) codigos.push_back(lista[i].Codigo.str());
    return codigos;
}

TEST(CatalogueReader, WhereReadingStops) {
    using V = std::vector<std::string>;
    struct Case { const char* name; std::string file; V codes; };
    const std::string uno = Linea("G", "C1", "Hi");
    const std::string dos = Linea("G", "C2", "Ho");
    // Each case puts one line between C1 and C2. A line that stops the reading leaves only C1,
    // while a skipped line lets C2 through. A zero byte where a line should start ends the file.
    const Case cases[] = {
        {"group X ends the file", uno + Linea({"X", "", "", "", "", "", "", "", "", ""}) + dos, V{"C1"}},
        {"lower-case x too", uno + Linea("xyz", "C9", "T") + dos, V{"C1"}},
        {"empty text ends it", uno + Linea("G", "C2", "") + dos, V{"C1"}},
        {"empty group ends it", uno + Linea("", "C2", "T") + dos, V{"C1"}},
        {"a line that begins with ';'", uno + ";\"G\";\"C2\";\"T\"\n" + dos, V{"C1"}},
        {"unquoted code is empty", uno + "\"G\";C2;\"T\";\"\";\"\";\"\";\"\";\"\";\"\";\"\"\n" + dos, V{"C1"}},
        {"blank lines are skipped", uno + "\r\n\r\n   \n" + dos, V{"C1", "C2"}},
        {"last line without line end", uno + Linea("G", "C2", "Ho", ""), V{"C1", "C2"}},
        {"last line missing later fields", uno + "\"G\";\"C2\";\"Ho\"", V{"C1", "C2"}},
        {"text after the tenth field is ignored",
         Linea({"G", "C1", "Hi", "", "", "", "", "", "", "", "more", "\"x\""}) + dos, V{"C1", "C2"}},
        {"a NUL where a line starts (pak padding)", uno + std::string(3, '\0') + dos, V{"C1"}},
        {"empty file", "", V{}},
    };
    for (const Case& c : cases) {
        CLst<ElemLocucion> lista;
        EXPECT_EQ(Leer(c.file, lista), (int)c.codes.size()) << c.name;
        EXPECT_EQ(Codigos(lista), c.codes) << c.name;
    }
}

TEST(CatalogueReader, FieldsTextAndVoicePath) {
    CLst<ElemLocucion> lista;
    // Line breaks inside the quotes; blanks between fields.
    std::string file = "\"G1\"; \"G1_PEP_0100\" ;\"one\r\ntwo\r\n three\x85 \";\"PEP\";\"Fin>1\";\"V=2\";"
                       "\"255\";\"voz/a.wav\";\"z\";\"G1_PEP_0200\"\n";
    file += "\"G1\";\"C2\";;\"T\"\n";  // ";;" gives an empty third field
    file += Linea({"G1", "C3", "T", "", "", "", "", "", "", ""});
    // Only the first line is kept: the empty text of C2 stops the reading, so C3 is never reached.
    ASSERT_EQ(Leer(file, lista, "aventura/cap1/cat.txt"), 1) << "the empty third field of C2 ends it";
    const ElemLocucion& e = lista[0];
    EXPECT_STREQ(e.Grupo.c_str(), "G1");
    EXPECT_STREQ(e.Codigo.c_str(), "G1_PEP_0100");
    // Each line break inside the quotes becomes one space and each 0x85 byte becomes three dots.
    // So "two\r\n three" gives "two  three", keeping the blank that followed the break.
    EXPECT_STREQ(e.Texto.c_str(), "one two  three... ");
    EXPECT_STREQ(e.Actor.c_str(), "PEP");
    EXPECT_STREQ(e.IndFinal.c_str(), "Fin>1");
    EXPECT_STREQ(e.Sentencia.c_str(), "V=2");
    EXPECT_EQ(e.Rojo, 255);
    // The folder of the catalogue name, "aventura/cap1/", is put before the audio field. A name
    // with no '/' leaves the field as written.
    EXPECT_STREQ(e.Audio.c_str(), "aventura/cap1/voz/a.wav");
    EXPECT_STREQ(e.SiguienteVez.c_str(), "G1_PEP_0200");

    // Both reads go into the same list, so the line from the second read sits at index 1.
    CLst<ElemLocucion> suelta;  // a catalogue named without a folder
    Leer(Linea("G", "C", "T"), suelta, "cat.txt");
    EXPECT_STREQ(suelta[0].Audio.c_str(), "v.wav");
    Leer(Linea("G", "C", "T"), suelta, "a/b/cat.txt");
    EXPECT_STREQ(suelta[1].Audio.c_str(), "a/b/v.wav");
}

TEST(CatalogueReader, FieldCapacitiesCutLongTexts) {
    CLst<ElemLocucion> lista;
    std::string larga(5000, 'a');
    std::string corta(300, 'b');
    std::string puntos(254, 'c');
    puntos += "\x85\x85";  // expands past the limit
    // The second line checks that the rest of an overlong field is dropped rather than carried
    // into the next line.
    Leer(Linea({"G", "C", larga, larga, corta, puntos, "", larga, larga, corta}) + Linea("G", "C2", "T"), lista);
    ASSERT_EQ(lista.Count, 2) << "a long line must not shift the next one";
    const ElemLocucion& e = lista[0];
    EXPECT_EQ(e.Texto.Length(), 2999);
    EXPECT_EQ(e.Actor.Length(), 2999);
    EXPECT_EQ(e.IndFinal.Length(), 255);
    // 254 characters plus two expanded 0x85 bytes would need 260. The field holds 255, so only one
    // dot fits after the 254 c's.
    EXPECT_STREQ(e.Sentencia.c_str(), (std::string(254, 'c') + ".").c_str());
    EXPECT_EQ(e.SiguienteVez.Length(), 255);
    // The audio text is cut to 2999 before "dlg/" is put in front, so the full path can exceed the
    // text limit.
    EXPECT_EQ(e.Audio.Length(), (int)strlen("dlg/") + 2999);
}

TEST(CatalogueReader, ColoursAreBgrAndClamped) {
    struct Case { const char* field; int r, g, b; };
    // The number packs the colours with red in the low byte: 65280 is 0xFF00, which is green only,
    // and " +513" is 0x201, red 1 and green 2. Zero, empty, negative or non-numeric values give -1
    // for all three. Huge values give white: 4294967551, which would be 255 modulo 2^32, still
    // gives white rather than red.
    const Case cases[] = {
        {"255", 255, 0, 0},        {"65280", 0, 255, 0},           {"16711680", 0, 0, 255},
        {"16777215", 255, 255, 255}, {" +513", 1, 2, 0},            {"12abc", 12, 0, 0},
        {"0", -1, -1, -1},         {"", -1, -1, -1},               {"-5", -1, -1, -1},
        {"abc", -1, -1, -1},       {"99999999999999999999", 255, 255, 255},
        {"-99999999999999999999", -1, -1, -1}, {"4294967551", 255, 255, 255},
    };
    for (const Case& c : cases) {
        CLst<ElemLocucion> lista;
        Leer(Linea({"G", "C", "T", "", "", "", c.field, "", "", ""}), lista);
        ASSERT_EQ(lista.Count, 1);
        EXPECT_EQ(lista[0].Rojo, c.r) << c.field;
        EXPECT_EQ(lista[0].Verde, c.g) << c.field;
        EXPECT_EQ(lista[0].Azul, c.b) << c.field;
    }
}

class Catalogue : public ::testing::Test {
protected:
    void SetUp() override {
        // Slot 0 holds G1_PEP_0100 twice, first "Hola" and then "Repetida", plus G1_PEP_0100B, so
        // the tests can check first-match and prefix behaviour. Slot 1 has a single line with an
        // empty colour.
        std::string es = Linea({"G1", "G1_PEP_0100", "Hola", "PEP", "", "", "255", "a.wav", "", "G1_PEP_0200"}) +
                         Linea("G1", "G1_PEP_0110", "Que tal") + Linea("G1", "G1_PEP_0100B", "Largo") +
                         Linea("G1", "G1_PEP_0100", "Repetida");
        std::string en = Linea({"G1", "G1_PEP_0100", "Hello", "PEP", "", "", "", "b.wav", "", ""});
        Leer(es, mgr.Locuciones[0]);
        Leer(en, mgr.Locuciones[1]);
    }
    std::vector<std::string> Coincidencias(const char* patron, int slot) {
        // GetCoincidencias hands back a new list, which the test takes ownership of here.
        std::unique_ptr<CLst<CString>> lista(mgr.GetCoincidencias(patron, slot));
        std::vector<std::string> codigos;
        for (int i = 0; i < lista->Count; i++) codigos.push_back((*lista)[i].str());
        return codigos;
    }
    CMgrLocuciones mgr;
};

TEST_F(Catalogue, LookupsBySlotAndCode) {
    EXPECT_STREQ(mgr.GetText("g1_pep_0100", 0).c_str(), "Hola") << "first of two, case ignored";
    EXPECT_STREQ(mgr.GetText("G1_PEP_0100", 1).c_str(), "Hello");
    // Any slot other than 1, including 2 and -1, is read from slot 0.
    EXPECT_STREQ(mgr.GetText("G1_PEP_0100", 2).c_str(), "Hola") << "other slots read slot 0";
    EXPECT_STREQ(mgr.GetText("G1_PEP_0100", -1).c_str(), "Hola");
    EXPECT_STREQ(mgr.GetAudio("G1_PEP_0100", 1).c_str(), "dlg/b.wav");
    EXPECT_STREQ(mgr.GetActor("G1_PEP_0100", 0).c_str(), "PEP");
    EXPECT_STREQ(mgr.GetSiguienteVez("G1_PEP_0100", 0).c_str(), "G1_PEP_0200");
    EXPECT_EQ(mgr.BuscarCodigo("G1_PEP_0110", 1), nullptr);

    int r, g, b;
    mgr.GetColor("G1_PEP_0100", r, g, b, 0);
    EXPECT_EQ(std::vector<int>({r, g, b}), std::vector<int>({255, 0, 0}));
    mgr.GetColor("G1_PEP_0100", r, g, b, 1);
    EXPECT_EQ(std::vector<int>({r, g, b}), std::vector<int>({-1, -1, -1}));
    mgr.GetColor("nope", r, g, b, 0);
    // An unknown code gives mid grey 128,128,128, while a known line with no colour gives -1s.
    EXPECT_EQ(std::vector<int>({r, g, b}), std::vector<int>({128, 128, 128}));

    // Unknown codes give fixed fallbacks: "Error" for text, "false" for the end flag and empty
    // strings for the rest.
    EXPECT_STREQ(mgr.GetText("nope", 0).c_str(), "Error");
    EXPECT_STREQ(mgr.GetIndFinal("nope", 0).c_str(), "false");
    EXPECT_STREQ(mgr.GetAudio("nope", 0).c_str(), "");
    EXPECT_STREQ(mgr.GetActor("nope", 0).c_str(), "");
    EXPECT_STREQ(mgr.GetSentencia("nope", 0).c_str(), "");
    EXPECT_STREQ(mgr.GetSiguienteVez("nope", 0).c_str(), "");
}

TEST_F(Catalogue, PatternsAreCaseSensitivePrefixes) {
    using V = std::vector<std::string>;
    // '?' matches any one character and the pattern only has to match the start of a code, so
    // G1_PEP_0100B matches and the duplicate appears twice, in list order.
    EXPECT_EQ(Coincidencias("G1_???_01??", 0), (V{"G1_PEP_0100", "G1_PEP_0110", "G1_PEP_0100B", "G1_PEP_0100"}));
    EXPECT_EQ(Coincidencias("g1_???_01??", 0), V{});
    EXPECT_EQ(Coincidencias("G1_PEP_0100B?", 0), V{}) << "codes shorter than the pattern never match";
    EXPECT_EQ(Coincidencias("G1_???_01??", 5), Coincidencias("G1_???_01??", 0));
    // An empty pattern matches every code in the slot.
    EXPECT_EQ(Coincidencias("", 1), V{"G1_PEP_0100"});
}

TEST_F(Catalogue, SettersChangeTheFirstLineInBothSlots) {
    // Codes are matched without regard to case, as in the getters; an unknown code changes
    // nothing.
    mgr.SetIndFinal("g1_pep_0100", "true");
    mgr.SetSentencia("G1_PEP_0100", "X=1");
    mgr.SetSiguienteVez("G1_PEP_0110", "G1_PEP_0300");
    mgr.SetIndFinal("nope", "true");
    for (int slot : {0, 1}) {
        EXPECT_STREQ(mgr.GetIndFinal("G1_PEP_0100", slot).c_str(), "true");
        EXPECT_STREQ(mgr.GetSentencia("G1_PEP_0100", slot).c_str(), "X=1");
    }
    // Index 3 is the "Repetida" line, the second G1_PEP_0100.
    EXPECT_STREQ(mgr.Locuciones[0][3].IndFinal.c_str(), "") << "the later duplicate is untouched";
    EXPECT_STREQ(mgr.GetSiguienteVez("G1_PEP_0110", 0).c_str(), "G1_PEP_0300");
    mgr.Clear();
    EXPECT_EQ(mgr.Locuciones[0].Count + mgr.Locuciones[1].Count, 0);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Files through the resource manager.
#include "GameDirFixture.h"

namespace {

class CatalogueFiles : public GameDirFixture {
protected:
    void SetUp() override {
        GameDirFixture::SetUp();
        // Slot 0 then reads from resources/es and slot 1 from resources/en, as the AddFile test
        // shows.
        Mgr.SetIdioma(0, "'es'");
        Mgr.SetIdioma(1, "'en'");
        mgr.Init(nullptr);
    }
    std::vector<std::string> Grupo(int slot, const char* grupo) {
        std::vector<std::string> codigos;
        CLst<ElemLocucion>& lista = mgr.Locuciones[slot];
        for (int i = 0; i < lista.Count; i++)
            if (lista[i].Grupo == grupo) codigos.push_back(lista[i].Codigo.str());
        return codigos;
    }
    CMgrLocuciones mgr;
};

TEST_F(CatalogueFiles, AddFileReadsEachSlotFromItsLanguage) {
    Write("resources/es/cap/cat.txt", Linea("G", "C1", "Hola") + Linea("G", "C2", "Adios"));
    Write("resources/en/cap/cat.txt", Linea("G", "C1", "Hello"));
    Write("resources/es/cap/otro.txt", Linea("G", "C1", "Otra") + Linea("G", "C3", "Tres"));
    mgr.AddFile("cap/cat.txt");
    // Only slot 0 finds this file. Slot 0 now holds C1 twice and the first one read answers
    // GetText, while slot 1 keeps its single line.
    mgr.AddFile("cap/otro.txt");  // only in slot 0's folder
    EXPECT_EQ(Codigos(mgr.Locuciones[0]), (std::vector<std::string>{"C1", "C2", "C1", "C3"}));
    EXPECT_EQ(Codigos(mgr.Locuciones[1]), (std::vector<std::string>{"C1"}));
    EXPECT_STREQ(mgr.GetText("C1", 0).c_str(), "Hola") << "the file loaded first wins";
    EXPECT_STREQ(mgr.GetText("C1", 1).c_str(), "Hello");
    EXPECT_STREQ(mgr.GetAudio("C3", 0).c_str(), "cap/v.wav");

    // This file sits above the game folder. Reaching it through "../" segments adds nothing, and
    // neither does a missing name.
    Write("../cat.txt", Linea("G", "OUT", "Fuera"));
    mgr.AddFile("../../../cat.txt");
    mgr.AddFile("missing.txt");
    EXPECT_EQ(mgr.Locuciones[0].Count, 4) << "nothing from outside the game folder or from nowhere";
}

TEST_F(CatalogueFiles, OverridesFromDefinitionFile) {
    Leer(Linea("G1", "G1_PEP_0100", "Hola") + Linea("G1", "G1_PEP_0110", "Que"), mgr.Locuciones[0]);
    Leer(Linea("G1", "G1_PEP_0100", "Hello"), mgr.Locuciones[1]);
    // Only keys that start with "Set", in any case, and hold three fields take effect. The field
    // name is matched without regard to case, and the value keeps the blank before ')' but not the
    // one after ','. Other, the Color field, the two-field tuple, the code that matches no line
    // and the table row all change nothing.
    Write("resources/es/escena.TRAMOVELA",
          "[DIALOGOS]\n"
          "Set1=(G1_PEP_0100,IndFinal,true)\n"
          "Set2 = ( G1_PEP_0100,sentencia, A=1 ) trailing\n"
          "set3=(G1_PEP_0110,SiguienteVez,G1_PEP_0300)\n"
          "Other=(G1_PEP_0100,Sentencia,B=2)\n"
          "SetBad=(G1_PEP_0100,Color,255)\n"
          "SetShort=(G1_PEP_0100,IndFinal)\n"
          "Set%s%n=(%s%n,IndFinal,%n)\n"
          "G1:3=GX:1\n");
    CIniFile file("escena.TRAMOVELA", TIPO_RECURSO);
    mgr.SetFromIniFile(&file);
    // A null file is accepted and leaves the values already set.
    mgr.SetFromIniFile(nullptr);
    for (int slot : {0, 1}) {
        EXPECT_STREQ(mgr.GetIndFinal("G1_PEP_0100", slot).c_str(), "true");
        // Values set from the file reach both slots, as with the setters.
        EXPECT_STREQ(mgr.GetSentencia("G1_PEP_0100", slot).c_str(), "A=1 ");
    }
    EXPECT_STREQ(mgr.GetSiguienteVez("G1_PEP_0110", 0).c_str(), "G1_PEP_0300");
}

TEST_F(CatalogueFiles, SetTblMovesSourceDialoguesIntoTarget) {
    struct Case { const char* target; const char* source; const char* row; };
    // Numbers in the row may be hex or have leading zeros. Group names are taken as plain text,
    // even with '%' in them.
    const Case cases[] = {{"G1", "GX", "G1:3=GX:1"}, {"G1", "GX", "G1:0x3=GX:01"}, {"G%s", "G%n", "G%s:3=G%n:1"}};
    for (const Case& c : cases) {
        std::string t = c.target, s = c.source;
        // Target block 3 holds _PEP_0300 and _ANA_0320. Source block 1 holds _PEP_0100 and
        // _ANA_0110B, and block 2 holds _PEP_0200. _PEP_03 and the H line only look related.
        std::string catalogo = Linea(t.c_str(), (t + "_PEP_0300").c_str(), "old") +
                               Linea(t.c_str(), (t + "_ANA_0320").c_str(), "old") +
                               Linea(t.c_str(), (t + "_PEP_0100").c_str(), "keep") +
                               Linea(t.c_str(), (t + "_PEP_03").c_str(), "keep") +
                               Linea(s.c_str(), (s + "_PEP_0100").c_str(), "new") +
                               Linea(s.c_str(), (s + "_PEP_0200").c_str(), "dropped") +
                               Linea(s.c_str(), (s + "_ANA_0110B").c_str(), "new") +  // the tail keeps two characters +
                               Linea("H", (s + "_PEP_0100").c_str(), "other group");
        mgr.Clear();
        Leer(catalogo, mgr.Locuciones[0]);
        Leer(catalogo, mgr.Locuciones[1]);
        // "bad=row" and "G2:x=GX:1" do not fit the row form, and the results show they change
        // nothing.
        Write("resources/es/tabla.TRAMOVELA", std::string("[DIALOGOS]\n") + c.row + "\nbad=row\nG2:x=GX:1\n");
        mgr.SetTbl(c.target, c.source, "tabla.TRAMOVELA");
        using V = std::vector<std::string>;
        for (int slot : {0, 1}) {
            // Target lines outside block 3 stay first and the old block-3 lines go. Source block-1
            // lines follow, renamed into the target: GX_PEP_0100 becomes G1_PEP_0300, and
            // GX_ANA_0110B becomes G1_ANA_0310, keeping only two characters after the block
            // digits.
            EXPECT_EQ(Grupo(slot, c.target), (V{t + "_PEP_0100", t + "_PEP_03", t + "_PEP_0300", t + "_ANA_0310"})) << c.row;
            EXPECT_EQ(Grupo(slot, c.source), V{}) << c.row;
            EXPECT_EQ(Grupo(slot, "H"), V{s + "_PEP_0100"}) << c.row;
        }
        EXPECT_STREQ(mgr.GetText(t + "_PEP_0300", 0).c_str(), "new");
    }
    // The source group is removed even when the table file cannot be found.
    mgr.SetTbl("G1", "H", "missing.TRAMOVELA");
    EXPECT_EQ(Grupo(0, "H"), std::vector<std::string>{}) << "the source group goes even without a table";
}

}  // namespace
