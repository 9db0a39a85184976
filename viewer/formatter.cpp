#include "viewer/formatter.h"

#include <array>
#include <cstring>

#include "app/settings.h"
#include "document/document.h"
#include "document/line_scan.h"

namespace {

constexpr uint16_t kWorkSize = 256;
constexpr uint16_t kTextBudget = 254;
constexpr uint16_t kNumberedBudget = 247;
constexpr uint16_t kNumberWidth = 6;
constexpr uint16_t kPrefixLength = 7;  // the number and one TAB
constexpr uint8_t kTab = 9;
constexpr uint8_t kLineFeed = 10;
constexpr uint8_t kCarriageReturn = 13;

// What a stored byte gives in a text row. Line feeds and ^Z end the row; TAB and CR are handled
// by themselves; every other byte is filtered: printable ASCII and the box-drawing characters
// 179-218 of the PC character set stay, everything else becomes a space.
constexpr uint8_t kStopsRow = 0;

constexpr uint8_t FilterTextByte(unsigned b) {
    if (b >= 32 && b <= 126) return static_cast<uint8_t>(b);
    if (b >= 179 && b <= 218) return static_cast<uint8_t>(b);
    return ' ';
}

// The tests for LF, ^Z, TAB and CR look at the byte as stored; 7-bit stripping comes after them,
// so a stored 0x8A or 0x89 is an ordinary byte that becomes a space.
constexpr std::array<uint8_t, 256> MakeTextTable(bool sevenBit) {
    std::array<uint8_t, 256> table{};
    for (unsigned b = 0; b < 256; ++b) table[b] = FilterTextByte(sevenBit ? (b & 0x7F) : b);
    table[kLineFeed] = kStopsRow;
    table[kEndMark] = kStopsRow;
    table[kTab] = kTab;
    table[kCarriageReturn] = kCarriageReturn;
    return table;
}

constexpr std::array<uint8_t, 256> kTextTable = MakeTextTable(false);
constexpr std::array<uint8_t, 256> kSevenBitTable = MakeTextTable(true);

constexpr char HexDigitOf(unsigned value) {
    unsigned c = value + '0';
    if (c > '9') c += 7;
    return static_cast<char>(c);
}

// Both hex digits of every byte value, high nibble first.
constexpr std::array<char, 512> MakeHexPairs() {
    std::array<char, 512> pairs{};
    for (unsigned b = 0; b < 256; ++b) {
        pairs[2 * b] = HexDigitOf(b >> 4);
        pairs[2 * b + 1] = HexDigitOf(b & 15);
    }
    return pairs;
}

constexpr std::array<char, 512> kHexPairs = MakeHexPairs();

// The character field of a hex row shows printable ASCII only.
constexpr bool IsHexPrintable(uint8_t b) {
    return b >= 0x20 && b <= 0x7E;
}

// The match as a range of offsets; empty when there is no match.
struct MatchRange {
    uint32_t start;   // offset of the match's first byte
    uint32_t length;  // bytes from there that belong to it
};

MatchRange CurrentMatch(const Document& document) {
    if (document.matchPosition == nullptr || document.buffer == nullptr) return {0, 0};
    return {PositionOffset(document, document.matchPosition), document.matchLength};
}

inline bool InMatch(const MatchRange& match, uint32_t position) {
    return position - match.start < match.length;  // unsigned: positions before it wrap high
}

uint32_t EndOffset(const Document& document) {
    if (document.buffer == nullptr || document.endPosition == nullptr) return 0;
    return PositionOffset(document, document.endPosition);
}

// Notes a character of the row text that belongs to the match, at index column.
struct MatchTally {
    uint16_t column = 0;  // index of the first match character in the row text
    uint16_t count = 0;   // match characters seen
    void Note(uint16_t at) {
        if (count == 0) column = at;
        ++count;
    }
};

// The match characters of a hex row: the row's positions below the end position that lie in the
// match, in the character field from column 41.
void TallyHexMatch(const MatchRange& match, uint32_t first, uint32_t end, MatchTally* tally) {
    if (match.length == 0) return;
    uint32_t low = match.start > first ? match.start : first;
    uint32_t high = match.start + match.length;
    if (high > first + 16) high = first + 16;
    if (high > end) high = end;
    if (low >= high) return;
    tally->column = static_cast<uint16_t>(kHexCharColumn + (low - first));
    tally->count = static_cast<uint16_t>(high - low);
}

#if defined(PAGREL_LINE_SCAN_SSE2)
// Sixteen nibbles as hex digits: 0-9 plus "0", then 7 more from 10 up.
inline __m128i HexDigits(__m128i nibbles) {
    const __m128i letters =
        _mm_and_si128(_mm_cmpgt_epi8(nibbles, _mm_set1_epi8(9)), _mm_set1_epi8(7));
    return _mm_add_epi8(_mm_add_epi8(nibbles, _mm_set1_epi8('0')), letters);
}

// A row of sixteen bytes below the end position: both digits of each byte, high nibble first,
// then the character field, written straight to out.
void WriteHexBytes(const uint8_t* bytes, char* out) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
    const __m128i low4 = _mm_set1_epi8(15);
    const __m128i high = HexDigits(_mm_and_si128(_mm_srli_epi16(v, 4), low4));
    const __m128i low = HexDigits(_mm_and_si128(v, low4));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi8(high, low));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 16), _mm_unpackhi_epi8(high, low));
    // 0x20-0x7E: the byte less 0x20 is at most 0x5E, unsigned.
    const __m128i x = _mm_sub_epi8(v, _mm_set1_epi8(0x20));
    const __m128i shown = _mm_cmpeq_epi8(_mm_min_epu8(x, _mm_set1_epi8(0x7E - 0x20)), x);
    const __m128i chars =
        _mm_or_si128(_mm_and_si128(shown, v), _mm_andnot_si128(shown, _mm_set1_epi8('.')));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 32), chars);
}
#endif

