// A client that destroys its frame while the frame is telling it something: the frame and its
// controls stop at once and never touch their state again (the sanitizer build sees any use
// after the free).
#include "frame_fixture.h"

namespace frametest {
namespace {

using namespace pm;

constexpr const char* kDestroyingClient = "#test-destroying-client";

MsgId g_destroy_on = 0;   // the message on which the client destroys its frame

Result destroying_client_proc(Hwnd window, MsgId msg, Param p1, Param p2) {
    if (msg == g_destroy_on && (msg != Msg::Activate || p1 != 0)) {
        g_destroy_on = 0;
        destroy_window(parent_of(window));
        return 0;
    }
    return default_window_proc(window, msg, p1, p2);
}

class ClientDestroysTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        g_destroy_on = 0;
        ASSERT_TRUE(register_class(kDestroyingClient, destroying_client_proc, 0));
        // Another frame is active, so a click on this one activates it.
        MakeFrame(kMainFlags, Rect{600, 100, 1000, 500});
        victim_ = create_standard_window(kDesktop, kStyleVisible, kMainFlags, kDestroyingClient,
                                         "Victim", 0, 1, nullptr);
        ASSERT_NE(victim_, kNoWindow);
        set_window_pos(victim_, kNoWindow, 50, 50, 400, 300, kPosMove | kPosSize);
        set_active_window(frame_);
        Run();
    }

    Hwnd victim_ = kNoWindow;
};

TEST_F(ClientDestroysTest, OnActivation) {
    g_destroy_on = Msg::Activate;
    set_active_window(victim_);
    Run();
    EXPECT_FALSE(is_window(victim_));
}

TEST_F(ClientDestroysTest, OnActivationByThePressOnTheTitleBar) {
    Hwnd title = child_by_id(victim_, kFidTitleBar);
    ASSERT_NE(title, kNoWindow);
    g_destroy_on = Msg::Activate;
    // The title bar itself activates its frame when button 1 goes down on it.
    send(title, Msg::Button1Down, make_param(20, 5), 0);
    Run();
    EXPECT_FALSE(is_window(victim_));
    EXPECT_EQ(capture_window(), kNoWindow);
}

TEST_F(ClientDestroysTest, OnTheMenuSelectionOfAMnemonic) {
    set_active_window(victim_);
    Run();
    Key(0, 'f', kKeyAlt);   // opens File
    Hwnd menu = child_by_id(victim_, kFidMenu);
    ASSERT_NE(menu_data(menu), nullptr);
    ASSERT_NE(menu_data(menu)->pulldown, kNoWindow);
    g_destroy_on = Msg::MenuSelect;
    Key(0, 'c');            // ~Clear
    EXPECT_FALSE(is_window(victim_));
    EXPECT_EQ(active_menu(), kNoWindow);
}

}  // namespace
}  // namespace frametest
