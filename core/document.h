// The open file: one buffer holding the data read with the end mark behind it, the table of line
// starts, the counts that the view needs, the file's path and the current search match.
#pragma once
#include <cstddef>
#include <cstdint>

inline constexpr uint32_t kBufferLimit = 65535;  // largest buffer, and the most data ever read
inline constexpr uint32_t kBufferSlack = 16;     // bytes allocated beyond a smaller file's size
inline constexpr uint16_t kMaxLines = 16384;     // most lines indexed; later data is cut off
inline constexpr uint32_t kLineTableEntries = kMaxLines + 1u;  // the lines and the sentinel
inline constexpr size_t kPathSize = 144;                       // full path with its NUL
inline constexpr uint16_t kMaxWidestLine = 255;  // the widest-line estimate never exceeds this
inline constexpr uint8_t kEndMark = 26;          // ^Z, written behind the data

// One entry of the LineTable: the offset from the buffer's start of a line's first byte. The
// table is an array of these in ascending order, line count entries and then the sentinel.
using LineEntry = uint32_t;
// All 32 bits set: its offset part, 65,535, lies beyond every position in the buffer, so the
// start of the line after the last one is never reached.
inline constexpr LineEntry kLineSentinel = 0xFFFFFFFFu;

// The offset part of an entry; the only part any reader compares.
inline constexpr uint16_t EntryOffset(LineEntry entry) {
    return static_cast<uint16_t>(entry);
}

// Buffer positions are pointers into the one buffer (null when there is none); readers compare
// and count only their 16-bit offsets from the buffer's start (see PositionOffset).
struct Document {
    uint16_t lineCount;      // lines in the line table, the sentinel not counted; 0 to 16,384
    uint16_t widestLine;     // estimate of the widest line in character cells; at most 255
    char path[kPathSize];    // full path of the loaded file; empty (first byte 0) when none is open
    uint32_t dataSize;       // bytes asked of the file: its size, but at most 65,535
    uint8_t* buffer;         // start of the file buffer; null when there is none
    uint8_t* endPosition;    // where the end mark stands; every reader stops there
    LineEntry* lineTable;    // the LineTable; null when there is none
    uint8_t* matchPosition;  // first byte of the current search match; null when there is none
    uint16_t matchLength;    // length of the current match in bytes
};

// The one document of the run.
extern Document g_document;
// Frees its blocks and empties it, as at program start.
void ResetDocument();

// What a change to the document leaves the main window to show (UM_DOCUMENTCHANGED).
enum class DocumentChange : uint16_t {
    Loaded = 1,    // a file's data is in the document: the file commands, its title, its extent
    Emptied = 2,   // the document holds no data: no file commands, an empty extent
};

// The offset of a position inside the document's buffer.
inline uint16_t PositionOffset(const Document& document, const uint8_t* position) {
    return static_cast<uint16_t>(position - document.buffer);
}
