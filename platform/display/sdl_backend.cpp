// The SDL2 back end: starting it, host events, and the desktop in one host window
// (PAGREL_DESKTOP=window, or where the host cannot place windows), whose screen follows the host
// window's size and is composed straight into that window's surface. The host windows of the
// top-level windows are in sdl_windows.cpp.
#include "platform/display/sdl_backend.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <sys/mman.h>

#include "platform/base/cp850.h"
#include "platform/display/sdl_present.h"
#include "platform/display/sdl_setup.h"
#include "platform/display/sdl_x11.h"

namespace pm {

namespace {

constexpr uint64_t kLongestWait = 1u << 30;   // SDL waits take an int of milliseconds
constexpr uint64_t kFocusSettle = 250;         // ms the keyboard may be between two windows

SDL_SystemCursor system_cursor(int pointer) {
    switch (static_cast<Pointer>(pointer)) {
    case Pointer::Wait: return SDL_SYSTEM_CURSOR_WAIT;
    case Pointer::Text: return SDL_SYSTEM_CURSOR_IBEAM;
    case Pointer::Move: return SDL_SYSTEM_CURSOR_SIZEALL;
    case Pointer::SizeHorizontal: return SDL_SYSTEM_CURSOR_SIZEWE;
    case Pointer::SizeVertical: return SDL_SYSTEM_CURSOR_SIZENS;
    case Pointer::SizeDiagonal: return SDL_SYSTEM_CURSOR_SIZENWSE;
    case Pointer::Arrow: break;
    }
    return SDL_SYSTEM_CURSOR_ARROW;
}

int bounded_host_side(int64_t side) {
    return static_cast<int>(std::clamp<int64_t>(side, 1, kLargestHostSide));
}

}  // namespace

Point sdl_screen_point(void* backend, uint32_t window_id, int32_t x, int32_t y, bool button) {
    auto* b = static_cast<SdlBackend*>(backend);
    HostWindow* host = b->host_by_id(window_id);
    if (host == nullptr || (button && host->window != kNoWindow)) {
        // A release outside every window of ours, or a button of a window that may have moved
        // under the pointer: where the pointer is on the host.
        int gx = 0, gy = 0;
        b->sdl_.GetGlobalMouseState(&gx, &gy);
        return b->screen_point(gx, gy);
    }
    if (host->window == kNoWindow) {
        return Point{x / b->scale_, b->height_ - 1 - y / b->scale_};
    }
    return b->screen_point(host->place.x + x, host->place.y + y);
}

SdlBackend::SdlBackend(const SdlLibrary& sdl, int32_t width, int32_t height, bool size_given)
    : HostWindowBackend(width, height, size_given), sdl_(sdl) {
    input_.screen_height = height;
    input_.to_screen = sdl_screen_point;
    input_.to_screen_context = this;
}

SdlBackend::~SdlBackend() {
    if (x11_) stop_watching_x_exposures(sdl_);
    for (SDL_Cursor*& cursor : cursors_) {
        if (cursor != nullptr) sdl_.FreeCursor(cursor);
        cursor = nullptr;
    }
    wait_populated();
    for (auto& host : hosts_) {
        forget_surface(*host);
        if (host->sdl != nullptr) sdl_.DestroyWindow(host->sdl);
    }
    hosts_.clear();
    sdl_.Quit();
}

// The scale as today's rule gives it for the screen asked for (or the default one), and the
// screen that fills the host: its usable area, less the decorations around the one window.
void SdlBackend::choose_sizes() {
    SDL_Rect usable{usable_.x, usable_.y, usable_.w, usable_.h};
    if (sdl_.GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) {
        if (sdl_.GetDisplayBounds(0, &usable) != 0) usable = SDL_Rect{0, 0, width_, height_};
    }
    usable_ = HostRect{usable.x, usable.y, usable.w, usable.h};
    scale_ = sdl_window_scale(width_, height_);
    fit_screen(usable_.w, usable_.h);
    input_.screen_height = height_;
}

bool SdlBackend::open_screen_window() {
    auto host = std::make_unique<HostWindow>();
    host->width = bounded_host_side(static_cast<int64_t>(width_) * scale_);
    host->height = bounded_host_side(static_cast<int64_t>(height_) * scale_);
    host->sdl = sdl_.CreateWindow("", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, host->width,
                                  host->height, SDL_WINDOW_RESIZABLE);
    if (host->sdl == nullptr) return false;
    host->id = sdl_.GetWindowID(host->sdl);
    host->x_window = x_window_of(sdl_, host->sdl);
    host->mapped = true;
    lent_focus_ = true;   // SDL may have given it the keyboard, with nowhere to go after it
    host->rect = Rect{0, 0, width_, height_};
    sdl_.SetWindowMinimumSize(host->sdl, 1, 1);
    sdl_.SetWindowMaximumSize(host->sdl, kLargestHostSide, kLargestHostSide);
    if (surface_of(*host) == nullptr) return false;
    hosts_.push_back(std::move(host));
    return true;
}

bool SdlBackend::open() {
    windows_on_host_ = sdl_windows_on_host_desktop();
    const char* driver = sdl_.GetCurrentVideoDriver();
    x11_ = driver != nullptr && std::strcmp(driver, "x11") == 0;
    choose_sizes();
    // A click that brings a window of ours to the front is also a click in it.
    sdl_.SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    if (x11_) watch_x_exposures(sdl_, &SdlBackend::watch_event, this);
    if (!windows_on_host_ && !open_screen_window()) return false;
    sdl_.StartTextInput();
    return true;
}

HostWindow* SdlBackend::host_by_id(uint32_t id) { return host_with_id(hosts_, id); }

HostWindow* SdlBackend::host_of(Hwnd window) { return host_showing(hosts_, window); }

// A new surface's memory costs its first writer some 3 ms a screenful while the kernel gives it
// pages (on X11 it is shared with the server): another thread asks for them all at once while
// the program starts or goes on. It only calls the kernel; the pixels are the caller's alone.
void SdlBackend::start_populating(const SDL_Surface* surface) {
    wait_populated();
    constexpr uintptr_t kPage = 4096;
    uintptr_t first = reinterpret_cast<uintptr_t>(surface->pixels) & ~(kPage - 1);
    uintptr_t end = reinterpret_cast<uintptr_t>(surface->pixels) +
                    static_cast<uintptr_t>(surface->pitch) * static_cast<uintptr_t>(surface->h);
    end = (end + kPage - 1) & ~(kPage - 1);
#ifdef MADV_POPULATE_WRITE
    populating_ = std::thread([first, end] {
        // Kernels before 5.14 do not know the advice: the first writes then take the pages.
        madvise(reinterpret_cast<void*>(first), end - first, MADV_POPULATE_WRITE);
    });
#else
    (void)first;
    (void)end;
#endif
}

// SDL frees a surface when it gives a new one or the window goes: never under the thread.
void SdlBackend::wait_populated() {
    if (populating_.joinable()) populating_.join();
}

// SDL frees a window surface's pixels when it makes the surface anew or destroys the window: a
// picture living in them takes them back first.
void SdlBackend::forget_surface(HostWindow& host) {
    if (host.surface != nullptr) reclaim_surfaces(host.surface->pixels);
    host.surface = nullptr;
}

SDL_Surface* SdlBackend::surface_of(HostWindow& host) {
    if (host.surface != nullptr) return host.surface;
    wait_populated();
    host.surface = sdl_.GetWindowSurface(host.sdl);
    if (host.surface == nullptr && !surface_failed_said_) {
        surface_failed_said_ = true;
        std::fprintf(stderr, "pagrel: cannot draw into a window: %s\n", sdl_.GetError());
    }
    if (host.surface != nullptr && host.surface->pixels != nullptr) start_populating(host.surface);
    return host.surface;
}

void SdlBackend::add_pending(HostWindow& host, const SDL_Rect& written) {
    add_pending_rect(host.pending, written);
}

// The strip a window size not a multiple of the scale leaves takes the colour of the screen's
// top-left pixel (the desktop's, or a maximised frame's border).
void SdlBackend::fill_screen_edge(Rgb colour) {
    HostWindow& host = *hosts_.front();
    SDL_Surface* surface = surface_of(host);
    if (surface == nullptr) return;
    const int w = width_ * scale_;
    const int h = height_ * scale_;
    add_pending(host, fill_host(sdl_, surface, SDL_Rect{w, 0, surface->w - w, surface->h}, colour));
    add_pending(host, fill_host(sdl_, surface,
                                SDL_Rect{0, h, std::min(w, surface->w), surface->h - h}, colour));
}

void SdlBackend::fill(const Rect& area, Rgb colour) {
    Rect r = intersect(area, Rect{0, 0, width_, height_});
    if (windows_on_host_ || hosts_.empty() || r.empty()) return;
    HostWindow& host = *hosts_.front();
    SDL_Rect rect{r.left * scale_, (height_ - r.top) * scale_, r.width() * scale_,
                  r.height() * scale_};
    add_pending(host, fill_host(sdl_, surface_of(host), rect, colour));
    if (r.contains(Point{0, height_ - 1})) fill_screen_edge(colour);
}

void SdlBackend::copy(const Surface& picture, Point at, const Rect& area) {
    Rect r = intersect(intersect(area, Rect{0, 0, width_, height_}),
                       Rect::from_size(at.x, at.y, picture.width, picture.height));
    if (windows_on_host_ || hosts_.empty() || r.empty()) return;
    HostWindow& host = *hosts_.front();
    const int left = at.x * scale_;
    const int top = (height_ - at.y - picture.height) * scale_;
    add_pending(host, copy_to_host(sdl_, surface_of(host), picture, offset(r, -at.x, -at.y), scale_,
                                   left, top));
    if (r.contains(Point{0, height_ - 1})) fill_screen_edge(picture.at(-at.x, height_ - 1 - at.y));
}

void SdlBackend::update_shown(HostWindow& host) {
    if (host.pending.empty()) return;
    if (host.surface != nullptr && host.mapped && !host.show_pending) {
        sdl_.UpdateWindowSurfaceRects(host.sdl, host.pending.data(),
                                      static_cast<int>(host.pending.size()));
    }
    host.pending.clear();
}

void SdlBackend::flush() {
    if (windows_on_host_) {
        for (auto& host : hosts_) {
            if (!host->show_pending) continue;
            host->show_pending = false;
            sdl_.ShowWindow(host->sdl);
            host->mapped = true;
            lent_focus_ = true;
            // Everything presented before it was mapped is shown now.
            if (host->surface != nullptr) {
                host->pending.assign(1, SDL_Rect{0, 0, host->surface->w, host->surface->h});
            }
        }
        restack_hosts();
    }
    keep_focus();
    for (auto& host : hosts_) update_shown(*host);
}

// Takes the next host event before the deadline (an SDL_GetTicks64 time); false when none came.
bool SdlBackend::next_host_event(uint64_t deadline, SDL_Event* event) {
    for (;;) {
        uint64_t now = sdl_.GetTicks64();
        if (now >= deadline) return sdl_.PollEvent(event) == 1;
        uint64_t wait = deadline - now;
        if (wait > kLongestWait) wait = kLongestWait;
        if (sdl_.WaitEventTimeout(event, static_cast<int>(wait)) == 1) return true;
    }
}

void SdlBackend::follow_capture(uint32_t buttons_before) {
    // While a button is held the pointer stays ours outside the window too, as a drag needs.
    if (buttons_before == 0 && input_.buttons_down != 0) sdl_.CaptureMouse(SDL_TRUE);
    if (buttons_before != 0 && input_.buttons_down == 0) sdl_.CaptureMouse(SDL_FALSE);
}

// The desktop's window was resized: the screen becomes what fits in it, and a window larger
// than any surface can be is made smaller again.
void SdlBackend::follow_screen_window(int width, int height) {
    HostWindow& host = *hosts_.front();
    if (width > kLargestHostSide || height > kLargestHostSide) {
        sdl_.SetWindowSize(host.sdl, std::min(width, kLargestHostSide),
                           std::min(height, kLargestHostSide));
        sdl_.GetWindowSize(host.sdl, &width, &height);
    }
    host.width = bounded_host_side(width);
    host.height = bounded_host_side(height);
    forget_surface(host);
    host.pending.clear();
    int32_t w = std::clamp(host.width / scale_, 1, kLargestScreenSide);
    int32_t h = std::clamp(host.height / scale_, 1, kLargestScreenSide);
    if (w != width_ || h != height_) {
        width_ = w;
        height_ = h;
        input_.screen_height = h;
        host.rect = Rect{0, 0, w, h};
        InputEvent event;
        event.kind = InputEvent::Kind::ScreenSize;
        event.size = Point{w, h};
        queue_input(input_, event);
    }
    queue_about(InputEvent::Kind::Expose, kNoWindow);
}

// Takes the X server's reports out of the queue as SDL makes them (the queue holds only what
// the back end reads), keeping those of exposed areas; a click anywhere stays in the queue, to be
// followed in turn.
int SdlBackend::watch_event(void* backend, SDL_Event* event) {
    if (event->type != SDL_SYSWMEVENT) return 1;
    if (x_button_pressed_anywhere(*event)) return x_press_is_a_click(*event) ? 1 : 0;
    auto* self = static_cast<SdlBackend*>(backend);
    XExposure e{};
    if (x_exposure_of(*event, &e.window, &e.area)) {
        // A flood of them (windows dragged about) is shown whole instead.
        if (self->x_exposed_.size() >= kMostPendingRects) self->x_exposed_.clear();
        self->x_exposed_.push_back(e);
    }
    return 0;
}

// The areas reported exposed in the host window become pending; false when none were.
bool SdlBackend::take_x_exposures(HostWindow& host) {
    bool any = false;
    for (size_t i = 0; i < x_exposed_.size();) {
        if (host.x_window == 0 || x_exposed_[i].window != host.x_window) {
            ++i;
            continue;
        }
        add_pending(host, x_exposed_[i].area);
        x_exposed_.erase(x_exposed_.begin() + static_cast<std::ptrdiff_t>(i));
        any = true;
    }
    return any;
}

// The surface still holds the picture, unless the window was resized since: what the X server
// lost of it is shown again, the whole of it where the server did not say.
void SdlBackend::on_exposed(HostWindow& host) {
    const bool told = take_x_exposures(host);
    if (host.surface == nullptr) {
        queue_about(InputEvent::Kind::Expose, host.window);
        return;
    }
    if (!told) host.pending.assign(1, SDL_Rect{0, 0, host.surface->w, host.surface->h});
}

// Off X the title bar may be the toolkit's (libdecor on Wayland), in surfaces that reach the
// screen only with a new picture of the window; SDL says nothing when they change. Without one
// after the window is shown or gains or loses the keyboard, it stays black or keeps the title
// bar of before.
void SdlBackend::show_again_for_title_bar(HostWindow& host) {
    if (x11_ || host.surface == nullptr) return;
    host.pending.assign(1, SDL_Rect{0, 0, host.surface->w, host.surface->h});
}

void SdlBackend::on_size_changed(HostWindow& host, int width, int height) {
    if (host.window == kNoWindow) {
        follow_screen_window(width, height);
        return;
    }
    forget_surface(host);
    host.pending.clear();
    if (width > kLargestHostSide || height > kLargestHostSide)
        ask_size(host, host.width, host.height);
    else if ((width != host.width || height != host.height) &&
             !was_asked(host.asked_sizes, width, height, sdl_.GetTicks64()))
        take_host_size(host, width, height);
    queue_about(InputEvent::Kind::Expose, host.window);
}

// Iconified: asked for by the platform's minimise, or by the host itself (its taskbar).
void SdlBackend::on_minimized(HostWindow& host) {
    if (host.window == kNoWindow) return;
    iconifies_ = Iconifies::Yes;
    host.iconified = true;
    if (!host.minimise_asked) queue_about(InputEvent::Kind::Minimize, host.window);
    host.minimise_asked = false;
}

void SdlBackend::on_restored(HostWindow& host) {
    if (!host.iconified) return;
    host.iconified = false;
    queue_about(InputEvent::Kind::Restore, host.window);
}

void SdlBackend::on_focus_gained(HostWindow& host) {
    focus_check_ = 0;
    if (!deactivated_ || host.window == kNoWindow || host.role == HostRole::Popup) return;
    deactivated_ = false;
    queue_about(InputEvent::Kind::Activate, host.window);
}

void SdlBackend::handle_window_event(const SDL_WindowEvent& event) {
    HostWindow* host = host_by_id(event.windowID);
    if (host == nullptr) return;
    switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE: queue_about(InputEvent::Kind::CloseRequest, host->window); return;
    case SDL_WINDOWEVENT_EXPOSED: on_exposed(*host); return;
    case SDL_WINDOWEVENT_SIZE_CHANGED: on_size_changed(*host, event.data1, event.data2); return;
    case SDL_WINDOWEVENT_MOVED:
        // A hidden or iconified window is moved by the host for its own reasons (a window
        // manager takes it out of its frame there): not a move of the user's.
        if (host->window != kNoWindow && host->mapped && !host->iconified)
            moved_by_host(*host, Point{event.data1, event.data2});
        return;
    case SDL_WINDOWEVENT_MINIMIZED: on_minimized(*host); return;
    case SDL_WINDOWEVENT_RESTORED: on_restored(*host); return;
    case SDL_WINDOWEVENT_SHOWN: show_again_for_title_bar(*host); return;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        show_again_for_title_bar(*host);
        on_focus_gained(*host);
        return;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        show_again_for_title_bar(*host);
        // Between two windows of ours the keyboard is nowhere for a moment: look again later.
        focus_check_ = sdl_.GetTicks64() + kFocusSettle;
        return;
    case SDL_WINDOWEVENT_LEAVE:
        // Keys that follow the pointer may follow it out to another program.
        if (!deactivated_ && sdl_.GetKeyboardFocus() == nullptr)
            focus_check_ = sdl_.GetTicks64() + kFocusSettle;
        return;
    default: return;
    }
}

