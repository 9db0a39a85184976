#include "document/line_index.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "core/document.h"
#include "tests/support/document_fixture.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes ToBytes(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

uint32_t EndOffset() {
    return static_cast<uint32_t>(g_document.endPosition - g_document.buffer);
}

struct IndexCase {
    const char* name;
    std::string file;
    uint8_t tabInterval;
    std::vector<uint32_t> starts;
    uint16_t widest;
    uint32_t endOffset;
};

// ctest names a case by its name, not by a dump of its bytes.
void PrintTo(const IndexCase& c, std::ostream* out) { *out << c.name; }

class LineIndexTable : public DocumentTest, public ::testing::WithParamInterface<IndexCase> {};

TEST_P(LineIndexTable, SplitsCountsAndMarksTheEnd) {
    const IndexCase& c = GetParam();
    LoadTestDocument(c.file, c.tabInterval);
    EXPECT_EQ(TestLineStarts(), c.starts);
    EXPECT_EQ(g_document.lineCount, c.starts.size());
    EXPECT_EQ(g_document.widestLine, c.widest);
    EXPECT_EQ(EndOffset(), c.endOffset);
    EXPECT_EQ(*g_document.endPosition, kEndMark);
    EXPECT_EQ(g_document.lineTable[g_document.lineCount], kLineSentinel);
}

// Text, a run of n bytes c, then more text.
std::string Spread(const char* before, size_t n, char c, const char* after = "") {
    std::string text(before);
    text.append(n, c);
    text.append(after);
    return text;
}

// The first line counts one byte less than later ones: k starts at 0 on the buffer's first byte
// but at 1 on the first byte of every later line.
INSTANTIATE_TEST_SUITE_P(
    Cases, LineIndexTable,
    ::testing::Values(
        IndexCase{"Empty", "", 8, {}, 40, 0}, IndexCase{"TwoBytesNoLineFeed", "ab", 8, {0}, 41, 2},
        IndexCase{"TwoBytesAndLineFeed", "ab\n", 8, {0}, 42, 3},
        IndexCase{"LaterLineCountsItsLineFeed", "ab\ncd\n", 8, {0, 3}, 43, 6},
        IndexCase{"LastLineWithoutLineFeed", "ab\ncd", 8, {0, 3}, 42, 5},
        IndexCase{"EmptyLineBetween", "a\n\nb", 8, {0, 2, 3}, 41, 4},
        IndexCase{"OnlyLineFeeds", "\n\n\n", 8, {0, 1, 2}, 41, 3},
        IndexCase{"CarriageReturnStaysInTheLine", "ab\r\ncd", 8, {0, 4}, 43, 6},
        IndexCase{"CtrlZEndsALineAndMoreFollows",
                  "ab\x1A"
                  "cd\x1A"
                  "e",
                  8,
                  {0, 3, 6},
                  43,
                  7},
        IndexCase{"TabZeroAddsNothing", "abc\n", 0, {0}, 3, 4},
        IndexCase{"TabThirtyCapsAt255", Spread("", 110, 'x'), 30, {0, 106}, 255, 110},
        IndexCase{"TabThirtyShortLine", "ab", 30, {0}, 151, 2},
        IndexCase{"FirstLineCutAfter216", Spread("", 216, 'x', "yz"), 8, {0, 216}, 255, 218},
        IndexCase{"LaterLineCutAfter215", Spread("\n", 216, 'x', "yz"), 8, {0, 1, 216}, 255, 219},
        IndexCase{"ExactlyOneFirstLineLong", Spread("", 216, 'x'), 8, {0}, 255, 216},
        // The cut byte ends its line, so a line feed right behind it is an empty line.
        IndexCase{"LineFeedAfterACut", Spread("", 216, 'x', "\n"), 8, {0, 216}, 255, 217},
        // Interval 51 gives a length of 0: the first byte is a line; later lines are never cut.
        IndexCase{"TabFiftyOne", "abc\nde", 51, {0, 1, 4}, 255, 6}),
    [](const auto& info) { return std::string(info.param.name); });

// A literal byte-by-byte transcription of the splitting rule, the model the fast scan must match.
struct Model {
    std::vector<uint32_t> starts;
    uint16_t widest = 0;
    uint32_t endOffset = 0;
};

