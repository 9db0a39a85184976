// What a window manager says of a host window's state, and what the back end tells it of the
// platform's. Iconified: the manager's WM_STATE (the platform's minimise asks with
// WM_CHANGE_STATE, x11_windows.cpp). Maximised: both vertical and horizontal in _NET_WM_STATE,
// which the manager keeps while it manages the window; the back end asks it with a client
// message to the root, and where no manager speaks EWMH (or before the window is mapped) sets
// the property itself, so that a manager that comes later finds the window as it is.
#include <algorithm>

#include "platform/display/x11_backend.h"

namespace pm {

namespace {

constexpr uint32_t kIconicState = 3;
constexpr uint32_t kNormalState = 1;
constexpr uint32_t kStateRemove = 0;
constexpr uint32_t kStateAdd = 1;
constexpr uint32_t kSourceApplication = 1;
constexpr size_t kMostStates = 32;   // atoms of _NET_WM_STATE read

}  // namespace

// The platform's word, each time the windows are arranged.
void X11Backend::follow_maximized(X11Host& host, bool maximized) {
    if (host.role != HostRole::Window || host.window == kNoWindow) return;
    act_on(host, x11_max_arranged(host.max, maximized, now_ms()));
}

void X11Backend::act_on(X11Host& host, X11MaxAction action) {
    switch (action) {
    case X11MaxAction::None: return;
    case X11MaxAction::AskMaximize: ask_maximized(host, true); return;
    case X11MaxAction::AskRestore: ask_maximized(host, false); return;
    case X11MaxAction::TellMaximize: {
        // The place to restore to is where the window was before the manager's maximise moved
        // and sized it, whichever of its reports came first.
        const bool lately = host.changed_at != 0 && now_ms() - host.changed_at <= kX11StateWait;
        const Rect normal = lately ? host.before_change : host.rect;
        InputEvent event;
        event.kind = InputEvent::Kind::Maximize;
        event.window = host.window;
        event.position = Point{normal.left, normal.bottom};
        event.size = Point{normal.width(), normal.height()};
        queue(event);
        return;
    }
    case X11MaxAction::TellRestore: queue_about(InputEvent::Kind::Restore, host.window); return;
    }
}

void X11Backend::ask_maximized(X11Host& host, bool maximized) {
    if (!ewmh_ || !host.mapped) {
        set_net_wm_state(host, maximized);
        return;
    }
    x11_tell_manager(x_, host.id, x_.atoms[A_NET_WM_STATE], maximized ? kStateAdd : kStateRemove,
                     x_.atoms[A_NET_WM_STATE_MAXIMIZED_VERT],
                     x_.atoms[A_NET_WM_STATE_MAXIMIZED_HORZ], kSourceApplication);
}

// Only frames are maximised, and they have no other state of the program's own (dialogs' skip
// the taskbar): the property is the two states or none.
void X11Backend::set_net_wm_state(X11Host& host, bool maximized) {
    const xcb_atom_t states[2] = {x_.atoms[A_NET_WM_STATE_MAXIMIZED_VERT],
                                  x_.atoms[A_NET_WM_STATE_MAXIMIZED_HORZ]};
    x11_set_property(x_, host.id, x_.atoms[A_NET_WM_STATE], XCB_ATOM_ATOM, 32, maximized ? 2 : 0,
                     states);
}

void X11Backend::on_net_wm_state(X11Host& host) {
    if (host.role != HostRole::Window || host.window == kNoWindow) return;
    uint32_t states[kMostStates];
    const size_t n = x11_get_cardinals(x_, host.id, x_.atoms[A_NET_WM_STATE], XCB_ATOM_ATOM,
                                       states, kMostStates);
    const uint32_t* begin = states;
    const uint32_t* end = states + n;
    const bool maximized =
        std::find(begin, end, x_.atoms[A_NET_WM_STATE_MAXIMIZED_VERT]) != end &&
        std::find(begin, end, x_.atoms[A_NET_WM_STATE_MAXIMIZED_HORZ]) != end;
    act_on(host, x11_max_reported(host.max, maximized, now_ms()));
}

void X11Backend::on_wm_state(X11Host& host) {
    uint32_t state[2] = {};
    if (x11_get_cardinals(x_, host.id, x_.atoms[A_WM_STATE], x_.atoms[A_WM_STATE], state, 2) == 0)
        return;
    wm_seen_ = true;
    if (state[0] == kIconicState && !host.iconified && host.mapped) {
        host.iconified = true;
        if (!host.minimise_asked) queue_about(InputEvent::Kind::Minimize, host.window);
        host.minimise_asked = false;
    } else if (state[0] == kNormalState && host.iconified) {
        host.iconified = false;
        queue_about(InputEvent::Kind::Restore, host.window);
    }
}

}  // namespace pm
