// Row formatting on any document: every display mode bit, line numbers, a match anywhere in the
// buffer, any tab interval and width table. Each row must equal a model written from the rule
// byte by byte, the caller's buffer must hold nothing new behind the terminator, and the
// painter's increments must put every TAB's end on a tab stop.
//
// Input: the file's bytes, then (taken from the end) the choices: tab interval, line numbers,
// display mode, the match, the rows to format and the width table.
#include <cstring>
#include <string>
#include <vector>

#include "core/document.h"
#include "core/settings.h"
#include "document/line_index.h"
#include "fuzz/support/document_index.h"
#include "fuzz/support/fuzz_support.h"
#include "viewer/fonts.h"
#include "viewer/formatter.h"
#include "viewer/paint.h"

namespace {

constexpr uint8_t kUnwritten = 0xEE;  // what the caller's buffer holds before a row
constexpr uint16_t kNoValue = 0xBEEF;  // match outputs that must not be written
constexpr int kMostRows = 48;          // rows formatted per input
constexpr uint8_t kSpace = ' ';

// A row as the rule gives it.
struct ModelRow {
    std::string text;
    uint16_t column = 0;  // the first match character's index; 0 when there is none
    uint16_t count = 0;   // match characters
};

bool InMatch(uint32_t position) {
    if (g_document.matchPosition == nullptr) return false;
    const uint32_t start = PositionOffset(g_document, g_document.matchPosition);
    return position >= start && position < start + g_document.matchLength;
}

void NoteMatch(ModelRow* row) {
    if (row->count == 0) row->column = static_cast<uint16_t>(row->text.size());
    ++row->count;
}

char ModelDigit(uint32_t value) {
    return "0123456789ABCDEF"[value & 15];
}

std::string ModelPadLeft(const std::string& text, size_t width, char fill) {
    return text.size() >= width ? text : std::string(width - text.size(), fill) + text;
}

uint8_t Filtered(uint8_t b) {
    if ((b >= 32 && b <= 126) || (b >= 179 && b <= 218)) return b;
    return ' ';
}

uint32_t EndOffset() {
    return PositionOffset(g_document, g_document.endPosition);
}

ModelRow ModelTextRow(uint16_t line) {
    ModelRow row;
    uint32_t budget = 254;
    if (g_options.lineNumbers != 0) {
        row.text = ModelPadLeft(std::to_string(line + 1u), 6, ' ') + "\t";
        budget = 247;
    }
    if (line >= g_document.lineCount) return row;
    const uint32_t next = EntryOffset(g_document.lineTable[line + 1]);
    const uint32_t end = EndOffset();
    const bool sevenBit = (g_options.displayMode & DM_SEVENBIT) != 0;
    const bool showCr = (g_options.displayMode & DM_SHOWCR) != 0;
    uint32_t produced = 0;
    for (uint32_t p = EntryOffset(g_document.lineTable[line]);; ++p) {
        if (produced >= budget || p >= end || p >= next) break;
        const uint8_t b = g_document.buffer[p];
        if (b == 10 || b == 26) break;
        if (b == 9) {
            row.text += '\t';
            ++produced;
        } else if (b == 13) {
            if (showCr) {
                row.text += '\r';
                ++produced;
            }
        } else {
            if (InMatch(p)) NoteMatch(&row);
            row.text += static_cast<char>(Filtered(sevenBit ? (b & 0x7F) : b));
            ++produced;
        }
    }
    return row;
}

ModelRow ModelHexRow(uint16_t r) {
    ModelRow row;
    std::string digits;
    for (uint32_t v = r; v != 0; v >>= 4) digits.insert(digits.begin(), ModelDigit(v));
    if (digits.empty()) digits = "0";
    const std::string seven = ModelPadLeft(digits, 7, '0');
    row.text = seven.substr(0, 4) + ModelPadLeft(seven.substr(4), 4, ':') + "0";
    const uint32_t end = EndOffset();
    std::string chars;
    for (uint32_t i = 0; i < 16; ++i) {
        const uint32_t p = 16u * r + i;
        const uint8_t b = p < end ? g_document.buffer[p] : 0;
        row.text += ModelDigit(b >> 4);
        row.text += ModelDigit(b);
    }
    for (uint32_t i = 0; i < 16; ++i) {
        const uint32_t p = 16u * r + i;
        if (p < end && InMatch(p)) NoteMatch(&row);
        const uint8_t b = p < end ? g_document.buffer[p] : 0;
        row.text += b >= 0x20 && b <= 0x7E ? static_cast<char>(b) : '.';
    }
    return row;
}

// The increments of one row part as the painter takes them: a TAB reaches the first tab stop
// past the total so far (a whole spacing from a stop), or one space's width when the spacing
// is 0; every other character its width.
void CheckIncrements(const std::string& part) {
    std::vector<char> text(part.begin(), part.end());
    text.push_back(0);
    std::vector<int32_t> increments(text.size() + 1, -1);
    const int32_t total = CharIncrements(text.data(), static_cast<uint16_t>(part.size()),
                                         increments.data(), g_options.tabInterval,
                                         g_fontMetrics.widths);
    const int32_t spacing = g_options.tabInterval * g_fontMetrics.widths[kSpace];
    int32_t sum = 0;
    for (size_t k = 0; k < part.size(); ++k) {
        const uint8_t c = static_cast<uint8_t>(part[k]);
        const int32_t inc = increments[k];
        if (c == '\t') {
            FUZZ_CHECK(text[k] == static_cast<char>(255), "a TAB is drawn as character 255");
            if (spacing > 0) {
                FUZZ_CHECK(inc > 0 && inc <= spacing, "a TAB moves at most one tab spacing");
                FUZZ_CHECK((sum + inc) % spacing == 0, "a TAB ends on a tab stop");
            } else {
                FUZZ_CHECK(inc == g_fontMetrics.widths[kSpace], "without tab stops a TAB is a space");
            }
        } else {
            FUZZ_CHECK(text[k] == part[k], "characters other than TAB are drawn as they are");
            FUZZ_CHECK(inc == g_fontMetrics.widths[c], "a character advances by its width");
        }
        sum += inc;
    }
    FUZZ_CHECK(total == sum, "the total width is the sum of the increments");
    FUZZ_CHECK(increments[part.size()] == -1, "no increment is written past the row");
}

void CheckRow(uint16_t row, bool hex) {
    char* text = new char[kRowTextSize];
    std::memset(text, kUnwritten, kRowTextSize);
    uint16_t column = kNoValue, count = kNoValue;
    const uint16_t result = FormatRow(g_document, g_options, row, text, &column, &count);
    const ModelRow model = hex ? ModelHexRow(row) : ModelTextRow(row);
    const size_t length = strnlen(text, kRowTextSize);
    FUZZ_CHECK(length < kRowTextSize, "the row text is terminated inside its 255 bytes");
    for (size_t i = length + 1; i < kRowTextSize; ++i)
        FUZZ_CHECK(static_cast<uint8_t>(text[i]) == kUnwritten, "nothing is written past the NUL");
    // A NUL that the model produces would end the text early; the filter never produces one.
    const std::string shown(text, length);
    FUZZ_CHECK_SEEN(shown == model.text, "the row text equals the model's", FuzzShow(shown).c_str());
    FUZZ_CHECK(count == model.count, "the match count equals the model's");
    FUZZ_CHECK(column == model.column, "the match column equals the model's");
    FUZZ_CHECK(result == (model.count != 0 ? 1 : 0), "the result says whether a match is shown");
    CheckIncrements(hex ? shown.substr(kHexCharColumn) : shown);
    delete[] text;
}

void CheckWithoutFile() {
    char text[kRowTextSize];
    std::memset(text, kUnwritten, sizeof text);
    uint16_t column = kNoValue, count = kNoValue;
    FUZZ_CHECK(FormatRow(g_document, g_options, 0, text, &column, &count) == 0,
               "without a file no row holds a match");
    FUZZ_CHECK(column == 0 && count == kNoValue, "without a file only the match column is set");
    for (char c : text) FUZZ_CHECK(static_cast<uint8_t>(c) == kUnwritten, "without a file no text");
}

void SetWidths(FuzzedDataProvider& in) {
    const int32_t base = in.ConsumeIntegralInRange<int32_t>(0, 12);
    const int32_t spread = in.ConsumeIntegralInRange<int32_t>(1, 9);
    const int32_t space = in.ConsumeIntegralInRange<int32_t>(0, 20);
    for (int c = 0; c < 256; ++c) g_fontMetrics.widths[c] = base + (c * 7) % spread;
    g_fontMetrics.widths[kSpace] = space;
}

// Builds the document the loader would build from these bytes, with an exact buffer.
void LoadDocument(const std::vector<uint8_t>& file, uint8_t tabInterval, uint32_t arrived) {
    const uint32_t fileSize = static_cast<uint32_t>(file.size());
    const uint32_t dataSize = StartDocument(&g_document, fileSize);
    if (arrived > dataSize) arrived = dataSize;
    if (arrived > 0) std::memcpy(g_document.buffer, file.data(), arrived);
    IndexAsTheLoaderDoes(&g_document, arrived, fileSize, tabInterval);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    FuzzedDataProvider in(bytes, size);
    SetDefaultOptions(g_options);
    g_options.tabInterval = in.ConsumeIntegral<uint8_t>();
    g_options.lineNumbers = in.ConsumeBool() ? 1 : 0;
    g_options.displayMode = in.ConsumeIntegral<uint16_t>();
    const bool withMatch = in.ConsumeBool();
    const uint16_t matchOffset = in.ConsumeIntegral<uint16_t>();
    const uint16_t matchLength = in.ConsumeIntegral<uint16_t>();
    const uint16_t firstRow = in.ConsumeIntegral<uint16_t>();
    const uint32_t arrived = in.ConsumeBool() ? in.ConsumeIntegral<uint16_t>() : 0xFFFFFFFFu;
    SetWidths(in);
    const std::vector<uint8_t> file = in.ConsumeRemainingBytes<uint8_t>();

    g_document = Document{};
    CheckWithoutFile();
    LoadDocument(file, g_options.tabInterval, arrived);
    if (withMatch) {
        g_document.matchPosition = g_document.buffer + matchOffset % BufferSizeFor(file.size());
        g_document.matchLength = matchLength;
    }
    const bool hex = (g_options.displayMode & DM_HEX) != 0;
    // The view's rows: data size / 16 + 1 in hex display, the lines otherwise, and one more
    // text row, which shows nothing.
    const uint32_t rows = hex ? g_document.dataSize / 16 + 1 : g_document.lineCount + 1u;
    const uint32_t first = firstRow % rows;
    for (uint32_t r = first; r < rows && r < first + kMostRows; ++r)
        CheckRow(static_cast<uint16_t>(r), hex);

    delete[] g_document.buffer;
    delete[] g_document.lineTable;
    g_document = Document{};
    return 0;
}
