/*
 * Tests CLstVariables, a table of named variables that each hold an integer and optionally a text,
 * looked up without regard to case. The first tests call Set, Get, Inc, Add, Delete and Clear
 * directly and inspect the records through Buscar and GetVariable. A randomized test checks order,
 * values and every lookup against a plain list scanned in order. A fixture then saves tables
 * through COutputIniFile into a VARIABLES section and reads them back through CIniFile, checking
 * which names are written, which integer a loaded text gives, and that a round trip leaves a table
 * unchanged.
 */
#include "Variables.h"

#include "IniFile.h"

#include <algorithm>
#include <climits>
#include <strings.h>
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

// Set on a name that matches an existing one case-insensitively overwrites its value, but the
// record keeps the spelling it was made with, so Count stays 1.
TEST(Variables, NamesIgnoreCaseAndKeepFirstSpelling) {
    CLstVariables table;
    table.Set("Score", 1);
    table.Set("SCORE", 2);
    ASSERT_EQ(table.Count(), 1);
    EXPECT_EQ(table.Buscar("score")->Nombre, "Score");
    EXPECT_EQ(table.Get("sCoRe"), 2);
    EXPECT_TRUE(table.Is("score"));
}

// A name never set reads as 1 and Delete ignores it. Inc creates the variable, giving 1 + 1 = 2,
// which adds exactly one record.
TEST(Variables, MissingNamesAreNoError) {
    CLstVariables table;
    EXPECT_EQ(table.Get("none"), 1);
    EXPECT_FALSE(table.Is("none"));
    table.Delete("none");
    EXPECT_EQ(table.Inc("none", 1), 2);  // counts from 1
    EXPECT_EQ(table.Get("none"), 2);
    EXPECT_EQ(table.Count(), 1);
}

TEST(Variables, TextAndIntegerDuality) {
    CLstVariables table;
    table.Set("word", "abc");
    // Set with a text leaves the integer at -1, which Get returns, while GetString returns the
    // text itself.
    EXPECT_EQ(table.Get("word"), -1);
    EXPECT_STREQ(table.GetString("word"), "abc");
    EXPECT_EQ(table.Inc("word", 1), 0);  // -1 + 1, and the text is gone
    EXPECT_STREQ(table.GetString("word"), "0");
    // After Inc the record has no text, so GetString formats the integer instead.
    EXPECT_FALSE(table.Buscar("word")->Texto.has_value());

    table.Set("empty", "");
    EXPECT_STREQ(table.GetString("empty"), "");  // the empty text is a text
    EXPECT_TRUE(table.Buscar("empty")->Texto.has_value());

    table.Set("number", -42);
    EXPECT_STREQ(table.GetString("number"), "-42");

    // A text the table itself holds survives the table growing under it.
    table.Set("copy", table.Buscar("empty")->Texto->c_str());
    table.Set("word", "xyz");
    // Set takes Add's result directly, and the checks below show that copy2 ends up with the text
    // "xyz" that Add stored for copy3.
    table.Set("copy2", table.Add("copy3", 0, table.Buscar("word")->Texto->c_str(), TIPOVAR_LOCAL));
    EXPECT_STREQ(table.GetString("copy"), "");
    EXPECT_STREQ(table.GetString("copy2"), "xyz");
}

TEST(Variables, IncClampsTo32Bits) {
    CLstVariables table;
    // Inc saturates: INT_MAX + 1 stays INT_MAX and INT_MIN - 1 stays INT_MIN instead of wrapping.
    table.Set("high", INT_MAX);
    table.Set("low", INT_MIN);
    EXPECT_EQ(table.Inc("high", 1), INT_MAX);
    EXPECT_EQ(table.Inc("low", -1), INT_MIN);
}

