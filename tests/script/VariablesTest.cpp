#include "Variables.h"

#include <climits>
#include <gtest/gtest.h>

TEST(Variables, NamesIgnoreCaseAndKeepFirstSpelling) {
    CLstVariables table;
    table.Set("Score", 1);
    table.Set("SCORE", 2);
    ASSERT_EQ(table.Count(), 1);
    EXPECT_EQ(table.Buscar("score")->Nombre, "Score");
    EXPECT_EQ(table.Get("sCoRe"), 2);
    EXPECT_TRUE(table.Is("score"));
}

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
    EXPECT_EQ(table.Get("word"), -1);
    EXPECT_STREQ(table.GetString("word"), "abc");
    EXPECT_EQ(table.Inc("word", 1), 0);  // -1 + 1, and the text is gone
    EXPECT_STREQ(table.GetString("word"), "0");
    EXPECT_FALSE(table.Buscar("word")->Texto.has_value());

    table.Set("empty", "");
    EXPECT_STREQ(table.GetString("empty"), "");  // the empty text is a text
    EXPECT_TRUE(table.Buscar("empty")->Texto.has_value());

    table.Set("number", -42);
    EXPECT_STREQ(table.GetString("number"), "-42");
}

TEST(Variables, IncClampsTo32Bits) {
    CLstVariables table;
    table.Set("high", INT_MAX);
    table.Set("low", INT_MIN);
    EXPECT_EQ(table.Inc("high", 1), INT_MAX);
    EXPECT_EQ(table.Inc("low", -1), INT_MIN);
}

TEST(Variables, ClearKeepsGlobalsAndDeleteKeepsOrder) {
    CLstVariables table;
    table.Set("a", 1);
    table.Add("g", -1, nullptr, TIPOVAR_GLOBAL);
    table.Set("b", 2);
    table.Add("G", 5, "five", TIPOVAR_LOCAL);  // an existing variable keeps its kind
    table.Set("c", 3);
    table.Delete("b");
    ASSERT_EQ(table.Count(), 3);
    table.Clear();
    ASSERT_EQ(table.Count(), 1);
    EXPECT_EQ(table.Buscar("g")->Tipo, TIPOVAR_GLOBAL);
    EXPECT_STREQ(table.GetString("g"), "five");
}
