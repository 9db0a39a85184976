// Windows of the host desktop: each visible top-level window of the platform is an X window of
// its own at its place on the screen (the root's usable area divided by the scale), showing
// that window's picture. The platform's frame is the only frame: the windows ask for no
// decorations, and moving, sizing, minimising and maximising are the platform's, the host
// windows following them. What a window manager does to them (moved, sized, iconified) the
// platform's windows follow in turn. Pull-downs are override-redirect: placed exactly, never
// framed. Where no window manager iconifies (a bare server), a minimised frame's icon is shown
// as a small host window of its own.
#include <algorithm>
#include <cstring>
#include <unistd.h>

#include "platform/display/x11_backend.h"
#include "platform/display/x11_library.h"
#include "platform/display/x11_properties.h"

namespace pm {

namespace {

constexpr uint64_t kAnswerWait = 1000;    // ms a host gets to report a size or place asked

int clamp_int(int64_t v) {
    return static_cast<int>(std::clamp<int64_t>(v, -32768, 32767));
}

// Every host window of the back end's is its own kind of record.
X11Host& own(HostRecord& host) { return static_cast<X11Host&>(host); }

constexpr uint32_t kHostEvents =
    XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE |
    XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE | XCB_EVENT_MASK_BUTTON_PRESS |
    XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_POINTER_MOTION | XCB_EVENT_MASK_ENTER_WINDOW |
    XCB_EVENT_MASK_LEAVE_WINDOW | XCB_EVENT_MASK_FOCUS_CHANGE;

}  // namespace

xcb_rectangle_t X11Backend::host_rect(const Rect& r) const {
    const HostPlace p = host_place(r);
    return xcb_rectangle_t{static_cast<int16_t>(clamp_int(p.x)),
                           static_cast<int16_t>(clamp_int(p.y)), static_cast<uint16_t>(p.w),
                           static_cast<uint16_t>(p.h)};
}

X11Host* X11Backend::host_of(Hwnd window) { return host_showing(hosts_, window); }

X11Host* X11Backend::host_by_id(xcb_window_t id) { return host_with_id(hosts_, id); }

X11Host* X11Backend::make_host(const TopWindow& top) {
    const xcb_rectangle_t r = host_rect(top.rect);
    auto host = std::make_unique<X11Host>();
    host->id = xl().xcb_generate_id(x_.c);
    begin_host_record(*host, top, Point{r.x, r.y}, r.width, r.height);
    // The window's background is never drawn by the server: what shows is the image.
    const uint32_t mask = XCB_CW_BACK_PIXMAP | XCB_CW_BIT_GRAVITY | XCB_CW_OVERRIDE_REDIRECT |
                          XCB_CW_EVENT_MASK | (cursor_ != 0 ? XCB_CW_CURSOR : 0);
    const uint32_t values[5] = {XCB_BACK_PIXMAP_NONE, XCB_GRAVITY_NORTH_WEST,
                                top.role == HostRole::Popup ? 1u : 0u, kHostEvents, cursor_};
    const auto made = xl().xcb_create_window_checked(
        x_.c, XCB_COPY_FROM_PARENT, host->id, x_.screen->root, r.x, r.y, r.width, r.height, 0,
        XCB_WINDOW_CLASS_INPUT_OUTPUT, x_.screen->root_visual, mask, values);
    if (!x11_check(x_, made)) return nullptr;
    set_window_properties(*host, top);
    hosts_.push_back(std::move(host));
    return hosts_.back().get();
}

void X11Backend::set_window_properties(X11Host& host, const TopWindow& top) {
    const xcb_window_t w = host.id;
    const std::string wm_class = x11_wm_class("pagrel", "Pagrel");
    x11_set_property(x_, w, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                     static_cast<uint32_t>(wm_class.size()), wm_class.data());
    const uint32_t pid = static_cast<uint32_t>(getpid());
    x11_set_property(x_, w, x_.atoms[A_NET_WM_PID], XCB_ATOM_CARDINAL, 32, 1, &pid);
    char machine[256] = {};
    if (gethostname(machine, sizeof machine - 1) == 0)
        x11_set_property(x_, w, XCB_ATOM_WM_CLIENT_MACHINE, XCB_ATOM_STRING, 8,
                         static_cast<uint32_t>(std::strlen(machine)), machine);
    const xcb_atom_t protocols[3] = {x_.atoms[A_WM_DELETE_WINDOW], x_.atoms[A_WM_TAKE_FOCUS],
                                     x_.atoms[A_NET_WM_PING]};
    x11_set_property(x_, w, x_.atoms[A_WM_PROTOCOLS], XCB_ATOM_ATOM, 32, 3, protocols);
    const std::vector<uint32_t> hints = x11_wm_hints(hosts_.empty() ? w : hosts_.front()->id);
    x11_set_property(x_, w, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32,
                     static_cast<uint32_t>(hints.size()), hints.data());
    const std::vector<uint32_t> motif = x11_motif_no_decorations();
    x11_set_property(x_, w, x_.atoms[A_MOTIF_WM_HINTS], x_.atoms[A_MOTIF_WM_HINTS], 32,
                     static_cast<uint32_t>(motif.size()), motif.data());
    static constexpr X11Atom kTypes[] = {A_NET_WM_WINDOW_TYPE_NORMAL, A_NET_WM_WINDOW_TYPE_DIALOG,
                                         A_NET_WM_WINDOW_TYPE_SPLASH,
                                         A_NET_WM_WINDOW_TYPE_POPUP_MENU};
    const xcb_atom_t type =
        x_.atoms[kTypes[static_cast<int>(x11_window_type(top.role, top.owner != kNoWindow))]];
    x11_set_property(x_, w, x_.atoms[A_NET_WM_WINDOW_TYPE], XCB_ATOM_ATOM, 32, 1, &type);
    if (top.role != HostRole::Window) {
        const xcb_atom_t skip = x_.atoms[A_NET_WM_STATE_SKIP_TASKBAR];
        x11_set_property(x_, w, x_.atoms[A_NET_WM_STATE], XCB_ATOM_ATOM, 32, 1, &skip);
    }
    // Files may be dropped on every window (version 5 of the drag-and-drop protocol).
    const uint32_t xdnd_version = 5;
    x11_set_property(x_, w, x_.atoms[A_XdndAware], XCB_ATOM_ATOM, 32, 1, &xdnd_version);
    set_size_hints(host);
    apply_icon(host);
}

void X11Backend::set_size_hints(X11Host& host) {
    SizeHints hints;
    hints.x = host.place.x;
    hints.y = host.place.y;
    hints.width = host.width;
    hints.height = host.height;
    hints.min_width = host.min_width;
    hints.min_height = host.min_height;
    hints.fixed = host.role != HostRole::Window;
    const std::vector<uint32_t> f = x11_size_hints(hints);
    x11_set_property(x_, host.id, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 32,
                     static_cast<uint32_t>(f.size()), f.data());
}

void X11Backend::apply_icon(X11Host& host) {
    if (host.role != HostRole::Window || icon_.empty()) return;
    x11_set_property(x_, host.id, x_.atoms[A_NET_WM_ICON], XCB_ATOM_CARDINAL, 32,
                     static_cast<uint32_t>(icon_.size()), icon_.data());
}

void X11Backend::write_title(const HostRecord& host) {
    const std::string utf8 = x11_utf8_name(host.title.c_str());
    const std::string latin1 = x11_latin1_name(host.title.c_str());
    x11_set_property(x_, host.id, x_.atoms[A_NET_WM_NAME], x_.atoms[A_UTF8_STRING], 8,
                     static_cast<uint32_t>(utf8.size()), utf8.data());
    x11_set_property(x_, host.id, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                     static_cast<uint32_t>(latin1.size()), latin1.data());
}

void X11Backend::drop_host(size_t index) {
    X11Host& host = *hosts_[index];
    forget_host(host);
    if (pointer_in_ == host.id) pointer_in_ = 0;
    if (host.mapped && host.role != HostRole::Popup) focus_may_be_lost_ = true;
    x11_image_free(x_, host.image);
    xl().xcb_destroy_window(x_.c, host.id);
    hosts_.erase(hosts_.begin() + static_cast<std::ptrdiff_t>(index));
    active_changed_ = true;   // the keyboard may have been in it
}

// The host sized the window itself (a window manager's maximise, tiling or keyboard sizing): the
// window system is told the size in whole screen pixels.
void X11Backend::sized_by_host(X11Host& host, int width, int height) {
    note_host_change(host);
    take_host_size(host, width, height);
    x11_image_free(x_, host.image);
    host.pending.clear();
    queue_about(InputEvent::Kind::Expose, host.window);
}

// The first of a run of the host's own moves and sizes (a maximise may be a move and a size, in
// either order, before or after the manager says it is maximised) keeps where the window was.
void X11Backend::note_host_change(X11Host& host) {
    const uint64_t now = now_ms();
    if (host.changed_at == 0 || now - host.changed_at > kX11StateWait)
        host.before_change = host.rect;
    host.changed_at = now;
}

// The host moved the window (a window manager's own move): the platform's window follows.
void X11Backend::moved_by_host(X11Host& host, Point place) {
    if (place.x == host.place.x && place.y == host.place.y) return;
    if (was_asked(host.asked_places, place.x, place.y, now_ms())) return;
    note_host_change(host);
    take_host_place(host, place);
}

void X11Backend::place_host(HostRecord& record, const Rect& rect) {
    X11Host& host = own(record);
    const xcb_rectangle_t r = host_rect(rect);
    host.rect = rect;
    uint16_t mask = 0;
    uint32_t values[4];
    int n = 0;
    const bool moves = r.x != host.place.x || r.y != host.place.y;
    const bool sizes = r.width != host.width || r.height != host.height;
    const uint64_t until = now_ms() + kAnswerWait;
    if (moves) {
        mask |= XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y;
        values[n++] = static_cast<uint32_t>(static_cast<int32_t>(r.x));
        values[n++] = static_cast<uint32_t>(static_cast<int32_t>(r.y));
        host.place = Point{r.x, r.y};
        remember_asked(host.asked_places, r.x, r.y, until);
    }
    if (sizes) {
        mask |= XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT;
        values[n++] = r.width;
        values[n++] = r.height;
        host.width = r.width;
        host.height = r.height;
        remember_asked(host.asked_sizes, r.width, r.height, until);
        x11_image_free(x_, host.image);
        host.pending.clear();
    }
    if (mask == 0) return;
    // The hints first: a window manager reads them when it takes the request.
    if (host.role != HostRole::Window || sizes) set_size_hints(host);
    xl().xcb_configure_window(x_.c, host.id, mask, values);
}

void X11Backend::act_on_host(HostRecord& host, HostAction action) {
    constexpr uint32_t kIconicState = 3;
    const uint32_t above = XCB_STACK_MODE_ABOVE;
    switch (action) {
    case HostAction::Retitle: write_title(host); return;
    case HostAction::Raise:
        xl().xcb_configure_window(x_.c, host.id, XCB_CONFIG_WINDOW_STACK_MODE, &above);
        return;
    // Mapping an iconified window is the ICCCM's way back to its normal state.
    case HostAction::Restore: xl().xcb_map_window(x_.c, host.id); return;
    case HostAction::Hide: unmap_host(host); return;
    case HostAction::Iconify:
        x11_tell_manager(x_, host.id, x_.atoms[A_WM_CHANGE_STATE], kIconicState);
        return;
    }
}

void X11Backend::unmap_host(const HostRecord& host) {
    xl().xcb_unmap_window(x_.c, host.id);
    // A window manager takes a window back from its own iconic or normal state only when told
    // with a synthetic unmap (ICCCM 4.1.4).
    xcb_unmap_notify_event_t unmap{};
    unmap.response_type = XCB_UNMAP_NOTIFY;
    unmap.event = x_.screen->root;
    unmap.window = host.id;
    xl().xcb_send_event(x_.c, 0, x_.screen->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&unmap));
}

