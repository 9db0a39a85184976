// Where the keyboard is. The platform keeps its own active window and routes every key to it,
// whichever host window of the program's the server gave the key to; so the back end only
// needs to know whether the keyboard is the program's at all, and to keep it so while it is.
//
// A window manager that speaks EWMH is asked to activate the platform's active window. Without
// one, the focus is moved only from one of the program's windows to another: on a bare server
// the keyboard follows the pointer (the server's own focus, PointerRoot), so that a click into
// another program's window gives that program the keys; the program never takes the focus from
// it for good.
#include <cstdlib>

#include "platform/display/x11_backend.h"
#include "platform/display/x11_library.h"

namespace pm {

namespace {

constexpr uint64_t kFocusSettle = 100;   // ms the keyboard may be between two windows
constexpr xcb_window_t kPointerRoot = 1;

}  // namespace

void X11Backend::schedule_focus_check() {
    if (!windows_on_host_) return;   // the desktop's window is activated by nothing of its own
    if (focus_check_ == 0) focus_check_ = now_ms() + kFocusSettle;
}

// Whether the server's focus sends keys to a window of ours: the window it names, or with the
// focus following the pointer (PointerRoot, or the root itself) the window the pointer is in.
X11Host* X11Backend::keyboard_host(xcb_window_t focus) {
    X11Host* host = host_by_id(focus);
    if (host == nullptr && (focus == kPointerRoot || focus == x_.screen->root) && pointer_in_ != 0)
        host = host_by_id(pointer_in_);
    return host;
}

void X11Backend::check_focus() {
    focus_check_ = 0;
    xcb_get_input_focus_reply_t* reply =
        xl().xcb_get_input_focus_reply(x_.c, xl().xcb_get_input_focus(x_.c), nullptr);
    if (reply == nullptr) return;
    const xcb_window_t focus = reply->focus;
    std::free(reply);
    X11Host* host = keyboard_host(focus);
    if (host == nullptr) {
        if (!deactivated_) {
            deactivated_ = true;
            queue_about(InputEvent::Kind::Deactivate, kNoWindow);
        }
        return;
    }
    if (!deactivated_) return;
    deactivated_ = false;
    // Keys that reach a pull-down are the active window's.
    const Hwnd window = host->role == HostRole::Popup ? active_ : host->window;
    if (window != kNoWindow) queue_about(InputEvent::Kind::Activate, window);
}

// While the program has the keyboard, it stays on the active window's host window: a window of
// ours that had it may have gone.
void X11Backend::keep_focus() {
    if (!active_changed_) return;
    active_changed_ = false;
    const bool lost = focus_may_be_lost_;
    focus_may_be_lost_ = false;
    if (deactivated_) return;
    X11Host* host = host_of(active_);
    if (host == nullptr || !host->mapped || host->iconified || host->role == HostRole::Popup)
        return;
    if (ewmh_) {
        constexpr uint32_t kAskedByApplication = 1;
        x11_tell_manager(x_, host->id, x_.atoms[A_NET_ACTIVE_WINDOW], kAskedByApplication,
                         last_time_);
        return;
    }
    xcb_get_input_focus_reply_t* reply =
        xl().xcb_get_input_focus_reply(x_.c, xl().xcb_get_input_focus(x_.c), nullptr);
    if (reply == nullptr) return;
    const xcb_window_t focus = reply->focus;
    std::free(reply);
    const bool ours = host_by_id(focus) != nullptr;
    const bool gone_from_ours = lost && (focus == XCB_NONE || focus == x_.screen->root);
    if (!ours && !gone_from_ours) return;
    if (focus == host->id) return;
    xl().xcb_set_input_focus(x_.c, XCB_INPUT_FOCUS_POINTER_ROOT, host->id, XCB_CURRENT_TIME);
}

// A click into one of the program's windows after another program had the keyboard. Where no
// window manager brings the window clicked to the front, the program's windows come up in
// their order; and where the keyboard goes nowhere, it follows the pointer again.
void X11Backend::take_keyboard_back() {
    if (!deactivated_ || wm_seen_ || !windows_on_host_) return;
    stacked_.clear();
    restack_hosts();
    xcb_get_input_focus_reply_t* reply =
        xl().xcb_get_input_focus_reply(x_.c, xl().xcb_get_input_focus(x_.c), nullptr);
    if (reply == nullptr) return;
    const xcb_window_t focus = reply->focus;
    std::free(reply);
    if (focus == XCB_NONE)
        xl().xcb_set_input_focus(x_.c, XCB_INPUT_FOCUS_POINTER_ROOT, kPointerRoot,
                                 XCB_CURRENT_TIME);
    schedule_focus_check();
}

uint64_t X11Backend::next_deadline() const {
    uint64_t next = UINT64_MAX;
    if (focus_check_ != 0) next = focus_check_;
    for (const auto& host : hosts_) {
        if (host->minimise_asked && host->minimise_deadline < next) next = host->minimise_deadline;
    }
    return next;
}

void X11Backend::check_deadlines() {
    const uint64_t now = now_ms();
    if (focus_check_ != 0 && now >= focus_check_) check_focus();
    check_minimise_deadlines(now);
}

}  // namespace pm
