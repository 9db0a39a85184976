// The headless back end: what its helpers queue, and its clock.
#include <gtest/gtest.h>

#include <vector>

#include "platform/automation/input.h"
#include "platform/window/internal.h"
#include "platform/window/window.h"
#include "tests/support/platform/window_fixture.h"

namespace {

using namespace pm;
using Kind = InputEvent::Kind;

// Reads the back end's input queue directly, before the window system turns the events into
// messages, so the tests see just what the helpers put there.
class HeadlessTest : public pmtest::WindowSystemTest {
protected:
    // Takes events until none is left. A timeout of 0 makes the call return at once on an empty
    // queue instead of waiting.
    std::vector<InputEvent> drain() {
        std::vector<InputEvent> out;
        InputEvent e;
        while (current_backend()->wait_input(0, &e)) out.push_back(e);
        return out;
    }
};

TEST_F(HeadlessTest, HelpersQueueWhatTheHostWouldReport) {
    ASSERT_TRUE(current_backend()->is_headless());
    press_key(VK_F7, 0, kKeyShift);
    type_text("ok");
    click(Point{3, 4}, 2, false);
    click(Point{5, 6}, 1, true);
    auto events = drain();
    // F7 gives a press and a release, "ok" two of each, the single click two events and the double
    // click four: 12 in all. The check is an ASSERT because the lines below index up to 11.
    ASSERT_EQ(events.size(), 2u + 4u + 2u + 4u);
    EXPECT_EQ(events[0].vkey, VK_F7);
    EXPECT_EQ(events[0].modifiers, kKeyShift);
    EXPECT_FALSE(events[0].key_up);
    EXPECT_TRUE(events[1].key_up);
    EXPECT_EQ(events[2].character, 'o');
    // Each character takes two places, so "k" follows the release of "o" at 4.
    EXPECT_EQ(events[4].character, 'k');
    EXPECT_EQ(events[6].kind, Kind::MouseDown);
    EXPECT_EQ(events[6].button, 2);
    EXPECT_EQ(events[7].kind, Kind::MouseUp);
    const Kind dbl[] = {Kind::MouseDown, Kind::MouseUp, Kind::MouseDoubleClick, Kind::MouseUp};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(events[8 + i].kind, dbl[i]);
        EXPECT_EQ(events[8 + i].position.x, 5);
    }
}

// A step stops at the next timer due or at the target, whichever comes first. The timer of 300 ms
// halts it at 300 and 600; once stopped, it no longer holds the clock, which goes straight to
// 1000. A step from there has nowhere to go and returns false.
TEST_F(HeadlessTest, ClockStepsFromTimerToTimer) {
    Hwnd w = pmtest::make_recorder(kDesktop, 0, 0, 1, 1);
    start_timer(w, 1, 300);
    EXPECT_TRUE(step_clock_towards(1000));
    EXPECT_EQ(now_ms(), 300u);
    run_until_idle();   // fires; next due at 600
    EXPECT_TRUE(step_clock_towards(1000));
    EXPECT_EQ(now_ms(), 600u);
    stop_timer(w, 1);
    EXPECT_TRUE(step_clock_towards(1000));
    EXPECT_EQ(now_ms(), 1000u);
    EXPECT_FALSE(step_clock_towards(1000));
}

}  // namespace
