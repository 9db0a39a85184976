// The raster: rows from the bottom, its own pixels or a host's memory (rows top first, a pitch
// apart) that it moves into and is given back from.
#include <gtest/gtest.h>

#include <vector>

#include "platform/base/surface.h"

namespace {

using namespace pm;

Rgb Mark(int32_t x, int32_t y) { return static_cast<Rgb>(x * 256 + y + 1); }

Surface Marked(int32_t w, int32_t h) {
    Surface s;
    s.resize(w, h);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) s.at(x, y) = Mark(x, y);
    return s;
}

// A host's memory: 4 x 3 pixels in rows of 6 (a pitch wider than the rows), top row first.
struct HostMemory {
    static constexpr int32_t kStride = 6;
    std::vector<Rgb> pixels = std::vector<Rgb>(kStride * 3, 0xABCDEF);
    Rgb at_top(int32_t x, int32_t top_row) const { return pixels[top_row * kStride + x]; }
    void* top() { return pixels.data(); }
    int32_t pitch() const { return kStride * static_cast<int32_t>(sizeof(Rgb)); }
};

TEST(Surface, MovedIntoHostMemoryItIsDrawnThereTopRowFirst) {
    Surface s = Marked(4, 3);
    HostMemory host;
    s.move_into(host.top(), host.pitch());
    ASSERT_TRUE(s.lives_in(host.top()));
    EXPECT_EQ(host.at_top(0, 0), Mark(0, 2));   // the top row
    EXPECT_EQ(host.at_top(3, 2), Mark(3, 0));   // the bottom row
    EXPECT_EQ(host.pixels[4], 0xABCDEFu);       // the pitch's spare pixels are left alone
    s.fill(Rect{1, 0, 3, 1}, 7);
    EXPECT_EQ(host.at_top(1, 2), 7u);
    EXPECT_EQ(s.at(2, 0), 7u);
}

TEST(Surface, GivenBackItKeepsEveryPixel) {
    Surface s = Marked(4, 3);
    HostMemory host;
    s.move_into(host.top(), host.pitch());
    s.at(3, 2) = 9;
    reclaim_surfaces(host.top());
    EXPECT_FALSE(s.lives_in(host.top()));
    host.pixels.assign(host.pixels.size(), 0);   // the host frees it
    Surface want = Marked(4, 3);
    want.at(3, 2) = 9;
    EXPECT_TRUE(s.same_pixels(want));
}

// A copy, a resize and a surface gone each end the tie to the host's memory: a reclaim after
// them touches none of them.
TEST(Surface, ACopyAResizeOrTheSurfaceGoneNoLongerLiveThere) {
    HostMemory host;
    Surface lent = Marked(4, 3);
    lent.move_into(host.top(), host.pitch());
    Surface copy = lent;
    EXPECT_FALSE(copy.lives_in(host.top()));
    copy.at(0, 0) = 5;
    EXPECT_EQ(host.at_top(0, 2), Mark(0, 0));
    {
        Surface gone = Marked(4, 3);
        gone.move_into(host.top(), host.pitch());
    }
    lent.resize(2, 2, 1);
    EXPECT_FALSE(lent.lives_in(host.top()));
    reclaim_surfaces(host.top());
    EXPECT_EQ(lent.at(1, 1), 1u);
}

TEST(Surface, MemoryTooNarrowOrNoneIsNotMovedInto) {
    Surface s = Marked(4, 3);
    HostMemory host;
    s.move_into(host.top(), 3 * static_cast<int32_t>(sizeof(Rgb)));
    EXPECT_FALSE(s.lives_in(host.top()));
    s.move_into(nullptr, host.pitch());
    EXPECT_TRUE(s.same_pixels(Marked(4, 3)));
    Surface size_only;
    size_only.set_size_only(4, 3);
    size_only.move_into(host.top(), host.pitch());
    EXPECT_FALSE(size_only.lives_in(host.top()));
    EXPECT_FALSE(size_only.has_pixels());
}

}  // namespace
