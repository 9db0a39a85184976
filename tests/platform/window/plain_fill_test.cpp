// A window's fill in the colour its last whole fill left writes only where something was drawn
// since; whatever else may have put pixels into its area makes it write all of it again.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/base/surface.h"
#include "platform/gpi/gpi.h"
#include "platform/window/internal.h"
#include "platform/window/window.h"
#include "tests/support/platform/window_fixture.h"

namespace {

using namespace pm;

constexpr Rgb kRed = rgb(200, 0, 0);
constexpr Rgb kGreen = rgb(0, 200, 0);
constexpr Rgb kBlue = rgb(0, 0, 200);
constexpr Rgb kCanary = rgb(255, 0, 255);

// A red 200 x 150 window at (100, 100) holding a green 100 x 80 child at (20, 30), both painted
// whole once, so both remember their fill.
class PlainFillTest : public pmtest::WindowSystemTest {
public:
    static void DrawSquare(Hwnd window, Rgb colour) {
        Ps ps = get_ps(window);
        gpi_fill_rect(ps, Rect{5, 5, 15, 15}, colour);
        release_ps(ps);
    }

protected:
    void SetUp() override {
        WindowSystemTest::SetUp();
        top = pmtest::make_recorder(kDesktop, 100, 100, 200, 150);
        pmtest::set_recorder_colour(top, kRed);
        child = pmtest::make_recorder(top, 20, 30, 100, 80, 5);
        pmtest::set_recorder_colour(child, kGreen);
        run_until_idle();
    }
    Rgb& pixel(int32_t x, int32_t y) { return window_picture(top)->at(x, y); }
    // Every pixel of the area (picture coordinates) is the colour.
    ::testing::AssertionResult AllOf(const Rect& area, Rgb colour) {
        for (int32_t y = area.bottom; y < area.top; ++y)
            for (int32_t x = area.left; x < area.right; ++x)
                if (pixel(x, y) != colour)
                    return ::testing::AssertionFailure()
                           << "pixel " << x << "," << y << " is " << std::hex << pixel(x, y);
        return ::testing::AssertionSuccess();
    }
    void Repaint(Hwnd window) {
        invalidate(window, nullptr, false);
        run_until_idle();
    }
    Hwnd top = kNoWindow;
    Hwnd child = kNoWindow;
};

// The repaint writes the square it drew over and nothing else: a pixel outside it that the test
// changed behind the window system's back stays as it was.
TEST_F(PlainFillTest, ARepaintWritesOnlyWhereTheWindowDrew) {
    DrawSquare(child, kBlue);
    pixel(20 + 50, 30 + 50) = kCanary;
    Repaint(child);
    EXPECT_TRUE(AllOf(Rect{25, 35, 35, 45}, kGreen));
    EXPECT_EQ(pixel(20 + 50, 30 + 50), kCanary);
}

// Each row is written only as far as the window drew on it: a pixel right of a short row, below
// a longer one, stays as the test left it.
TEST_F(PlainFillTest, EachRowIsWrittenOnlyAsFarAsItWasDrawn) {
    Ps ps = get_ps(child);
    gpi_fill_rect(ps, Rect{0, 10, 80, 20}, kBlue);   // a long row
    gpi_fill_rect(ps, Rect{0, 20, 10, 30}, kBlue);   // a short one above it
    release_ps(ps);
    pixel(20 + 50, 30 + 25) = kCanary;
    Repaint(child);
    EXPECT_TRUE(AllOf(Rect{20, 40, 100, 50}, kGreen));   // the long row, in the picture
    EXPECT_TRUE(AllOf(Rect{20, 50, 30, 60}, kGreen));    // the short one
    EXPECT_EQ(pixel(20 + 50, 30 + 25), kCanary);
}

// Each way other pixels can come into the child's area; afterwards a whole repaint of the child
// must leave every pixel of it green.
struct ForeignPixels {
    const char* name;
    std::function<void(PlainFillTest&, Hwnd top, Hwnd child)> bring;
};

const ForeignPixels kForeignPixels[] = {
    {"its parent painted over it",
     [](PlainFillTest&, Hwnd top, Hwnd) {
         Ps ps = get_ps(top);
         gpi_fill_rect(ps, Rect{0, 0, 200, 150}, kBlue);
         release_ps(ps);
     }},
    {"a grandchild drew and was hidden",
     [](PlainFillTest&, Hwnd, Hwnd child) {
         Hwnd grandchild = pmtest::make_recorder(child, 10, 10, 30, 30);
         pmtest::set_recorder_colour(grandchild, kBlue);
         run_until_idle();
         show_window(grandchild, false);
     }},
    {"a sibling above drew over it and moved away",
     [](PlainFillTest&, Hwnd top, Hwnd) {
         Hwnd sibling = pmtest::make_recorder(top, 60, 60, 80, 60);
         pmtest::set_recorder_colour(sibling, kBlue);
         run_until_idle();
         set_window_pos(sibling, kNoWindow, 150, 0, 0, 0, kPosMove);
     }},
    {"it was hidden while its parent painted",
     [](PlainFillTest&, Hwnd top, Hwnd child) {
         show_window(child, false);
         run_until_idle();
         show_window(child, true);
         (void)top;
     }},
    {"its pixels were scrolled up and right",
     [](PlainFillTest&, Hwnd, Hwnd child) {
         PlainFillTest::DrawSquare(child, kBlue);
         scroll_window(child, 30, 40, false);
     }},
    {"its pixels were scrolled down and left, twice",
     [](PlainFillTest&, Hwnd, Hwnd child) {
         Ps ps = get_ps(child);
         gpi_fill_rect(ps, Rect{60, 60, 90, 75}, kBlue);
         release_ps(ps);
         scroll_window(child, -20, -25, false);
         scroll_window(child, -5, -12, false);
     }},
    {"it drew text",
     [](PlainFillTest&, Hwnd, Hwnd child) {
         Ps ps = get_ps(child);
         gpi_set_colour(ps, kBlue);
         gpi_char_string_at(ps, Point{10, 40}, 4, "WWWW");
         release_ps(ps);
     }},
    {"it was moved",
     [](PlainFillTest&, Hwnd, Hwnd child) {
         set_window_pos(child, kNoWindow, 25, 35, 0, 0, kPosMove);
     }},
    {"its window was resized",
     [](PlainFillTest&, Hwnd top, Hwnd) {
         set_window_pos(top, kNoWindow, 0, 0, 210, 160, kPosSize);
     }},
};

TEST_F(PlainFillTest, OtherPixelsInItsAreaAreWrittenOver) {
    for (const ForeignPixels& c : kForeignPixels) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        c.bring(*this, top, child);
        run_until_idle();
        Repaint(child);
        EXPECT_TRUE(AllOf(window_rect(child), kGreen));
        Repaint(top);   // where no child stands in any case
        EXPECT_TRUE(AllOf(Rect{0, 0, 20, 30}, kRed));
        EXPECT_TRUE(AllOf(Rect{0, 120, 200, 150}, kRed));
    }
}

// Without children nothing else draws into a window; sized anew, its picture is made anew.
TEST_F(PlainFillTest, AResizedWindowWritesAllOfItsNewPicture) {
    Hwnd lone = pmtest::make_recorder(kDesktop, 400, 300, 50, 40);
    pmtest::set_recorder_colour(lone, kBlue);
    run_until_idle();
    set_window_pos(lone, kNoWindow, 0, 0, 70, 60, kPosSize);
    run_until_idle();
    const Surface* picture = window_picture(lone);
    ASSERT_NE(picture, nullptr);
    for (int32_t y = 0; y < 60; ++y)
        for (int32_t x = 0; x < 70; ++x) ASSERT_EQ(picture->at(x, y), kBlue) << x << "," << y;
}

}  // namespace
