#include "TextLayout.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Every character is 10 pixels wide.
int Measure(const char* text) { return 10 * (int)strlen(text); }

std::vector<std::string> Lines(CTextLayout& layout) {
    std::vector<std::string> lines;
    for (int i = 0; i < layout.NumLines(); i++) lines.push_back(layout.LineText(i));
    return lines;
}

TEST(TextLayout, BreaksAtBlanks) {
    struct Case {
        const char* text;
        int width;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"aaa bbb", 200, {"aaa bbb"}},
        {"", 50, {""}},                                  // an empty text is one empty line
        {"aaa bbb ccc", 75, {"aaa bbb", "ccc"}},         // the overflowing word moves down
        {"aaa bbb ccc", 70, {"aaa bbb", "ccc"}},         // exactly the box width still fits
        {"aa  bb cc", 60, {"aa  bb", "cc"}},             // two blanks stay two blanks
        {"abcdefghij kl", 50, {"abcdefghij", "kl"}},     // a word wider than the box stays whole
        {"  ab cd", 100, {"  ab cd"}},                   // leading blanks of the first line stay
        // A break inside a run of blanks comes at its last blank; the next line starts at its word.
        {"aaa bbb   ccc ddd", 75, {"aaa bbb  ", "ccc ddd"}},
        {"aaa bbb  ", 200, {"aaa bbb  "}},
    };
    CTextLayout layout;
    for (const Case& c : cases) {
        layout.Layout(c.text, c.width, Measure);
        EXPECT_EQ(Lines(layout), c.lines) << '"' << c.text << "\" in " << c.width;
        for (int i = 0; i < layout.NumLines(); i++)
            EXPECT_EQ(layout.LineWidth(i), Measure(layout.LineText(i))) << c.text;
    }
}

TEST(TextLayout, RevealAlignsTheLastLineAsTheCompleteText) {
    CTextLayout layout;
    layout.Layout("aaa bbb\x01" "aaa bbb ccc", 200, Measure);
    EXPECT_EQ(Lines(layout), std::vector<std::string>({"aaa bbb"}));
    EXPECT_EQ(layout.LineWidth(0), 110);

    layout.Layout("aaa bbb ccc\x01" "aaa bbb ccc ddd eee", 75, Measure);
    EXPECT_EQ(Lines(layout), std::vector<std::string>({"aaa bbb", "ccc"}));
    EXPECT_EQ(layout.LineWidth(0), 70);
    EXPECT_EQ(layout.LineWidth(1), 70);  // "ccc ddd" as it will stand

    // A tail shorter than the shown text keeps the measured width.
    layout.Layout("aaa bbb ccc\x01" "aaa", 75, Measure);
    EXPECT_EQ(layout.LineWidth(1), 30);
}

TEST(TextLayout, TextsBeyondTheOldBuffersAreLaidOutWhole) {
    // 2000 words make far more than 100 lines, and one line of 700 characters.
    std::string many;
    for (int i = 0; i < 2000; i++) many += "ab ";
    std::string longWord(700, 'x');
    CTextLayout layout;
    layout.Layout((longWord + " " + many).c_str(), 50, Measure);
    ASSERT_EQ(layout.NumLines(), 1 + 1000);
    EXPECT_EQ(std::string(layout.LineText(0)), longWord);
    EXPECT_EQ(std::string(layout.LineText(1000)), "ab ab");
}

}  // namespace
