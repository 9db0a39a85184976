// Timers on the manual clock.
#include <gtest/gtest.h>

#include "platform/automation/input.h"
#include "platform/window/window.h"
#include "tests/support/platform/window_fixture.h"

namespace {

using namespace pm;
using pmtest::logged;
using pmtest::message_log;

// Two windows on a clock that moves only when a test moves it. advance_clock is followed by
// run_until_idle to have due timers delivered; run_clock needs no such call.
class TimerTest : public pmtest::WindowSystemTest {
protected:
    void SetUp() override {
        WindowSystemTest::SetUp();
        a = pmtest::make_recorder(kDesktop, 0, 0, 10, 10);
        b = pmtest::make_recorder(kDesktop, 20, 0, 10, 10);
        run_until_idle();
        message_log().clear();
    }
    Hwnd a = kNoWindow, b = kNoWindow;
};

// Nothing at 99 ms, the first message at 100; the next 300 ms bring those of 200, 300 and 400,
// four in all. Stopping a timer that no longer runs returns false.
TEST_F(TimerTest, FiresAfterEachPeriodUntilStopped) {
    ASSERT_TRUE(start_timer(a, 11, 100));
    advance_clock(99);
    run_until_idle();
    EXPECT_TRUE(logged(Msg::Timer).empty());
    advance_clock(1);
    run_until_idle();
    ASSERT_EQ(logged(Msg::Timer).size(), 1u);
    EXPECT_EQ(logged(Msg::Timer)[0].p1, 11);
    run_clock(300);
    EXPECT_EQ(logged(Msg::Timer).size(), 4u);
    EXPECT_TRUE(stop_timer(a, 11));
    EXPECT_FALSE(stop_timer(a, 11));
    run_clock(1000);
    EXPECT_EQ(logged(Msg::Timer).size(), 4u);
}

// The periods of 30 and 20 meet at 60, so the order of a tie is tested too.
TEST_F(TimerTest, DueTimersFireInTheOrderTheyFellDue) {
    start_timer(a, 1, 30);
    start_timer(b, 2, 20);
    run_clock(60);
    auto t = logged(Msg::Timer);
    ASSERT_EQ(t.size(), 5u);   // b@20, a@30, b@40, a@60 and b@60 (a first: it started first)
    EXPECT_EQ(t[0].window, b);
    EXPECT_EQ(t[1].window, a);
    EXPECT_EQ(t[2].window, b);
    EXPECT_EQ(t[3].window, a);
    EXPECT_EQ(t[4].window, b);
}

// Started anew at 80, the timer is due at 180. Had the first start still counted, a message from
// 100 would be in the log at 160.
TEST_F(TimerTest, ARestartedTimerCountsFromNow) {
    start_timer(a, 1, 100);
    advance_clock(80);
    start_timer(a, 1, 100);
    advance_clock(80);
    run_until_idle();
    EXPECT_TRUE(logged(Msg::Timer).empty());
    advance_clock(20);
    run_until_idle();
    EXPECT_EQ(logged(Msg::Timer).size(), 1u);
}

// The 100 ms would hold ten periods of the timer. A destroyed handle cannot start a new one
// either.
TEST_F(TimerTest, TimersOfADestroyedWindowAreDropped) {
    start_timer(a, 1, 10);
    destroy_window(a);
    run_clock(100);
    EXPECT_TRUE(logged(Msg::Timer).empty());
    EXPECT_FALSE(start_timer(a, 1, 10));
}

TEST_F(TimerTest, ClockIsTheBackEndsManualClock) {
    EXPECT_EQ(now_ms(), 0u);
    advance_clock(1234);
    EXPECT_EQ(now_ms(), 1234u);
}

}  // namespace
