// Starting and ending the window system.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/display/script.h"
#include "platform/fonts/fonts.h"
#include "platform/fonts/test_fonts.h"
#include "platform/window/state.h"

namespace pm {

namespace {

constexpr int32_t kDefaultScreenWidth = 1024;
constexpr int32_t kDefaultScreenHeight = 768;

// PAGREL_SCREEN=WxH; anything else keeps the default size (with a word on stderr). True when
// the setting gave the size.
bool screen_size_from_environment(int32_t* width, int32_t* height) {
    *width = kDefaultScreenWidth;
    *height = kDefaultScreenHeight;
    const char* setting = std::getenv("PAGREL_SCREEN");
    if (!setting || !*setting) return false;
    // WIDTHxHEIGHT, each a whole number the screen can have; anything else keeps the default.
    char* end = nullptr;
    errno = 0;
    long w = std::strtol(setting, &end, 10);
    long h = 0;
    bool ok = errno == 0 && end != setting && *end == 'x';
    if (ok) {
        const char* second = end + 1;
        h = std::strtol(second, &end, 10);
        ok = errno == 0 && end != second && *end == 0;
    }
    if (ok && w > 0 && h > 0 && w <= kLargestScreenSide && h <= kLargestScreenSide) {
        *width = static_cast<int32_t>(w);
        *height = static_cast<int32_t>(h);
        return true;
    }
    std::fprintf(stderr, "pagrel: PAGREL_SCREEN=%s is not WIDTHxHEIGHT; using %dx%d\n", setting,
                 kDefaultScreenWidth, kDefaultScreenHeight);
    return false;
}

void start_with(Backend* backend, int32_t width, int32_t height) {
    WindowSystem& s = ws();
    s.backend = backend;
    s.shows_windows = backend->shows_windows();
    init_system_colours();
    init_screen(width, height);
    register_desktop_class();
    create_desktop_window(width, height);
    register_frame_classes();
    register_control_classes();
    s.started = true;
}

}  // namespace

WindowSystem& ws() {
    static WindowSystem the_system;
    return the_system;
}

Backend* current_backend() { return ws().backend; }

bool window_system_start() {
    if (ws().started) window_system_end();
    int32_t width = 0, height = 0;
    bool size_given = screen_size_from_environment(&width, &height);
    fonts_start();
    Backend* backend = create_backend(width, height, size_given);
    if (!backend) return false;
    backend->screen_size(&width, &height);
    width = std::clamp(width, 1, kLargestScreenSide);
    height = std::clamp(height, 1, kLargestScreenSide);
    start_with(backend, width, height);
    if (backend->is_headless()) {
        const char* script = std::getenv("PAGREL_SCRIPT");
        const char* snapshot = std::getenv("PAGREL_SNAPSHOT");
        if ((script && *script) || (snapshot && *snapshot)) {
            // A script that cannot run must not let the program start as if nothing was asked.
            if (!start_script_runner(script, snapshot && *snapshot ? snapshot : nullptr)) {
                std::exit(2);
            }
        }
    }
    return true;
}

bool window_system_start_for_tests(int32_t screen_width, int32_t screen_height) {
    if (ws().started) window_system_end();
    if (screen_width <= 0 || screen_height <= 0) return false;
    use_test_fonts();
    start_with(create_headless_backend(screen_width, screen_height), screen_width, screen_height);
    return true;
}

bool window_system_start_with_backend(Backend* backend, int32_t screen_width,
                                      int32_t screen_height) {
    if (ws().started) window_system_end();
    if (!backend || screen_width <= 0 || screen_height <= 0) {
        delete backend;
        return false;
    }
    use_test_fonts();
    start_with(backend, screen_width, screen_height);
    return true;
}

int window_system_end() {
    WindowSystem& s = ws();
    if (!s.started) return 1;
    s.ending = true;
    destroy_all_windows();
    clear_switch_list();
    reset_frame_state();
    reset_picture_changes();
    translate_accelerator = nullptr;
    Backend* backend = s.backend;
    s = WindowSystem{};
    delete backend;
    fonts_end();
    return 1;
}

}  // namespace pm