Model ModelIndex(const Bytes& file, uint32_t arrived, uint8_t tabInterval) {
    const uint32_t size = static_cast<uint32_t>(file.size());
    const uint32_t data = std::min<uint32_t>(size, 65535);
    const uint32_t limit = std::min(arrived, data);
    const uint16_t length = static_cast<uint16_t>(255 - 5 * tabInterval);
    Model m;
    uint32_t p = 0, k = 0, lineStart = 0, widest = 0;
    while (p < limit && m.starts.size() < 16384) {
        const uint8_t b = file[p];
        if (b == 10 || b == 26 || p == data - 1 || k == length) {
            m.starts.push_back(lineStart);
            lineStart = p + 1;
            widest = std::max(widest, k);
            k = 0;
        }
        ++p;
        ++k;
    }
    if (size >= 65535 && p > 0) --p;
    m.endOffset = p;
    m.widest = static_cast<uint16_t>(std::min<uint32_t>(widest + 5u * tabInterval, 255));
    return m;
}

void ExpectMatchesModel(const Bytes& file, uint32_t arrived, uint8_t tab, const std::string& what) {
    SCOPED_TRACE(what);
    LoadTestDocument(file, tab, arrived);
    const Model m = ModelIndex(file, arrived, tab);
    ASSERT_EQ(TestLineStarts(), m.starts);
    EXPECT_EQ(g_document.widestLine, m.widest);
    EXPECT_EQ(EndOffset(), m.endOffset);
    EXPECT_EQ(g_document.lineTable[g_document.lineCount], kLineSentinel);
    // Nothing but the end mark is written into the data.
    const uint32_t read = std::min<uint32_t>({arrived, static_cast<uint32_t>(file.size()), 65535});
    for (uint32_t i = 0; i < read; ++i) {
        const uint8_t expected = i == m.endOffset ? kEndMark : file[i];
        ASSERT_EQ(g_document.buffer[i], expected) << "offset " << i;
    }
    EXPECT_EQ(g_document.buffer[m.endOffset], kEndMark);
}

TEST_F(DocumentTest, IndexMatchesTheByteRuleOnVariedData) {
    std::mt19937 random(20240611);
    const uint32_t sizes[] = {1, 2, 15, 16, 17, 63, 64, 65, 300, 4099, 65534, 65535, 65536, 70000};
    const uint8_t tabs[] = {0, 1, 8, 30, 51, 52, 255};
    // Densities of line feeds and ^Z, per 1,000 bytes.
    const int lineFeeds[] = {0, 2, 14, 250, 1000};
    const int ctrlZs[] = {0, 0, 3, 100};
    int round = 0;
    for (uint32_t size : sizes) {
        for (int n = 0; n < 6; ++n, ++round) {
            const int lf = lineFeeds[random() % std::size(lineFeeds)];
            const int cz = ctrlZs[random() % std::size(ctrlZs)];
            Bytes file(size);
            for (auto& b : file) {
                const int roll = static_cast<int>(random() % 1000);
                uint8_t other = static_cast<uint8_t>(random());
                if (other == 10 || other == 26) other = 'q';
                b = roll < lf ? 10 : roll < lf + cz ? 26 : other;
            }
            const uint8_t tab = tabs[random() % std::size(tabs)];
            uint32_t arrived = kAllArrive;
            if (n == 4) arrived = static_cast<uint32_t>(random() % (size + 1));
            if (n == 5) arrived = 0;
            ExpectMatchesModel(file, arrived, tab,
                               "round " + std::to_string(round) + " size " + std::to_string(size) +
                                   " lf " + std::to_string(lf) + " ^Z " + std::to_string(cz) +
                                   " tab " + std::to_string(tab) + " arrived " +
                                   std::to_string(arrived));
        }
    }
}

// Runs of short lines, whose breaks come several to a 64-byte block, mixed with lines just
// shorter and longer than the cut, for cuts on either side of 64 bytes.
TEST_F(DocumentTest, IndexMatchesTheByteRuleWhereShortLinesMeetCuts) {
    Bytes file;
    for (uint32_t i = 0; file.size() < 65600; ++i) {
        const uint32_t size = i % 7 == 6 ? 55 + (i * 13) % 20 : (i * 5) % 9;
        file.insert(file.end(), size, 'x');
        file.push_back(i % 11 == 0 ? 26 : 10);
    }
    for (uint8_t tab : {uint8_t{37}, uint8_t{38}, uint8_t{39}, uint8_t{40}, uint8_t{8}}) {
        ExpectMatchesModel(file, kAllArrive, tab, "tab " + std::to_string(tab));
        ExpectMatchesModel(Bytes(file.begin(), file.begin() + 20000), kAllArrive, tab,
                           "20,000 bytes, tab " + std::to_string(tab));
    }
}

