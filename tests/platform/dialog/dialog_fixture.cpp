/*
 * Runs modal dialogs under the control of a test. Run loads a list of steps and blocks in
 * pm::run_dialog; whenever the queue is idle, the idle handler takes the next step and hands it
 * the innermost dialog. The dialog procedure records each message it gets and keeps the stack of
 * running dialogs, pushing at InitDialog and erasing at Destroy. All of this meets in g_script,
 * which SetUp resets and TearDown clears, so a step has to end the dialog before Run can return.
 */
#include "tests/platform/dialog/dialog_fixture.h"

#include <deque>

#include "platform/controls/controls.h"
#include "platform/display/headless.h"
#include "platform/frame/frame.h"

namespace dlgtest {

namespace {

using pm::ControlKind;
constexpr uint32_t kV = pm::kStyleVisible;
constexpr uint32_t kG = pm::kStyleGroup;
constexpr uint32_t kT = pm::kStyleTabStop;

// The order of the rows matters: Tab follows it, a group runs from one kG row to the next, and a
// label's mnemonic leads to the control after it. kBackward has neither kG nor kT, which puts it
// in kForward's group and leaves it out of the Tab order.
const pm::DialogItem kTestItems[] = {
    {kTitle, ControlKind::StaticText, "Test", 0, 112, 200, 8, kV | kG | pm::kStaticCentre},
    {-1, ControlKind::StaticText, "~Name:", 4, 100, 40, 8, kV | kG | pm::kStaticMnemonic},
    {kName, ControlKind::EntryField, "", 55, 100, 100, 8,
     kV | kG | kT | pm::kEntryAutoScroll | pm::kEntryMargin},
    {-1, ControlKind::StaticText, "~Direction", 4, 80, 40, 8, kV | kG},   // no mnemonic
    {kForward, ControlKind::AutoRadioButton, "~Forward", 10, 66, 50, 12, kV | kG | kT},
    {kBackward, ControlKind::AutoRadioButton, "Backward", 70, 66, 50, 12, kV},
    {kBold, ControlKind::AutoCheckBox, "~Bold", 10, 50, 40, 10, kV | kG | kT},
    {kItalic, ControlKind::CheckBox, "Italic", 60, 50, 40, 10, kV | kG | kT},
    {-1, ControlKind::GroupBox, "Box", 5, 22, 100, 24, kV | kG},
    {kList, ControlKind::ListBox, nullptr, 120, 20, 70, 40, kV | kG | kT},
    {1, ControlKind::PushButton, "OK", 10, 4, 38, 12, kV | kG | kT | pm::kButtonDefault},
    {2, ControlKind::PushButton, "Cancel", 60, 4, 38, 12, kV | kG | kT},
};
const pm::DialogTemplate kTestTemplate{10, 10, 200, 120, pm::kFrameDlgBorder, kTestItems,
                                       sizeof kTestItems / sizeof kTestItems[0]};

const pm::DialogItem kSmallItems[] = {
    {kIcon, ControlKind::StaticIcon, "#1", 65, 45, 21, 22, kV},
    {kText, ControlKind::StaticText, "", 4, 31, 146, 8, kV | kG | pm::kStaticCentre},
    {1, ControlKind::PushButton, "OK", 59, 4, 38, 12, kV | kG | kT | pm::kButtonDefault},
};
const pm::DialogTemplate kSmallTemplate{83, 21, 150, 75, pm::kFrameDlgBorder, kSmallItems,
                                        sizeof kSmallItems / sizeof kSmallItems[0]};

// One test at a time: the fixture's state for the dialog procedure and the idle handler.
struct Script {
    std::deque<std::function<void(pm::Hwnd)>> steps;   // what is left to do
    std::vector<pm::Hwnd> running;                     // dialogs running, innermost last
    std::vector<Seen> seen;                            // what the procedure got
    // Points to the fixture's behaviour_ from SetUp to TearDown and is null otherwise. The dialog
    // procedure reads through it unchecked, so the dialogs can run only in between.
    Behaviour* behaviour = nullptr;
};
Script g_script;

pm::Result test_dialog_proc(pm::Hwnd dialog, pm::MsgId msg, pm::Param p1, pm::Param p2) {
    g_script.seen.push_back(Seen{dialog, msg, p1, p2});
    const Behaviour& b = *g_script.behaviour;
    if (msg == pm::Msg::InitDialog) {
        g_script.running.push_back(dialog);
        // The behaviour applies to the main test dialog. A nested small dialog shares this
        // procedure but must not look for a control it does not have.
        if (b.focus_id != 0 && pm::window_id(dialog) == kTestDialog) {
            pm::set_focus(pm::dialog_item(dialog, b.focus_id));
        }
        return pm::window_id(dialog) == kTestDialog ? b.init_result : 0;
    }
    if (msg == pm::Msg::Destroy) {
        // Erases by handle and not from the back, so the stack stays right even if a dialog that
        // is not the innermost is destroyed first.
        std::erase(g_script.running, dialog);
        return 0;
    }
    if (msg == pm::Msg::Command && b.nest_on_command != 0 &&
        pm::param_low(p1) == b.nest_on_command && pm::window_id(dialog) == kTestDialog) {
        // Blocks until the small dialog ends, while the remaining steps go to that one. Returning
        // 0 afterwards keeps the command from the default procedure, which would end the outer
        // dialog.
        pm::run_dialog(pm::kDesktop, dialog, test_dialog_proc, kSmallDialog, nullptr);
        return 0;
    }
    return pm::default_dialog_proc(dialog, msg, p1, p2);
}

bool run_next_step(void*) {
    if (g_script.steps.empty()) return false;
    // Copied and removed before it runs: a step may open a nested dialog whose idle time calls
    // this function again, and that call must find the following step, not this one.
    auto step = g_script.steps.front();
    g_script.steps.pop_front();
    step(CurrentDialog());
    return true;
}

}  // namespace

pm::Hwnd CurrentDialog() {
    return g_script.running.empty() ? pm::kNoWindow : g_script.running.back();
}

pm::Hwnd Item(pm::Hwnd dialog, int32_t id) { return pm::dialog_item(dialog, id); }

void DialogTest::SetUp() {
    ctltest::ControlsTest::SetUp();
    g_script = Script{};
    // Has to follow the reset above, which sets the pointer to null.
    g_script.behaviour = &behaviour_;
    pm::register_dialog(kTestDialog, &kTestTemplate);
    pm::register_dialog(kSmallDialog, &kSmallTemplate);
    pm::set_idle_handler(run_next_step, nullptr);
}

void DialogTest::TearDown() {
    pm::set_idle_handler(nullptr, nullptr);
    // Checked before the script is cleared. Steps left over would mean that their expectations
    // were never tested.
    EXPECT_TRUE(g_script.steps.empty()) << "the dialog ended before every step ran";
    g_script = Script{};
    ctltest::ControlsTest::TearDown();
}

pm::Result DialogTest::Run(int32_t template_id, std::vector<std::function<void(pm::Hwnd)>> steps,
                           pm::Hwnd owner, void* param) {
    // Replaces the steps but leaves the recorded messages, so after several runs in one test
    // SeenOf covers all of them.
    g_script.steps.assign(steps.begin(), steps.end());
    if (owner == pm::kNoWindow) owner = owner_;
    return pm::run_dialog(pm::kDesktop, owner, test_dialog_proc, template_id, param);
}

std::vector<Seen> DialogTest::SeenOf(pm::MsgId msg) const {
    std::vector<Seen> out;
    for (const Seen& s : g_script.seen) {
        if (s.msg == msg) out.push_back(s);
    }
    return out;
}

}  // namespace dlgtest
