// Windows of the host desktop: each visible top-level window of the platform is a borderless host
// window of its own at its place on the screen (the host's usable area divided by the scale),
// showing that window's picture. The platform's frame is the only frame, so moving, sizing,
// minimising and maximising are the platform's, and the host windows follow them.
//
// What the host does is followed too: a window it put elsewhere (a window manager's frame around
// it) is asked once more to be where the platform has it, or, when the host keeps moving it, the
// platform's window moves; a window the host iconified or restored by itself is minimised or
// restored; the keyboard going to another program deactivates the active window, and coming back
// activates the window it came to. Where the host cannot iconify (no window manager), the
// platform's icon of a minimised frame is shown as a small host window instead.
#include <algorithm>
#include <cstring>

#include "platform/base/cp850.h"
#include "platform/display/sdl_backend.h"
#include "platform/display/sdl_present.h"
#include "platform/display/sdl_x11.h"

namespace pm {

namespace {

constexpr uint64_t kMoveAnswerWait = 500;   // ms a host gets to say where it put a window it
                                            // showed
constexpr int kMostOffsetTries = 2;
constexpr uint64_t kSizeAnswerWait = 1000;  // ms a host gets to report a size it was asked for

int clamp_int(int64_t v) {
    return static_cast<int>(std::clamp<int64_t>(v, -(int64_t{1} << 30), int64_t{1} << 30));
}

uint32_t creation_flags(HostRole role) {
    switch (role) {
    case HostRole::Popup: return SDL_WINDOW_POPUP_MENU | SDL_WINDOW_SKIP_TASKBAR;
    case HostRole::Dialog:
    case HostRole::Icon: return SDL_WINDOW_BORDERLESS | SDL_WINDOW_UTILITY | SDL_WINDOW_SKIP_TASKBAR;
    case HostRole::Window: break;
    }
    // Resizable to the host: SDL sizes a window that is not by moving it as well (to where it
    // would be without the window manager's frame, which under twm pushes it down by a title
    // bar's height) and raising it; and a size the host gives a frame is followed.
    return SDL_WINDOW_BORDERLESS | SDL_WINDOW_RESIZABLE;
}

bool same(Point a, Point b) { return a.x == b.x && a.y == b.y; }

// Every host window of the back end's is its own kind of record.
HostWindow& own(HostRecord& host) { return static_cast<HostWindow&>(host); }

}  // namespace

SDL_Rect SdlBackend::host_rect(const Rect& r) const {
    const HostPlace p = host_place(r);
    return SDL_Rect{clamp_int(p.x), clamp_int(p.y), p.w, p.h};
}

HostWindow* SdlBackend::make_host(const TopWindow& top) {
    SDL_Rect r = host_rect(top.rect);
    SDL_Window* sdl =
        sdl_.CreateWindow("", r.x, r.y, r.w, r.h, SDL_WINDOW_HIDDEN | creation_flags(top.role));
    if (sdl == nullptr) return nullptr;
    auto host = std::make_unique<HostWindow>();
    host->sdl = sdl;
    host->id = sdl_.GetWindowID(sdl);
    host->x_window = x_window_of(sdl_, sdl);
    begin_host_record(*host, top, Point{r.x, r.y}, r.w, r.h);
    if (top.role == HostRole::Window) apply_icon(sdl);
    hosts_.push_back(std::move(host));
    return hosts_.back().get();
}

void SdlBackend::drop_host(size_t index) {
    HostWindow& host = *hosts_[index];
    forget_host(host);
    wait_populated();
    forget_surface(host);
    // The X server may give its id to a window made later.
    std::erase_if(x_exposed_, [&](const XExposure& e) { return e.window == host.x_window; });
    sdl_.DestroyWindow(host.sdl);
    hosts_.erase(hosts_.begin() + static_cast<std::ptrdiff_t>(index));
    lent_focus_ = true;   // the keyboard may have been in it
}

// Puts the window's top-left corner at want. SDL waits for the host to move it and knows then
// where it went: a host that puts it off the place asked for (a window manager's frame around it)
// is asked again for the place less that.
void SdlBackend::ask_place(HostWindow& host, Point want) {
    host.place = want;
    for (;;) {
        Point asked{want.x - host.offset.x, want.y - host.offset.y};
        sdl_.SetWindowPosition(host.sdl, asked.x, asked.y);
        if (!host.mapped || host.iconified) return;   // no frame of the host's around it now
        Point got;
        sdl_.GetWindowPosition(host.sdl, &got.x, &got.y);
        if (same(got, want) || host.offset_tries >= kMostOffsetTries) return;
        host.offset = Point{got.x - asked.x, got.y - asked.y};
        ++host.offset_tries;
    }
}

void SdlBackend::ask_size(HostWindow& host, int width, int height) {
    remember_asked(host.asked_sizes, width, height, sdl_.GetTicks64() + kSizeAnswerWait);
    sdl_.SetWindowSize(host.sdl, width, height);
}

void SdlBackend::place_host(HostRecord& record, const Rect& rect) {
    HostWindow& host = own(record);
    SDL_Rect r = host_rect(rect);
    host.rect = rect;
    if (r.w != host.width || r.h != host.height) {
        forget_surface(host);
        ask_size(host, r.w, r.h);
        host.width = r.w;
        host.height = r.h;
        host.pending.clear();
    }
    Point want{r.x, r.y};
    if (same(want, host.place)) return;
    ask_place(host, want);
    if (input_.buttons_down != 0) {
        // Pointer motion already on its way is relative to where the window was: a drag would
        // count it twice.
        sdl_.PumpEvents();
        sdl_.FlushEvent(SDL_MOUSEMOTION);
    }
}

void SdlBackend::act_on_host(HostRecord& host, HostAction action) {
    SDL_Window* window = own(host).sdl;
    switch (action) {
    case HostAction::Retitle:
        sdl_.SetWindowTitle(window, cp850_to_utf8(std::string_view(host.title)).c_str());
        return;
    case HostAction::Raise: sdl_.RaiseWindow(window); return;
    case HostAction::Restore:
        // Restoring alone leaves SDL believing the window hidden; showing mends that.
        sdl_.RestoreWindow(window);
        sdl_.ShowWindow(window);
        return;
    case HostAction::Hide: sdl_.HideWindow(window); return;
    case HostAction::Iconify: sdl_.MinimizeWindow(window); return;
    }
}

void SdlBackend::show_asked(HostRecord& host) {
    own(host).move_pending = true;
    own(host).move_deadline = sdl_.GetTicks64() + kMoveAnswerWait;
}

// A dialog stays with its owner.
void SdlBackend::follow_owner(HostRecord& host, const TopWindow& top) {
    if (top.role != HostRole::Dialog) return;
    HostWindow* owner = host_of(top.owner);
    if (owner != nullptr) sdl_.SetWindowModalFor(own(host).sdl, owner->sdl);
    host.owner = owner != nullptr ? top.owner : kNoWindow;
}

void SdlBackend::moved_by_host(HostWindow& host, Point place) {
    const bool just_shown = host.move_pending && sdl_.GetTicks64() < host.move_deadline;
    host.move_pending = false;
    if (same(place, host.place)) return;
    if (just_shown && host.offset_tries < kMostOffsetTries) {
        // Where the host put the window it was asked to show: the offset of its frame.
        Point asked{host.place.x - host.offset.x, host.place.y - host.offset.y};
        host.offset = Point{place.x - asked.x, place.y - asked.y};
        ++host.offset_tries;
        ask_place(host, host.place);
        return;
    }
    take_host_place(host, place);
}

// Where it can, the picture moves into the window surface's pixels (once, and again after the
// surface was made anew) and is drawn there: showing a change then copies nothing.
void SdlBackend::present_window(Hwnd window, Surface& picture, const Rect& area) {
    HostWindow* host = host_of(window);
    if (host == nullptr || (!host->mapped && !host->show_pending)) return;
    SDL_Surface* surface = surface_of(*host);
    if (x11_ && can_live_in(surface, picture, scale_)) {
        if (!picture.lives_in(surface->pixels)) picture.move_into(surface->pixels, surface->pitch);
        if (picture.lives_in(surface->pixels)) {
            add_pending(*host, host_area(surface, picture, area, 1, 0, 0));
            return;
        }
    }
    add_pending(*host, copy_to_host(sdl_, surface, picture, area, scale_, 0, 0));
}

// While the program has the host keyboard, it stays on the active window's host window (the
// desktop's one window, where there is only that): a new window (a pull-down above all) may have
// taken it, and a destroyed one may have left it nowhere.
void SdlBackend::keep_focus() {
    const bool due = active_changed_ || lent_focus_;
    active_changed_ = false;
    lent_focus_ = false;
    if (!due || deactivated_) return;
    HostWindow* host = windows_on_host_ ? host_of(active_)
                                        : (hosts_.empty() ? nullptr : hosts_.front().get());
    if (host == nullptr || !host->mapped || host->iconified || host->role == HostRole::Popup)
        return;
    if (x11_) x_give_keyboard(sdl_, host->sdl);
    else sdl_.SetWindowInputFocus(host->sdl);
}

// The host window of the program's that the pointer is in, or null.
SDL_Window* SdlBackend::own_window_under_pointer() {
    SDL_Window* under = sdl_.GetMouseFocus();
    return under != nullptr && host_by_id(sdl_.GetWindowID(under)) != nullptr ? under : nullptr;
}

bool SdlBackend::keys_come_under_pointer() {
    SDL_Window* under = own_window_under_pointer();
    return under != nullptr && x11_ && x_keys_follow_pointer(sdl_, under);
}

// A click into one of the program's windows after another program took the keyboard: where no
// window manager gives the keyboard and the front to the window clicked (a bare X server), the
// program takes them itself, its windows coming up above the other program's in their order.
void SdlBackend::take_keyboard_back() {
    if (!windows_on_host_) {
        // The desktop's one window is not deactivated: the keyboard is elsewhere when SDL says.
        if (sdl_.GetKeyboardFocus() != nullptr || hosts_.empty()) return;
        lent_focus_ = true;
        sdl_.RaiseWindow(hosts_.front()->sdl);
        return;
    }
    if (!deactivated_ || own_window_under_pointer() == nullptr) return;
    deactivated_ = false;
    lent_focus_ = true;
    for (uint32_t id : stacked_) {
        if (HostWindow* host = host_by_id(id)) sdl_.RaiseWindow(host->sdl);
    }
}

// A button pressed anywhere on the display: where no window manager gives the window clicked the
// keyboard, a click into another program's window takes it there from the program.
void SdlBackend::follow_click_anywhere() {
    if (hosts_.empty()) return;
    std::vector<uint64_t> own;
    for (const auto& host : hosts_) own.push_back(host->x_window);
    if (!x_keyboard_follows_click(sdl_, hosts_.front()->sdl, own.data(), own.size())) return;
    // Known at once, not only when the host says the keyboard went.
    if (windows_on_host_ && !deactivated_) {
        deactivated_ = true;
        queue_about(InputEvent::Kind::Deactivate, kNoWindow);
    }
}

uint64_t SdlBackend::next_deadline() const {
    uint64_t next = UINT64_MAX;
    if (focus_check_ != 0) next = focus_check_;
    for (const auto& host : hosts_) {
        if (host->minimise_asked) next = std::min(next, host->minimise_deadline);
    }
    return next;
}

void SdlBackend::check_deadlines() {
    const uint64_t now = sdl_.GetTicks64();
    if (focus_check_ != 0 && now >= focus_check_) {
        focus_check_ = 0;
        // A window manager whose focus follows the pointer gives the keyboard to no window in
        // particular when the pointer goes into one it does not manage (a pull-down): the keys
        // then go to the window under the pointer, still ours.
        if (sdl_.GetKeyboardFocus() == nullptr && !keys_come_under_pointer() && !deactivated_ &&
            windows_on_host_) {
            deactivated_ = true;
            queue_about(InputEvent::Kind::Deactivate, kNoWindow);
        }
    }
    check_minimise_deadlines(now);
}

}  // namespace pm
