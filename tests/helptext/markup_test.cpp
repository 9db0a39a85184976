// Marked-up texts: splitting into coded lines, the measures of the help and banner rules, the
// copy of one line, and the two texts the program carries.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "helptext/markup.h"
#include "platform/session/session.h"
#include "platform/window/resources.h"
#include "platform/window/window.h"
#include "resources/ids.h"
#include "resources/resources.h"
#include "viewer/paint.h"

namespace {

constexpr uint16_t kTestId = 77;
// Differs from the character width of 8 on purpose in its effect: the key column lies at 10 * 9 =
// 90, which cannot be mistaken for ten characters, 80.
constexpr int16_t kEm = 9;

class MarkupTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(pm::window_system_start_for_tests());
        // With each character 8 wide, a measure divided by 8 gives the number of bytes that were
        // counted.
        for (int32_t& w : widths_) w = 8;
        markup_ = std::make_unique<MarkupText>();
        *markup_ = MarkupText{};
    }
    void TearDown() override { pm::window_system_end(); }

    // The bytes live in a block of exactly their size, so a read past the end is caught.
    MarkupText& Load(const std::string& bytes, MeasureRule rule) {
        data_ = std::make_unique<char[]>(bytes.size() ? bytes.size() : 1);
        std::memcpy(data_.get(), bytes.data(), bytes.size());
        // The bytes are held by a member, so they outlive this call and are still there when a
        // test copies lines later.
        pm::register_user_resource(RT_TEXT, kTestId, data_.get(), bytes.size());
        // A text that is already loaded is kept by LoadMarkupText, so without the release a second
        // Load in one test would go on showing the first text.
        ReleaseMarkupText(*markup_);
        EXPECT_EQ(LoadMarkupText(*markup_, kTestId, rule, widths_, kEm), 1);
        return *markup_;
    }
    // Lines are numbered from 0 here. The buffer has the size the copy is meant for, and the
    // result ends with a zero, as the conversion to a string needs.
    std::string Line(uint16_t i) {
        char buffer[kMarkupLineSize];
        CopyMarkupLine(*markup_, i, buffer);
        return buffer;
    }

    int32_t widths_[256];
    std::unique_ptr<char[]> data_;
    std::unique_ptr<MarkupText> markup_;
};

// One text with the rule to measure it by, and the line count and widest measure expected. The
// name is printed when a check fails.
struct MeasureCase {
    const char* name;
    std::string bytes;
    MeasureRule rule;
    uint16_t lines;
    int32_t widest;
};

TEST_F(MarkupTest, LinesAndWidestMeasure) {
    // The code letter counts as a character. Under the help rule LAbc is 4 * 8 = 32 as the first
    // line and 6 * 8 = 48 as a later one; the banner rule counts one byte less, 24 and 40. A key
    // row is measured from its column: Go, CR, LF and the byte after them give 90 + 5 * 8 = 130. A
    // last line without a CR is not counted.
    const MeasureCase cases[] = {
        // The count runs on from the CR before, so a later line takes in its CR and LF.
        {"help, first line", "LAbc\r\n", MeasureRule::Help, 1, 32},
        {"help, later line", "L\r\nLAbc\r\n", MeasureRule::Help, 2, 48},
        {"help, key row from its column", "L\r\nKF1\tGo\r\nL\r\n", MeasureRule::Help, 3, 130},
        {"help, key row as the first line", "KF1\tGo\r\n", MeasureRule::Help, 1, 90 + 24},
        {"help, key row without a TAB", "L\r\nKF1\r\n", MeasureRule::Help, 2, 40},
        {"banner, first line one byte short", "LAbc\r\n", MeasureRule::Banner, 1, 24},
        {"banner, later line with its CR", "L\r\nLAbc\r\n", MeasureRule::Banner, 2, 40},
        {"banner, an empty first line", "\r\n", MeasureRule::Banner, 1, 0},
        {"help, an empty first line", "\r\n", MeasureRule::Help, 1, 0},
        {"no CR after the last line", "LAbc\r\nLxyzw", MeasureRule::Help, 1, 32},
        {"no CR at all", "LAbc", MeasureRule::Help, 0, 0},
        {"a zero byte ends the measure", std::string("LA\0bc\r\n", 7), MeasureRule::Help, 1, 16},
        {"nothing", "", MeasureRule::Help, 0, 0},
    };
    for (const MeasureCase& c : cases) {
        MarkupText& m = Load(c.bytes, c.rule);
        EXPECT_EQ(m.lineCount, c.lines) << c.name;
        EXPECT_EQ(m.widest, c.widest) << c.name;
    }
}

TEST_F(MarkupTest, AKeyRowAtTheEndIsMeasuredInsideTheText) {
    // The rule would take in the byte after the last LF; the text ends there.
    MarkupText& m = Load("L\r\nKF1\tGo\r\n", MeasureRule::Help);
    ASSERT_EQ(m.lineCount, 2);
    // Four bytes, Go with its CR and LF, give 122. The same row followed by another line measures
    // 130 in the cases above.
    EXPECT_EQ(m.widest, 90 + 8 * 4);
}

