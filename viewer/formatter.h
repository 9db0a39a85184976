// Turning one row of the document into the characters the painter draws for it.
#pragma once
#include <cstdint>

#include "core/document.h"
#include "core/settings.h"

inline constexpr uint16_t kRowTextSize = 255;   // the smallest buffer a caller may pass
inline constexpr uint16_t kHexRowLength = 57;   // offset 9, hex digits 32, characters 16
inline constexpr uint16_t kHexCharColumn = 41;  // where the character field of a hex row begins

// Formats row `row` of the document as the options show it: a display line in text display, the
// 16 bytes at 16 x row in hex display. Writes the NUL-terminated row text (at most 254 characters)
// into rowText, which holds at least 255 bytes, and reports which characters belong to the
// current match: the index of the first (0 when none) and how many. Returns 1 when the row holds
// part of the match, else 0. With no file loaded it writes only the match column (0), returns 0.
// A text line at or past the line count gives an empty row (only the line-number prefix).
uint16_t FormatRow(const Document& document, const DisplayOptions& options, uint16_t row,
                   char* rowText, uint16_t* matchColumn, uint16_t* matchCount);

// "0"-"9" for 0-9 and "A"-"F" for 10-15.
char HexDigit(uint8_t value);

// Right-aligns text in place to exactly width characters, filling in front with fill. Text of
// the width or longer is left as it is.
void PadLeft(char* text, uint16_t width, char fill);
