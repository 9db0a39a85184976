// Starting and repeating a search: where it begins, which way it scans (scan.h), and what a match
// leaves behind in the document.
#include "search/search.h"

#include <cstring>

#include "platform/base/text.h"
#include "resources/ids.h"
#include "search/scan.h"

namespace {

// The start of the line the search begins on, or kNoPosition when there is nothing to search.
// A view that stands past the last line (a window lower than one line) begins on the last line.
int32_t LineStart(const Document& d, uint16_t line) {
    if (d.buffer == nullptr || d.lineTable == nullptr || d.lineCount == 0) return kNoPosition;
    if (line >= d.lineCount) line = static_cast<uint16_t>(d.lineCount - 1);
    uint16_t start = EntryOffset(d.lineTable[line]);
    return start < d.dataSize ? start : kNoPosition;
}

int32_t StartingPosition(const SearchState& search, const Document& d, VisibleLines view,
                         uint16_t startMode) {
    if (d.matchPosition == nullptr || startMode == kStartFromView)
        return LineStart(d, search.direction == 1 ? view.first : view.last);
    return PositionOffset(d, d.matchPosition);
}

// Positions in the direction as StepPosition reaches them, the start itself when asked; only
// candidates are compared. Forward movement never passes a ^Z.
int32_t Scan(const SearchState& search, const Document& d, uint16_t p, bool tryStart) {
    if (search.direction == 1) return ScanForward(search, d, p, tryStart ? p : p + 1u);
    return ScanBackward(search, d, tryStart ? p : p - 1);
}

// The last line whose start is at or before p.
uint16_t LineHolding(const Document& d, uint16_t p) {
    uint32_t low = 0;
    uint32_t high = d.lineCount;   // the first line that starts after p lies in low..high
    while (low < high) {
        const uint32_t middle = (low + high) / 2;
        if (EntryOffset(d.lineTable[middle]) <= p) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    return static_cast<uint16_t>(low == 0 ? 0 : low - 1);
}

void RecordMatch(const SearchState& search, Document& d, uint16_t p) {
    d.matchPosition = d.buffer + p;
    d.matchLength = search.patternLength;
}

}  // namespace

int32_t StartSearch(SearchState& search, Document& document, VisibleLines view, const char* text,
                    uint16_t direction, uint16_t caseFlag) {
    search.direction = direction;
    search.caseFlag = caseFlag;
    size_t length = pm::copy_text(search.pattern, sizeof search.pattern, text ? text : "");
    if (caseFlag == 0) {
        for (size_t i = 0; i < length; ++i) {
            search.pattern[i] = static_cast<char>(FoldByte(static_cast<uint8_t>(search.pattern[i])));
        }
    }
    search.patternLength = static_cast<uint16_t>(length);
    return RunSearch(search, document, view, IDM_FIND, kStartFromView);
}

int32_t RunSearch(SearchState& search, Document& document, VisibleLines view, uint16_t command,
                  uint16_t startMode) {
    const int32_t start = StartingPosition(search, document, view, startMode);
    if (command == IDM_REVERSE) search.direction = search.direction == 1 ? 0 : 1;
    if (start == kNoPosition || document.buffer == nullptr) return kNoPosition;
    const bool tryStart = command == IDM_FIND;
    // Next and Reverse never find the current match again: a start without a neighbour in the
    // direction has nothing left to search.
    if (!tryStart &&
        StepPosition(document, static_cast<uint16_t>(start), search.direction) == kNoPosition)
        return kNoPosition;
    const int32_t found = Scan(search, document, static_cast<uint16_t>(start), tryStart);
    if (found != kNoPosition) RecordMatch(search, document, static_cast<uint16_t>(found));
    return found;
}

int16_t RowHolding(const Document& document, const DisplayOptions& options, uint16_t p) {
    const bool hex = (options.displayMode & DM_HEX) != 0;
    return static_cast<int16_t>(hex ? p / 16 : LineHolding(document, p));
}
