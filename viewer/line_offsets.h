// Converting between display lines and buffer offsets, so that switching between text and hex
// display keeps the same place in the file.
#pragma once
#include <cstdint>

#include "core/document.h"

// The offset at which line `line` starts; 0 when no file is loaded or the file has no lines.
// A line beyond the last gives the last line's start.
uint16_t LineStartOffset(const Document& document, uint16_t line);

// The first line that starts at or after `position`, or the last line when none does; 0 when no
// file is loaded or the file has no lines. A position inside a line gives the next line.
uint16_t LineAtOrAfterOffset(const Document& document, uint16_t position);
