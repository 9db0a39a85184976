/*
 * Keeps one host record for each top-level window that has a host window, and brings the host into
 * line with the list that arrange_windows receives. That call drops, makes, places and shows host
 * windows and notes the wanted stacking, which restack_hosts later carries out. In the other
 * direction, sizes and places chosen by the host are written into the record and queued as input
 * events. Both directions convert between the screen's scaled, upward-growing coordinates and the
 * host's downward-growing pixels. A request to iconify stays open until the host answers or
 * check_minimise_deadlines gives up on it.
 */
#include "platform/display/host_windows.h"

namespace pm {

namespace {

constexpr uint64_t kMinimiseWait = 500;   // ms a host gets to iconify a window
// Room the host's decorations (title bar, borders) take around the desktop's window.
constexpr int kDecorationWidth = 16;
constexpr int kDecorationHeight = 48;

const TopWindow* find_top(const TopWindow* windows, size_t count, Hwnd window) {
    for (size_t i = 0; i < count; ++i) {
        if (windows[i].window == window) return &windows[i];
    }
    return nullptr;
}

// The icon shown for a minimised frame, if any.
Hwnd icon_of(const TopWindow* windows, size_t count, Hwnd frame) {
    for (size_t i = 0; i < count; ++i) {
        const TopWindow& t = windows[i];
        // A hidden icon does not count: its frame is then hidden by arrange_one, not iconified.
        if (t.role == HostRole::Icon && t.visible && t.owner == frame) return t.window;
    }
    return kNoWindow;
}

}  // namespace

// Rounds towards minus infinity, where plain division rounds towards zero: -1 by 2 gives -1, not
// 0. Without this, host pixels just left of or above the usable area would land on the screen's
// first column or row.
int32_t floor_div(int64_t a, int b) {
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return static_cast<int32_t>(q);
}

void begin_host_record(HostRecord& host, const TopWindow& top, Point place, int width,
                       int height) {
    host.window = top.window;
    host.role = top.role;
    host.rect = top.rect;
    host.place = place;
    host.width = width;
    host.height = height;
}

void remember_asked(std::vector<HostAsked>& asked, int32_t a, int32_t b, uint64_t until) {
    // The list is bounded: at kMostAsked entries the oldest request makes room for the new one.
    if (asked.size() == kMostAsked) asked.erase(asked.begin());
    asked.push_back(HostAsked{a, b, until});
}

// Expired requests go first; one whose until equals now still counts. A match stays in the list,
// so a second answer to the same request is recognised too.
bool was_asked(std::vector<HostAsked>& asked, int32_t a, int32_t b, uint64_t now) {
    std::erase_if(asked, [now](const HostAsked& x) { return x.until < now; });
    return std::any_of(asked.begin(), asked.end(),
                       [&](const HostAsked& x) { return x.a == a && x.b == b; });
}

void HostWindowBackend::present(const Surface& screen, const Rect& area) {
    if (screen.width != width_ || screen.height != height_) return;   // a size not yet followed
    copy(screen, Point{0, 0}, area);
}

void HostWindowBackend::screen_size(int32_t* width, int32_t* height) {
    *width = width_;
    *height = height_;
}

void HostWindowBackend::queue_about(InputEvent::Kind kind, Hwnd window) {
    InputEvent event;
    event.kind = kind;
    event.window = window;
    queue(event);
}

void HostWindowBackend::take_host_size(HostRecord& host, int width, int height) {
    // The host's own size comes after its answers to every size asked before it.
    host.asked_sizes.clear();
    // Rounded down to whole screen pixels, but never below one: 101 host pixels at scale 2 become
    // 100, reported as 50.
    host.width = std::max(width / scale_, 1) * scale_;
    host.height = std::max(height / scale_, 1) * scale_;
    InputEvent event;
    event.kind = InputEvent::Kind::Sized;
    event.window = host.window;
    event.size = Point{host.width / scale_, host.height / scale_};
    queue(event);
}

void HostWindowBackend::take_host_place(HostRecord& host, Point place) {
    host.place = place;
    const Point top_left = screen_point(place.x, place.y);
    // screen_point gives the topmost pixel row, and the top edge lies one above it. On a screen
    // 600 high at scale 1, a window 100 high at the top of the usable area has row 599, so bottom
    // 500 and top 600.
    host.rect = Rect::from_size(top_left.x, top_left.y + 1 - host.rect.height(), host.rect.width(),
                                host.rect.height());
    InputEvent event;
    event.kind = InputEvent::Kind::Moved;
    event.window = host.window;
    event.position = Point{host.rect.left, host.rect.bottom};
    queue(event);
}

Point HostWindowBackend::screen_point(int32_t host_x, int32_t host_y) const {
    return Point{floor_div(static_cast<int64_t>(host_x) - usable_.x, scale_),
                 height_ - 1 - floor_div(static_cast<int64_t>(host_y) - usable_.y, scale_)};
}

// The inverse of screen_point for a window's top-left corner: with height_ 600, scale 2 and
// usable_.y 30, a top of 500 gives y = 30 + 100 * 2 = 230. Width and height are held to at least
// 1, so an empty rectangle still gives a size of one pixel.
HostPlace HostWindowBackend::host_place(const Rect& r) const {
    HostPlace p;
    p.x = usable_.x + static_cast<int64_t>(r.left) * scale_;
    p.y = usable_.y + static_cast<int64_t>(height_ - r.top) * scale_;
    p.w = static_cast<int>(
        std::clamp<int64_t>(static_cast<int64_t>(r.width()) * scale_, 1, kLargestHostSide));
    p.h = static_cast<int>(
        std::clamp<int64_t>(static_cast<int64_t>(r.height()) * scale_, 1, kLargestHostSide));
    return p;
}

void HostWindowBackend::fit_screen(int usable_width, int usable_height) {
    if (size_given_) return;
    int w = usable_width, h = usable_height;
    // Only a single window holding the whole desktop needs room for decorations here: 1920 by 1080
    // at scale 2 then gives a screen of 952 by 516.
    if (!windows_on_host_) {
        w -= kDecorationWidth;
        h -= kDecorationHeight;
    }
    width_ = std::clamp(w / scale_, 1, kLargestScreenSide);
    height_ = std::clamp(h / scale_, 1, kLargestScreenSide);
}

void HostWindowBackend::arrange_windows(const TopWindow* windows, size_t count) {
    if (!windows_on_host_) return;
    // Counting down keeps the indexes still to be visited valid when a record is dropped.
    for (size_t i = host_count(); i-- > 0;) {
        if (find_top(windows, count, host_at(i).window) == nullptr) drop_host(i);
    }
    Hwnd active = kNoWindow;
    stacking_.clear();
    // Frames first, so that an icon knows whether its frame's window is iconified.
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t i = 0; i < count; ++i) {
            const TopWindow& t = windows[i];
            if ((t.role == HostRole::Icon) != (pass == 1)) continue;
            if (pass == 0 && t.active) active = t.window;
            arrange_one(t, icon_of(windows, count, t.window));
        }
    }
    // The caller's order, bottom first, not the order of the two passes. Windows without a mapped
    // host window are listed too; restack_hosts passes over them.
    for (size_t i = 0; i < count; ++i) stacking_.push_back(windows[i].window);
    if (active != active_) {
        active_ = active;
        active_changed_ = true;
    }
}

