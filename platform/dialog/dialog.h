// Dialogs: templates in dialog units, registered by id, run modally with their own message loop,
// and the default dialog behaviour (keyboard movement between the controls, the default and
// cancel buttons, mnemonics).
//
// Dialog units: a quarter of the system font's average character width across and an eighth of
// its line pitch (max_baseline_ext) up. A template value converts as
//     pixels across = units * average width / 4,   pixels up = units * pitch / 8,
// each dropping the fraction (toward zero). Positions and sizes convert separately, so a control
// and its neighbour may meet a pixel apart or overlap by one, as they did on the old system.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/base/types.h"
#include "platform/window/messages.h"
#include "platform/window/window.h"

namespace pm {

inline constexpr const char* kDialogClass = "#dialog";

// ---- templates ------------------------------------------------------------------------------

// The kinds of control a template can hold; each is a class of controls.h with its kind bits.
enum class ControlKind : uint8_t {
    StaticText,       // kStaticClass, text (kStaticLeft/Centre/Right, kStaticWordBreak,
                      // kStaticMnemonic for a label whose "~" marks its mnemonic)
    StaticIcon,       // kStaticClass, icon; text "#N" names icon resource N
    GroupBox,         // kStaticClass, group box (kStaticMnemonic as for a static text)
    PushButton,       // kButtonClass (kButtonDefault)
    CheckBox,         // kButtonClass, the owner checks it
    AutoCheckBox,     // kButtonClass, toggles itself
    RadioButton,      // kButtonClass, the owner checks it
    AutoRadioButton,  // kButtonClass, checks itself and unchecks its group
    EntryField,       // kEntryFieldClass (kEntryAutoScroll, kEntryMargin)
    ListBox,          // kListBoxClass
};

// One control. Positions count from the dialog's lower-left corner (its border included).
struct DialogItem {
    int32_t id;            // -1 for controls nobody asks for
    ControlKind kind;
    const char* text;      // code page 850; null or "" for none
    int16_t x, y;          // dialog units
    int16_t width, height; // dialog units
    // kStyleVisible, kStyleGroup, kStyleTabStop, kStyleDisabled and the class bits of the kind
    // (controls.h). A control without kStyleVisible is created hidden.
    uint32_t style;
};

struct DialogTemplate {
    int16_t x, y;             // the dialog's place on its parent, dialog units
    int16_t width, height;    // dialog units, border included
    uint32_t frame_flags;     // kFrameDlgBorder or kFrameBorder (frame.h), or 0; no title bar
    const DialogItem* items;  // in keyboard order
    size_t count;
};

// The program registers its templates at start-up; the data must outlive the run.
void register_dialog(int32_t id, const DialogTemplate* dialog);
const DialogTemplate* find_dialog(int32_t id);

// The conversion, from the system font.
int32_t dialog_x_to_pixels(int32_t units);
int32_t dialog_y_to_pixels(int32_t units);
// The width of the dialog border in pixels.
inline constexpr int32_t kDialogBorderWidth = 3;

// ---- running a dialog -----------------------------------------------------------------------

// Result of run_dialog when the template is unknown or the dialog cannot be made.
inline constexpr Result kDialogError = -1;

// Creates the dialog from template template_id as a child of parent (the desktop), owned by
// owner, with dialog_proc as its procedure, and runs it until dismiss_dialog ends it:
//   1. The dialog and its controls are made, hidden. The procedure gets Msg::InitDialog with
//      p1 = the first tab stop and p2 = create_param.
//   2. The owner and its top-level window are disabled, the dialog is shown and activated.
//      The focus: when the procedure returned nonzero it has placed the focus itself; when it
//      returned 0 the control it gave the focus to during InitDialog keeps it, else the first
//      tab stop gets it. With 0 an entry field that receives the focus has its text selected.
//   3. A message loop of its own dispatches every message for every window (paint, size and
//      timer messages go on) until the dialog is dismissed.
//   4. The owner is enabled again, the dialog destroyed, and the window that had the focus
//      before (or the owner) is active again.
// Returns the result given to dismiss_dialog. A quit message ends every modal loop (the quit is
// left for the program's own loop); the dialog then returns 0. Dialogs nest.
Result run_dialog(Hwnd parent, Hwnd owner, WindowProc dialog_proc, int32_t template_id,
                  void* create_param);
// Ends the dialog's loop with result; the dialog hides at once. False for a window that is not
// a running dialog.
bool dismiss_dialog(Hwnd dialog, Result result);

// What a dialog procedure hands on for the messages it does not handle:
//   Msg::Char: Tab / Shift+Tab go to the next / previous tab stop (wrapping, skipping hidden and
//     disabled controls; into a group of radio buttons at the checked one); the arrow keys move
//     within the group (wrapping) and choose automatic radio buttons; Enter presses the push
//     button that has the focus, else the first default button; Esc sends Msg::Command 2;
//     a letter (with Alt, or when the focus control takes no characters) presses the button
//     whose text has it as mnemonic, or moves to the control after a static text that has it
//     (only a static with kStaticMnemonic has one).
//   Msg::Command: dismisses the dialog with the command id as result.
//   Msg::Close: sends Msg::Command 2.
//   Msg::Paint: the dialog face and its border; Msg::SysColorChange repaints it and its controls.
//   Everything else: 0.
Result default_dialog_proc(Hwnd dialog, MsgId msg, Param p1, Param p2);

// Ids of the commands that Enter and Esc bring.
inline constexpr uint16_t kDialogOk = 1;
inline constexpr uint16_t kDialogCancel = 2;

// ---- controls of a dialog -------------------------------------------------------------------

Hwnd dialog_item(Hwnd dialog, int32_t id);
bool set_dialog_item_text(Hwnd dialog, int32_t id, const char* text);
// Copies at most size-1 characters and terminates; returns the length copied (0 for no item).
size_t query_dialog_item_text(Hwnd dialog, int32_t id, char* out, size_t size);
// 0 when there is no such item.
Result send_dialog_item_message(Hwnd dialog, int32_t id, MsgId msg, Param p1 = 0, Param p2 = 0);
// Check boxes and radio buttons.
bool check_dialog_button(Hwnd dialog, int32_t id, bool checked);
bool dialog_button_checked(Hwnd dialog, int32_t id);

// The dialog's controls in keyboard order (its children, first made first).
// The next control from `from` (none: the first) that Tab moves to; backward for Shift+Tab.
Hwnd next_tab_item(Hwnd dialog, Hwnd from, bool backward);
// The next control within from's group (wrapping) that the arrow keys move to.
Hwnd next_group_item(Hwnd dialog, Hwnd from, bool backward);

}  // namespace pm