// Offset field: the row's byte offset 16 x row as four hex digits, ":", four hex digits. The row
// number is written as seven digits padded with "0", a ":" goes in after the fourth, and the
// final "0" is the low nibble of the offset. The 57 characters go straight to out, which the
// caller's 255 bytes hold with the NUL; nothing is written behind it.
void FormatHexRow(const Document& document, uint16_t row, char* out, MatchTally* tally) {
    const uint32_t rowNumber = row;
    for (int i = 0; i < 4; ++i) out[i] = HexDigitOf((rowNumber >> (4 * (6 - i))) & 15);
    out[4] = ':';
    for (int i = 4; i < 7; ++i) out[i + 1] = HexDigitOf((rowNumber >> (4 * (6 - i))) & 15);
    out[8] = '0';
    out[kHexRowLength] = 0;

    const uint32_t first = rowNumber * 16;
    const uint32_t end = EndOffset(document);
    TallyHexMatch(CurrentMatch(document), first, end, tally);
    const uint8_t* bytes = document.buffer;
    char* hex = out + 9;
    char* chars = out + kHexCharColumn;
#if defined(PAGREL_LINE_SCAN_SSE2)
    if (first + 16 <= end) {
        WriteHexBytes(bytes + first, hex);
        return;
    }
#endif
    for (uint32_t i = 0; i < 16; ++i) {
        const uint32_t position = first + i;
        const uint8_t b = position < end ? bytes[position] : 0;   // past the data: "00" and "."
        std::memcpy(hex + 2 * i, &kHexPairs[2 * b], 2);
        chars[i] = IsHexPrintable(b) ? static_cast<char>(b) : '.';
    }
}

// The line number n + 1, right-aligned with spaces in six characters, then a TAB.
void FormatLineNumber(uint32_t number, char* work) {
    char digits[kNumberWidth + 1];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + number % 10);
        number /= 10;
    } while (number != 0 && n < kNumberWidth);
    for (int i = 0; i < kNumberWidth - n; ++i) work[i] = ' ';
    for (int i = 0; i < n; ++i) work[kNumberWidth - 1 - i] = digits[i];
    work[kNumberWidth] = '\t';
}

// The bytes of one text row and how it is shown.
struct TextRun {
    const uint8_t* bytes;  // the buffer
    uint32_t start;        // offset of the line's first byte
    uint32_t limit;        // the end position or the next line's start, whichever comes first
    const uint8_t* table;  // what each stored byte gives
    bool showCr;           // DM_SHOWCR: carriage returns are produced
    bool sevenBit;         // DM_SEVENBIT: bit 7 is cleared before the filter
};

