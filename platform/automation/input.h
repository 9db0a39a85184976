// Input for tests and scripts on the headless back end: keys, typed text, clicks, and the
// manual clock moved from one due timer to the next with the queue run between.
#pragma once
#include <cstdint>

#include "platform/base/types.h"
#include "platform/display/headless.h"

namespace pm {

// A key pressed and released: vkey (a VKey or 0), character (code page 850 or 0), modifiers
// kKeyShift | kKeyCtrl | kKeyAlt.
void press_key(uint16_t vkey, uint8_t character, uint16_t modifiers = 0);
// Each character of a code page 850 text pressed and released (character only).
void type_text(const char* cp850_text);
// A mouse click at a screen point (origin lower left): down and up; a double click is a click
// followed by a double-click and up, as the host reports it.
void click(Point screen, int button = 1, bool double_click = false);
// The mouse wheel turned by notches (> 0 away from the user) with the pointer at a screen point.
void turn_wheel(Point screen, int notches);
// A file dropped from the host on one of the windows: host_path as the host gives it (UTF-8).
void drop_file(const char* host_path);
// The control with that id in the topmost shown window whose class or text is name (code page
// 850), searching the top-level windows from the top of the z-order and each one's windows
// parents first; kNoWindow when no shown window has one.
Hwnd find_shown_control(const char* name, int32_t id);
// Moves the clock on by ms in steps, from one due timer to the next, running the queue until
// idle at each step, so timers fire in order and as often as their periods say.
void run_clock(uint64_t ms);
// Moves the clock to the next due timer or to target (a clock time), whichever comes first;
// false when the clock already stands at target (or there is no headless back end).
bool step_clock_towards(uint64_t target);

}  // namespace pm
