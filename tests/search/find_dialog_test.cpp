// The Find dialog and the Next and Reverse commands, driven as the user drives them: the dialog
// runs modally in-process and each step acts on the active window when the queue is idle.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "app/shell.h"
#include "app/wndproc.h"
#include "core/document.h"
#include "core/settings.h"
#include "document/loader.h"
#include "platform/automation/input.h"
#include "platform/base/surface.h"
#include "platform/controls/controls.h"
#include "platform/dialog/dialog.h"
#include "platform/window/window.h"
#include "resources/ids.h"
#include "search/find_dialog.h"
#include "search/search.h"
#include "tests/support/document_fixture.h"
#include "tests/support/program_fixture.h"
#include "viewer/fonts.h"
#include "viewer/paint.h"
#include "viewer/scroll.h"

namespace {

using Step = std::function<void(pm::Hwnd active)>;

// What the Find dialog showed when it was looked at.
struct FindSeen {
    // Set at each look. When the active window is not the Find dialog, only this is written and
    // the other fields keep what they held, so a test checks it before trusting them.
    bool up = false;
    std::string text;
    bool forward = false, backward = false, match = false, ignore = false;
    bool entryHasFocus = false;
    int32_t limit = 0;
};

// A message box as a step saw it.
struct BoxSeen {
    // Read from item 111 of the box, in a buffer of 300 bytes.
    std::string text;
    pm::Hwnd owner = pm::kNoWindow;
    pm::Pointer pointer = pm::Pointer::Arrow;
};

// The steps still to run, the next one in front. The queue is global because the idle handler gets
// no context, so both SetUp and TearDown empty it.
std::deque<Step> g_steps;

// Runs one step for each time the queue is idle, so all that a key press caused is handled before
// the next step looks. The step is copied and popped before it is called: if it runs a loop of its
// own, the handler entered again there finds the following step, not the same one. False means
// there was nothing left to do.
bool RunStep(void*) {
    if (g_steps.empty()) return false;
    Step step = g_steps.front();
    g_steps.pop_front();
    step(pm::active_window());
    return true;
}

bool IsFindDialog(pm::Hwnd w) { return w != pm::kNoWindow && pm::window_id(w) == IDD_FIND; }
// The box is known by having an item 111, the one Box reads its text from; the Find dialog is
// known by its window id instead.
bool IsMessageBox(pm::Hwnd w) { return w != pm::kNoWindow && pm::dialog_item(w, 111) != pm::kNoWindow; }

class FindDialogTest : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        // The search state and the dialog's choices are globals that outlive a test, so they are
        // reset before the program starts. An empty phrase with 1, 1 is what the dialog shows as
        // Forward and Match case.
        g_search = SearchState{};
        g_findChoices = FindChoices{"", 1, 1};
        StartProgram();
        // Ten lines high: the tests that check the scroll position count on this.
        SetClientSize(400, 10 * g_fontMetrics.lineHeight);
        pm::set_idle_handler(RunStep, nullptr);
        g_steps.clear();
    }
    void TearDown() override {
        // Steps run only while the queue turns, so one that remains was never reached and its
        // checks never made. The queue is emptied before the base class tears down, so no leftover
        // can run during that.
        EXPECT_TRUE(g_steps.empty()) << "a step was left over: a window closed too early";
        g_steps.clear();
        g_search = SearchState{};
        g_findChoices = FindChoices{"", 1, 1};
        ProgramTest::TearDown();
    }
    // Each load writes the same file name again. A failed assertion here leaves only this
    // function; the calling test goes on.
    void Load(const std::string& bytes) {
        std::string path = WriteFile("find.txt", bytes);
        ASSERT_EQ(LoadMainFile(path.c_str()), LoadStatus::Loaded);
        RunIdle();
    }
    // Opens the Find dialog with F7 and runs the steps while it (and what it opens) is up.
    void FindWith(std::vector<Step> steps) {
        // The steps must be queued before F7 is pressed, since RunIdle is where the dialog opens,
        // the steps run and the dialog closes. The last of them therefore has to close the dialog,
        // by a find that succeeds or by Esc.
        for (Step& s : steps) g_steps.push_back(s);
        pm::set_focus(g_app.mainClient);
        pm::press_key(pm::VK_F7, 0);
        RunIdle();
        EXPECT_FALSE(IsFindDialog(pm::active_window())) << "the dialog is closed";
    }
    // Presses a key in the main window and runs the queue with the steps.
    void MainKey(uint16_t vkey, std::vector<Step> steps = {}) {
        // Steps are needed only when the key brings up a message box, which one of them has to
        // close.
        for (Step& s : steps) g_steps.push_back(s);
        pm::set_focus(g_app.mainClient);
        pm::press_key(vkey, 0);
        RunIdle();
    }
    // The offset of the match in the document, or -1 when there is none.
    int32_t Match() const {
        if (g_document.matchPosition == nullptr) return -1;
        return PositionOffset(g_document, g_document.matchPosition);
    }

    // Fills the test's own local, which is still alive because FindWith returns only after the
    // steps have run.
    static Step Look(FindSeen* seen) {
        return [seen](pm::Hwnd w) {
            seen->up = IsFindDialog(w);
            if (!seen->up) return;
            char text[64];
            pm::query_dialog_item_text(w, IDC_FINDTEXT, text, sizeof text);
            seen->text = text;
            seen->forward = pm::dialog_button_checked(w, IDC_FORWARD);
            seen->backward = pm::dialog_button_checked(w, IDC_BACKWARD);
            seen->match = pm::dialog_button_checked(w, IDC_MATCHCASE);
            seen->ignore = pm::dialog_button_checked(w, IDC_IGNORECASE);
            seen->entryHasFocus = pm::focus_window() == pm::dialog_item(w, IDC_FINDTEXT);
            seen->limit = static_cast<int32_t>(
                pm::send_dialog_item_message(w, IDC_FINDTEXT, pm::EntryMsg::QueryTextLimit));
        };
    }
    // Types the phrase over the selected text; Backward and Ignore through the keyboard.
    static Step Type(const std::string& text, bool backward = false, bool ignore = false) {
        // Captured by value: the step runs later, when the arguments of Type may be gone. The
        // arrow is pressed only for true, so false keeps whichever button is already checked
        // rather than choosing Forward or Match case.
        return [text, backward, ignore](pm::Hwnd) {
            pm::type_text(text.c_str());
            pm::press_key(pm::VK_TAB, 0);                 // to the checked direction button
            if (backward) pm::press_key(pm::VK_RIGHT, 0);
            pm::press_key(pm::VK_TAB, 0);                 // to the checked case button
            if (ignore) pm::press_key(pm::VK_RIGHT, 0);
        };
    }
    // The character goes with keys that produce one, such as '\r' for Enter; Esc and Backspace are
    // sent without.
    static Step Key(uint16_t vkey, uint8_t character = 0) {
        return [vkey, character](pm::Hwnd) { pm::press_key(vkey, character); };
    }
    // Notes the box and closes it with Enter.
    static Step Box(BoxSeen* seen) {
        return [seen](pm::Hwnd w) {
            // When this fails the step ends here, so Enter does not go to a window that is not a
            // box.
            ASSERT_TRUE(IsMessageBox(w)) << "a message box is up";
            char text[300];
            pm::query_dialog_item_text(w, 111, text, sizeof text);
            seen->text = text;
            // Owner and pointer are noted before Enter, while the box is still up.
            seen->owner = pm::owner_of(w);
            seen->pointer = pm::current_pointer();
            pm::press_key(pm::VK_ENTER, '\r');
        };
    }
};