// Whether the window is to be seen: a minimised frame's icon only where the frame's own host
// window cannot be iconified.
bool HostWindowBackend::wanted_shown(const TopWindow& top) {
    if (!top.visible) return false;
    if (top.role != HostRole::Icon) return true;
    if (!host_iconifies()) return true;
    const HostRecord* frame = host_of(top.owner);
    // Iconifying leaves mapped set, so the icon stays away while the frame is iconified or has
    // been asked to be. Once check_minimise_deadlines has hidden the frame, both flags are clear
    // and the icon is wanted.
    return frame == nullptr || !(frame->mapped || frame->minimise_asked);
}

void HostWindowBackend::arrange_one(const TopWindow& top, Hwnd icon) {
    HostRecord* host = host_of(top.window);
    const bool show = wanted_shown(top);
    if (host == nullptr) {
        // A host window is made only when its window is first to be seen; after that the record is
        // kept up to date even while hidden.
        if (!show) return;
        host = make_host(top);
        if (host == nullptr) return;
    }
    const char* title = top.title != nullptr ? top.title : "";
    // A window without a title of its own (a message box, a dialog without a title bar) goes by
    // its owner's in the host's window lists, not as "Untitled".
    if (*title == 0 && top.owner != kNoWindow) {
        if (const HostRecord* owner = host_of(top.owner)) title = owner->title.c_str();
    }
    if (host->title != title) {
        host->title = title;
        act_on_host(*host, HostAction::Retitle);
    }
    if (top.owner != host->owner) follow_owner(*host, top);
    follow_frame_state(*host, top);
    // Owner, frame state and place are settled before the window is shown.
    place_host(*host, top.rect);
    if (show) show_host(*host, true);
    else if (icon != kNoWindow && top.role == HostRole::Window) iconify_host(*host, icon);
    else show_host(*host, false);
}

