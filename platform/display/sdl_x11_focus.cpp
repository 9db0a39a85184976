/*
 * Asks Xlib, through the display connection SDL holds for the window, where the keyboard focus is,
 * and reports whether that is PointerRoot instead of a particular window.
 */
#include "platform/display/sdl_x11_focus.h"

#include <SDL_syswm.h>
#include <dlfcn.h>

namespace pm {

bool x_keys_follow_pointer(const SdlLibrary& sdl, SDL_Window* window) {
    SDL_SysWMinfo info;
    // SDL checks this version before it fills info, so it has to be set first.
    SDL_VERSION(&info.version);
    if (window == nullptr || !sdl.GetWindowWMInfo(window, &info) ||
        info.subsystem != SDL_SYSWM_X11)
        return false;
    // SDL has loaded Xlib already; the program itself is not linked to it.
    using GetInputFocus = int (*)(Display*, Window*, int*);
    static const auto get_focus = [] {
        void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
        return xlib ? reinterpret_cast<GetInputFocus>(dlsym(xlib, "XGetInputFocus")) : nullptr;
    }();
    if (get_focus == nullptr) return false;
    Window focus = None;
    int revert = 0;
    get_focus(info.info.x11.display, &focus, &revert);
    return focus == PointerRoot;
}

}  // namespace pm
