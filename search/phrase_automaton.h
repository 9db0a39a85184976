// The comparison of the phrase as an automaton that reads the file once, byte by byte, for every
// starting position at the same time: a set of states, one bit each, moved by a few word
// operations a byte (the phrase's characters are at most 255, so four words hold every state).
//
// One start's comparison is deterministic, and its next step depends only on how many phrase
// characters it has matched and where in a line break it stands, never on where it began. So two
// starts in the same state at the same byte go on alike and are one bit. The states before a byte
// is read:
//   matched    i characters matched, the last one at the byte before (the loop's top): a line
//              break is skipped next, else the byte is compared with character i;
//   oneBreak   i matched, one break byte read: a second one is skipped too;
//   twoBreaks  i matched, two break bytes read;
//   afterNul   the break stood for the phrase's last character, a space, and the byte after the
//              break was a NUL, compared with the phrase's end: the match holds only if nothing
//              can be read after it.
// After a break the byte is compared with character i + 1 instead where character i is a space
// and the byte is none: the break stands for it. A match ends where a comparison fails with the
// whole phrase matched, or where the last character compares equal.
#pragma once
#include <cstddef>
#include <cstdint>

// Bit i of word i / 64.
template <int Words>
struct PhraseBits {
    uint64_t w[Words];

    static PhraseBits Bit(uint32_t i) {
        PhraseBits b{};
        b.w[i / 64] = uint64_t{1} << (i % 64);
        return b;
    }
    friend PhraseBits operator|(PhraseBits a, const PhraseBits& b) {
        for (int i = 0; i < Words; ++i) a.w[i] |= b.w[i];
        return a;
    }
    friend PhraseBits operator&(PhraseBits a, const PhraseBits& b) {
        for (int i = 0; i < Words; ++i) a.w[i] &= b.w[i];
        return a;
    }
    // Every bit one place up, the top one lost.
    PhraseBits Up() const {
        PhraseBits r;
        uint64_t carry = 0;
        for (int i = 0; i < Words; ++i) {
            r.w[i] = w[i] << 1 | carry;
            carry = w[i] >> 63;
        }
        return r;
    }
    PhraseBits Without(const PhraseBits& b) const {
        PhraseBits r;
        for (int i = 0; i < Words; ++i) r.w[i] = w[i] & ~b.w[i];
        return r;
    }
    bool Has(uint32_t i) const { return (w[i / 64] >> (i % 64) & 1) != 0; }
    bool Any() const {
        uint64_t any = 0;
        for (int i = 0; i < Words; ++i) any |= w[i];
        return any != 0;
    }
};

// The phrase as the automaton reads it.
template <int Words>
struct PhraseAutomaton {
    PhraseBits<Words> byByte[256];  // bit j: character j compares equal with the byte; the top
                                    // bit marks a byte that needs the slow step (CR, LF, ^Z)
    PhraseBits<Words> spaces;       // bit j: character j is a space
    PhraseBits<Words> below;        // the bits of the characters, 0 to length - 1
    uint32_t length;                // the phrase's characters, 1 to 64 * Words - 1
};

// Where the reading stands: the state sets before the next byte.
template <int Words>
struct PhraseRun {
    PhraseBits<Words> matched;    // bit i: i + 1 characters matched, the last at the byte before
    PhraseBits<Words> oneBreak;   // bit i: i characters matched, then one break byte
    PhraseBits<Words> twoBreaks;  // bit i: i characters matched, then two break bytes
    bool afterNul;                // the phrase's end compared equal with a NUL after a break
    bool settled;                 // no state in a break and none after a NUL
};

// The largest distance from a match's first byte to the byte at which its end is seen: each
// character reads at most three bytes (two of a break and its own), the end one more.
inline uint32_t MatchReach(uint32_t length) {
    return 3 * length + 4;
}

// Sets up the automaton for a phrase of 1 to 64 * Words - 1 characters, as held in the search
// state (folded when case is ignored).
template <int Words>
void BuildPhraseAutomaton(PhraseAutomaton<Words>* a, const uint8_t* phrase, uint32_t length,
                          bool ignoreCase);

// Reads the bytes from `from` to the end of the 64 positions from `base` (or to the data's end,
// size), a new start at each position base + i where bit i of `starts` is set. Returns the
// position after the last byte read: early, after the byte where a match ended (*ended set to
// it), or where no state is left and no start follows in the block. The data's end reads as a
// position from which nothing can be read; so does a ^Z byte, which a start there then reads as
// its first. A run that reaches the data's end ends with no state left.
template <int Words>
uint32_t RunPhraseBlock(PhraseRun<Words>* run, const PhraseAutomaton<Words>& a, const uint8_t* buffer,
                        uint32_t size, uint32_t base, uint32_t from, uint64_t starts, int32_t* ended);

// Whether no state is left.
template <int Words>
bool PhraseRunIdle(const PhraseRun<Words>& run) {
    return run.settled && !run.matched.Any();
}

extern template void BuildPhraseAutomaton<1>(PhraseAutomaton<1>*, const uint8_t*, uint32_t, bool);
extern template void BuildPhraseAutomaton<4>(PhraseAutomaton<4>*, const uint8_t*, uint32_t, bool);
extern template uint32_t RunPhraseBlock<1>(PhraseRun<1>*, const PhraseAutomaton<1>&, const uint8_t*,
                                           uint32_t, uint32_t, uint32_t, uint64_t, int32_t*);
extern template uint32_t RunPhraseBlock<4>(PhraseRun<4>*, const PhraseAutomaton<4>&, const uint8_t*,
                                           uint32_t, uint32_t, uint32_t, uint64_t, int32_t*);
