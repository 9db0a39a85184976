// Where the phrase may begin, 64 or sixteen positions at a step. A position is a candidate when
// its byte is the phrase's first character and the next byte is the second character or a line
// break (which may stand for a space or for nothing); and, where no line break lies within the
// phrase's length, when the byte under the phrase's last character is that character too. Every
// test is one the full comparison would fail at, so a position that fails one never matches;
// candidates are then compared in full.
#pragma once
#include <bit>
#include <cstdint>

#include "document/line_scan.h"  // PAGREL_LINE_SCAN_SSE2 and its intrinsics

// A byte passes when (byte | bits) == value. Setting the case bit turns both cases of a letter,
// and no other byte, into the lower case: bits 0x20 with the lower case matches a letter in
// either case. Bits 0xFF with value 0xFF let every byte pass.
struct ByteTest {
    uint8_t bits;   // set in the byte before the comparison
    uint8_t value;  // what the byte must then be
};

inline bool Passes(ByteTest test, uint8_t byte) {
    return (byte | test.bits) == test.value;
}

inline bool IsSearchBreak(uint8_t byte) {
    return byte == 0x0D || byte == 0x0A;
}

// Whether a CR or LF stands in [at, at + count), sixteen bytes at a step.
inline bool HasSearchBreak(const uint8_t* at, uint32_t count) {
#if defined(PAGREL_LINE_SCAN_SSE2)
    if (count >= 16) {
        const __m128i cr = _mm_set1_epi8(0x0D), lf = _mm_set1_epi8(0x0A);
        auto breaks = [&](const uint8_t* q) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q));
            return _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf)));
        };
        // The last step overlaps bytes already seen.
        for (uint32_t i = 0; i + 16 < count; i += 16)
            if (breaks(at + i) != 0) return true;
        return breaks(at + count - 16) != 0;
    }
#endif
    for (uint32_t i = 0; i < count; ++i)
        if (IsSearchBreak(at[i])) return true;
    return false;
}

// What a block of positions is tested for.
struct PhraseFilter {
    ByteTest first;       // the phrase's first character
    ByteTest second;      // its second (every byte passes for a phrase of one)
    ByteTest last;        // its last character
    uint32_t lastOffset;  // from the first character to the last; 0 when the last is not tested
    uint32_t reach;       // bytes a block reads past its sixteenth position: lastOffset, at least 1
};

// The filter for a phrase as held in the search state (folded when case is ignored).
PhraseFilter FilterForPhrase(const char* phrase, uint16_t length, bool ignoreCase);

// The test for one character of a phrase as held (in upper case when case is ignored).
ByteTest TestForCharacter(uint8_t c, bool ignoreCase);

// Any machine: bit i set when position at + i passes the first two tests. Reads at[0] to at[16].
inline uint32_t FirstTwoMaskPortable(const uint8_t* at, const PhraseFilter& filter) {
    uint32_t mask = 0;
    for (uint32_t i = 0; i < 16; ++i) {
        const bool second = Passes(filter.second, at[i + 1]) || IsSearchBreak(at[i + 1]);
        mask |= uint32_t{Passes(filter.first, at[i]) && second} << i;
    }
    return mask;
}

// Any machine: bit i set when position at + i of the 64 from at passes the first two tests.
// Reads at[0] to at[64].
inline uint64_t FirstTwoMask64Portable(const uint8_t* at, const PhraseFilter& filter) {
    uint64_t mask = 0;
    for (uint32_t i = 0; i < 64; i += 16)
        mask |= uint64_t{FirstTwoMaskPortable(at + i, filter)} << i;
    return mask;
}

// Any machine: bit i set when at[i] passes test. Reads at[0] to at[15].
inline uint32_t ByteMaskPortable(const uint8_t* at, ByteTest test) {
    uint32_t mask = 0;
    for (uint32_t i = 0; i < 16; ++i) mask |= uint32_t{Passes(test, at[i])} << i;
    return mask;
}

#if defined(PAGREL_LINE_SCAN_SSE2)
inline __m128i PassesSse2(__m128i bytes, ByteTest test) {
    return _mm_cmpeq_epi8(_mm_or_si128(bytes, _mm_set1_epi8(static_cast<char>(test.bits))),
                          _mm_set1_epi8(static_cast<char>(test.value)));
}

