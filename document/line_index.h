// Splitting a loaded buffer into display lines.
#pragma once
#include <cstdint>

#include "core/document.h"

// Bytes to allocate for a file of this size: its size + 16, but never more than 65,535.
uint32_t BufferSizeFor(uint32_t fileSize);

// Bytes to read of a file of this size: all of it, but at most 65,535.
uint32_t DataSizeFor(uint32_t fileSize);

// Longest line before it is cut: 255 - 5 x tab interval, in 16 bits (215 for the interval 8).
uint16_t MaxLineLength(uint8_t tabInterval);

// Indexes a buffer that has just been read. On entry the document's buffer holds the data read
// (allocated at BufferSizeFor(fileSize) bytes), its data size is DataSizeFor(fileSize) and its
// line table has room for kLineTableEntries entries. bytesArrived is what the read brought and
// bounds the scan. Fills the line table with the sentinel behind the last line, sets the line
// count and the widest line (with 5 x tab interval added, at most 255), writes the end mark and
// sets the end position. One pass over the data; nothing is copied.
void IndexLines(Document& document, uint32_t bytesArrived, uint32_t fileSize,
                uint16_t maxLineLength, uint8_t tabInterval);
