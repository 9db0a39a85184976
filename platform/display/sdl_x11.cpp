#include "platform/display/sdl_x11.h"

#include <SDL_syswm.h>
#include <X11/Xutil.h>
#include <X11/extensions/XI2.h>
#include <X11/extensions/XInput2.h>
#include <unistd.h>

#include <cstdio>

#include "platform/base/shared_library.h"
#include "platform/display/state.h"

namespace pm {

namespace {

// Every Xlib function the back end calls itself, by name. SDL loads Xlib for its X11 driver;
// the program is not linked to it.
#define PM_XLIB_FUNCTIONS(X) \
    X(XFlush)                \
    X(XFree)                 \
    X(XGetInputFocus)        \
    X(XGetWMHints)           \
    X(XGetWindowAttributes)  \
    X(XQueryExtension)       \
    X(XQueryPointer)         \
    X(XSetErrorHandler)      \
    X(XSetIOErrorHandler)    \
    X(XSetInputFocus)

struct Xlib {
    PM_XLIB_FUNCTIONS(PM_LIBRARY_MEMBER)
};

constexpr const char kXlibName[] = "libX11.so.6";

bool fill(Xlib* out) {
    LibraryLookup lookup;
    lookup.open(kXlibName);
    PM_XLIB_FUNCTIONS(PM_LIBRARY_LOOK_UP)
    return lookup.ok;
}

// Xlib's functions, loaded on first use; null when Xlib or one of them cannot be had.
const Xlib* xlib() { return loaded_once(&fill); }

// What the X11 driver says of an SDL window; false where the window is not an X window.
bool x11_info(const SdlLibrary& sdl, SDL_Window* window, SDL_SysWMinfo* info) {
    SDL_VERSION(&info->version);
    return window != nullptr && sdl.GetWindowWMInfo(window, info) &&
           info->subsystem == SDL_SYSWM_X11;
}

// A failed request has already failed for whoever made it (Xlib returns its failure, or its
// reply's fields stay as they were); the error itself is no reason to end. A window manager's
// end destroys the frames around the program's windows under requests SDL makes about them.
int ignore_x_error(Display*, XErrorEvent*) { return 0; }

// Xlib cannot go on once the connection is lost, and must not be returned to: one line, and
// the program ends at once, running nothing that would talk to the server again.
int end_on_lost_connection(Display* display) {
    const char* name = display != nullptr ? DisplayString(display) : nullptr;
    std::fprintf(stderr, "pagrel: lost the connection to display %s\n",
                 name != nullptr ? name : "");
    std::fflush(stderr);
    _exit(2);
}

// The major opcode of the XInput extension on display, asked once; 0 where it has none.
int xinput_opcode(Display* display) {
    DisplayState& state = display_state();
    const Xlib* x = xlib();
    if (display != state.xinput_display && x != nullptr) {
        int opcode = 0, first_event = 0, first_error = 0;
        if (!x->XQueryExtension(display, "XInputExtension", &opcode, &first_event, &first_error))
            opcode = 0;
        state.xinput_opcode = opcode;
        state.xinput_display = display;
    }
    return state.xinput_opcode;
}

bool is_own(Window window, const uint64_t* own, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        if (own[i] != 0 && own[i] == window) return true;
    }
    return false;
}

// Whether a window manager runs: one of the root window's clients redirects the mapping and
// configuring of its children, as only a window manager does.
bool window_manager_runs(const Xlib& x, Display* display) {
    XWindowAttributes root{};
    if (!x.XGetWindowAttributes(display, DefaultRootWindow(display), &root)) return true;
    return (root.all_event_masks & SubstructureRedirectMask) != 0;
}

// Whether a program's top-level window takes the keyboard when given it: one that says it
// never does (its WM_HINTS) is left out.
bool takes_keyboard(const Xlib& x, Display* display, Window window) {
    XWMHints* hints = x.XGetWMHints(display, window);
    if (hints == nullptr) return true;
    const bool takes = (hints->flags & InputHint) == 0 || hints->input;
    x.XFree(hints);
    return takes;
}

}  // namespace

void x_survive_errors() {
    const Xlib* x = xlib();
    if (x == nullptr) return;
    x->XSetErrorHandler(ignore_x_error);
    x->XSetIOErrorHandler(end_on_lost_connection);
}

