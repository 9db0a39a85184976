// Sending, posting, the order of the queue, modal loops and the idle policy.
#include <gtest/gtest.h>

#include "platform/automation/input.h"
#include "platform/switchlist/switchlist.h"
#include "platform/window/internal.h"
#include "platform/window/window.h"
#include "tests/support/platform/window_fixture.h"

namespace {

using namespace pm;
using pmtest::logged;
using pmtest::message_log;

class QueueTest : public pmtest::WindowSystemTest {
protected:
    void SetUp() override {
        WindowSystemTest::SetUp();
        a = pmtest::make_recorder(kDesktop, 10, 10, 100, 100);
        run_until_idle();
        message_log().clear();
    }
    Hwnd a = kNoWindow;
};

TEST_F(QueueTest, SendCallsAtOncePostWaitsForTheLoop) {
    post(a, Msg::User + 1, 1, 0);
    send(a, Msg::User + 2, 2, 0);
    ASSERT_EQ(message_log().size(), 1u);
    EXPECT_EQ(message_log()[0].msg, Msg::User + 2);
    post(a, Msg::User + 3, 3, 0);
    run_until_idle();
    ASSERT_EQ(message_log().size(), 3u);
    EXPECT_EQ(message_log()[1].msg, Msg::User + 1);   // posted messages keep their order
    EXPECT_EQ(message_log()[2].msg, Msg::User + 3);
}

TEST_F(QueueTest, PostedMessagesComeBeforePaintAndPaintBeforeTimers) {
    start_timer(a, 7, 10);
    advance_clock(10);
    invalidate(a, nullptr, false);
    post(a, Msg::User, 0, 0);
    QueuedMsg m;
    ASSERT_TRUE(get_message(&m));
    EXPECT_EQ(m.msg, Msg::User);
    ASSERT_TRUE(get_message(&m));
    EXPECT_EQ(m.msg, Msg::Paint);
    dispatch(m);
    ASSERT_TRUE(get_message(&m));
    EXPECT_EQ(m.msg, Msg::Timer);
    EXPECT_EQ(m.p1, 7);
}

TEST_F(QueueTest, QuitEndsGetMessageAndRunUntilIdleLeavesItQueued) {
    post_quit();
    EXPECT_FALSE(run_until_idle());
    QueuedMsg m;
    EXPECT_FALSE(peek_message(&m));
    EXPECT_FALSE(get_message(&m));
    EXPECT_EQ(m.msg, Msg::Quit);
}

TEST_F(QueueTest, QuitInsideModalLoopsStaysForTheOuterLoop) {
    post(a, Msg::User, 0, 0);
    post_quit();
    enter_modal();
    enter_modal();
    QueuedMsg m;
    ASSERT_TRUE(get_message(&m));
    EXPECT_EQ(m.msg, Msg::User);
    EXPECT_FALSE(get_message(&m));   // the inner modal loop ends
    leave_modal();
    EXPECT_FALSE(get_message(&m));   // and the next one out
    leave_modal();
    EXPECT_FALSE(get_message(&m));   // the program's loop takes it
    EXPECT_EQ(modal_depth(), 0);
}

TEST_F(QueueTest, MessagesForDestroyedWindowsAreDropped) {
    post(a, Msg::User, 0, 0);
    destroy_window(a);
    message_log().clear();
    run_until_idle();
    EXPECT_TRUE(logged(Msg::User).empty());
    EXPECT_FALSE(post(a, Msg::User, 0, 0));
    EXPECT_EQ(send(a, Msg::User, 0, 0), 0);
}

// Nothing pending: the main frame (the first window-list entry) is asked to close; if it does
// not end the loop, the loop ends by itself.
TEST_F(QueueTest, IdleHeadlessLoopClosesTheMainFrameThenQuits) {
    SwitchEntry e;
    e.window = a;
    add_switch_entry(e);
    QueuedMsg m;
    int messages = 0;
    while (get_message(&m)) {
        dispatch(m);
        ASSERT_LT(++messages, 100);
    }
    ASSERT_EQ(logged(Msg::Close).size(), 1u);
    EXPECT_EQ(logged(Msg::Close)[0].window, a);
}

TEST_F(QueueTest, IdleHandlerIsAskedBeforeTheClose) {
    struct Ctx {
        int calls = 0;
        Hwnd window;
    } ctx{0, a};
    set_idle_handler(
        [](void* p) {
            auto* c = static_cast<Ctx*>(p);
            if (++c->calls > 2) return false;
            post(c->window, Msg::User, c->calls, 0);
            return true;
        },
        &ctx);
    QueuedMsg m;
    while (get_message(&m)) dispatch(m);
    ASSERT_EQ(logged(Msg::User).size(), 2u);
    EXPECT_EQ(ctx.calls, 3);
}

// A modal loop that ends on a flag its idle handler set (no message at all) sees the flag at once:
// the main frame is not asked to close behind its back.
TEST_F(QueueTest, ALoopThatEndsOnAFlagSetWhileIdleEndsBeforeTheIdleClose) {
    SwitchEntry e;
    e.window = a;
    add_switch_entry(e);
    static bool done;
    done = false;
    set_idle_handler([](void*) { return done ? false : (done = true); }, nullptr);
    enter_modal();
    QueuedMsg m;
    int turns = 0;
    while (!done && get_message(&m)) {
        dispatch(m);
        ASSERT_LT(++turns, 10);
    }
    leave_modal();
    EXPECT_TRUE(done);
    run_until_idle();
    EXPECT_TRUE(logged(Msg::Close).empty());
}

int lazy_paints = 0;
Result lazy_proc(Hwnd w, MsgId msg, Param p1, Param p2) {
    if (msg == Msg::Paint) {
        ++lazy_paints;
        return 0;
    }
    return default_window_proc(w, msg, p1, p2);
}

TEST_F(QueueTest, PaintWithoutBeginPaintDoesNotComeBack) {
    lazy_paints = 0;
    register_class("lazy", lazy_proc, 0);
    create_window(kDesktop, "lazy", "", kStyleVisible, 0, 0, 10, 10, kNoWindow, 0);
    run_until_idle();
    EXPECT_EQ(lazy_paints, 1);
}

}  // namespace
