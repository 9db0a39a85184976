// The SDL2 back end: one host window shows the whole screen in its window surface, scaled by a
// whole number (nearest neighbour, so every screen pixel stays a sharp square) and centred on
// black when the window is not that multiple of the screen. Only the changed rectangles are
// copied into the surface; the host window is updated once for all of them, when the window
// system next asks for input (which it does after every message, and always before it waits).
// The window system composes the screen straight into the surface (the back end is its screen
// target), and there is no texture or renderer either: the surface is the one copy of the
// screen, and on X11 it goes to the server through shared memory.
//
// The host window may be sized freely down to a single pixel (the picture is then cut) and up to
// the screen times the largest scale; a larger window would show no more of the picture, only
// cost a host surface of that size.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <sys/mman.h>

#include "platform/base/cp850.h"
#include "platform/display/backend.h"
#include "platform/display/input.h"
#include "platform/display/sdl_input.h"
#include "platform/display/sdl_library.h"
#include "platform/display/sdl_setup.h"

namespace pm {
namespace {

constexpr int kPointerCount = static_cast<int>(Pointer::SizeDiagonal) + 1;
constexpr uint64_t kLongestWait = 1u << 30;   // SDL waits take an int of milliseconds
constexpr int kMostChangedRects = 16;         // more are sent as the area holding them all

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

// Where the screen sits in the window surface.
struct View {
    int32_t scale = 1;  // host pixels per screen pixel, across and up
    int32_t left = 0;   // surface column of the screen's left edge (negative: cut off)
    int32_t top = 0;    // surface row of the screen's top edge
};

// The largest whole scale that fits (at least 1, the screen then cut at the edges), centred.
View view_for(int32_t surface_w, int32_t surface_h, int32_t width, int32_t height) {
    View v;
    v.scale = std::max(1, std::min(surface_w / width, surface_h / height));
    v.left = (surface_w - width * v.scale) / 2;
    v.top = (surface_h - height * v.scale) / 2;
    return v;
}

class SdlBackend final : public Backend, public ScreenTarget {
public:
    SdlBackend(const SdlLibrary& sdl, int32_t width, int32_t height)
        : sdl_(sdl), width_(width), height_(height) {
        input_.screen_height = height;
    }
    ~SdlBackend() override;
    bool open();

    void present(const Surface& screen, const Rect& area) override;
    ScreenTarget* screen_target() override { return this; }
    void fill(const Rect& area, Rgb colour) override;
    void copy(const Surface& picture, Point at, const Rect& area) override;
    bool wait_input(uint64_t timeout_ms, InputEvent* event) override;
    uint64_t now_ms() override { return sdl_.GetTicks64(); }
    void set_title(const char* cp850_title) override;
    void set_icon(const uint32_t* argb_top_down, int32_t width, int32_t height) override;
    void set_pointer_shape(int pointer) override;

private:
    bool take_surface();
    void keep_window_bounded();
    bool surface_ready();
    void start_populating();
    void wait_populated();
    void write(const Rgb* first, size_t stride, const Rect& r);
    void update_window();
    bool next_host_event(uint64_t deadline, SDL_Event* event);
    void handle_host_event(const SDL_Event& event);
    void follow_capture(uint32_t buttons_before);

