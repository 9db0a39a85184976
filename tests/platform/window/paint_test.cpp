// Invalidation, paint messages, the update area and its clip, and scrolling a window's picture.
#include <gtest/gtest.h>

#include "platform/display/surface.h"
#include "platform/gpi/gpi.h"
#include "platform/gpi/ps.h"
#include "platform/window/internal.h"
#include "platform/window/window.h"
#include "tests/support/platform/window_fixture.h"

namespace {

using namespace pm;
using pmtest::logged;
using pmtest::message_log;

bool same_rect(const Rect& a, const Rect& b) {
    return a.left == b.left && a.bottom == b.bottom && a.right == b.right && a.top == b.top;
}

// The child covers 20..120 x 30..110 of its parent's picture. The colours are set before the first
// paint, so both windows show them when a test begins, and the log is empty by then.
class PaintTest : public pmtest::WindowSystemTest {
protected:
    void SetUp() override {
        WindowSystemTest::SetUp();
        top = pmtest::make_recorder(kDesktop, 100, 100, 200, 150);
        child = pmtest::make_recorder(top, 20, 30, 100, 80, 5);
        pmtest::set_recorder_colour(top, rgb(200, 0, 0));
        pmtest::set_recorder_colour(child, rgb(0, 200, 0));
        run_until_idle();
        message_log().clear();
    }
    // The child draws into the picture of its top-level window, so its point x, y is read at 20 +
    // x, 30 + y.
    Rgb picture_at(int32_t x, int32_t y) { return window_picture(top)->at(x, y); }
    Hwnd top = kNoWindow;
    Hwnd child = kNoWindow;
};

// The update area is one rectangle, the bounds of all that was invalidated, so it also takes in
// what lies between the two.
TEST_F(PaintTest, TwoInvalidationsGiveOnePaintOfTheirUnion) {
    Rect a{0, 0, 10, 10}, b{50, 40, 60, 70};
    invalidate(child, &a, false);
    invalidate(child, &b, false);
    run_until_idle();
    auto paints = logged(Msg::Paint, child);
    ASSERT_EQ(paints.size(), 1u);
    EXPECT_TRUE(same_rect(paints[0].update, Rect{0, 0, 60, 70}));
}

TEST_F(PaintTest, ParentIsPaintedBeforeTheChildItPaintedOver) {
    // The parent paints over 20..60 x 30..60 of the child. Less the child's corner at 20, 30 that
    // is 0..40 x 0..30, which the child must paint again, and after the parent, or the parent's
    // colour would stay on top.
    Rect area{0, 0, 60, 60};   // covers part of the child (20..120 x 30..110)
    invalidate(top, &area, false);
    run_until_idle();
    auto paints = logged(Msg::Paint);
    ASSERT_EQ(paints.size(), 2u);
    EXPECT_EQ(paints[0].window, top);
    EXPECT_EQ(paints[1].window, child);
    EXPECT_TRUE(same_rect(paints[1].update, Rect{0, 0, 40, 30}));   // in the child's coordinates
    EXPECT_EQ(picture_at(25, 35), rgb(0, 200, 0));                 // the child is on top again
    EXPECT_EQ(picture_at(5, 5), rgb(200, 0, 0));
}

TEST_F(PaintTest, InvalidateWithChildrenReachesTheChildren) {
    // With true the child is invalidated whole in its own right, not merely where the parent
    // painted.
    invalidate(top, nullptr, true);
    run_until_idle();
    auto paints = logged(Msg::Paint);
    ASSERT_EQ(paints.size(), 2u);
    EXPECT_EQ(paints[0].window, top);
    EXPECT_TRUE(same_rect(paints[1].update, Rect{0, 0, 100, 80}));
}

TEST_F(PaintTest, BeginPaintClipsDrawingToTheUpdateArea) {
    Rect area{10, 10, 20, 20};
    invalidate(child, &area, false);
    Rect update;
    // Called directly and not from a paint message, while the area is still pending because the
    // loop has not run since.
    Ps ps = begin_paint(child, &update);
    ASSERT_NE(ps, nullptr);
    EXPECT_TRUE(same_rect(update, area));
    EXPECT_TRUE(same_rect(ps->clip, offset(area, 20, 30)));   // in the picture's coordinates
    // Asks for the whole child, but the clip lets through just the update area. The checks below
    // probe its edges: 10 and 19 are painted, 9 and 20 are not, as right and top are exclusive.
    gpi_fill_rect(ps, client_rect(child), rgb(1, 2, 3));
    end_paint(ps);
    EXPECT_EQ(picture_at(20 + 10, 30 + 10), rgb(1, 2, 3));
    EXPECT_EQ(picture_at(20 + 19, 30 + 19), rgb(1, 2, 3));
    EXPECT_EQ(picture_at(20 + 20, 30 + 20), rgb(0, 200, 0));
    EXPECT_EQ(picture_at(20 + 9, 30 + 10), rgb(0, 200, 0));
    // begin_paint validated the window.
    run_until_idle();
    EXPECT_TRUE(logged(Msg::Paint, child).empty());
}

TEST_F(PaintTest, AChildIsClippedToItsParent) {
    Hwnd wide = pmtest::make_recorder(child, 50, 50, 500, 500);   // reaches beyond both
    run_until_idle();
    Ps ps = get_ps(wide);
    // The window starts at 20 + 50, 30 + 50 in the picture and is cut at the child's right and top
    // edges, 120 and 110.
    EXPECT_TRUE(same_rect(ps->clip, Rect{70, 80, 120, 110}));
    release_ps(ps);
}

// A presentation space from get_ps draws over children as well. The child is then invalidated
// where it was hit, 20..30 x 30..40 of the picture, while the parent gets no paint and what was
// drawn beside the child stays.
TEST_F(PaintTest, DrawingOverAChildOutsidePaintingRepaintsTheChild) {
    Ps ps = get_ps(top);
    gpi_fill_rect(ps, Rect{0, 0, 30, 40}, rgb(0, 0, 9));   // reaches 10 x 10 into the child
    release_ps(ps);
    run_until_idle();
    auto paints = logged(Msg::Paint);
    ASSERT_EQ(paints.size(), 1u);
    EXPECT_EQ(paints[0].window, child);
    EXPECT_TRUE(same_rect(paints[0].update, Rect{0, 0, 10, 10}));
    EXPECT_EQ(picture_at(25, 35), rgb(0, 200, 0));
    EXPECT_EQ(picture_at(15, 35), rgb(0, 0, 9));
}

TEST_F(PaintTest, HiddenWindowsGetNoPaintUntilShown) {
    show_window(child, false);
    run_until_idle();
    // Hiding the child made the parent paint; that is not what is tested here.
    message_log().clear();
    invalidate(child, nullptr, false);
    run_until_idle();
    EXPECT_TRUE(logged(Msg::Paint, child).empty());
    show_window(child, true);
    run_until_idle();
    // Showing the window and the invalidation made while it was hidden together give a single
    // paint.
    EXPECT_EQ(logged(Msg::Paint, child).size(), 1u);
}

TEST_F(PaintTest, HidingAChildRepaintsTheParentUnderIt) {
    show_window(child, false);
    run_until_idle();
    auto paints = logged(Msg::Paint, top);
    ASSERT_EQ(paints.size(), 1u);
    // The parent paints the place the child had and no more.
    EXPECT_TRUE(same_rect(paints[0].update, Rect{20, 30, 120, 110}));
    EXPECT_EQ(picture_at(50, 50), rgb(200, 0, 0));
}

// Rows of the child: row y holds colour y, so a move shows in the pixels.
void paint_rows(Hwnd window) {
    Ps ps = get_ps(window);
    for (int32_t y = 0; y < 80; ++y) gpi_fill_rect(ps, Rect{0, y, 100, y + 1}, static_cast<Rgb>(y));
    release_ps(ps);
}

TEST_F(PaintTest, ScrollUpMovesThePixelsAndInvalidatesTheBottomStripOnly) {
    paint_rows(child);
    scroll_window(child, 0, 15, true);
    // Checked before the loop runs: the pixels move during the call. y counts upwards, so a
    // positive dy moves the picture up, and the row now at 79 came from 79 - 15 = 64.
    EXPECT_EQ(picture_at(20 + 5, 30 + 15), 0u);        // row 0 is now at 15
    EXPECT_EQ(picture_at(20 + 5, 30 + 79), 64u);       // row 64 at the top
    EXPECT_EQ(picture_at(20 + 5, 110), rgb(200, 0, 0));   // the parent above is untouched
    run_until_idle();
    auto paints = logged(Msg::Paint, child);
    ASSERT_EQ(paints.size(), 1u);
    EXPECT_TRUE(same_rect(paints[0].update, Rect{0, 0, 100, 15}));
    EXPECT_TRUE(logged(Msg::Paint, top).empty());
}

// Every pixel of the child tells where it was painted; a move in any direction, by less than
// the window and by nearly all of it, takes each pixel from where it came (the pixels are moved
// in place, so the order of the rows matters), leaves the uncovered strip as it was and the
// parent around it untouched.
TEST_F(PaintTest, ScrollMovesEveryPixelFromWhereItCame) {
    // Unique for each pixel, since y + 1 is at most 80 and so stays below the 256 that x is
    // multiplied by; 0 stands for no pixel.
    auto mark = [](int32_t x, int32_t y) { return static_cast<Rgb>(x * 256 + y + 1); };
    // Each direction and diagonal is there because rows moved in place must be taken in an order
    // that doesn't overwrite a row before it is read. Moves by 79 and by -99 leave a single row
    // and a single column to be taken over.
    const int32_t moves[][2] = {{0, 1}, {0, -1}, {3, 0}, {-3, 0}, {5, 7},
                                {-5, 7}, {5, -7}, {-5, -7}, {0, 79}, {-99, 0}};
    for (const auto& [dx, dy] : moves) {
        // The marks are painted afresh for each move, as the one before has shifted them.
        Ps ps = get_ps(child);
        for (int32_t y = 0; y < 80; ++y)
            for (int32_t x = 0; x < 100; ++x) gpi_fill_rect(ps, Rect{x, y, x + 1, y + 1}, mark(x, y));
        release_ps(ps);
        // A copy, since the scroll changes the picture itself; after, below, is a reference to
        // that picture.
        const Surface before = *window_picture(top);
        scroll_window(child, dx, dy, false);
        const Surface& after = *window_picture(top);
        for (int32_t y = 0; y < before.height; ++y) {
            for (int32_t x = 0; x < before.width; ++x) {
                const int32_t cx = x - 20, cy = y - 30;   // in the child
                const bool inChild = cx >= 0 && cx < 100 && cy >= 0 && cy < 80;
                // A pixel has moved if the place it came from is in the child too. For a move by
                // 5, 7 the child's 5, 7 takes the mark of 0, 0, while 4, 7 would come from -1, 0
                // and must keep what it had.
                const bool moved = inChild && cx - dx >= 0 && cx - dx < 100 && cy - dy >= 0 &&
                                   cy - dy < 80;
                const Rgb expected = moved ? mark(cx - dx, cy - dy) : before.at(x, y);
                ASSERT_EQ(after.at(x, y), expected) << dx << "," << dy << " at " << x << "," << y;
            }
        }
    }
}

TEST_F(PaintTest, ScrollDownAndSidewaysInvalidateTheirStrips) {
    struct Case {
        int32_t dx, dy;
        Rect strip;
    };
    // The strip lies on the side the picture moves away from: down by 10 uncovers the top rows
    // 70..80, left by 7 the columns 93..100.
    const Case cases[] = {
        {0, -10, Rect{0, 70, 100, 80}},
        {7, 0, Rect{0, 0, 7, 80}},
        {-7, 0, Rect{93, 0, 100, 80}},
        {0, 200, Rect{0, 0, 100, 80}},   // further than the window: all of it
    };
    for (const Case& c : cases) {
        message_log().clear();
        scroll_window(child, c.dx, c.dy, true);
        run_until_idle();
        auto paints = logged(Msg::Paint, child);
        ASSERT_EQ(paints.size(), 1u) << c.dx << "," << c.dy;
        EXPECT_TRUE(same_rect(paints[0].update, c.strip)) << c.dx << "," << c.dy;
    }
}

// With false the uncovered strip is left to the caller, who has to paint it.
TEST_F(PaintTest, ScrollWithoutInvalidationLeavesNoPaint) {
    scroll_window(child, 0, 5, false);
    run_until_idle();
    EXPECT_TRUE(logged(Msg::Paint).empty());
}

TEST_F(PaintTest, APendingInvalidAreaMovesWithTheScroll) {
    Rect strip{0, 0, 100, 10};
    invalidate(child, &strip, false);
    scroll_window(child, 0, 10, true);   // the old strip moves up to 10..20, a new one at 0..10
    run_until_idle();
    // Had the old strip not moved along, the pixels still to be painted would now be at 10..20
    // with nothing to paint them. Both strips join into one area and one paint.
    auto paints = logged(Msg::Paint, child);
    ASSERT_EQ(paints.size(), 1u);
    EXPECT_TRUE(same_rect(paints[0].update, Rect{0, 0, 100, 20}));
}

TEST_F(PaintTest, ScrollingAParentRepaintsTheChildOverIt) {
    // The parent's scroll shifts the child's pixels in the shared picture while the child's window
    // stays where it is, so the whole child has to be painted again.
    scroll_window(top, 0, 10, true);
    run_until_idle();
    auto paints = logged(Msg::Paint, child);
    ASSERT_EQ(paints.size(), 1u);
    EXPECT_TRUE(same_rect(paints[0].update, Rect{0, 0, 100, 80}));
    EXPECT_EQ(picture_at(25, 35), rgb(0, 200, 0));
}

TEST_F(PaintTest, UpdateWindowPaintsAtOnce) {
    invalidate(top, nullptr, true);
    // Both windows are painted within this call, without the message loop, and nothing is left for
    // the loop to paint afterwards.
    update_window(top);
    EXPECT_EQ(logged(Msg::Paint).size(), 2u);
    message_log().clear();
    run_until_idle();
    EXPECT_TRUE(logged(Msg::Paint).empty());
}

TEST_F(PaintTest, ResizingInvalidatesTheWholeWindowAndSendsSize) {
    // Without kPosMove the two zeros are not taken as a place. The size message has been handled
    // when the call returns, with the old size in p1 and the new one in p2; the paint waits for
    // the loop.
    set_window_pos(child, kNoWindow, 0, 0, 60, 40, kPosSize);
    auto sizes = logged(Msg::Size, child);
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_EQ(sizes[0].p1, make_param(100, 80));
    EXPECT_EQ(sizes[0].p2, make_param(60, 40));
    run_until_idle();
    auto paints = logged(Msg::Paint, child);
    ASSERT_EQ(paints.size(), 1u);
    EXPECT_TRUE(same_rect(paints[0].update, Rect{0, 0, 60, 40}));
    EXPECT_EQ(picture_at(20 + 80, 30 + 60), rgb(200, 0, 0));   // the parent repainted where it was
}

}  // namespace
