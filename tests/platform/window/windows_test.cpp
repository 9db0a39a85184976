// Handles, the tree, texts, styles and creation.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/window/window.h"
#include "tests/support/platform/window_fixture.h"

namespace {

using namespace pm;

// Adds nothing to the fixture; a test makes its own windows and clears the log itself where
// creation messages would spoil a count.
class WindowTreeTest : public pmtest::WindowSystemTest {};

// The ids differ, 3 and 4, so a stale handle that reached the new window would show: window_id(a)
// must give 0, not 4. The desktop counts as a window but refuses to be destroyed.
TEST_F(WindowTreeTest, StaleHandlesAreRejectedEvenWhenTheSlotIsReused) {
    Hwnd a = pmtest::make_recorder(kDesktop, 0, 0, 10, 10, 3);
    ASSERT_TRUE(is_window(a));
    destroy_window(a);
    Hwnd b = pmtest::make_recorder(kDesktop, 0, 0, 10, 10, 4);
    EXPECT_NE(a, b);
    EXPECT_FALSE(is_window(a));
    EXPECT_EQ(window_id(a), 0);
    EXPECT_FALSE(set_window_text(a, "x"));
    EXPECT_FALSE(destroy_window(a));
    EXPECT_EQ(window_id(b), 4);
    EXPECT_TRUE(is_window(kDesktop));
    EXPECT_FALSE(destroy_window(kDesktop));
}

// None of the ten is destroyed in the loop, so ten live handles are compared with the reserved
// values.
TEST_F(WindowTreeTest, HandlesNeverCollideWithTheZOrderValues) {
    for (int i = 0; i < 10; ++i) {
        Hwnd w = pmtest::make_recorder(kDesktop, 0, 0, 1, 1);
        EXPECT_NE(w, kBehindTop);
        EXPECT_NE(w, kBehindBottom);
        EXPECT_NE(w, kDesktop);
    }
}

// The windows form a chain of three, so the order is checked down to a grandchild, which must be
// gone as well although only the top was destroyed.
TEST_F(WindowTreeTest, DestroySendsDestroyToTheWindowThenItsChildren) {
    Hwnd top = pmtest::make_recorder(kDesktop, 0, 0, 50, 50);
    Hwnd c1 = pmtest::make_recorder(top, 0, 0, 10, 10);
    Hwnd c2 = pmtest::make_recorder(c1, 0, 0, 5, 5);
    pmtest::message_log().clear();
    destroy_window(top);
    auto d = pmtest::logged(Msg::Destroy);
    ASSERT_EQ(d.size(), 3u);
    EXPECT_EQ(d[0].window, top);
    EXPECT_EQ(d[1].window, c1);
    EXPECT_EQ(d[2].window, c2);
    EXPECT_FALSE(is_window(c2));
}

// Child positions count from the parent's lower left corner: 100 + 10 gives left 110, 200 + 20
// gives bottom 220, and the child's point (1, 2) maps to (111, 222). On the screen the child
// covers 110 to 140 by 220 to 240, so (115, 225) hits it, (105, 205) only its parent, and (5, 5)
// neither.
TEST_F(WindowTreeTest, TreeQueries) {
    Hwnd top = pmtest::make_recorder(kDesktop, 100, 200, 50, 50);
    Hwnd c = pmtest::make_recorder(top, 10, 20, 30, 20, 7);
    EXPECT_EQ(parent_of(c), top);
    EXPECT_EQ(top_level_of(c), top);
    EXPECT_EQ(child_by_id(top, 7), c);
    EXPECT_EQ(child_by_id(top, 8), kNoWindow);
    Rect s = screen_rect(c);
    EXPECT_EQ(s.left, 110);
    EXPECT_EQ(s.bottom, 220);
    Point p = map_point(c, kDesktop, Point{1, 2});
    EXPECT_EQ(p.x, 111);
    EXPECT_EQ(p.y, 222);
    EXPECT_EQ(window_from_point(Point{115, 225}), c);
    EXPECT_EQ(window_from_point(Point{105, 205}), top);
    EXPECT_EQ(window_from_point(Point{5, 5}), kDesktop);
    EXPECT_STREQ(class_of(c), pmtest::kRecorderClass);
}

// A buffer of 7 takes six characters and the terminating zero, and the returned count leaves out
// the zero. window_text_length still gives the full 22, so only the copy is cut.
TEST_F(WindowTreeTest, TextIsCopiedAndCutToTheBuffer) {
    Hwnd w = pmtest::make_recorder(kDesktop, 0, 0, 1, 1);
    pmtest::message_log().clear();
    set_window_text(w, "Pagrel - C:\\CONFIG.SYS");
    EXPECT_EQ(pmtest::logged(Msg::TextChanged).size(), 1u);
    char small[7];
    EXPECT_EQ(window_text(w, small, sizeof small), 6u);
    EXPECT_STREQ(small, "Pagrel");
    EXPECT_EQ(window_text_length(w), std::strlen("Pagrel - C:\\CONFIG.SYS"));
}

// A nonzero result from Msg::Create refuses the window. The empty child list at the end shows that
// neither attempt left a window on the desktop.
TEST_F(WindowTreeTest, CreationFailsForAnUnknownClassOrARefusingProcedure) {
    EXPECT_EQ(create_window(kDesktop, "no such class", "", 0, 0, 0, 1, 1, kNoWindow, 0), kNoWindow);
    register_class("refuses", [](Hwnd, MsgId msg, Param, Param) -> Result {
        return msg == Msg::Create ? 1 : 0;
    });
    EXPECT_EQ(create_window(kDesktop, "refuses", "", 0, 0, 0, 1, 1, kNoWindow, 0), kNoWindow);
    EXPECT_EQ(children_of(kDesktop).size(), 0u);
}

// create_window is called directly to pass the extra parameter, so the recorder class has to be
// registered first. Msg::Size carries width and height packed in p2, and comes even though the
// window, made with style 0, is hidden.
TEST_F(WindowTreeTest, CreateGetsTheParameterAndSizeFollows) {
    int token = 0;
    pmtest::register_recorder_class();
    Hwnd w = create_window(kDesktop, pmtest::kRecorderClass, "", 0, 0, 0, 30, 40, kNoWindow, 0,
                           &token);
    const auto& log = pmtest::message_log();
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[0].msg, Msg::Create);
    EXPECT_EQ(log[0].p1, ptr_param(&token));
    EXPECT_EQ(log[1].msg, Msg::Size);
    EXPECT_EQ(log[1].p2, make_param(30, 40));
    EXPECT_FALSE(is_visible(w));
}

