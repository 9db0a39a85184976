// The headless back end's controls, for tests and tools: input to queue, the manual clock and
// the idle handler. Each acts on the headless back end that is alive and does nothing when there
// is none (the SDL back end is in use, or no window system runs).
#pragma once
#include <cstdint>

#include "platform/display/backend.h"

namespace pm {

// Queues one piece of input; the message loop takes it in order.
void inject(const InputEvent& event);
// Moves the manual clock on; timers that become due fire when the queue runs next.
void advance_clock(uint64_t ms);
// Puts the manual clock at time t (milliseconds); it never goes back.
void set_headless_clock(uint64_t t);
// The manual clock; 0 without a headless back end.
uint64_t headless_clock();
// When the queue is idle, get_message asks this handler first; it returns true when it brought
// something to do (input, a clock step). Null removes it.
using IdleHandler = bool (*)(void* context);
void set_idle_handler(IdleHandler handler, void* context);

}  // namespace pm