TEST(Variables, ClearKeepsGlobalsAndDeleteKeepsOrder) {
    CLstVariables table;
    table.Set("a", 1);
    // Add with a null text stores only the integer; the global kind is what lets g survive Clear.
    table.Add("g", -1, nullptr, TIPOVAR_GLOBAL);
    table.Set("b", 2);
    table.Add("G", 5, "five", TIPOVAR_LOCAL);  // an existing variable keeps its kind
    table.Set("c", 3);
    // Deleting the middle record leaves a, g and c, in that order.
    table.Delete("b");
    ASSERT_EQ(table.Count(), 3);
    // Clear drops the locals a and c, so only g is left, carrying the text "five" from the later
    // Add on "G".
    table.Clear();
    ASSERT_EQ(table.Count(), 1);
    EXPECT_EQ(table.Buscar("g")->Tipo, TIPOVAR_GLOBAL);
    EXPECT_STREQ(table.GetString("g"), "five");
}

TEST(Variables, LookupFollowsDeleteClearAndCopies) {
    CLstVariables table;
    table.Set("Door", 1);
    table.Add("Key", 2, nullptr, TIPOVAR_GLOBAL);
    table.Delete("DOOR");
    EXPECT_FALSE(table.Is("door"));
    table.Set("dOOr", 3);  // a new variable: the new spelling, at the end
    ASSERT_EQ(table.Count(), 2);
    EXPECT_EQ(table.GetVariable(1)->Nombre, "dOOr");
    // Buscar returns a pointer to the record itself, the same one GetVariable returns for its
    // position.
    EXPECT_EQ(table.Buscar("DOOR"), table.GetVariable(1));

    CLstVariables copy = table;
    table.Clear();
    EXPECT_FALSE(table.Is("door"));
    // After Clear only Key is left, now at index 0, so lookup must follow records that moved when
    // others were removed.
    EXPECT_EQ(table.Buscar("KEY"), table.GetVariable(0));
    table.Set("door", 4);
    EXPECT_EQ(table.Get("Door"), 4);
    EXPECT_EQ(copy.Get("DOOR"), 3);  // the copy keeps its own records
    EXPECT_EQ(copy.Buscar("door"), copy.GetVariable(1));
}