void SdlBackend::handle_host_event(const SDL_Event& event) {
    if (event.type == SDL_SYSWMEVENT) {
        if (x_button_pressed_anywhere(event)) follow_click_anywhere();
        return;
    }
    SDL_Event next;
    const SDL_Event* text = nullptr;
    int pending = sdl_.PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
    if (event.type == SDL_KEYDOWN && pending == 1 && next.type == SDL_TEXTINPUT) {
        // The head of the queue is that text event, so this takes exactly it.
        sdl_.PeepEvents(&next, 1, SDL_GETEVENT, SDL_TEXTINPUT, SDL_TEXTINPUT);
        text = &next;
    }
    // A run of pointer motion is worth only its last position.
    if (event.type == SDL_MOUSEMOTION && pending == 1 && next.type == SDL_MOUSEMOTION) return;

    uint32_t buttons_before = input_.buttons_down;
    if (event.type == SDL_MOUSEBUTTONDOWN) take_keyboard_back();
    SdlAction action = translate_sdl_event(input_, event, text);
    if (event.type == SDL_DROPFILE || event.type == SDL_DROPTEXT) sdl_.free(event.drop.file);
    follow_capture(buttons_before);
    if (action == SdlAction::Window) handle_window_event(event.window);
}

bool SdlBackend::wait_input(uint64_t timeout_ms, InputEvent* event) {
    flush();
    uint64_t now = sdl_.GetTicks64();
    uint64_t deadline = timeout_ms > UINT64_MAX - now ? UINT64_MAX : now + timeout_ms;
    while (!take_input(input_, event)) {
        uint64_t own = next_deadline();
        SDL_Event host;
        if (next_host_event(std::min(deadline, own), &host)) {
            handle_host_event(host);
            flush();
            continue;
        }
        if (sdl_.GetTicks64() >= own) {
            check_deadlines();
            continue;
        }
        return false;
    }
    return true;
}

