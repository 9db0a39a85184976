// Lines: the pixels they set, and lines whose ends lie far outside the window, which draw only
// their visible part without overflowing or walking every pixel of the whole length.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include "platform/display/surface.h"
#include "platform/gpi/gpi.h"
#include "platform/window/internal.h"
#include "platform/window/window.h"
#include "tests/support/platform/window_fixture.h"

namespace {

using namespace pm;

// Draws lines in the view, some with ends near the limits of 32-bit numbers, and checks chosen
// pixels as well as the total number inked. The total catches extra pixels that the chosen ones
// would miss. The cases share one window, so the view is filled white before each line.
constexpr Rgb kWhite = rgb(255, 255, 255);
constexpr Rgb kInk = rgb(10, 20, 30);
constexpr int32_t kFar = 2000000000;
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

class LineTest : public pmtest::ViewOnWhiteTest {
protected:
    // Counts well beyond the 200 by 100 view on each side, so that ink which escapes the clipping
    // is counted too.
    int inked() {
        int n = 0;
        for (int32_t y = -10; y < 190; ++y)
            for (int32_t x = -10; x < 290; ++x) n += at(x, y) == kInk;
        return n;
    }
};

struct LineCase {
    const char* name;
    Point from, to;
    std::vector<std::pair<int32_t, int32_t>> ink;   // pixels of the view that must be set
    int count;                                      // pixels set in all
};

TEST_F(LineTest, LinesSetTheirVisiblePixelsOnly) {
    // Halves round in the direction of travel: from (0, 0) to (4, 2) x 1 gives y 1, and backwards
    // x 3 gives y 1. The line far to the right inks 199 columns, since at x 199 its y of 99.5
    // rounds to 100, outside the view. Across the number range x + y stays 99.
    const LineCase cases[] = {
        {"short slanted", {0, 0}, {4, 2}, {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}, 5},
        {"short slanted backwards", {4, 2}, {0, 0}, {{4, 2}, {3, 1}, {2, 1}, {1, 0}, {0, 0}}, 5},
        {"steep", {0, 0}, {2, 4}, {{0, 0}, {1, 1}, {1, 2}, {2, 3}, {2, 4}}, 5},
        {"far to the right", {0, 0}, {kFar, kFar / 2}, {{0, 0}, {2, 1}, {100, 50}, {198, 99}}, 199},
        {"from far below left to far above right", {-kFar, -kFar}, {kFar, kFar},
         {{0, 0}, {50, 50}, {99, 99}}, 100},
        {"across nearly the whole number range", {kMin + 100, kMax}, {kMax, kMin + 100},
         {{0, 99}, {50, 49}, {99, 0}}, 100},
        {"wholly outside", {kFar / 2, 5}, {kFar, 7}, {}, 0},
        {"horizontal to the largest x", {0, 50}, {kMax, 50}, {{0, 50}, {199, 50}}, 200},
        {"vertical from the smallest y", {20, kMin}, {20, 3}, {{20, 0}, {20, 3}}, 4},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.name);
        Ps ps = get_ps(view);
        gpi_fill_rect(ps, Rect{0, 0, 200, 100}, kWhite);
        gpi_line(ps, c.from, c.to, kInk);
        // The current position becomes the end as given, not the point where clipping stopped the
        // drawing.
        EXPECT_EQ(gpi_position(ps).x, c.to.x);
        EXPECT_EQ(gpi_position(ps).y, c.to.y);
        release_ps(ps);
        for (auto [x, y] : c.ink) EXPECT_EQ(at(x, y), kInk) << x << "," << y;
        EXPECT_EQ(inked(), c.count);
    }
}

}  // namespace
