// The screen composed from the pictures of the top-level windows.
#include <gtest/gtest.h>

#include "platform/base/surface.h"
#include "platform/window/internal.h"
#include "platform/window/state.h"
#include "platform/window/window.h"
#include "tests/support/platform/window_fixture.h"

namespace {

using namespace pm;

// Two overlapping windows on a small screen: red covers 10 to 109 in both directions, blue covers
// 60 to 159 and lies on top because it was made later. They share the square from 60 to 109.
class ComposeTest : public pmtest::WindowSystemTest {
protected:
    void SetUp() override {
        // The size is set before the base SetUp runs, so that the window system starts with it.
        screen_width_ = 400;
        screen_height_ = 300;
        WindowSystemTest::SetUp();
        below = pmtest::make_recorder(kDesktop, 10, 10, 100, 100);
        above = pmtest::make_recorder(kDesktop, 60, 60, 100, 100);
        pmtest::set_recorder_colour(below, rgb(255, 0, 0));
        pmtest::set_recorder_colour(above, rgb(0, 0, 255));
        // Lets the windows paint in their colours before a test looks at the screen.
        run_until_idle();
    }
    Rgb screen_at(int32_t x, int32_t y) { return screen_surface().at(x, y); }
    Hwnd below = kNoWindow, above = kNoWindow;
};

TEST_F(ComposeTest, TheUpperWindowCoversTheLowerOneWhichKeepsItsPicture) {
    // The three points are chosen for red alone, for the overlap and for the bare desktop.
    EXPECT_EQ(screen_at(20, 20), rgb(255, 0, 0));
    EXPECT_EQ(screen_at(80, 80), rgb(0, 0, 255));
    EXPECT_EQ(screen_at(300, 250), system_colour(SysColour::Desktop));
    // Pictures use the window's own coordinates: (70, 70) in a window placed at (10, 10) is the
    // screen point (80, 80), which the upper window covers.
    EXPECT_EQ(window_picture(below)->at(70, 70), rgb(255, 0, 0));   // covered, not lost
    set_active_window(below);   // raises it
    // Clearing the log here means that a paint logged later must come from the raise.
    pmtest::message_log().clear();
    EXPECT_EQ(screen_at(80, 80), rgb(255, 0, 0));
    run_until_idle();
    EXPECT_TRUE(pmtest::logged(Msg::Paint).empty());   // shown from its picture, no repaint
}

TEST_F(ComposeTest, MovingAndHidingShowWhatWasBehind) {
    // With kPosMove alone the two zeros for the size are not applied: the blue window still shows
    // at (210, 160).
    set_window_pos(above, kNoWindow, 200, 150, 0, 0, kPosMove);
    run_until_idle();
    EXPECT_EQ(screen_at(80, 80), rgb(255, 0, 0));
    EXPECT_EQ(screen_at(210, 160), rgb(0, 0, 255));
    show_window(below, false);
    // No messages are run after hiding or destroying, so the screen must be right without waiting
    // for a paint.
    EXPECT_EQ(screen_at(20, 20), system_colour(SysColour::Desktop));
    destroy_window(above);
    EXPECT_EQ(screen_at(210, 160), system_colour(SysColour::Desktop));
}

// The headless back end only keeps the screen for whoever asks for it: the raster is made on the
// first ask, whole, and composed from then on as the pictures change.
TEST_F(ComposeTest, TheHeadlessScreenIsMadeWhenFirstAskedForAndKeptAfter) {
    EXPECT_FALSE(pm::ws().screen.has_pixels());
    EXPECT_EQ(pm::ws().screen.width, 400);
    EXPECT_EQ(screen_at(80, 80), rgb(0, 0, 255));
    EXPECT_TRUE(pm::ws().screen.has_pixels());
    show_window(above, false);
    run_until_idle();
    EXPECT_EQ(pm::ws().screen.at(80, 80), rgb(255, 0, 0)) << "composed as it changed";
}

TEST_F(ComposeTest, ScreenSizeIsTheTestsAndTheSystemValues) {
    EXPECT_EQ(screen_surface().width, 400);
    EXPECT_EQ(screen_surface().height, 300);
    EXPECT_EQ(system_value(SysValue::ScreenWidth), 400);
    EXPECT_EQ(system_value(SysValue::ScreenHeight), 300);
}

TEST_F(ComposeTest, OnlyShownWindowsHavePicturesAndTheDesktopIsAFill) {
    EXPECT_EQ(window_picture(kDesktop), nullptr);
    Hwnd hidden = pmtest::make_recorder(kDesktop, 200, 20, 150, 100, 0, 0);
    ASSERT_NE(hidden, kNoWindow);
    EXPECT_EQ(window_picture(hidden), nullptr);   // a hidden banner costs nothing
    pmtest::set_recorder_colour(hidden, rgb(0, 255, 0));
    // The window grows from 150 by 100 to 160 by 110 and stays at (200, 20), as kPosSize leaves
    // the position alone. The point (355, 125) used below lies only in the added part.
    set_window_pos(hidden, kNoWindow, 0, 0, 160, 110, kPosSize);   // sized while hidden
    run_until_idle();
    EXPECT_EQ(screen_at(210, 30), system_colour(SysColour::Desktop));
    show_window(hidden, true);
    run_until_idle();
    ASSERT_NE(window_picture(hidden), nullptr);
    EXPECT_EQ(window_picture(hidden)->width, 160);
    EXPECT_EQ(window_picture(hidden)->height, 110);
    EXPECT_EQ(screen_at(355, 125), rgb(0, 255, 0));   // painted whole as it shows
    show_window(hidden, false);
    // Hiding gives up the picture at once, so showing the window again needs a new paint.
    EXPECT_EQ(window_picture(hidden), nullptr);
    EXPECT_EQ(screen_at(355, 125), system_colour(SysColour::Desktop));

    // A new desktop colour reaches the screen though the desktop has no picture to paint.
    Rgb old = system_colour(SysColour::Desktop);
    set_system_colour(SysColour::Desktop, rgb(1, 2, 3));
    run_until_idle();
    EXPECT_EQ(screen_at(300, 250), rgb(1, 2, 3));
    EXPECT_EQ(screen_at(20, 20), rgb(255, 0, 0));
    // Puts the colour back so that the change does not outlast this test.
    set_system_colour(SysColour::Desktop, old);
}

// The painter is a plain function without a place for state, so it counts in a variable outside
// the test, which resets it first.
int desktop_paints = 0;
void count_desktop(Ps, const Rect&) { ++desktop_paints; }

TEST_F(ComposeTest, DesktopPainterDrawsAfterTheBackground) {
    desktop_paints = 0;
    set_desktop_painter(count_desktop);
    run_until_idle();
    // Setting a painter is itself enough to get the desktop painted, and exactly once.
    EXPECT_EQ(desktop_paints, 1);
    ASSERT_NE(window_picture(kDesktop), nullptr);   // what it draws must stay somewhere
    // Without a painter the desktop is a mere fill again, so its picture goes at once.
    set_desktop_painter(nullptr);
    EXPECT_EQ(window_picture(kDesktop), nullptr);
}

}  // namespace