// The last 0 is the style, which leaves top hidden. The child is visible only once its parent is
// shown, with no call on the child itself.
TEST_F(WindowTreeTest, VisibilityIncludesTheAncestorsAndEnablingIsTold) {
    Hwnd top = pmtest::make_recorder(kDesktop, 0, 0, 50, 50, 0, 0);
    Hwnd c = pmtest::make_recorder(top, 0, 0, 10, 10);
    EXPECT_FALSE(is_visible(c));
    show_window(top, true);
    EXPECT_TRUE(is_visible(c));
    pmtest::message_log().clear();
    enable_window(c, false);
    EXPECT_FALSE(is_enabled(c));
    ASSERT_EQ(pmtest::logged(Msg::Enable).size(), 1u);
    EXPECT_EQ(pmtest::logged(Msg::Enable)[0].p1, 0);
}

// children_of lists from bottom to top, and a new window goes on top, so the start is a, b, c.
// Each call moves one window and leaves the others in their order: c to the front of the list,
// then c to just before b, then a to the end.
TEST_F(WindowTreeTest, ZOrderChangesWithSetWindowPos) {
    Hwnd a = pmtest::make_recorder(kDesktop, 0, 0, 10, 10);
    Hwnd b = pmtest::make_recorder(kDesktop, 0, 0, 10, 10);
    Hwnd c = pmtest::make_recorder(kDesktop, 0, 0, 10, 10);
    set_window_pos(c, kBehindBottom, 0, 0, 0, 0, kPosZOrder);
    EXPECT_EQ(children_of(kDesktop), (std::vector<Hwnd>{c, a, b}));
    set_window_pos(c, b, 0, 0, 0, 0, kPosZOrder);   // just below b
    EXPECT_EQ(children_of(kDesktop), (std::vector<Hwnd>{a, c, b}));
    set_window_pos(a, kBehindTop, 0, 0, 0, 0, kPosZOrder);
    EXPECT_EQ(children_of(kDesktop), (std::vector<Hwnd>{c, b, a}));
}

// The log is cleared after creation, and the recorder is the only window made here, so exactly one
// message is due.
TEST_F(WindowTreeTest, SystemColourChangeIsToldToTopLevelWindows) {
    Hwnd a = pmtest::make_recorder(kDesktop, 0, 0, 10, 10);
    pmtest::message_log().clear();
    set_system_colour(SysColour::WindowText, rgb(1, 2, 3));
    EXPECT_EQ(system_colour(SysColour::WindowText), rgb(1, 2, 3));
    ASSERT_EQ(pmtest::logged(Msg::SysColorChange).size(), 1u);
    EXPECT_EQ(pmtest::logged(Msg::SysColorChange)[0].window, a);
}

}  // namespace
