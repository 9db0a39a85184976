// Starting and ending the window system itself: its records, the screen and the desktop.
#include "platform/window/state.h"

namespace pm {

Backend* current_backend() { return ws().backend; }

WindowHooks& window_hooks() { return ws().hooks; }

void window_start(Backend* backend, int32_t width, int32_t height) {
    WindowSystem& s = ws();
    s.backend = backend;
    s.shows_windows = backend->shows_windows();
    init_system_colours();
    init_screen(width, height);
    register_desktop_class();
    create_desktop_window(width, height);
    s.started = true;
}

bool window_started() { return ws().started; }

void window_end() {
    WindowSystem& s = ws();
    if (!s.started) return;
    s.ending = true;
    destroy_all_windows();
    Backend* backend = s.backend;
    s = WindowSystem{};
    delete backend;
}

}  // namespace pm
