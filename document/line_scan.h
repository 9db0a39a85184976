// Finding the next byte that ends a line: a line feed (10) or a ^Z (26); used by the line index
// and by the formatter, which stops a text row there. The two values differ only in bit 4, so
// setting that bit and comparing with 26 tests for both at once.
#pragma once
#include <bit>
#include <cstdint>
#include <cstring>
// PAGREL_NO_SIMD builds the portable searches alone, to test them on any machine.
#if defined(__SSE2__) && !defined(PAGREL_NO_SIMD)
#define PAGREL_LINE_SCAN_SSE2 1
#include <emmintrin.h>
#endif

inline bool IsLineBreak(uint8_t b) {
    return (b | 0x10) == 0x1A;
}

// Any machine: eight bytes at a time. The lowest zero byte that the subtraction trick reports is
// always a real one (a false report can only stand above a real zero), so the first break is exact.
inline const uint8_t* FindLineBreakPortable(const uint8_t* p, const uint8_t* end) {
    if constexpr (std::endian::native == std::endian::little) {
        constexpr uint64_t kOnes = 0x0101010101010101u;
        constexpr uint64_t kHigh = 0x8080808080808080u;
        constexpr uint64_t kBit4 = 0x10 * kOnes;
        constexpr uint64_t kBreak = 0x1A * kOnes;
        while (end - p >= 8) {
            uint64_t word;
            std::memcpy(&word, p, sizeof word);
            const uint64_t x = (word | kBit4) ^ kBreak;  // a zero byte where a break stands
            const uint64_t zero = (x - kOnes) & ~x & kHigh;
            if (zero != 0) return p + (std::countr_zero(zero) >> 3);
            p += 8;
        }
    }
    while (p < end && !IsLineBreak(*p)) ++p;
    return p;
}

#if defined(PAGREL_LINE_SCAN_SSE2)
// x86-64: sixteen bytes per compare, four compares per step over long stretches. Never reads
// outside [p, end): a stretch of 16 bytes or more ends with one load that overlaps bytes already
// known to hold no break.
inline const uint8_t* FindLineBreakSse2(const uint8_t* p, const uint8_t* end) {
    if (end - p < 16) {
        while (p < end && !IsLineBreak(*p)) ++p;
        return p;
    }
    const __m128i bit4 = _mm_set1_epi8(0x10);
    const __m128i brk = _mm_set1_epi8(0x1A);
    auto hits = [&](const uint8_t* q) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q));
        return _mm_cmpeq_epi8(_mm_or_si128(v, bit4), brk);
    };
    auto mask = [](__m128i m) { return static_cast<uint32_t>(_mm_movemask_epi8(m)); };
    if (uint32_t m = mask(hits(p))) return p + std::countr_zero(m);
    p += 16;
    while (end - p >= 64) {
        const __m128i a = hits(p), b = hits(p + 16), c = hits(p + 32), d = hits(p + 48);
        if (mask(_mm_or_si128(_mm_or_si128(a, b), _mm_or_si128(c, d))) != 0) {
            const uint32_t low = mask(a) | (mask(b) << 16);
            if (low != 0) return p + std::countr_zero(low);
            return p + 32 + std::countr_zero(mask(c) | (mask(d) << 16));
        }
        p += 64;
    }
    while (end - p >= 16) {
        if (uint32_t m = mask(hits(p))) return p + std::countr_zero(m);
        p += 16;
    }
    if (p == end) return end;
    const uint8_t* last = end - 16;
    const uint32_t m = mask(hits(last));
    return m != 0 ? last + std::countr_zero(m) : end;
}
#endif

#if defined(PAGREL_LINE_SCAN_SSE2) && defined(__x86_64__) && \
    (defined(__GNUC__) || defined(__clang__))
#define PAGREL_LINE_SCAN_AVX2 1
// x86-64 with AVX2, chosen at run time: 32 bytes per compare, 128 per step. Needs at least 32
// bytes in [p, end); like the SSE2 search it never reads outside them.
const uint8_t* FindLineBreakAvx2(const uint8_t* p, const uint8_t* end);
// Whether the processor has AVX2.
bool LineScanHasAvx2();
extern const bool g_lineScanAvx2;
#endif

