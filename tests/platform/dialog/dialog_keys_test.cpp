// The keyboard in a dialog: Tab order and groups, radio buttons on the arrows, Enter, Esc and the
// default button, mnemonics; and clicks on push buttons.
#include <gtest/gtest.h>

#include <vector>

#include "platform/controls/controls.h"
#include "platform/dialog/dialog.h"
#include "platform/display/headless.h"
#include "tests/platform/dialog/dialog_fixture.h"

namespace dlgtest {
namespace {

using pm::Hwnd;
using Step = std::function<void(Hwnd)>;

// Makes a step that presses one key. Its effect is checked in a later step, which runs once the
// queue is idle again and the key has been handled.
Step Press(uint16_t vkey, uint8_t c = 0, uint16_t mods = 0) {
    return [=](Hwnd) { pm::press_key(vkey, c, mods); };
}
Step ExpectFocus(int32_t id) {
    return [=](Hwnd d) { EXPECT_EQ(pm::window_id(pm::focus_window()), id) << "focus"; (void)d; };
}
// 99 differs from the command ids 1 and 2, so a result of 99 shows that the script ended the
// dialog and not a button.
Step Dismiss() {
    return [](Hwnd d) { pm::dismiss_dialog(d, 99); };
}

TEST_F(DialogTest, TabVisitsTheTabStopsInOrderAndWraps) {
    std::vector<Step> steps;
    // The dialog opens with the focus on kName, so the walk starts at the stop after it and ends
    // by wrapping back to it. kBackward is passed over, being in kForward's group. The casts give
    // enumerators and plain numbers one type, which the braced list needs.
    for (int32_t id : {int32_t{kForward}, int32_t{kBold}, int32_t{kItalic}, int32_t{kList}, 1, 2,
                       int32_t{kName}}) {
        steps.push_back(Press(pm::VK_TAB, '\t'));
        steps.push_back(ExpectFocus(id));
    }
    // Going back from kName, the first stop is the last button, 2.
    for (int32_t id : {2, 1, int32_t{kList}}) {
        steps.push_back(Press(pm::VK_TAB, '\t', pm::kKeyShift));
        steps.push_back(ExpectFocus(id));
    }
    steps.push_back(Dismiss());
    EXPECT_EQ(Run(kTestDialog, steps), 99);
}

TEST_F(DialogTest, TabSkipsHiddenAndDisabledControlsAndEntersARadioGroupAtTheCheckedOne) {
    Run(kTestDialog,
        {[](Hwnd d) {
             // With the backward radio button checked, Tab from kName enters the group there and
             // not at kForward. The next Tab passes the disabled kBold and the hidden kItalic and
             // reaches kList.
             pm::enable_window(Item(d, kBold), false);
             pm::show_window(Item(d, kItalic), false);
             pm::check_dialog_button(d, kBackward, true);
             pm::press_key(pm::VK_TAB, '\t');
         },
         ExpectFocus(kBackward), Press(pm::VK_TAB, '\t'), ExpectFocus(kList), Dismiss()});
}

TEST_F(DialogTest, ArrowsMoveWithinTheGroupAndChooseRadioButtons) {
    Run(kTestDialog, {Press(pm::VK_TAB, '\t'), ExpectFocus(kForward), Press(pm::VK_RIGHT),
                      [](Hwnd d) {
                          EXPECT_EQ(pm::window_id(pm::focus_window()), kBackward);
                          EXPECT_TRUE(pm::dialog_button_checked(d, kBackward));
                          EXPECT_FALSE(pm::dialog_button_checked(d, kForward));
                          pm::press_key(pm::VK_DOWN, 0);
                      },
                      [](Hwnd d) {
                          // The group has two members, so Down on the second returns to the first.
                          EXPECT_EQ(pm::window_id(pm::focus_window()), kForward) << "wraps";
                          EXPECT_TRUE(pm::dialog_button_checked(d, kForward));
                          EXPECT_FALSE(pm::dialog_button_checked(d, kBackward));
                          pm::press_key(pm::VK_TAB, '\t');
                      },
                      ExpectFocus(kBold), Press(pm::VK_DOWN), ExpectFocus(kBold),
                      Dismiss()});
    // Choosing by arrow tells the dialog as a click would.
    int clicked = 0;
    for (const Seen& s : SeenOf(pm::Msg::Control)) {
        uint16_t id = pm::param_low(s.p1);
        if ((id == kForward || id == kBackward) && pm::param_high(s.p1) == pm::kButtonClicked) {
            ++clicked;
        }
    }
    // One click for each of the two arrow moves. Reaching kForward by Tab adds none.
    EXPECT_EQ(clicked, 2);
}

// A script and the result the dialog must end with, which is the id of the command that ended it.
struct EndCase {
    const char* name;
    std::vector<Step> steps;
    pm::Result result;
};

TEST_F(DialogTest, EnterEscAndClicksEndTheDialogThroughItsCommands) {
    // The test's dialog procedure does not end the dialog itself: the commands go on to the
    // default procedure, which ends it with the command id. Shift+Tab from the entry field wraps
    // to the last button, 2. Esc gives the same id as the Cancel button.
    const EndCase cases[] = {
        {"Enter in the entry field presses the default button", {Press(pm::VK_NEWLINE, '\r')}, 1},
        {"the keypad Enter too", {Press(pm::VK_ENTER, '\r')}, 1},
        {"Enter on another push button presses that one",
         {Press(pm::VK_TAB, '\t', pm::kKeyShift), ExpectFocus(2), Press(pm::VK_NEWLINE, '\r')},
         2},
        {"Enter on a check box presses the default button",
         {Press(pm::VK_TAB, '\t'), Press(pm::VK_TAB, '\t'), ExpectFocus(kBold),
          Press(pm::VK_NEWLINE, '\r')},
         1},
        {"Esc is the cancel command", {Press(pm::VK_ESC, 27)}, 2},
        {"Space on the focused button",
         {Press(pm::VK_TAB, '\t', pm::kKeyShift), Press(pm::VK_SPACE, ' ')},
         2},
        {"a click on Cancel",
         {[](Hwnd d) {
             // Clicks are given in desktop coordinates, so a point inside the button is mapped
             // there first.
             pm::click(pm::map_point(Item(d, 2), pm::kDesktop, pm::Point{10, 10}));
         }},
         2},
        {"a click on OK",
         {[](Hwnd d) {
             pm::click(pm::map_point(Item(d, 1), pm::kDesktop, pm::Point{10, 10}));
         }},
         1},
    };
    for (const EndCase& c : cases) {
        // Each run creates the dialog anew, so every case starts with the focus in the entry field
        // whatever the previous one did.
        EXPECT_EQ(Run(kTestDialog, c.steps), c.result) << c.name;
    }
    // Each command came from a push button, or from Esc.
    for (const Seen& s : SeenOf(pm::Msg::Command)) {
        EXPECT_TRUE(pm::param_low(s.p1) == 1 || pm::param_low(s.p1) == 2);
    }
}

TEST_F(DialogTest, MnemonicsPressButtonsOrReachTheControlAfterALabel) {
    // The focus first leaves the entry field, where letters would be typed. Then "f" and "B" show
    // that case does not matter, and Alt+n goes through the label "~Name:" to the entry field
    // after it.
    Run(kTestDialog, {Press(pm::VK_TAB, '\t', pm::kKeyShift), ExpectFocus(2),
                      // "~Direction" is a static without kStaticMnemonic: its "~" is text.
                      Press(0, 'd'), ExpectFocus(2),
                      Press(0, 'f'),
                      [](Hwnd d) {
                          EXPECT_EQ(pm::window_id(pm::focus_window()), kForward);
                          EXPECT_TRUE(pm::dialog_button_checked(d, kForward));
                          pm::press_key(0, 'B');
                      },
                      [](Hwnd d) {
                          EXPECT_TRUE(pm::dialog_button_checked(d, kBold));
                          pm::press_key(0, 'n', pm::kKeyAlt);
                      },
                      ExpectFocus(kName),
                      // In the entry field a letter is typed, not taken as a mnemonic.
                      Press(0, 'b'),
                      [](Hwnd d) {
                          // Still checked: taken as a mnemonic, the second "b" would have switched
                          // the check box off again. The text holding just "b" shows too that
                          // Alt+n was not typed into the field.
                          EXPECT_TRUE(pm::dialog_button_checked(d, kBold));
                          char text[8];
                          pm::query_dialog_item_text(d, kName, text, sizeof text);
                          EXPECT_STREQ(text, "b");
                      },
                      Dismiss()});
}

}  // namespace
}  // namespace dlgtest
