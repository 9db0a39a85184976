// The search's scan as it was before it went in steps of many positions: every position in the
// direction that holds the phrase's first character (in either case when case is ignored) is
// compared, forward never past a ^Z. The stepped scan must find exactly what this finds; the
// engine's test and the search's fuzz target both hold it to that. Header only, so that the fuzz
// target, which links no test code, can use it too.
#pragma once
#include <cstdint>

#include "core/document.h"
#include "search/search.h"

// The match the old scan finds from p (p itself when tryStart), or kNoPosition.
inline int32_t ReferenceScan(const SearchState& search, const Document& d, uint16_t p,
                             bool tryStart) {
    const uint8_t c = static_cast<uint8_t>(search.pattern[0]);
    const bool letter = search.caseFlag == 0 && c >= 'A' && c <= 'Z';
    const uint8_t other = letter ? static_cast<uint8_t>(c + 32) : c;
    auto candidate = [&](int32_t q) {
        const uint8_t b = d.buffer[q];
        return (b == c || b == other) && d.buffer + q < d.endPosition &&
               MatchAt(search, d, static_cast<uint16_t>(q));
    };
    if (search.direction == 1) {
        int32_t last = p;
        if (d.dataSize > 0 && p < d.dataSize - 1) {
            last = static_cast<int32_t>(d.dataSize - 1);
            for (uint32_t q = p + 1u; q < d.dataSize; ++q) {
                if (d.buffer[q] == kEndMark) {
                    last = static_cast<int32_t>(q) - 1;
                    break;
                }
            }
        }
        for (int32_t q = tryStart ? p : p + 1; q <= last; ++q)
            if (candidate(q)) return q;
        return kNoPosition;
    }
    for (int32_t q = tryStart ? p : p - 1; q >= 0; --q)
        if (candidate(q)) return q;
    return kNoPosition;
}
