// What the display floor keeps outside its back ends: the headless back end that scripts and
// tests act on, and what the SDL back end asked the X server once.
#pragma once

namespace pm {

class HeadlessBackend;

struct DisplayState {
    HeadlessBackend* live_headless = nullptr;   // the headless back end alive, or null
    const void* xinput_display = nullptr;       // the X display xinput_opcode was asked on
    int xinput_opcode = 0;                      // the XInput extension's opcode there; 0: none
};

// The display floor's state in this run. The one instance is the platform's
// (session/platform_state.cpp).
DisplayState& display_state();

}  // namespace pm