void watch_x_exposures(const SdlLibrary& sdl, SDL_EventFilter filter, void* userdata) {
    sdl.SetEventFilter(filter, userdata);
    sdl.EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

void stop_watching_x_exposures(const SdlLibrary& sdl) {
    sdl.EventState(SDL_SYSWMEVENT, SDL_DISABLE);
    sdl.SetEventFilter(nullptr, nullptr);
}

uint64_t x_window_of(const SdlLibrary& sdl, SDL_Window* window) {
    SDL_SysWMinfo info;
    if (!x11_info(sdl, window, &info)) return 0;
    return static_cast<uint64_t>(info.info.x11.window);
}

bool x_exposure_of(const SDL_Event& event, uint64_t* window, SDL_Rect* area) {
    if (event.type != SDL_SYSWMEVENT || event.syswm.msg == nullptr ||
        event.syswm.msg->subsystem != SDL_SYSWM_X11)
        return false;
    const XEvent& x = event.syswm.msg->msg.x11.event;
    if (x.type != Expose) return false;
    *window = static_cast<uint64_t>(x.xexpose.window);
    *area = SDL_Rect{x.xexpose.x, x.xexpose.y, x.xexpose.width, x.xexpose.height};
    return true;
}

bool x_button_pressed_anywhere(const SDL_Event& event) {
    if (event.type != SDL_SYSWMEVENT || event.syswm.msg == nullptr ||
        event.syswm.msg->subsystem != SDL_SYSWM_X11)
        return false;
    const XGenericEventCookie& cookie = event.syswm.msg->msg.x11.event.xcookie;
    return cookie.type == GenericEvent && cookie.evtype == XI_RawButtonPress &&
           cookie.extension != 0 && cookie.extension == xinput_opcode(cookie.display);
}

bool x_press_is_a_click(const SDL_Event& event) {
    if (!x_button_pressed_anywhere(event)) return false;
    const auto* raw =
        static_cast<const XIRawEvent*>(event.syswm.msg->msg.x11.event.xcookie.data);
    // Buttons 1 to 3; 4 and up are the wheel's turns and tilts.
    return raw != nullptr && raw->detail >= 1 && raw->detail <= 3;
}

bool x_keys_follow_pointer(const SdlLibrary& sdl, SDL_Window* window) {
    const Xlib* x = xlib();
    SDL_SysWMinfo info;
    if (x == nullptr || !x11_info(sdl, window, &info)) return false;
    Window focus = None;
    int revert = 0;
    x->XGetInputFocus(info.info.x11.display, &focus, &revert);
    return focus == PointerRoot;
}

void x_give_keyboard(const SdlLibrary& sdl, SDL_Window* window) {
    const Xlib* x = xlib();
    SDL_SysWMinfo info;
    if (x == nullptr || !x11_info(sdl, window, &info)) return;
    Display* display = info.info.x11.display;
    // When the window goes, the keyboard goes to whatever window the pointer is in, never to
    // none (SDL's own way), which on a display without a window manager would leave it there.
    x->XSetInputFocus(display, info.info.x11.window, RevertToPointerRoot, CurrentTime);
    x->XFlush(display);
}

bool x_keyboard_follows_click(const SdlLibrary& sdl, SDL_Window* window, const uint64_t* own,
                              size_t count) {
    const Xlib* x = xlib();
    SDL_SysWMinfo info;
    if (x == nullptr || !x11_info(sdl, window, &info)) return false;
    Display* display = info.info.x11.display;
    if (window_manager_runs(*x, display)) return false;
    Window focus = None;
    int revert = 0;
    x->XGetInputFocus(display, &focus, &revert);
    if (!is_own(focus, own, count)) return false;
    Window root = None, clicked = None;
    int root_x = 0, root_y = 0, x_in = 0, y_in = 0;
    unsigned int buttons = 0;
    if (!x->XQueryPointer(display, DefaultRootWindow(display), &root, &clicked, &root_x, &root_y,
                          &x_in, &y_in, &buttons) ||
        is_own(clicked, own, count))
        return false;
    // A click on the bare root, or into a window that takes no keys, leaves the keys to
    // whatever window the pointer is in.
    const Window to = clicked != None && takes_keyboard(*x, display, clicked) ? clicked : PointerRoot;
    x->XSetInputFocus(display, to, RevertToPointerRoot, CurrentTime);
    x->XFlush(display);
    return true;
}

}  // namespace pm
