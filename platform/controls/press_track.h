// Button 1 pressed on a part of a window, held and released: the part looks pressed while the
// pointer stays over it and is chosen when the button comes up over it. A push button tracks its
// whole window as one part; the frame's minimise and maximise buttons track their two halves.
// Not for the program.
#pragma once
#include "platform/base/types.h"

namespace pm {

struct PressTrack {
    int part = 0;          // the part button 1 went down on; 0 none (nothing is tracked)
    bool inside = false;   // the pointer is over that part now: it is drawn pressed
};

// Button 1 went down on part (0: on none, nothing is tracked): the window takes the mouse.
void press_begin(Hwnd window, PressTrack* track, int part);
// The pointer moved over part_under (0: over none of them).
void press_move(Hwnd window, PressTrack* track, int part_under);
// Button 1 came up over part_under: the pressed part when that is where it came up, else 0.
// The window lets the mouse go.
int press_end(Hwnd window, PressTrack* track, int part_under);
// The window lost the mouse: nothing is pressed any more.
void press_cancel(Hwnd window, PressTrack* track);

}  // namespace pm
