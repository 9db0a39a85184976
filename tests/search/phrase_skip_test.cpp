// The skipping pass never leaves out a match: on files where the phrase's characters stand on
// every line (runs of a letter ended by another, lines shorter and longer than the phrase, every
// kind of line break, spaces, NULs and ^Z), every position where the comparison matches is among
// those it proposes, which come in order and inside the range, with either way of finding a
// window's end, in one lane or two, and up to where a run that stops paying has got to.
// Documents are built with exact allocations, so the sanitizer sees any read past the data.
#include "search/phrase_skip.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/document.h"
#include "search/candidates.h"
#include "search/search.h"
#include "tests/support/document_fixture.h"
#include "tests/support/run_text.h"

namespace {

constexpr uint32_t kNoMore = 0xFFFFFFFFu;

SearchState Held(const std::string& phrase, bool ignoreCase) {
    SearchState s{};
    for (size_t i = 0; i < phrase.size(); ++i) {
        const uint8_t c = static_cast<uint8_t>(phrase[i]);
        s.pattern[i] = static_cast<char>(ignoreCase ? FoldByte(c) : c);
    }
    s.patternLength = static_cast<uint16_t>(phrase.size());
    s.direction = 1;
    s.caseFlag = ignoreCase ? 0 : 1;
    return s;
}

// The positions from `from` to hi where the scan would report a match.
std::vector<uint32_t> Matches(const SearchState& s, uint32_t from, uint32_t hi) {
    const ByteTest first = TestForCharacter(static_cast<uint8_t>(s.pattern[0]), s.caseFlag == 0);
    std::vector<uint32_t> matches;
    for (uint32_t q = from; q <= hi; ++q)
        if (Passes(first, g_document.buffer[q]) && MatchAt(s, g_document, static_cast<uint16_t>(q)))
            matches.push_back(q);
    return matches;
}

// What a run from `from` to hi proposes, until it ends or stops paying; *stoppedAt is where
// it stood then.
std::vector<uint32_t> Proposed(const PhraseSkip& k, uint32_t from, uint32_t hi, uint32_t credit,
                               uint32_t* stoppedAt) {
    SkipRun run = StartSkipRun(k, g_document.buffer, g_document.dataSize, from, hi);
    std::vector<uint32_t> proposed;
    for (uint32_t q; (q = NextSkipCandidate(k, g_document.buffer, g_document.dataSize, credit,
                                            &run)) != kNoMore;)
        proposed.push_back(q);
    *stoppedAt = run.pos;
    return proposed;
}

// Every match below `upTo` is proposed; what is proposed rises and lies in [from, hi].
void ExpectCovered(const std::vector<uint32_t>& matches, const std::vector<uint32_t>& proposed,
                   uint32_t from, uint32_t hi, uint32_t upTo, const std::string& what) {
    for (size_t i = 0; i < proposed.size(); ++i) {
        ASSERT_TRUE(proposed[i] >= from && proposed[i] <= hi)
            << what << " proposed " << proposed[i];
        if (i > 0) {
            ASSERT_LT(proposed[i - 1], proposed[i]) << what;
        }
    }
    size_t at = 0;
    for (uint32_t m : matches) {
        if (m >= upTo) break;
        while (at < proposed.size() && proposed[at] < m) ++at;
        ASSERT_TRUE(at < proposed.size() && proposed[at] == m)
            << what << " left out the match at " << m;
    }
}

class PhraseSkipTest : public DocumentTest {};

TEST_F(PhraseSkipTest, EveryMatchIsProposedInOrder) {
    RunText text(4711);
    const bool hasDeposit = SkipHasDeposit();
    for (int round = 0; round < 400; ++round) {
        uint32_t size = 40 + text.Below(600);
        if (round % 4 == 3) size = 1500 + text.Below(6000);
        if (round % 50 == 49) size = 65535;
        const std::string file = text.File(size);
        LoadTestDocument(file);
        const uint32_t dataSize = g_document.dataSize;
        for (int search = 0; search < 6; ++search) {
            const std::string phrase = text.Phrase(file);
            const SearchState s = Held(phrase, text.Below(2) == 0);
            PhraseSkip k;
            if (!BuildPhraseSkip(&k, reinterpret_cast<const uint8_t*>(s.pattern), s.patternLength,
                                 s.caseFlag == 0))
                continue;
            const uint32_t from = text.Below(2) == 0 ? 0 : text.Below(dataSize);
            const uint32_t hi =
                text.Below(2) == 0 ? dataSize - 1 : from + text.Below(dataSize - from);
            const std::vector<uint32_t> matches = Matches(s, from, hi);
            const std::string what = "round " + std::to_string(round) + " phrase \"" + phrase +
                                     "\" case " + std::to_string(s.caseFlag) + " from " +
                                     std::to_string(from) + " to " + std::to_string(hi);
            for (bool deposit : {false, true}) {
                if (deposit && !hasDeposit) continue;
                k.deposit = deposit;
                uint32_t stoppedAt = 0;
                const std::vector<uint32_t> all = Proposed(k, from, hi, 0xFFFFFFu, &stoppedAt);
                EXPECT_GT(stoppedAt, hi) << what;
                ExpectCovered(matches, all, from, hi, hi + 1, what);
                // A run that stops paying has proposed every match below where it stopped.
                const std::vector<uint32_t> some =
                    Proposed(k, from, hi, text.Below(200), &stoppedAt);
                ExpectCovered(matches, some, from, hi, stoppedAt, what + " stopping");
            }
        }
    }
}

// Shapes where a window holds breaks of one meaning each: a phrase with a space for every break,
// lines shorter than the phrase, and a phrase that begins with a break or holds one as itself.
TEST_F(PhraseSkipTest, BreaksStandForSpacesNothingAndThemselves) {
    struct Case {
        const char* name;
        std::string line;
        std::string phrase;
    };
    const Case cases[] = {
        {"a space for each break", "aaab\r\n", "aaab aaab aaab aaab"},
        {"a space for each lone break", "aab\n", "aab aab aab aab aab"},
        {"breaks for nothing", "aaab\r\n", "aaabaaabaaabaaab"},
        {"a space after the last break", "aaaaaaab\r\n", "aaaaaaab aaaaaaab "},
        {"a break held as itself", "aaaaab\r\r\r", "aaaaab\raaaaab"},
        {"a break first", "aaaaaaab\n\n\n", "\naaaaaaab"},
        {"a phrase longer than a window", "aab\r\n", std::string(70, 'a')},
    };
    for (const Case& c : cases) {
        std::string file;
        while (file.size() < 3000) file += c.line;
        LoadTestDocument(file);
        const SearchState s = Held(c.phrase, false);
        PhraseSkip k;
        ASSERT_TRUE(BuildPhraseSkip(&k, reinterpret_cast<const uint8_t*>(s.pattern),
                                    s.patternLength, false))
            << c.name;
        const uint32_t hi = g_document.dataSize - 1;
        uint32_t stoppedAt = 0;
        const std::vector<uint32_t> matches = Matches(s, 0, hi);
        ExpectCovered(matches, Proposed(k, 0, hi, 0xFFFFFFu, &stoppedAt), 0, hi, hi + 1, c.name);
    }
}

}  // namespace