void SdlBackend::set_title(const char* cp850_title) {
    if (windows_on_host_ || hosts_.empty()) return;   // each window's title comes arranged
    std::string title = cp850_to_utf8(std::string_view(cp850_title != nullptr ? cp850_title : ""));
    sdl_.SetWindowTitle(hosts_.front()->sdl, title.c_str());
}

void SdlBackend::apply_icon(SDL_Window* window) {
    if (icon_pixels_.empty()) return;
    // SDL only reads the pixels and copies them for the host.
    SDL_Surface* icon = sdl_.CreateRGBSurfaceWithFormatFrom(
        icon_pixels_.data(), icon_width_, icon_height_, 32, icon_width_ * 4,
        SDL_PIXELFORMAT_ARGB8888);
    if (icon == nullptr) return;
    sdl_.SetWindowIcon(window, icon);
    sdl_.FreeSurface(icon);
}

void SdlBackend::set_icon(const uint32_t* argb_top_down, int32_t width, int32_t height) {
    if (argb_top_down == nullptr || width <= 0 || height <= 0 || width > 1024 || height > 1024) {
        return;
    }
    icon_pixels_.assign(argb_top_down, argb_top_down + static_cast<size_t>(width) * height);
    icon_width_ = width;
    icon_height_ = height;
    for (auto& host : hosts_) {
        if (host->role == HostRole::Window) apply_icon(host->sdl);
    }
}

void SdlBackend::set_pointer_shape(int pointer) {
    if (pointer < 0 || pointer >= kPointerCount) pointer = static_cast<int>(Pointer::Arrow);
    if (cursors_[pointer] == nullptr) {
        cursors_[pointer] = sdl_.CreateSystemCursor(system_cursor(pointer));
        if (cursors_[pointer] == nullptr) return;
    }
    sdl_.SetCursor(cursors_[pointer]);
}

Backend* create_sdl_backend(int32_t screen_width, int32_t screen_height, bool size_given) {
    std::string why = "the screen has no size";
    const SdlLibrary* sdl = sdl_library();
    if (screen_width <= 0 || screen_height <= 0 || !sdl_start_video(&why)) {
        if (sdl != nullptr) sdl->Quit();
        std::fprintf(stderr, "pagrel: %s\n", why.c_str());
        return nullptr;
    }
    auto* backend = new SdlBackend(*sdl, screen_width, screen_height, size_given);
    if (!backend->open()) {
        why = sdl->GetError();
        delete backend;   // also ends SDL
        std::fprintf(stderr, "pagrel: cannot open a window on the display: %s\n", why.c_str());
        return nullptr;
    }
    return backend;
}

}  // namespace pm
