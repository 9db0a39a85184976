// The modal loop: the owner disabled and given back, other windows painted and timed while the
// dialog is up, dialogs over dialogs, and a quit message that ends them all.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "platform/automation/input.h"
#include "platform/controls/controls.h"
#include "platform/dialog/dialog.h"
#include "platform/window/internal.h"
#include "tests/platform/dialog/dialog_fixture.h"

namespace dlgtest {
namespace {

using pm::Hwnd;

// Follows one dialog from start to end. The first step looks at the state while it runs and clicks
// the disabled owner, the second sees that the click changed nothing and ends the dialog with Esc,
// and the checks after Run see that the owner, the focus and the modal depth are as they were.
TEST_F(DialogTest, TheOwnerIsDisabledWhileTheDialogRunsAndActiveAgainAfterwards) {
    Hwnd field = Make(pm::kEntryFieldClass, "", pm::kStyleTabStop, 10, 10, 100, 24, 7);
    // The focus starts on a child of the owner, so the check at the end can tell a focus that was
    // restored from one that merely went to the owner.
    pm::set_focus(field);
    Hwnd owner = owner_;
    pm::Result r = Run(kTestDialog, {[owner](Hwnd d) {
                           EXPECT_FALSE(pm::is_enabled(owner));
                           EXPECT_EQ(pm::modal_depth(), 1);
                           EXPECT_TRUE(pm::is_visible(d));
                           EXPECT_EQ(pm::active_window(), d);
                           // A click on the owner does nothing.
                           pm::click(pm::map_point(owner, pm::kDesktop, pm::Point{300, 300}));
                       },
                                     [](Hwnd d) {
                           EXPECT_EQ(pm::active_window(), d);
                           pm::press_key(pm::VK_ESC, 27);
                       }});
    // Esc ends the dialog with result 2, the id of its cancel button.
    EXPECT_EQ(r, 2);
    EXPECT_TRUE(pm::is_enabled(owner_));
    EXPECT_EQ(pm::modal_depth(), 0);
    EXPECT_EQ(pm::active_window(), owner_);
    EXPECT_EQ(pm::focus_window(), field);
    EXPECT_EQ(CurrentDialog(), pm::kNoWindow);
    auto destroyed = SeenOf(pm::Msg::Destroy);
    // Destroy reached the dialog once, and its handle no longer names a window after Run.
    ASSERT_EQ(destroyed.size(), 1u);
    EXPECT_FALSE(pm::is_window(destroyed[0].dialog));
}

// The dialog is run for a child window here. Disabling just the child would leave the rest of its
// top-level window open to input, so both are disabled, and both must be enabled again afterwards.
TEST_F(DialogTest, AChildOwnerAndItsTopLevelWindowAreBothDisabled) {
    Hwnd child = pmtest::make_recorder(owner_, 10, 10, 100, 100, 3);
    Hwnd owner = owner_;
    Run(kTestDialog, {[child, owner](Hwnd d) {
            EXPECT_FALSE(pm::is_enabled(child));
            EXPECT_FALSE(pm::is_enabled(owner));
            pm::dismiss_dialog(d, 1);
        }},
        child);
    EXPECT_TRUE(pm::is_enabled(child));
    EXPECT_TRUE(pm::is_enabled(owner_));
}

// A dialog gives back only what it took: an owner that was already disabled must not come out
// enabled.
TEST_F(DialogTest, AnOwnerDisabledBeforeStaysDisabled) {
    pm::enable_window(owner_, false);
    Run(kTestDialog, {[](Hwnd d) { pm::dismiss_dialog(d, 1); }});
    EXPECT_FALSE(pm::is_enabled(owner_));
}

// The dialog's own loop has to serve the other windows too. Each step causes something and the
// next one counts it, since paints and timers are delivered only between steps.
TEST_F(DialogTest, OtherWindowsArePaintedAndTheirTimersRunWhileTheDialogIsUp) {
    Hwnd other = pmtest::make_recorder(pm::kDesktop, 600, 500, 100, 100, 0);
    // Lets the new window's first paint happen now, so that it isn't counted with the one asked
    // for below.
    pm::run_until_idle();
    Run(kTestDialog, {[other](Hwnd) {
            // Cleared once only: the owner's paint count in the last step covers the whole time
            // since this point, not just the last invalidation.
            pmtest::message_log().clear();
            pm::invalidate(other, nullptr, false);
            pm::start_timer(other, 5, 100);
        },
                      [other](Hwnd) {
            EXPECT_EQ(pmtest::logged(pm::Msg::Paint, other).size(), 1u);
            // The clock moves only when told to; 100 ms is exactly the timer's period, so it comes
            // due once.
            pm::advance_clock(100);
        },
                      [other](Hwnd d) {
            EXPECT_EQ(pmtest::logged(pm::Msg::Timer, other).size(), 1u);
            pm::stop_timer(other, 5);
            // The owner, disabled, is repainted too.
            pm::invalidate(pm::owner_of(d), nullptr, false);
        },
                      [](Hwnd d) {
            EXPECT_EQ(pmtest::logged(pm::Msg::Paint, pm::owner_of(d)).size(), 1u);
            pm::dismiss_dialog(d, 1);
        }});
}

// The modal depth goes 1, 2, 1, 0. The inner dialog is owned by the outer one and disables it;
// when it ends, the outer one is enabled again, but the first owner stays disabled because the
// outer dialog still runs for it.
TEST_F(DialogTest, DialogsNestAndTheInnerOneGivesTheOuterOneBack) {
    // A command with id 1, which Enter on the default button sends, opens the small dialog instead
    // of ending the outer one.
    behaviour_.nest_on_command = 1;
    Hwnd owner = owner_;
    pm::Result r = Run(kTestDialog,
        {[](Hwnd) { pm::press_key(pm::VK_NEWLINE, '\r'); },   // OK opens the small dialog
         [owner](Hwnd inner) {
             EXPECT_EQ(pm::window_id(inner), kSmallDialog);
             EXPECT_EQ(pm::modal_depth(), 2);
             Hwnd outer = pm::owner_of(inner);
             EXPECT_EQ(pm::window_id(outer), kTestDialog);
             EXPECT_FALSE(pm::is_enabled(outer));
             EXPECT_FALSE(pm::is_enabled(owner));
             // Control 1 is the small dialog's button, so the Enter pressed next ends that dialog.
             EXPECT_EQ(pm::focus_window(), Item(inner, 1));
             pm::press_key(pm::VK_NEWLINE, '\r');
         },
         [owner](Hwnd outer) {
             EXPECT_EQ(pm::window_id(outer), kTestDialog);
             EXPECT_EQ(pm::modal_depth(), 1);
             EXPECT_TRUE(pm::is_enabled(outer));
             EXPECT_FALSE(pm::is_enabled(owner));
             EXPECT_EQ(pm::active_window(), outer);
             EXPECT_EQ(pm::window_id(pm::focus_window()), kName) << "the focus comes back";
             pm::press_key(pm::VK_ESC, 27);
         }});
    // The result is the outer dialog's own, 2 from Esc; the inner dialog's result doesn't leak
    // into it.
    EXPECT_EQ(r, 2);
    EXPECT_TRUE(pm::is_enabled(owner_));
    EXPECT_EQ(pm::modal_depth(), 0);
}

// Gives a window's place in the desktop's stack, where a greater index is nearer the top. A window
// that isn't a child of the desktop gets the list's size and so would seem to be above the others;
// callers must pass a live top-level window.
size_t StackIndex(Hwnd window) {
    std::vector<Hwnd> order = pm::children_of(pm::kDesktop);
    return static_cast<size_t>(std::find(order.begin(), order.end(), window) - order.begin());
}

// Another top-level window brought to the top while a dialog runs modally goes below the
// dialog, which stays in view; a window the dialog owns goes above it.
TEST_F(DialogTest, AModalDialogStaysAboveTheWindowsBroughtToTheTopWhileItRuns) {
    // A colour used for the covering window alone, so a pixel of it where the dialog should be
    // means that the dialog is hidden.
    const pm::Rgb cover = pm::rgb(10, 200, 30);
    // Large enough to cover the dialog's whole area if it came above it.
    Hwnd other = pmtest::make_recorder(pm::kDesktop, 0, 0, 1024, 768, 0);
    pmtest::set_recorder_colour(other, cover);
    struct Case {
        const char* name;
        std::function<Hwnd(Hwnd dialog)> raise;   // returns the window it brought up
        bool above;                               // that window ends above the dialog
    };
    const Case cases[] = {
        {"another window takes the focus", [other](Hwnd) { pm::set_focus(other); return other; },
         false},
        {"another window is made active",
         [other](Hwnd) { pm::set_active_window(other); return other; }, false},
        {"another window is clicked",
         [other](Hwnd) { pm::click(pm::Point{1000, 700}); return other; }, false},
        {"a window the dialog owns is made active",
         [](Hwnd d) {
             // The parent is the desktop and the owner is the dialog. It is the owner that lets
             // the window stand above the dialog.
             Hwnd mine = pm::create_window(pm::kDesktop, pmtest::kRecorderClass, "",
                                           pm::kStyleVisible, 0, 0, 50, 50, d, 0);
             pm::set_active_window(mine);
             return mine;
         },
         true},
    };
    for (const Case& c : cases) {
        // Set by the first step and read by the second, so it has to live outside both.
        Hwnd raised = pm::kNoWindow;
        Run(kTestDialog, {[&](Hwnd d) { raised = c.raise(d); },
                          [&](Hwnd d) {
                              // Being active and being on top are separate: the other window does
                              // become active, though it stays below the dialog.
                              EXPECT_EQ(pm::active_window(), raised) << c.name;
                              EXPECT_EQ(StackIndex(raised) > StackIndex(d), c.above) << c.name;
                              if (!c.above) {
                                  pm::Rect r = pm::window_rect(d);
                                  // Half the size added to the left and bottom edges: a dialog at
                                  // 20, 25 of 400 by 300 has its middle at 220, 175.
                                  pm::Point middle{r.left + r.width() / 2, r.bottom + r.height() / 2};
                                  EXPECT_NE(pm::screen_surface().at(middle.x, middle.y), cover)
                                      << c.name << ": the dialog shows";
                              }
                              // The window made by the last case goes before its owner does; the
                              // shared one is kept, since the remaining cases use it.
                              if (raised != other) pm::destroy_window(raised);
                              pm::dismiss_dialog(d, 1);
                          }});
    }
}

// Activating a window that a modal dialog disables activates the dialog instead, its focus on
// the control that had it, so that the keys reach the dialog: Esc ends it.
TEST_F(DialogTest, ActivatingAWindowThatAModalDialogDisablesActivatesTheDialog) {
    // A top-level window that the dialog doesn't disable, so it can take the activation away.
    Hwnd other = pmtest::make_recorder(pm::kDesktop, 700, 550, 100, 100, 0);
    // A child of the owner, for the case where the focus, not the activation, is aimed at the
    // disabled window.
    Hwnd inside = pmtest::make_recorder(owner_, 350, 300, 100, 80, 4);
    Hwnd owner = owner_;
    struct Case {
        const char* name;
        std::function<void()> activate;
        bool nested;   // a second dialog, owned by the first, runs too
    };
    const Case cases[] = {
        {"the owner made active", [owner] { pm::set_active_window(owner); }, false},
        {"the focus given to a window inside the owner", [inside] { pm::set_focus(inside); }, false},
        {"a click on the owner",
         [owner] { pm::click(pm::map_point(owner, pm::kDesktop, pm::Point{450, 350})); }, false},
        {"the owner made active under two dialogs", [owner] { pm::set_active_window(owner); }, true},
        {"the outer dialog made active", [] {
             // The inner dialog is the current one, and its owner is the outer dialog, which it
             // disables.
             Hwnd inner = CurrentDialog();
             pm::set_active_window(pm::owner_of(inner));
         }, true},
    };
    // Set for each case, but it matters only to the nested ones, which press Enter in the first
    // dialog; the others never send command 1.
    behaviour_.nest_on_command = 1;
    for (const Case& c : cases) {
        // A plain case has three steps: activate the other window, try the disabled one, check and
        // press Esc. A nested case has five, with Enter before them to open the second dialog and
        // one more Esc after them to end the first.
        std::vector<std::function<void(Hwnd)>> steps;
        if (c.nested) steps.push_back([](Hwnd) { pm::press_key(pm::VK_NEWLINE, '\r'); });
        // The dialog must lose the activation first, or finding it active later would prove
        // nothing.
        steps.push_back([other](Hwnd) { pm::set_active_window(other); });
        steps.push_back([&c, other](Hwnd) {
            EXPECT_EQ(pm::active_window(), other) << c.name;
            c.activate();
        });
        steps.push_back([&c](Hwnd d) {
            EXPECT_EQ(pm::active_window(), d) << c.name;
            // In a nested case the dialog handed to this step is the small one, whose focus is on
            // control 1; otherwise the focus is on the entry field where it started.
            int32_t expected = c.nested ? 1 : int32_t{kName};
            EXPECT_EQ(pm::focus_window(), Item(d, expected)) << c.name;
            pm::press_key(pm::VK_ESC, 27);
        });
        // The first Esc ended only the inner dialog. The outer one needs its own, and its result
        // is what Run returns.
        if (c.nested) steps.push_back([](Hwnd) { pm::press_key(pm::VK_ESC, 27); });
        EXPECT_EQ(Run(kTestDialog, steps), 2) << c.name << ": Esc ended the dialog";
    }
}

// The focus comes back to an entry field whose caret stands after "abc": every way but a click
// on the field selects its whole text, so that typing replaces it; a click places the caret.
TEST_F(DialogTest, TheFocusComingBackToAnEntryFieldSelectsItsWholeText) {
    using Step = std::function<void(Hwnd)>;
    // One way for the focus to leave the field and return, with the selection it must leave
    // behind: 0 to 3 is the whole of "abc", 0 to 0 a bare caret before the "a".
    struct Case {
        const char* name;
        std::vector<Step> come_back;   // the field had the focus before the first step
        pm::Param selection;           // the field's selection afterwards
    };
    Hwnd other = pmtest::make_recorder(pm::kDesktop, 700, 500, 100, 100, 0);
    const Case cases[] = {
        {"a dialog it owns closes",
         {[](Hwnd) { pm::press_key(pm::VK_NEWLINE, '\r'); },   // OK opens the small dialog
          [](Hwnd) { pm::press_key(pm::VK_NEWLINE, '\r'); }},
         pm::make_param(0, 3)},
        {"the dialog procedure gives it the focus from a button",
         {[](Hwnd d) { pm::set_focus(Item(d, 2)); }, [](Hwnd d) { pm::set_focus(Item(d, kName)); }},
         pm::make_param(0, 3)},
        {"Tab round to it",
         {[](Hwnd) { pm::press_key(pm::VK_BACKTAB, 0); }, [](Hwnd) { pm::press_key(pm::VK_TAB, '\t'); }},
         pm::make_param(0, 3)},
        {"the dialog is activated again",
         {[other](Hwnd) { pm::set_active_window(other); }, [](Hwnd d) { pm::set_active_window(d); }},
         pm::make_param(0, 3)},
        {"a click on it, from a button",
         {[](Hwnd d) { pm::set_focus(Item(d, 2)); },
          [](Hwnd d) {
              Hwnd field = Item(d, kName);
              pm::Rect r = pm::client_rect(field);
              // One pixel in from the left edge at half height, which puts the caret in front of
              // the first character. The field doesn't have the focus at this point, so the same
              // click also brings it.
              pm::click(pm::map_point(field, pm::kDesktop, pm::Point{r.left + 1, r.height() / 2}));
          }},
         pm::make_param(0, 0)},
    };
    // The first case presses Enter to open the small dialog and again to close it; without this
    // the first Enter would end the test dialog.
    behaviour_.nest_on_command = 1;
    for (const Case& c : cases) {
        // Typing leaves the caret behind the "c" with nothing selected, so a selection of 0 to 3
        // later can only come from the focus returning.
        std::vector<Step> steps{[](Hwnd) { pm::type_text("abc"); }};
        steps.insert(steps.end(), c.come_back.begin(), c.come_back.end());
        steps.push_back([&c](Hwnd d) {
            Hwnd field = Item(d, kName);
            EXPECT_EQ(pm::focus_window(), field) << c.name;
            EXPECT_EQ(pm::send(field, pm::EntryMsg::QuerySelection), c.selection) << c.name;
            // Shows the selection by its effect: "x" replaces a selected "abc", but goes in front
            // of it when the caret is at 0, giving "xabc".
            pm::type_text("x");
        });
        // The text is read one step later, after the typed character has reached the field.
        steps.push_back([&c](Hwnd d) {
            char text[16];
            pm::query_dialog_item_text(d, kName, text, sizeof text);
            EXPECT_STREQ(text, c.selection == pm::make_param(0, 3) ? "x" : "xabc") << c.name;
            pm::dismiss_dialog(d, 1);
        });
        Run(kTestDialog, steps);
    }
}

// A quit posted while the inner dialog runs must end both loops. Each dialog still cleans up, so
// the owner is enabled and the depth is 0, and the quit stays queued so that the program's own
// loop ends as well.
TEST_F(DialogTest, AQuitEndsEveryDialogAndIsLeftForTheProgramsLoop) {
    behaviour_.nest_on_command = 1;
    pm::Result r = Run(kTestDialog, {[](Hwnd) { pm::press_key(pm::VK_NEWLINE, '\r'); },
                                     [](Hwnd inner) {
                                         EXPECT_EQ(pm::window_id(inner), kSmallDialog);
                                         pm::post_quit();
                                     }});
    // No button or key chose this result; 0 is what a dialog ended by a quit returns.
    EXPECT_EQ(r, 0);
    EXPECT_EQ(CurrentDialog(), pm::kNoWindow);
    EXPECT_TRUE(pm::is_enabled(owner_));
    EXPECT_EQ(pm::modal_depth(), 0);
    pm::QueuedMsg m;
    // For a quit, get_message returns false but still fills in the message, which is why m can be
    // looked at below.
    EXPECT_FALSE(pm::get_message(&m)) << "the quit is still there";
    EXPECT_EQ(m.msg, pm::Msg::Quit);
}

// Dismissing a window that isn't a dialog is refused with false. For a dialog it hides the window
// at once, but the window goes on existing until the modal loop ends, so the procedure that called
// it can still use the handle.
TEST_F(DialogTest, DismissHidesTheDialogAtOnceAndOnlyWorksOnADialog) {
    EXPECT_FALSE(pm::dismiss_dialog(owner_, 1));
    Run(kTestDialog, {[](Hwnd d) {
        EXPECT_TRUE(pm::dismiss_dialog(d, 5));
        EXPECT_FALSE(pm::is_visible(d));
        EXPECT_TRUE(pm::is_window(d));
    }});
}

// A dialog is no frame: the wheel over its list passes up through the dialog and comes back to
// the list as line scrolls, three a notch.
TEST_F(DialogTest, TheWheelOverAListOfADialogScrollsTheList) {
    // Starts at a value no list reports for its top, so a step that never ran can't pass for an
    // unscrolled list.
    int32_t top = -1;
    Run(kTestDialog, {[](Hwnd d) {
                          Hwnd list = Item(d, kList);
                          // With 30 items the list has more lines than it can show; otherwise the
                          // wheel would have nothing to scroll.
                          for (int i = 0; i < 30; ++i) pm::list_insert_item(list, pm::kListEnd, "item");
                          pm::turn_wheel(pm::map_point(list, pm::kDesktop, pm::Point{5, 5}), -1);
                      },
                      [&top](Hwnd d) {
                          // Read in a second step, because the wheel turn has to travel through
                          // the loop first. One notch down moves the list 3 lines, so item 3 is at
                          // the top.
                          top = static_cast<int32_t>(
                              pm::send(Item(d, kList), pm::ListMsg::QueryTopIndex));
                          pm::dismiss_dialog(d, 1);
                      }});
    EXPECT_EQ(top, 3);
}

}  // namespace
}  // namespace dlgtest
