// Starting SDL's video for the SDL back end: the display check, the cheap defaults, the window's
// whole-number scale.
#pragma once
#include <cstdint>
#include <string>

namespace pm {

// The largest whole-number scale of the host windows.
inline constexpr int kSdlLargestScale = 16;

// Starts SDL's video on a real display (the driver SDL_VIDEODRIVER names, else x11 with DISPLAY,
// then wayland with WAYLAND_DISPLAY). Returns false when there is none, with the line that says
// why in *why: no display named at all, the displays named that cannot be opened, or the driver
// asked for that does not start.
bool sdl_start_video(std::string* why);
// The host window's scale: PAGREL_SCALE=N when given, else the largest whole number that keeps
// the scaled screen inside 90% of the display's usable area, at least 1.
int sdl_window_scale(int32_t screen_width, int32_t screen_height);
// The scale rule itself, for a usable area of the given size.
int choose_scale(int32_t screen_width, int32_t screen_height, int32_t usable_width,
                 int32_t usable_height);

// How the SDL back end shows the platform: every top-level window a host window of its own
// (the default), or the whole desktop in one host window (PAGREL_DESKTOP=window, and where the
// host cannot place windows, which one line on stderr then says).
bool sdl_windows_on_host_desktop();

}  // namespace pm
