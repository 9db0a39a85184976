// What the host back ends (SDL, X11) share of turning a host's key into the platform's: the
// Shift, Ctrl and Alt bits of the host's modifier state, the character a code point of the
// host's text is, and the keys whose virtual key the held Shift or Ctrl chooses.
#pragma once
#include <cstdint>

namespace pm {

// Which bits of a host's modifier state are Shift, Ctrl and Alt (any of them set: held).
struct HostModifierBits {
    uint32_t shift;
    uint32_t ctrl;
    uint32_t alt;
};

// The platform's kKeyShift | kKeyCtrl | kKeyAlt of a host's modifier state.
uint16_t host_modifiers(uint32_t state, const HostModifierBits& bits);
// A code point as a character the program can take: printable and in the code page; 0 when not.
uint8_t text_character(uint32_t code);
// Tab is Backtab with Shift held, Pause is Break with Ctrl held (modifiers: the platform's).
uint16_t tab_vkey(uint16_t modifiers);
uint16_t pause_vkey(uint16_t modifiers);

}  // namespace pm
