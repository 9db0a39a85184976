#include "viewer/formatter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/settings.h"
#include "document/document.h"
#include "platform/base/text.h"
#include "tests/support/document_fixture.h"

namespace {

struct Row {
    std::string text;
    uint16_t result;
    uint16_t column;
    uint16_t count;
};

// Formats a row into a buffer filled with a marker, and checks that nothing behind the text's
// NUL was written.
Row Format(uint16_t index) {
    char buffer[300];
    std::memset(buffer, '#', sizeof buffer);
    Row row{};
    row.column = 0xEEEE;
    row.count = 0xEEEE;
    row.result = FormatRow(index, buffer, &row.column, &row.count);
    const size_t length = strnlen(buffer, kRowTextSize);
    EXPECT_LT(length, static_cast<size_t>(kRowTextSize)) << "row text not terminated";
    for (size_t i = length + 1; i < sizeof buffer; ++i) {
        if (buffer[i] != '#') {
            ADD_FAILURE() << "byte " << i << " behind the row text was written";
            break;
        }
    }
    row.text.assign(buffer, length);
    return row;
}

std::string Hex(const std::string& offset, const std::string& digits, const std::string& chars) {
    return offset + digits + chars;
}

// 13 characters of text, CR, LF, TAB, X; lines start at 0 and 15; "World" is the match.
constexpr char kHello[] = "Hello, World!\r\n\tX";

class FormatterTest : public DocumentTest {
  protected:
    void LoadHello() {
        LoadTestDocument(std::string_view(kHello, 17));
        SetTestMatch(7, 5);
    }
    void Mode(uint16_t mode) { g_options.displayMode = mode; }
};

struct HelloCase {
    const char* name;
    uint16_t mode;
    uint8_t lineNumbers;
    uint16_t row;
    std::string text;
    uint16_t result, column, count;
};

// ctest names a case by its name, not by a dump of its bytes.
void PrintTo(const HelloCase& c, std::ostream* out) { *out << c.name; }

class HelloRows : public FormatterTest, public ::testing::WithParamInterface<HelloCase> {};

TEST_P(HelloRows, GiveTheirTextAndMatch) {
    const HelloCase& c = GetParam();
    LoadHello();
    ASSERT_EQ(g_document.lineCount, 2);
    ASSERT_EQ(g_document.endPosition - g_document.buffer, 17);
    Mode(c.mode);
    g_options.lineNumbers = c.lineNumbers;
    const Row row = Format(c.row);
    EXPECT_EQ(row.text, c.text);
    EXPECT_EQ(row.result, c.result);
    EXPECT_EQ(row.column, c.column);
    EXPECT_EQ(row.count, c.count);
}

INSTANTIATE_TEST_SUITE_P(
    Table, HelloRows,
    ::testing::Values(
        HelloCase{"HexRow0", DM_HEX, 0, 0,
                  Hex("0000:0000", "48656C6C6F2C20576F726C64210D0A09", "Hello, World!..."), 1, 48,
                  5},
        HelloCase{"HexRow1", DM_HEX, 0, 1,
                  Hex("0000:0010", "58" + std::string(30, '0'), "X" + std::string(15, '.')), 0, 0,
                  0},
        HelloCase{"TextNumberedLine0", DM_ASCII, 1, 0, "     1\tHello, World!", 1, 14, 5},
        HelloCase{"TextNumberedLine1", DM_ASCII, 1, 1, "     2\t\tX", 0, 0, 0},
        HelloCase{"TextShowCr", DM_ASCII | DM_SHOWCR, 0, 0, "Hello, World!\r", 1, 7, 5},
        // Line numbers are never shown in hex display, 7 Bit does nothing there.
        HelloCase{"HexIgnoresNumbersAndSevenBit", DM_HEX | DM_SEVENBIT, 1, 0,
                  Hex("0000:0000", "48656C6C6F2C20576F726C64210D0A09", "Hello, World!..."), 1, 48,
                  5},
        HelloCase{"TextPlain", DM_ASCII, 0, 0, "Hello, World!", 1, 7, 5}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FormatterTest, CharacterFilterInTextAndSevenBit) {
    const std::string line = "\x41\xC1\xB3\xDA\xDB\xB2\x7F\x8D\x09\x20\x7E";
    LoadTestDocument(line);
    EXPECT_EQ(Format(0).text, "\x41\xC1\xB3\xDA    \t \x7E");
    Mode(DM_ASCII | DM_SEVENBIT);
    EXPECT_EQ(Format(0).text, "\x41\x41\x33\x5A\x5B\x32  \t \x7E");
}

TEST_F(FormatterTest, EveryByteValueThroughTheFilter) {
    // Bytes that end the row (LF, ^Z) are left out; TAB and CR stay as they are (CR when shown).
    std::string all;
    for (int b = 0; b < 256; ++b) {
        if (b != 10 && b != 26) all += static_cast<char>(b);
    }
    auto expected = [](unsigned b, bool sevenBit) -> unsigned {
        if (b == 9 || b == 13) return b;
        const unsigned x = sevenBit ? (b & 0x7F) : b;
        return (x >= 32 && x <= 126) || (x >= 179 && x <= 218) ? x : ' ';
    };
    for (const uint16_t mode : {DM_ASCII | DM_SHOWCR, DM_ASCII | DM_SEVENBIT | DM_SHOWCR}) {
        // Rows of every length from 254 down, each starting at another byte value.
        for (size_t skip = 0; skip < 40; ++skip) {
            const std::string line = all.substr(skip);
            LoadTestDocument(line, 0);  // tab 0: a first line of 254 bytes is not cut
            ASSERT_EQ(g_document.lineCount, 1);
            Mode(mode);
            const std::string text = Format(0).text;
            ASSERT_EQ(text.size(), line.size());
            for (size_t i = 0; i < line.size(); ++i) {
                const unsigned b = static_cast<uint8_t>(line[i]);
                ASSERT_EQ(static_cast<uint8_t>(text[i]), expected(b, mode & DM_SEVENBIT))
                    << "byte " << b << " mode " << mode << " skip " << skip;
            }
        }
    }
}

TEST_F(FormatterTest, SevenBitStripsAfterTheControlTests) {
    // A stored 0x8A does not end the row and a stored 0x89 is not a TAB; 0x8D is not a CR.
    LoadTestDocument(
        "a\x8A"
        "b\x89"
        "c\x8D"
        "d\x9A"
        "e");
    Mode(DM_ASCII | DM_SEVENBIT | DM_SHOWCR);
    EXPECT_EQ(Format(0).text, "a b c d e");
}

TEST_F(FormatterTest, HexShowsOnlyPrintableAscii) {
    LoadTestDocument("\xB3\xE9\x7F\x1F~ ");
    Mode(DM_HEX);
    EXPECT_EQ(Format(0).text, Hex("0000:0000", "B3E97F1F7E20" + std::string(20, '0'),
                                  "....~ " + std::string(10, '.')));
    Mode(DM_ASCII);
    EXPECT_EQ(Format(0).text, "\xB3   ~ ");
}

// Full rows (all sixteen bytes below the end position) of every byte value, in both places of
// each nibble, and a match of every start and length over them: the digits, the character
// field and the match as the rules give them, one byte at a time.
TEST_F(FormatterTest, EveryByteValueInFullHexRows) {
    std::string file;
    for (int b = 0; b < 256; ++b) file += static_cast<char>(b);
    for (int b = 0; b < 256; ++b) file += static_cast<char>((b * 16 + b / 16) & 255);
    file += "tail";
    LoadTestDocument(file);
    Mode(DM_HEX);
    const uint32_t end = static_cast<uint32_t>(g_document.endPosition - g_document.buffer);
    for (uint16_t r = 0; r < 32; ++r) {
        std::string digits, chars;
        for (int i = 0; i < 16; ++i) {
            const uint8_t b = static_cast<uint8_t>(file[16 * r + i]);
            digits += HexDigit(b >> 4);
            digits += HexDigit(b & 15);
            chars += b >= 0x20 && b <= 0x7E ? static_cast<char>(b) : '.';
        }
        char offset[16];
        std::snprintf(offset, sizeof offset, "0000:%03X0", r);
        ASSERT_EQ(Format(r).text, Hex(offset, digits, chars)) << "row " << r;
    }
    for (uint16_t start = 0; start < 40; ++start) {
        for (uint16_t length = 0; length < 40; ++length) {
            SetTestMatch(start, length);
            for (uint16_t r = 0; r < 3; ++r) {
                uint16_t column = 0, count = 0;
                for (uint32_t i = 0; i < 16; ++i) {
                    const uint32_t p = 16u * r + i;
                    if (p < end && p >= start && p < start + length && count++ == 0)
                        column = static_cast<uint16_t>(41 + i);
                }
                const Row row = Format(r);
                ASSERT_EQ(row.count, count) << start << "+" << length << " row " << r;
                ASSERT_EQ(row.column, count ? column : 0) << start << "+" << length << " row " << r;
                ASSERT_EQ(row.result, count ? 1 : 0);
            }
        }
    }
}

TEST_F(FormatterTest, HexRowsPastTheData) {
    Mode(DM_HEX);
    LoadTestDocument("");
    EXPECT_EQ(Format(0).text, Hex("0000:0000", std::string(32, '0'), std::string(16, '.')));
    LoadTestDocument(std::string(32, 'a'));
    EXPECT_EQ(Format(2).text, Hex("0000:0020", std::string(32, '0'), std::string(16, '.')));
    EXPECT_EQ(Format(1).text,
              Hex("0000:0010", "61616161616161616161616161616161", std::string(16, 'a')));
}

TEST_F(FormatterTest, HexOffsetField) {
    Mode(DM_HEX);
    LoadTestDocument(std::string(65535, 'z'));
    const std::pair<uint16_t, const char*> cases[] = {
        {0x001, "0000:0010"}, {0x123, "0000:1230"}, {0xFFF, "0000:FFF0"}, {0xABC, "0000:ABC0"}};
    for (const auto& [row, offset] : cases) EXPECT_EQ(Format(row).text.substr(0, 9), offset);
    // The last row holds bytes 65520-65534, the last being the end mark, which is not data.
    std::string digits;
    for (int i = 0; i < 14; ++i) digits += "7A";
    EXPECT_EQ(Format(0xFFF).text.substr(9), digits + "0000" + std::string(14, 'z') + "..");
}

TEST_F(FormatterTest, TextBudgetCutsLongLines) {
    LoadTestDocument(std::string(255, 'w') + "\nnext", 0);
    ASSERT_EQ(g_document.lineCount, 2);
    EXPECT_EQ(Format(0).text, std::string(254, 'w'));
    EXPECT_EQ(Format(1).text, "next");
    g_options.lineNumbers = 1;
    EXPECT_EQ(Format(0).text, "     1\t" + std::string(247, 'w'));
    // A TAB counts as one character of the budget; a hidden CR counts nothing.
    LoadTestDocument("\t\r" + std::string(254, 'v'), 0);
    g_options.lineNumbers = 0;
    EXPECT_EQ(Format(0).text, "\t" + std::string(253, 'v'));
    // The budget runs out at every place relative to a hidden CR, shown or not.
    for (size_t before = 0; before < 40; ++before) {
        std::string line(before, 'a');
        line += '\r';
        line.append(255 - before, 'b');  // one line of 256 bytes with tab 0
        LoadTestDocument(line, 0);
        ASSERT_EQ(g_document.lineCount, 1);
        Mode(DM_ASCII);
        EXPECT_EQ(Format(0).text, std::string(before, 'a') + std::string(254 - before, 'b'))
            << before;
        Mode(DM_ASCII | DM_SHOWCR);
        EXPECT_EQ(Format(0).text, line.substr(0, 254)) << before;
    }
}

TEST_F(FormatterTest, EmptyRows) {
    LoadTestDocument(
        "\r\n\n\x1A"
        "after");
    ASSERT_EQ(g_document.lineCount, 4);
    struct Case {
        uint16_t row;
        uint16_t mode;
        uint8_t numbers;
        std::string text;
    };
    const Case cases[] = {
        {0, DM_ASCII, 0, ""},
        {0, DM_ASCII, 1, "     1\t"},
        {0, DM_ASCII | DM_SHOWCR, 0, "\r"},
        {1, DM_ASCII, 0, ""},          // begins with LF
        {2, DM_ASCII, 1, "     3\t"},  // begins with ^Z
        {3, DM_ASCII, 0, "after"},
    };
    for (const Case& c : cases) {
        Mode(c.mode);
        g_options.lineNumbers = c.numbers;
        const Row row = Format(c.row);
        EXPECT_EQ(row.text, c.text) << "row " << c.row;
        EXPECT_EQ(row.result, 0);
    }
}

TEST_F(FormatterTest, LineNumbersUpToFiveDigits) {
    LoadTestDocument(std::string(16384, '\n'));
    g_options.lineNumbers = 1;
    EXPECT_EQ(Format(16383).text, " 16384\t");
    EXPECT_EQ(Format(9).text, "    10\t");
}

TEST_F(FormatterTest, MatchAcrossALineBreak) {
    // "hello wor" matched over CR LF: 9 bytes from offset 4 reach the second 'o' of the next line.
    LoadTestDocument("abc hello\r\nworld def");
    SetTestMatch(4, 9);
    Row row = Format(0);
    EXPECT_EQ(row.text, "abc hello");
    EXPECT_EQ(row.result, 1);
    EXPECT_EQ(row.column, 4);
    EXPECT_EQ(row.count, 5);
    row = Format(1);
    EXPECT_EQ(row.result, 1);
    EXPECT_EQ(row.column, 0);
    EXPECT_EQ(row.count, 2);
    g_options.lineNumbers = 1;
    EXPECT_EQ(Format(0).column, 11);
    EXPECT_EQ(Format(1).column, 7);
    // With CR shown, the CR inside the match is shown but never counted.
    g_options.lineNumbers = 0;
    Mode(DM_ASCII | DM_SHOWCR);
    row = Format(0);
    EXPECT_EQ(row.text, "abc hello\r");
    EXPECT_EQ(row.count, 5);
}

TEST_F(FormatterTest, TabInsideTheMatchIsNotCounted) {
    LoadTestDocument("ab\n\tcd");
    SetTestMatch(1, 4);  // b, LF, TAB, c
    Row row = Format(0);
    EXPECT_EQ(row.column, 1);
    EXPECT_EQ(row.count, 1);
    row = Format(1);
    EXPECT_EQ(row.text, "\tcd");
    EXPECT_EQ(row.result, 1);
    EXPECT_EQ(row.column, 1);
    EXPECT_EQ(row.count, 1);
}

TEST_F(FormatterTest, MatchAcrossAHexRow) {
    Mode(DM_HEX);
    LoadTestDocument(std::string(40, 'm'));
    SetTestMatch(14, 4);
    Row row = Format(0);
    EXPECT_EQ(row.result, 1);
    EXPECT_EQ(row.column, 55);
    EXPECT_EQ(row.count, 2);
    row = Format(1);
    EXPECT_EQ(row.column, 41);
    EXPECT_EQ(row.count, 2);
    EXPECT_EQ(Format(2).result, 0);
}

TEST_F(FormatterTest, MatchStopsAtTheEndPosition) {
    Mode(DM_HEX);
    LoadTestDocument("abcdef");
    SetTestMatch(4, 5);  // runs past the data's end at 6
    const Row row = Format(0);
    EXPECT_EQ(row.column, 45);
    EXPECT_EQ(row.count, 2);
}

TEST_F(FormatterTest, MatchAtTheFirstByte) {
    // A match at offset 0 is a real match, told apart from no match by its position.
    LoadTestDocument("find me");
    SetTestMatch(0, 4);
    Row row = Format(0);
    EXPECT_EQ(row.result, 1);
    EXPECT_EQ(row.column, 0);
    EXPECT_EQ(row.count, 4);
    g_document.matchPosition = nullptr;
    g_document.matchLength = 0;
    row = Format(0);
    EXPECT_EQ(row.result, 0);
    EXPECT_EQ(row.count, 0);
}

TEST_F(FormatterTest, EndMarkEndsTheLastLineOfALargeFile) {
    // The byte at 65,534 of a large file gave way to the end mark and is not shown.
    std::string file(100000, 'y');
    file[65534 - 100] = '\n';
    LoadTestDocument(file);
    const uint16_t last = static_cast<uint16_t>(g_document.lineCount - 1);
    g_options.lineNumbers = 0;
    // The last line starts behind the line feed; it is cut for length into lines of 215 bytes.
    const Row row = Format(last);
    const uint32_t start = g_document.lineTable[last];
    EXPECT_EQ(row.text, std::string(65534 - start, 'y'));
    Mode(DM_HEX);
    EXPECT_EQ(Format(4095).text.substr(41), std::string(14, 'y') + "..");
}

TEST_F(FormatterTest, NoFileWritesOnlyTheMatchColumn) {
    char buffer[kRowTextSize];
    std::memset(buffer, '#', sizeof buffer);
    uint16_t column = 9, count = 9;
    EXPECT_EQ(FormatRow(0, buffer, &column, &count), 0);
    EXPECT_EQ(column, 0);
    EXPECT_EQ(count, 9);
    EXPECT_EQ(buffer[0], '#');
}

TEST_F(FormatterTest, RowsBeyondTheLastLineAreEmpty) {
    LoadTestDocument("one\ntwo");
    EXPECT_EQ(Format(2).text, "");
    EXPECT_EQ(Format(60000).result, 0);
}

TEST(FormatterHelpers, HexDigit) {
    const char* digits = "0123456789ABCDEF";
    for (uint8_t v = 0; v < 16; ++v) EXPECT_EQ(HexDigit(v), digits[v]);
}

TEST(FormatterHelpers, PadLeft) {
    struct Case {
        const char* text;
        uint16_t width;
        char fill;
        const char* padded;
    };
    const Case cases[] = {
        {"12", 6, ' ', "    12"}, {"123", 4, ':', ":123"},    {"", 3, '0', "000"},
        {"abcd", 4, '*', "abcd"}, {"abcde", 3, '*', "abcde"},
    };
    for (const Case& c : cases) {
        char buffer[16] = {};
        pm::copy_text(buffer, c.text);
        PadLeft(buffer, c.width, c.fill);
        EXPECT_STREQ(buffer, c.padded);
    }
}

}  // namespace
