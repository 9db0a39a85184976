#include "search/phrase_skip.h"

#include <bit>

#include "search/candidates.h"  // IsSearchBreak, LoadSixteen
#include "search/search.h"      // FoldByte

namespace {

constexpr uint32_t kNone = 0xFFFFFFFFu;
constexpr uint64_t kBeginning = uint64_t{1} << 63;  // place 0
constexpr uint32_t kLeastSolid = 8;        // below it a window passes over too little to pay
constexpr uint32_t kMostLength = 63;       // the places a word holds, one more for the empty piece
constexpr uint32_t kWindowCost = 4;        // setting a window up, in bytes read
constexpr uint32_t kLeastLaneSpan = 1024;  // a shorter range is read as one lane

// Bit i set when buffer[at + i] is a CR or LF, for the 64 bytes from at; bytes at or past size
// are taken for bytes that are no break, so that a window that needs them ends past the data.
[[gnu::always_inline]] inline uint64_t BreaksFrom(const uint8_t* buffer, uint32_t at,
                                                  uint32_t size) {
    uint64_t mask = 0;
#if defined(PAGREL_LINE_SCAN_SSE2)
    if (at + 64 <= size) {
        const __m128i cr = _mm_set1_epi8(0x0D), lf = _mm_set1_epi8(0x0A);
        auto sixteen = [&](uint32_t i) {
            const __m128i v = LoadSixteen(buffer + at + i);
            const __m128i hit = _mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf));
            return uint64_t{static_cast<uint32_t>(_mm_movemask_epi8(hit))} << i;
        };
        return sixteen(0) | sixteen(16) | sixteen(32) | sixteen(48);
    }
#endif
    for (uint32_t i = 0; i < 64 && at + i < size; ++i)
        mask |= uint64_t{IsSearchBreak(buffer[at + i])} << i;
    return mask;
}

// Where the (r + 1)th set bit of bits stands (r below 64), or 64 when it has fewer: with the
// processor's bit deposit, or by counting the bits of each byte at once and then those of the
// byte that holds it.
[[gnu::always_inline]] inline uint32_t SelectBit(uint64_t bits, uint32_t r, bool deposit) {
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    if (deposit) {
        uint64_t at;
        asm("pdep %2, %1, %0" : "=r"(at) : "r"(uint64_t{1} << r), "rm"(bits));
        return at == 0 ? 64 : static_cast<uint32_t>(std::countr_zero(at));
    }
#else
    (void)deposit;
#endif
    constexpr uint64_t kOnes = 0x0101010101010101u, kHigh = 0x8080808080808080u;
    uint64_t x = bits - (bits >> 1 & 0x5555555555555555u);
    x = (x & 0x3333333333333333u) + (x >> 2 & 0x3333333333333333u);
    x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
    const uint64_t upTo = x * kOnes;  // byte i: the bits of bytes 0 to i, at most 64
    const uint64_t reached = ((upTo | kHigh) - (r + 1) * kOnes) & kHigh;
    if (reached == 0) return 64;
    const uint32_t byte = static_cast<uint32_t>(std::countr_zero(reached)) / 8;
    uint32_t rest = r - (byte == 0 ? 0 : static_cast<uint32_t>(upTo >> (8 * byte - 8) & 0xFF));
    uint64_t in = bits >> (8 * byte) & 0xFF;
    for (; rest > 0; --rest) in &= in - 1;
    return 8 * byte + static_cast<uint32_t>(std::countr_zero(in));
}

// The last byte of the window from pos: the bytes before it hold one fewer that are no break
// than the phrase has solid characters. Where the 64 bytes from pos hold too few, it ends after
// them, which is earlier than it need be, never later.
[[gnu::always_inline]] inline uint32_t WindowEnd(const PhraseSkip& k, const uint8_t* buffer,
                                                 uint32_t size, uint32_t pos) {
    return pos + SelectBit(~BreaksFrom(buffer, pos, size), k.solid - 1, k.deposit);
}

// Reads the lane's window backward from its end and moves the lane on: to the lowest byte above
// pos at which the bytes read may be the phrase's beginning, or past the window. Where they may
// be at pos, pos is proposed.
[[gnu::always_inline]] inline void ReadWindow(const PhraseSkip& k, const uint8_t* buffer,
                                              uint32_t size, SkipLane* lane, uint32_t* cost) {
    const uint32_t end = lane->end;
    if (end >= size) {
        // No match that begins from pos fits in the data.
        lane->pos = lane->limit;
        return;
    }
    // The bytes after the window, for the next one's end, wanted only after the reading.
    const uint64_t after = BreaksFrom(buffer, end + 1, size);
    const uint8_t* const stop = buffer + lane->pos;
    const uint8_t* p = buffer + end;
    const uint8_t* next = p + 1;
    uint64_t places = k.everywhere;
    // The breaks read, and those from next to the end, counted by adding each break's keep,
    // 2^63 - 1, which costs the loop nothing: the sum's negative without its top bit is the count.
    uint64_t breaks = 0, breaksAbove = 0;
    for (;; --p) {
        const uint64_t keep = k.keep[*p];
        const uint64_t stepped = (places << 1 & k.step[*p]) | (places & keep);
        breaks += keep;
        if (static_cast<int64_t>(stepped) <= 0) {
            if (stepped == 0) break;
            if (p == stop) {
                lane->proposed = lane->pos;
                break;
            }
            next = p;
            breaksAbove = breaks;
        }
        if (p == stop) break;
        places = stepped;
    }
    *cost += static_cast<uint32_t>(buffer + end - p) + 1 + kWindowCost;
    const uint32_t pos = static_cast<uint32_t>(next - buffer);
    const uint32_t breaksFromPos = static_cast<uint32_t>((0 - breaksAbove) & ~kBeginning);
    const uint32_t solidAbove = end + 1 - pos - breaksFromPos;  // bytes from pos to end, no break
    lane->pos = pos;
    if (solidAbove >= k.solid) {
        lane->end = WindowEnd(k, buffer, size, pos);
    } else {
        const uint32_t more = SelectBit(~after, k.solid - 1 - solidAbove, k.deposit);
        lane->end = end + 1 + more;
    }
}

