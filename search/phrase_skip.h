// A pass over the file that skips, for phrases whose characters stand nearly everywhere: a window
// is read backward from its end for as long as what it holds may still be a piece of the phrase,
// one bit for each place in the phrase where that piece may stand, all of them moved by a shift
// and a mask a byte (backward nondeterministic matching over the reversed phrase). Where no
// match can begin inside the window, the next one begins past it; most windows end after a few
// bytes, and whole windows are passed over.
//
// A line break, one byte of it at a time, is read with each of its meanings at once: as nothing
// (every place stays), as a space of the phrase, and as itself (for a phrase that holds one).
// That lets through more than the comparison does (two break bytes may each stand for a space),
// never less, so the pass only proposes positions: the comparison decides.
//
// Every character of a match takes at least one byte, and every one but a space or a line break
// of the phrase takes one that is no break (the phrase's `solid` characters). So a window that
// begins at pos and ends where the bytes from pos hold `solid` bytes that are no break ends at or
// before the end of any match that begins in it: by the window's end such a match has read a
// prefix of the phrase, which the reading sees.
//
// A window's end hangs on the one before it, and each waits for its bytes to arrive; so the
// range is read as two lanes, its lower and upper half, a window of each in turn, and what the
// upper lane proposes waits until the lower one has passed it.
#pragma once
#include <cstdint>

// The phrase as the pass reads it: its first 63 characters, which every match begins with.
// Place j of the phrase is bit 63 - j, so that a piece that is the phrase's beginning sets the
// sign.
struct PhraseSkip {
    uint64_t step[256];   // the places a byte may be: where it compares equal with character j,
                          // and for a line break also where character j is a space
    uint64_t keep[256];   // for a line break the places that stay when it stands for nothing
                          // (all but the beginning); 0 for any other byte
    uint64_t everywhere;  // the places an empty piece stands at: 0 to length
    uint32_t length;      // the characters the window holds, 1 to 63
    uint32_t solid;       // of them, those that take a byte that is no line break
    bool deposit;         // window ends are found with the processor's bit deposit (BMI2)
};

// One half of the range, read a window at a time.
struct SkipLane {
    uint32_t pos;       // the next window's first byte: every match in the lane that begins
                        // before it was proposed
    uint32_t end;       // that window's last byte
    uint32_t limit;     // the lane's windows begin below it
    uint32_t proposed;  // a position proposed and not yet handed out, or kNone
};

// Where a pass stands.
struct SkipRun {
    uint32_t from;     // where the run began
    uint32_t pos;      // every match from `from` that begins before it was handed out
    uint32_t cost;     // bytes read since the run began, a few for each window, and what
                       // the caller adds for comparing what was handed out
    uint32_t lanes;    // 1 or 2
    SkipLane lane[2];  // the lower lane first
};

// Sets up the pass for a phrase as held in the search state (folded when case is ignored).
// False when too few of its characters are sure to take a byte that is no break for the windows
// to be worth it, or when the machine has no vector compares to find the windows' ends.
bool BuildPhraseSkip(PhraseSkip* k, const uint8_t* phrase, uint32_t length, bool ignoreCase);

// A run over the positions from `from` to hi.
SkipRun StartSkipRun(const PhraseSkip& k, const uint8_t* buffer, uint32_t size, uint32_t from,
                     uint32_t hi);

// The next position, in order, where a match may begin; run->pos then stands past it. kNone
// (0xFFFFFFFF) when there is none up to hi (run->pos past hi), or when the run has cost more
// than the bytes it has passed and `credit` more (run->pos at most hi: positions from it are not
// yet looked at), so that a file on which the windows pass over little is left to a pass that
// reads each byte once. Reads nothing at or past size.
uint32_t NextSkipCandidate(const PhraseSkip& k, const uint8_t* buffer, uint32_t size,
                           uint32_t credit, SkipRun* run);

// Whether the processor has the bit deposit the window ends use when they can.
bool SkipHasDeposit();
