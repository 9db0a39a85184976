// The back ends that show the screen and bring input: SDL2 (a real host window) and headless
// (in memory, a manual clock, scripted input). The window system talks to one of them.
#pragma once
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
        CloseRequest, // the host window is closed, or SIGTERM: the main frame's Close
        Expose,       // the host lost its copy of the picture: present everything again
        Drop,         // a file dropped on the window from the host: path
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
    std::string path;           // Drop: the host path of the file, as the host gave it (UTF-8)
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
    // Waits at most timeout_ms (or not at all with 0) for input; true with an event.
    virtual bool wait_input(uint64_t timeout_ms, InputEvent* event) = 0;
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
};

// Creates the back end that the environment asks for (PAGREL_BACKEND); null after one line on
// stderr that says why when it cannot (an unknown back end, no display, a display that cannot be
// reached).
Backend* create_backend(int32_t screen_width, int32_t screen_height);
Backend* create_headless_backend(int32_t screen_width, int32_t screen_height);
Backend* create_sdl_backend(int32_t screen_width, int32_t screen_height);

}  // namespace pm
