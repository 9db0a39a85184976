#include "platform/display/sdl_x11.h"

#include <SDL_syswm.h>
#include <dlfcn.h>

namespace pm {

namespace {

// What the X11 driver says of an SDL window; false where the window is not an X window.
bool x11_info(const SdlLibrary& sdl, SDL_Window* window, SDL_SysWMinfo* info) {
    SDL_VERSION(&info->version);
    return window != nullptr && sdl.GetWindowWMInfo(window, info) &&
           info->subsystem == SDL_SYSWM_X11;
}

// An Xlib function by name: SDL has loaded Xlib already, and the program itself is not linked
// to it.
void* xlib_function(const char* name) {
    static void* const xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
    return xlib ? dlsym(xlib, name) : nullptr;
}

}  // namespace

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

bool x_keys_follow_pointer(const SdlLibrary& sdl, SDL_Window* window) {
    using GetInputFocus = int (*)(Display*, Window*, int*);
    static const auto get_focus = reinterpret_cast<GetInputFocus>(xlib_function("XGetInputFocus"));
    SDL_SysWMinfo info;
    if (get_focus == nullptr || !x11_info(sdl, window, &info)) return false;
    Window focus = None;
    int revert = 0;
    get_focus(info.info.x11.display, &focus, &revert);
    return focus == PointerRoot;
}

}  // namespace pm