TEST_F(FindDialogTest, FirstOpeningShowsEmptyForwardMatchAndOkFinds) {
    Load(NumberedLines(30, "alpha ") + "the Beta line\r\n" + NumberedLines(30, "gamma "));
    EXPECT_FALSE(MenuEnabled(IDM_NEXT));
    FindSeen seen;
    FindWith({Look(&seen), Type("Beta"), Key(pm::VK_ENTER, '\r')});
    ASSERT_TRUE(seen.up);
    EXPECT_EQ(seen.text, "");
    EXPECT_TRUE(seen.forward && !seen.backward);
    EXPECT_TRUE(seen.match && !seen.ignore);
    EXPECT_TRUE(seen.entryHasFocus) << "the first tab stop";
    EXPECT_EQ(seen.limit, 32);
    // Thirty lines come first, then the 4 characters of "the ".
    EXPECT_EQ(Match(), static_cast<int32_t>(NumberedLines(30, "alpha ").size()) + 4);
    EXPECT_EQ(g_document.matchLength, 4);
    EXPECT_TRUE(MenuEnabled(IDM_NEXT));
    EXPECT_TRUE(MenuEnabled(IDM_REVERSE));
    EXPECT_EQ(g_mainView.vPos, 30 - 5) << "the match's line is centred";
    EXPECT_EQ(pm::current_pointer(), pm::Pointer::Arrow);
    EXPECT_STREQ(g_findChoices.text, "Beta");
}

