// Starting and repeating a search: where it begins, the scan for the positions where the phrase
// may begin, and what a match leaves behind (the document's match and the centred row).
#include "search/search.h"

#include <bit>
#include <cstring>

#include "app/settings.h"
#include "document/document.h"
#include "platform/base/text.h"
#include "resources/ids.h"
#include "search/candidates.h"
#include "viewer/scroll.h"

SearchState g_search;

namespace {

// The start of the line the search begins on, or kNoPosition when there is nothing to search.
// A view that stands past the last line (a window lower than one line) begins on the last line.
int32_t LineStart(uint16_t line) {
    const Document& d = g_document;
    if (d.buffer == nullptr || d.lineTable == nullptr || d.lineCount == 0) return kNoPosition;
    if (line >= d.lineCount) line = static_cast<uint16_t>(d.lineCount - 1);
    uint16_t start = EntryOffset(d.lineTable[line]);
    return start < d.dataSize ? start : kNoPosition;
}

int32_t StartingPosition(uint16_t startMode) {
    const Document& d = g_document;
    if (d.matchPosition == nullptr || startMode == kStartFromView)
        return LineStart(g_search.direction == 1 ? FirstVisibleLine() : LastVisibleLine());
    return PositionOffset(d, d.matchPosition);
}

// The end mark is never part of a match, also when a line starts on it.
bool Candidate(uint32_t p) {
    return g_document.buffer + p < g_document.endPosition && MatchAt(static_cast<uint16_t>(p));
}

// at, when forward movement from p reaches it: no ^Z stands after p up to at. Looked at only
// for a match, so that a search that finds nothing never reads the bytes for it.
int32_t Reachable(uint32_t p, uint32_t at) {
    if (at == p) return static_cast<int32_t>(at);
    const void* mark = std::memchr(g_document.buffer + p + 1, kEndMark, at - p);
    return mark == nullptr ? static_cast<int32_t>(at) : kNoPosition;
}

// The filter's tests for one position, at the edges of the data where a block would read past
// it; a test that would read past the data is left to the comparison.
bool MayBeginAt(const uint8_t* buffer, uint32_t size, uint32_t p, const PhraseFilter& filter) {
    if (!Passes(filter.first, buffer[p])) return false;
    if (p + 1 >= size) return true;
    if (!Passes(filter.second, buffer[p + 1]) && !IsSearchBreak(buffer[p + 1])) return false;
    if (filter.lastOffset == 0 || p + filter.lastOffset >= size) return true;
    return Passes(filter.last, buffer[p + filter.lastOffset]) ||
           HasSearchBreak(buffer + p + 1, filter.lastOffset);
}

// The candidates among the sixteen positions from block whose first two characters passed
// (mask): the last character is tested only where no break lies between the first and it.
uint32_t WithLast(const uint8_t* buffer, uint32_t block, uint32_t mask, const PhraseFilter& filter) {
    if (mask == 0 || filter.lastOffset == 0 ||
        HasSearchBreak(buffer + block + 1, 15 + filter.lastOffset))
        return mask;
    return mask & ByteMask(buffer + block + filter.lastOffset, filter.last);
}

PhraseFilter CurrentFilter() {
    return FilterForPhrase(g_search.pattern, g_search.patternLength, g_search.caseFlag == 0);
}

// Positions from q upward as StepPosition reaches them from p: 64 at a step while all the bytes a
// step reads lie in the data, looked at closer sixteen at a time where the first two characters
// stand; then sixteen at a step, the last few one at a time.
int32_t ScanForward(uint32_t p, uint32_t q) {
    const uint8_t* buffer = g_document.buffer;
    const uint32_t size = g_document.dataSize;
    const PhraseFilter filter = CurrentFilter();
    // The first match among the sixteen positions from block whose first two characters passed.
    auto block = [&](uint32_t from, uint32_t passed) {
        for (uint32_t m = WithLast(buffer, from, passed, filter); m != 0; m &= m - 1) {
            const uint32_t at = from + static_cast<uint32_t>(std::countr_zero(m));
            if (Candidate(at)) return Reachable(p, at);
        }
        return kNoPosition;
    };
    if (q + 64 + filter.reach <= size) {
        const uint32_t last = size - 64 - filter.reach;
        uint64_t passed = 0;
        while ((q = NextLikelyStep(buffer, q, last, filter, &passed)) <= last) {
            for (uint32_t k = 0; k < 64; k += 16) {
                const int32_t found = block(q + k, static_cast<uint16_t>(passed >> k));
                if (found != kNoPosition) return found;
            }
            q += 64;
        }
    }
    for (; q + 16 + filter.reach <= size; q += 16)
        if (const int32_t found = block(q, FirstTwoMask(buffer + q, filter)); found != kNoPosition)
            return found;
    for (; q < size; ++q)
        if (MayBeginAt(buffer, size, q, filter) && Candidate(q)) return Reachable(p, q);
    return kNoPosition;
}

// Positions from q down to 0: the top ones, whose block would read past the data, one at a time,
// then 64 and sixteen at a step as forward, the lowest few one at a time.
int32_t ScanBackward(int32_t q) {
    const uint8_t* buffer = g_document.buffer;
    const uint32_t size = g_document.dataSize;
    const PhraseFilter filter = CurrentFilter();
    for (; q >= 0 && static_cast<uint32_t>(q) + 1 + filter.reach > size; --q)
        if (MayBeginAt(buffer, size, static_cast<uint32_t>(q), filter) && Candidate(q)) return q;
    // The last match among the sixteen positions from block whose first two characters passed.
    auto block = [&](uint32_t from, uint32_t passed) {
        for (uint32_t m = WithLast(buffer, from, passed, filter); m != 0;) {
            const uint32_t bit = 31u - static_cast<uint32_t>(std::countl_zero(m));
            if (Candidate(from + bit)) return static_cast<int32_t>(from + bit);
            m &= ~(1u << bit);
        }
        return kNoPosition;
    };
    while (q >= 63) {
        uint64_t passed = 0;
        const int32_t low = PreviousLikelyStep(buffer, q - 63, filter, &passed);
        if (low < 0) {
            q = (q - 63) % 64 - 1;   // below the lowest step, which held nothing either
            break;
        }
        for (int32_t k = 48; k >= 0; k -= 16) {
            const int32_t found =
                block(static_cast<uint32_t>(low + k), static_cast<uint16_t>(passed >> k));
            if (found != kNoPosition) return found;
        }
        q = low - 1;
    }
    for (; q >= 15; q -= 16) {
        const uint32_t from = static_cast<uint32_t>(q) - 15;
        if (const int32_t found = block(from, FirstTwoMask(buffer + from, filter)); found != kNoPosition)
            return found;
    }
    for (; q >= 0; --q)
        if (MayBeginAt(buffer, size, static_cast<uint32_t>(q), filter) && Candidate(q)) return q;
    return kNoPosition;
}

// Positions in the direction as StepPosition reaches them, the start itself when asked; only
// candidates are compared. Forward movement never passes a ^Z.
int32_t Scan(uint16_t p, bool tryStart) {
    if (g_search.direction == 1) return ScanForward(p, tryStart ? p : p + 1u);
    return ScanBackward(tryStart ? p : p - 1);
}

// The last line whose start is at or before p.
uint16_t LineHolding(uint16_t p) {
    const Document& d = g_document;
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

void RecordMatch(uint16_t p) {
    g_document.matchPosition = g_document.buffer + p;
    g_document.matchLength = g_search.patternLength;
    const bool hex = (g_options.displayMode & DM_HEX) != 0;
    CentreRow(static_cast<int16_t>(hex ? p / 16 : LineHolding(p)));
}

}  // namespace

int StartSearch(const char* text, uint16_t direction, uint16_t caseFlag) {
    g_search.direction = direction;
    g_search.caseFlag = caseFlag;
    size_t length = pm::copy_text(g_search.pattern, sizeof g_search.pattern, text ? text : "");
    if (caseFlag == 0) {
        for (size_t i = 0; i < length; ++i) {
            g_search.pattern[i] = static_cast<char>(FoldByte(static_cast<uint8_t>(g_search.pattern[i])));
        }
    }
    g_search.patternLength = static_cast<uint16_t>(length);
    return RunSearch(IDM_FIND, kStartFromView);
}

int RunSearch(uint16_t command, uint16_t startMode) {
    const int32_t start = StartingPosition(startMode);
    if (command == IDM_REVERSE) g_search.direction = g_search.direction == 1 ? 0 : 1;
    if (start == kNoPosition || g_document.buffer == nullptr) return 0;
    const bool tryStart = command == IDM_FIND;
    // Next and Reverse never find the current match again: a start without a neighbour in the
    // direction has nothing left to search.
    if (!tryStart && StepPosition(static_cast<uint16_t>(start), g_search.direction) == kNoPosition)
        return 0;
    const int32_t found = Scan(static_cast<uint16_t>(start), tryStart);
    if (found == kNoPosition) return 0;
    RecordMatch(static_cast<uint16_t>(found));
    return 1;
}
