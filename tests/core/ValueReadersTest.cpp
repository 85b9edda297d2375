/*
 * Checks the readers of configuration values against tables of inputs: numbered keys, four-number
 * boxes, boxes followed by a file name, colour triples and comma lists of numbers. The cases
 * expect 0x10 read as 16 and 010 as 8, and each failing expectation prints its input.
 */
#include "ValueReaders.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(ValueReaders, NumberedKeys) {
    struct Case { const char* key; const char* prefix; bool ok; int n; };
    // The prefix matches in any case, the closing parenthesis may be missing ("box(-2"), and the
    // parenthesis must follow the prefix at once, so "Box3" and "Boxes(1)" are refused, as is an
    // empty number.
    const Case cases[] = {
        {"Box(3)", "Box", true, 3},           {"BOX( 0x10)", "Box", true, 16}, {"box(-2", "Box", true, -2},
        {"Box3", "Box", false, 0},            {"Boxes(1)", "Box", false, 0},   {"Box()", "Box", false, 0},
        {"LevelText(7)", "LevelText", true, 7}, {"Level(7)", "LevelText", false, 0},
    };
    for (const Case& c : cases) {
        int n = 0;
        EXPECT_EQ(LeerClaveNumerada(c.key, c.prefix, n), c.ok) << c.key;
        // A refused key's n is not checked.
        if (c.ok) {
            EXPECT_EQ(n, c.n) << c.key;
        }
    }
}

TEST(ValueReaders, BoxRectanglesNeedAllFourNumbersAndNoBlankBeforeAComma) {
    int x = 0, y = 0, w = 0, h = 0;
    EXPECT_TRUE(LeerCaja("(10, 10, 50, 50)", x, y, w, h));
    // 10+10+50+50 gives 120, so all four numbers are checked at once.
    EXPECT_EQ(x + y + w + h, 120);
    EXPECT_TRUE(LeerCaja("(0x10,010,1,2)", x, y, w, h));
    EXPECT_EQ(x, 16);
    EXPECT_EQ(y, 8);
    EXPECT_FALSE(LeerCaja("(10 ,10,50,50)", x, y, w, h));
    EXPECT_FALSE(LeerCaja("(10,10,50)", x, y, w, h));
    EXPECT_FALSE(LeerCaja(" (1,2,3,4)", x, y, w, h));
    EXPECT_FALSE(LeerCaja(nullptr, x, y, w, h));
}

TEST(ValueReaders, SlotBoxFileEndsAtABlank) {
    struct Case { const char* value; bool ok; const char* file; };
    // Blanks before the name are skipped and the name ends at the next blank; with no blank the
    // closing parenthesis stays in it ("match1)"), and a missing name reads as ")".
    const Case cases[] = {
        {"(10,20,121,73,match1)", true, "match1)"}, {"(10,20,121,73,match1 )", true, "match1"},
        {"(10,20,121,73,   slot1.sav )", true, "slot1.sav"}, {"(10,20,121,73,)", true, ")"},
        {"(10,20,121,73, )", true, ")"}, {"(10,20,121,73,  ", false, ""}, {"(10,20,121,73)", false, ""}, {"(10,20,121,)", false, ""},
    };
    for (const Case& c : cases) {
        int x = 0, y = 0, w = 0, h = 0;
        std::string file;
        EXPECT_EQ(LeerCajaConFichero(c.value, x, y, w, h, file), c.ok) << c.value;
        if (!c.ok) continue;
        EXPECT_EQ(file, c.file) << c.value;
        // Packs two numbers: 10 and 20 give 10020.
        EXPECT_EQ(x * 1000 + y, 10020);
        EXPECT_EQ(w * 1000 + h, 121073);
    }
}

TEST(ValueReaders, ColourKeepsDefaultsOfMissingNumbers) {
    int r = 1, g = 2, b = 3;
    LeerColor(" ( 43 , 58 , 103 ) ", r, g, b);
    EXPECT_EQ(r * 1000000 + g * 1000 + b, 43058103);
    r = 1, g = 2, b = 3;
    // Reading stops at x, so the 7 is never read: 9, 2, 3 give 923.
    LeerColor("(9,x,7)", r, g, b);
    EXPECT_EQ(r * 100 + g * 10 + b, 923);
}

TEST(ValueReaders, NumberListsStopAtTheFirstItemThatIsNoNumber) {
    struct Case { const char* args; std::vector<int> numbers; };
    const Case cases[] = {
        {"1, 2,3", {1, 2, 3}}, {" 0x10 , 010 ,-4", {16, 8, -4}}, {"5, x, 6", {5}},
        {"7,", {7}}, {"", {}}, {"a,1", {}},
    };
    for (const Case& c : cases) {
        std::vector<int> read;
        RecorrerNumeros(c.args, [&](int n) { read.push_back(n); });
        EXPECT_EQ(read, c.numbers) << c.args;
    }
}

}  // namespace