// Random operations on names that differ only in case, against a plain list searched in order.
TEST(Variables, LookupAgreesWithAnOrderedScan) {
    // Expected state of one record: spelling as first added, last value, and whether Clear keeps
    // it.
    struct SModelo {
        std::string Nombre;
        int Valor;
        bool Global;
    };
    // Several names differ only in case, so many steps hit an existing record under another
    // spelling.
    const char* const nombres[] = {"a", "A", "Ab", "aB", "ExeCount", "EXECOUNT", "zzzIndModExeCount", "x_1"};
    std::vector<SModelo> modelo;
    // The first model index whose name matches case-insensitively, or -1 when there is none.
    auto buscar = [&](const char* name) {
        for (size_t i = 0; i < modelo.size(); i++)
            if (strcasecmp(modelo[i].Nombre.c_str(), name) == 0) return (int)i;
        return -1;
    };
    CLstVariables table;
    // A fixed-seed linear congruential generator keeps the sequence the same on every run; next(n)
    // takes the bits from 16 upward, modulo n.
    unsigned seed = 12345;
    auto next = [&seed](unsigned n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    for (int step = 0; step < 3000; step++) {
        const char* name = nombres[next(8)];
        int i = buscar(name);
        // One step in ten deletes, one clears, and the other eight add. In the model, adding an
        // existing name changes only the value and keeps the spelling and kind, while a new name
        // is appended.
        switch (next(10)) {
        case 0:
            table.Delete(name);
            if (i >= 0) modelo.erase(modelo.begin() + i);
            break;
        case 1:
            table.Clear();
            modelo.erase(std::remove_if(modelo.begin(), modelo.end(),
                                        [](const SModelo& m) { return !m.Global; }),
                         modelo.end());
            break;
        default: {
            bool global = next(4) == 0;
            table.Add(name, step, nullptr, global ? TIPOVAR_GLOBAL : TIPOVAR_LOCAL);
            if (i >= 0) modelo[(size_t)i].Valor = step;
            else modelo.push_back({name, step, global});
        }
        }
        // After every step the order, names, values and all lookups must agree with the model. The
        // step and the name are streamed so that a failure says where it happened.
        ASSERT_EQ(table.Count(), (int)modelo.size()) << step;
        for (size_t k = 0; k < modelo.size(); k++) {
            ASSERT_EQ(table.GetVariable((int)k)->Nombre, modelo[k].Nombre) << step;
            ASSERT_EQ(table.GetVariable((int)k)->Valor, modelo[k].Valor) << step;
        }
        for (const char* other : nombres) {
            int j = buscar(other);
            ASSERT_EQ(table.Buscar(other), j < 0 ? nullptr : table.GetVariable(j)) << step << other;
        }
    }
}

namespace {

// Saves the table into a saved-games file and reads that file back, as a saved game does.
class VariablesFileTest : public ::testing::Test {
protected:
    // Each test gets its own folder under the work directory, named after the test.
    void SetUp() override {
        std::string dir = std::string(ENGINE_TEST_WORK_DIR) + "/variables_" +
                          ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::create_directories(dir);
        Mgr.Init(dir.c_str(), "");
        // Constructed with the manager, they register it for every later reader and writer.
        Writer = std::make_unique<COutputIniFile>(&Mgr);
        Reader = std::make_unique<CIniFile>(&Mgr);
    }
    // Writes the table into a fresh COutputIniFile, saves it as the saved game "vars.sav", and
    // opens a new reader on that file. If the save fails, the failure is recorded but the reader
    // is still returned.
    std::unique_ptr<CIniFile> SaveAndReopen(const CLstVariables& table) {
        COutputIniFile out;
        table.Save(out);
        EXPECT_TRUE(out.Save("vars.sav", TIPO_GUARDADO));
        return std::make_unique<CIniFile>("vars.sav", TIPO_GUARDADO);
    }

    CMgrRecursos Mgr;
    std::unique_ptr<COutputIniFile> Writer;
    std::unique_ptr<CIniFile> Reader;
};

TEST_F(VariablesFileTest, SaveWritesTextsOrIntegersInTableOrder) {
    CLstVariables table;
    table.Set("first", 7);
    table.Set("gone", 1);
    table.Set("word", "hello");
    table.Set("empty", "");  // the empty text saves its integer
    table.Add("global", -5, nullptr, TIPOVAR_GLOBAL);
    table.Delete("gone");
    COutputIniFile out;
    table.Save(out);
    ASSERT_EQ(out.Secciones.Count, 1);
    const auto& section = out.Secciones[0];
    EXPECT_STREQ(section.Nombre, "VARIABLES");
    std::vector<std::string> lines;
    for (int i = 0; i < section.Idents.Count; i++)
        lines.push_back(section.Idents[i].Nombre.str() + "=" + section.Idents[i].Valor.str());
    // The deleted "gone" leaves no line, and every other record appears in table order.
    EXPECT_EQ(lines, (std::vector<std::string>{"first=7", "word=hello", "empty=-1", "global=-5"}));
}

TEST_F(VariablesFileTest, LoadGivesTextsWithTheirLeadingIntegers) {
    CLstVariables saved;
    saved.Set("count", 12);
    saved.Set("empty", "");
    saved.Set("mixed", "42abc");
    saved.Set("letters", "abc");
    saved.Set("negative", " -8 ");  // the reader trims values
    saved.Set("huge", "99999999999");
    saved.Set("a=b", 3);  // would read back as "a": not written
    std::unique_ptr<CIniFile> file = SaveAndReopen(saved);

    CLstVariables table;
    // Load overwrites a matching record in place, keeping its spelling and its global kind, and
    // leaves "untouched" alone. The count of 7 is COUNT, untouched, empty, mixed, letters,
    // negative and huge, because "a=b" is not written.
    table.Add("COUNT", 0, nullptr, TIPOVAR_GLOBAL);
    table.Set("untouched", 1);
    table.Load(*file);
    EXPECT_EQ(table.Count(), 7);
    EXPECT_EQ(table.Buscar("count")->Tipo, TIPOVAR_GLOBAL);  // overwritten, still global
    EXPECT_EQ(table.Buscar("count")->Nombre, "COUNT");
    struct SExpected {
        const char* Name;
        const char* Text;
        int Value;
    };
    // Each loaded record has a text, and its integer is the text's leading number: "42abc" gives
    // 42, "abc" gives 0, "99999999999" clamps to INT_MAX, and "empty", saved as -1, comes back as
    // the text "-1".
    for (const SExpected& e : {SExpected{"count", "12", 12}, SExpected{"empty", "-1", -1},
                              SExpected{"mixed", "42abc", 42}, SExpected{"letters", "abc", 0},
                              SExpected{"negative", "-8", -8},
                              SExpected{"huge", "99999999999", INT_MAX}}) {
        ASSERT_TRUE(table.Buscar(e.Name) && table.Buscar(e.Name)->Texto) << e.Name;
        EXPECT_EQ(*table.Buscar(e.Name)->Texto, e.Text) << e.Name;
        EXPECT_EQ(table.Get(e.Name), e.Value) << e.Name;
    }
    EXPECT_TRUE(table.Is("untouched"));
    EXPECT_FALSE(table.Is("a"));
    EXPECT_FALSE(table.Is("a=b"));
}

// A VARIABLES section with an unterminated block, bytes outside ASCII, NUL bytes and a block line
// that begins with a form feed: saving the loaded table and loading the saved file gives the
// same table back.
TEST_F(VariablesFileTest, AFileLoadedTableSavesAndLoadsBackUnchanged) {
    // Raw file bytes, written unchanged and followed by the lines in extra.
    const unsigned char input[] = {
        0x5b, 0x56, 0x41, 0x52, 0x49, 0x41, 0x42, 0x4c, 0x45, 0x53, 0x5d, 0x0a, 0x92, 0xc2, 0xca, 0xf5,
        0x88, 0x90, 0x8d, 0x9b, 0x20, 0x3d, 0x20, 0x68, 0x65, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x0a,
        0x65, 0x73, 0x3d, 0x2a, 0x7b, 0x7b, 0x7b, 0x0a, 0x61, 0x5d, 0x0a, 0x9b, 0x65, 0x0a, 0x4c, 0x00,
        0x67, 0x3d, 0x2d, 0x33, 0x0a, 0x0a, 0x0a, 0x0a, 0x77, 0xcc, 0x0a, 0x72, 0x0a, 0x0c, 0x6f, 0x2a,
        0x0a};
    std::string extra = "\v\f\n\f 7\n";  // lines of the same block: one left empty, one " 7"
    std::string content((const char*)input, sizeof(input));
    {
        std::ofstream file(std::string(Mgr.DirBase) + "input.TRAMOVELA", std::ios::binary);
        file << content << extra;
    }
    CLstVariables first;
    // This file is read as a resource, not as a saved game.
    first.Load(CIniFile("input.TRAMOVELA", TIPO_RECURSO));
    ASSERT_TRUE(first.Is("es(5)"));
    EXPECT_EQ(*first.Buscar("es(5)")->Texto, "o*");
    EXPECT_FALSE(first.Is("es(6)"));  // nothing but a vertical tab and a form feed
    EXPECT_EQ(*first.Buscar("es(7)")->Texto, "7");

    CLstVariables second;
    // The reloaded records are compared with the originals by position: name, optional text and
    // value.
    second.Load(*SaveAndReopen(first));
    ASSERT_EQ(second.Count(), first.Count());
    for (int i = 0; i < first.Count(); i++) {
        const SVariable* a = first.GetVariable(i);
        const SVariable* b = second.GetVariable(i);
        EXPECT_EQ(a->Nombre, b->Nombre);
        EXPECT_EQ(a->Texto, b->Texto) << a->Nombre;
        EXPECT_EQ(a->Valor, b->Valor) << a->Nombre;
    }

    // A name that a key line would read without its leading form feed is not written.
    CLstVariables named;
    // The leading form feed would be lost on reading, so Save leaves this name out and the
    // reloaded table is empty.
    named.Set("\fname", 1);
    CLstVariables back;
    back.Load(*SaveAndReopen(named));
    EXPECT_EQ(back.Count(), 0);
}

}  // namespace
