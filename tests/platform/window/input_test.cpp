// Input from the back end: keys to the focus window, the mouse to the window under it, click to
// activate, the wheel, disabled windows, the host's close request, files dropped from the host.
#include <gtest/gtest.h>

#include <string>

#include "platform/automation/input.h"
#include "platform/frame/frame.h"
#include "platform/switchlist/switchlist.h"
#include "platform/window/internal.h"
#include "platform/window/window.h"
#include "tests/support/platform/host_event.h"
#include "tests/support/platform/window_fixture.h"

namespace {

using namespace pm;
using pmtest::logged;
using pmtest::message_log;

// Puts synthetic keys, clicks, wheel turns, host events and dropped files into the window system,
// then checks which recorder window logged which message and with what parameters. The fixture
// gives each test two top-level windows side by side, the first with a child that holds the focus.
// Helpers such as press_key and click are followed by run_until_idle before the shared message log
// is read. Expected counts and coordinates follow from the rectangles chosen in SetUp.
class InputTest : public pmtest::WindowSystemTest {
protected:
    void SetUp() override {
        WindowSystemTest::SetUp();
        one = pmtest::make_recorder(kDesktop, 0, 0, 200, 200);
        one_child = pmtest::make_recorder(one, 50, 60, 40, 30, 1);
        two = pmtest::make_recorder(kDesktop, 300, 0, 200, 200);
        run_until_idle();
        set_focus(one_child);
        // Cleared last, so that nothing logged while the windows were made and the focus was set
        // counts in a test.
        message_log().clear();
    }
    Hwnd one, one_child, two;
};

TEST_F(InputTest, KeysGoToTheFocusWindowDownAndUp) {
    press_key(VK_DOWN, 0, kKeyCtrl);
    run_until_idle();
    auto chars = logged(Msg::Char, one_child);
    ASSERT_EQ(chars.size(), 2u);
    EXPECT_EQ(chars[0].window, one_child);
    uint16_t down = param_low(chars[0].p1);
    // The mask takes in kKeyUp and kKeyChar, so equality also proves that both are off in the
    // first message.
    EXPECT_EQ(down & (kKeyVirtual | kKeyCtrl | kKeyUp | kKeyChar), kKeyVirtual | kKeyCtrl);
    EXPECT_EQ(param_high(chars[0].p2), VK_DOWN);
    EXPECT_EQ(param_low(chars[0].p1 >> 0) & kKeyUp, 0);
    EXPECT_NE(param_low(chars[1].p1) & kKeyUp, 0);
    EXPECT_EQ(param_high(chars[0].p1), 1);   // repeat count
}

TEST_F(InputTest, TypedCharactersAndRepeats) {
    type_text("a\x82");   // a, é
    pmtest::HostEvent(InputEvent::Kind::Key).key(VK_PAGEDOWN).repeated().send();
    auto chars = logged(Msg::Char, one_child);
    // Two characters, each down and up, make four; the repeated key-down is the fifth. So chars[2]
    // is the second character going down and chars[4] the repeat.
    ASSERT_EQ(chars.size(), 5u);
    EXPECT_EQ(param_low(chars[0].p2), 'a');
    EXPECT_EQ(param_low(chars[0].p1) & kKeyChar, kKeyChar);
    EXPECT_EQ(param_low(chars[2].p2), 0x82);
    EXPECT_NE(param_low(chars[4].p1) & kKeyPrevDown, 0);
}

bool eat_f7(Hwnd, const InputEvent& key) { return key.vkey == VK_F7; }

TEST_F(InputTest, AcceleratorHookTakesKeysFirst) {
    window_hooks().translate_accelerator = eat_f7;
    press_key(VK_F7, 0);
    press_key(VK_F8, 0);
    run_until_idle();
    // Reset only after the queued keys have run, but before the ASSERT below, which would leave
    // the test on failure with the hook still set.
    window_hooks().translate_accelerator = nullptr;
    auto chars = logged(Msg::Char, one_child);
    // Both belong to VK_F8, down and up. The hook compares the vkey alone, so it takes the release
    // of VK_F7 as well as the press.
    ASSERT_EQ(chars.size(), 2u);
    EXPECT_EQ(param_high(chars[0].p2), VK_F8);
}

TEST_F(InputTest, ClickReachesTheChildInItsCoordinatesAndActivatesItsWindow) {
    click(Point{300 + 5, 7});
    // The child sits at 50,60 in a parent at 0,0, so screen 53,64 is 3,4 in the child. The hit is
    // the child, yet its top-level window is the one activated.
    click(Point{50 + 3, 60 + 4});
    run_until_idle();
    auto downs = logged(Msg::Button1Down);
    ASSERT_EQ(downs.size(), 2u);
    EXPECT_EQ(downs[0].window, two);
    EXPECT_EQ(downs[0].p1, make_param(5, 7));
    EXPECT_EQ(downs[1].window, one_child);
    EXPECT_EQ(downs[1].p1, make_param(3, 4));
    EXPECT_EQ(active_window(), one);
    EXPECT_EQ(logged(Msg::Button1Up).size(), 2u);
}

TEST_F(InputTest, ClickOnAnInactiveWindowActivatesIt) {
    click(Point{310, 10});
    run_until_idle();
    EXPECT_EQ(active_window(), two);
    EXPECT_EQ(focus_window(), two);
    EXPECT_EQ(children_of(kDesktop).back(), two);
}

TEST_F(InputTest, DoubleClickGivesADoubleClickMessage) {
    click(Point{310, 10}, 1, true);
    run_until_idle();
    // The second press comes as Button1DblClk in place of another Button1Down, while each release
    // still gives its own Button1Up.
    EXPECT_EQ(logged(Msg::Button1Down).size(), 1u);
    EXPECT_EQ(logged(Msg::Button1DblClk).size(), 1u);
    EXPECT_EQ(logged(Msg::Button1Up).size(), 2u);
}

TEST_F(InputTest, DisabledWindowsGetNoInput) {
    enable_window(two, false);
    click(Point{310, 10});
    run_until_idle();
    EXPECT_TRUE(logged(Msg::Button1Down).empty());
    EXPECT_EQ(active_window(), one);   // the click did nothing at all
    // The child keeps the focus and is not disabled itself; disabling its parent is enough to stop
    // the keys.
    enable_window(one, false);         // the focus window's top-level window
    press_key(VK_UP, 0);
    run_until_idle();
    EXPECT_TRUE(logged(Msg::Char).empty());
}

TEST_F(InputTest, CaptureTakesTheMouseWherever) {
    set_capture(one_child);
    click(Point{310, 10});
    run_until_idle();
    auto downs = logged(Msg::Button1Down);
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(downs[0].window, one_child);
    EXPECT_EQ(static_cast<int16_t>(param_low(downs[0].p1)), 310 - 50);
    // 10 - 60 is -50, outside the child. The cast to int16_t restores the sign, as the 16-bit half
    // would otherwise read 65486.
    EXPECT_EQ(static_cast<int16_t>(param_high(downs[0].p1)), 10 - 60);
    EXPECT_EQ(active_window(), one);
}

TEST_F(InputTest, WheelScrollsThreeLinesPerNotch) {
    turn_wheel(Point{60, 70}, -1);
    turn_wheel(Point{60, 70}, 2);
    run_until_idle();
    auto scrolls = logged(Msg::VScroll);
    // One notch down and two up at three lines each: entries 0 to 2 are line-downs, 3 to 8
    // line-ups.
    ASSERT_EQ(scrolls.size(), 9u);
    EXPECT_EQ(scrolls[0].window, one_child);
    EXPECT_EQ(param_high(scrolls[0].p2), SB_LINEDOWN);
    EXPECT_EQ(param_high(scrolls[3].p2), SB_LINEUP);
}

TEST_F(InputTest, TheWheelPassesUpToTheTopLevelWindowThenScrollsTheWindowUnderThePointer) {
    turn_wheel(Point{60, 70}, 1);
    run_until_idle();
    auto turns = logged(Msg::Wheel);
    ASSERT_EQ(turns.size(), 2u);
    EXPECT_EQ(turns[0].window, one_child);
    EXPECT_EQ(turns[1].window, one) << "the child left it to the default, which passed it up";
    // p2 still names the window under the pointer after the message has moved up to the parent.
    EXPECT_EQ(static_cast<Hwnd>(turns[1].p2), one_child);
    EXPECT_EQ(static_cast<int16_t>(param_low(turns[1].p1)), 1);
    auto scrolls = logged(Msg::VScroll);
    ASSERT_EQ(scrolls.size(), 3u);
    EXPECT_EQ(scrolls[0].window, one_child);
}

TEST_F(InputTest, ABurstOfNotchesMovesAtMostTen) {
    turn_wheel(Point{60, 70}, -25);
    run_until_idle();
    // 25 notches are cut to 10, at three lines each.
    EXPECT_EQ(logged(Msg::VScroll).size(), 30u);
}

TEST_F(InputTest, HostCloseRequestClosesTheMainFrame) {
    SwitchEntry e;
    // The event names no window, so this entry is what makes the second window the one to close.
    e.window = two;
    add_switch_entry(e);
    pmtest::HostEvent(InputEvent::Kind::CloseRequest).send();
    auto closes = logged(Msg::Close);
    ASSERT_EQ(closes.size(), 1u);
    EXPECT_EQ(closes[0].window, two);
}

// Where a dropped file goes: the client of the window-list entry's frame, else the frame; nowhere
// while a modal dialog runs or the main window is disabled, nor before there is a main window.
TEST_F(InputTest, ADroppedFileGoesToTheMainWindowUnlessAModalDialogRuns) {
    auto dropped_to = [](const char* path) {
        message_log().clear();
        drop_file(path);
        run_until_idle();
        auto drops = logged(Msg::DropFile);
        // EXPECT, not ASSERT: a fatal assertion returns void and would not compile in a lambda
        // that returns a value.
        EXPECT_LE(drops.size(), 1u);
        if (drops.empty()) return std::make_pair(kNoWindow, std::string());
        EXPECT_EQ(drops[0].p2, 0);
        return std::make_pair(drops[0].window, std::string(param_ptr<const char>(drops[0].p1)));
    };
    EXPECT_EQ(dropped_to("/tmp/none yet").first, kNoWindow);

    SwitchEntry e;
    e.window = two;
    add_switch_entry(e);
    EXPECT_EQ(dropped_to("/tmp/to the frame"),
              std::make_pair(two, std::string("/tmp/to the frame")));
    // The same entry now leads to this child, because it carries the id kFidClient.
    Hwnd client = pmtest::make_recorder(two, 10, 10, 100, 100, kFidClient);
    run_until_idle();
    EXPECT_EQ(dropped_to("/tmp/\xc3\xa4.txt"),
              std::make_pair(client, std::string("/tmp/\xc3\xa4.txt")));
    // An empty path posts no DropFile, even with a main window ready to take one.
    EXPECT_EQ(dropped_to("").first, kNoWindow);

    enter_modal();
    EXPECT_EQ(dropped_to("/tmp/during a dialog").first, kNoWindow);
    leave_modal();
    enable_window(two, false);
    EXPECT_EQ(dropped_to("/tmp/disabled").first, kNoWindow);
    enable_window(two, true);
    // The refused drops were not kept for later: had they arrived now, the count check in
    // dropped_to would fail.
    EXPECT_EQ(dropped_to("/tmp/again").first, client);
}

}  // namespace