TEST_F(DocumentTest, LineLimitStopsAfterThe16384thLine) {
    // 16,385 line feeds: 16,384 empty lines; the mark replaces the last line feed.
    LoadTestDocument(Bytes(16385, 10));
    EXPECT_EQ(g_document.lineCount, 16384);
    EXPECT_EQ(g_document.lineTable[16383], 16383u);
    EXPECT_EQ(g_document.lineTable[16384], kLineSentinel);
    EXPECT_EQ(EndOffset(), 16384u);
    EXPECT_EQ(g_document.widestLine, 41);

    // The data behind the 16,384th line is out of reach: the mark stands right behind it.
    Bytes more(16384, 10);
    const std::string tail = "abc\ndef\n";
    more.insert(more.end(), tail.begin(), tail.end());
    LoadTestDocument(more);
    EXPECT_EQ(g_document.lineCount, 16384);
    EXPECT_EQ(EndOffset(), 16384u);
    EXPECT_EQ(g_document.buffer[16384], kEndMark);
    EXPECT_EQ(g_document.buffer[16385], 'b');

    // In a file of 65,535 bytes or more the mark stands on the 16,384th line's terminator.
    Bytes big(70000, 10);
    LoadTestDocument(big);
    EXPECT_EQ(g_document.lineCount, 16384);
    EXPECT_EQ(EndOffset(), 16383u);
}

// A prose-like file of the given size with lines of 70 bytes.
Bytes Prose(uint32_t size) {
    Bytes file(size);
    for (uint32_t i = 0; i < size; ++i)
        file[i] = (i % 71 == 70) ? 10 : static_cast<uint8_t>('a' + i % 26);
    return file;
}

TEST_F(DocumentTest, LargeFilesKeepTheirFirst65534Bytes) {
    struct SizeCase {
        uint32_t size;
        uint32_t dataSize;
        uint32_t endOffset;
        bool lastByteReplaced;
    };
    const SizeCase cases[] = {
        {65534, 65534, 65534, false},
        {65535, 65535, 65534, true},
        {100000, 65535, 65534, true},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(c.size);
        const Bytes file = Prose(c.size);
        LoadTestDocument(file);
        EXPECT_EQ(g_document.dataSize, c.dataSize);
        EXPECT_EQ(EndOffset(), c.endOffset);
        EXPECT_EQ(g_document.buffer[c.endOffset], kEndMark);
        if (!c.lastByteReplaced) {
            EXPECT_EQ(g_document.buffer[c.endOffset - 1], file[c.endOffset - 1]);
        }
        // The data's last byte ends the last line, which starts behind the last line feed.
        const uint32_t lastStart = (c.dataSize - 1) / 71 * 71;
        EXPECT_EQ(g_document.lineTable[g_document.lineCount - 1], lastStart);
    }
}

TEST_F(DocumentTest, ShortReadIndexesOnlyWhatArrived) {
    // 100 bytes asked, 50 arrived: the line still open at the 50th byte is not indexed.
    const Bytes file = ToBytes(Spread("abc\n", 96, 'x'));
    LoadTestDocument(file, 8, 50);
    EXPECT_EQ(TestLineStarts(), std::vector<uint32_t>{0});
    EXPECT_EQ(EndOffset(), 50u);
    EXPECT_EQ(g_document.dataSize, 100u);
}

TEST_F(DocumentTest, FailedReadOfAHugeFileMarksTheBufferStart) {
    // Nothing arrived of a file of 65,535 bytes or more: the mark cannot move back before the
    // buffer, so it goes on its first byte.
    LoadTestDocument(Prose(100000), 8, 0);
    EXPECT_EQ(g_document.lineCount, 0);
    EXPECT_EQ(EndOffset(), 0u);
    EXPECT_EQ(g_document.buffer[0], kEndMark);
    EXPECT_EQ(g_document.widestLine, 40);
}

TEST(LoaderSizes, BufferDataAndLineLength) {
    EXPECT_EQ(BufferSizeFor(0), 16u);
    EXPECT_EQ(BufferSizeFor(65519), 65535u);
    EXPECT_EQ(BufferSizeFor(65520), 65535u);
    EXPECT_EQ(BufferSizeFor(0xFFFFFFFFu), 65535u);
    EXPECT_EQ(DataSizeFor(65534), 65534u);
    EXPECT_EQ(DataSizeFor(100000), 65535u);
    EXPECT_EQ(MaxLineLength(8), 215);
    EXPECT_EQ(MaxLineLength(0), 255);
    EXPECT_EQ(MaxLineLength(30), 105);
    EXPECT_EQ(MaxLineLength(52), 65531);  // 16-bit arithmetic: effectively never cut
}

}  // namespace
