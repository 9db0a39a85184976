// The back ends that show the screen and bring input: X11 (host windows, spoken to directly),
// SDL2 (host windows) and headless (in memory, a manual clock, scripted input). The window system talks to one of them.
//
// A back end shows the platform in one of two ways. Most show the composed screen: the window
// system presents changed areas of it, or composes them straight into the back end's own
// picture when it gives one (screen_target). One that shows windows (shows_windows()) gives every
// visible top-level window a host window of its own: the window system then composes no screen;
// it tells the back end which top-level windows there are, where, in which order and which is
// active (arrange_windows), and presents the changed areas of each window's own picture.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/base/surface.h"
#include "platform/base/types.h"
#include "platform/display/input.h"

namespace pm {

// One piece of input, in screen coordinates (origin lower left).
struct InputEvent {
    enum class Kind : uint8_t {
        None,
        Key,          // vkey and/or character; down or up
        MouseDown,
        MouseUp,
        MouseDoubleClick,
        MouseMove,
        Wheel,        // wheel_lines > 0 away from the user (up), < 0 toward
        CloseRequest, // a host window is closed (window), or SIGTERM (none): its Close
        Expose,       // the host lost its copy of a picture (window; none: of the screen)
        ScreenSize,   // the screen is now size.x by size.y (the host window was resized)
        Activate,     // the host gave the keyboard to window coming from another program
        Deactivate,   // the host gave the keyboard to another program
        Restore,      // the host restored iconified or maximised window
        Minimize,     // the host iconified window by itself
        Maximize,     // the host maximised window by itself; position and size: the place it
                      // had before (lower-left corner, width and height), to be restored to
        Moved,        // the host put window elsewhere: its lower-left corner is now position
        Sized,        // the host gave window another size, size.x by size.y (its top-left
                      // corner kept): the window takes it, or the host window gets its own back
        Drop,         // a file dropped on one of the host windows: path
    };
    Kind kind = Kind::None;
    uint16_t vkey = 0;          // VKey, 0 when none
    uint8_t character = 0;      // code page 850, 0 when none
    bool key_up = false;
    bool repeat = false;        // auto-repeat
    uint16_t modifiers = 0;     // kKeyShift | kKeyCtrl | kKeyAlt
    int button = 1;             // 1 left, 2 right, 3 middle
    Point position;             // screen coordinates
    int wheel_lines = 0;
    Hwnd window = kNoWindow;    // the top-level window a window event is about
    Point size;                 // ScreenSize: the new width and height
    std::string path;           // Drop: the host path of the file, as the host gave it (UTF-8)
};

// The largest side of the screen and of a top-level window's picture: a window may be larger,
// but only this much of it is ever drawn.
inline constexpr int32_t kLargestScreenSide = 8192;

// How a back end that shows windows shows a top-level window.
enum class HostRole : uint8_t {
    Window,    // a window of its own (a frame): the host's taskbar shows it
    Dialog,    // a dialog, message box or banner: stays with its owner, off the taskbar
    Popup,     // a pull-down menu: placed exactly, never framed by the host, short-lived
    Icon,      // a minimised frame's icon: the host iconifies the owner's window instead
};

// A top-level window as arrange_windows lists it.
struct TopWindow {
    Hwnd window = kNoWindow;    // the top-level window
    Hwnd owner = kNoWindow;     // the top-level window of its owner, or none
    HostRole role = HostRole::Window;
    Rect rect;                  // on the screen
    bool visible = false;
    bool active = false;        // the active window (keys go to it)
    bool listed = false;        // the window of the first window-list entry (the main frame)
    bool maximized = false;     // a maximised frame (or one minimised from maximised)
    Point min_size;             // the least size the host may give it; 0 by 0: none
    const char* title = "";     // code page 850: the window-list title, else the window's text
};

// Where the window system composes the screen when a back end shows it from a picture of its
// own (the SDL window's surface): then the window system keeps no raster of the screen. Areas
// are in screen coordinates.
class ScreenTarget {
public:
    virtual ~ScreenTarget() = default;
    virtual void fill(const Rect& area, Rgb colour) = 0;
    // The part of area that picture covers, the picture's lower-left corner at at.
    virtual void copy(const Surface& picture, Point at, const Rect& area) = 0;
};

class Backend {
public:
    virtual ~Backend() = default;
    // The screen's picture changed in area; show it. Not called while the back end gives a
    // screen target (what is composed into it is shown).
    virtual void present(const Surface& screen, const Rect& area) = 0;
    // The back end's own picture of the screen to compose into, or null for a raster kept by
    // the window system. When the back end loses what was composed (a new window size) it
    // reports an Expose, and the whole screen is composed again.
    virtual ScreenTarget* screen_target() { return nullptr; }
    // Whether present() shows the screen somewhere; a back end that only keeps it for whoever
    // asks (the headless one) has the raster made on the first ask, not at start.
    virtual bool presents_screen() const { return true; }
    // Waits at most timeout_ms (or not at all with 0) for input; true with an event.
    virtual bool wait_input(uint64_t timeout_ms, InputEvent* event) = 0;
    // Shows what was presented at once rather than before the next wait for input.
    virtual void show_now() {}
    // The platform clock in milliseconds.
    virtual uint64_t now_ms() = 0;
    // The window-list entry's title and the program icon (the host window's title and icon).
    virtual void set_title(const char* cp850_title) { (void)cp850_title; }
    virtual void set_icon(const uint32_t* argb_top_down, int32_t width, int32_t height) {
        (void)argb_top_down; (void)width; (void)height;
    }
    virtual void set_pointer_shape(int pointer) { (void)pointer; }   // a Pointer value
    // True for the headless back end: idle means "ask the script", not "wait".
    virtual bool is_headless() const { return false; }
    // The queue has nothing left to do: true when the back end brought something (the headless
    // back end asks its idle handler, a script or a test); a real display waits instead.
    virtual bool idle() { return false; }
    // The screen the back end shows, which may differ from the size it was created with (the
    // host's usable area); the window system asks once, at start.
    virtual void screen_size(int32_t* width, int32_t* height) { (void)width; (void)height; }

    // Back ends that show windows.
    virtual bool shows_windows() const { return false; }
    // The top-level windows, bottom of the z-order first; called whenever the window system has
    // presented what changed, so often with nothing new.
    virtual void arrange_windows(const TopWindow* windows, size_t count) {
        (void)windows; (void)count;
    }
    // This area (window coordinates) of a top-level window's picture changed; show it. A back
    // end whose host window keeps the same pixels may move the picture into them
    // (Surface::move_into), so that it is drawn there and nothing is copied to show it.
    virtual void present_window(Hwnd window, Surface& picture, const Rect& area) {
        (void)window; (void)picture; (void)area;
    }
};

// Creates the back end that the environment asks for (PAGREL_BACKEND); null after one line on
// stderr that says why when it cannot (an unknown back end, no display, a display that cannot be
// reached). size_given: the screen's size was set (PAGREL_SCREEN), so the back end keeps it
// rather than fitting the screen to the host.
Backend* create_backend(int32_t screen_width, int32_t screen_height, bool size_given = true);
Backend* create_headless_backend(int32_t screen_width, int32_t screen_height);
Backend* create_sdl_backend(int32_t screen_width, int32_t screen_height, bool size_given = true);
Backend* create_x11_backend(int32_t screen_width, int32_t screen_height, bool size_given = true);
// The X11 back end without a word on stderr: null with the reason in *why.
Backend* open_x11_backend(int32_t screen_width, int32_t screen_height, bool size_given,
                          std::string* why);

}  // namespace pm