TEST_F(MarkupTest, CopiesOneLineWithoutItsCr) {
    // Code letters, TABs and trailing blanks are part of the copy; only the line end is dropped.
    // An empty line and a line past the end both come back as an empty string.
    Load("TTitle\r\n\r\nK F1\tHelp\r\n\tText  \r\n", MeasureRule::Help);
    EXPECT_EQ(Line(0), "TTitle");
    EXPECT_EQ(Line(1), "");
    EXPECT_EQ(Line(2), "K F1\tHelp");
    EXPECT_EQ(Line(3), "\tText  ");
    EXPECT_EQ(Line(4), "") << "a line the text does not have";
}

TEST_F(MarkupTest, LongLinesAreCutAtTheCount) {
    // 300 bytes and the line end, 302 in all. The first line is cut at 255 and two bytes are
    // passed over as if they were CR and LF, so the second line has the remaining 45: 43 letters
    // and the real line end.
    std::string first = "L" + std::string(299, 'a') + "\r\n";
    MarkupText& m = Load(first, MeasureRule::Help);
    ASSERT_EQ(m.lineCount, 2);
    EXPECT_EQ(Line(0), "L" + std::string(254, 'a')) << "255 counted bytes";
    EXPECT_EQ(m.lineStarts[1] - m.text, 257) << "the next line starts two bytes on";
    EXPECT_EQ(m.widest, 255 * 8);
}

TEST_F(MarkupTest, ACutLineAtTheEndIsCopiedInsideTheText) {
    // A later line is cut after 253 of its bytes; the text ends one byte later.
    std::string bytes = "L\r\nL" + std::string(253, 'b');
    MarkupText& m = Load(bytes, MeasureRule::Help);
    ASSERT_EQ(m.lineCount, 2);
    // All 254 bytes of the line are expected, including the one after the cut, and nothing from
    // beyond the end of the block.
    EXPECT_EQ(Line(1), "L" + std::string(253, 'b'));
}

TEST_F(MarkupTest, LinesBeyondTheLimitAreNotRecorded) {
    std::string bytes;
    // The 50 lines past the limit are the wide ones: at 7 * 8 = 56 they would raise the measure if
    // they were counted. The recorded ones give 24, an L with its CR and LF.
    for (int i = 0; i < kMarkupMaxLines + 50; ++i) bytes += i < kMarkupMaxLines ? "L\r\n" : "LWide\r\n";
    MarkupText& m = Load(bytes, MeasureRule::Help);
    EXPECT_EQ(m.lineCount, kMarkupMaxLines);
    EXPECT_EQ(m.widest, 3 * 8) << "the lines not recorded take no part in the measure";
}

TEST_F(MarkupTest, ALoadedTextStaysUntilItIsReleased) {
    MarkupText& m = Load("LAbc\r\n", MeasureRule::Help);
    std::string other = "L\r\nL\r\n";
    pm::register_user_resource(RT_TEXT, kTestId, other.data(), other.size());
    // Loading again succeeds but keeps the text it has, one line and a width of 32, although the
    // resource now has two lines. The new content is read after the release.
    EXPECT_EQ(LoadMarkupText(m, kTestId, MeasureRule::Help, widths_, kEm), 1);
    EXPECT_EQ(m.lineCount, 1);
    EXPECT_EQ(m.widest, 32);
    ReleaseMarkupText(m);
    EXPECT_EQ(m.text, nullptr);
    EXPECT_EQ(m.lineCount, 0);
    EXPECT_EQ(LoadMarkupText(m, kTestId, MeasureRule::Help, widths_, kEm), 1);
    EXPECT_EQ(m.lineCount, 2);
}

TEST_F(MarkupTest, AMissingResourceLeavesTheTextEmpty) {
    MarkupText m{};
    // A failed load reports 0 and leaves the text pointer null. Copying from such a text must
    // still end the buffer properly.
    EXPECT_EQ(LoadMarkupText(m, 999, MeasureRule::Help, widths_, kEm), 0);
    EXPECT_EQ(m.text, nullptr);
    char buffer[kMarkupLineSize];
    CopyMarkupLine(m, 0, buffer);
    EXPECT_STREQ(buffer, "");
}

TEST(TextWidthTest, StopsAtTheCountAndAtAZeroByte) {
    int32_t widths[256];
    // Neighbouring characters get different widths and none is 0, so a wrong index or a missed
    // character changes the sum: a is 7 and b is 1.
    for (int i = 0; i < 256; ++i) widths[i] = i % 7 + 1;
    EXPECT_EQ(TextWidth("abc", 0, widths), 0);
    EXPECT_EQ(TextWidth("\0bc", 3, widths), 0);
    EXPECT_EQ(TextWidth("ab\0c", 4, widths), widths['a'] + widths['b']);
    // The byte must be used as the index 255, not as -1, which a signed char would give. Its width
    // is 255 % 7 + 1 = 4.
    EXPECT_EQ(TextWidth("\xFF", 1, widths), widths[255]);
}

