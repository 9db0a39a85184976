#include "document/line_scan.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

namespace {

// Both searches, on an exactly sized heap block so that a read past either end is caught, with
// one break at every place in stretches of every length up to a few steps of the wide loop.
TEST(LineBreakSearch, FindsTheFirstBreakAtEveryPlace) {
    using Search = const uint8_t* (*)(const uint8_t*, const uint8_t*);
    struct Variant {
        const char* name;
        Search search;
        size_t shortest;  // the fewest bytes the search may be given
    };
    std::vector<Variant> searches = {{"portable", FindLineBreakPortable, 0},
                                     {"chosen", FindLineBreak, 0}};
#if defined(PAGREL_LINE_SCAN_SSE2)
    searches.push_back({"sse2", FindLineBreakSse2, 0});
#endif
#if defined(PAGREL_LINE_SCAN_AVX2)
    if (LineScanHasAvx2()) searches.push_back({"avx2", FindLineBreakAvx2, 32});
#endif
    for (const auto& [name, search, shortest] : searches) {
        SCOPED_TRACE(name);
        for (size_t length = shortest; length <= 300; ++length) {
            auto block = std::make_unique<uint8_t[]>(length);
            uint8_t* data = block.get();
            // Bytes that differ from a break in one bit only must not be taken for one.
            for (size_t i = 0; i < length; ++i)
                data[i] = (i % 3 == 0) ? 0x0B : (i % 3 == 1) ? 0x1B : 0x8A;
            ASSERT_EQ(search(data, data + length), data + length) << "length " << length;
            for (size_t at = 0; at < length; ++at) {
                for (uint8_t brk : {uint8_t{10}, uint8_t{26}}) {
                    const uint8_t saved = data[at];
                    data[at] = brk;
                    if (at + 1 < length) data[length - 1] = 10;  // a later break never wins
                    ASSERT_EQ(search(data, data + length), data + at)
                        << "length " << length << " at " << at;
                    data[at] = saved;
                    data[length - 1] = (length - 1) % 3 == 0   ? 0x0B
                                       : (length - 1) % 3 == 1 ? 0x1B
                                                               : 0x8A;
                }
            }
        }
    }
}

}  // namespace

namespace {

TEST(LineBreakMask, MarksEveryBreakOfABlock) {
    std::mt19937 random(7);
    for (int round = 0; round < 2000; ++round) {
        uint8_t block[64];
        uint64_t expected = 0;
        for (int i = 0; i < 64; ++i) {
            const uint32_t roll = random() % 8;
            // Breaks, their one-bit neighbours and anything else.
            block[i] = roll == 0   ? 10
                       : roll == 1 ? 26
                       : roll == 2 ? 0x0B
                       : roll == 3 ? 0x1B
                       : roll == 4 ? 0x8A
                       : roll == 5 ? 0x9A
                                   : static_cast<uint8_t>(random());
            if (block[i] == 10 || block[i] == 26) expected |= uint64_t{1} << i;
        }
        ASSERT_EQ(LineBreakMaskPortable(block), expected) << "round " << round;
        ASSERT_EQ(LineBreakMask(block), expected) << "round " << round;
    }
}

// The walk hands out every break in order and then the limit, on blocks of every kind: dense,
// sparse, long stretches that go to the wide search, and a last block cut short.
TEST(LineBreakWalk, HandsOutEveryBreakInOrder) {
    std::mt19937 random(11);
    const uint32_t sizes[] = {0, 1, 63, 64, 65, 127, 128, 129, 191, 192, 500, 4097, 65535};
    const uint32_t gaps[] = {1, 3, 40, 70, 130, 300, 5000, 100000};  // mean distance of breaks
    for (uint32_t size : sizes) {
        for (uint32_t gap : gaps) {
            auto block = std::make_unique<uint8_t[]>(size);
            std::vector<uint32_t> expected;
            for (uint32_t i = 0; i < size; ++i) {
                const bool brk = random() % gap == 0;
                block[i] =
                    brk ? (random() % 2 ? 10 : 26) : static_cast<uint8_t>('a' + random() % 26);
                if (brk) expected.push_back(i);
            }
            LineBreakWalk walk;
            walk.Start(block.get(), size);
            std::vector<uint32_t> found;
            for (uint32_t at = walk.Next(); at != size; at = walk.Next()) {
                ASSERT_LT(found.size(), expected.size() + 1) << "size " << size << " gap " << gap;
                found.push_back(at);
            }
            ASSERT_EQ(found, expected) << "size " << size << " gap " << gap;
            ASSERT_EQ(walk.Next(), size);  // and stays at the limit
        }
    }
}

}  // namespace
