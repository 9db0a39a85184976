// The scan reads the file forward, 64 positions at a step, through two sieves and one automaton:
// - the candidate tests (candidates.h) leave the positions where the phrase may begin; steps of
//   64 without one are passed over by vector code;
// - an anchor, one character of the phrase that is rare in the file, chosen from a sample of it
//   once the tests have let many positions through: a match that begins at q holds it at a
//   position from q + j to q + 3j + 2 (j its place in the phrase), so a stretch without it
//   holds no match and is passed over at once;
// - the positions left are started in the automaton (phrase_automaton.h), which reads every
//   byte once however many comparisons are open, so that the scan stays linear in the bytes;
//   a step with only one or two of them, and no comparison open, is compared with MatchAt
//   directly, which costs less there.
// - where the sample holds no character of the phrase rarely, so that nearly every position is
//   left, and the skipping pass (phrase_skip.h) pays on part of the sample, that pass takes over
//   from the automaton: it reads a few bytes of each window of the phrase's length and passes
//   over the rest, and the positions it proposes are compared with MatchAt. Where it stops
//   paying, the automaton goes on, and the pass is tried again ever further on.
// Where the automaton sees a match end, the match began at most MatchReach bytes before; the
// positions there are compared one by one with MatchAt, so every result is the comparison's own.
// A backward scan reads blocks of positions forward, from the highest block down.
#include "search/scan.h"

#include <bit>
#include <cstring>

#include "search/candidates.h"
#include "search/phrase_automaton.h"
#include "search/phrase_skip.h"

