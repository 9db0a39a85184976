#include "document/line_scan.h"

#if defined(PAGREL_LINE_SCAN_AVX2)
#include <immintrin.h>

#define PAGREL_AVX2 __attribute__((target("avx2")))

namespace {

PAGREL_AVX2 inline __m256i BreaksAt(const uint8_t* q) {
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(q));
    return _mm256_cmpeq_epi8(_mm256_or_si256(v, _mm256_set1_epi8(0x10)), _mm256_set1_epi8(0x1A));
}

PAGREL_AVX2 inline uint32_t Mask(__m256i m) {
    return static_cast<uint32_t>(_mm256_movemask_epi8(m));
}

}  // namespace

PAGREL_AVX2 const uint8_t* FindLineBreakAvx2(const uint8_t* p, const uint8_t* end) {
    if (uint32_t m = Mask(BreaksAt(p))) return p + std::countr_zero(m);
    // Go on from the next 32-byte boundary, so that no load is split across cache lines; the
    // few bytes seen twice are known to hold no break.
    p = reinterpret_cast<const uint8_t*>((reinterpret_cast<uintptr_t>(p) + 32) & ~uintptr_t{31});
    while (end - p >= 128) {
        const __m256i a = BreaksAt(p), b = BreaksAt(p + 32), c = BreaksAt(p + 64),
                      d = BreaksAt(p + 96);
        const __m256i any = _mm256_or_si256(_mm256_or_si256(a, b), _mm256_or_si256(c, d));
        if (Mask(any) != 0) {
            const uint64_t low = Mask(a) | (static_cast<uint64_t>(Mask(b)) << 32);
            if (low != 0) return p + std::countr_zero(low);
            const uint64_t high = Mask(c) | (static_cast<uint64_t>(Mask(d)) << 32);
            return p + 64 + std::countr_zero(high);
        }
        p += 128;
    }
    while (end - p >= 32) {
        if (uint32_t m = Mask(BreaksAt(p))) return p + std::countr_zero(m);
        p += 32;
    }
    if (p == end) return end;
    // The last 32 bytes overlap bytes already known to hold no break.
    const uint8_t* last = end - 32;
    const uint32_t m = Mask(BreaksAt(last));
    return m != 0 ? last + std::countr_zero(m) : end;
}

bool LineScanHasAvx2() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}

const bool g_lineScanAvx2 = LineScanHasAvx2();
#endif
