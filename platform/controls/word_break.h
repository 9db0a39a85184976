// Breaking a text into lines that fit a width: at spaces, or inside a word that is wider than
// the whole line. Not for the program.
#pragma once
#include <cstdint>
#include <vector>

namespace pm {

struct TextLine {
    int32_t start = 0;    // index of the line's first character
    int32_t length = 0;   // characters, without the spaces it was broken at
};

// widths holds the advance of each of the 256 bytes. "\n" ends a line. A line broken for width
// drops the spaces at the break; a word wider than the width is cut where it stops fitting, so
// each line holds at least one character and the loop always ends.
std::vector<TextLine> break_lines(const char* text, int32_t length, int32_t width,
                                  const int32_t* widths);

}  // namespace pm