void HostWindowBackend::show_host(HostRecord& host, bool show) {
    if (!show) {
        hide_host(host);
        return;
    }
    if (host.iconified) {
        act_on_host(host, HostAction::Restore);
        host.iconified = false;
        keyboard_may_move();
        return;
    }
    // arrange_windows comes often with nothing new, so a window already shown, or whose showing is
    // under way, is not asked for again.
    if (host.mapped || host.show_pending) return;
    host.show_pending = true;
    show_asked(host);
}

void HostWindowBackend::hide_host(HostRecord& host) {
    // Cleared before the test of mapped, so that hiding also cancels a showing or iconifying still
    // under way.
    host.show_pending = false;
    host.minimise_asked = false;
    if (!host.mapped) return;
    act_on_host(host, HostAction::Hide);
    host.mapped = false;
    host.iconified = false;
    keyboard_may_move();
}

void HostWindowBackend::iconify_host(HostRecord& host, Hwnd icon) {
    // Noted before the early returns, because check_minimise_deadlines needs the icon if the host
    // does not answer.
    host.icon = icon;
    if (host.show_pending) host.show_pending = false;
    // A request already open is not repeated, which also keeps later calls from pushing its
    // deadline back: asked at 10000 ms, it runs out at 10500.
    if (!host.mapped || host.iconified || host.minimise_asked) return;
    if (!host_iconifies()) {
        hide_host(host);
        return;
    }
    act_on_host(host, HostAction::Iconify);
    host.minimise_asked = true;
    host.minimise_deadline = now_ms() + kMinimiseWait;
}

void HostWindowBackend::check_minimise_deadlines(uint64_t now) {
    for (size_t i = 0; i < host_count(); ++i) {
        HostRecord& host = host_at(i);
        if (!host.minimise_asked || now < host.minimise_deadline) continue;
        host.minimise_asked = false;
        if (host.iconified) continue;
        // No window manager took it: the platform's icon stands in for it on the host.
        host_did_not_iconify();
        hide_host(host);
        // The icon's picture has to be presented again, as it now takes the place of the frame's
        // host window.
        queue_about(InputEvent::Kind::Expose, host.icon);
    }
}

// From the first window out of place up, each is raised in turn.
void HostWindowBackend::restack_hosts() {
    std::vector<HostRecord*> order;
    for (Hwnd w : stacking_) {
        HostRecord* host = host_of(w);
        if (host != nullptr && host->mapped && !host->iconified) order.push_back(host);
    }
    size_t first = 0;
    // Windows below the first difference are left alone. With 1, 2, 3 stacked and 1, 3, 2 wanted,
    // 3 is raised and then 2; if only the top window has gone, nothing is raised.
    while (first < order.size() && first < stacked_.size() && order[first]->id == stacked_[first])
        ++first;
    for (size_t i = first; i < order.size(); ++i) act_on_host(*order[i], HostAction::Raise);
    stacked_.clear();
    for (const HostRecord* host : order) stacked_.push_back(host->id);
}

void HostWindowBackend::forget_host(const HostRecord& host) {
    // A stale id would make restack_hosts see a difference and raise windows needlessly.
    stacked_.erase(std::remove(stacked_.begin(), stacked_.end(), host.id), stacked_.end());
    for (size_t i = 0; i < host_count(); ++i) {
        HostRecord& other = host_at(i);
        // With the owner cleared, arrange_one sees a change and calls follow_owner again if that
        // owner gets a new host window.
        if (other.owner == host.window) other.owner = kNoWindow;
    }
}

}  // namespace pm
