// The keyboard in a dialog: Tab and the arrow keys move the focus, Enter presses the default
// button, Esc cancels, mnemonic letters press buttons or reach the control after a label.
#include <vector>

#include "platform/base/cp850.h"
#include "platform/controls/control_draw.h"
#include "platform/controls/controls.h"
#include "platform/dialog/dialog_internal.h"

namespace pm {

namespace {

Result dialog_code(Hwnd item) { return send(item, Msg::QueryDialogCode); }

size_t index_in(const std::vector<Hwnd>& list, Hwnd item) {
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i] == item) return i;
    }
    return list.size();
}

// The first item after `from` that accept() takes, wrapping round to `from` itself last. When
// `from` is not in the list, the first one from the near end (the last one going backward).
template <typename Accept>
Hwnd step_through(const std::vector<Hwnd>& list, Hwnd from, bool backward, Accept accept) {
    size_t n = list.size();
    size_t at = index_in(list, from);
    if (at == n) {
        for (size_t k = 0; k < n; ++k) {
            size_t i = backward ? n - 1 - k : k;
            if (accept(list[i])) return list[i];
        }
        return kNoWindow;
    }
    for (size_t k = 1; k <= n; ++k) {
        size_t i = backward ? (at + n - k) % n : (at + k) % n;
        if (accept(list[i])) return list[i];
    }
    return kNoWindow;
}

// Tabbing into a group of radio buttons lands on its checked one.
Hwnd checked_radio_of_group(Hwnd item) {
    if (!(dialog_code(item) & kDlgRadioButton)) return item;
    for (Hwnd member : group_members(item)) {
        if ((dialog_code(member) & kDlgRadioButton) && takes_focus(member) &&
            send(member, ButtonMsg::QueryCheck) != 0) {
            return member;
        }
    }
    return item;
}

void move_by_tab(Hwnd dialog, Hwnd item, bool backward) {
    Hwnd next = next_tab_item(dialog, item, backward);
    if (next == kNoWindow) return;
    focus_dialog_item(dialog, checked_radio_of_group(next));
}

// Arrows move within the group; an automatic radio button reached so is chosen.
void move_in_group(Hwnd dialog, Hwnd item, bool backward) {
    Hwnd next = next_group_item(dialog, item, backward);
    if (next == kNoWindow || next == item) return;
    focus_dialog_item(dialog, next);
    if (is_button_kind(next, kButtonAutoRadio)) send(next, ButtonMsg::Click);
}

Hwnd first_default_button(Hwnd dialog) {
    for (Hwnd child : children_of(dialog)) {
        if ((dialog_code(child) & kDlgDefaultButton) && takes_focus(child)) return child;
    }
    return kNoWindow;
}

void press_enter(Hwnd dialog, Hwnd item) {
    Hwnd button = item != kNoWindow && (dialog_code(item) & kDlgPushButton)
                      ? item
                      : first_default_button(dialog);
    if (button != kNoWindow) send(button, ButtonMsg::Click);
}

void press_escape(Hwnd dialog) {
    send(dialog, Msg::Command, make_param(kDialogCancel, 0),
         make_param(static_cast<uint16_t>(CommandSource::Other), 0));
}

// The control a mnemonic reaches: a button itself, or the control after a static label.
bool use_mnemonic(Hwnd dialog, Hwnd item, uint8_t character) {
    uint8_t want = cp850_fold(character);
    std::vector<Hwnd> items = children_of(dialog);
    auto has_it = [&](Hwnd w) {
        return is_visible(w) && is_enabled(w) && control_mnemonic(w) == want;
    };
    Hwnd hit = step_through(items, item, false, has_it);
    if (hit == kNoWindow) return false;
    if (dialog_code(hit) & kDlgStatic) {
        Hwnd next = step_through(items, hit, false, [](Hwnd w) { return takes_focus(w); });
        if (next != kNoWindow) focus_dialog_item(dialog, next);
        return true;
    }
    focus_dialog_item(dialog, hit);
    send(hit, ButtonMsg::Click);
    return true;
}

bool virtual_key(Hwnd dialog, Hwnd item, const KeyInput& k) {
    switch (k.vkey) {
    case VK_TAB: move_by_tab(dialog, item, k.shift()); return true;
    case VK_BACKTAB: move_by_tab(dialog, item, true); return true;
    case VK_LEFT:
    case VK_UP: move_in_group(dialog, item, true); return true;
    case VK_RIGHT:
    case VK_DOWN: move_in_group(dialog, item, false); return true;
    case VK_NEWLINE:
    case VK_ENTER: press_enter(dialog, item); return true;
    case VK_ESC: press_escape(dialog); return true;
    default: return false;
    }
}

}  // namespace

bool takes_focus(Hwnd item) {
    return item != kNoWindow && is_visible(item) && is_enabled(item) &&
           !(dialog_code(item) & kDlgStatic);
}

Hwnd dialog_child_of(Hwnd dialog, Hwnd window) {
    while (window != kNoWindow && window != kDesktop) {
        Hwnd parent = parent_of(window);
        if (parent == dialog) return window;
        window = parent;
    }
    return kNoWindow;
}

Hwnd next_tab_item(Hwnd dialog, Hwnd from, bool backward) {
    return step_through(children_of(dialog), from, backward,
                        [](Hwnd w) { return (style_of(w) & kStyleTabStop) && takes_focus(w); });
}

Hwnd next_group_item(Hwnd dialog, Hwnd from, bool backward) {
    if (from == kNoWindow || parent_of(from) != dialog) return kNoWindow;
    return step_through(group_members(from), from, backward,
                        [](Hwnd w) { return takes_focus(w); });
}

void focus_dialog_item(Hwnd dialog, Hwnd item) {
    (void)dialog;
    if (item == kNoWindow) return;
    set_focus(item);
    if (dialog_code(item) & kDlgEntryField) {
        send(item, EntryMsg::SetSelection, make_param(0, 0xFFFF));
    }
}

Result dialog_key(Hwnd dialog, Param p1, Param p2) {
    KeyInput k = key_input(p1, p2);
    if (k.up()) return 0;
    Hwnd item = dialog_child_of(dialog, focus_window());
    if (k.virtual_key() && virtual_key(dialog, item, k)) return 1;
    if (!k.has_char() || k.character <= ' ') return 0;
    bool alt = (k.flags & kKeyAlt) != 0;
    if (!alt && item != kNoWindow && (dialog_code(item) & kDlgWantsChars)) return 0;
    return use_mnemonic(dialog, item, k.character) ? 1 : 0;
}

}  // namespace pm
