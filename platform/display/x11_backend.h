// The X11 back end's own record, shared by its files: x11_backend.cpp (start, the wait for
// events, the desktop in one window), x11_events.cpp (the server's events), x11_windows.cpp (a
// host window for each top-level window) and x11_focus.cpp (where the keyboard is).
//
// It speaks to the X server itself (XCB), so it sees what the server says: the exposed
// rectangles, where the pointer is on the root window at every event, where a window manager
// put or sized a window, which window has the keyboard. Every host window has an image of its
// own size (x11_image.h); a picture as large as its host window lives in it.
#pragma once
#include <xcb/xcb.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/backend.h"
#include "platform/display/host_windows.h"
#include "platform/display/x11_connection.h"
#include "platform/display/x11_drop.h"
#include "platform/display/x11_image.h"
#include "platform/display/x11_keys.h"
#include "platform/display/x11_state.h"

namespace pm {

inline constexpr int kX11PointerCount = static_cast<int>(Pointer::SizeDiagonal) + 1;
inline constexpr int kX11QueueSize = 256;

struct X11Host : HostRecord {
    bool reparented = false;          // a window manager put it in a frame of its own
    X11MaxState max;                  // maximised, as the platform and the window manager say
    Rect before_change;               // its screen rectangle before the host's latest moves
    uint64_t changed_at = 0;          // and sizes began (a maximise's first step), and when
    int min_width = 0;                // the least host size it may be given; 0: none
    int min_height = 0;
    X11Image image;                   // its pixels; empty: to be made at its size again
    std::vector<HostRect> pending;    // rectangles of the image not yet shown
    std::vector<HostAsked> asked_places;   // places lately asked of the host
};

class X11Backend final : public HostWindowBackend {
public:
    X11Backend(int32_t width, int32_t height, bool size_given);
    ~X11Backend() override;
    bool open(std::string* why);

    void fill(const Rect& area, Rgb colour) override;
    void copy(const Surface& picture, Point at, const Rect& area) override;
    bool wait_input(uint64_t timeout_ms, InputEvent* event) override;
    uint64_t now_ms() override;
    void set_title(const char* cp850_title) override;
    void set_icon(const uint32_t* argb_top_down, int32_t width, int32_t height) override;
    void set_pointer_shape(int pointer) override;
    void present_window(Hwnd window, Surface& picture, const Rect& area) override;

private:
    // x11_backend.cpp
    void read_usable_area();
    void follow_usable_area();
    void choose_sizes();
    bool open_screen_window();
    void flush() override;
    void show_pending_rects(X11Host& host);
    bool wait_for_server(uint64_t deadline);
    void queue(const InputEvent& event) override;
    bool take(InputEvent* event);
    void add_pending(X11Host& host, const HostRect& r);
    X11Image* image_of(X11Host& host);
    void follow_screen_window(int width, int height);
    void fill_screen_edge(Rgb colour);

    // x11_events.cpp
    void handle_event(const xcb_generic_event_t* event);
    void on_key(const xcb_key_press_event_t& e, bool press);
    void on_button(const xcb_button_press_event_t& e, bool press);
    void on_motion(const xcb_motion_notify_event_t& e);
    void on_expose(const xcb_expose_event_t& e);
    void on_configure(const xcb_configure_notify_event_t& e);
    void on_client_message(const xcb_client_message_event_t& e);
    void on_property(const xcb_property_notify_event_t& e);
    void load_keymap();
    void ask_detectable_repeat();
    Point pointer_point(int32_t root_x, int32_t root_y, int32_t event_x, int32_t event_y) const;
    void on_pointer_press(const xcb_button_press_event_t& e, int button);

