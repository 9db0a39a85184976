// Push buttons, check boxes and radio buttons with the mouse and the keyboard.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/automation/dump.h"
#include "platform/automation/input.h"
#include "platform/controls/controls.h"
#include "tests/platform/controls/controls_fixture.h"
#include "tests/support/platform/host_event.h"

namespace {

using V = std::vector<uint16_t>;

// The tests put button windows on the fixture's owner window, drive them with mouse and key input,
// and then read what the owner was told. A push button shows up in Commands() by its id, a check
// box or radio button in Notes(id) by its notification code. Both records build up until Forget(),
// so a test with several gestures must clear or account for the earlier ones.
class ButtonTest : public ctltest::ControlsTest {
protected:
    // Sends one phase of a gesture, where ClickAt does a whole click. The point is in the window's
    // own coordinates and may lie outside it, which is how a drag off the button is expressed.
    void Mouse(pm::InputEvent::Kind kind, pm::Hwnd w, int32_t x, int32_t y) {
        pmtest::mouse(kind, pm::map_point(w, pm::kDesktop, pm::Point{x, y}));
    }
};

TEST_F(ButtonTest, APushButtonSendsItsCommandWhenReleasedOverIt) {
    pm::Hwnd b = Make(pm::kButtonClass, "OK", pm::kButtonPush, 10, 10, 76, 24, 1);
    ClickAt(b, 20, 10);
    EXPECT_EQ(Commands(), V{1});
    EXPECT_EQ(pm::focus_window(), b);
    EXPECT_TRUE(Notes(1).empty());

    // Pressed, dragged off and released outside: nothing.
    Forget();
    Mouse(pm::InputEvent::Kind::MouseDown, b, 20, 10);
    // The button is 76 wide, so x = 200 is well past its right edge.
    Mouse(pm::InputEvent::Kind::MouseMove, b, 200, 10);
    Mouse(pm::InputEvent::Kind::MouseUp, b, 200, 10);
    EXPECT_TRUE(Commands().empty());
    // A capture left behind would keep drawing mouse input to this button, so a press that ends
    // without a click must free it too.
    EXPECT_EQ(pm::capture_window(), pm::kNoWindow);

    // Dragged off and back on: it counts.
    Mouse(pm::InputEvent::Kind::MouseDown, b, 20, 10);
    Mouse(pm::InputEvent::Kind::MouseMove, b, 200, 10);
    Mouse(pm::InputEvent::Kind::MouseMove, b, 21, 11);
    Mouse(pm::InputEvent::Kind::MouseUp, b, 21, 11);
    // The abandoned press added nothing, so the single entry comes from this gesture.
    EXPECT_EQ(Commands(), V{1});
}

TEST_F(ButtonTest, SpaceClicksTheFocusedButtonAndOtherKeysGoToTheOwner) {
    pm::Hwnd b = Make(pm::kButtonClass, "Cancel", pm::kButtonPush, 10, 10, 76, 24, 2);
    pm::set_focus(b);
    Key(pm::VK_SPACE, ' ');
    EXPECT_EQ(Commands(), V{2});
    Forget();
    Key(pm::VK_TAB, '\t');
    EXPECT_TRUE(Commands().empty());
    // The key must reach the owner as a Char message, not be swallowed by the button.
    EXPECT_FALSE(pmtest::logged(pm::Msg::Char, owner_).empty());
}

TEST_F(ButtonTest, ADisabledButtonDoesNothing) {
    pm::Hwnd b =
        Make(pm::kButtonClass, "OK", pm::kButtonPush | pm::kStyleDisabled, 10, 10, 76, 24, 1);
    ClickAt(b, 20, 10);
    // The message reaches the button without any mouse input, a second path that the disabled
    // state has to block.
    pm::send(b, pm::ButtonMsg::Click);
    EXPECT_TRUE(Commands().empty());
}

TEST_F(ButtonTest, CheckBoxesToggleThemselvesOnlyWhenAutomatic) {
    pm::Hwnd automatic =
        Make(pm::kButtonClass, "Bold", pm::kButtonAutoCheckBox, 10, 10, 100, 20, 115);
    pm::Hwnd manual = Make(pm::kButtonClass, "Plain", pm::kButtonCheckBox, 10, 40, 100, 20, 116);
    ClickAt(automatic, 5, 10);
    EXPECT_TRUE(pm::button_checked(automatic));
    EXPECT_EQ(Notes(115), V{pm::kButtonClicked});
    ClickAt(automatic, 5, 10);
    EXPECT_FALSE(pm::button_checked(automatic));

    ClickAt(manual, 5, 10);
    // A manual box only reports the click; its state changes when the owner's side calls
    // set_button_checked.
    EXPECT_FALSE(pm::button_checked(manual));
    EXPECT_EQ(Notes(116), V{pm::kButtonClicked});
    pm::set_button_checked(manual, true);
    EXPECT_TRUE(pm::button_checked(manual));
    EXPECT_EQ(Notes(116).size(), 1u) << "setting the check tells nobody";

    pm::set_focus(automatic);
    Key(pm::VK_SPACE, ' ');
    EXPECT_TRUE(pm::button_checked(automatic));
}

TEST_F(ButtonTest, AnAutomaticRadioButtonIsTheOnlyCheckedOneOfItsGroup) {
    // The style opens a group and later buttons without it join: a and b, then c and d. Position
    // plays no part, as c and d sit above a and b.
    uint32_t group = pm::kStyleGroup;
    pm::Hwnd a =
        Make(pm::kButtonClass, "Forward", pm::kButtonAutoRadio | group, 10, 100, 100, 20, 107);
    pm::Hwnd b = Make(pm::kButtonClass, "Backward", pm::kButtonAutoRadio, 120, 100, 100, 20, 108);
    pm::Hwnd c =
        Make(pm::kButtonClass, "Match", pm::kButtonAutoRadio | group, 10, 60, 100, 20, 109);
    pm::Hwnd d = Make(pm::kButtonClass, "Ignore", pm::kButtonAutoRadio, 120, 60, 100, 20, 110);
    pm::set_button_checked(a, true);
    pm::set_button_checked(c, true);
    ClickAt(b, 5, 10);
    EXPECT_FALSE(pm::button_checked(a));
    EXPECT_TRUE(pm::button_checked(b));
    EXPECT_TRUE(pm::button_checked(c)) << "another group is left alone";
    EXPECT_FALSE(pm::button_checked(d));
    EXPECT_EQ(Notes(108), V{pm::kButtonClicked});
    // Any member can be asked, checked or not. The answer counts from the group's first button: b
    // is 1 in its group, c is 0 in the other.
    EXPECT_EQ(pm::send(a, pm::ButtonMsg::QueryCheckIndex), 1);
    EXPECT_EQ(pm::send(d, pm::ButtonMsg::QueryCheckIndex), 0);
    // Clicking the checked one keeps it checked.
    ClickAt(b, 5, 10);
    EXPECT_TRUE(pm::button_checked(b));
}

TEST_F(ButtonTest, TheDumpShowsTheCheckStateOfCheckBoxesAndRadioButtonsOnly) {
    pm::Hwnd box = Make(pm::kButtonClass, "Bold", pm::kButtonAutoCheckBox, 10, 10, 100, 20, 115);
    Make(pm::kButtonClass, "OK", pm::kButtonPush, 10, 40, 100, 20, 1);
    pm::set_button_checked(box, true);
    std::string dump = pm::window_tree_json();
    EXPECT_NE(dump.find("\"text\":\"Bold\""), std::string::npos);
    size_t at = dump.find("\"id\":115");
    ASSERT_NE(at, std::string::npos);
    // The next "handle" starts another window's entry, so the slice holds only this control's
    // fields after its id. With no further entry, next is npos and substr stops at the end of the
    // dump.
    size_t next = dump.find("\"handle\"", at);
    EXPECT_NE(dump.substr(at, next - at).find("\"checked\":true"), std::string::npos);
    // The comma keeps id 1 from matching the start of 115.
    at = dump.find("\"id\":1,");
    ASSERT_NE(at, std::string::npos);
    next = dump.find("\"handle\"", at);
    EXPECT_EQ(dump.substr(at, next - at).find("\"checked\""), std::string::npos);
}

TEST_F(ButtonTest, DialogCodesTellTheKinds) {
    struct Case {
        uint32_t style;
        pm::Result code;
    };
    const Case cases[] = {
        {pm::kButtonPush, pm::kDlgPushButton},
        {pm::kButtonPush | pm::kButtonDefault, pm::kDlgPushButton | pm::kDlgDefaultButton},
        {pm::kButtonCheckBox, pm::kDlgCheckBox},
        {pm::kButtonAutoCheckBox, pm::kDlgCheckBox},
        {pm::kButtonRadio, pm::kDlgRadioButton},
        {pm::kButtonAutoRadio, pm::kDlgRadioButton},
    };
    for (const Case& c : cases) {
        pm::Hwnd b = Make(pm::kButtonClass, "x", c.style, 0, 0, 50, 20, 3);
        EXPECT_EQ(pm::send(b, pm::Msg::QueryDialogCode), c.code) << c.style;
        // Every case reuses id 3 and the same place, so each button goes before the next is made.
        pm::destroy_window(b);
    }
}

}  // namespace