// The program's two texts.
class ProgramTextsTest : public MarkupTest {
protected:
    void SetUp() override {
        MarkupTest::SetUp();
        // Registered after the base class has started the window system, so that both texts can be
        // found by their ids.
        RegisterResources();
    }
    MarkupText& LoadProgramText(uint16_t id, MeasureRule rule) {
        ReleaseMarkupText(*markup_);
        EXPECT_EQ(LoadMarkupText(*markup_, id, rule, widths_, kEm), 1);
        return *markup_;
    }
};

TEST_F(ProgramTextsTest, TheHelpTextHasItsSectionsAndKeys) {
    MarkupText& m = LoadProgramText(ID_HELPTEXT, MeasureRule::Help);
    ASSERT_EQ(m.lineCount, 125);
    size_t size = 0;
    const char* bytes = static_cast<const char*>(pm::find_user_resource(RT_TEXT, ID_HELPTEXT, &size));
    ASSERT_GE(size, 4u);
    EXPECT_EQ(std::string(bytes + size - 4, 4), "\r\n\r\n") << "ends with two CR LF pairs";
    // Line numbers count from 1 in this table and from 0 in Line, hence the - 1 in the loop.
    struct { uint16_t line; const char* text; } expected[] = {
        {7, ""}, {10, "B"}, {11, "TFILE MENU"}, {12, "SOpen..."}, {16, "SClear"},
        {25, "SFileInfo"}, {28, "SAbout"}, {31, "B"}, {32, "TOPTIONS MENU"}, {33, "SFont..."},
        {37, "STabs..."}, {40, "SLine Numbers"}, {45, "SASCII Display"}, {53, "S7 Bit Display"},
        {63, "SHex Display"}, {72, "SSave..."}, {77, "B"}, {78, "TSEARCH MENU"},
        {79, "SFind... (F7)"}, {92, "SNext (F8)"}, {95, "SReverse (F9)"}, {99, "B"},
        {100, "TEXIT MENU"}, {101, "SExit Pagrel"}, {103, "SResume"}, {106, "B"},
        {107, "TSPECIAL KEYS"}, {112, "B"}, {125, ""},
    };
    for (const auto& e : expected) EXPECT_EQ(Line(e.line - 1), e.text) << "line " << e.line;
    const char* keys[] = {"F1", "F7", "F8", "F9", nullptr, "RightArrow", "LeftArrow", "UpArrow",
                          "DownArrow", "PgUp", "PgDown", "CtrlPgUp", "CtrlPgDown", "Home", "End",
                          "Ctrl/Home", "Ctrl/End"};
    for (uint16_t i = 0; i < 17; ++i) {
        if (!keys[i]) continue;
        std::string line = Line(107 + i);
        EXPECT_EQ(line.substr(0, line.find('\t')), std::string("K") + keys[i]) << 108 + i;
        EXPECT_GT(line.size(), line.find('\t') + 1) << "a description follows the key";
    }
    for (uint16_t i = 0; i < m.lineCount; ++i) {
        std::string line = Line(i);
        EXPECT_LE(line.size(), 36u) << "line " << i + 1;
        char code = line.empty() ? 0 : line[0];
        // The zero of an empty line is tested first, as strchr would also find it, at the end of
        // the list.
        bool known = code == 0 || std::strchr("LTSKB\t", code) != nullptr;
        EXPECT_TRUE(known) << "line " << i + 1;
        if (i >= 12 && i < 105 && code == '\t') {
            EXPECT_GT(line.size(), 1u) << "line " << i + 1;
        }
    }
}

TEST_F(ProgramTextsTest, TheBannerTextHasItsTitleAndDescription) {
    MarkupText& m = LoadProgramText(ID_BANNERTEXT, MeasureRule::Banner);
    ASSERT_EQ(m.lineCount, 20);
    EXPECT_EQ(Line(0), "TPAGREL");
    // One code letter for each of the 20 lines, in order; adding or moving a line in the text
    // means changing this string too.
    const char codes[] = "TCCCBLLBLLLLLBCCCBLL";
    for (uint16_t i = 0; i < 20; ++i) EXPECT_EQ(Line(i)[0], codes[i]) << "line " << i + 1;
    // Both lengths include the code letter in front.
    EXPECT_EQ(Line(5).size(), 86u);
    EXPECT_EQ(Line(6).size(), 87u);
    EXPECT_NE(Line(6).find("first 64KB"), std::string::npos);
    size_t size = 0;
    const char* bytes = static_cast<const char*>(pm::find_user_resource(RT_TEXT, ID_BANNERTEXT, &size));
    // A single line end closes this text, so its last line is one with a code, not an empty one as
    // in the help text.
    EXPECT_EQ(std::string(bytes + size - 2, 2), "\r\n");
}

}  // namespace
