// What the window system offers the other platform parts (drawing, frame, controls, dialogs,
// back ends, the dump). Not for the program.
#pragma once
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/surface.h"
#include "platform/base/types.h"
#include "platform/display/backend.h"
#include "platform/window/window.h"

namespace pm {


// Window places and sizes are kept to what the 16-bit fields of the messages carry.
inline int32_t bounded_coordinate(int32_t v) { return std::clamp(v, -32768, 32767); }
inline int32_t bounded_side(int32_t v) { return std::clamp(v, 0, 32767); }
inline int32_t picture_side(int32_t side) { return std::min(side, kLargestScreenSide); }

// A run of characters a window drew, as it last drew it: what a screen reader would read.
struct DrawnRun {
    Point start;            // baseline start, window coordinates
    int32_t width = 0;      // pixels: the sum of the advances
    int32_t below = 0;      // pixels of the cell below the baseline
    int32_t above = 0;      // pixels above it
    std::string text;       // code page 850
    std::vector<int32_t> advances;   // how far each character moved the position on
};
// Called by text drawing: each character k advanced the position by increments[k], or without
// increments by widths[its code]. The characters of the window's runs whose cells the new
// run's cell covers are gone (those it only overlaps stay, as their text still shows).
void record_drawn_run(Hwnd window, Point start, int32_t below, int32_t above, const char* text,
                      int32_t count, const int32_t* increments, const int32_t* widths);
// Called by filling: the characters whose cells area (window coordinates) covers are painted
// over.
void forget_runs_under(Hwnd window, const Rect& area);
// In reading order: baselines from the top, each from the left.
const std::vector<DrawnRun>& drawn_runs(Hwnd window);

// Called by drawing: this area of a top-level window's picture (its own coordinates) changed.
void mark_picture_dirty(Hwnd top_level, const Rect& area);
// How often any picture has been marked changed: drawing that remembers what it left in a
// picture learns from it whether anything has written to a picture since.
uint64_t picture_change_count();

// The back end in use.
Backend* current_backend();

// A class may describe its windows' own state for the window-tree dump: it appends JSON members
// (each begins with a comma, e.g. ,"scrollbar":{...}) to out.
using DumpHook = void (*)(Hwnd window, std::string& out);
void set_class_dump_hook(const char* class_name, DumpHook hook);
DumpHook class_dump_hook(const char* class_name);

// Modal loops: the dialog manager runs one per modal dialog; the window system ends them all
// when a quit message arrives (the quit is then left for the program's own loop).
// While modal_depth() > 0, get_message and peek_message return false when the next posted
// message is Msg::Quit and leave it queued, so every modal loop ends and the program's own
// loop (modal_depth() == 0) finally takes it.
// The window of a loop (its dialog) stays above the other windows brought to the top while it
// runs, and activating a window it disabled (its owner, or the owner's top-level window)
// activates it instead.
int modal_depth();
void enter_modal(Hwnd window = kNoWindow);
void leave_modal();

// What the window system asks of the floors above it, which it cannot know itself. The session
// installs them at start (platform/session/); a hook that is null is not asked.
struct WindowHooks {
    // Keys are first offered to this hook (the frame's): it gets the focus window (or the active
    // window when nothing has the focus) and the key, and returns true when it turned the key
    // into a command or help request, which then never reaches the focus window as Msg::Char.
    bool (*translate_accelerator)(Hwnd focus, const InputEvent& key) = nullptr;
    // The main window, where the host window's close request and the end of a script send
    // Msg::Close (the window list's first window); kNoWindow when there is none.
    Hwnd (*main_window)() = nullptr;
    // The title a window has in the window list, or null when it has no entry there.
    const char* (*list_title)(Hwnd window) = nullptr;
    // The host restored or iconified a top-level window (the frame's: it carries out its own
    // system-menu command, so its state follows).
    void (*host_state)(Hwnd window, bool minimized) = nullptr;
    // The host maximised a top-level window; normal is its place before, in screen coordinates
    // (the frame's: a frame that may be maximised is, and its restore goes back there).
    void (*host_maximized)(Hwnd window, const Rect& normal) = nullptr;
    // What the host is told of a top-level window besides its place (the frame's): whether it
    // is maximised and the least size it may have (TopWindow::maximized, min_size).
    void (*host_facts)(Hwnd window, TopWindow* top) = nullptr;
    // The host gave a top-level window another size (the frame's: a frame the user may size
    // takes it, keeping its top-left corner); false when the window keeps its own, which the
    // host window is then given back.
    bool (*host_sized)(Hwnd window, int32_t width, int32_t height) = nullptr;
    // The screen changed size and every top-level window moved up by dy (the frame's: maximised
    // frames fill the new screen, minimised frames' icons stay at its bottom).
    void (*screen_resized)(int32_t dy) = nullptr;
};
// The hooks in use; they go with the window system at window_end.
WindowHooks& window_hooks();

// Starts the window system on backend (owned from now on) with a screen of width x height: the
// system colours, the screen and the desktop. The session starts everything else.
void window_start(Backend* backend, int32_t width, int32_t height);
bool window_started();
// Destroys every window, forgets every timer and hook, and deletes the back end.
void window_end();

// A wheel turn of notches (> 0 away from the user) becomes line scrolls of window, three a notch
// and at most ten notches at once, when the window takes input (Msg::Wheel).
void post_wheel_scroll(Hwnd window, int notches);

// How a back end that shows windows shows the windows of a class (a pull-down, a dialog), where
// not as the default: a dialog when it has an owner or no title bar, else a window of its own.
void set_class_host_role(const char* class_name, HostRole role);

// The desktop is the desktop colour wherever no window covers it. With a painter set it has a
// picture of its own: it erases it in the desktop colour when it paints and then calls the
// painter (minimised frames could draw their icons there). Draw on it outside painting with
// get_ps(kDesktop); invalidate(kDesktop, ...) repaints. Setting no painter drops the picture.
using DesktopPainter = void (*)(Ps ps, const Rect& update);
void set_desktop_painter(DesktopPainter painter);

// The picture of a shown top-level window (or the desktop's, when it has one), null otherwise.
Surface* window_picture(Hwnd top_level);

}  // namespace pm
