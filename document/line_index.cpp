#include "document/line_index.h"

#include <bit>

#include "document/line_scan.h"

uint32_t BufferSizeFor(uint32_t fileSize) {
    return fileSize > kBufferLimit - kBufferSlack ? kBufferLimit : fileSize + kBufferSlack;
}

uint32_t DataSizeFor(uint32_t fileSize) {
    return fileSize > kBufferLimit ? kBufferLimit : fileSize;
}

uint16_t MaxLineLength(uint8_t tabInterval) {
    return static_cast<uint16_t>(255 - 5 * tabInterval);
}

namespace {

uint32_t Wider(uint32_t widest, uint32_t size) {
    return size > widest ? size : widest;
}

// Ends a line at every break left in the walk's block, start being just behind the break before
// the first. Those breaks lie fewer than 64 bytes apart, so where lines are cut only at 64 bytes
// or more, none of these lines is; the caller leaves room in the table for 64 of them.
[[gnu::always_inline]] inline void EndLinesAtBlockBreaks(LineBreakWalk* breaks, LineEntry* table,
                                                         uint32_t* count, uint32_t* start,
                                                         uint32_t* widest) {
    uint64_t mask = breaks->mask;
    const uint32_t block = breaks->block;
    uint32_t n = *count, from = *start, most = *widest;
    while (mask != 0) {
        const uint32_t at = block + static_cast<uint32_t>(std::countr_zero(mask));
        mask &= mask - 1;
        table[n++] = from;
        most = Wider(most, at - from + 1);
        from = at + 1;
    }
    breaks->mask = 0;
    *count = n;
    *start = from;
    *widest = most;
}

}  // namespace

// The rule, byte by byte: a counter k starts at 0 on the buffer's first byte and goes up by one
// per byte; a line ends on a line feed, on a ^Z, on the data's last byte, or where k equals the
// maximum length. The line's end clears k before the common increment, so k is 1, not 0, on the
// first byte of every later line: the first line cut for length keeps L + 1 bytes, later ones L.
// The widest line takes k as it stood on the ending byte.
//
// Here the scan goes from break to break instead: the line feeds and ^Z come in order from a
// mask of 64 bytes at a time, and the lines cut for length before each are counted off.
void IndexLines(Document& document, uint32_t bytesArrived, uint32_t fileSize,
                uint16_t maxLineLength, uint8_t tabInterval) {
    uint8_t* const buffer = document.buffer;
    LineEntry* const table = document.lineTable;
    const uint32_t dataSize = document.dataSize;
    const uint32_t limit = bytesArrived < dataSize ? bytesArrived : dataSize;
    const uint32_t length = maxLineLength;

    uint32_t count = 0;
    uint32_t widest = 0;
    uint32_t start = 0;  // where the current line began
    uint32_t carry = 0;  // k on the current line's first byte: 0 for the first line, then 1
    uint32_t stop = 0;   // where the scan stopped
    LineBreakWalk breaks;
    breaks.Start(buffer, limit);
    uint32_t nextBreak = breaks.Next();  // the first line feed or ^Z at or after start
    for (;;) {
        if (start >= limit || count == kMaxLines) {
            stop = start;
            break;
        }
        if (nextBreak < start) nextBreak = breaks.Next();  // it ended the line before
        // After the first line, a break fewer than `length` bytes on ends the line (an unsigned
        // difference also rules out a break behind start): short lines take this loop alone.
        if (carry == 1) {
            while (nextBreak - start < length && nextBreak < limit && count < kMaxLines) {
                table[count++] = start;
                widest = Wider(widest, nextBreak - start + 1);
                start = nextBreak + 1;
                if (length >= 64 && count <= kMaxLines - 64u) {
                    EndLinesAtBlockBreaks(&breaks, table, &count, &start, &widest);
                }
                nextBreak = breaks.Next();
            }
            if (start >= limit || count == kMaxLines) continue;
        }
        // After the first line, every line that reaches its full length before the next break
        // is exactly `length` bytes long, with k = length on its last byte.
        if (carry == 1 && length >= 1) {
            uint32_t bound = limit - 1;
            if (dataSize - 1 < bound) bound = dataSize - 1;
            if (nextBreak < bound) bound = nextBreak;
            if (start + length - 1 <= bound) {
                if (length > widest) widest = length;
                do {
                    table[count++] = start;
                    start += length;
                } while (start + length - 1 <= bound && count < kMaxLines);
                continue;
            }
        }
        uint32_t end = dataSize - 1;  // the data's last byte always ends a line
        if (length >= carry && start + length - carry < end) end = start + length - carry;
        if (nextBreak < end) end = nextBreak;
        if (end >= limit) {  // the bytes that arrived ran out inside a line: it is not indexed
            stop = limit;
            break;
        }
        table[count++] = start;
        if (end - start + carry > widest) widest = end - start + carry;
        start = end + 1;
        carry = 1;
    }

    // A file of 65,535 bytes or more fills the buffer: its last byte read gives way to the mark.
    if (fileSize >= kBufferLimit && stop > 0) --stop;
    buffer[stop] = kEndMark;
    document.endPosition = buffer + stop;
    table[count] = kLineSentinel;
    document.lineCount = static_cast<uint16_t>(count);
    widest += 5u * tabInterval;
    document.widestLine = static_cast<uint16_t>(widest > kMaxWidestLine ? kMaxWidestLine : widest);
}
