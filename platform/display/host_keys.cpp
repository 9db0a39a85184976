/*
 * Turns a host's modifier bits, text code points and modifier-dependent keys into the platform's
 * values, keeping no state between calls.
 */
#include "platform/display/host_keys.h"

#include "platform/base/cp850.h"
#include "platform/display/input.h"

namespace pm {

uint16_t host_modifiers(uint32_t state, const HostModifierBits& bits) {
    uint16_t flags = 0;
    if (state & bits.shift) flags |= kKeyShift;
    if (state & bits.ctrl) flags |= kKeyCtrl;
    if (state & bits.alt) flags |= kKeyAlt;
    return flags;
}

uint8_t text_character(uint32_t code) {
    // Control codes and DEL give 0, as a code point outside code page 850 does below: 0x09 gives
    // 0, 0x41 gives 0x41.
    if (code < 0x20 || code == 0x7F) return 0;
    const int byte = unicode_to_cp850(code);
    return byte < 0 ? 0 : static_cast<uint8_t>(byte);
}

uint16_t tab_vkey(uint16_t modifiers) { return (modifiers & kKeyShift) ? VK_BACKTAB : VK_TAB; }

uint16_t pause_vkey(uint16_t modifiers) { return (modifiers & kKeyCtrl) ? VK_BREAK : VK_PAUSE; }

}  // namespace pm