// The first line feed or ^Z in [p, end), or end when there is none. Short lines are settled by
// the first compare; long stretches go to the widest search the processor has.
inline const uint8_t* FindLineBreak(const uint8_t* p, const uint8_t* end) {
#if defined(PAGREL_LINE_SCAN_SSE2)
#if defined(PAGREL_LINE_SCAN_AVX2)
    if (end - p >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i hits =
            _mm_cmpeq_epi8(_mm_or_si128(v, _mm_set1_epi8(0x10)), _mm_set1_epi8(0x1A));
        if (uint32_t m = static_cast<uint32_t>(_mm_movemask_epi8(hits)))
            return p + std::countr_zero(m);
        if (end - p >= 16 + 32 && g_lineScanAvx2) return FindLineBreakAvx2(p + 16, end);
    }
#endif
    return FindLineBreakSse2(p, end);
#else
    return FindLineBreakPortable(p, end);
#endif
}

// Which of the 64 bytes at p are breaks: bit i for p[i]. Any machine. An exact zero-byte test
// (no borrow crosses bytes) marks each break's top bit; a multiply gathers the eight marks.
inline uint64_t LineBreakMaskPortable(const uint8_t* p) {
    if constexpr (std::endian::native != std::endian::little) {
        uint64_t mask = 0;
        for (int i = 0; i < 64; ++i) mask |= uint64_t{IsLineBreak(p[i])} << i;
        return mask;
    }
    constexpr uint64_t kOnes = 0x0101010101010101u;
    constexpr uint64_t kLow7 = 0x7F * kOnes;
    uint64_t mask = 0;
    for (int i = 0; i < 8; ++i) {
        uint64_t word;
        std::memcpy(&word, p + 8 * i, sizeof word);
        const uint64_t x = (word | 0x10 * kOnes) ^ 0x1A * kOnes;  // zero bytes where breaks stand
        const uint64_t marks = ~(((x & kLow7) + kLow7) | x | kLow7);  // 0x80 in each zero byte
        mask |= (((marks >> 7) * 0x0102040810204080u) >> 56) << (8 * i);
    }
    return mask;
}

inline uint64_t LineBreakMask(const uint8_t* p) {
#if defined(PAGREL_LINE_SCAN_SSE2)
    const __m128i bit4 = _mm_set1_epi8(0x10);
    const __m128i brk = _mm_set1_epi8(0x1A);
    uint64_t mask = 0;
    for (int i = 0; i < 4; ++i) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
        const uint64_t m =
            static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_or_si128(v, bit4), brk)));
        mask |= m << (16 * i);
    }
    return mask;
#else
    return LineBreakMaskPortable(p);
#endif
}

// Hands out the breaks of [base, base + limit) in order, from a mask of 64 bytes at a time, so
// that short lines cost a bit scan each. A long stretch without breaks goes to the widest
// search, so that long lines cost no more than that search.
struct LineBreakWalk {
    const uint8_t* base;  // the buffer
    uint32_t limit;       // bytes to walk
    uint32_t block;       // offset of the block that the mask describes
    uint64_t mask;        // the breaks of that block not yet handed out

    void Start(const uint8_t* bytes, uint32_t count) {
        base = bytes;
        limit = count;
        block = 0 - 64u;  // the first Next moves on to block 0
        mask = 0;
    }

    // The next break, or limit when none is left.
    [[gnu::always_inline]] uint32_t Next() {
        if (mask == 0) return NextBlock();
        const uint32_t at = block + static_cast<uint32_t>(std::countr_zero(mask));
        mask &= mask - 1;
        return at;
    }

    // Moves on to the next block that holds a break and hands out its first. After two blocks
    // without one, the line is a long one: the rest goes to the widest search.
    [[gnu::always_inline]] uint32_t NextBlock() {
        int empty = 0;
        do {
            block += 64;
            if (block >= limit) {
                block = limit;
                return limit;
            }
            mask = BlockMask(block);
            if (mask == 0 && ++empty == 2 && block + 128 <= limit) {
                const uint32_t found =
                    static_cast<uint32_t>(FindLineBreak(base + block + 64, base + limit) - base);
                if (found == limit) {
                    block = limit;
                    return limit;
                }
                block = found - (found - block) % 64;  // the block that holds it
                mask = BlockMask(block);
            }
        } while (mask == 0);
        const uint32_t at = block + static_cast<uint32_t>(std::countr_zero(mask));
        mask &= mask - 1;
        return at;
    }

    // The breaks of the block at offset; only bytes below the limit are read.
    uint64_t BlockMask(uint32_t offset) const {
        if (offset + 64 <= limit) return LineBreakMask(base + offset);
        return TailMask(offset);
    }

    // The last block, which the limit cuts short; met once per walk, so kept out of the way.
    [[gnu::noinline]] uint64_t TailMask(uint32_t offset) const {
        uint64_t m = 0;
        for (uint32_t i = offset; i < limit; ++i) {
            if (IsLineBreak(base[i])) m |= uint64_t{1} << (i - offset);
        }
        return m;
    }
};
