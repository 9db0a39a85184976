#include "search/candidates.h"

#if defined(PAGREL_LINE_SCAN_AVX2)
#include <immintrin.h>
#endif

namespace {

constexpr ByteTest kAnyByte{0xFF, 0xFF};

}  // namespace

// Both cases of a letter when case is ignored (the phrase is held in upper case then), else the
// byte itself.
ByteTest TestForCharacter(uint8_t c, bool ignoreCase) {
    if (ignoreCase && c >= 'A' && c <= 'Z') return ByteTest{0x20, static_cast<uint8_t>(c | 0x20)};
    return ByteTest{0, c};
}

// A phrase that begins with a line break is compared from whatever breaks the file holds there,
// so only its first character is tested. The last character is tested only where it lies beyond
// the second.
PhraseFilter FilterForPhrase(const char* phrase, uint16_t length, bool ignoreCase) {
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(phrase);
    PhraseFilter filter{TestForCharacter(bytes[0], ignoreCase), kAnyByte, kAnyByte, 0, 1};
    if (length < 2 || IsSearchBreak(bytes[0])) return filter;
    filter.second = TestForCharacter(bytes[1], ignoreCase);
    if (length < 3) return filter;
    filter.last = TestForCharacter(bytes[length - 1], ignoreCase);
    filter.lastOffset = length - 1u;
    filter.reach = filter.lastOffset;
    return filter;
}

uint32_t NextLikelyStep(const uint8_t* buffer, uint32_t from, uint32_t last,
                        const PhraseFilter& filter, uint64_t* mask) {
#if defined(PAGREL_LINE_SCAN_AVX2)
    if (g_lineScanAvx2) return NextLikelyStepAvx2(buffer, from, last, filter, mask);
#endif
    for (; from <= last; from += 64)
        if ((*mask = FirstTwoMask64(buffer + from, filter)) != 0) return from;
    return from;
}

#if defined(PAGREL_LINE_SCAN_AVX2)
#define PAGREL_AVX2 __attribute__((target("avx2")))

namespace {

// The two tests as AVX2 registers, set once per scan.
struct WideFilter {
    __m256i firstBits, firstValue, secondBits, secondValue, cr, lf;
};

PAGREL_AVX2 inline __m256i Wide(uint8_t b) {
    return _mm256_set1_epi8(static_cast<char>(b));
}

PAGREL_AVX2 inline WideFilter Widen(const PhraseFilter& f) {
    return WideFilter{Wide(f.first.bits),   Wide(f.first.value), Wide(f.second.bits),
                      Wide(f.second.value), Wide(0x0D),          Wide(0x0A)};
}

PAGREL_AVX2 inline __m256i Load32(const uint8_t* at) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
}

// Byte i of the result is 0xFF when position at + i passes. Reads at[0] to at[32].
PAGREL_AVX2 inline __m256i FirstTwo32(const uint8_t* at, const WideFilter& w) {
    const __m256i next = Load32(at + 1);
    const __m256i breaks =
        _mm256_or_si256(_mm256_cmpeq_epi8(next, w.cr), _mm256_cmpeq_epi8(next, w.lf));
    const __m256i second = _mm256_or_si256(
        _mm256_cmpeq_epi8(_mm256_or_si256(next, w.secondBits), w.secondValue), breaks);
    const __m256i first = _mm256_cmpeq_epi8(_mm256_or_si256(Load32(at), w.firstBits), w.firstValue);
    return _mm256_and_si256(first, second);
}

PAGREL_AVX2 inline uint64_t FirstTwoMask64Avx2(const uint8_t* at, const WideFilter& w) {
    const __m256i low = FirstTwo32(at, w), high = FirstTwo32(at + 32, w);
    if (_mm256_testz_si256(_mm256_or_si256(low, high), _mm256_set1_epi8(-1))) return 0;
    // The casts to uint32_t come before the widening: a mask with bit 31 set is a negative int,
    // and sign extension would fill the upper half.
    return static_cast<uint32_t>(_mm256_movemask_epi8(low)) |
           static_cast<uint64_t>(static_cast<uint32_t>(_mm256_movemask_epi8(high))) << 32;
}

}  // namespace

PAGREL_AVX2 uint32_t NextLikelyStepAvx2(const uint8_t* buffer, uint32_t from, uint32_t last,
                                        const PhraseFilter& filter, uint64_t* mask) {
    const WideFilter w = Widen(filter);
    for (; from <= last; from += 64)
        if ((*mask = FirstTwoMask64Avx2(buffer + from, w)) != 0) return from;
    return from;
}
#endif
