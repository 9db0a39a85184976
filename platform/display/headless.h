// The headless back end's controls, for tests and tools: input to inject, the manual clock, the
// idle handler, and the screen as PNG and the window tree as JSON. Everything acts on the back
// end in use and does nothing when that is not the headless one.
#pragma once
#include <cstdint>
#include <string>

#include "platform/base/types.h"
#include "platform/display/backend.h"
#include "platform/display/surface.h"

namespace pm {

// Queues one piece of input; the message loop takes it in order.
void inject(const InputEvent& event);
// A key pressed and released: vkey (a VKey or 0), character (code page 850 or 0), modifiers
// kKeyShift | kKeyCtrl | kKeyAlt.
void press_key(uint16_t vkey, uint8_t character, uint16_t modifiers = 0);
// Each character of a code page 850 text pressed and released (character only).
void type_text(const char* cp850_text);
// A mouse click at a screen point (origin lower left): down and up; a double click is a click
// followed by a double-click and up, as the host reports it.
void click(Point screen, int button = 1, bool double_click = false);
// A file dropped from the host on one of the windows: host_path as the host gives it (UTF-8).
void drop_file(const char* host_path);
// Moves the manual clock on; timers that become due fire when the queue runs next.
void advance_clock(uint64_t ms);
// Moves the clock on by ms in steps, from one due timer to the next, running the queue until
// idle at each step, so timers fire in order and as often as their periods say.
void run_clock(uint64_t ms);
// Moves the clock to the next due timer or to target (a clock time), whichever comes first;
// false when the clock already stands at target.
bool step_clock_towards(uint64_t target);
// When the queue is idle, get_message asks this handler first; it returns true when it brought
// something to do (input, a clock step). Null removes it.
using IdleHandler = bool (*)(void* context);
void set_idle_handler(IdleHandler handler, void* context);

// The screen (or any surface) as a PNG file; false after one line on stderr when it fails.
bool write_png(const Surface& surface, const char* path);
// The window tree as JSON (see dump.h), and written to a file.
std::string dump_json();
bool write_dump(const char* path);

}  // namespace pm
