// Where the X server has the keyboard. SDL tells only whether one of its windows has it; when a
// window manager whose focus follows the pointer gives the keyboard to no window in particular
// (the pointer gone into a window it does not manage, such as a pull-down), SDL says none has,
// though the keys go to the window under the pointer.
#pragma once
#include "platform/display/sdl_library.h"

namespace pm {

// True when the X server gives the keys to whatever window is under the pointer (its focus is
// PointerRoot), asked through the connection of window's display; false elsewhere, and where
// the driver is not X11.
bool x_keys_follow_pointer(const SdlLibrary& sdl, SDL_Window* window);

}  // namespace pm
