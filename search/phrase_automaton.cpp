#include "search/phrase_automaton.h"

#include <bit>
#include <initializer_list>

#include "core/document.h"  // kEndMark
#include "search/search.h"  // FoldByte

namespace {

constexpr uint8_t kCR = 0x0D;
constexpr uint8_t kLF = 0x0A;

bool IsBreak(uint8_t c) {
    return c == kCR || c == kLF;
}

// The states that compare the byte after a break: the break stood for character i where that is a
// space and the byte is none.
template <int Words>
PhraseBits<Words> AfterBreak(const PhraseBits<Words>& s, const PhraseAutomaton<Words>& a, uint8_t c) {
    if (c == ' ') return s;
    return s.Without(a.spaces) | (s & a.spaces).Up();
}

// A byte the plain step does not take: a break byte or a ^Z, or any byte while a state stands
// in a break or after a NUL. `start`: a new start at this byte. Returns whether a match ended.
template <int Words>
[[gnu::always_inline]] inline bool SlowStep(PhraseRun<Words>* r, const PhraseAutomaton<Words>& a,
                                            uint8_t c, bool start) {
    const uint32_t n = a.length;
    const PhraseBits<Words> equal = a.byByte[c] & a.below;
    const PhraseBits<Words> first = PhraseBits<Words>::Bit(0) & equal;
    bool ended = false;
    if (c == kEndMark) {
        // Nothing steps onto a ^Z: a state after a NUL ends its match, every other one fails. A
        // start on it reads it as any other byte.
        ended = r->afterNul;
        *r = PhraseRun<Words>{};
        r->settled = true;
        if (start) r->matched = first;
        return ended || r->matched.Has(n - 1);
    }
    PhraseBits<Words> top = r->matched.Up() & a.below;  // i matched, before this byte
    if (start) top = top | first;
    if (IsBreak(c)) {
        const PhraseBits<Words> compared = AfterBreak(r->twoBreaks, a, c);
        ended = compared.Has(n);  // the break stood for the last character
        r->twoBreaks = r->oneBreak;
        r->oneBreak = top;
        r->matched = compared & equal;
        r->afterNul = false;
    } else {
        const PhraseBits<Words> compared = top | AfterBreak(r->oneBreak | r->twoBreaks, a, c);
        // Compared with the phrase's end, its NUL: a difference ends the match here.
        const bool whole = compared.Has(n);
        ended = whole && c != 0;
        r->afterNul = whole && c == 0;
        r->matched = compared & equal;
        r->oneBreak = PhraseBits<Words>{};
        r->twoBreaks = PhraseBits<Words>{};
    }
    r->settled = !r->afterNul && !(r->oneBreak | r->twoBreaks).Any();
    return ended || r->matched.Has(n - 1);
}

}  // namespace

template <int Words>
void BuildPhraseAutomaton(PhraseAutomaton<Words>* a, const uint8_t* phrase, uint32_t length,
                          bool ignoreCase) {
    *a = PhraseAutomaton<Words>{};
    a->length = length;
    for (uint32_t j = 0; j < length; ++j) {
        const uint8_t c = phrase[j];
        const PhraseBits<Words> bit = PhraseBits<Words>::Bit(j);
        a->below = a->below | bit;
        if (c == ' ') a->spaces = a->spaces | bit;
        // Ignoring case, the byte is folded before the comparison: a letter of the phrase, held
        // in upper case, is equalled by both of its cases, a lower-case one by no byte.
        if (!ignoreCase || FoldByte(c) == c) a->byByte[c] = a->byByte[c] | bit;
        if (ignoreCase && c >= 'A' && c <= 'Z') a->byByte[c + 32] = a->byByte[c + 32] | bit;
    }
    const PhraseBits<Words> slow = PhraseBits<Words>::Bit(64 * Words - 1);
    for (uint8_t c : {kCR, kLF, kEndMark}) a->byByte[c] = a->byByte[c] | slow;
}

template <int Words>
uint32_t RunPhraseBlock(PhraseRun<Words>* run, const PhraseAutomaton<Words>& a, const uint8_t* buffer,
                        uint32_t size, uint32_t base, uint32_t from, uint64_t starts, int32_t* ended) {
    const uint32_t end = base + 64 < size ? base + 64 : size;
    const uint32_t last = a.length - 1;
    PhraseRun<Words> r = *run;
    uint32_t k = from;
    while (k < end) {
        if (r.settled) {
            // The plain step while no state stands in a break: one shift and one mask a byte.
            PhraseBits<Words> d = r.matched;
            while (k < end) {
                const PhraseBits<Words>& m = a.byByte[buffer[k]];
                if (m.w[Words - 1] >> 63) break;
                PhraseBits<Words> up = d.Up();
                up.w[0] |= starts >> (k - base) & 1;
                d = up & m;
                ++k;
                if (d.Has(last)) {
                    r.matched = d;
                    *run = r;
                    *ended = static_cast<int32_t>(k - 1);
                    return k;
                }
                if (!d.Any()) {
                    // Nothing left: on to the block's next start, if any.
                    const uint64_t later = k - base < 64 ? starts >> (k - base) : 0;
                    if (later == 0) {
                        k = end;
                        break;
                    }
                    k += static_cast<uint32_t>(std::countr_zero(later));
                }
            }
            r.matched = d;
            if (k >= end) break;
        }
        const bool start = (starts >> (k - base) & 1) != 0;
        const bool matchEnded = SlowStep(&r, a, buffer[k], start);
        ++k;
        if (matchEnded) {
            *run = r;
            *ended = static_cast<int32_t>(k - 1);
            return k;
        }
    }
    if (k >= size && !PhraseRunIdle(r)) {
        // Nothing can be read past the data: a state after a NUL ends its match there.
        if (r.afterNul) *ended = static_cast<int32_t>(size);
        r = PhraseRun<Words>{};
        r.settled = true;
        k = size;
    }
    *run = r;
    return k;
}

template void BuildPhraseAutomaton<1>(PhraseAutomaton<1>*, const uint8_t*, uint32_t, bool);
template void BuildPhraseAutomaton<4>(PhraseAutomaton<4>*, const uint8_t*, uint32_t, bool);
template uint32_t RunPhraseBlock<1>(PhraseRun<1>*, const PhraseAutomaton<1>&, const uint8_t*,
                                    uint32_t, uint32_t, uint32_t, uint64_t, int32_t*);
template uint32_t RunPhraseBlock<4>(PhraseRun<4>*, const PhraseAutomaton<4>&, const uint8_t*,
                                    uint32_t, uint32_t, uint32_t, uint64_t, int32_t*);
