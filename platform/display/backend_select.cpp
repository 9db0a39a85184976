// The back end the environment asks for: PAGREL_BACKEND=headless, x11 or sdl; otherwise the X11
// back end where DISPLAY names a server that answers, and SDL for every other display (Wayland
// without X, an X screen the X11 back end cannot draw on), which says why when there is none.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/display/backend.h"

namespace pm {

Backend* create_backend(int32_t screen_width, int32_t screen_height, bool size_given) {
    const char* choice = std::getenv("PAGREL_BACKEND");
    if (choice == nullptr || *choice == 0) {
        const char* display = std::getenv("DISPLAY");
        if (display != nullptr && *display != 0) {
            std::string why;
            if (Backend* x11 = open_x11_backend(screen_width, screen_height, size_given, &why))
                return x11;
        }
        return create_sdl_backend(screen_width, screen_height, size_given);
    }
    if (std::strcmp(choice, "headless") == 0) {
        return create_headless_backend(screen_width, screen_height);
    }
    if (std::strcmp(choice, "x11") == 0)
        return create_x11_backend(screen_width, screen_height, size_given);
    if (std::strcmp(choice, "sdl") == 0)
        return create_sdl_backend(screen_width, screen_height, size_given);
    // A misspelt name must not open a window the user did not ask for, nor blame the display.
    std::fprintf(stderr, "pagrel: unknown back end '%s'; use headless, x11 or sdl\n", choice);
    return nullptr;
}

}  // namespace pm