TEST_F(FindDialogTest, AFailedFindSaysCannotFindKeepsTheDialogAndItsEntries) {
    Load("some text\r\n");
    BoxSeen box;
    FindSeen after, reopened;
    pm::Hwnd dialog = pm::kNoWindow;
    // After the box closes the active window is the Find dialog again; its handle is kept here to
    // compare with the box's owner.
    FindWith({Type("beta", true, true), Key(pm::VK_ENTER, '\r'), Box(&box),
              [&dialog](pm::Hwnd w) { dialog = w; }, Look(&after), Key(pm::VK_ESC)});
    // The phrase is quoted as typed, although case is ignored.
    EXPECT_EQ(box.text, "Cannot find beta");
    EXPECT_EQ(box.owner, dialog) << "shown over the Find dialog";
    EXPECT_EQ(box.pointer, pm::Pointer::Arrow);
    EXPECT_TRUE(after.up) << "the dialog stays open";
    EXPECT_EQ(after.text, "beta");
    EXPECT_EQ(Match(), -1);
    EXPECT_FALSE(MenuEnabled(IDM_NEXT)) << "a failed Find enables nothing";
    // Enter had already stored the phrase and both choices, so the Esc that closed the dialog did
    // not take them back.
    FindWith({Look(&reopened), Key(pm::VK_ESC)});
    EXPECT_EQ(reopened.text, "beta");
    EXPECT_TRUE(reopened.backward && !reopened.forward);
    EXPECT_TRUE(reopened.ignore && !reopened.match);
}

TEST_F(FindDialogTest, CancelRemembersNothing) {
    Load("some text\r\n");
    FindSeen reopened;
    // The phrase does occur in the file, so the missing match shows that no search ran, and not
    // that one failed.
    FindWith({Type("text", true, true), Key(pm::VK_ESC)});
    FindWith({Look(&reopened), Key(pm::VK_ESC)});
    EXPECT_EQ(reopened.text, "");
    EXPECT_TRUE(reopened.forward && reopened.match);
    EXPECT_EQ(Match(), -1);
}

TEST_F(FindDialogTest, ThirtyTwoCharactersTypedSearchForTheFirst31) {
    // 26 letters and 6 digits fill the entry to its limit of 32; the search keeps one fewer.
    const std::string typed = "abcdefghijklmnopqrstuvwxyz012345";   // 32
    const std::string kept = typed.substr(0, 31);
    auto typeAll = [typed](pm::Hwnd) { pm::type_text(typed.c_str()); };
    Load("nothing of it\r\n");
    BoxSeen box;
    FindWith({typeAll, Key(pm::VK_ENTER, '\r'), Box(&box), Key(pm::VK_ESC)});
    EXPECT_STREQ(g_findChoices.text, kept.c_str());
    EXPECT_EQ(box.text, "Cannot find " + kept);
    // The file holds the 31 followed by another character: the 32nd typed was not searched for.
    Load("xx" + kept + "X\r\n");
    FindWith({typeAll, Key(pm::VK_ENTER, '\r')});
    // The match begins after "xx". With the 32nd character, '5', in the phrase it would have
    // failed on the 'X' in the file.
    EXPECT_EQ(Match(), 2);
}

TEST_F(FindDialogTest, IgnoringCaseFindsOtherCaseAndBackwardSearchesUp) {
    Load(NumberedLines(40, "row ") + "END\r\n");
    g_mainView.vPos = 30;   // last visible line 40, the END line
    FindWith({Type("end", true, true), Key(pm::VK_ENTER, '\r')});
    EXPECT_EQ(Match(), static_cast<int32_t>(NumberedLines(40, "row ").size()));
    // 0 is backward.
    EXPECT_EQ(g_search.direction, 0);
    EXPECT_STREQ(g_search.pattern, "END") << "held folded";
}

TEST_F(FindDialogTest, NextAndReverseBeforeAnyFindDoNothing) {
    Load("ab ab ab\r\n");
    const int16_t top = g_mainView.vPos;
    std::vector<ShownMessage> shown = CaptureMessages([this] {
        MainKey(pm::VK_F8);
        // Both keys are tried with the messages captured, so a box such as "No more to find" would
        // show up in the list.
        MainKey(pm::VK_F9);
    });
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(Match(), -1);
    EXPECT_EQ(g_mainView.vPos, top);
    // Called directly, as when the menu item would be chosen: still nothing.
    RepeatSearch(g_app.mainClient, IDM_NEXT);
    EXPECT_EQ(Match(), -1);
}

