// The X11 back end: starting it, waiting for the server, showing what changed, and the desktop
// in one host window (PAGREL_DESKTOP=window), whose screen follows that window's size and is
// composed straight into its image.
#include "platform/display/x11_backend.h"

#include <xkbcommon/xkbcommon-x11.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include "platform/base/cp850.h"
#include "platform/display/sdl_setup.h"
#include "platform/display/x11_library.h"
#include "platform/display/x11_properties.h"

namespace pm {

namespace {

// The write end of the pipe a signal to end writes into; -1 when none. A static of its own: a
// signal handler is given no context, and it may run while the platform's records change.
volatile sig_atomic_t g_signal_write = -1;

void on_end_signal(int) {
    const int saved = errno;
    const char byte = 1;
    if (g_signal_write >= 0) (void)!write(g_signal_write, &byte, 1);
    errno = saved;
}

// SIGTERM and SIGINT come as the system menu's Close: the program ends as the user would end it.
int catch_end_signals() {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) return -1;
    g_signal_write = fds[1];
    struct sigaction action {};
    action.sa_handler = on_end_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    return fds[0];
}

void release_end_signals(int read_end) {
    signal(SIGTERM, SIG_DFL);
    signal(SIGINT, SIG_DFL);
    if (g_signal_write >= 0) close(g_signal_write);
    g_signal_write = -1;
    if (read_end >= 0) close(read_end);
}

int bounded_side(int64_t side) {
    return static_cast<int>(std::clamp<int64_t>(side, 1, kLargestHostSide));
}

}  // namespace

bool x11_windows_on_host_desktop() {
    const char* asked = std::getenv("PAGREL_DESKTOP");
    if (asked != nullptr && std::strcmp(asked, "window") == 0) return false;
    if (asked != nullptr && *asked != 0 && std::strcmp(asked, "host") != 0)
        std::fprintf(stderr, "PAGREL_DESKTOP is host or window, not %s; using host\n", asked);
    return true;
}

int x11_window_scale(int32_t screen_width, int32_t screen_height, int32_t usable_width,
                     int32_t usable_height) {
    const char* asked = std::getenv("PAGREL_SCALE");
    if (asked != nullptr && *asked != 0) {
        char* end = nullptr;
        const long scale = std::strtol(asked, &end, 10);
        if (*end == 0 && scale >= 1 && scale <= kSdlLargestScale) return static_cast<int>(scale);
        std::fprintf(stderr, "PAGREL_SCALE must be a whole number from 1 to %d; scaling as the "
                             "display suggests\n", kSdlLargestScale);
    }
    return choose_scale(screen_width, screen_height, usable_width, usable_height);
}

X11Backend::X11Backend(int32_t width, int32_t height, bool size_given)
    : HostWindowBackend(width, height, size_given) {}

X11Backend::~X11Backend() {
    if (x_.c != nullptr) {
        for (auto& host : hosts_) {
            x11_image_free(x_, host->image);
            xl().xcb_destroy_window(x_.c, host->id);
        }
        for (xcb_cursor_t cursor : cursors_) {
            if (cursor != 0) xl().xcb_free_cursor(x_.c, cursor);
        }
        xl().xcb_flush(x_.c);
    }
    hosts_.clear();
    x11_keys_end(keys_);
    x11_close(x_);
    release_end_signals(signal_pipe_);
}

uint64_t X11Backend::now_ms() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<uint64_t>(t.tv_sec) * 1000 + static_cast<uint64_t>(t.tv_nsec) / 1000000;
}

// The root's usable area: the window manager's work area where it gives one, else all of it.
void X11Backend::read_usable_area() {
    const xcb_window_t root = x_.screen->root;
    usable_ = HostRect{0, 0, x_.screen->width_in_pixels, x_.screen->height_in_pixels};
    uint32_t area[4];
    if (x11_get_cardinals(x_, root, x_.atoms[A_NET_WORKAREA], XCB_ATOM_CARDINAL, area, 4) == 4 &&
        area[2] > 0 && area[3] > 0 && area[2] <= 32767 && area[3] <= 32767) {
        usable_ = HostRect{static_cast<int16_t>(area[0]), static_cast<int16_t>(area[1]),
                           static_cast<uint16_t>(area[2]), static_cast<uint16_t>(area[3])};
    }
}

