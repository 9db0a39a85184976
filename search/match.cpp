// Moving through the buffer and comparing the phrase at one position.
#include "search/search.h"

namespace {

constexpr uint8_t kCR = 0x0D;
constexpr uint8_t kLF = 0x0A;

bool IsBreak(uint8_t byte) { return byte == kCR || byte == kLF; }

}  // namespace

int32_t StepPosition(const Document& d, uint16_t p, uint16_t direction) {
    if (d.buffer == nullptr || p == 0xFFFF) return kNoPosition;
    if (direction != 1) return p == 0 ? kNoPosition : p - 1;
    // An empty file has no last byte to stop at: nothing lies beyond its first position.
    if (d.dataSize == 0 || p >= d.dataSize - 1) return kNoPosition;
    if (d.buffer[p + 1] == kEndMark) return kNoPosition;
    return p + 1;
}

// A line break is skipped before the comparison; when the phrase has a space there and the file
// does not, the break stands for it. A phrase that runs out at a difference still matches.
int MatchAt(const SearchState& search, const Document& document, uint16_t p) {
    const uint8_t* buffer = document.buffer;
    const uint32_t size = document.dataSize;
    if (buffer == nullptr || p >= size) return 0;
    // Forward movement from a position inside the data, as StepPosition moves.
    auto step = [buffer, size](uint16_t* at) {
        if (*at + 1u >= size || buffer[*at + 1u] == kEndMark) return false;
        ++*at;
        return true;
    };
    const uint16_t n = search.patternLength;
    const uint8_t* pattern = reinterpret_cast<const uint8_t*>(search.pattern);
    const bool fold = search.caseFlag == 0;
    uint16_t i = 0;
    while (i < n) {
        if (IsBreak(buffer[p])) {
            if (!step(&p)) return 0;
            if (IsBreak(buffer[p]) && !step(&p)) return 0;
            if (pattern[i] == ' ' && buffer[p] != ' ') ++i;
        }
        // pattern[n] is the NUL, so i never reads past the phrase.
        const uint8_t byte = fold ? FoldByte(buffer[p]) : buffer[p];
        if (byte != pattern[i]) return i == n ? 1 : 0;
        ++i;
        if (!step(&p)) return i >= n ? 1 : 0;
    }
    return i == n ? 1 : 0;
}
