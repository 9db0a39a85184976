// Starting and ending the whole platform: the back end, the fonts, the window system, the
// window classes of the frame, the controls and the dialogs, the hooks between the floors, and on
// the headless back end the script runner. What a program calls first and last.
#pragma once
#include <cstdint>

namespace pm {

// Starts the platform: the screen (PAGREL_SCREEN=WxH, default 1024x768), the back end
// (PAGREL_BACKEND=headless or sdl; default sdl when a display is available), the desktop, the
// platform's window classes, the fonts; on the headless back end the script and the snapshot
// PAGREL_SCRIPT and PAGREL_SNAPSHOT ask for. Returns false (after one line on stderr) on failure.
bool window_system_start();
// Starts with the headless back end, the test font set and a manual clock, whatever the
// environment says: the start of every in-process test.
bool window_system_start_for_tests(int32_t screen_width = 1024, int32_t screen_height = 768);
// Starts like window_system_start_for_tests but with this back end (which it then owns): for
// tests of what back ends are told.
class Backend;
bool window_system_start_with_backend(Backend* backend, int32_t screen_width,
                                      int32_t screen_height);
// Destroys every window and frees everything; returns 1 as the old system did.
int window_system_end();

}  // namespace pm