namespace {

constexpr uint32_t kNone = 0xFFFFFFFFu;
constexpr uint32_t kSampleBytes = 1024;      // what the anchor is chosen from
constexpr uint32_t kCandidatesBeforeAnchor = 64;  // positions let through before one is chosen
constexpr uint32_t kBackwardBlock = 4096;    // positions a backward step reads, at the least
constexpr uint32_t kSkipCredit = 128;        // bytes a skipping run may read before it must pay
constexpr uint32_t kSkipPause = 8192;        // positions left to the automaton where it did not

// The character that a stretch of the file must hold for a match to begin before it.
struct Anchor {
    bool chosen;       // whether the choice was made (it may have found none worth it)
    bool used;         // whether there is one
    ByteTest test;     // the character, both cases when case is ignored
    uint32_t offset;   // its place in the phrase, j
    uint32_t span;     // 3j + 2: the farthest it stands from the match's first byte
    uint32_t from;     // the last search for it began here...
    uint32_t at;       // ...and found it here, or found none before searchedTo (at is kNone)
    uint32_t searchedTo;
};

// The skipping pass (phrase_skip.h), for a phrase none of whose characters the sample holds
// rarely: every position is then a candidate, and the automaton would read every byte.
struct Skip {
    bool wanted;          // chosen with the anchor
    uint32_t waiting;     // positions the automaton is to pass before the pass is tried again
    uint32_t pause;       // what waiting is set to when the pass next stops paying: doubled
                          // each time, so that a file it does not suit costs it a few tries
    PhraseSkip* phrase;   // the scan's own, set up when the pass is chosen
};

// What one scan reads and keeps.
struct Scan {
    const SearchState& search;
    const Document& d;
    const uint8_t* buffer;
    uint32_t size;        // the data's size: nothing at or past it is read
    uint32_t end;         // where the end mark stands: no match begins at or past it
    PhraseFilter filter;
    Anchor anchor;
    uint32_t candidates;  // positions the tests have let through, until an anchor is chosen
    uint32_t scanFrom;    // where the tests began, for the density of candidates
    Skip skip;
};

// The filter's tests for one position, at the edges of the data where a block would read past
// it; a test that would read past the data is left to the comparison.
bool MayBeginAt(const Scan& s, uint32_t p) {
    const PhraseFilter& f = s.filter;
    if (!Passes(f.first, s.buffer[p])) return false;
    if (p + 1 >= s.size) return true;
    if (!Passes(f.second, s.buffer[p + 1]) && !IsSearchBreak(s.buffer[p + 1])) return false;
    if (f.lastOffset == 0 || p + f.lastOffset >= s.size) return true;
    return Passes(f.last, s.buffer[p + f.lastOffset]) || HasSearchBreak(s.buffer + p + 1, f.lastOffset);
}

// The candidates among the sixteen positions from block whose first two characters passed
// (mask): the last character is tested only where no break lies between the first and it.
uint32_t WithLast(const Scan& s, uint32_t block, uint32_t mask) {
    const PhraseFilter& f = s.filter;
    if (mask == 0 || f.lastOffset == 0 || HasSearchBreak(s.buffer + block + 1, 15 + f.lastOffset))
        return mask;
    return mask & ByteMask(s.buffer + block + f.lastOffset, f.last);
}

// Whether the skipping pass pays for itself over [from, to): it is tried on part of the sample,
// so that a file it does not suit never starts it.
bool SkipPaysOn(const Scan& s, uint32_t from, uint32_t to) {
    if (to <= from) return false;
    SkipRun run = StartSkipRun(*s.skip.phrase, s.buffer, s.size, from, to - 1);
    while (NextSkipCandidate(*s.skip.phrase, s.buffer, s.size, kSkipCredit, &run) != kNone) {
    }
    return run.pos >= to;
}

// The phrase's character (not its first, not a space or a break, which a break may stand for or
// be) that the sample holds least often, weighed by how wide a stretch it leaves open.
// Called once a scan, and kept out of MaskAt, whose every step it would otherwise weigh down.
[[gnu::noinline]] void ChooseAnchor(Scan& s, uint32_t at) {
    s.anchor.chosen = true;
    const uint32_t to = at + kSampleBytes < s.size ? at + kSampleBytes : s.size;
    // Four counts a byte, summed after, so that a run of one byte does not wait on its own count.
    uint16_t counts[4][256] = {};
    uint32_t q = at;
    for (; q + 4 <= to; q += 4)
        for (uint32_t i = 0; i < 4; ++i) ++counts[i][s.buffer[q + i]];
    for (; q < to; ++q) ++counts[0][s.buffer[q]];
    uint32_t count[256];
    for (uint32_t c = 0; c < 256; ++c)
        count[c] = counts[0][c] + counts[1][c] + counts[2][c] + counts[3][c];
    const uint8_t* phrase = reinterpret_cast<const uint8_t*>(s.search.pattern);
    const bool ignoreCase = s.search.caseFlag == 0;
    uint64_t best = uint64_t{to - at} / 8;  // a stretch left open more often passes over little
    for (uint32_t j = 1; j < s.search.patternLength; ++j) {
        const uint8_t c = phrase[j];
        if (c == ' ' || IsSearchBreak(c)) continue;
        const uint32_t held = count[c] + (ignoreCase && c >= 'A' && c <= 'Z' ? count[c + 32] : 0);
        const uint64_t open = uint64_t{held} * (2 * j + 3);
        if (open >= best) continue;
        best = open;
        s.anchor.used = true;
        s.anchor.test = TestForCharacter(c, ignoreCase);
        s.anchor.offset = j;
        s.anchor.span = 3 * j + 2;
    }
    s.anchor.from = kNone;
    if (!s.anchor.used &&
        BuildPhraseSkip(s.skip.phrase, phrase, s.search.patternLength, ignoreCase))
        s.skip.wanted = SkipPaysOn(s, at, at + kSampleBytes / 2 < to ? at + kSampleBytes / 2 : to);
}

// The first anchor at or after x, searched for up to limit: kNone, or a position that may lie
// at or past limit (then there is none before it). A search goes on where the last one stopped
// when it found none, so that forward queries read each byte once.
uint32_t AnchorFrom(Scan& s, uint32_t x, uint32_t limit) {
    Anchor& a = s.anchor;
    if (limit > s.size) limit = s.size;
    uint32_t searchFrom = x;
    uint32_t noneFrom = x;  // no anchor stands from here to where the search begins
    if (a.from != kNone && x >= a.from) {
        if (a.at != kNone) {
            if (x <= a.at) return a.at;
        } else if (x < a.searchedTo) {
            if (limit <= a.searchedTo) return kNone;
            searchFrom = a.searchedTo;
            noneFrom = a.from;
        }
    }
    const uint32_t found = searchFrom < limit ? FirstPassing(s.buffer, searchFrom, limit, a.test) : limit;
    a.from = noneFrom;
    a.at = found < limit ? found : kNone;
    a.searchedTo = limit;
    return a.at;
}

// Clears in mask (positions from base) those that no anchor follows closely enough.
uint64_t WithAnchor(Scan& s, uint32_t base, uint64_t mask) {
    if (mask == 0 || !s.anchor.used) return mask;
    const uint32_t span = s.anchor.span;
    const uint32_t at = AnchorFrom(s, base + s.anchor.offset, base + 64 + span);
    if (at == kNone) return 0;
    if (at <= base + span) return mask;
    const uint32_t open = at - span - base;  // positions below base + open have none near
    return open >= 64 ? 0 : mask & ~((uint64_t{1} << open) - 1);
}

// The tests' verdict on the 64 positions from base, those past hi cleared; firstTwo, when not
// null, holds the first two tests' verdict on them already.
uint64_t MaskAt(Scan& s, uint32_t base, uint32_t hi, const uint64_t* firstTwo = nullptr) {
    if (base > hi) return 0;
    uint64_t mask = 0;
    if (base + 64 + s.filter.reach <= s.size) {
        const uint64_t two = firstTwo != nullptr ? *firstTwo : FirstTwoMask64(s.buffer + base, s.filter);
        for (uint32_t k = 0; k < 64 && (two >> k) != 0; k += 16)
            mask |= uint64_t{WithLast(s, base + k, static_cast<uint16_t>(two >> k))} << k;
    } else {
        for (uint32_t k = 0; k < 64 && base + k < s.size; ++k)
            mask |= uint64_t{MayBeginAt(s, base + k)} << k;
    }
    if (hi - base < 63) mask &= (uint64_t{2} << (hi - base)) - 1;
    if (!s.anchor.chosen && mask != 0) {
        // An anchor is worth looking for only where the tests let through one position in
        // sixteen or more.
        s.candidates += (mask & (mask - 1)) == 0 ? 1 : static_cast<uint32_t>(std::popcount(mask));
        if (s.candidates >= kCandidatesBeforeAnchor && s.candidates * 16 >= base + 64 - s.scanFrom)
            ChooseAnchor(s, base);
    }
    return WithAnchor(s, base, mask);
}

// The next step of 64 positions from k or after that holds a candidate at most hi: its start,
// its candidates and the first of them. False when there is none.
bool NextStep(Scan& s, uint32_t k, uint32_t hi, uint32_t* base, uint64_t* mask, uint32_t* first) {
    while (k <= hi) {
        if (s.anchor.used) {
            const uint32_t at = AnchorFrom(s, k + s.anchor.offset, hi + s.anchor.span + 1);
            if (at == kNone || at > hi + s.anchor.span) return false;
            if (at > k + s.anchor.span) k = at - s.anchor.span;
        }
        if (k + 64 + s.filter.reach <= s.size) {
            const uint32_t last = s.size - 64 - s.filter.reach < hi ? s.size - 64 - s.filter.reach : hi;
            uint64_t passed = 0;
            const uint32_t step = NextLikelyStep(s.buffer, k, last, s.filter, &passed);
            if (step > last) {
                k = step;
                continue;
            }
            if (const uint64_t m = MaskAt(s, step, hi, &passed); m != 0) {
                *base = step;
                *mask = m;
                *first = step + static_cast<uint32_t>(std::countr_zero(m));
                return true;
            }
            k = step + 64;
            continue;
        }
        if (const uint64_t m = MaskAt(s, k, hi); m != 0) {
            *base = k;
            *mask = m;
            *first = k + static_cast<uint32_t>(std::countr_zero(m));
            return true;
        }
        k += 64;
    }
    return false;
}

// The first position in [low, high] where the phrase matches, or kNone.
uint32_t FirstMatchIn(const Scan& s, uint32_t low, uint32_t high) {
    for (uint32_t q = low; q <= high; ++q)
        if (Passes(s.filter.first, s.buffer[q]) && MatchAt(s.search, s.d, static_cast<uint16_t>(q)))
            return q;
    return kNone;
}

// The last such position, or kNone.
uint32_t LastMatchIn(const Scan& s, uint32_t low, uint32_t high) {
    for (uint32_t q = high + 1; q-- > low;)
        if (Passes(s.filter.first, s.buffer[q]) && MatchAt(s.search, s.d, static_cast<uint16_t>(q)))
            return q;
    return kNone;
}

// Whether the pass is to be tried at k; *seen is where the scan last asked, so that what the
// automaton passed since counts off the pause.
bool SkipNow(Scan& s, uint32_t k, uint32_t* seen) {
    if (k > *seen) s.skip.waiting = s.skip.waiting > k - *seen ? s.skip.waiting - (k - *seen) : 0;
    *seen = k;
    return s.skip.wanted && s.skip.waiting == 0;
}

// The matches from *k up to hi that the skipping pass proposes and MatchAt confirms, as
// found(kNone, start), until found returns true (then true). Where the pass stops paying for
// itself it pauses, and *k is where the automaton takes over; *finished when no match is left
// up to hi.
template <typename Found>
bool SkipMatches(Scan& s, uint32_t* k, uint32_t hi, Found& found, bool* finished) {
    const PhraseSkip& phrase = *s.skip.phrase;
    SkipRun run = StartSkipRun(phrase, s.buffer, s.size, *k, hi);
    while (true) {
        const uint32_t q = NextSkipCandidate(phrase, s.buffer, s.size, kSkipCredit, &run);
        if (q == kNone) break;
        run.cost += s.search.patternLength;
        const bool begins = Passes(s.filter.first, s.buffer[q]);
        if (begins && MatchAt(s.search, s.d, static_cast<uint16_t>(q)) && found(kNone, q))
            return true;
    }
    *finished = run.pos > hi;
    if (!*finished) {
        const uint32_t doubled = s.skip.pause == 0 ? kSkipPause : 2 * s.skip.pause;
        s.skip.pause = doubled < 0x10000 ? doubled : 0x10000;
        s.skip.waiting = s.skip.pause;
    }
    *k = run.pos;
    return false;
}

// The matches that begin in [lo, hi], as they are seen: found(end, start) for each, until it
// returns true; returns whether it did. The automaton sees where a match ends (start kNone); a
// step of 64 with one or two candidates and no state open is compared position by position
// instead, which costs less there and tells where the match begins (end kNone), and so does the
// skipping pass where it is chosen. A match the automaton saw may be seen again by the pass.
template <int Words, typename Found>
bool EachMatch(Scan& s, const PhraseAutomaton<Words>& a, uint32_t lo, uint32_t hi, Found found) {
    PhraseRun<Words> run{};
    run.settled = true;
    uint32_t k = lo;
    uint32_t seen = lo;  // where the pass was last asked for
    if (!s.anchor.chosen) {
        s.scanFrom = lo;
        s.candidates = 0;
    }
    while (true) {
        uint32_t base = k, from = k;
        uint64_t mask = 0;
        if (SkipNow(s, k, &seen)) {
            if (!PhraseRunIdle(run)) {
                // The comparisons still open began at most MatchReach bytes back: the pass
                // takes over from there rather than wait for a moment with none open.
                const uint32_t reach = MatchReach(s.search.patternLength);
                k = k > lo + reach ? k - reach : lo;
                run = PhraseRun<Words>{};
                run.settled = true;
            }
            bool finished = false;
            if (SkipMatches(s, &k, hi, found, &finished)) return true;
            if (finished) return false;
            seen = k;  // the pause counts from where the automaton takes over
            continue;
        }
        if (PhraseRunIdle(run)) {
            if (!NextStep(s, k, hi, &base, &mask, &from)) return false;
            const uint64_t rest = mask & (mask - 1);
            if (Words == 1 && (rest & (rest - 1)) == 0) {
                for (; mask != 0; mask &= mask - 1) {
                    const uint32_t q = base + static_cast<uint32_t>(std::countr_zero(mask));
                    if (MatchAt(s.search, s.d, static_cast<uint16_t>(q)) && found(kNone, q)) return true;
                }
                k = base + 64;
                continue;
            }
        } else {
            mask = MaskAt(s, base, hi);
        }
        int32_t ended = -1;
        k = RunPhraseBlock(&run, a, s.buffer, s.size, base, from, mask, &ended);
        if (ended >= 0 && found(static_cast<uint32_t>(ended), kNone)) return true;
        if (k >= s.size && PhraseRunIdle(run)) return false;
    }
}

// The earliest position from which a match seen ending at `end` may have begun, at least low.
uint32_t EarliestStart(const Scan& s, uint32_t end, uint32_t low) {
    const uint32_t reach = MatchReach(s.search.patternLength);
    return end > low + reach ? end - reach : low;
}

template <int Words>
uint32_t FirstMatch(Scan& s, uint32_t lo, uint32_t hi) {
    // The tables stand at the start of a page, so that their speed does not hang on where the
    // stack happens to begin: unaligned, the automaton ran up to a third slower in some runs
    // of the same program than in others.
    alignas(4096) PhraseAutomaton<Words> a;
    BuildPhraseAutomaton(&a, reinterpret_cast<const uint8_t*>(s.search.pattern),
                         s.search.patternLength, s.search.caseFlag == 0);
    alignas(4096) PhraseSkip skip;  // set up only if chosen
    s.skip.phrase = &skip;
    uint32_t match = kNone;
    uint32_t compared = lo;  // positions below it were compared already
    EachMatch(s, a, lo, hi, [&](uint32_t end, uint32_t start) {
        if (start != kNone) {
            match = start;
            return true;
        }
        const uint32_t low = EarliestStart(s, end, compared);
        match = FirstMatchIn(s, low, end < hi ? end : hi);
        compared = (end < hi ? end : hi) + 1;
        return match != kNone;
    });
    return match;
}

template <int Words>
uint32_t LastMatch(Scan& s, uint32_t top) {
    alignas(4096) PhraseAutomaton<Words> a;  // at the start of a page, as in FirstMatch
    BuildPhraseAutomaton(&a, reinterpret_cast<const uint8_t*>(s.search.pattern),
                         s.search.patternLength, s.search.caseFlag == 0);
    alignas(4096) PhraseSkip skip;  // set up only if chosen
    s.skip.phrase = &skip;
    const uint32_t reach = MatchReach(s.search.patternLength);
    const uint32_t block = kBackwardBlock > 8 * reach ? kBackwardBlock : 8 * reach;
    for (uint32_t hi = top;; hi -= block) {
        const uint32_t lo = hi >= block ? hi - block + 1 : 0;
        uint32_t lastEnd = kNone, lastStart = kNone;
        EachMatch(s, a, lo, hi, [&](uint32_t end, uint32_t start) {
            if (start != kNone) {
                lastStart = start;
            } else {
                lastEnd = end;
            }
            return false;
        });
        uint32_t match = lastStart;
        if (lastEnd != kNone) {
            // The last match the automaton saw began no earlier than the start of the one seen
            // ending last.
            const uint32_t seen = LastMatchIn(s, EarliestStart(s, lastEnd, lo), lastEnd < hi ? lastEnd : hi);
            if (seen != kNone && (match == kNone || seen > match)) match = seen;
        }
        if (match != kNone) return match;
        if (lo == 0) return kNone;
    }
}

Scan ScanOf(const SearchState& search, const Document& d) {
    const uint32_t end = static_cast<uint32_t>(d.endPosition - d.buffer);
    return Scan{search, d, d.buffer, d.dataSize, end < d.dataSize ? end : d.dataSize,
                FilterForPhrase(search.pattern, search.patternLength, search.caseFlag == 0),
                Anchor{}, 0, 0, Skip{}};
}

// at, when forward movement from p reaches it: no ^Z stands after p up to at. Looked at only
// for a match, so that a search that finds nothing never reads the bytes for it.
int32_t Reachable(const Document& d, uint32_t p, uint32_t at) {
    if (at == p) return static_cast<int32_t>(at);
    const void* mark = std::memchr(d.buffer + p + 1, kEndMark, at - p);
    return mark == nullptr ? static_cast<int32_t>(at) : kNoPosition;
}

}  // namespace