SkipLane LaneFrom(const PhraseSkip& k, const uint8_t* buffer, uint32_t size, uint32_t pos,
                  uint32_t limit) {
    return SkipLane{pos, WindowEnd(k, buffer, size, pos), limit, kNone};
}

// A lone lane with a long way to go gives its upper half to a second one.
void Split(const PhraseSkip& k, const uint8_t* buffer, uint32_t size, SkipRun* run) {
    SkipLane& low = run->lane[0];
    if (run->lanes != 1 || low.pos >= low.limit || low.limit - low.pos < kLeastLaneSpan) return;
    const uint32_t middle = low.pos + (low.limit - low.pos) / 2;
    run->lane[1] = LaneFrom(k, buffer, size, middle, low.limit);
    low.limit = middle;
    run->lanes = 2;
}

// Bytes the run has passed over: the lower lane's from where the run began, the upper one's from
// its start.
uint32_t Passed(const SkipRun& run) {
    const uint32_t low = run.lane[0].pos - run.from;
    return run.lanes == 1 ? low : low + run.lane[1].pos - run.lane[0].limit;
}

}  // namespace

bool SkipHasDeposit() {
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    // The first Zen processors have it, but as microcode a hundred times slower.
    __builtin_cpu_init();
    return __builtin_cpu_supports("bmi2") && !__builtin_cpu_is("amdfam17h");
#else
    return false;
#endif
}

bool BuildPhraseSkip(PhraseSkip* k, const uint8_t* phrase, uint32_t length, bool ignoreCase) {
    static const bool deposit = SkipHasDeposit();
    *k = PhraseSkip{};
    k->deposit = deposit;
    k->length = length < kMostLength ? length : kMostLength;
    for (uint32_t j = 0; j < k->length; ++j) {
        const uint8_t c = phrase[j];
        const uint64_t place = kBeginning >> j;
        if (c != ' ' && !IsSearchBreak(c)) ++k->solid;
        // As the comparison folds: a letter held in upper case is equalled by both its cases.
        if (!ignoreCase || FoldByte(c) == c) k->step[c] |= place;
        if (ignoreCase && c >= 'A' && c <= 'Z') k->step[c + 32] |= place;
        // A break stands for a space, but never for the phrase's first character: a match begins
        // on a byte equal to that. Nor does the beginning stay over a break that stands for
        // nothing: a match that begins on a break the comparison passes over (the phrase
        // beginning with one) is also read with that break as the phrase's first character and
        // the breaks after it as nothing.
        if (c == ' ' && j > 0) {
            k->step[0x0D] |= place;
            k->step[0x0A] |= place;
        }
    }
    k->keep[0x0D] = ~kBeginning;
    k->keep[0x0A] = ~kBeginning;
    k->everywhere = ~uint64_t{0} << (kMostLength - k->length);
#if defined(PAGREL_LINE_SCAN_SSE2)
    return k->solid >= kLeastSolid;
#else
    // Without vector compares, finding where each window ends costs more than the pass saves.
    return false;
#endif
}

SkipRun StartSkipRun(const PhraseSkip& k, const uint8_t* buffer, uint32_t size, uint32_t from,
                     uint32_t hi) {
    SkipRun run{from, from, 0, 1, {LaneFrom(k, buffer, size, from, hi + 1), SkipLane{}}};
    Split(k, buffer, size, &run);
    return run;
}

uint32_t NextSkipCandidate(const PhraseSkip& k, const uint8_t* buffer, uint32_t size,
                           uint32_t credit, SkipRun* run) {
    uint32_t found = kNone;
    while (true) {
        SkipLane& low = run->lane[0];
        if (low.proposed != kNone) {
            found = low.proposed;
            low.proposed = kNone;
            break;
        }
        if (low.pos >= low.limit) {
            if (run->lanes == 1) break;
            // The upper lane is now the lower one, and what it proposed is next.
            low = run->lane[1];
            run->lanes = 1;
            Split(k, buffer, size, run);
            continue;
        }
        if (run->cost > Passed(*run) + credit) break;
        SkipLane& high = run->lane[1];
        ReadWindow(k, buffer, size, &low, &run->cost);
        if (run->lanes == 2 && high.proposed == kNone && high.pos < high.limit)
            ReadWindow(k, buffer, size, &high, &run->cost);
    }
    run->pos = run->lane[0].pos;
    return found;
}