// The rule, byte by byte, for a row that holds part of the match: a row stops at a line feed or
// ^Z, when the budget is spent, at the end position or at the next line's start (all without
// producing anything, so the bounds are tested first and no byte at or past them is read). TAB
// and CR never belong to the match.
uint16_t ProduceWithMatch(const TextRun& run, char* out, uint16_t column, uint16_t budget,
                          const MatchRange& match, MatchTally* tally) {
    uint16_t produced = 0;
    for (uint32_t position = run.start; position < run.limit && produced < budget; ++position) {
        const uint8_t shown = run.table[run.bytes[position]];
        if (shown == kStopsRow) break;
        if (shown == kCarriageReturn && !run.showCr) continue;
        if (shown != kTab && shown != kCarriageReturn && InMatch(match, position)) {
            tally->Note(static_cast<uint16_t>(column + produced));
        }
        out[produced++] = static_cast<char>(shown);
    }
    return produced;
}

#if defined(PAGREL_LINE_SCAN_SSE2)
// The filter on sixteen bytes: a byte stays when it lies in 32-126 or 179-218 (after the 7-bit
// strip), a stored TAB or CR stays as it is, and everything else becomes a space.
inline __m128i FilterChunk(__m128i stored, __m128i strip) {
    const __m128i x = _mm_and_si128(stored, strip);
    // x - base <= span, unsigned: the wrapped difference is its own minimum with the span.
    const __m128i a = _mm_sub_epi8(x, _mm_set1_epi8(32));
    const __m128i b = _mm_sub_epi8(x, _mm_set1_epi8(static_cast<char>(179)));
    const __m128i keep = _mm_or_si128(_mm_cmpeq_epi8(_mm_min_epu8(a, _mm_set1_epi8(126 - 32)), a),
                                      _mm_cmpeq_epi8(_mm_min_epu8(b, _mm_set1_epi8(218 - 179)), b));
    const __m128i asIs = _mm_or_si128(_mm_cmpeq_epi8(stored, _mm_set1_epi8(kTab)),
                                      _mm_cmpeq_epi8(stored, _mm_set1_epi8(kCarriageReturn)));
    const __m128i shown =
        _mm_or_si128(_mm_and_si128(keep, x), _mm_andnot_si128(keep, _mm_set1_epi8(' ')));
    return _mm_or_si128(_mm_and_si128(asIs, stored), _mm_andnot_si128(asIs, shown));
}

// The same result for a row that holds no part of the match, sixteen bytes at a step: a step
// writes all sixteen characters and keeps those before the first line feed, ^Z or hidden CR.
// The last few bytes of the row, or of the budget, go one at a time.
uint16_t Produce(const TextRun& run, char* out, uint16_t budget) {
    const uint8_t* p = run.bytes + run.start;
    const uint8_t* const last = run.bytes + run.limit;
    const __m128i strip = _mm_set1_epi8(run.sevenBit ? 0x7F : static_cast<char>(0xFF));
    const __m128i bit4 = _mm_set1_epi8(0x10), brk = _mm_set1_epi8(0x1A);
    const __m128i cr = _mm_set1_epi8(kCarriageReturn);
    uint32_t produced = 0;
    while (produced < budget && p < last) {
        if (last - p >= 16 && budget - produced >= 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + produced), FilterChunk(v, strip));
            const uint32_t breaks = static_cast<uint32_t>(
                _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_or_si128(v, bit4), brk)));
            const uint32_t hidden =
                run.showCr ? 0 : static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, cr)));
            const uint32_t stops = breaks | hidden;
            if (stops == 0) {
                p += 16;
                produced += 16;
                continue;
            }
            const uint32_t n = static_cast<uint32_t>(std::countr_zero(stops));
            produced += n;
            p += n;
            if ((breaks >> n) & 1) break;
            ++p;  // the hidden CR gives nothing
            continue;
        }
        const uint8_t shown = run.table[*p++];
        if (shown == kStopsRow) break;
        if (shown == kCarriageReturn && !run.showCr) continue;
        out[produced++] = static_cast<char>(shown);
    }
    return static_cast<uint16_t>(produced);
}
#else
// The same result for a row that holds no part of the match: the bytes before its first line
// feed or ^Z, split by hidden carriage returns into stretches that are translated whole.
uint16_t Produce(const TextRun& run, char* out, uint16_t budget) {
    const uint8_t* p = run.bytes + run.start;
    const uint8_t* const last = FindLineBreak(p, run.bytes + run.limit);
    uint32_t produced = 0;
    while (p < last && produced < budget) {
        const uint8_t* stretchEnd = last;
        if (!run.showCr) {
            const void* cr = std::memchr(p, kCarriageReturn, static_cast<size_t>(last - p));
            if (cr != nullptr) stretchEnd = static_cast<const uint8_t*>(cr);
        }
        uint32_t n = static_cast<uint32_t>(stretchEnd - p);
        if (n > budget - produced) n = budget - produced;
        for (uint32_t i = 0; i < n; ++i) out[produced + i] = static_cast<char>(run.table[p[i]]);
        produced += n;
        p += n;
        if (p == stretchEnd && p < last) ++p;  // the hidden CR gives nothing
    }
    return static_cast<uint16_t>(produced);
}
#endif

