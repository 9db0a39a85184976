// The SDL2 back end: one host window shows the whole screen through a streaming texture,
// scaled by a whole number with nearest-neighbour sampling, so every screen pixel stays a sharp
// square at any window size. Only the changed rectangles are uploaded to the texture; the host
// window is drawn once for all of them, when the window system next asks for input (which it
// does after every message, and always before it waits).
//
// The host window may be sized freely down to a single pixel (the picture is then cut) and up to
// the screen times the largest scale; a larger window would show no more of the picture, only
// cost a host framebuffer of that size.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/base/cp850.h"
#include "platform/display/backend.h"
#include "platform/display/sdl_input.h"
#include "platform/display/sdl_setup.h"
#include "platform/window/window.h"

namespace pm {
namespace {

constexpr int kPointerCount = static_cast<int>(Pointer::SizeDiagonal) + 1;
constexpr uint64_t kLongestWait = 1u << 30;   // SDL waits take an int of milliseconds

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

class SdlBackend final : public Backend {
public:
    SdlBackend(int32_t width, int32_t height) : width_(width), height_(height) {
        input_.screen_height = height;
    }
    ~SdlBackend() override;
    bool open();

    void present(const Surface& screen, const Rect& area) override;
    bool wait_input(uint64_t timeout_ms, InputEvent* event) override;
    uint64_t now_ms() override { return SDL_GetTicks64(); }
    void set_title(const char* cp850_title) override;
    void set_icon(const uint32_t* argb_top_down, int32_t width, int32_t height) override;
    void set_pointer_shape(int pointer) override;

private:
    bool make_texture();
    void keep_window_bounded();
    void redraw();
    bool next_host_event(uint64_t deadline, SDL_Event* event);
    void handle_host_event(const SDL_Event& event);
    void follow_capture(uint32_t buttons_before);

    int32_t width_;                          // the screen's size in screen pixels
    int32_t height_;
    SDL_Window* window_ = nullptr;           // the host window
    SDL_Renderer* renderer_ = nullptr;       // its renderer (software unless the user says else)
    SDL_Texture* texture_ = nullptr;         // the screen's picture, width_ x height_
    SDL_Cursor* cursors_[kPointerCount] = {};   // system cursors, made on first use
    SdlInput input_;                         // input translation state and queue
    bool texture_ahead_ = false;             // the texture holds changes the window lacks
    bool first_frame_shown_ = false;         // for the opt-in first-frame report
};

SdlBackend::~SdlBackend() {
    for (SDL_Cursor*& cursor : cursors_) {
        if (cursor != nullptr) SDL_FreeCursor(cursor);
        cursor = nullptr;
    }
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    SDL_Quit();
}

bool SdlBackend::make_texture() {
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                 width_, height_);
    if (texture_ == nullptr) return false;
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
    return true;
}

bool SdlBackend::open() {
    int scale = sdl_window_scale(width_, height_);
    window_ = SDL_CreateWindow("", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width_ * scale,
                               height_ * scale, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window_ == nullptr) return false;
    SDL_SetWindowMaximumSize(window_, width_ * kSdlLargestScale, height_ * kSdlLargestScale);
    // Batched, the renderer draws only when the window is presented. Unbatched, SDL would draw
    // at once when the window reports a new size, into a host framebuffer of any size the host
    // chose, before the window could be sized back.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (renderer_ == nullptr) return false;
    SDL_RenderSetLogicalSize(renderer_, width_, height_);
    SDL_RenderSetIntegerScale(renderer_, SDL_TRUE);
    if (!make_texture()) return false;
    SDL_StartTextInput();
    return true;
}

// A window manager keeps the window inside its maximum size; without one (or with one that
// ignores the hint) the host can still make it larger, so it is sized back before it is drawn.
void SdlBackend::keep_window_bounded() {
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    int largest_w = width_ * kSdlLargestScale;
    int largest_h = height_ * kSdlLargestScale;
    if (w <= largest_w && h <= largest_h) return;
    SDL_SetWindowSize(window_, std::min(w, largest_w), std::min(h, largest_h));
}

void SdlBackend::redraw() {
    keep_window_bounded();
    bool fresh = texture_ahead_;
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
    texture_ahead_ = false;
    if (fresh && !first_frame_shown_) {
        first_frame_shown_ = true;
        sdl_report_first_frame();
    }
}

void SdlBackend::present(const Surface& screen, const Rect& area) {
    Rect r = intersect(area, screen.bounds());
    r = intersect(r, Rect{0, 0, width_, height_});
    if (r.empty()) return;
    // The texture's rows run top down; the screen's bottom up.
    SDL_Rect host{r.left, height_ - r.top, r.width(), r.height()};
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture_, &host, &pixels, &pitch) != 0) return;
    size_t row_bytes = static_cast<size_t>(r.width()) * sizeof(Rgb);
    for (int32_t row = 0; row < host.h; ++row) {
        size_t y = static_cast<size_t>(r.top - 1 - row);
        const Rgb* source = &screen.pixels[y * static_cast<size_t>(screen.width) + r.left];
        std::memcpy(static_cast<uint8_t*>(pixels) + static_cast<size_t>(row) * pitch, source,
                    row_bytes);
    }
    SDL_UnlockTexture(texture_);
    texture_ahead_ = true;
}

