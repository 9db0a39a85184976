// Finding a phrase in the open document, forward or backward, with or without regard to case.
// A line break in the file (one or two bytes of CR and LF) stands for a space of the phrase, or
// for nothing. A match is recorded in the document; the caller shows its row.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/document.h"
#include "core/settings.h"

inline constexpr size_t kPatternSize = 256;   // the phrase with its NUL

// A search: the phrase, which way it goes and whether case matters.
struct SearchState {
    char pattern[kPatternSize];   // the phrase; held with a-z turned into A-Z when case is ignored
    uint16_t patternLength;       // characters of the phrase, the NUL not counted
    uint16_t direction;           // 1 forward, 0 backward
    uint16_t caseFlag;            // 1 match case exactly, 0 ignore case
};

// How RunSearch chooses where to begin.
inline constexpr uint16_t kStartFromView = 3;    // the first (forward) or last visible line
inline constexpr uint16_t kStartFromMatch = 2;   // the current match, or the view without one

// What StepPosition gives when there is no neighbouring position, and a search that finds nothing.
inline constexpr int32_t kNoPosition = -1;

// The lines the view shows: where a search without a match to start from begins.
struct VisibleLines {
    uint16_t first;   // a forward search begins at this line's start
    uint16_t last;    // a backward one at this line's start
};

// Starts a new search: stores the direction (1/0) and the case flag (1/0), keeps the phrase
// (folded when case is ignored; a phrase longer than 255 characters keeps its first 255) and
// searches from the view. Returns the match's position, or kNoPosition.
int32_t StartSearch(SearchState& search, Document& document, VisibleLines view, const char* text,
                    uint16_t direction, uint16_t caseFlag);

// Searches for the stored phrase. command is IDM_FIND (tries the starting position itself),
// IDM_NEXT (steps on from it) or IDM_REVERSE (flips the direction for good, then steps on).
// On success the match is recorded in the document; on failure the document's match stays as it
// was. Returns the match's position, or kNoPosition.
int32_t RunSearch(SearchState& search, Document& document, VisibleLines view, uint16_t command,
                  uint16_t startMode);

// The row that shows buffer offset p: the line holding it in text display, p / 16 in hex display.
int16_t RowHolding(const Document& document, const DisplayOptions& options, uint16_t p);

// 1 if the stored phrase matches at buffer offset p, reading forward whatever the direction.
int MatchAt(const SearchState& search, const Document& document, uint16_t p);

// The neighbouring buffer offset of p (direction 1 forward, anything else backward), or
// kNoPosition. Forward movement stops at the last byte of the data and before a ^Z.
int32_t StepPosition(const Document& document, uint16_t p, uint16_t direction);

// The byte as compared when case is ignored: a-z become A-Z, every other byte stays.
inline uint8_t FoldByte(uint8_t byte) {
    return byte >= 'a' && byte <= 'z' ? static_cast<uint8_t>(byte - ('a' - 'A')) : byte;
}
