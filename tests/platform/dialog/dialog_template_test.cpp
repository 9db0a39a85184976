// Dialog units, templates made into windows, and where the focus starts.
#include <gtest/gtest.h>

#include <string>

#include "platform/automation/input.h"
#include "platform/controls/controls.h"
#include "platform/dialog/dialog.h"
#include "platform/window/internal.h"
#include "tests/platform/dialog/dialog_fixture.h"

namespace dlgtest {
namespace {

using pm::Hwnd;

// Checks the conversion from dialog units with integer arithmetic: x is units * 8 / 4 and y is
// units * 20 / 8, each cut down to a whole pixel. So 7 units give 14 across, but 17.5 up becomes
// 17, and 75 units give 187 rather than 188.
TEST_F(DialogTest, DialogUnitsComeFromTheSystemFontDroppingTheFraction) {
    // The test system font: average width 8, line pitch 20.
    struct Case {
        int32_t units;
        int32_t x;
        int32_t y;
    };
    // Across, a unit is exactly 2 pixels, so only the y column can lose a fraction; the odd unit
    // counts 1, 7 and 75 are the rows that show it.
    const Case cases[] = {{0, 0, 0}, {1, 2, 2}, {4, 8, 10}, {7, 14, 17}, {12, 24, 30},
                          {38, 76, 95}, {75, 150, 187}};
    for (const Case& c : cases) {
        EXPECT_EQ(pm::dialog_x_to_pixels(c.units), c.x) << c.units;
        EXPECT_EQ(pm::dialog_y_to_pixels(c.units), c.y) << c.units;
    }
}

// Runs the dialog for one step, which reads the finished windows back and then dismisses the
// dialog so that Run can return. Positions count from the bottom left corner, so a rectangle's top
// is greater than its bottom.
TEST_F(DialogTest, TheTemplatePlacesTheDialogAndItsControls) {
    Run(kTestDialog, {[](Hwnd d) {
            EXPECT_EQ(std::string(pm::class_of(d)), pm::kDialogClass);
            EXPECT_EQ(pm::window_id(d), kTestDialog);
            // The dialog is a child of the desktop; the window it is run for is its owner, not its
            // parent.
            EXPECT_EQ(pm::parent_of(d), pm::kDesktop);
            pm::Rect r = pm::window_rect(d);
            EXPECT_EQ(r.left, 20);
            EXPECT_EQ(r.bottom, 25);
            // 400 by 300 pixels are 200 by 120 dialog units at 2 and 2.5 pixels a unit.
            EXPECT_EQ(r.width(), 400);
            EXPECT_EQ(r.height(), 300);
            pm::Rect ok = pm::window_rect(Item(d, 1));
            EXPECT_EQ(ok.left, 20);
            EXPECT_EQ(ok.bottom, 10);
            EXPECT_EQ(ok.width(), 76);
            EXPECT_EQ(ok.height(), 30);
            // The entry field's margin lies outside the room the template gives its text.
            pm::Rect name = pm::window_rect(Item(d, kName));
            // The field's window grows by the margin on each side: it starts one margin further
            // left and lower and is two margins wider, so the text area itself still begins at
            // 110, 250 and is 200 wide.
            EXPECT_EQ(name.left, 110 - pm::kEntryMarginWidth);
            EXPECT_EQ(name.bottom, 250 - pm::kEntryMarginWidth);
            EXPECT_EQ(name.width(), 200 + 2 * pm::kEntryMarginWidth);
            // A control reaching into the border is kept inside it.
            pm::Rect title = pm::window_rect(Item(d, kTitle));
            EXPECT_EQ(title.left, pm::kDialogBorderWidth);
            EXPECT_EQ(title.right, 400 - pm::kDialogBorderWidth);
            EXPECT_EQ(title.bottom, 280);
            EXPECT_EQ(title.top, 300 - pm::kDialogBorderWidth);
            EXPECT_EQ(std::string(pm::class_of(Item(d, kList))), pm::kListBoxClass);
            EXPECT_EQ(pm::owner_of(Item(d, kList)), d);
            // The style word holds both flags and a button kind; the kind is a number inside a
            // mask, so it has to be masked out and compared whole.
            EXPECT_TRUE(pm::style_of(Item(d, kForward)) & pm::kStyleTabStop);
            EXPECT_EQ(pm::style_of(Item(d, kForward)) & pm::kButtonKindMask, pm::kButtonAutoRadio);
            EXPECT_EQ(pm::send(Item(d, 1), pm::Msg::QueryDialogCode),
                      pm::kDlgPushButton | pm::kDlgDefaultButton);
            // The border, and the face inside it.
            const pm::Surface* picture = pm::window_picture(d);
            EXPECT_EQ(picture->at(0, 0), pm::system_colour(pm::SysColour::FrameBorder));
            // The middle of the 400 by 300 picture, well away from the border.
            EXPECT_EQ(picture->at(200, 150), pm::system_colour(pm::SysColour::DialogBackground));
            pm::dismiss_dialog(d, 1);
        }});
}

// With no template there is no dialog to end and give the owner back, so the failed call must
// leave the owner enabled.
TEST_F(DialogTest, AnUnknownTemplateIsAnError) {
    EXPECT_EQ(pm::run_dialog(pm::kDesktop, owner_, pm::default_dialog_proc, 4242, nullptr),
              pm::kDialogError);
    EXPECT_TRUE(pm::is_enabled(owner_));
}

// The procedure is told of its start once: p2 carries the pointer handed to Run, unchanged, and p1
// the control that is to get the focus by default.
TEST_F(DialogTest, InitDialogBringsTheCreationParameterAndTheFirstTabStop) {
    int payload = 7;
    Run(kTestDialog, {[](Hwnd d) { pm::dismiss_dialog(d, 1); }}, pm::kNoWindow, &payload);
    auto init = SeenOf(pm::Msg::InitDialog);
    ASSERT_EQ(init.size(), 1u);
    EXPECT_EQ(init[0].p2, pm::ptr_param(&payload));
    EXPECT_EQ(static_cast<Hwnd>(init[0].p1), Item(init[0].dialog, kName));
}

// The text is set only once the field has the focus, so Tab away and back is what selects it. Each
// key has a step of its own, because the key must pass through the dialog's loop before the next
// step can rely on its effect.
TEST_F(DialogTest, ReturningZeroGivesTheFocusToTheFirstTabStopWithItsTextSelected) {
    Run(kTestDialog, {[](Hwnd d) {
            pm::set_window_text(Item(d, kName), "abc");
            pm::press_key(pm::VK_TAB, '\t');
        },
                      [](Hwnd) {
            pm::press_key(pm::VK_BACKTAB, 0);
        },
                      [](Hwnd d) {
            EXPECT_EQ(pm::focus_window(), Item(d, kName));
            // The selection comes packed in one value, start in the low half and end in the high
            // half: 0 and 3 span "abc".
            EXPECT_EQ(pm::send(Item(d, kName), pm::EntryMsg::QuerySelection), pm::make_param(0, 3));
            pm::dismiss_dialog(d, 1);
        }});
    EXPECT_EQ(pm::active_window(), owner_);
}

TEST_F(DialogTest, TheFocusTheProcedureChoosesStays) {
    struct Case {
        int32_t focus_id;
        pm::Result result;
        int32_t expected;
    };
    // A procedure that placed the focus keeps it, whatever it returns; one that did not, and
    // returned 0, gets the first tab stop (the message box's OK button, the Find dialog's field).
    const Case cases[] = {{kList, 0, kList}, {kBold, 1, kBold}, {0, 0, kName}, {0, 1, kName}};
    for (const Case& c : cases) {
        // An id of 0 means that the procedure leaves the focus alone; the result is what it
        // answers to InitDialog.
        behaviour_.focus_id = c.focus_id;
        behaviour_.init_result = c.result;
        int32_t expected = c.expected;
        pm::Result r = Run(kTestDialog, {[expected](Hwnd d) {
                EXPECT_EQ(pm::focus_window(), Item(d, expected));
                EXPECT_EQ(pm::active_window(), d);
                pm::dismiss_dialog(d, 1);
            }});
        EXPECT_EQ(r, 1) << c.focus_id << " " << c.result;
    }
    // The last row's behaviour is still set here, with no focus placed and 1 returned, and the
    // small dialog's first tab stop, control 1, gets the focus all the same.
    Run(kSmallDialog, {[](Hwnd d) {
            EXPECT_EQ(pm::focus_window(), Item(d, 1));
            pm::dismiss_dialog(d, 1);
        }});
}

}  // namespace
}  // namespace dlgtest
