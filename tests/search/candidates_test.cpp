// The filter that picks the positions where the phrase may begin: each way of computing it (one
// byte at a time, sixteen at a step, 64 at a step with AVX2) gives what the tests say, on random
// bytes that favour the phrase's characters, their other case and the line breaks. Blocks are
// exactly sized heap copies, so the sanitizer sees any read past what a step may read.
#include "search/candidates.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

namespace {

// Letters of the phrase in both cases, breaks, bytes one bit away from them, anything.
uint8_t RandomByte(std::mt19937& random) {
    static const uint8_t kFavoured[] = {'a',  'A',  'b',  'B',         ' ',  '\r', '\n',
                                        0x0B, 0x0E, 0x2D, 0x41 ^ 0x80, 0x1A, 0};
    const uint32_t roll = random() % 16;
    return roll < sizeof kFavoured ? kFavoured[roll] : static_cast<uint8_t>(random());
}

std::unique_ptr<uint8_t[]> RandomBytes(std::mt19937& random, size_t count) {
    auto bytes = std::make_unique<uint8_t[]>(count);
    for (size_t i = 0; i < count; ++i) bytes[i] = RandomByte(random);
    return bytes;
}

bool Break(uint8_t b) {
    return b == '\r' || b == '\n';
}

// The first two tests as the comparison would fail them, position by position.
uint32_t ExpectedFirstTwo(const uint8_t* at, uint8_t first, uint8_t second, bool ignoreCase,
                          bool secondTested) {
    auto same = [ignoreCase](uint8_t byte, uint8_t phrase) {
        auto fold = [](uint8_t c) {
            return c >= 'a' && c <= 'z' ? static_cast<uint8_t>(c - 32) : c;
        };
        return ignoreCase ? fold(byte) == phrase : byte == phrase;
    };
    uint32_t mask = 0;
    for (uint32_t i = 0; i < 16; ++i) {
        const bool next = !secondTested || same(at[i + 1], second) || Break(at[i + 1]);
        if (same(at[i], first) && next) mask |= 1u << i;
    }
    return mask;
}

struct PhraseCase {
    const char* phrase;  // as held: upper case when case is ignored
    bool ignoreCase;
    bool secondTested;  // a phrase of one, or one that begins with a break, tests only its first
};

const PhraseCase kPhrases[] = {
    {"AB", true, true},   {"ab", false, true},  {"A", true, false},
    {" B", true, true},   {"a b", false, true}, {"\rab", false, false},
    {"\nA", true, false}, {"-A", true, true},   {"", false, false},
};

TEST(PhraseCandidates, BlockMasksFollowTheTests) {
    std::mt19937 random(5);
    for (const PhraseCase& c : kPhrases) {
        SCOPED_TRACE(c.phrase);
        const uint16_t length = static_cast<uint16_t>(std::char_traits<char>::length(c.phrase));
        const PhraseFilter filter = FilterForPhrase(c.phrase, length, c.ignoreCase);
        for (int round = 0; round < 3000; ++round) {
            auto block = RandomBytes(random, 17);
            const uint32_t expected = ExpectedFirstTwo(
                block.get(), static_cast<uint8_t>(c.phrase[0]),
                length > 1 ? static_cast<uint8_t>(c.phrase[1]) : 0, c.ignoreCase, c.secondTested);
            ASSERT_EQ(FirstTwoMaskPortable(block.get(), filter), expected) << "round " << round;
            ASSERT_EQ(FirstTwoMask(block.get(), filter), expected) << "round " << round;
            uint32_t lastExpected = 0;
            for (uint32_t i = 0; i < 16; ++i)
                if (Passes(filter.last, block[i])) lastExpected |= 1u << i;
            ASSERT_EQ(ByteMaskPortable(block.get(), filter.last), lastExpected);
            ASSERT_EQ(ByteMask(block.get(), filter.last), lastExpected);
        }
        for (int round = 0; round < 500; ++round) {
            auto block = RandomBytes(random, 65);
            uint64_t expected = 0;
            for (uint32_t i = 0; i < 64; i += 16)
                expected |= uint64_t{FirstTwoMaskPortable(block.get() + i, filter)} << i;
            ASSERT_EQ(FirstTwoMask64Portable(block.get(), filter), expected) << "round " << round;
#if defined(PAGREL_LINE_SCAN_SSE2)
            ASSERT_EQ(FirstTwoMask64Sse2(block.get(), filter), expected) << "round " << round;
#endif
        }
    }
}

TEST(PhraseCandidates, ATestFoldsOnlyLettersWhenCaseIsIgnored) {
    const PhraseFilter folded = FilterForPhrase("A[Z", 3, true);
    const PhraseFilter exact = FilterForPhrase("A[Z", 3, false);
    for (unsigned b = 0; b < 256; ++b) {
        const uint8_t byte = static_cast<uint8_t>(b);
        EXPECT_EQ(Passes(folded.first, byte), byte == 'A' || byte == 'a') << b;
        EXPECT_EQ(Passes(folded.second, byte), byte == '[') << b << ": '{' is not its other case";
        EXPECT_EQ(Passes(folded.last, byte), byte == 'Z' || byte == 'z') << b;
        EXPECT_EQ(Passes(exact.first, byte), byte == 'A') << b;
    }
    EXPECT_EQ(folded.lastOffset, 2u);
    EXPECT_EQ(FilterForPhrase("AB", 2, true).lastOffset, 0u) << "the last is the second";
}

TEST(PhraseCandidates, BreaksAreFoundAtEveryPlaceOfEveryLength) {
    for (uint32_t count = 0; count <= 100; ++count) {
        auto bytes = std::make_unique<uint8_t[]>(count);
        for (uint32_t i = 0; i < count; ++i) bytes[i] = i % 2 ? 0x0B : 0x0E;  // near misses
        ASSERT_FALSE(HasSearchBreak(bytes.get(), count)) << count;
        for (uint32_t at = 0; at < count; ++at) {
            for (uint8_t brk : {uint8_t{'\r'}, uint8_t{'\n'}}) {
                const uint8_t saved = bytes[at];
                bytes[at] = brk;
                ASSERT_TRUE(HasSearchBreak(bytes.get(), count)) << count << " at " << at;
                bytes[at] = saved;
            }
        }
    }
}

// The steps of 64 against the block masks they stand for, over buffers whose candidates are
// dense, sparse or absent: the step found and the positions it gives.
TEST(PhraseCandidates, StepsStopAtTheFirstStepHoldingACandidate) {
    std::mt19937 random(9);
    using Forward =
        uint32_t (*)(const uint8_t*, uint32_t, uint32_t, const PhraseFilter&, uint64_t*);
    struct Variant {
        const char* name;
        Forward next;
    };
    std::vector<Variant> variants = {{"chosen", NextLikelyStep}};
#if defined(PAGREL_LINE_SCAN_AVX2)
    if (LineScanHasAvx2()) variants.push_back({"avx2", NextLikelyStepAvx2});
#endif
    const PhraseFilter filter = FilterForPhrase("AB", 2, true);
    for (const Variant& v : variants) {
        SCOPED_TRACE(v.name);
        for (int round = 0; round < 300; ++round) {
            const uint32_t steps = 1 + random() % 12;
            const uint32_t size = steps * 64 + 1 + random() % 3;
            auto bytes = std::make_unique<uint8_t[]>(size);
            const uint32_t density = 1 + random() % 400;
            for (uint32_t i = 0; i < size; ++i)
                bytes[i] = random() % density == 0 ? RandomByte(random) : 'x';
            auto passing = [&](uint32_t start) {
                uint64_t mask = 0;
                for (uint32_t i = 0; i < 64; i += 16)
                    mask |= uint64_t{FirstTwoMaskPortable(&bytes[start + i], filter)} << i;
                return mask;
            };
            auto holds = [&](uint32_t start) { return passing(start) != 0; };
            const uint32_t first =
                (random() % 64) % (size - 64 * steps);  // step reads to last + 64
            const uint32_t last = first + 64 * (steps - 1);
            uint32_t expected = first;
            while (expected <= last && !holds(expected)) expected += 64;
            uint64_t mask = 0;
            ASSERT_EQ(v.next(bytes.get(), first, last, filter, &mask), expected)
                << "round " << round;
            if (expected <= last) {
                ASSERT_EQ(mask, passing(expected)) << "round " << round;
            }
        }
    }
}

}  // namespace