// The root's size or its work area changed. Where every window is a host window, the screen is
// the usable area (unless its size was given) and the windows are placed on it again; the
// desktop in one window keeps the size of that window.
void X11Backend::follow_usable_area() {
    const HostRect before = usable_;
    read_usable_area();
    if (!windows_on_host_ || (before.x == usable_.x && before.y == usable_.y &&
                              before.w == usable_.w && before.h == usable_.h))
        return;
    const int32_t w = std::clamp(usable_.w / scale_, 1, kLargestHostSide);
    const int32_t h = std::clamp(usable_.h / scale_, 1, kLargestHostSide);
    if (!size_given_ && (w != width_ || h != height_)) {
        width_ = w;
        height_ = h;
        InputEvent event;
        event.kind = InputEvent::Kind::ScreenSize;
        event.size = Point{w, h};
        queue(event);
    }
    // Every window is shown again, and so placed where the new area puts it.
    queue_about(InputEvent::Kind::Expose, kNoWindow);
}

void X11Backend::choose_sizes() {
    read_usable_area();
    scale_ = x11_window_scale(width_, height_, usable_.w, usable_.h);
    fit_screen(usable_.w, usable_.h);
}

bool X11Backend::open(std::string* why) {
    if (!x11_open(x_, why)) return false;
    windows_on_host_ = x11_windows_on_host_desktop();
    ask_detectable_repeat();
    // What the root says of the window manager and the screen, asked together.
    const xcb_window_t root = x_.screen->root;
    const uint32_t root_events = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE;
    xl().xcb_change_window_attributes(x_.c, root, XCB_CW_EVENT_MASK, &root_events);
    auto owner = xl().xcb_get_selection_owner(x_.c, x_.atoms[A_WM_S0]);
    uint32_t check = 0;
    ewmh_ = x11_get_cardinals(x_, root, x_.atoms[A_NET_SUPPORTING_WM_CHECK], XCB_ATOM_WINDOW,
                              &check, 1) == 1 && check != 0;
    xcb_get_selection_owner_reply_t* reply =
        xl().xcb_get_selection_owner_reply(x_.c, owner, nullptr);
    wm_seen_ = ewmh_ || (reply != nullptr && reply->owner != XCB_NONE);
    std::free(reply);
    choose_sizes();
    gc_ = xl().xcb_generate_id(x_.c);
    xl().xcb_create_gc(x_.c, gc_, root, 0, nullptr);
    signal_pipe_ = catch_end_signals();
    if (!windows_on_host_ && !open_screen_window()) {
        *why = "cannot open a window on display " + x_.display;
        return false;
    }
    xl().xcb_flush(x_.c);
    return true;
}

bool X11Backend::open_screen_window() {
    TopWindow top;
    top.window = kNoWindow;
    top.rect = Rect{0, 0, width_, height_};
    top.role = HostRole::Window;
    X11Host* host = make_host(top);
    if (host == nullptr) return false;
    // Centred on the usable area, and the host may size it.
    host->place = Point{usable_.x + std::max(0, (usable_.w - host->width) / 2),
                        usable_.y + std::max(0, (usable_.h - host->height) / 2)};
    const uint32_t where[2] = {static_cast<uint32_t>(host->place.x),
                               static_cast<uint32_t>(host->place.y)};
    xl().xcb_configure_window(x_.c, host->id, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, where);
    set_size_hints(*host);
    host->show_pending = true;
    return image_of(*host) != nullptr;
}

void X11Backend::queue(const InputEvent& event) {
    if (count_ == kX11QueueSize) return;   // a flood: the rest is dropped
    queue_[(head_ + count_) % kX11QueueSize] = event;
    ++count_;
}

bool X11Backend::take(InputEvent* event) {
    if (count_ == 0) return false;
    *event = queue_[head_];
    head_ = (head_ + 1) % kX11QueueSize;
    --count_;
    return true;
}

