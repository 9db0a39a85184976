// What SDL does not pass on from the X server.
//
// Which parts of a host window the server lost: SDL tells of a window exposed without saying
// where, and a pull-down that closes over a maximised frame would have the whole frame shown
// again; the server's own reports say which rectangles, and only those are shown again.
//
// Where the server has the keyboard: SDL tells only whether one of its windows has it. When a
// window manager whose focus follows the pointer gives it to no window in particular (the
// pointer gone into a window it does not manage, such as a pull-down), SDL says none has, though
// the keys go to the window under the pointer. Where no window manager runs, nobody but the
// program moves the keyboard: it follows the user's clicks into other programs' windows too.
//
// The server's errors: Xlib's own handler ends the program at the first, and a window manager's
// end brings some (SDL asks about frames that are being destroyed). A failed request is only a
// failure of that request; the loss of the connection alone ends the program.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/display/sdl_library.h"

namespace pm {

// From now on no error of the X server ends the program, while the loss of the connection to it
// ends it at once with one line on stderr and status 2. Called before SDL's X11 driver starts,
// whose own handler then hands every error on to this one, and gives it back when SDL ends.
void x_survive_errors();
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
// Whether the event is the X server's word of a button pressed anywhere on the display, in any
// program's window (XInput's raw press, which SDL asks for).
bool x_button_pressed_anywhere(const SDL_Event& event);
// Of those, whether it was a click (a button of the pointer's, not a turn of the wheel). Only
// while the event is being filtered: the report's details are SDL's until then.
bool x_press_is_a_click(const SDL_Event& event);
// True when the X server gives the keys to whatever window is under the pointer (its focus is
// PointerRoot), asked through the connection of window's display; false elsewhere, and where
// the driver is not X11.
bool x_keys_follow_pointer(const SdlLibrary& sdl, SDL_Window* window);
// Gives the window the keyboard; when the window goes, the keys go to the window under the
// pointer.
void x_give_keyboard(const SdlLibrary& sdl, SDL_Window* window);
// After a button was pressed anywhere: where no window manager runs and the program (one of the
// own X windows, count of them) has the keyboard, a press into another program's window gives
// that window the keyboard, as a window manager would. True when it did; window is any of the
// program's, for the connection.
bool x_keyboard_follows_click(const SdlLibrary& sdl, SDL_Window* window, const uint64_t* own,
                              size_t count);

}  // namespace pm