TEST_F(FindDialogTest, NextReverseAndNoMoreToFind) {
    Load("ab ab ab\r\n");
    FindWith({Type("ab"), Key(pm::VK_ENTER, '\r')});
    // The phrase stands at 0, 3 and 6, and the steps below walk it: forward 0, 3, 6, then nothing
    // more, back to 3, and back to 0.
    ASSERT_EQ(Match(), 0);
    MainKey(pm::VK_F8);
    EXPECT_EQ(Match(), 3);
    MainKey(pm::VK_F8);
    EXPECT_EQ(Match(), 6);
    BoxSeen box;
    MainKey(pm::VK_F8, {Box(&box)});
    EXPECT_EQ(box.text, "No more to find");
    EXPECT_EQ(box.owner, g_app.mainClient);
    EXPECT_EQ(box.pointer, pm::Pointer::Arrow) << "the box waits under the normal pointer";
    EXPECT_EQ(Match(), 6) << "the match stays";
    MainKey(pm::VK_F9);
    EXPECT_EQ(Match(), 3) << "Reverse searches backward from the match";
    MainKey(pm::VK_F8);
    // Reverse changed the direction of the search itself, and Next follows that direction instead
    // of always going forward.
    EXPECT_EQ(Match(), 0) << "and Next goes on backward";
    FindSeen seen;
    FindWith({Look(&seen), Key(pm::VK_ESC)});
    // The dialog's remembered choice is held apart from the direction the search now has.
    EXPECT_TRUE(seen.forward) << "Reverse leaves the dialog's direction";
}

TEST_F(FindDialogTest, AFailedFindAfterASuccessLeavesNextOnTheEarlierMatch) {
    Load("ab ab ab\r\n");
    FindWith({Type("ab"), Key(pm::VK_ENTER, '\r')});
    ASSERT_EQ(Match(), 0);
    BoxSeen box;
    // Backspace removes the remembered "ab", which is selected when the dialog opens.
    FindWith({Key(pm::VK_BACKSPACE), Type("zz"), Key(pm::VK_ENTER, '\r'), Box(&box),
              Key(pm::VK_ESC)});
    EXPECT_EQ(box.text, "Cannot find zz");
    EXPECT_EQ(Match(), 0);
    // Unlike a failed first Find, this one leaves Next enabled, as there is still a match to go on
    // from.
    EXPECT_TRUE(MenuEnabled(IDM_NEXT));
    // The engine holds "zz" now: Next repeats that from the earlier match.
    BoxSeen more;
    MainKey(pm::VK_F8, {Box(&more)});
    EXPECT_EQ(more.text, "No more to find");
    EXPECT_EQ(Match(), 0);
}

TEST_F(FindDialogTest, ALoadDisablesNextAndReverseAgain) {
    Load("ab ab\r\n");
    FindWith({Type("ab"), Key(pm::VK_ENTER, '\r')});
    ASSERT_TRUE(MenuEnabled(IDM_NEXT));
    // The same text again, so F8 would have something to find if the old search were still usable.
    Load("ab ab\r\n");
    EXPECT_FALSE(MenuEnabled(IDM_NEXT));
    EXPECT_FALSE(MenuEnabled(IDM_REVERSE));
    std::vector<ShownMessage> shown = CaptureMessages([this] { MainKey(pm::VK_F8); });
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(Match(), -1);
}

// The painter shows the match in the highlight colour behind inverted text.
TEST_F(FindDialogTest, TheFoundMatchIsPaintedHighlighted) {
    Load("plain words here\r\nmore plain\r\n");
    FindWith({Type("words"), Key(pm::VK_ENTER, '\r')});
    RunIdle();
    const int32_t lh = g_fontMetrics.lineHeight;
    // Window coordinates grow upward from the bottom, so the top pixel row is the height less one
    // and the next text row lies at top - lh.
    const int32_t top = g_mainView.clientHeight - 1;   // the first row's top pixel row
    int32_t x = g_fontMetrics.aveCharWidth;            // the left margin
    // Adding the width of each character before the match gives the x where its highlight begins.
    for (char c : std::string("plain ")) x += g_fontMetrics.widths[static_cast<uint8_t>(c)];
    auto pixel = [](int32_t px, int32_t py) {
        // The screen surface is addressed in desktop coordinates, so the client point is mapped
        // first.
        pm::Point p = pm::map_point(g_app.mainClient, pm::kDesktop, pm::Point{px, py});
        return pm::screen_surface().at(p.x, p.y);
    };
    EXPECT_EQ(pixel(x + 1, top), g_viewColours.highlight) << "behind the match";
    EXPECT_EQ(pixel(x - 2, top), g_viewColours.background) << "before the match";
    EXPECT_EQ(pixel(x + 1, top - lh), g_viewColours.background) << "the next row has none";
}

}  // namespace