void X11Backend::add_pending(X11Host& host, const HostRect& r) {
    add_pending_rect(host.pending, r);
}

X11Image* X11Backend::image_of(X11Host& host) {
    if (host.image.pixels != nullptr) return &host.image;
    if (!x11_image_make(x_, host.image, host.width, host.height)) return nullptr;
    return &host.image;
}

void X11Backend::show_pending_rects(X11Host& host) {
    if (host.pending.empty()) return;
    if (host.mapped && !host.show_pending && host.image.pixels != nullptr) {
        for (const HostRect& r : host.pending) x11_image_put(x_, host.image, host.id, gc_, r);
    }
    host.pending.clear();
}

void X11Backend::flush() {
    for (auto& host : hosts_) {
        if (!host->show_pending) continue;
        host->show_pending = false;
        host->mapped = true;
        xl().xcb_map_window(x_.c, host->id);
        // The server asks for what it shows of the window (Expose) once it is mapped.
        host->pending.clear();
    }
    if (windows_on_host_) {
        restack_hosts();
        keep_focus();
    }
    for (auto& host : hosts_) show_pending_rects(*host);
    xl().xcb_flush(x_.c);
}

// Waits until the server has something to say, a signal came or the deadline passed.
bool X11Backend::wait_for_server(uint64_t deadline) {
    pollfd fds[2] = {{xl().xcb_get_file_descriptor(x_.c), POLLIN, 0}, {signal_pipe_, POLLIN, 0}};
    const uint64_t now = now_ms();
    const uint64_t wait = deadline > now ? deadline - now : 0;
    const int timeout = wait > (1u << 30) ? (1 << 30) : static_cast<int>(wait);
    const int ready = poll(fds, signal_pipe_ >= 0 ? 2 : 1, timeout);
    if (ready > 0 && signal_pipe_ >= 0 && (fds[1].revents & POLLIN)) {
        char bytes[16];
        while (read(signal_pipe_, bytes, sizeof bytes) > 0) {}
        queue_about(InputEvent::Kind::CloseRequest, kNoWindow);
    }
    return ready > 0;
}

bool X11Backend::wait_input(uint64_t timeout_ms, InputEvent* event) {
    flush();
    const uint64_t start = now_ms();
    const uint64_t deadline = timeout_ms > UINT64_MAX - start ? UINT64_MAX : start + timeout_ms;
    while (!take(event)) {
        bool any = false;
        while (xcb_generic_event_t* e = xl().xcb_poll_for_event(x_.c)) {
            handle_event(e);
            std::free(e);
            any = true;
        }
        x11_connection_lost(x_);
        if (any) {
            flush();
            continue;
        }
        const uint64_t own = next_deadline();
        const uint64_t now = now_ms();
        if (now >= own) {
            check_deadlines();
            continue;
        }
        if (now >= deadline) return false;
        wait_for_server(std::min(deadline, own));
    }
    return true;
}

// The desktop's window was resized: the screen becomes what fits in it.
void X11Backend::follow_screen_window(int width, int height) {
    X11Host& host = *hosts_.front();
    host.width = bounded_side(width);
    host.height = bounded_side(height);
    x11_image_free(x_, host.image);
    host.pending.clear();
    const int32_t w = std::clamp(host.width / scale_, 1, kLargestScreenSide);
    const int32_t h = std::clamp(host.height / scale_, 1, kLargestScreenSide);
    if (w != width_ || h != height_) {
        width_ = w;
        height_ = h;
        host.rect = Rect{0, 0, w, h};
        InputEvent event;
        event.kind = InputEvent::Kind::ScreenSize;
        event.size = Point{w, h};
        queue(event);
    }
    queue_about(InputEvent::Kind::Expose, kNoWindow);
}

// The strip a window size not a multiple of the scale leaves takes the colour of the screen's
// top-left pixel.
void X11Backend::fill_screen_edge(Rgb colour) {
    X11Host& host = *hosts_.front();
    X11Image* image = image_of(host);
    if (image == nullptr) return;
    const int w = width_ * scale_, h = height_ * scale_;
    add_pending(host, x11_fill(*image, HostRect{w, 0, image->width - w, image->height}, colour));
    add_pending(host, x11_fill(*image, HostRect{0, h, std::min(w, image->width),
                                                image->height - h}, colour));
}