int32_t ScanForward(const SearchState& search, const Document& d, uint32_t p, uint32_t from) {
    Scan s = ScanOf(search, d);
    if (from >= s.end) return kNoPosition;
    const uint32_t hi = s.end - 1;
    uint32_t match = kNone;
    if (search.patternLength == 0) {
        // The empty phrase matches at a NUL.
        const void* nul = std::memchr(s.buffer + from, 0, hi - from + 1);
        if (nul != nullptr) match = static_cast<uint32_t>(static_cast<const uint8_t*>(nul) - s.buffer);
    } else if (search.patternLength < 64) {
        match = FirstMatch<1>(s, from, hi);
    } else {
        match = FirstMatch<4>(s, from, hi);
    }
    return match == kNone ? kNoPosition : Reachable(d, p, match);
}

int32_t ScanBackward(const SearchState& search, const Document& d, int32_t from) {
    Scan s = ScanOf(search, d);
    if (from < 0 || s.end == 0) return kNoPosition;
    const uint32_t top = static_cast<uint32_t>(from) < s.end ? static_cast<uint32_t>(from) : s.end - 1;
    uint32_t match = kNone;
    if (search.patternLength == 0) {
        for (uint32_t q = top + 1; q-- > 0;)
            if (s.buffer[q] == 0) return static_cast<int32_t>(q);
    } else if (search.patternLength < 64) {
        match = LastMatch<1>(s, top);
    } else {
        match = LastMatch<4>(s, top);
    }
    return match == kNone ? kNoPosition : static_cast<int32_t>(match);
}