inline __m128i LoadSixteen(const uint8_t* at) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}

inline __m128i FirstTwoSse2(const uint8_t* at, const PhraseFilter& filter) {
    const __m128i next = LoadSixteen(at + 1);
    const __m128i breaks = _mm_or_si128(_mm_cmpeq_epi8(next, _mm_set1_epi8(0x0D)),
                                        _mm_cmpeq_epi8(next, _mm_set1_epi8(0x0A)));
    const __m128i second = _mm_or_si128(PassesSse2(next, filter.second), breaks);
    return _mm_and_si128(PassesSse2(LoadSixteen(at), filter.first), second);
}

inline uint32_t FirstTwoMaskSse2(const uint8_t* at, const PhraseFilter& filter) {
    return static_cast<uint32_t>(_mm_movemask_epi8(FirstTwoSse2(at, filter)));
}

// The 64 positions from at, or 0 at the cost of one test when none passes, as rare first
// characters make most steps.
inline uint64_t FirstTwoMask64Sse2(const uint8_t* at, const PhraseFilter& filter) {
    const __m128i a = FirstTwoSse2(at, filter), b = FirstTwoSse2(at + 16, filter);
    const __m128i c = FirstTwoSse2(at + 32, filter), d = FirstTwoSse2(at + 48, filter);
    if (_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(a, b), _mm_or_si128(c, d))) == 0) return 0;
    auto bits = [](__m128i m) {
        return static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(m)));
    };
    return bits(a) | bits(b) << 16 | bits(c) << 32 | bits(d) << 48;
}

inline uint32_t ByteMaskSse2(const uint8_t* at, ByteTest test) {
    return static_cast<uint32_t>(_mm_movemask_epi8(PassesSse2(LoadSixteen(at), test)));
}
#endif

// The widest the machine has, chosen when the program is built.
inline uint32_t FirstTwoMask(const uint8_t* at, const PhraseFilter& filter) {
#if defined(PAGREL_LINE_SCAN_SSE2)
    return FirstTwoMaskSse2(at, filter);
#else
    return FirstTwoMaskPortable(at, filter);
#endif
}

inline uint32_t ByteMask(const uint8_t* at, ByteTest test) {
#if defined(PAGREL_LINE_SCAN_SSE2)
    return ByteMaskSse2(at, test);
#else
    return ByteMaskPortable(at, test);
#endif
}

inline uint64_t FirstTwoMask64(const uint8_t* at, const PhraseFilter& filter) {
#if defined(PAGREL_LINE_SCAN_SSE2)
    return FirstTwoMask64Sse2(at, filter);
#else
    return FirstTwoMask64Portable(at, filter);
#endif
}

// The first position in [from, to) whose byte passes test, or to; sixteen bytes at a step.
inline uint32_t FirstPassing(const uint8_t* buffer, uint32_t from, uint32_t to, ByteTest test) {
#if defined(PAGREL_LINE_SCAN_SSE2)
    for (; from + 16 <= to; from += 16)
        if (const uint32_t mask = ByteMaskSse2(buffer + from, test); mask != 0)
            return from + static_cast<uint32_t>(std::countr_zero(mask));
#endif
    for (; from < to; ++from)
        if (Passes(test, buffer[from])) return from;
    return to;
}

// Long stretches go in steps of 64 positions, to the first step that holds a position passing
// the first two tests: AVX2 where the processor has it, else the widest chosen when built. The
// step's positions that pass go to *mask, bit i for the step's start + i. The first of the steps
// from, from + 64, ... up to last that holds one, or the first step start past last. Reads from
// from to last + 64.
uint32_t NextLikelyStep(const uint8_t* buffer, uint32_t from, uint32_t last,
                        const PhraseFilter& filter, uint64_t* mask);

#if defined(PAGREL_LINE_SCAN_AVX2)
uint32_t NextLikelyStepAvx2(const uint8_t* buffer, uint32_t from, uint32_t last,
                            const PhraseFilter& filter, uint64_t* mask);
#endif
