/*
 * Takes the X server's exposure reports out of SDL's system window events and reduces X's own
 * types to a plain window number and a rectangle. Watching must be on for such events to arrive at
 * all.
 */
#include "platform/display/sdl_expose.h"

#include <SDL_syswm.h>

namespace pm {

void watch_x_exposures(const SdlLibrary& sdl, SDL_EventFilter filter, void* userdata) {
    // The filter is in place before the reports are enabled, and leaves only after they are
    // disabled.
    sdl.SetEventFilter(filter, userdata);
    sdl.EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

void stop_watching_x_exposures(const SdlLibrary& sdl) {
    sdl.EventState(SDL_SYSWMEVENT, SDL_DISABLE);
    sdl.SetEventFilter(nullptr, nullptr);
}

uint64_t x_window_of(const SdlLibrary& sdl, SDL_Window* window) {
    SDL_SysWMinfo info;
    // SDL checks this version before filling info.
    SDL_VERSION(&info.version);
    if (window == nullptr || !sdl.GetWindowWMInfo(window, &info) ||
        info.subsystem != SDL_SYSWM_X11)
        return 0;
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

}  // namespace pm
