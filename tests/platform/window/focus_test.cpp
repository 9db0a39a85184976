// Focus, activation and their messages; the z-order that activation changes.
#include <gtest/gtest.h>

#include "platform/window/window.h"
#include "tests/support/platform/window_fixture.h"

namespace {

using namespace pm;
using pmtest::message_log;

// Two top-level windows, each with one child. Giving the focus to one_child makes its top-level
// window active and raises it over the later one; clearing the log afterwards leaves each test
// with only the messages it causes.
class FocusTest : public pmtest::WindowSystemTest {
protected:
    void SetUp() override {
        WindowSystemTest::SetUp();
        one = pmtest::make_recorder(kDesktop, 0, 0, 100, 100);
        one_child = pmtest::make_recorder(one, 10, 10, 20, 20);
        two = pmtest::make_recorder(kDesktop, 50, 50, 100, 100);
        two_child = pmtest::make_recorder(two, 10, 10, 20, 20);
        run_until_idle();
        set_focus(one_child);
        message_log().clear();
    }
    // The focus and activation messages logged, as (window, msg, gained).
    std::vector<std::tuple<Hwnd, MsgId, bool>> trail() {
        std::vector<std::tuple<Hwnd, MsgId, bool>> out;
        for (const auto& m : message_log()) {
            // The gained flag sits in different parameters: p2 for SetFocus, p1 for Activate.
            if (m.msg == Msg::SetFocus) out.emplace_back(m.window, m.msg, m.p2 != 0);
            if (m.msg == Msg::Activate) out.emplace_back(m.window, m.msg, m.p1 != 0);
        }
        return out;
    }
    Hwnd one, one_child, two, two_child;
};

TEST_F(FocusTest, FocusToAnotherTopLevelWindowActivatesItInOrder) {
    EXPECT_EQ(active_window(), one);
    set_focus(two_child);
    // The loss runs from the inner window outwards and the gain from the outer window inwards: the
    // old focus window is told first and the new one last.
    std::vector<std::tuple<Hwnd, MsgId, bool>> expected = {
        {one_child, Msg::SetFocus, false},
        {one, Msg::Activate, false},
        {two, Msg::Activate, true},
        {two_child, Msg::SetFocus, true},
    };
    EXPECT_EQ(trail(), expected);
    EXPECT_EQ(focus_window(), two_child);
    EXPECT_EQ(active_window(), two);
    // This indexes the whole log, not the trail, so it also relies on no other message being
    // logged among the first three.
    EXPECT_EQ(message_log()[2].p1, make_param(1, 1));
    EXPECT_EQ(message_log()[0].p1, static_cast<Param>(two_child));   // the loser learns the gainer
}

TEST_F(FocusTest, FocusInsideTheActiveWindowSendsNoActivation) {
    // The focus moves from the child to its own top-level window, which is active already, so only
    // the two focus messages are due.
    set_focus(one);
    std::vector<std::tuple<Hwnd, MsgId, bool>> expected = {
        {one_child, Msg::SetFocus, false},
        {one, Msg::SetFocus, true},
    };
    EXPECT_EQ(trail(), expected);
}

TEST_F(FocusTest, ActivatingRaisesAndGivesTheFocusWhenItIsElsewhere) {
    // children_of lists the windows from bottom to top, so the last one is uppermost.
    EXPECT_EQ(children_of(kDesktop).back(), one);   // activated by the focus, so raised
    set_active_window(two);
    EXPECT_EQ(active_window(), two);
    // The focus was in another top-level window, so it goes to the activated window itself and not
    // to its child.
    EXPECT_EQ(focus_window(), two);
    EXPECT_EQ(children_of(kDesktop).back(), two);
    set_focus(two_child);
    set_active_window(two);   // already active and holding the focus: it stays where it is
    EXPECT_EQ(focus_window(), two_child);
}

TEST_F(FocusTest, DestroyingTheActiveWindowActivatesItsOwner) {
    // The owner passed is a child window, yet activation must go to the top-level window that
    // contains it.
    Hwnd dialog = create_window(kDesktop, pmtest::kRecorderClass, "", kStyleVisible, 0, 0, 10, 10,
                                two_child, 0);
    set_focus(dialog);
    EXPECT_EQ(active_window(), dialog);
    destroy_window(dialog);
    // Window one was active before the dialog, so this shows that the owner is chosen and not the
    // previously active window.
    EXPECT_EQ(active_window(), two);
    EXPECT_EQ(focus_window(), two);
}

TEST_F(FocusTest, OwnedWindowsStayAboveTheirOwnerWhenItIsActivated) {
    // Ownership given through one_child counts for its top-level window one.
    Hwnd dialog = create_window(kDesktop, pmtest::kRecorderClass, "", kStyleVisible, 0, 0, 10, 10,
                                one_child, 0);
    set_active_window(two);
    // Activating two puts it above both; the dialog keeps its place directly over its owner.
    EXPECT_EQ(children_of(kDesktop), (std::vector<Hwnd>{one, dialog, two}));
    set_active_window(one);
    // The dialog moves up together with its owner and stays above it, although only the owner was
    // activated.
    EXPECT_EQ(children_of(kDesktop), (std::vector<Hwnd>{two, one, dialog}));
}

TEST_F(FocusTest, DestroyedFocusWindowLeavesNoStaleFocus) {
    destroy_window(one_child);
    // The focus becomes empty; it does not pass to the parent, which still exists.
    EXPECT_EQ(focus_window(), kNoWindow);
    // A destroyed window's handle is refused as a new focus.
    EXPECT_FALSE(set_focus(one_child));
}

TEST_F(FocusTest, CaptureLossIsTold) {
    set_capture(one);
    EXPECT_EQ(capture_window(), one);
    set_capture(kNoWindow);
    // Releasing the capture tells the window that had it, exactly once; the log was cleared in
    // SetUp, so the count covers this test alone.
    ASSERT_EQ(pmtest::logged(Msg::CaptureLost).size(), 1u);
    EXPECT_EQ(pmtest::logged(Msg::CaptureLost)[0].window, one);
}

}  // namespace
