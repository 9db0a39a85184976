// The window system's own records: the window table, the classes, the posted queue, the timers,
// focus and activation, the screen. Shared by the window system's files and the automation above
// it (the window-tree dump, the clock steps); nobody else includes it.
#pragma once
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/surface.h"
#include "platform/base/types.h"
#include "platform/display/backend.h"
#include "platform/window/internal.h"
#include "platform/window/window.h"

namespace pm {

struct WindowClass {
    WindowProc proc = nullptr;     // the class's window procedure
    uint32_t style = 0;            // class style as registered
};

// Columns [left, right) of one row of a picture.
struct Span {
    int32_t left = 0;
    int32_t right = 0;             // left or less: none
};

// What a window's last fill of the whole of itself left (platform/window/plain_fill.cpp): while
// known, every pixel of the window's area in its picture outside the drawn spans is `colour`.
struct PlainFill {
    bool known = false;            // false: the window's pixels may be anything
    Rgb colour = 0;                // the colour of every pixel outside the drawn spans
    int32_t bottom = 0;            // the picture row of drawn[0]
    std::vector<Span> drawn;       // a row of the window's area each, from the bottom: where it
                                   // drew since that fill
};

// A window that remembers a fill, where: its picture and its area there (both as they were at
// the fill, which stay while it remembers: a move or a new picture makes it forget).
struct Remembering {
    Hwnd window = kNoWindow;
    Hwnd top_level = kNoWindow;
    Rect whole;
};

struct WindowRecord {
    bool used = false;             // the slot holds a live window
    uint16_t generation = 0;       // high half of the handle; a stale handle has another
    Hwnd handle = kNoWindow;       // this window's handle
    Hwnd parent = kNoWindow;       // the desktop for top-level windows
    Hwnd owner = kNoWindow;        // receives notifications; disabled under a modal dialog
    std::vector<Hwnd> children;    // bottom of the z-order first
    int32_t id = 0;                // the window's id among its siblings
    std::string class_name;        // the class it was created with
    WindowProc proc = nullptr;     // its window procedure (the class's)
    uint32_t style = 0;            // kStyle... bits and the class's low 16 bits
    std::string text;              // code page 850
    Rect rect;                     // relative to the parent's lower-left corner
    void* data = nullptr;          // the class's state record
    void* user = nullptr;          // the program's pointer
    std::vector<DrawnRun> runs;    // character runs drawn, window coordinates, in reading order
    Rect invalid;                  // area awaiting a paint message (window coordinates)
    uint32_t paint_count = 0;      // how often begin_paint ran for it (see dispatch)
    bool destroying = false;       // Msg::Destroy is being delivered
    std::unique_ptr<Surface> picture;   // top-level windows (and the desktop) only
    std::vector<Rect> shown_dirty; // areas of the picture to present, when the back end shows
                                   // windows (picture coordinates)
    PlainFill plain;               // what its last whole fill left
};

struct TimerRecord {
    Hwnd window = kNoWindow;       // receives Msg::Timer
    uint32_t id = 0;               // the timer's id for that window
    uint32_t period = 0;           // milliseconds, at least 1
    uint64_t due = 0;              // platform clock time of the next message
    uint64_t serial = 0;           // start order, which breaks ties between due timers
};

struct WindowSystem {
    bool started = false;                              // window_start has run
    bool ending = false;                               // window_end is destroying all
    Backend* backend = nullptr;                        // owned
    std::vector<std::unique_ptr<WindowRecord>> table;  // index = low half of a handle; 0 unused
    std::vector<uint32_t> free_slots;                  // reusable table indices
    std::map<std::string, WindowClass> classes;        // by name
    std::map<std::string, DumpHook> dump_hooks;        // by class name (also before registration)
    std::map<std::string, HostRole> host_roles;        // by class name, where not the default
    std::deque<QueuedMsg> posted;                      // FIFO of posted messages
    std::vector<TimerRecord> timers;                   // running timers
    uint64_t timer_serial = 0;                         // next TimerRecord::serial
    Hwnd focus = kNoWindow;                            // receives keys
    Hwnd active = kNoWindow;                           // top-level window that is active
    Hwnd capture = kNoWindow;                          // receives the mouse
    Surface screen;                                    // the composed screen
    std::vector<Rect> screen_dirty;                    // areas of the screen to compose
    bool screen_asked = false;                         // the screen's raster was asked for
    std::vector<Remembering> remembering;              // the windows that remember a fill
    bool shows_windows = false;                        // the back end shows each top-level
                                                       // window itself: no screen is composed
    std::vector<TopWindow> arranged;                   // what arrange_windows was last given
    std::vector<Hwnd> modal_windows;                   // the window of each modal loop running
                                                       // (innermost last; kNoWindow: none)
    bool idle_close_posted = false;                    // the idle policy sent its close
    std::string dropped_path;                          // the file of the Msg::DropFile last routed
    Pointer pointer = Pointer::Arrow;                  // current pointer shape
    DesktopPainter desktop_painter = nullptr;          // draws on the desktop after its erase
    WindowHooks hooks;                                 // what the floors above answer
    Rgb colours[static_cast<int>(SysColour::Count)] = {};   // the system colour table
    Hwnd content_drawn = kNoWindow;                    // drew the content, its frame not yet
                                                       // reported (mark_content_drawn)
    bool content_reported = false;                     // reported, or the report not asked for
    uint64_t picture_changes = 0;                      // calls of mark_picture_dirty in this run
};

// The window system of this run. The one instance is the platform's
// (session/platform_state.cpp); window_end destroys its windows and its back end, and the
// session then forgets it with the rest.
WindowSystem& ws();

// The desktop's record (slot 1, handle kDesktop) with the screen's size; every top-level window
// is destroyed, last created first.
Hwnd create_desktop_window(int32_t width, int32_t height);
void destroy_all_windows();
// Gives a top-level window (or the desktop) its picture, at its size in the window background
// colour, unless it has one.
void give_picture(WindowRecord& rec);
// What was behind the window (the parent's picture, or the screen) must show again.
void expose_area_of(Hwnd window);

// The record of a live window, or null for a stale or unknown handle.
WindowRecord* find_window(Hwnd window);

// Plain fills (plain_fill.cpp). The window fills area (picture coordinates, in its clip) in
// colour: the parts of it to write (at most `most`, in `parts`; the count returned), less than
// all where its last whole fill in that colour left pixels nothing has drawn over since.
int plain_fill_parts(Hwnd window, Hwnd top_level, const Rect& area, Rgb colour, Rect* parts,
                     int most);
// The window drew other than a plain fill into area of top_level's picture.
void note_window_drew(Hwnd window, Hwnd top_level, const Rect& area);
// The pixels of the window's area (picture coordinates) moved by dx, dy inside it: the part of
// the area where pixels may have changed.
Rect note_pixels_moved(Hwnd window, Hwnd top_level, const Rect& area, int32_t dx, int32_t dy);
// The window and its descendants forget their fills: their pixels may be anything now.
void forget_plain_fills(Hwnd window);

// Drawn runs (drawn_runs.cpp). What area (window coordinates) paints over is cut out of the
// window's runs, character by character.
void cut_runs_under(WindowRecord& rec, const Rect& area);
// The window's picture moved by dx, dy inside it: its runs move along, and those that leave the
// window are gone.
void move_runs(WindowRecord& rec, int32_t dx, int32_t dy);

// Invalidates the given area (window coordinates) of every visible window above `window` in the
// same picture: its children and descendants, its later siblings and those of its ancestors.
void invalidate_windows_above(Hwnd window, const Rect& area_in_window);
// The part of the window inside it and all its ancestors, in its picture's coordinates; empty
// when a window between it and its top-level window is hidden.
Rect visible_area_in_picture(Hwnd window, Point* origin);
// The window whose picture the window draws into: its top-level window (or the desktop).
Hwnd picture_owner(Hwnd window);

// The screen: marks an area (screen coordinates) to compose, composes and presents.
void mark_screen_dirty(const Rect& area);
void compose_screen();
// After composing: the first frame that shows a visible window's content, shown at once and
// reported, when PAGREL_REPORT_FIRST_FRAME asks for it (content_frame.cpp).
void report_content_frame();
void init_screen(int32_t width, int32_t height);
// The whole picture of a top-level window is to be presented again (a back end that shows
// windows lost it), or of every one.
void mark_window_shown_dirty(Hwnd top_level);
void mark_all_shown_dirty();
// Where a top-level window shown by the back end goes away, the host shows the windows under it
// again only when they are presented there: their parts under its area are marked.
void mark_shown_under(Hwnd top_level);
// The screen takes a new size (the host window was resized): the desktop follows, the top-level
// windows keep their distance from its top and stay on it (wholly, where they fit).
void resize_screen(int32_t width, int32_t height);

// The timers due now (the earliest first), and when the next one is due.
bool take_due_timer(QueuedMsg* out);
bool next_timer_due(uint64_t* due);
void drop_timers_of(Hwnd window);

// Input from the back end becomes messages (posted, or handed back in out).
bool route_input(const InputEvent& event, QueuedMsg* out);

// The first window in tree order (parents first) that awaits a paint message.
bool take_paint_message(QueuedMsg* out);

// Focus, activation and capture follow a window that is destroyed.
void forget_destroyed_window(Hwnd window);
// When the active window is gone: activates the owner's top-level window, or the topmost one.
void activate_successor(Hwnd owner);
// The window that activating the top-level window activates: the window itself, or the modal
// dialog that disabled it (and the one that disabled that dialog in turn).
Hwnd activation_target(Hwnd top_level);

// The class registration of the desktop and the system's defaults.
void register_desktop_class();
void init_system_colours();

}  // namespace pm
