// The dialog window: its face and border, the default dialog procedure, and the helpers that
// reach a dialog's controls by id.
#include "platform/controls/controls.h"
#include "platform/dialog/dialog_internal.h"
#include "platform/frame/frame.h"
#include "platform/gpi/gpi.h"

namespace pm {

namespace {

void paint_border(Hwnd dialog, Ps ps, uint32_t flags) {
    Rect r = client_rect(dialog);
    Rgb outline = system_colour(SysColour::FrameBorder);
    if (flags & kFrameDlgBorder) {
        Rgb band = active_window() == dialog ? system_colour(SysColour::ActiveBorder)
                                             : system_colour(SysColour::InactiveBorder);
        gpi_frame_rect(ps, r, outline);
        // With a border width of 3 this runs once, for i = 1: a one-pixel band between the
        // outlines at insets 0 and 2.
        for (int32_t i = 1; i < kDialogBorderWidth - 1; ++i) {
            gpi_frame_rect(ps, Rect{r.left + i, r.bottom + i, r.right - i, r.top - i}, band);
        }
        int32_t i = kDialogBorderWidth - 1;
        gpi_frame_rect(ps, Rect{r.left + i, r.bottom + i, r.right - i, r.top - i}, outline);
    } else if (flags & kFrameBorder) {
        gpi_frame_rect(ps, r, outline);
    }
}

void paint_dialog(Hwnd dialog) {
    Rect update;
    Ps ps = begin_paint(dialog, &update);
    if (!ps) return;
    gpi_set_rgb_mode(ps);
    gpi_fill_rect(ps, client_rect(dialog), system_colour(SysColour::DialogBackground));
    const DialogState* s = dialog_state(dialog);
    // A dialog without state still gets the full dialog border.
    paint_border(dialog, ps, s ? s->frame_flags : kFrameDlgBorder);
    end_paint(ps);
}

// The dialog itself got the focus (it was activated, or clicked on its face): hand it to the
// control that had it last, or to the first tab stop.
void pass_focus_on(Hwnd dialog) {
    DialogState* s = dialog_state(dialog);
    Hwnd target = s ? s->last_focus : kNoWindow;
    // The remembered control may since have been destroyed, hidden or disabled, so it is checked
    // again before use. If no tab stop is found either, the focus stays on the dialog itself.
    if (target == kNoWindow || parent_of(target) != dialog || !takes_focus(target)) {
        target = next_tab_item(dialog, kNoWindow, false);
    }
    if (target != kNoWindow) set_focus(target);
}

// Sent as a command rather than dismissing directly, so that the dialog's own procedure sees it
// first and can refuse. If it hands the command on, default_dialog_proc ends the dialog with
// result 2.
void send_cancel(Hwnd dialog) {
    send(dialog, Msg::Command, make_param(kDialogCancel, 0),
         make_param(static_cast<uint16_t>(CommandSource::Other), 0));
}

}  // namespace

// The window data holds a plain pointer to the DialogState that run_dialog keeps on its stack. It
// is null before Msg::Create and after Msg::Destroy, so callers must test it. The cast is
// unchecked: ask only for windows of the dialog class.
DialogState* dialog_state(Hwnd dialog) {
    return static_cast<DialogState*>(window_data(dialog));
}

Result dialog_window_proc(Hwnd window, MsgId msg, Param p1, Param p2) {
    if (msg == Msg::Create) {
        // Stored before any other message is routed, since the routing below depends on it. The
        // dialog procedure itself does not receive Msg::Create.
        set_window_data(window, param_ptr<DialogState>(p1));
        return 0;
    }
    DialogState* s = dialog_state(window);
    Result r =
        s && s->proc ? s->proc(window, msg, p1, p2) : default_dialog_proc(window, msg, p1, p2);
    // Cleared only after the procedure has run, so that its Msg::Destroy handling can still reach
    // the state.
    if (msg == Msg::Destroy) set_window_data(window, nullptr);
    return r;
}

Result default_dialog_proc(Hwnd dialog, MsgId msg, Param p1, Param p2) {
    switch (msg) {
    case Msg::Paint: paint_dialog(dialog); return 0;
    case Msg::Char: return dialog_key(dialog, p1, p2);
    case Msg::Command: dismiss_dialog(dialog, param_low(p1)); return 0;
    case Msg::Close: send_cancel(dialog); return 0;
    // The border's band colour depends on whether the dialog is active, and is chosen anew at each
    // paint.
    case Msg::Activate: invalidate(dialog, nullptr, false); return 0;
    case Msg::SysColorChange: invalidate(dialog, nullptr, true); return 0;
    case Msg::SetFocus:
        // The focus is passed on only while the dialog itself still holds it, so a control that
        // has received it in the meantime keeps it.
        if (p2 != 0 && focus_window() == dialog) pass_focus_on(dialog);
        return 0;
    case Msg::InitDialog: return 0;
    default: return default_window_proc(dialog, msg, p1, p2);
    }
}

Hwnd dialog_item(Hwnd dialog, int32_t id) { return child_by_id(dialog, id); }

bool set_dialog_item_text(Hwnd dialog, int32_t id, const char* text) {
    Hwnd item = dialog_item(dialog, id);
    return item != kNoWindow && set_window_text(item, text);
}

size_t query_dialog_item_text(Hwnd dialog, int32_t id, char* out, size_t size) {
    if (!out || size == 0) return 0;
    // Terminated before the lookup, so a missing item leaves an empty string and not old buffer
    // contents.
    out[0] = 0;
    Hwnd item = dialog_item(dialog, id);
    return item != kNoWindow ? window_text(item, out, size) : 0;
}

Result send_dialog_item_message(Hwnd dialog, int32_t id, MsgId msg, Param p1, Param p2) {
    Hwnd item = dialog_item(dialog, id);
    return item != kNoWindow ? send(item, msg, p1, p2) : 0;
}

bool check_dialog_button(Hwnd dialog, int32_t id, bool checked) {
    return send_dialog_item_message(dialog, id, ButtonMsg::SetCheck, checked ? 1 : 0) != 0;
}

bool dialog_button_checked(Hwnd dialog, int32_t id) {
    // A missing item reads as unchecked, because the send helper returns 0 for it.
    return send_dialog_item_message(dialog, id, ButtonMsg::QueryCheck) != 0;
}

}  // namespace pm
