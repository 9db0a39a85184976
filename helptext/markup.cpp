#include "helptext/markup.h"

#include <cstddef>

#include "platform/window/resources.h"
#include "resources/ids.h"
#include "viewer/paint.h"

namespace {

constexpr char kCr = '\r';
constexpr char kTab = '\t';

// How many of count bytes from offset lie inside the text: a measure or a copy never reads past
// the resource's last byte, whatever the line's count says.
uint16_t Inside(const MarkupText& m, uint32_t offset, int32_t count) {
    if (count <= 0 || offset >= m.size) return 0;
    uint32_t room = m.size - offset;
    return static_cast<uint16_t>(static_cast<uint32_t>(count) < room ? count : room);
}

// The first TAB of the line from start up to (not including) end, or -1.
int32_t FindTab(const MarkupText& m, uint32_t start, uint32_t end) {
    for (uint32_t k = start; k < end && k < m.size; ++k)
        if (m.text[k] == kTab) return static_cast<int32_t>(k);
    return -1;
}

// A key row is measured from its description column; a key row without a TAB is measured as
// an ordinary line.
int32_t MeasureKeyRow(const MarkupText& m, uint32_t start, uint32_t end, uint16_t count,
                      const int32_t* widths, int16_t emInc) {
    int32_t tab = FindTab(m, start, end);
    if (tab < 0) return TextWidth(m.text + start, Inside(m, start, count), widths);
    int32_t keyBytes = tab - static_cast<int32_t>(start);
    uint32_t after = static_cast<uint32_t>(tab) + 1;
    int16_t column = static_cast<int16_t>(10 * emInc);
    return column + TextWidth(m.text + after, Inside(m, after, count - keyBytes), widths);
}

// The measure of the line from start, ended at end with the running count: the help rule takes
// the count as it stands, the banner rule one byte less.
int32_t MeasureLine(const MarkupText& m, uint32_t start, uint32_t end, uint16_t count,
                    MeasureRule rule, const int32_t* widths, int16_t emInc) {
    if (rule == MeasureRule::Banner)
        return TextWidth(m.text + start, Inside(m, start, count - 1), widths);
    if (start < m.size && m.text[start] == kCodeKey)
        return MeasureKeyRow(m, start, end, count, widths, emInc);
    return TextWidth(m.text + start, Inside(m, start, count), widths);
}

// Records each line where its CR (or its 255th counted byte) is reached. The count runs on from
// the CR that ended the line before, so a later line's count takes in that line's CR and LF.
void ScanLines(MarkupText& m, MeasureRule rule, const int32_t* widths, int16_t emInc) {
    uint32_t pos = 0, start = 0;
    uint16_t lines = 0, count = 0;
    int32_t widest = 0;
    while (pos < m.size && lines < kMarkupMaxLines) {
        if (m.text[pos] == kCr || count == kMarkupLineLimit) {
            m.lineStarts[lines++] = m.text + (start < m.size ? start : m.size);
            int32_t measure = MeasureLine(m, start, pos, count, rule, widths, emInc);
            if (measure > widest) widest = measure;
            start = pos + 2;
            count = 0;
        }
        ++pos;
        ++count;
    }
    m.lineCount = lines;
    m.widest = widest;
}

}  // namespace

int LoadMarkupText(MarkupText& markup, uint16_t id, MeasureRule rule, const int32_t* widths,
                   int16_t emInc) {
    if (markup.text != nullptr) return 1;
    size_t size = 0;
    const void* data = pm::find_user_resource(RT_TEXT, id, &size);
    if (data == nullptr) return 0;
    markup.text = static_cast<const char*>(data);
    markup.size = static_cast<uint16_t>(size);
    ScanLines(markup, rule, widths, emInc);
    return 1;
}

void CopyMarkupLine(const MarkupText& markup, uint16_t i, char (&buffer)[kMarkupLineSize]) {
    buffer[0] = 0;
    if (markup.text == nullptr || i >= markup.lineCount) return;
    uint32_t start = static_cast<uint32_t>(markup.lineStarts[i] - markup.text);
    uint16_t room = Inside(markup, start, kMarkupLineSize - 1);
    uint16_t n = 0;
    while (n < room && markup.text[start + n] != kCr) {
        buffer[n] = markup.text[start + n];
        ++n;
    }
    buffer[n] = 0;
}

void ReleaseMarkupText(MarkupText& markup) {
    markup.text = nullptr;
    markup.size = 0;
    markup.lineCount = 0;
    markup.widest = 0;
}