    // x11_windows.cpp
    size_t host_count() const override { return hosts_.size(); }
    X11Host& host_at(size_t index) override { return *hosts_[index]; }
    X11Host* make_host(const TopWindow& top) override;
    void set_window_properties(X11Host& host, const TopWindow& top);
    void set_size_hints(X11Host& host);
    void drop_host(size_t index) override;
    bool host_iconifies() const override { return wm_seen_ && !iconify_fails_; }
    void host_did_not_iconify() override { iconify_fails_ = true; }
    void write_title(const HostRecord& host);
    void follow_owner(HostRecord& host, const TopWindow& top) override;
    void follow_frame_state(HostRecord& host, const TopWindow& top) override;
    void place_host(HostRecord& record, const Rect& rect) override;
    void act_on_host(HostRecord& host, HostAction action) override;
    void unmap_host(const HostRecord& host);
    void keyboard_may_move() override { active_changed_ = true; }
    void sized_by_host(X11Host& host, int width, int height);
    void moved_by_host(X11Host& host, Point place);
    void note_host_change(X11Host& host);
    void follow_least_size(X11Host& host, Point min_size);
    void apply_icon(X11Host& host);
    xcb_rectangle_t host_rect(const Rect& screen_rect) const;
    X11Host* host_of(Hwnd window) override;
    X11Host* host_by_id(xcb_window_t id);

    // x11_host_state.cpp
    void follow_maximized(X11Host& host, bool maximized);
    void ask_maximized(X11Host& host, bool maximized);
    void set_net_wm_state(X11Host& host, bool maximized);
    void on_net_wm_state(X11Host& host);
    void on_wm_state(X11Host& host);
    void act_on(X11Host& host, X11MaxAction action);

    // x11_drop.cpp
    bool on_drop_message(const xcb_client_message_event_t& e);
    bool drop_offers_files(const xcb_client_message_event_t& e);
    void on_selection(const xcb_selection_notify_event_t& e);
    void send_drop_message(xcb_window_t to, X11Atom type, uint32_t d1, uint32_t d2, uint32_t d4);

    // x11_focus.cpp
    X11Host* keyboard_host(xcb_window_t focus);
    void keep_focus();
    void take_keyboard_back();
    void schedule_focus_check();
    void check_focus();
    void check_deadlines();
    uint64_t next_deadline() const;

    X11Connection x_;                         // the connection and its atoms
    xcb_gcontext_t gc_ = 0;                   // for showing images
    std::vector<std::unique_ptr<X11Host>> hosts_;   // the host windows, in no order
    bool deactivated_ = false;                // the keyboard went to another program
    bool ewmh_ = false;                       // a window manager that speaks EWMH runs
    bool wm_seen_ = false;                    // a window manager runs (it owns the screen's
                                              // selection, speaks EWMH, or framed a window)
    bool iconify_fails_ = false;              // asked to iconify, the host did nothing
    bool focus_may_be_lost_ = false;          // a window of ours that may have had the
                                              // keyboard went: the server gave it elsewhere
    uint64_t focus_check_ = 0;                // when to see where the keyboard went (0: not)
    xcb_window_t pointer_in_ = 0;             // the host window the pointer is in, or 0
    uint32_t last_time_ = 0;                  // the server time of the latest user event
    X11Keys keys_;                            // the keymap and the keys held
    bool keymap_read_ = false;                // the keymap was read (at the first key)
    uint16_t modifiers_ = 0;                  // Shift/Ctrl/Alt as the latest event left them
    uint32_t buttons_down_ = 0;               // bit n set while platform button n is held
    Point pointer_;                           // the pointer's last place on the screen
    int last_press_button_ = 0;               // for double-clicks: the last press
    uint32_t last_press_time_ = 0;
    Point last_press_place_;
    bool last_press_doubled_ = false;         // it was the second of a pair already
    std::vector<uint32_t> icon_;              // _NET_WM_ICON of frames, empty: none
    xcb_cursor_t cursors_[kX11PointerCount] = {};   // made on first use
    xcb_cursor_t cursor_ = 0;                 // the one shown
    InputEvent queue_[kX11QueueSize];         // events not yet handed out (a ring)
    int head_ = 0;
    int count_ = 0;
    X11Drop drop_;                            // the drop under way
    int signal_pipe_ = -1;                    // read end: a signal to end came
};

// The back end's choice of a display mode and scale, from the environment.
bool x11_windows_on_host_desktop();
int x11_window_scale(int32_t screen_width, int32_t screen_height, int32_t usable_width,
                     int32_t usable_height);

}  // namespace pm