void X11Backend::fill(const Rect& area, Rgb colour) {
    const Rect r = intersect(area, Rect{0, 0, width_, height_});
    if (windows_on_host_ || hosts_.empty() || r.empty()) return;
    X11Host& host = *hosts_.front();
    X11Image* image = image_of(host);
    if (image == nullptr) return;
    add_pending(host, x11_fill(*image, HostRect{r.left * scale_, (height_ - r.top) * scale_,
                                                r.width() * scale_, r.height() * scale_}, colour));
    if (r.contains(Point{0, height_ - 1})) fill_screen_edge(colour);
}

void X11Backend::copy(const Surface& picture, Point at, const Rect& area) {
    const Rect r = intersect(intersect(area, Rect{0, 0, width_, height_}),
                             Rect::from_size(at.x, at.y, picture.width, picture.height));
    if (windows_on_host_ || hosts_.empty() || r.empty()) return;
    X11Host& host = *hosts_.front();
    X11Image* image = image_of(host);
    if (image == nullptr) return;
    const int left = at.x * scale_;
    const int top = (height_ - at.y - picture.height) * scale_;
    add_pending(host, x11_copy_picture(*image, picture, offset(r, -at.x, -at.y), scale_, left, top));
    if (r.contains(Point{0, height_ - 1})) fill_screen_edge(picture.at(-at.x, height_ - 1 - at.y));
}

void X11Backend::set_title(const char* cp850_title) {
    if (windows_on_host_ || hosts_.empty()) return;   // each window's title comes arranged
    hosts_.front()->title = cp850_title != nullptr ? cp850_title : "";
    write_title(*hosts_.front());
}

void X11Backend::set_icon(const uint32_t* argb_top_down, int32_t width, int32_t height) {
    icon_ = x11_net_wm_icon(argb_top_down, width, height);
    for (auto& host : hosts_) apply_icon(*host);
}

// The core cursor font's shapes: every X server has them, and no theme need be read.
void X11Backend::set_pointer_shape(int pointer) {
    static constexpr uint16_t kGlyphs[kX11PointerCount] = {68, 150, 152, 52, 108, 116, 14};
    if (pointer < 0 || pointer >= kX11PointerCount) pointer = static_cast<int>(Pointer::Arrow);
    if (cursors_[pointer] == 0) {
        const xcb_font_t font = xl().xcb_generate_id(x_.c);
        xl().xcb_open_font(x_.c, font, 6, "cursor");
        cursors_[pointer] = xl().xcb_generate_id(x_.c);
        xl().xcb_create_glyph_cursor(x_.c, cursors_[pointer], font, font, kGlyphs[pointer],
                                     static_cast<uint16_t>(kGlyphs[pointer] + 1), 0, 0, 0, 0xFFFF,
                                     0xFFFF, 0xFFFF);
        xl().xcb_close_font(x_.c, font);
    }
    if (cursor_ == cursors_[pointer]) return;
    cursor_ = cursors_[pointer];
    for (auto& host : hosts_)
        xl().xcb_change_window_attributes(x_.c, host->id, XCB_CW_CURSOR, &cursor_);
}

Backend* open_x11_backend(int32_t screen_width, int32_t screen_height, bool size_given,
                          std::string* why) {
    if (screen_width <= 0 || screen_height <= 0) {
        *why = "the screen has no size";
        return nullptr;
    }
    auto* backend = new X11Backend(screen_width, screen_height, size_given);
    if (!backend->open(why)) {
        delete backend;
        return nullptr;
    }
    return backend;
}

Backend* create_x11_backend(int32_t screen_width, int32_t screen_height, bool size_given) {
    std::string why;
    Backend* backend = open_x11_backend(screen_width, screen_height, size_given, &why);
    if (backend == nullptr) std::fprintf(stderr, "%s\n", why.c_str());
    return backend;
}

}  // namespace pm
