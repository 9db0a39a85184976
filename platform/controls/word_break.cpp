/*
 * Splits a byte string greedily into lines, giving each as a start index and a length without
 * copying text. break_lines asks measure_line for one line at a time, trims it and goes on from
 * the index returned, which must lie past the line's start or the loop would not end.
 */
#include "platform/controls/word_break.h"

namespace pm {

namespace {

int32_t skip_spaces(const char* text, int32_t length, int32_t i) {
    while (i < length && text[i] == ' ') ++i;
    return i;
}

int32_t trim_end(const char* text, int32_t start, int32_t end) {
    while (end > start && text[end - 1] == ' ') --end;
    return end;
}

// Finds where the line beginning at start ends (*end) and where the next one begins (return).
int32_t measure_line(const char* text, int32_t length, int32_t start, int32_t width,
                     const int32_t* widths, int32_t* end) {
    int32_t used = 0;
    int32_t last_space = -1;
    for (int32_t i = start; i < length; ++i) {
        char c = text[i];
        if (c == '\n') {
            *end = i;
            return i + 1;
        }
        // The cast keeps bytes above 127 from becoming negative indexes where char is signed.
        int32_t w = widths[static_cast<uint8_t>(c)];
        if (used + w > width && i > start) {
            if (c == ' ') {
                *end = i;
                return skip_spaces(text, length, i);
            }
            // With every advance 1 and width 3, "ab cd" overflows at "c" (index 3): last_space is
            // 2, so the line ends at 2 and the next starts at 3.
            if (last_space > start) {
                *end = last_space;
                return skip_spaces(text, length, last_space);
            }
            *end = i;
            return i;
        }
        if (c == ' ') last_space = i;
        used += w;
    }
    *end = length;
    return length;
}

}  // namespace

std::vector<TextLine> break_lines(const char* text, int32_t length, int32_t width,
                                  const int32_t* widths) {
    std::vector<TextLine> lines;
    int32_t pos = 0;
    while (pos < length) {
        int32_t end = pos;
        int32_t next = measure_line(text, length, pos, width, widths, &end);
        end = trim_end(text, pos, end);
        lines.push_back(TextLine{pos, end - pos});
        pos = next;
    }
    return lines;
}

}  // namespace pm
