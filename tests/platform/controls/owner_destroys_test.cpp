// Controls whose owner destroys them while it is being told something: the control stops at
// once and never touches its state again (the sanitizer build sees any use after the free).
#include <gtest/gtest.h>

#include "platform/controls/controls.h"
#include "platform/frame/frame.h"
#include "tests/platform/controls/controls_fixture.h"

namespace {

constexpr const char* kDestroyerClass = "#test-destroyer";

// What the destroying owner waits for: a control notification code, or a scroll bar code.
uint16_t g_kill_code = 0;
bool g_on_scroll = false;
pm::Hwnd g_victim = pm::kNoWindow;

pm::Result destroyer_proc(pm::Hwnd window, pm::MsgId msg, pm::Param p1, pm::Param p2) {
    if (msg == pm::Msg::Control && !g_on_scroll && pm::param_high(p1) == g_kill_code) {
        pm::destroy_window(static_cast<pm::Hwnd>(p2));
        return 0;
    }
    if (msg == pm::Msg::VScroll && g_on_scroll && pm::param_high(p2) == g_kill_code) {
        pm::destroy_window(g_victim);
        return 0;
    }
    return pm::default_window_proc(window, msg, p1, p2);
}

class OwnerDestroysTest : public ctltest::ControlsTest {
protected:
    void SetUp() override {
        ctltest::ControlsTest::SetUp();
        g_kill_code = 0;
        g_on_scroll = false;
        g_victim = pm::kNoWindow;
        ASSERT_TRUE(pm::register_class(kDestroyerClass, destroyer_proc, 0));
        destroyer_ = pm::create_window(owner_, kDestroyerClass, "", pm::kStyleVisible, 0, 0, 10,
                                       10, pm::kNoWindow, 1);
        ASSERT_NE(destroyer_, pm::kNoWindow);
    }
    // A control on the owner window that the destroyer hears from.
    pm::Hwnd MakeVictim(const char* class_name, uint32_t style, int32_t w, int32_t h) {
        pm::Hwnd c = pm::create_window(owner_, class_name, "abc", style | pm::kStyleVisible, 20,
                                       20, w, h, destroyer_, 7);
        pm::run_until_idle();
        g_victim = c;
        return c;
    }

    pm::Hwnd destroyer_ = pm::kNoWindow;
};

struct NoticeCase {
    const char* name;
    uint16_t code;   // the notification the owner destroys the control on
};

TEST_F(OwnerDestroysTest, ListBoxClickedAndDestroyedByItsOwner) {
    const NoticeCase cases[] = {
        {"on gaining the focus", pm::kListSetFocus},
        {"on the selection", pm::kListSelect},
    };
    for (const NoticeCase& c : cases) {
        SCOPED_TRACE(c.name);
        pm::set_focus(owner_);
        g_kill_code = c.code;
        pm::Hwnd l = MakeVictim(pm::kListBoxClass, 0, 150, 62);
        pm::list_insert_item(l, pm::kListEnd, "one");
        pm::list_insert_item(l, pm::kListEnd, "two");
        pm::run_until_idle();
        ClickAt(l, 20, 50);
        EXPECT_FALSE(pm::is_window(l));
        EXPECT_NE(pm::capture_window(), l);
    }
}

TEST_F(OwnerDestroysTest, EntryFieldClickedAndDestroyedOnGainingTheFocus) {
    g_kill_code = pm::kEntrySetFocus;
    const bool double_clicks[] = {false, true};
    for (bool double_click : double_clicks) {
        SCOPED_TRACE(double_click ? "double click" : "click");
        pm::set_focus(owner_);
        pm::Hwnd e = MakeVictim(pm::kEntryFieldClass, 0, 150, 24);
        // A double click that finds the field without the focus selects all and takes it.
        pm::send(e, double_click ? pm::Msg::Button1DblClk : pm::Msg::Button1Down,
                 pm::make_param(5, 10), 0);
        pm::run_until_idle();
        EXPECT_FALSE(pm::is_window(e));
        EXPECT_NE(pm::capture_window(), e);
    }
}

TEST_F(OwnerDestroysTest, ScrollBarDraggedAndDestroyedByItsOwner) {
    g_on_scroll = true;
    const NoticeCase cases[] = {
        {"while the thumb moves", pm::SB_SLIDERTRACK},
        {"when the thumb is let go", pm::SB_SLIDERPOSITION},
    };
    for (const NoticeCase& c : cases) {
        SCOPED_TRACE(c.name);
        g_kill_code = c.code;
        pm::Hwnd bar = MakeVictim(pm::kScrollBarClass, pm::kScrollVertical, 20, 200);
        pm::send(bar, pm::ScrollMsg::SetScrollBar, 0, pm::make_param(0, 10));
        // The thumb is just below the top arrow; it is taken there and let go further down.
        pm::send(bar, pm::Msg::Button1Down, pm::make_param(10, 175), 0);
        pm::send(bar, pm::Msg::Button1Up, pm::make_param(10, 100), 0);
        pm::run_until_idle();
        EXPECT_FALSE(pm::is_window(bar));
        EXPECT_NE(pm::capture_window(), bar);
    }
}

}  // namespace
