#include "platform/display/sdl_setup.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>

#include "platform/display/sdl_library.h"
#include "platform/display/sdl_x11.h"

namespace pm {
namespace {

bool is_set(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != 0;
}

const char* value_of(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// Wayland is worth trying only when its socket can be found: a relative WAYLAND_DISPLAY lives
// in XDG_RUNTIME_DIR, and without that the Wayland library would only complain on stderr.
bool wayland_reachable() {
    const char* name = std::getenv("WAYLAND_DISPLAY");
    if (name == nullptr || *name == 0) return false;
    return name[0] == '/' || is_set("XDG_RUNTIME_DIR");
}

// SDL asks D-Bus for the session bus (for screen savers and input methods). With no bus named
// and none at its usual place, libdbus would start one for the X display (dbus-launch
// --autolaunch): a viewer must not leave a bus daemon behind, and the attempt alone costs a fork
// and a few milliseconds of every start. An address no transport takes makes it give up at once.
void keep_dbus_from_starting_a_bus() {
    if (is_set("DBUS_SESSION_BUS_ADDRESS")) return;
    if (is_set("XDG_RUNTIME_DIR")) {
        const std::string bus = std::string(value_of("XDG_RUNTIME_DIR")) + "/bus";
        struct stat st;
        if (stat(bus.c_str(), &st) == 0 && S_ISSOCK(st.st_mode)) return;
    }
    setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
}

bool start_driver(const SdlLibrary& sdl, const char* name) {
    sdl.SetHint(SDL_HINT_VIDEODRIVER, name);
    return sdl.InitSubSystem(SDL_INIT_VIDEO) == 0;
}

// Adds one display that could not be opened to the list in *tried.
void add_tried(std::string* tried, const std::string& display) {
    if (!tried->empty()) *tried += " or ";
    *tried += display;
}

}  // namespace

bool sdl_start_video(std::string* why) {
    const SdlLibrary* library = sdl_library();
    if (library == nullptr) {
        *why = "cannot load the SDL2 library (Debian package libsdl2-2.0-0)";
        return false;
    }
    const SdlLibrary& sdl = *library;
    // No GPU probing behind the windows' surfaces: pictures are copied into them, and Mesa alone
    // would cost some 90 MB and 150 ms. Where the display has no window surface of its own
    // (Wayland), SDL makes one from a renderer, the software one. The environment wins.
    setenv("SDL_RENDER_DRIVER", "software", 0);
    const bool own_acceleration = !is_set("SDL_FRAMEBUFFER_ACCELERATION");
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 0);
    // Closing the window is one close request, not a second one as SDL's quit event.
    sdl.SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // A viewer left open lets the screen saver start: SDL keeps it off by default, for games.
    sdl.SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    keep_dbus_from_starting_a_bus();
    // Before SDL's X11 driver starts: it keeps the handlers it finds, and gives them back.
    if (is_set("DISPLAY")) x_survive_errors();
    if (is_set("SDL_VIDEODRIVER")) {
        // The user's choice, invisible drivers included.
        if (sdl.InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
        const std::string driver = value_of("SDL_VIDEODRIVER");
        // SDL says only that X11 is not available: what the user can mend is the display.
        if (driver == "x11")
            *why = is_set("DISPLAY") ? std::string("cannot open display ") + value_of("DISPLAY")
                                     : std::string("no display: DISPLAY is not set");
        else
            *why = "cannot start the SDL video driver " + driver + ": " + sdl.GetError();
        return false;
    }
    // Only the drivers of a real display, in SDL's own order; never its silent fallback to an
    // invisible one.
    std::string tried;
    if (is_set("DISPLAY")) {
        if (start_driver(sdl, "x11")) return true;
        add_tried(&tried, std::string("display ") + value_of("DISPLAY"));
    }
    if (wayland_reachable()) {
        if (start_driver(sdl, "wayland")) {
            // Wayland gives a window surface only through that renderer.
            if (own_acceleration) setenv("SDL_FRAMEBUFFER_ACCELERATION", "1", 1);
            return true;
        }
        add_tried(&tried, std::string("Wayland display ") + value_of("WAYLAND_DISPLAY"));
    } else if (is_set("WAYLAND_DISPLAY")) {
        add_tried(&tried, std::string("Wayland display ") + value_of("WAYLAND_DISPLAY") +
                              " (XDG_RUNTIME_DIR is not set)");
    }
    *why = tried.empty()
               ? "no display: set DISPLAY or WAYLAND_DISPLAY, or use PAGREL_BACKEND=headless"
               : "cannot open " + tried;
    return false;
}

int choose_scale(int32_t screen_width, int32_t screen_height, int32_t usable_width,
                 int32_t usable_height) {
    // In tenths, to stay in whole numbers: n x size fits when 10 n size <= 9 usable.
    auto fits = [](int64_t n, int64_t size, int64_t usable) { return n * size * 10 <= usable * 9; };
    int scale = 1;
    while (scale < kSdlLargestScale && fits(scale + 1, screen_width, usable_width) &&
           fits(scale + 1, screen_height, usable_height)) {
        ++scale;
    }
    return scale;
}

int sdl_window_scale(int32_t screen_width, int32_t screen_height) {
    const char* asked = std::getenv("PAGREL_SCALE");
    if (asked != nullptr && *asked != 0) {
        char* end = nullptr;
        long scale = std::strtol(asked, &end, 10);
        if (*end == 0 && scale >= 1 && scale <= kSdlLargestScale) return static_cast<int>(scale);
        std::fprintf(stderr, "pagrel: PAGREL_SCALE must be a whole number from 1 to %d; scaling as the "
                             "display suggests\n", kSdlLargestScale);
    }
    const SdlLibrary* sdl = sdl_library();
    SDL_Rect usable{};
    if (sdl == nullptr || sdl->GetDisplayUsableBounds(0, &usable) != 0) return 1;
    return choose_scale(screen_width, screen_height, usable.w, usable.h);
}

bool sdl_windows_on_host_desktop() {
    const char* asked = std::getenv("PAGREL_DESKTOP");
    if (asked != nullptr && std::strcmp(asked, "window") == 0) return false;
    if (asked != nullptr && *asked != 0 && std::strcmp(asked, "host") != 0) {
        std::fprintf(stderr, "pagrel: PAGREL_DESKTOP is host or window, not %s; using host\n", asked);
    }
    // Wayland leaves the places of windows to the compositor: a program cannot put a pull-down
    // under its menu bar there.
    const SdlLibrary* sdl = sdl_library();
    const char* driver = sdl != nullptr ? sdl->GetCurrentVideoDriver() : nullptr;
    if (driver != nullptr && std::strcmp(driver, "wayland") == 0) {
        std::fputs("this display cannot place windows: showing the desktop in one window\n",
                   stderr);
        return false;
    }
    return true;
}


}  // namespace pm
