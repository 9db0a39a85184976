// Running a dialog modally: its owner disabled, a message loop of its own, the focus given back
// afterwards.
#include <cstring>

#include "platform/dialog/dialog_internal.h"
#include "platform/window/internal.h"

namespace pm {

namespace {

// The windows a modal dialog disabled, to enable them again (only those it disabled).
struct OwnerLock {
    Hwnd owner = kNoWindow;        // the owner itself
    bool owner_disabled = false;
    Hwnd top = kNoWindow;          // the owner's top-level window, when that is another window
    bool top_disabled = false;
};

// The owner's top-level window is disabled too, so that nothing inside it (a frame's menu bar,
// its accelerators) takes input while the dialog runs.
OwnerLock lock_owner(Hwnd owner) {
    OwnerLock lock;
    if (owner == kNoWindow || owner == kDesktop || !is_window(owner)) return lock;
    lock.owner = owner;
    if (is_enabled(owner)) {
        enable_window(owner, false);
        lock.owner_disabled = true;
    }
    Hwnd top = top_level_of(owner);
    if (top != kNoWindow && top != owner && is_enabled(top)) {
        lock.top = top;
        enable_window(top, false);
        lock.top_disabled = true;
    }
    return lock;
}

void unlock_owner(const OwnerLock& lock) {
    if (lock.top_disabled && is_window(lock.top)) enable_window(lock.top, true);
    if (lock.owner_disabled && is_window(lock.owner)) enable_window(lock.owner, true);
}

bool is_dialog(Hwnd window) {
    return is_window(window) && std::strcmp(class_of(window), kDialogClass) == 0 &&
           dialog_state(window) != nullptr;
}

// After InitDialog: nonzero means the procedure placed the focus; with 0 the control it gave the
// focus to keeps it, else the first tab stop gets it, as the dialog gives focus (an entry
// field's text selected). The focus never stays outside the dialog, where keys would be lost.
void place_first_focus(Hwnd dialog, Result init_result, Hwnd chosen) {
    Hwnd inside = dialog_child_of(dialog, focus_window());
    if (init_result != 0 && inside != kNoWindow) {
        set_focus(focus_window());   // activates the dialog, now that it shows
        return;
    }
    Hwnd target = init_result == 0 && chosen != kNoWindow && takes_focus(chosen)
                      ? chosen
                      : next_tab_item(dialog, kNoWindow, false);
    if (target == kNoWindow) {
        set_focus(dialog);
        return;
    }
    focus_dialog_item(dialog, target);
}

void remember_focus(Hwnd dialog, DialogState* state) {
    Hwnd item = dialog_child_of(dialog, focus_window());
    if (item != kNoWindow) state->last_focus = item;
}

void run_loop(Hwnd dialog, DialogState* state) {
    enter_modal(dialog);
    QueuedMsg msg;
    while (!state->dismissed && is_window(dialog)) {
        if (!get_message(&msg)) break;   // a quit message: it stays for the outer loops
        dispatch(msg);
        if (is_window(dialog)) remember_focus(dialog, state);
    }
    leave_modal();
}

// The focus goes back where it was before the dialog, when that window is still there and can
// take it; otherwise the owner's top-level window is activated.
void restore_focus(Hwnd before, Hwnd owner) {
    Hwnd owner_top = top_level_of(owner);
    if (is_window(before) && is_visible(before) && is_enabled(before) &&
        (owner_top == kNoWindow || top_level_of(before) == owner_top)) {
        set_focus(before);
        return;
    }
    if (owner_top != kNoWindow && is_visible(owner_top)) set_active_window(owner_top);
}

}  // namespace

Result run_dialog(Hwnd parent, Hwnd owner, WindowProc dialog_proc, int32_t template_id,
                  void* create_param) {
    const DialogTemplate* dialog = find_dialog(template_id);
    if (!dialog) return kDialogError;
    if (parent == kNoWindow) parent = kDesktop;
    Hwnd focus_before = focus_window();
    DialogState state;
    state.proc = dialog_proc;
    state.frame_flags = dialog->frame_flags;
    Hwnd window = build_dialog(parent, owner, template_id, *dialog, &state);
    if (window == kNoWindow) return kDialogError;

    Result init = send(window, Msg::InitDialog,
                       static_cast<Param>(next_tab_item(window, kNoWindow, false)),
                       ptr_param(create_param));
    Hwnd chosen = dialog_child_of(window, focus_window());
    OwnerLock lock = lock_owner(owner);
    if (!state.dismissed && is_window(window)) {
        show_window(window, true);
        place_first_focus(window, init, chosen);
        run_loop(window, &state);
    }
    unlock_owner(lock);
    if (is_window(window)) destroy_window(window);
    restore_focus(focus_before, owner);
    return state.dismissed ? state.result : 0;
}

bool dismiss_dialog(Hwnd dialog, Result result) {
    if (!is_dialog(dialog)) return false;
    DialogState* state = dialog_state(dialog);
    state->result = result;
    state->dismissed = true;
    show_window(dialog, false);
    return true;
}

}  // namespace pm
