// The keyboard focus, the active top-level window and the mouse capture.
//
// Order of the messages when the focus moves to another top-level window: Msg::SetFocus (p2 0) to
// the window losing it, Msg::Activate (0) to the old top-level window, Msg::Activate
// (make_param(1, 1)) to the new one, Msg::SetFocus (p2 1) to the window gaining it.
#include <algorithm>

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
            if (std::find(group.begin(), group.end(), w) != group.end()) continue;
            if (!owned_by_group(w, group)) continue;
            group.push_back(w);
            grew = true;
        }
    }
    std::vector<Hwnd> order;
    for (Hwnd w : list) {
        if (std::find(group.begin(), group.end(), w) == group.end()) order.push_back(w);
    }
    order.push_back(top_level);
    for (Hwnd w : list) {
        if (w != top_level && std::find(group.begin(), group.end(), w) != group.end()) {
            order.push_back(w);
        }
    }
    if (order == list) return;
    list = order;
    for (Hwnd w : group) {
        if (is_visible(w)) mark_screen_dirty(window_rect(w));
    }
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

bool set_focus(Hwnd window) {
    WindowSystem& s = ws();
    if (window == kDesktop) window = kNoWindow;
    if (window != kNoWindow && !find_window(window)) return false;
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
bool set_active_window(Hwnd top_level) {
    WindowSystem& s = ws();
    if (top_level != kNoWindow) {
        if (!find_window(top_level) || top_level == kDesktop) return false;
        top_level = top_level_of(top_level);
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
