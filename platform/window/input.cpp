// Input from the back end to the windows: keys to the focus window (after the accelerators), the
// mouse to the capture window or the window under the pointer, the wheel as a message to the
// window under the pointer, the host's close request as the main window's Close, a file dropped
// from the host as the main window's Msg::DropFile.
#include <algorithm>
#include <cstdlib>

#include "platform/window/state.h"

namespace pm {

namespace {

// Scroll messages one wheel notch gives, and the most notches one turn moves.
constexpr int kLinesPerNotch = 3;
constexpr int kMostNotches = 10;

// A window takes input only when it and every window above it are enabled (a modal dialog's
// owner is disabled, and with it everything inside it).
bool takes_input(Hwnd window) {
    WindowRecord* rec = find_window(window);
    while (rec && rec->handle != kDesktop) {
        if (rec->style & kStyleDisabled) return false;
        rec = find_window(rec->parent);
    }
    return rec != nullptr;
}

Param point_param(Point p) {
    return make_param(static_cast<uint16_t>(static_cast<int16_t>(p.x)),
                      static_cast<uint16_t>(static_cast<int16_t>(p.y)));
}

bool route_key(const InputEvent& event, QueuedMsg* out) {
    WindowSystem& s = ws();
    Hwnd target = focus_window();
    if (target == kNoWindow) target = active_window();
    if (target == kNoWindow || !takes_input(target)) return false;
    auto translate = s.hooks.translate_accelerator;
    if (translate && translate(target, event)) return false;
    if (!find_window(target)) return false;
    uint16_t flags = event.modifiers & (kKeyShift | kKeyCtrl | kKeyAlt);
    if (event.character != 0) flags |= kKeyChar;
    if (event.vkey != 0) flags |= kKeyVirtual;
    if (event.key_up) flags |= kKeyUp;
    if (event.repeat) flags |= kKeyPrevDown;
    *out = QueuedMsg{target, Msg::Char, make_param(flags, 1),
                     make_param(event.character, event.vkey), s.backend ? now_ms() : 0};
    return true;
}

MsgId mouse_message(const InputEvent& event) {
    using Kind = InputEvent::Kind;
    switch (event.kind) {
    case Kind::MouseMove: return Msg::MouseMove;
    case Kind::MouseDown:
        return event.button == 1 ? Msg::Button1Down : event.button == 2 ? Msg::Button2Down : 0;
    case Kind::MouseUp:
        return event.button == 1 ? Msg::Button1Up : event.button == 2 ? Msg::Button2Up : 0;
    case Kind::MouseDoubleClick:
        return event.button == 1 ? Msg::Button1DblClk : event.button == 2 ? Msg::Button2Down : 0;
    default: return 0;
    }
}

bool route_mouse(const InputEvent& event, QueuedMsg* out) {
    using Kind = InputEvent::Kind;
    Hwnd target = capture_window();
    bool press = event.kind == Kind::MouseDown || event.kind == Kind::MouseDoubleClick;
    if (target == kNoWindow) {
        target = window_from_point(event.position);
        if (target == kDesktop) return false;
        if (press) {
            Hwnd top = top_level_of(target);
            // A click on a disabled window does nothing, but for bringing up the modal dialog
            // that disabled it.
            if (!takes_input(top)) {
                Hwnd instead = activation_target(top);
                if (instead != top && instead != active_window()) set_active_window(instead);
                return false;
            }
            if (top != active_window()) set_active_window(top);
            if (!find_window(target)) return false;
        }
    }
    MsgId msg = mouse_message(event);
    if (msg == 0 || !takes_input(target)) return false;
    Point local = map_point(kDesktop, target, event.position);
    *out = QueuedMsg{target, msg, point_param(local),
                     make_param(event.modifiers & (kKeyShift | kKeyCtrl | kKeyAlt), 0), now_ms()};
    return true;
}

// A host that reports a burst of notches at once moves at most ten of them.
int bounded_notches(int notches) { return std::clamp(notches, -kMostNotches, kMostNotches); }

void route_wheel(const InputEvent& event) {
    Hwnd hit = window_from_point(event.position);
    if (hit == kDesktop || event.wheel_lines == 0) return;
    int16_t notches = static_cast<int16_t>(bounded_notches(event.wheel_lines));
    send(hit, Msg::Wheel, make_param(static_cast<uint16_t>(notches), 0), static_cast<Param>(hit));
}

// A close request for a host window: the main frame's (and SIGTERM's, for no window) is the main
// frame's Close, as the system menu gives it; another window's is that window's Close.
Hwnd main_window() {
    WindowHooks& hooks = ws().hooks;
    return hooks.main_window ? hooks.main_window() : kNoWindow;
}

void route_close(Hwnd window) {
    Hwnd main = main_window();
    if (window != kNoWindow && window != main && find_window(window)) {
        post(window, Msg::Close, 0, 0);
        return;
    }
    if (main != kNoWindow) post(main, Msg::Close, 0, 0);
    else post_quit();
}

void route_expose(Hwnd window) {
    WindowSystem& s = ws();
    if (!s.shows_windows) mark_screen_dirty(s.screen.bounds());
    else if (window == kNoWindow) mark_all_shown_dirty();
    else mark_window_shown_dirty(window);
}

// What the host did to a top-level window (restored, iconified or maximised it) is the frame's
// to follow.
void route_host_state(Hwnd window, bool minimized) {
    WindowHooks& hooks = ws().hooks;
    if (find_window(window) && hooks.host_state) hooks.host_state(window, minimized);
}

void route_host_maximized(const InputEvent& event) {
    WindowHooks& hooks = ws().hooks;
    if (!find_window(event.window) || !hooks.host_maximized) return;
    hooks.host_maximized(event.window, Rect::from_size(event.position.x, event.position.y,
                                                       event.size.x, event.size.y));
}

void route_activation(const InputEvent& event) {
    if (event.kind == InputEvent::Kind::Deactivate) {
        set_active_window(kNoWindow);
        return;
    }
    Hwnd top = top_level_of(event.window);
    if (top != kNoWindow && is_visible(top) && top != active_window()) set_active_window(top);
}

void route_moved(const InputEvent& event) {
    WindowRecord* rec = find_window(event.window);
    if (!rec || rec->parent != kDesktop) return;
    set_window_pos(event.window, kNoWindow, event.position.x, event.position.y, 0, 0, kPosMove);
}

// A window that does not take the host's size is shown at its own again when the windows are
// next arranged: the back end then finds its host window's size differs.
void route_sized(const InputEvent& event) {
    WindowRecord* rec = find_window(event.window);
    WindowHooks& hooks = ws().hooks;
    if (!rec || rec->parent != kDesktop || !hooks.host_sized) return;
    hooks.host_sized(event.window, event.size.x, event.size.y);
}

// One file is shown at a time, so a drop is the main window's whatever window it fell on. While a
// modal dialog runs the program cannot take it, and it is not kept for later: the user would not
// expect a file to open long after the drop.
bool route_drop(const InputEvent& event, QueuedMsg* out) {
    WindowSystem& s = ws();
    Hwnd main = main_window();
    if (event.path.empty() || main == kNoWindow || modal_depth() > 0) return false;
    Hwnd client = child_by_id(main, kFidClient);
    Hwnd target = client != kNoWindow ? client : main;
    if (!takes_input(target)) return false;
    s.dropped_path = event.path;
    *out = QueuedMsg{target, Msg::DropFile, ptr_param(s.dropped_path.c_str()), 0, now_ms()};
    return true;
}

}  // namespace

void post_wheel_scroll(Hwnd window, int notches) {
    if (notches == 0 || !takes_input(window)) return;
    uint16_t code = notches > 0 ? SB_LINEUP : SB_LINEDOWN;
    int count = std::abs(bounded_notches(notches)) * kLinesPerNotch;
    for (int i = 0; i < count; ++i) {
        post(window, Msg::VScroll, make_param(static_cast<uint16_t>(kFidVertScroll), 0),
             make_param(0, code));
    }
}

bool route_input(const InputEvent& event, QueuedMsg* out) {
    using Kind = InputEvent::Kind;
    switch (event.kind) {
    case Kind::Key: return route_key(event, out);
    case Kind::MouseDown:
    case Kind::MouseUp:
    case Kind::MouseDoubleClick:
    case Kind::MouseMove: return route_mouse(event, out);
    case Kind::Wheel: route_wheel(event); return false;
    case Kind::CloseRequest: route_close(event.window); return false;
    case Kind::Expose: route_expose(event.window); return false;
    case Kind::ScreenSize: resize_screen(event.size.x, event.size.y); return false;
    case Kind::Activate:
    case Kind::Deactivate: route_activation(event); return false;
    case Kind::Restore: route_host_state(event.window, false); return false;
    case Kind::Minimize: route_host_state(event.window, true); return false;
    case Kind::Maximize: route_host_maximized(event); return false;
    case Kind::Moved: route_moved(event); return false;
    case Kind::Sized: route_sized(event); return false;
    case Kind::Drop: return route_drop(event, out);
    case Kind::None: return false;
    }
    return false;
}

}  // namespace pm
