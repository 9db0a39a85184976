// The X server's events turned into the platform's input: keys through the keymap, the
// pointer at its place on the root window (every pointer event says where that is, so a window
// that moved under the pointer misleads nothing), exposures as the server's own rectangles,
// and what a window manager did to a window: moved, sized, iconified, restored, closed.
// XKB's header names a field 'explicit', which C++ keeps for itself.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit
#include <xkbcommon/xkbcommon-x11.h>

#include <algorithm>
#include <cstdlib>

#include "platform/display/x11_backend.h"
#include "platform/display/x11_library.h"

namespace pm {

namespace {

constexpr uint32_t kDoubleClickMs = 500;   // the window system's double-click time
constexpr int kDoubleClickDistance = 4;    // host pixels a second press may be off the first

// The platform's button of an X button: 1 left, 2 right, 3 middle; 0 for the others.
int platform_button(uint8_t detail) {
    switch (detail) {
    case 1: return 1;
    case 2: return 3;
    case 3: return 2;
    default: return 0;
    }
}

}  // namespace

// The desktop in one window counts from that window; host windows from the root.
Point X11Backend::pointer_point(int32_t root_x, int32_t root_y, int32_t event_x,
                                int32_t event_y) const {
    if (windows_on_host_) return screen_point(root_x, root_y);
    return Point{floor_div(event_x, scale_), height_ - 1 - floor_div(event_y, scale_)};
}

// The keymap is read at the first key, not at start: reading and compiling it is a round trip
// and a few milliseconds the first frame need not wait for.
void X11Backend::load_keymap() {
    keymap_read_ = true;
    if (x_.xkb_event == 0) return;
    if (keys_.context == nullptr) keys_.context = xl().xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    if (keys_.context == nullptr) return;
    const int32_t device = xl().xkb_x11_get_core_keyboard_device_id(x_.c);
    if (device < 0) return;
    xkb_keymap* keymap = xl().xkb_x11_keymap_new_from_device(keys_.context, x_.c, device,
                                                             XKB_KEYMAP_COMPILE_NO_FLAGS);
    if (keymap != nullptr) x11_keys_use_keymap(keys_, keymap);
}

// An auto-repeat is a run of presses, with no release between them.
void X11Backend::ask_detectable_repeat() {
    if (x_.xkb_event == 0) return;
    const uint32_t detectable = XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT;
    auto cookie = xl().xcb_xkb_per_client_flags(x_.c, XCB_XKB_ID_USE_CORE_KBD, detectable,
                                                detectable, 0, 0, 0);
    xl().xcb_discard_reply(x_.c, cookie.sequence);
}

void X11Backend::on_key(const xcb_key_press_event_t& e, bool press) {
    last_time_ = e.time;
    if (!keymap_read_) load_keymap();
    InputEvent event;
    if (!x11_key_event(keys_, e.detail, e.state, press, &event)) return;
    modifiers_ = event.modifiers;
    queue(event);
}

void X11Backend::on_pointer_press(const xcb_button_press_event_t& e, int button) {
    InputEvent event;
    event.button = button;
    event.position = pointer_point(e.root_x, e.root_y, e.event_x, e.event_y);
    event.modifiers = modifiers_ = x11_modifiers(e.state);
    pointer_ = event.position;
    // Every second press of a run close in time and place is a double-click.
    const bool second = !last_press_doubled_ && button == last_press_button_ &&
                        e.time - last_press_time_ <= kDoubleClickMs &&
                        std::abs(e.root_x - last_press_place_.x) <= kDoubleClickDistance &&
                        std::abs(e.root_y - last_press_place_.y) <= kDoubleClickDistance;
    last_press_doubled_ = second;
    last_press_button_ = button;
    last_press_time_ = e.time;
    last_press_place_ = Point{e.root_x, e.root_y};
    event.kind = second ? InputEvent::Kind::MouseDoubleClick : InputEvent::Kind::MouseDown;
    buttons_down_ |= 1u << button;
    queue(event);
}

void X11Backend::on_button(const xcb_button_press_event_t& e, bool press) {
    last_time_ = e.time;
    if (e.detail == 4 || e.detail == 5) {
        // The wheel: a press for each notch, away from the user first.
        if (!press) return;
        InputEvent event;
        event.kind = InputEvent::Kind::Wheel;
        event.wheel_lines = e.detail == 4 ? 1 : -1;
        event.position = pointer_ = pointer_point(e.root_x, e.root_y, e.event_x, e.event_y);
        event.modifiers = modifiers_ = x11_modifiers(e.state);
        queue(event);
        return;
    }
    const int button = platform_button(e.detail);
    if (button == 0) return;
    if (press) {
        take_keyboard_back();
        on_pointer_press(e, button);
        return;
    }
    InputEvent event;
    event.kind = InputEvent::Kind::MouseUp;
    event.button = button;
    event.position = pointer_ = pointer_point(e.root_x, e.root_y, e.event_x, e.event_y);
    event.modifiers = modifiers_ = x11_modifiers(e.state);
    buttons_down_ &= ~(1u << button);
    queue(event);
}

void X11Backend::on_motion(const xcb_motion_notify_event_t& e) {
    InputEvent event;
    event.kind = InputEvent::Kind::MouseMove;
    event.position = pointer_ = pointer_point(e.root_x, e.root_y, e.event_x, e.event_y);
    event.modifiers = modifiers_ = x11_modifiers(e.state);
    queue(event);
}

// What the server lost of a window is shown again from its image, just the rectangles it names;
// an image made anew since is filled by the window system first.
void X11Backend::on_expose(const xcb_expose_event_t& e) {
    X11Host* host = host_by_id(e.window);
    if (host == nullptr) return;
    if (host->image.pixels == nullptr) {
        if (e.count == 0) queue_about(InputEvent::Kind::Expose, host->window);
        return;
    }
    add_pending(*host, HostRect{e.x, e.y, e.width, e.height});
}

void X11Backend::on_configure(const xcb_configure_notify_event_t& e) {
    if (e.window == x_.screen->root) {
        x_.screen->width_in_pixels = e.width;
        x_.screen->height_in_pixels = e.height;
        follow_usable_area();
        return;
    }
    X11Host* host = host_by_id(e.window);
    if (host == nullptr) return;
    if (host->window == kNoWindow) {
        if (e.width != host->width || e.height != host->height) follow_screen_window(e.width, e.height);
        return;
    }
    if (e.width != host->width || e.height != host->height) {
        if (!was_asked(host->asked_sizes, e.width, e.height, now_ms()))
            sized_by_host(*host, e.width, e.height);
    }
    if (!host->mapped || host->iconified) return;
    // A window in a window manager's frame is placed by the frame: the manager's own report
    // (sent, not the server's) says where on the root it is, else the server is asked.
    Point place{e.x, e.y};
    if (host->reparented && (e.response_type & 0x80) == 0) {
        auto cookie = xl().xcb_translate_coordinates(x_.c, host->id, x_.screen->root, 0, 0);
        xcb_translate_coordinates_reply_t* reply =
            xl().xcb_translate_coordinates_reply(x_.c, cookie, nullptr);
        if (reply == nullptr) return;   // gone meanwhile
        place = Point{reply->dst_x, reply->dst_y};
        std::free(reply);
    }
    moved_by_host(*host, place);
}

void X11Backend::on_client_message(const xcb_client_message_event_t& e) {
    if (e.format != 32 || on_drop_message(e)) return;
    if (e.type != x_.atoms[A_WM_PROTOCOLS]) return;
    X11Host* host = host_by_id(e.window);
    if (host == nullptr) return;
    const xcb_atom_t protocol = e.data.data32[0];
    if (protocol == x_.atoms[A_WM_DELETE_WINDOW]) {
        queue_about(InputEvent::Kind::CloseRequest, host->window);
    } else if (protocol == x_.atoms[A_WM_TAKE_FOCUS]) {
        last_time_ = e.data.data32[1];
        // The manager offers the keyboard: it goes to the platform's active window (a dialog
        // rather than its owner the manager chose).
        X11Host* active = host_of(active_);
        X11Host* target = active != nullptr && active->mapped && !active->iconified ? active : host;
        xl().xcb_set_input_focus(x_.c, XCB_INPUT_FOCUS_PARENT, target->id, e.data.data32[1]);
    } else if (protocol == x_.atoms[A_NET_WM_PING]) {
        xcb_client_message_event_t reply = e;
        reply.window = x_.screen->root;
        xl().xcb_send_event(
            x_.c, 0, x_.screen->root,
            XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
            reinterpret_cast<const char*>(&reply));
    }
}

// A window manager's word on a window's state (WM_STATE, _NET_WM_STATE), and on the root the
// work area and which manager runs.
void X11Backend::on_property(const xcb_property_notify_event_t& e) {
    if (e.window == x_.screen->root) {
        if (e.atom == x_.atoms[A_NET_WORKAREA]) follow_usable_area();
        if (e.atom == x_.atoms[A_NET_SUPPORTING_WM_CHECK]) {
            uint32_t check = 0;
            ewmh_ = x11_get_cardinals(x_, e.window, e.atom, XCB_ATOM_WINDOW, &check, 1) == 1 &&
                    check != 0;
            wm_seen_ = wm_seen_ || ewmh_;
        }
        return;
    }
    X11Host* host = host_by_id(e.window);
    if (host == nullptr || host->window == kNoWindow) return;
    if (e.atom == x_.atoms[A_WM_STATE]) on_wm_state(*host);
    else if (e.atom == x_.atoms[A_NET_WM_STATE]) on_net_wm_state(*host);
}

void X11Backend::handle_event(const xcb_generic_event_t* event) {
    const uint8_t type = event->response_type & 0x7F;
    switch (type) {
    case 0: return;   // an error of a request nobody waits for: nothing to mend
    case XCB_KEY_PRESS:
    case XCB_KEY_RELEASE:
        on_key(*reinterpret_cast<const xcb_key_press_event_t*>(event), type == XCB_KEY_PRESS);
        return;
    case XCB_BUTTON_PRESS:
    case XCB_BUTTON_RELEASE:
        on_button(*reinterpret_cast<const xcb_button_press_event_t*>(event),
                  type == XCB_BUTTON_PRESS);
        return;
    case XCB_MOTION_NOTIFY:
        on_motion(*reinterpret_cast<const xcb_motion_notify_event_t*>(event));
        return;
    case XCB_ENTER_NOTIFY:
    case XCB_LEAVE_NOTIFY: {
        const auto& e = *reinterpret_cast<const xcb_enter_notify_event_t*>(event);
        if (e.detail == XCB_NOTIFY_DETAIL_INFERIOR) return;
        if (type == XCB_ENTER_NOTIFY) pointer_in_ = e.event;
        else if (pointer_in_ == e.event) pointer_in_ = 0;
        schedule_focus_check();
        return;
    }
    case XCB_FOCUS_IN:
    case XCB_FOCUS_OUT: schedule_focus_check(); return;
    case XCB_EXPOSE: on_expose(*reinterpret_cast<const xcb_expose_event_t*>(event)); return;
    case XCB_CONFIGURE_NOTIFY:
        on_configure(*reinterpret_cast<const xcb_configure_notify_event_t*>(event));
        return;
    case XCB_REPARENT_NOTIFY: {
        const auto& e = *reinterpret_cast<const xcb_reparent_notify_event_t*>(event);
        if (X11Host* host = host_by_id(e.window)) {
            host->reparented = e.parent != x_.screen->root;
            wm_seen_ = wm_seen_ || host->reparented;
        }
        return;
    }
    case XCB_CLIENT_MESSAGE:
        on_client_message(*reinterpret_cast<const xcb_client_message_event_t*>(event));
        return;
    case XCB_PROPERTY_NOTIFY:
        on_property(*reinterpret_cast<const xcb_property_notify_event_t*>(event));
        return;
    case XCB_SELECTION_NOTIFY:
        on_selection(*reinterpret_cast<const xcb_selection_notify_event_t*>(event));
        return;
    case XCB_MAPPING_NOTIFY:
        if (keymap_read_) load_keymap();   // else read at the first key anyway
        return;
    default: return;
    }
}

}  // namespace pm