// The window manager's least size follows the frame's (its title bar and menu bar need more
// room at a smaller width).
void X11Backend::follow_least_size(X11Host& host, Point min_size) {
    if (host.role != HostRole::Window) return;
    const bool given = min_size.x > 0 && min_size.y > 0;
    const int w = given ? std::min(min_size.x * scale_, kLargestHostSide) : 0;
    const int h = given ? std::min(min_size.y * scale_, kLargestHostSide) : 0;
    if (w == host.min_width && h == host.min_height) return;
    host.min_width = w;
    host.min_height = h;
    set_size_hints(host);
}

// A dialog or message box is transient for its owner.
void X11Backend::follow_owner(HostRecord& host, const TopWindow& top) {
    if (top.role == HostRole::Popup) return;
    X11Host* owner = host_of(top.owner);
    const xcb_window_t transient_for = owner != nullptr ? owner->id : 0;
    if (owner != nullptr)
        x11_set_property(x_, host.id, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32, 1,
                         &transient_for);
    else
        xl().xcb_delete_property(x_.c, host.id, XCB_ATOM_WM_TRANSIENT_FOR);
    host.owner = owner != nullptr ? top.owner : kNoWindow;
}

// The manager is asked for the state before the place: it keeps the size from before its
// maximise to restore, and that is the normal size only while the window still has it.
void X11Backend::follow_frame_state(HostRecord& host, const TopWindow& top) {
    follow_least_size(own(host), top.min_size);
    follow_maximized(own(host), top.maximized);
}

// Where it can, the picture moves into the image's pixels (once, and again after the image was
// made anew) and is drawn there: showing a change then copies nothing.
void X11Backend::present_window(Hwnd window, Surface& picture, const Rect& area) {
    X11Host* host = host_of(window);
    if (host == nullptr || (!host->mapped && !host->show_pending)) return;
    X11Image* image = image_of(*host);
    if (image == nullptr) return;
    if (x11_picture_fits(*image, picture, scale_)) {
        if (!picture.lives_in(image->pixels)) picture.move_into(image->pixels, image->width * 4);
        if (picture.lives_in(image->pixels)) {
            add_pending(*host, x11_host_area(*image, picture, area, 1, 0, 0));
            return;
        }
    }
    add_pending(*host, x11_copy_picture(*image, picture, area, scale_, 0, 0));
}

}  // namespace pm
