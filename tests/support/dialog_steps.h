// Driving a modal dialog in-process: each time the queue goes idle while it is up, the next step
// runs on the window that is active then (the dialog, or a message box over it).
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/base/types.h"

namespace pm {
struct Icon;
}

using DialogStep = std::function<void(pm::Hwnd active)>;

struct StepsRun {
    size_t stepsLeft = 0;    // steps that never ran: the dialog closed before them
    bool ranOut = false;     // the queue went idle with no step left (a dialog left open)
};

// Runs action, which opens a modal dialog, with the steps; returns when action returns.
StepsRun RunDialogSteps(const std::function<void()>& action, std::vector<DialogStep> steps);

// The text of a control of a dialog (up to 299 characters).
std::string ItemText(pm::Hwnd dialog, int32_t id);
// Presses a push button, check box or radio button of the dialog as a click would.
void ClickItem(pm::Hwnd dialog, int32_t id);
// True when the window is one of the message box's two dialogs.
bool IsMessageBox(pm::Hwnd window);
// The picture a message box shows.
const pm::Icon* MessageIcon(pm::Hwnd box);
