// Which parts of a host window the X server lost. SDL tells of a window exposed without saying
// where; a pull-down that closes over a maximised frame would have the whole frame shown again.
// The X server's own reports say which rectangles, and only those are shown again.
#pragma once
#include <cstdint>

#include "platform/display/sdl_library.h"

namespace pm {

// Asks SDL for the X server's reports and has filter see every event first (it drops those
// reports from the queue). Only with SDL's X11 driver: elsewhere an exposed window is shown
// whole again.
void watch_x_exposures(const SdlLibrary& sdl, SDL_EventFilter filter, void* userdata);
void stop_watching_x_exposures(const SdlLibrary& sdl);
// The X window of an SDL window, 0 where there is none.
uint64_t x_window_of(const SdlLibrary& sdl, SDL_Window* window);
// Whether the event is the X server's report of a window's area exposed; which window and area
// (window pixels, top left first) when it is.
bool x_exposure_of(const SDL_Event& event, uint64_t* window, SDL_Rect* area);

}  // namespace pm