// Takes the next host event before the deadline (an SDL_GetTicks64 time); false when none came.
bool SdlBackend::next_host_event(uint64_t deadline, SDL_Event* event) {
    for (;;) {
        uint64_t now = SDL_GetTicks64();
        if (now >= deadline) return SDL_PollEvent(event) == 1;
        uint64_t wait = deadline - now;
        if (wait > kLongestWait) wait = kLongestWait;
        if (SDL_WaitEventTimeout(event, static_cast<int>(wait)) == 1) return true;
    }
}

void SdlBackend::follow_capture(uint32_t buttons_before) {
    // While a button is held the pointer stays ours outside the window too, as a drag needs.
    if (buttons_before == 0 && input_.buttons_down != 0) SDL_CaptureMouse(SDL_TRUE);
    if (buttons_before != 0 && input_.buttons_down == 0) SDL_CaptureMouse(SDL_FALSE);
}

void SdlBackend::handle_host_event(const SDL_Event& event) {
    SDL_Event next;
    const SDL_Event* text = nullptr;
    int pending = SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
    if (event.type == SDL_KEYDOWN && pending == 1 && next.type == SDL_TEXTINPUT) {
        // The head of the queue is that text event, so this takes exactly it.
        SDL_PeepEvents(&next, 1, SDL_GETEVENT, SDL_TEXTINPUT, SDL_TEXTINPUT);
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
    if (event.type == SDL_DROPFILE || event.type == SDL_DROPTEXT) SDL_free(event.drop.file);
    follow_capture(buttons_before);
    if (action == SdlAction::Reset) {
        if (texture_ != nullptr) SDL_DestroyTexture(texture_);
        texture_ = nullptr;
        if (!make_texture()) return;
        InputEvent expose;
        expose.kind = InputEvent::Kind::Expose;
        queue_input(input_, expose);
    }
    if (action != SdlAction::None) redraw();
}

bool SdlBackend::wait_input(uint64_t timeout_ms, InputEvent* event) {
    if (texture_ahead_) redraw();
    uint64_t now = SDL_GetTicks64();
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
    SDL_SetWindowTitle(window_, title.c_str());
}

void SdlBackend::set_icon(const uint32_t* argb_top_down, int32_t width, int32_t height) {
    if (argb_top_down == nullptr || width <= 0 || height <= 0 || width > 1024 || height > 1024) {
        return;
    }
    // SDL only reads the pixels and copies them for the host.
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint32_t*>(argb_top_down), width, height, 32, width * 4,
        SDL_PIXELFORMAT_ARGB8888);
    if (icon == nullptr) return;
    SDL_SetWindowIcon(window_, icon);
    SDL_FreeSurface(icon);
}

void SdlBackend::set_pointer_shape(int pointer) {
    if (pointer < 0 || pointer >= kPointerCount) pointer = static_cast<int>(Pointer::Arrow);
    if (cursors_[pointer] == nullptr) {
        cursors_[pointer] = SDL_CreateSystemCursor(system_cursor(pointer));
        if (cursors_[pointer] == nullptr) return;
    }
    SDL_SetCursor(cursors_[pointer]);
}

}  // namespace

Backend* create_sdl_backend(int32_t screen_width, int32_t screen_height) {
    std::string why = "the screen has no size";
    if (screen_width <= 0 || screen_height <= 0 || !sdl_start_video(&why)) {
        SDL_Quit();
        std::fprintf(stderr, "%s\n", why.c_str());
        return nullptr;
    }
    auto* backend = new SdlBackend(screen_width, screen_height);
    if (!backend->open()) {
        why = SDL_GetError();
        delete backend;   // also ends SDL
        std::fprintf(stderr, "cannot open a window on the display: %s\n", why.c_str());
        return nullptr;
    }
    return backend;
}

}  // namespace pm