    const SdlLibrary& sdl_;                  // the library's functions
    int32_t width_;                          // the screen's size in screen pixels
    int32_t height_;
    SDL_Window* window_ = nullptr;           // the host window
    SDL_Surface* surface_ = nullptr;         // its surface (SDL's), null once it is stale
    View view_;                              // where the screen sits in it
    int32_t surface_window_w_ = 0;           // the window's size when the surface was taken
    int32_t surface_window_h_ = 0;
    const Surface* screen_ = nullptr;        // the screen last presented (when the window system
                                             // composes into the surface instead, none)
    // Surface areas not yet sent to the host window, in surface rows (0 at the top): as Rect,
    // left..right and bottom..top are columns and rows.
    Rect changed_[kMostChangedRects];
    int changed_count_ = 0;
    bool written_ = false;                   // the screen has been written into this surface
    SDL_Cursor* cursors_[kPointerCount] = {};   // system cursors, made on first use
    SdlInput input_;                         // input translation state and queue
    bool first_frame_shown_ = false;         // for the opt-in first-frame report
    std::thread populating_;                 // makes the surface's pages present meanwhile
};

SdlBackend::~SdlBackend() {
    for (SDL_Cursor*& cursor : cursors_) {
        if (cursor != nullptr) sdl_.FreeCursor(cursor);
        cursor = nullptr;
    }
    wait_populated();
    if (window_ != nullptr) sdl_.DestroyWindow(window_);
    sdl_.Quit();
}

// A new surface's memory costs its first writer some 3 ms a screenful while the kernel gives it
// pages (on X11 it is shared with the server): another thread asks for them all at once while
// the program starts or goes on. It only calls the kernel; the pixels are the caller's alone.
void SdlBackend::start_populating() {
    wait_populated();
    constexpr uintptr_t kPage = 4096;
    uintptr_t first = reinterpret_cast<uintptr_t>(surface_->pixels) & ~(kPage - 1);
    uintptr_t end = reinterpret_cast<uintptr_t>(surface_->pixels) +
                    static_cast<uintptr_t>(surface_->pitch) * static_cast<uintptr_t>(surface_->h);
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

// SDL frees the surface when it takes a new one or the window goes: never under the thread.
void SdlBackend::wait_populated() {
    if (populating_.joinable()) populating_.join();
}

// The window's surface after it was made or resized: black, with the view worked out anew (and
// the pointer's mapping with it); the whole screen is copied into it again, or composed again
// after an Expose.
bool SdlBackend::take_surface() {
    wait_populated();
    surface_ = sdl_.GetWindowSurface(window_);
    if (surface_ == nullptr || surface_->w <= 0 || surface_->h <= 0) {
        surface_ = nullptr;
        return false;
    }
    start_populating();
    view_ = view_for(surface_->w, surface_->h, width_, height_);
    int window_w = 0, window_h = 0;
    sdl_.GetWindowSize(window_, &window_w, &window_h);
    surface_window_w_ = window_w;
    surface_window_h_ = window_h;
    input_.view_scale = view_.scale;
    input_.view_left = view_.left;
    input_.view_top = view_.top;
    input_.window_width = window_w;
    input_.surface_width = surface_->w;
    written_ = false;
    changed_count_ = 0;
    if (width_ * view_.scale < surface_->w || height_ * view_.scale < surface_->h) {
        sdl_.FillRect(surface_, nullptr, 0);
        changed_[0] = Rect{0, 0, surface_->w, surface_->h};
        changed_count_ = 1;
    }
    if (screen_ != nullptr) copy(*screen_, Point{0, 0}, screen_->bounds());
    return true;
}

// The surface, taken anew when it went stale. What the window system composed into the old one
// it composes again once the Expose comes.
bool SdlBackend::surface_ready() {
    if (surface_ != nullptr) return true;
    if (!take_surface()) return false;
    if (screen_ == nullptr) {
        InputEvent expose;
        expose.kind = InputEvent::Kind::Expose;
        queue_input(input_, expose);
    }
    return true;
}

bool SdlBackend::open() {
    int scale = sdl_window_scale(width_, height_);
    window_ = sdl_.CreateWindow("", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                width_ * scale, height_ * scale,
                                SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window_ == nullptr) return false;
    sdl_.SetWindowMaximumSize(window_, width_ * kSdlLargestScale, height_ * kSdlLargestScale);
    if (!take_surface()) return false;
    sdl_.StartTextInput();
    return true;
}

// A window manager keeps the window inside its maximum size; without one (or with one that
// ignores the hint) the host can still make it larger, so it is sized back before its surface is
// taken.
void SdlBackend::keep_window_bounded() {
    int w = 0;
    int h = 0;
    sdl_.GetWindowSize(window_, &w, &h);
    int largest_w = width_ * kSdlLargestScale;
    int largest_h = height_ * kSdlLargestScale;
    if (w <= largest_w && h <= largest_h) return;
    sdl_.SetWindowSize(window_, std::min(w, largest_w), std::min(h, largest_h));
}

// Whether the surface takes the screen's pixels as they are: 32 bits, 0x00RRGGBB.
bool direct_format(const SDL_PixelFormat* format) {
    return format->BytesPerPixel == 4 && format->Rmask == 0xFF0000 && format->Gmask == 0xFF00 &&
           format->Bmask == 0xFF;
}

// One row of screen pixels into one surface row, each pixel scale times, from host column
// host_x on (cut at the surface's edges); in the surface's own format, which on X11 is the
// screen's (any other is mapped pixel by pixel).
void put_row(const SdlLibrary& sdl, SDL_Surface* surface, const Rgb* from, int32_t count,
             int32_t scale, int32_t host_x, uint8_t* row) {
    const SDL_PixelFormat* format = surface->format;
    int32_t first = std::max(0, -host_x) / scale;   // the first pixel that is inside
    int32_t last = std::min(count, (surface->w - host_x + scale - 1) / scale);
    if (direct_format(format) && scale == 1) {
        if (last > first)
            std::memcpy(row + static_cast<size_t>(host_x + first) * 4, from + first,
                        static_cast<size_t>(last - first) * 4);
        return;
    }
    for (int32_t i = first; i < last; ++i) {
        Rgb c = from[i];
        uint32_t pixel = direct_format(format)
                             ? c
                             : sdl.MapRGB(format, (c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF);
        for (int32_t k = 0; k < scale; ++k) {
            int32_t x = host_x + i * scale + k;
            if (x < 0 || x >= surface->w) continue;
            uint8_t* at = row + static_cast<size_t>(x) * format->BytesPerPixel;
            std::memcpy(at, &pixel, format->BytesPerPixel);   // little-endian: the low bytes
        }
    }
}

// Writes screen area r into the surface (rows flip: the screen's run bottom up) and notes it;
// first is the source pixel of r's lower-left corner, stride the source's row length (0: the
// same row for every row).
void SdlBackend::write(const Rgb* first, size_t stride, const Rect& r) {
    const int32_t k = view_.scale;
    Rect host = Rect::from_size(view_.left + r.left * k, view_.top + (height_ - r.top) * k,
                                r.width() * k, r.height() * k);
    Rect shown = intersect(host, Rect{0, 0, surface_->w, surface_->h});
    if (shown.empty()) return;
    auto* pixels = static_cast<uint8_t*>(surface_->pixels);
    const size_t bytes = surface_->format->BytesPerPixel;
    const size_t row_bytes = static_cast<size_t>(shown.width()) * bytes;
    const size_t shown_offset = static_cast<size_t>(shown.left) * bytes;
    for (int32_t y = r.top - 1; y >= r.bottom; --y) {
        int32_t top_row = view_.top + (height_ - 1 - y) * k;
        int32_t row = std::max(top_row, shown.bottom);
        int32_t end = std::min(top_row + k, shown.top);
        if (row >= end) continue;
        const Rgb* from = first + static_cast<size_t>(y - r.bottom) * stride;
        uint8_t* line = pixels + static_cast<size_t>(row) * surface_->pitch;
        put_row(sdl_, surface_, from, r.width(), k, host.left, line);
        for (int32_t again = row + 1; again < end; ++again)
            std::memcpy(pixels + static_cast<size_t>(again) * surface_->pitch + shown_offset,
                        line + shown_offset, row_bytes);
    }
    if (changed_count_ == kMostChangedRects) {
        Rect all;
        for (int i = 0; i < changed_count_; ++i) all = unite(all, changed_[i]);
        changed_[0] = all;
        changed_count_ = 1;
    }
    changed_[changed_count_++] = shown;
    written_ = true;
}

void SdlBackend::copy(const Surface& picture, Point at, const Rect& area) {
    Rect r = intersect(intersect(area, Rect{0, 0, width_, height_}),
                       Rect::from_size(at.x, at.y, picture.width, picture.height));
    if (r.empty() || !surface_ready()) return;
    write(&picture.pixels[static_cast<size_t>(r.bottom - at.y) * picture.width + (r.left - at.x)],
          static_cast<size_t>(picture.width), r);
}

void SdlBackend::fill(const Rect& area, Rgb colour) {
    Rect r = intersect(area, Rect{0, 0, width_, height_});
    if (r.empty() || !surface_ready()) return;
    std::vector<Rgb> row(static_cast<size_t>(r.width()), colour);
    write(row.data(), 0, r);
}

void SdlBackend::update_window() {
    if (changed_count_ == 0 || surface_ == nullptr) return;
    SDL_Rect rects[kMostChangedRects];
    for (int i = 0; i < changed_count_; ++i) {
        const Rect& c = changed_[i];
        rects[i] = SDL_Rect{c.left, c.bottom, c.width(), c.height()};
    }
    sdl_.UpdateWindowSurfaceRects(window_, rects, changed_count_);
    changed_count_ = 0;
    if (!first_frame_shown_ && written_) {
        first_frame_shown_ = true;
        sdl_report_first_frame();
    }
}

void SdlBackend::present(const Surface& screen, const Rect& area) {
    screen_ = &screen;
    copy(screen, Point{0, 0}, area);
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

void SdlBackend::handle_host_event(const SDL_Event& event) {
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

    if (event.type == SDL_WINDOWEVENT && (event.window.event == SDL_WINDOWEVENT_RESIZED ||
                                          event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)) {
        keep_window_bounded();
    }
    uint32_t buttons_before = input_.buttons_down;
    SdlAction action = translate_sdl_event(input_, event, text);
    if (event.type == SDL_DROPFILE || event.type == SDL_DROPTEXT) sdl_.free(event.drop.file);
    follow_capture(buttons_before);
    if (action == SdlAction::Reset) {
        // A new size comes as two events; the surface is taken anew once.
        int w = 0, h = 0;
        sdl_.GetWindowSize(window_, &w, &h);
        if (w != surface_window_w_ || h != surface_window_h_ || surface_ == nullptr) {
            surface_ = nullptr;
            surface_ready();
        }
    }
    // Before anything is composed there is nothing worth sending.
    if (action == SdlAction::Redraw && surface_ != nullptr && written_) {
        changed_[0] = Rect{0, 0, surface_->w, surface_->h};
        changed_count_ = 1;
    }
    if (action != SdlAction::None) update_window();
}

bool SdlBackend::wait_input(uint64_t timeout_ms, InputEvent* event) {
    update_window();
    uint64_t now = sdl_.GetTicks64();
    uint64_t deadline = timeout_ms > UINT64_MAX - now ? UINT64_MAX : now + timeout_ms;
    while (!take_input(input_, event)) {
        SDL_Event host;
        if (!next_host_event(deadline, &host)) return false;
        handle_host_event(host);
    }
    return true;
}

void SdlBackend::set_title(const char* cp850_title) {
    std::string title = cp850_to_utf8(std::string_view(cp850_title != nullptr ? cp850_title : ""));
    sdl_.SetWindowTitle(window_, title.c_str());
}

void SdlBackend::set_icon(const uint32_t* argb_top_down, int32_t width, int32_t height) {
    if (argb_top_down == nullptr || width <= 0 || height <= 0 || width > 1024 || height > 1024) {
        return;
    }
    // SDL only reads the pixels and copies them for the host.
    SDL_Surface* icon = sdl_.CreateRGBSurfaceWithFormatFrom(
        const_cast<uint32_t*>(argb_top_down), width, height, 32, width * 4,
        SDL_PIXELFORMAT_ARGB8888);
    if (icon == nullptr) return;
    sdl_.SetWindowIcon(window_, icon);
    sdl_.FreeSurface(icon);
}

void SdlBackend::set_pointer_shape(int pointer) {
    if (pointer < 0 || pointer >= kPointerCount) pointer = static_cast<int>(Pointer::Arrow);
    if (cursors_[pointer] == nullptr) {
        cursors_[pointer] = sdl_.CreateSystemCursor(system_cursor(pointer));
        if (cursors_[pointer] == nullptr) return;
    }
    sdl_.SetCursor(cursors_[pointer]);
}

}  // namespace

Backend* create_sdl_backend(int32_t screen_width, int32_t screen_height) {
    std::string why = "the screen has no size";
    const SdlLibrary* sdl = sdl_library();
    if (screen_width <= 0 || screen_height <= 0 || !sdl_start_video(&why)) {
        if (sdl != nullptr) sdl->Quit();
        std::fprintf(stderr, "%s\n", why.c_str());
        return nullptr;
    }
    auto* backend = new SdlBackend(*sdl, screen_width, screen_height);
    if (!backend->open()) {
        why = sdl->GetError();
        delete backend;   // also ends SDL
        std::fprintf(stderr, "cannot open a window on the display: %s\n", why.c_str());
        return nullptr;
    }
    return backend;
}

}  // namespace pm
