// Keys of the X server turned into the platform's key events through the keyboard's XKB
// keymap (libxkbcommon). Needs no server: a keymap made from a string is translated alike.
//
// A key press is one Key event with the virtual key of its key symbol (if it has one) and the
// character the layout gives in code page 850; a letter, digit or space keeps its character
// while Ctrl or Alt is held. Enter, Tab, Backspace and Esc carry their virtual key only. A
// release carries the virtual key and the character its press carried. A key with neither (a
// character the code page lacks) gives no event. A press of a key already down is an
// auto-repeat (the server is asked not to send releases between them).
//
// Dead keys and the Compose key start sequences of the locale's compose table (libxkbcommon's
// reading of the X locale's Compose file), which is read at the first such key, not at start:
// the keys of a sequence give no event, and its last key's press carries the character the
// sequence makes. A character that ends no sequence ends it and gives nothing either; Esc,
// Enter and the other keys of their own end it and are themselves.
#pragma once
#include <cstdint>

#include "platform/display/backend.h"

struct xkb_context;
struct xkb_keymap;
struct xkb_state;
struct xkb_compose_table;
struct xkb_compose_state;

namespace pm {

inline constexpr int kX11Keycodes = 256;

struct X11Keys {
    xkb_context* context = nullptr;   // libxkbcommon's context, the back end's own
    xkb_keymap* keymap = nullptr;     // the keyboard's keymap; null: no keys are translated
    xkb_state* state = nullptr;       // the modifiers and group of the event being translated
    uint8_t key_character[kX11Keycodes] = {};   // what each held key's press carried
    bool held[kX11Keycodes] = {};     // keys down, to tell auto-repeat from a press
    xkb_compose_table* compose_table = nullptr;   // the locale's sequences; null until needed
    xkb_compose_state* compose = nullptr;         // the sequence being typed
    bool compose_tried = false;       // the table was looked for (a locale may have none)
};

// Takes the keymap (the X11Keys owns it from now on), freeing the one it had.
void x11_keys_use_keymap(X11Keys& keys, xkb_keymap* keymap);
// Frees the keymap, state, compose table and context.
void x11_keys_end(X11Keys& keys);
// Translates a key event: keycode, the core event's state (modifier bits, and the group in
// bits 13 and 14) and whether it is a press. False when the key gives no event.
bool x11_key_event(X11Keys& keys, uint8_t keycode, uint16_t x_state, bool press,
                   InputEvent* event);
// The platform's kKeyShift | kKeyCtrl | kKeyAlt of a core event's state.
uint16_t x11_modifiers(uint16_t x_state);
// The virtual key of a key symbol (0 for none); shift and ctrl choose Backtab and Break.
uint16_t x11_vkey(uint32_t keysym, uint16_t modifiers);

}  // namespace pm
