/*
 * Drives a modal dialog by hanging a queue of steps on the platform's idle handler. The action
 * passed in blocks inside the dialog's own loop, so the steps reach the dialog through
 * RunNextStep, one for each idle call, on whatever window is active then. The other functions are
 * helpers for such steps.
 */
#include "tests/support/dialog_steps.h"

#include <deque>

#include "core/message_box.h"
#include "platform/automation/input.h"
#include "platform/controls/controls.h"
#include "platform/dialog/dialog.h"
#include "platform/window/resources.h"
#include "platform/window/window.h"
#include "resources/ids.h"

namespace {

struct StepsContext {
    std::deque<DialogStep> steps;
    bool ranOut = false;
};

bool RunNextStep(void* context) {
    auto* c = static_cast<StepsContext*>(context);
    if (c->steps.empty()) {
        c->ranOut = true;   // the platform then closes the main frame, which ends every loop
        return false;
    }
    // Taken off the queue before it runs: if the step itself enters a nested loop, that loop's
    // idle call finds the following step, not this one again.
    DialogStep step = c->steps.front();
    c->steps.pop_front();
    step(pm::active_window());
    return true;
}

}  // namespace

StepsRun RunDialogSteps(const std::function<void()>& action, std::vector<DialogStep> steps) {
    StepsContext context;
    for (DialogStep& s : steps) context.steps.push_back(s);
    pm::set_idle_handler(RunNextStep, &context);
    action();
    // The handler holds a pointer to the local context, so it must go before this function
    // returns.
    pm::set_idle_handler(nullptr, nullptr);
    return StepsRun{context.steps.size(), context.ranOut};
}

std::string ItemText(pm::Hwnd dialog, int32_t id) {
    char text[300] = "";
    pm::query_dialog_item_text(dialog, id, text, sizeof text);
    return text;
}

void ClickItem(pm::Hwnd dialog, int32_t id) {
    pm::send_dialog_item_message(dialog, id, pm::ButtonMsg::Click);
}

bool IsMessageBox(pm::Hwnd window) {
    int32_t id = pm::window_id(window);
    return id == IDD_MESSAGESHORT || id == IDD_MESSAGELONG;
}

const pm::Icon* MessageIcon(pm::Hwnd box) {
    return pm::param_ptr<const pm::Icon>(
        pm::send_dialog_item_message(box, IDC_MESSAGEICON, pm::StaticMsg::QueryIcon));
}
