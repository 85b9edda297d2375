/*
 * Exercises the general helpers: path joining and climbing, CString text operations and its
 * live-object count, the CLst pointer list with its hole mode, deep copies and index checks, and
 * the small text scanners for numbers, commands and file names. Most checks are tables of cases
 * run in a loop, with each input streamed into the failure message so that a failing row names
 * itself.
 */
#include "GeneralFuntions.h"
#include "PatternScan.h"

#include <gtest/gtest.h>

namespace {

TEST(ComposeFileName, JoinsAndClimbs) {
    struct Case { const char* path; const char* name; const char* expected; };
    // A leading slash or backslash in the name drops the folder. Each "../" removes one folder
    // part, so "x/y/z" + "../../w" gives "x/w". With nothing left to climb, "../" stays, as in ""
    // + "../f". A backslash also separates folder parts.
    const Case cases[] = {
        {"a/b", "img.png", "a/b/img.png"}, {"a/b/", "k", "a/b/k"},   {"", "k", "k"},
        {"a/b", "/menus/x", "menus/x"},    {"a/b", "\\x", "x"},       {"a/b", "../k", "a/k"},
        {"x/y/z", "../../w", "x/w"},       {"d", "../f", "f"},        {"", "../f", "../f"},
        {"a\\b", "../k", "a\\k"},          {"a\\", "k", "a\\k"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(ComposeFileName(c.path, c.name).c_str(), c.expected) << c.path << " + " << c.name;
    // An empty extension still adds its dot.
    EXPECT_STREQ(ComposeFileName("dir", "name", "").c_str(), "dir/name.");
    // A null folder acts like an empty one, and the joined text is heap memory that the caller
    // releases with free.
    char* joined = StrDupComposeFileName(nullptr, "k");
    EXPECT_STREQ(joined, "k");
    free(joined);
}

TEST(CString, PathExtensionAndBlanks) {
    // GetPath returns the text before the last slash or backslash. It returns the whole text when
    // there is no separator, and an empty string when the only separator is the first character.
    EXPECT_STREQ(CString("file.txt").GetPath().c_str(), "file.txt");
    EXPECT_STREQ(CString("a/b\\k").GetPath().c_str(), "a/b");
    EXPECT_STREQ(CString("/x").GetPath().c_str(), "");
    // GetExtension takes what follows the last dot, but only when no separator comes after that
    // dot.
    EXPECT_STREQ(CString("x.tar.gz").GetExtension().c_str(), "gz");
    EXPECT_STREQ(CString("a.b/k").GetExtension().c_str(), "");
    EXPECT_STREQ(CString("noext").GetExtension().c_str(), "");
    CString s("a b\tc ");
    // Only spaces are removed; the tab stays.
    s.BorraEspacios();
    EXPECT_STREQ(s.c_str(), "ab\tc");
}

TEST(CString, CompareCatAndSelfAssignment) {
    // Comparisons ignore case and yield the int values 1 or 0.
    EXPECT_EQ(CString("ABC") == CString("abc"), 1);
    EXPECT_EQ(CString("ABC") != CString("abc"), 0);
    EXPECT_EQ(CString("ABC") == "abd", 0);
    CString s;
    // Appending a NUL character leaves the text as it was.
    s.Cat('x').Cat('\0');
    EXPECT_STREQ(s.c_str(), "x");
    // Appending a string to itself doubles it: "x" becomes "xx", then "xxxx".
    s.Cat(s).Cat(s);
    EXPECT_STREQ(s.c_str(), "xxxx");
    // Self-assignment must keep the text, both whole and from a pointer into its own buffer; one
    // past the start leaves three of the four characters.
    s = s;
    s = s.c_str() + 1;  // assignment from inside its own buffer
    EXPECT_STREQ(s.c_str(), "xxx");
    EXPECT_STREQ((CString("a") + CString("b")).c_str(), "ab");
    // Once a plain CString and a copy-constructed one leave their block, NumEnMemoria must be back
    // at its earlier value.
    int alive = CString::NumEnMemoria;
    { CString t("t"), u(t); }
    EXPECT_EQ(CString::NumEnMemoria, alive);
}

TEST(CLst, HoleModeKeepsIndexes) {
    // With both flags set, Delete leaves a hole: Count stays 3, Is reports slot 1 empty, and the
    // next Add fills that hole. Deleting the last slot drops Count to 2, so index 2 and -1 are
    // then out of range.
    CLst<int> list(true, true);
    for (int i = 0; i < 3; i++) list.Add(new int(i));
    EXPECT_TRUE(list.Delete(1));
    EXPECT_EQ(list.Count, 3);
    EXPECT_FALSE(list.Is(1));
    EXPECT_EQ(list.Add(new int(9)), 1);
    EXPECT_TRUE(list.Delete(2));
    EXPECT_EQ(list.Count, 2);
    EXPECT_FALSE(list.Delete(2));
    EXPECT_FALSE(list.Delete(-1));
}

TEST(CLst, DeleteShiftsAndSetGrows) {
    // With the default flags, Delete shifts the later elements down.
    CLst<CString> list;
    list.Add(new CString("a"));
    list.Add(new CString("b"));
    list.Add(new CString("c"));
    EXPECT_TRUE(list.Delete(0));
    EXPECT_EQ(list.Count, 2);
    EXPECT_STREQ(list[0].c_str(), "b");
    EXPECT_STREQ(list[1].c_str(), "c");

    CLst<CString> grown;
    // Set past the end grows the list to index + 1, so index 4 gives Count 5, and the skipped
    // slots read as empty CStrings. Set on a used slot replaces its value.
    grown.Set(4, new CString("e"));
    EXPECT_EQ(grown.Count, 5);
    EXPECT_TRUE(grown[0].IsEmpty());
    EXPECT_STREQ(grown[4].c_str(), "e");
    grown.Set(4, new CString("f"));
    EXPECT_STREQ(grown[4].c_str(), "f");
}

TEST(CLst, CopiesAreDeepAndHolesStayHoles) {
    CLst<CString> source(true, true);
    source.Add(new CString("a"));
    source.Add(new CString("b"));
    source.Add(new CString("c"));
    source.Delete(1);
    // The copy holds its own elements: clearing the source leaves "a" and "c" readable, and the
    // hole at 1 is copied as a hole.
    CLst<CString> copy(source);
    source.Clear();
    ASSERT_EQ(copy.Count, 3);
    EXPECT_STREQ(copy[0].c_str(), "a");
    EXPECT_FALSE(copy.Is(1));
    EXPECT_STREQ(copy[2].c_str(), "c");
    // Self-assignment keeps all three slots.
    copy = copy;
    EXPECT_EQ(copy.Count, 3);

    CString shared("s");
    // With both flags clear, the list holds the caller's object itself.
    CLst<CString> refs(false, false);
    refs.Add(&shared);
    CLst<CString> owning;
    owning = refs;  // the target's flag decides: a deep copy
    EXPECT_NE(&owning[0], &shared);
    refs.Clear();  // deletes nothing
    EXPECT_STREQ(shared.c_str(), "s");
}

TEST(CLst, SortOnOneElementCallsNoComparison) {
    // Static so that the captureless lambda can reach it while still converting to a plain
    // function pointer.
    static int calls = 0;
    CLst<int> list;
    list.Add(new int(1));
    list.sort([](const int* const*, const int* const*) { return ++calls, 0; });
    EXPECT_EQ(calls, 0);
}

TEST(CLstDeath, IndexIsChecked) {
    CLst<int> list;
    list.Add(new int(1));
    // An index equal to Count fails an assertion whose message contains "i < Count". Set on a list
    // built with both flags clear fails one that names IndDestruir.
    EXPECT_DEATH(list[1], "i < Count");
    CLst<int> refs(false, false);
    EXPECT_DEATH(refs.Set(0, nullptr), "IndDestruir");
}

TEST(ScanInt, ReadsLikePercentI) {
    struct Case { const char* text; bool ok; long long value; size_t end; };
    // ScanInt follows %i: leading blanks, an optional sign, 0x for hexadecimal and a leading 0 for
    // octal. So "010" reads as 8, while "0x" and "09" read only the 0 and stop at 1. Values beyond
    // int are clamped to INT_MAX or INT_MIN, yet the position still passes every digit, reaching
    // 11 for "99999999999".
    const Case cases[] = {
        {"42", true, 42, 2},       {"  -7,", true, -7, 4},         {"0x1F", true, 31, 4},
        {"010", true, 8, 3},       {"0", true, 0, 1},              {"0x", true, 0, 1},
        {"09", true, 0, 1},        {"abc", false, 0, 0},           {"", false, 0, 0},
        {"99999999999", true, 2147483647, 11}, {"-99999999999", true, -2147483648LL, 12},
    };
    for (const Case& c : cases) {
        size_t pos = 0;
        long long value = 0;
        EXPECT_EQ(ScanInt(c.text, pos, value), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(value, c.value) << c.text;
            EXPECT_EQ(pos, c.end) << c.text;
        }
    }
}

// Only a number that %i stops reading inside a word is pointed out: signs, hexadecimal, lists
// and a missing last number are clean.
TEST(NumberCutShort, FindsTheNumberWithALetterInIt) {
    struct Case { const char* text; const char* word; int value; };
    // Text is the word holding the cut-short number and Value is what %i read from it: "34O" gives
    // 34, "-3.5" gives -3, and "089" gives 0, since octal stops at the 8. An empty Text means
    // nothing was found.
    const Case cases[] = {
        {"(34O,300,20)", "34O", 34}, {"(200,4x0,0)", "4x0", 4}, {"( 1 , -3.5 )", "-3.5", -3},
        {"(089,1)", "089", 0},       {"(10,20)", "", 0},        {"(-5, 0x1F, +7)", "", 0},
        {"walk02,x12", "", 0},       {"", "", 0},
    };
    for (const Case& c : cases) {
        SScanField number = NumberCutShort(c.text);
        EXPECT_EQ(number.Text, c.word) << c.text;
        if (*c.word) {
            EXPECT_EQ(number.Value, c.value) << c.text;
        }
    }
}

TEST(SplitCommand, VerbAndArguments) {
    // The verb is the text before the first slash, and Args is everything after it, later slashes
    // included; Is compares the verb ignoring case.
    SCommand c = SplitCommand("Set/Visible=true");
    EXPECT_TRUE(c.Is("set"));
    EXPECT_EQ(c.Args, "Visible=true");
    c = SplitCommand("goto/1,2,-1/x");
    EXPECT_EQ(c.Verb, "goto");
    EXPECT_EQ(c.Args, "1,2,-1/x");
    c = SplitCommand("Abort");
    EXPECT_EQ(c.Verb, "Abort");
    EXPECT_EQ(c.Args, "");
    // A bare name has no separator, is not empty or ".", and contains no ".." anywhere.
    EXPECT_TRUE(IsBareFileName("slot1.sav"));
    for (const char* bad : {"", ".", "a/b", "a\\b", "..", "x..y", "a.sav..tmp"})
        EXPECT_FALSE(IsBareFileName(bad)) << bad;
}

}  // namespace
