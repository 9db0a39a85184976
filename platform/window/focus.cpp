// The keyboard focus, the active top-level window and the mouse capture.
//
// Order of the messages when the focus moves to another top-level window: Msg::SetFocus (p2 0) to
// the window losing it, Msg::Activate (0) to the old top-level window, Msg::Activate
// (make_param(1, 1)) to the new one, Msg::SetFocus (p2 1) to the window gaining it.
#include <algorithm>
#include <cstddef>

#include "platform/window/state.h"

namespace pm {

namespace {

bool inside(Hwnd window, Hwnd top_level) {
    return window != kNoWindow && top_level_of(window) == top_level;
}

bool owned_by_group(Hwnd window, const std::vector<Hwnd>& group) {
    Hwnd owner_top = top_level_of(owner_of(window));
    return owner_top != kNoWindow && std::find(group.begin(), group.end(), owner_top) != group.end();
}

bool holds(const std::vector<Hwnd>& list, Hwnd window) {
    return std::find(list.begin(), list.end(), window) != list.end();
}

// True when owner_top owns the window, directly or through the owners of its owners (the
// chain is followed no further than there are top-level windows, in case it loops).
bool belongs_to(Hwnd window, Hwnd owner_top) {
    size_t limit = children_of(kDesktop).size();
    for (size_t i = 0; i <= limit && window != kNoWindow; ++i) {
        window = top_level_of(owner_of(window));
        if (window == owner_top) return true;
    }
    return false;
}

// Where a window brought to the top goes among the others: the top, or just below the lowest
// running modal dialog that does not own it, so that a modal dialog stays in view above
// whatever else of the program comes up (a banner, another window). The dialogs the window owns
// come up with it.
size_t raised_place(const std::vector<Hwnd>& others, Hwnd top_level) {
    size_t place = others.size();
    for (Hwnd dialog : ws().modal_windows) {
        if (!find_window(dialog) || belongs_to(top_level, dialog)) continue;
        auto at = std::find(others.begin(), others.end(), dialog);
        place = std::min(place, static_cast<size_t>(at - others.begin()));
    }
    return place;
}

// Brings the window to the top of the z-order; the windows it owns (a dialog owned by its
// client, and theirs in turn) stay above it, in the order they had.
void raise_to_top(Hwnd top_level) {
    WindowRecord* desktop = find_window(kDesktop);
    if (!desktop || !find_window(top_level)) return;
    auto& list = desktop->children;
    std::vector<Hwnd> group{top_level};
    for (bool grew = true; grew;) {
        grew = false;
        for (Hwnd w : list) {
            if (holds(group, w)) continue;
            if (!owned_by_group(w, group)) continue;
            group.push_back(w);
            grew = true;
        }
    }
    std::vector<Hwnd> order;
    for (Hwnd w : list) {
        if (!holds(group, w)) order.push_back(w);
    }
    std::vector<Hwnd> raised{top_level};
    for (Hwnd w : list) {
        if (w != top_level && holds(group, w)) raised.push_back(w);
    }
    order.insert(order.begin() + static_cast<std::ptrdiff_t>(raised_place(order, top_level)),
                 raised.begin(), raised.end());
    if (order == list) return;
    list = order;
    for (Hwnd w : group) {
        if (is_visible(w)) mark_screen_dirty(window_rect(w));
    }
}

// The running modal dialog, innermost first, that disabled the top-level window: the window is
// disabled and is, or holds, the dialog's owner. A hidden dialog (ended, about to go) does not
// count.
Hwnd modal_dialog_over(Hwnd top_level) {
    WindowSystem& s = ws();
    if (top_level == kNoWindow || is_enabled(top_level)) return kNoWindow;
    for (auto it = s.modal_windows.rbegin(); it != s.modal_windows.rend(); ++it) {
        Hwnd dialog = *it;
        if (dialog == top_level || !find_window(dialog) || !is_visible(dialog)) continue;
        if (top_level_of(owner_of(dialog)) == top_level) return dialog;
    }
    return kNoWindow;
}

// Activation without moving the focus (set_focus does that itself).
void activate(Hwnd top_level) {
    WindowSystem& s = ws();
    if (top_level != kNoWindow) raise_to_top(top_level);
    Hwnd old = s.active;
    if (old == top_level) return;
    s.active = top_level;
    if (find_window(old)) send(old, Msg::Activate, 0, static_cast<Param>(top_level));
    if (s.active == top_level && find_window(top_level)) {
        send(top_level, Msg::Activate, make_param(1, 1), static_cast<Param>(old));
    }
}

// The window to activate when the active one goes: its owner's top-level window, or else the
// topmost visible and enabled one.
Hwnd successor_of(Hwnd owner) {
    Hwnd top = top_level_of(owner);
    if (top != kNoWindow && is_visible(top)) return top;
    WindowRecord* desktop = find_window(kDesktop);
    if (!desktop) return kNoWindow;
    for (auto it = desktop->children.rbegin(); it != desktop->children.rend(); ++it) {
        if (is_visible(*it) && is_enabled(*it)) return *it;
    }
    return kNoWindow;
}

}  // namespace

// The focus cannot go into a window that a modal dialog disabled: the dialog is activated
// instead, and its own focus window gets the keys.
bool set_focus(Hwnd window) {
    WindowSystem& s = ws();
    if (window == kDesktop) window = kNoWindow;
    if (window != kNoWindow && !find_window(window)) return false;
    if (window != kNoWindow) {
        Hwnd top = top_level_of(window);
        Hwnd instead = activation_target(top);
        if (instead != top) return set_active_window(instead);
    }
    Hwnd old = s.focus;
    if (old == window) {
        if (window != kNoWindow && top_level_of(window) != s.active) activate(top_level_of(window));
        return true;
    }
    s.focus = window;
    if (find_window(old)) send(old, Msg::SetFocus, static_cast<Param>(window), 0);
    if (s.focus != window) return true;   // the loser passed the focus on
    if (window != kNoWindow) {
        Hwnd top = top_level_of(window);
        if (top != s.active) activate(top);
    }
    if (s.focus == window && find_window(window)) {
        send(window, Msg::SetFocus, static_cast<Param>(old), 1);
    }
    return true;
}

Hwnd focus_window() {
    Hwnd f = ws().focus;
    return find_window(f) ? f : kNoWindow;
}

// Brings the window to the top and activates it; when the focus is not inside it afterwards (its
// Activate handler may have given the focus to a child), the window itself takes the focus.
// A window that a modal dialog disabled is not activated: the dialog is.
bool set_active_window(Hwnd top_level) {
    WindowSystem& s = ws();
    if (top_level != kNoWindow) {
        if (!find_window(top_level) || top_level == kDesktop) return false;
        top_level = activation_target(top_level_of(top_level));
    }
    activate(top_level);
    if (top_level != kNoWindow && s.active == top_level && !inside(s.focus, top_level)) {
        set_focus(top_level);
    }
    return true;
}

Hwnd active_window() {
    Hwnd a = ws().active;
    return find_window(a) ? a : kNoWindow;
}

Hwnd activation_target(Hwnd top_level) {
    size_t steps = ws().modal_windows.size();
    for (size_t i = 0; i < steps; ++i) {
        Hwnd dialog = modal_dialog_over(top_level);
        if (dialog == kNoWindow) break;
        top_level = dialog;
    }
    return top_level;
}

void set_capture(Hwnd window) {
    WindowSystem& s = ws();
    if (window != kNoWindow && !find_window(window)) return;
    Hwnd old = s.capture;
    s.capture = window;
    if (old != window && find_window(old)) send(old, Msg::CaptureLost, 0, 0);
}

Hwnd capture_window() {
    Hwnd c = ws().capture;
    return find_window(c) ? c : kNoWindow;
}

void forget_destroyed_window(Hwnd window) {
    WindowSystem& s = ws();
    if (s.focus == window) s.focus = kNoWindow;
    if (s.capture == window) s.capture = kNoWindow;
    if (s.active == window) s.active = kNoWindow;
}

// After a top-level window is destroyed, its owner (or the topmost window) becomes active.
void activate_successor(Hwnd owner) {
    WindowSystem& s = ws();
    if (s.ending || find_window(s.active)) return;
    s.active = kNoWindow;
    Hwnd next = successor_of(owner);
    if (next != kNoWindow) set_active_window(next);
}

}  // namespace pm
