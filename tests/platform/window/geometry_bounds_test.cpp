// Window places and sizes out of all proportion: kept to what the 16-bit message fields carry,
// and a huge top-level window gets a picture of at most the largest screen's size, which painting
// and scrolling never leave.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "platform/base/surface.h"
#include "platform/gpi/gpi.h"
#include "platform/window/internal.h"
#include "platform/window/window.h"
#include "tests/support/platform/window_fixture.h"

namespace {

using namespace pm;

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

class GeometryBoundsTest : public pmtest::WindowSystemTest {};

// The requested place and size are passed as they stand to the window calls; expected holds the
// edges that window_rect must report, in the order left, bottom, right, top.
struct PlaceCase {
    const char* name;
    int32_t x, y, w, h;
    Rect expected;
};

// Place and size are limited each by itself, not the edges they add up to: 2000000000 becomes
// 32767 both as x and as width, so the right edge is 65534. A left of -32768 with a width of 32767
// ends at -1. A negative size becomes 0. Cut to 16 bits, 65536 and 65537 would wrap to 0 and 1;
// 32767 is expected instead.
const PlaceCase kPlaces[] = {
    {"ordinary", 10, 20, 30, 40, Rect{10, 20, 40, 60}},
    {"far right and huge", 2000000000, 5, 2000000000, 5, Rect{32767, 5, 65534, 10}},
    {"the extremes", kMin, kMax, kMax, kMax, Rect{-32768, 32767, -1, 65534}},
    {"negative sizes", 0, 0, kMin, -5, Rect{0, 0, 0, 0}},
    {"just beyond 16 bits", -40000, 40000, 65536, 65537, Rect{-32768, 32767, -1, 65534}},
};

TEST_F(GeometryBoundsTest, CreationKeepsPlaceAndSizeInBounds) {
    for (const PlaceCase& c : kPlaces) {
        SCOPED_TRACE(c.name);
        Hwnd top = pmtest::make_recorder(kDesktop, c.x, c.y, c.w, c.h);
        // The child gets the same numbers and the same expected edges as its parent, because
        // window_rect counts from the parent's corner.
        Hwnd child = pmtest::make_recorder(top, c.x, c.y, c.w, c.h);
        ASSERT_NE(child, kNoWindow);
        for (Hwnd w : {top, child}) {
            Rect r = window_rect(w);
            EXPECT_EQ(r.left, c.expected.left);
            EXPECT_EQ(r.bottom, c.expected.bottom);
            EXPECT_EQ(r.right, c.expected.right);
            EXPECT_EQ(r.top, c.expected.top);
        }
        destroy_window(top);
    }
}

// The same two windows go through all cases in turn, so each case starts from the place and size
// the one before left.
TEST_F(GeometryBoundsTest, MovingAndSizingKeepPlaceAndSizeInBounds) {
    Hwnd top = pmtest::make_recorder(kDesktop, 0, 0, 10, 10);
    Hwnd child = pmtest::make_recorder(top, 0, 0, 10, 10);
    for (const PlaceCase& c : kPlaces) {
        SCOPED_TRACE(c.name);
        for (Hwnd w : {top, child}) {
            // Without this the loop below would also check size messages of earlier cases against
            // the present size.
            pmtest::message_log().clear();
            set_window_pos(w, kNoWindow, c.x, c.y, c.w, c.h, kPosMove | kPosSize);
            Rect r = window_rect(w);
            EXPECT_EQ(r.left, c.expected.left);
            EXPECT_EQ(r.bottom, c.expected.bottom);
            EXPECT_EQ(r.right, c.expected.right);
            EXPECT_EQ(r.top, c.expected.top);
            // The size message carries the size the window has, never a wrapped one.
            for (const pmtest::LoggedMessage& m : pmtest::logged(Msg::Size, w)) {
                EXPECT_EQ(param_low(m.p2), r.width());
                EXPECT_EQ(param_high(m.p2), r.height());
            }
        }
    }
}

TEST_F(GeometryBoundsTest, AHugeTopLevelWindowHasAPictureOfTheLargestScreensSize) {
    Hwnd top = pmtest::make_recorder(kDesktop, 0, 0, 60000, 60000);
    ASSERT_NE(top, kNoWindow);
    EXPECT_EQ(window_rect(top).width(), 32767);
    ASSERT_NE(window_picture(top), nullptr);
    EXPECT_EQ(window_picture(top)->width, kLargestScreenSide);
    EXPECT_EQ(window_picture(top)->height, kLargestScreenSide);
    // Each side of the picture is cut by itself: 9000 is reduced to the limit, 100 is kept.
    set_window_pos(top, kNoWindow, 0, 0, 9000, 100, kPosSize);
    EXPECT_EQ(window_picture(top)->width, kLargestScreenSide);
    EXPECT_EQ(window_picture(top)->height, 100);
}

TEST_F(GeometryBoundsTest, PaintingAndScrollingStayInsideACutPicture) {
    Hwnd top = pmtest::make_recorder(kDesktop, 0, 0, 9000, 100);
    ASSERT_NE(window_picture(top), nullptr);
    // Reaches from 100 to 20100 in the parent, past the parent's own edge at 9000 and past its
    // picture.
    Hwnd child = pmtest::make_recorder(top, 100, 0, 20000, 100);
    run_until_idle();
    Ps ps = get_ps(child);
    // No pixel is read back: drawing to x 19999 of the child must simply not write outside the
    // picture, whose width is checked at the end.
    gpi_fill_rect(ps, Rect{0, 0, 20000, 100}, rgb(1, 2, 3));
    gpi_line(ps, Point{0, 0}, Point{19999, 99}, rgb(4, 5, 6));
    release_ps(ps);
    scroll_window(child, 7, 3, true);
    scroll_window(top, -5, 0, true);
    // Paints the strips that both scrolls invalidated, so the paint path meets the cut picture
    // too.
    run_until_idle();
    EXPECT_EQ(window_picture(top)->width, kLargestScreenSide);
    EXPECT_EQ(screen_surface().width, 1024);
}

}  // namespace
