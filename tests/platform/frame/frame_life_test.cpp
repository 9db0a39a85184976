// A frame that goes away in the middle of things (an open menu, a drag, minimised) leaves nothing
// behind: no pull-down, no icon, no capture; and colour changes reach the client.
#include "frame_fixture.h"

namespace frametest {
namespace {

using namespace pm;

// Looks just at direct children of the desktop, which is where pull-downs and minimised icons
// live. The string_view makes the comparison one of text, not of pointers.
int CountClass(const char* cls) {
    int n = 0;
    for (Hwnd w : children_of(kDesktop))
        if (std::string_view(class_of(w)) == cls) ++n;
    return n;
}

TEST_F(FrameTest, DestroyedWithItsMenuOpen) {
    MakeFrame(kMainFlags);
    Hwnd menu = child_by_id(frame_, kFidMenu);
    Click(BarItem(menu, 0));
    // Proves that the pull-down was open, without which the zero after destroying the frame would
    // say nothing.
    ASSERT_EQ(CountClass(kPullDownClass), 1);
    destroy_window(frame_);
    Run();
    EXPECT_EQ(CountClass(kPullDownClass), 0);
    EXPECT_EQ(capture_window(), kNoWindow);
    EXPECT_EQ(active_menu(), kNoWindow);
    // Keys go on working without it.
    Key(VK_DOWN);
    Key(VK_F10);
}

TEST_F(FrameTest, DestroyedWhileMinimisedOrBeingMoved) {
    MakeFrame(kMainFlags);
    send(frame_, Msg::Command, make_param(kSysCmdMinimize, 0), 0);
    ASSERT_EQ(CountClass(kFrameIconClass), 1);
    destroy_window(frame_);
    EXPECT_EQ(CountClass(kFrameIconClass), 0);

    MakeFrame(kMainFlags);
    Press(Centre(child_by_id(frame_, kFidTitleBar)));
    // Press without Release keeps the drag going, and the capture belongs to the frame, not to the
    // title bar that was pressed. The later move and release must find no capture left.
    ASSERT_EQ(capture_window(), frame_);
    destroy_window(frame_);
    MoveTo(Point{10, 10});
    Release(Point{10, 10});
    EXPECT_EQ(capture_window(), kNoWindow);

    MakeFrame(kMainFlags);
    Key(VK_F7, 0, kKeyAlt);   // keyboard move
    ASSERT_EQ(keyboard_tracking_frame(), frame_);
    destroy_window(frame_);
    EXPECT_EQ(keyboard_tracking_frame(), kNoWindow);
    // The arrow would have moved the frame had it lived; now the key must do no harm.
    Key(VK_LEFT);
}

TEST_F(FrameTest, TwoMinimisedFramesTakeTwoPlaces) {
    MakeFrame(kMainFlags);
    Hwnd first = frame_;
    MakeFrame(kMainFlags, Rect::from_size(300, 300, 300, 200));
    send(first, Msg::Command, make_param(kSysCmdMinimize, 0), 0);
    send(frame_, Msg::Command, make_param(kSysCmdMinimize, 0), 0);
    Rect a = screen_rect(frame_data(first)->icon_window);
    Rect b = screen_rect(frame_data(frame_)->icon_window);
    // Equal bottoms without overlap mean that the icons stand side by side in one row.
    EXPECT_TRUE(intersect(a, b).empty());
    EXPECT_EQ(a.bottom, b.bottom);
}

TEST_F(FrameTest, ColourChangesReachTheClientAndTheLook) {
    MakeFrame(kMainFlags);
    // Forgets earlier messages so that the count of 1 belongs to this one colour change.
    Forget();
    set_system_colour(SysColour::ActiveTitle, rgb(200, 0, 0));
    Run();
    EXPECT_EQ(Count(Msg::SysColorChange), 1);
    Point corner = ScreenOf(child_by_id(frame_, kFidTitleBar), Point{3, 3});
    EXPECT_EQ(Pixel(corner), rgb(200, 0, 0));
}

}  // namespace
}  // namespace frametest
