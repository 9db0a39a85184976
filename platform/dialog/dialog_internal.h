// What the dialog manager's files share. Not for the program.
#pragma once
#include <cstdint>

#include "platform/base/types.h"
#include "platform/dialog/classes.h"
#include "platform/dialog/dialog.h"

namespace pm {

// One running dialog; owned by run_dialog, which lives as long as the dialog does.
struct DialogState {
    WindowProc proc = nullptr;        // the dialog procedure
    uint32_t frame_flags = 0;         // the template's border
    Result result = 0;                // given to dismiss_dialog
    bool dismissed = false;           // dismiss_dialog was called: the loop ends
    Hwnd last_focus = kNoWindow;      // the control that last had the focus
};

DialogState* dialog_state(Hwnd dialog);

// Makes the dialog and its controls, hidden; kNoWindow when any of it cannot be made.
Hwnd build_dialog(Hwnd parent, Hwnd owner, int32_t id, const DialogTemplate& dialog,
                  DialogState* state);

// The keyboard part of the default dialog behaviour (Msg::Char); 1 when the key was used.
Result dialog_key(Hwnd dialog, Param p1, Param p2);
// Gives the control the focus as the dialog does: an entry field gets its text selected.
void focus_dialog_item(Hwnd dialog, Hwnd item);
// The dialog's child that holds `window` (the window itself, or an ancestor), else kNoWindow.
Hwnd dialog_child_of(Hwnd dialog, Hwnd window);
// Can the control take the focus: visible, enabled, not a static.
bool takes_focus(Hwnd item);

}  // namespace pm
