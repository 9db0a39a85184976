#include "viewer/line_offsets.h"

#include "core/document.h"

uint16_t LineStartOffset(const Document& document, uint16_t line) {
    // An empty table holds only the sentinel, whose offset would put the view far past the data.
    if (document.lineTable == nullptr || document.lineCount == 0) return 0;
    if (line >= document.lineCount) line = static_cast<uint16_t>(document.lineCount - 1);
    return EntryOffset(document.lineTable[line]);
}

// The starts ascend, so the smallest of lines 0 .. count - 2 that starts at or after the
// position is found by halving; the last line answers when none of them does.
uint16_t LineAtOrAfterOffset(const Document& document, uint16_t position) {
    if (document.lineTable == nullptr || document.lineCount == 0) return 0;
    uint32_t low = 0;
    uint32_t high = document.lineCount - 1u;  // the last line, the answer when no other is
    while (low < high) {
        const uint32_t middle = (low + high) / 2;
        if (EntryOffset(document.lineTable[middle]) >= position) {
            high = middle;
        } else {
            low = middle + 1;
        }
    }
    return static_cast<uint16_t>(low);
}
