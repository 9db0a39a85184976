#include "platform/controls/word_break.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Every character 1 pixel wide, so widths read as character counts.
struct UnitWidths {
    int32_t w[256];
    UnitWidths() {
        for (int32_t& x : w) x = 1;
    }
};

std::vector<std::string> Lines(const std::string& text, int32_t width) {
    static const UnitWidths widths;
    std::vector<std::string> out;
    for (const pm::TextLine& l :
         pm::break_lines(text.data(), static_cast<int32_t>(text.size()), width, widths.w)) {
        out.push_back(text.substr(static_cast<size_t>(l.start), static_cast<size_t>(l.length)));
    }
    return out;
}

struct BreakCase {
    const char* text;
    int32_t width;
    std::vector<std::string> lines;
};

TEST(WordBreak, BreaksAtSpacesAndInsideWordsTooWide) {
    const BreakCase cases[] = {
        {"", 10, {}},
        {"short", 10, {"short"}},
        {"exactly ten", 11, {"exactly ten"}},
        {"one two three", 7, {"one two", "three"}},
        {"one two three", 6, {"one", "two", "three"}},
        // the spaces at a break are dropped, however many
        {"aa    bb", 3, {"aa", "bb"}},
        // a word wider than the line is cut where it stops fitting
        {"abcdefghij", 4, {"abcd", "efgh", "ij"}},
        {"ab abcdefgh", 4, {"ab", "abcd", "efgh"}},
        // a forced break keeps the spaces that start the next line
        {"a\n  b", 10, {"a", "  b"}},
        {"a\n\nb", 10, {"a", "", "b"}},
        // a width that holds nothing still makes progress, one character a line
        {"abc", 0, {"a", "b", "c"}},
    };
    for (const BreakCase& c : cases) {
        EXPECT_EQ(Lines(c.text, c.width), c.lines) << '"' << c.text << "\" width " << c.width;
    }
}

TEST(WordBreak, UsesTheCharacterWidths) {
    int32_t w[256];
    for (int32_t& x : w) x = 2;
    w[static_cast<uint8_t>('i')] = 1;
    // "iiii ab" : "iiii" is 4 wide, " " 2, "ab" 4 -> 10; a width of 9 breaks after the space
    std::string text = "iiii ab";
    auto lines = pm::break_lines(text.data(), 7, 9, w);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].length, 4);
    EXPECT_EQ(lines[1].start, 5);
}

}  // namespace