uint16_t FormatTextRow(const Document& document, uint16_t line, char* work, MatchTally* tally) {
    const DisplayOptions& options = g_options;
    uint16_t length = 0;
    uint16_t budget = kTextBudget;
    if (options.lineNumbers != 0) {
        FormatLineNumber(static_cast<uint32_t>(line) + 1, work);
        length = kPrefixLength;
        budget = kNumberedBudget;
    }
    if (line >= document.lineCount) return length;  // no such line: nothing to show

    TextRun run;
    run.bytes = document.buffer;
    run.start = EntryOffset(document.lineTable[line]);
    const uint32_t next = EntryOffset(document.lineTable[line + 1]);
    const uint32_t end = EndOffset(document);
    run.limit = next < end ? next : end;
    run.sevenBit = (options.displayMode & DM_SEVENBIT) != 0;
    run.table = run.sevenBit ? kSevenBitTable.data() : kTextTable.data();
    run.showCr = (options.displayMode & DM_SHOWCR) != 0;
    if (run.start >= run.limit) return length;

    // Rows near the match go byte by byte; the others in wide steps, with the same result.
    const MatchRange match = CurrentMatch(document);
    const bool nearMatch =
        match.length != 0 && match.start < run.limit && match.start + match.length > run.start;
    const uint16_t produced =
        nearMatch ? ProduceWithMatch(run, work + length, length, budget, match, tally)
                  : Produce(run, work + length, budget);
    return static_cast<uint16_t>(length + produced);
}

// Copies the finished row text with its NUL, and nothing behind it, in steps of 16 bytes: the
// last step overlaps the one before. (A copy of varying length would cost more than the row.)
void CopyRowText(char* to, const char* from, uint32_t n) {
    if (n < 16) {
        std::memcpy(to, from, n);
        return;
    }
    for (uint32_t i = 0; i + 16 <= n; i += 16) std::memcpy(to + i, from + i, 16);
    std::memcpy(to + n - 16, from + n - 16, 16);
}

}  // namespace

char HexDigit(uint8_t value) {
    return HexDigitOf(value);
}

void PadLeft(char* text, uint16_t width, char fill) {
    const size_t length = std::strlen(text);
    if (length >= width) return;
    const size_t shift = width - length;
    std::memmove(text + shift, text, length + 1);
    std::memset(text, fill, shift);
}

uint16_t FormatRow(uint16_t row, char* rowText, uint16_t* matchColumn, uint16_t* matchCount) {
    const Document& document = g_document;
    if (document.lineTable == nullptr) {
        *matchColumn = 0;
        return 0;
    }
    MatchTally tally;
    if ((g_options.displayMode & DM_HEX) != 0) {
        FormatHexRow(document, row, rowText, &tally);
    } else {
        // Only the row text up to its NUL is copied, so what the rest of the buffer holds does
        // not matter and it is not filled.
        char work[kWorkSize];
        const uint16_t length = FormatTextRow(document, row, work, &tally);
        work[length] = 0;
        CopyRowText(rowText, work, length + 1u);
    }
    *matchColumn = tally.column;
    *matchCount = tally.count;
    return tally.count != 0 ? 1 : 0;
}
