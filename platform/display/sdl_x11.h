// What SDL does not pass on from the X server.
//
// Which parts of a host window the server lost: SDL tells of a window exposed without saying
// where, and a pull-down that closes over a maximised frame would have the whole frame shown
// again; the server's own reports say which rectangles, and only those are shown again.
//
// Where the server has the keyboard: SDL tells only whether one of its windows has it. When a
// window manager whose focus follows the pointer gives it to no window in particular (the
// pointer gone into a window it does not manage, such as a pull-down), SDL says none has, though
// the keys go to the window under the pointer.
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
// True when the X server gives the keys to whatever window is under the pointer (its focus is
// PointerRoot), asked through the connection of window's display; false elsewhere, and where
// the driver is not X11.
bool x_keys_follow_pointer(const SdlLibrary& sdl, SDL_Window* window);

}  // namespace pm
