#include "viewer/line_offsets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/document.h"
#include "tests/support/document_fixture.h"

namespace {

TEST_F(DocumentTest, LineAtOrAfterOffsetTable) {
    // Lines start at 0, 10 and 25.
    LoadTestDocument(std::string(9, 'a') + "\n" + std::string(14, 'b') + "\n" + "ccccc");
    ASSERT_EQ(TestLineStarts(), (std::vector<uint32_t>{0, 10, 25}));
    const std::pair<uint16_t, uint16_t> cases[] = {{0, 0},  {5, 1},  {10, 1},   {11, 2},
                                                   {25, 2}, {30, 2}, {65535, 2}};
    for (const auto& [position, line] : cases) {
        EXPECT_EQ(LineAtOrAfterOffset(g_document, position), line) << "position " << position;
    }
    EXPECT_EQ(LineStartOffset(g_document, 0), 0);
    EXPECT_EQ(LineStartOffset(g_document, 1), 10);
    EXPECT_EQ(LineStartOffset(g_document, 2), 25);
}

TEST_F(DocumentTest, SwitchingDisplaysKeepsThePlace) {
    // Lines of 20 bytes start at 0, 20, 40 and 60.
    std::string file;
    for (int i = 0; i < 4; ++i) file += std::string(19, static_cast<char>('a' + i)) + "\n";
    LoadTestDocument(file);
    EXPECT_EQ(LineStartOffset(g_document, 2) / 16, 2);      // text to hex: the row holding offset 40
    EXPECT_EQ(LineAtOrAfterOffset(g_document, 2 * 16), 2);  // hex row 2 back to text: the line at 40
    EXPECT_EQ(LineAtOrAfterOffset(g_document, 0), 0);
    EXPECT_EQ(LineAtOrAfterOffset(g_document, 61), 3);  // nothing starts after 60: the last line
}

TEST_F(DocumentTest, ConversionsWithoutLines) {
    EXPECT_EQ(LineStartOffset(g_document, 0), 0);  // no file
    EXPECT_EQ(LineAtOrAfterOffset(g_document, 100), 0);
    LoadTestDocument("");
    ASSERT_NE(g_document.lineTable, nullptr);
    EXPECT_EQ(LineAtOrAfterOffset(g_document, 0), 0);
    // The empty table holds only the sentinel: the top of the hex view is row 0, not past the data.
    EXPECT_EQ(LineStartOffset(g_document, 0), 0);
    LoadTestDocument("one line");
    EXPECT_EQ(LineAtOrAfterOffset(g_document, 5), 0);
    EXPECT_EQ(LineStartOffset(g_document, 7), 0);
}

TEST_F(DocumentTest, LineAtOrAfterOffsetOnManyLines) {
    // Every line two bytes long: the answer for position p is the line starting at p rounded up.
    std::string file;
    for (int i = 0; i < 5000; ++i) file += "x\n";
    LoadTestDocument(file);
    ASSERT_EQ(g_document.lineCount, 5000);
    for (uint32_t p = 0; p < 10005; p += 7) {
        const uint32_t expected = std::min<uint32_t>((p + 1) / 2, 4999);
        ASSERT_EQ(LineAtOrAfterOffset(g_document, static_cast<uint16_t>(p)), expected) << "position " << p;
    }
}

}  // namespace
