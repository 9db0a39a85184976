// The mouse wheel over a frame: wherever the pointer stands on the frame, the turn passes up to
// the frame, which scrolls its client three lines a notch.
#include <gtest/gtest.h>

#include "frame_fixture.h"
#include "platform/automation/input.h"
#include "platform/window/messages.h"

namespace frametest {
namespace {

using namespace pm;

TEST_F(FrameTest, TheWheelAnywhereOnTheFrameScrollsItsClient) {
    MakeFrame(kMainFlags);
    struct Spot {
        const char* name;
        Hwnd window;
    } spots[] = {
        {"the vertical scroll bar", child_by_id(frame_, kFidVertScroll)},
        {"the horizontal scroll bar", child_by_id(frame_, kFidHorzScroll)},
        {"the title bar", child_by_id(frame_, kFidTitleBar)},
        {"the client", client_},
    };
    for (const Spot& s : spots) {
        Forget();
        turn_wheel(Centre(s.window), -1);
        turn_wheel(Centre(s.window), 1);
        Run();
        std::vector<Seen> scrolls = Of(Msg::VScroll);
        ASSERT_EQ(scrolls.size(), 6u) << s.name;
        EXPECT_EQ(param_high(scrolls[0].p2), SB_LINEDOWN) << s.name;
        EXPECT_EQ(param_high(scrolls[3].p2), SB_LINEUP) << s.name;
        EXPECT_EQ(param_low(scrolls[0].p1), kFidVertScroll) << s.name;
    }
}

TEST_F(FrameTest, ADisabledFrameIsNotScrolledByTheWheel) {
    MakeFrame(kMainFlags);
    enable_window(frame_, false);
    Forget();
    turn_wheel(Centre(client_), 1);
    Run();
    EXPECT_EQ(Count(Msg::VScroll), 0);
}

}  // namespace
}  // namespace frametest
