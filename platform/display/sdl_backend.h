// The SDL2 back end's own record, shared by its files: sdl_backend.cpp (start, events, the
// desktop in one window) and sdl_windows.cpp (a host window for each top-level window).
//
// Every host window is drawn through its window surface: the changed areas of a picture are
// copied into the surface, each screen pixel a square of scale x scale host pixels, and just
// those rectangles are shown when the window system next asks for input (which it does after
// every message, and always before it waits). The desktop in one window is the window system's
// screen target: it composes the screen straight into that window's surface, which is the one
// copy of the screen. There is no renderer or texture.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/display/backend.h"
#include "platform/display/host_windows.h"
#include "platform/display/sdl_input.h"
#include "platform/display/sdl_library.h"

namespace pm {

inline constexpr int kPointerCount = static_cast<int>(Pointer::SizeDiagonal) + 1;

// Whether the host iconifies a window asked to (a window manager does; a bare X server not).
enum class Iconifies : uint8_t { Unknown, Yes, No };

struct HostWindow : HostRecord {
    SDL_Window* sdl = nullptr;        // the host window
    Point offset;                     // where the host puts it, less where it was asked to go
    int offset_tries = 0;             // times the offset was learned (a host that keeps moving
                                      // it is followed instead)
    bool move_pending = false;        // just shown; where the host put it is awaited
    uint64_t move_deadline = 0;       // after this it is not awaited any more
    SDL_Surface* surface = nullptr;   // its window surface; null: to be fetched again
    std::vector<SDL_Rect> pending;    // rectangles of the surface not yet shown
    uint64_t x_window = 0;            // its X window where the driver is X11, else 0
};

class SdlBackend final : public HostWindowBackend {
public:
    SdlBackend(const SdlLibrary& sdl, int32_t width, int32_t height, bool size_given);
    ~SdlBackend() override;
    bool open();

    void fill(const Rect& area, Rgb colour) override;
    void copy(const Surface& picture, Point at, const Rect& area) override;
    bool wait_input(uint64_t timeout_ms, InputEvent* event) override;
    uint64_t now_ms() override { return sdl_.GetTicks64(); }
    void set_title(const char* cp850_title) override;
    void set_icon(const uint32_t* argb_top_down, int32_t width, int32_t height) override;
    void set_pointer_shape(int pointer) override;
    void present_window(Hwnd window, Surface& picture, const Rect& area) override;

private:
    friend Point sdl_screen_point(void* backend, uint32_t window_id, int32_t x, int32_t y,
                                  bool button);

    // sdl_backend.cpp
    bool open_screen_window();
    void choose_sizes();
    void flush() override;
    bool next_host_event(uint64_t deadline, SDL_Event* event);
    void handle_host_event(const SDL_Event& event);
    void handle_window_event(const SDL_WindowEvent& event);
    void on_exposed(HostWindow& host);
    void show_again_for_title_bar(HostWindow& host);
    static int watch_event(void* backend, SDL_Event* event);
    bool take_x_exposures(HostWindow& host);
    void on_size_changed(HostWindow& host, int width, int height);
    void on_minimized(HostWindow& host);
    void on_restored(HostWindow& host);
    void on_focus_gained(HostWindow& host);
    void follow_capture(uint32_t buttons_before);
    void follow_screen_window(int width, int height);
    void queue(const InputEvent& event) override { queue_input(input_, event); }
    void forget_surface(HostWindow& host);
    SDL_Surface* surface_of(HostWindow& host);
    void start_populating(const SDL_Surface* surface);
    void wait_populated();
    void add_pending(HostWindow& host, const SDL_Rect& written);
    void fill_screen_edge(Rgb colour);
    void update_shown(HostWindow& host);
    void apply_icon(SDL_Window* window);
    HostWindow* host_by_id(uint32_t id);
    HostWindow* host_of(Hwnd window) override;

    // sdl_windows.cpp
    size_t host_count() const override { return hosts_.size(); }
    HostWindow& host_at(size_t index) override { return *hosts_[index]; }
    HostWindow* make_host(const TopWindow& top) override;
    void drop_host(size_t index) override;
    bool host_iconifies() const override { return iconifies_ != Iconifies::No; }
    void host_did_not_iconify() override { iconifies_ = Iconifies::No; }
    void follow_owner(HostRecord& host, const TopWindow& top) override;
    void place_host(HostRecord& record, const Rect& rect) override;
    void act_on_host(HostRecord& host, HostAction action) override;
    void show_asked(HostRecord& host) override;
    void keyboard_may_move() override { lent_focus_ = true; }
    void ask_place(HostWindow& host, Point want);
    void ask_size(HostWindow& host, int width, int height);
    void moved_by_host(HostWindow& host, Point place);
    void keep_focus();
    SDL_Window* own_window_under_pointer();
    bool keys_come_under_pointer();
    void take_keyboard_back();
    void follow_click_anywhere();
    void check_deadlines();
    uint64_t next_deadline() const;
    SDL_Rect host_rect(const Rect& screen_rect) const;

    const SdlLibrary& sdl_;                  // the library's functions
    bool x11_ = false;                       // SDL's X11 driver: pictures may live in window
                                             // surfaces (it frees those only when it makes them
                                             // anew or destroys the window), and the X server's
                                             // exposure reports are read
    std::vector<std::unique_ptr<HostWindow>> hosts_;   // the host windows, in no order
    bool lent_focus_ = false;                // a window was mapped that may have taken the
                                             // keyboard (a bare X server gives it every new one)
    bool deactivated_ = false;               // the keyboard went to another program
    uint64_t focus_check_ = 0;               // when to see whether the keyboard left us (0: not)
    Iconifies iconifies_ = Iconifies::Unknown;
    // What the X server reported exposed and no window has taken yet, a window's areas in the
    // order they came; while watched, a window exposed shows only these again.
    struct XExposure {
        uint64_t window;   // the X window
        SDL_Rect area;     // its pixels, top left first
    };
    std::vector<XExposure> x_exposed_;
    std::vector<uint32_t> icon_pixels_;      // the program icon, ARGB rows top down
    int icon_width_ = 0;
    int icon_height_ = 0;
    SDL_Cursor* cursors_[kPointerCount] = {};   // system cursors, made on first use
    SdlInput input_;                         // input translation state and queue
    bool surface_failed_said_ = false;       // the failure to get a surface was reported
    std::thread populating_;                 // makes a new surface's pages present meanwhile
};

}  // namespace pm
