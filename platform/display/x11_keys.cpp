#include "platform/display/x11_keys.h"

#include <xkbcommon/xkbcommon-compose.h>
#include <xkbcommon/xkbcommon.h>

#include <cstdlib>

#include "platform/base/cp850.h"
#include "platform/display/host_keys.h"
#include "platform/display/x11_library.h"

namespace pm {
namespace {

struct KeyName {
    uint32_t keysym;
    uint16_t vkey;
};

constexpr KeyName kKeys[] = {
    {XKB_KEY_Escape, VK_ESC},         {XKB_KEY_BackSpace, VK_BACKSPACE},
    {XKB_KEY_space, VK_SPACE},        {XKB_KEY_Return, VK_ENTER},
    {XKB_KEY_KP_Enter, VK_ENTER},     {XKB_KEY_Prior, VK_PAGEUP},
    {XKB_KEY_Next, VK_PAGEDOWN},      {XKB_KEY_End, VK_END},
    {XKB_KEY_Home, VK_HOME},          {XKB_KEY_Left, VK_LEFT},
    {XKB_KEY_Up, VK_UP},              {XKB_KEY_Right, VK_RIGHT},
    {XKB_KEY_Down, VK_DOWN},          {XKB_KEY_Insert, VK_INSERT},
    {XKB_KEY_Delete, VK_DELETE},      {XKB_KEY_Print, VK_PRINTSCRN},
    {XKB_KEY_Sys_Req, VK_SYSRQ},      {XKB_KEY_Scroll_Lock, VK_SCRLLOCK},
    {XKB_KEY_Num_Lock, VK_NUMLOCK},   {XKB_KEY_Caps_Lock, VK_CAPSLOCK},
    {XKB_KEY_Shift_L, VK_SHIFT},      {XKB_KEY_Shift_R, VK_SHIFT},
    {XKB_KEY_Control_L, VK_CTRL},     {XKB_KEY_Control_R, VK_CTRL},
    {XKB_KEY_Alt_L, VK_ALT},          {XKB_KEY_Alt_R, VK_ALT},
    {XKB_KEY_Meta_L, VK_ALT},         {XKB_KEY_Meta_R, VK_ALT},
    {XKB_KEY_ISO_Level3_Shift, VK_ALTGRAF}, {XKB_KEY_Mode_switch, VK_ALTGRAF},
    {XKB_KEY_Break, VK_BREAK},
    // The keypad's keys as the cursor block has them, when Num Lock leaves them so.
    {XKB_KEY_KP_Up, VK_UP},           {XKB_KEY_KP_Down, VK_DOWN},
    {XKB_KEY_KP_Left, VK_LEFT},       {XKB_KEY_KP_Right, VK_RIGHT},
    {XKB_KEY_KP_Prior, VK_PAGEUP},    {XKB_KEY_KP_Next, VK_PAGEDOWN},
    {XKB_KEY_KP_Home, VK_HOME},       {XKB_KEY_KP_End, VK_END},
    {XKB_KEY_KP_Insert, VK_INSERT},   {XKB_KEY_KP_Delete, VK_DELETE},
};

// The core state's modifier bits.
constexpr uint16_t kXShift = 1, kXControl = 4, kXMod1 = 8;

// The character of a letter, digit or space while Ctrl or Alt is held.
uint8_t held_key_character(uint32_t keysym) {
    if ((keysym >= XKB_KEY_a && keysym <= XKB_KEY_z) || (keysym >= XKB_KEY_A && keysym <= XKB_KEY_Z) ||
        (keysym >= XKB_KEY_0 && keysym <= XKB_KEY_9) || keysym == XKB_KEY_space)
        return static_cast<uint8_t>(keysym);
    return 0;
}

// A modifier key counts in its own event: held from its press, not after its release.
uint16_t with_own_key(uint16_t modifiers, uint16_t vkey, bool press) {
    uint16_t bit = vkey == VK_SHIFT ? kKeyShift : vkey == VK_CTRL ? kKeyCtrl
                 : vkey == VK_ALT ? kKeyAlt : 0;
    return press ? modifiers | bit : modifiers & ~bit;
}

// The character of a press: the layout's, else a held letter's; none for the keys whose
// virtual key says it all.
uint8_t press_character(X11Keys& keys, uint8_t keycode, uint32_t keysym, uint16_t vkey,
                        uint16_t modifiers) {
    if (vkey == VK_ENTER || vkey == VK_TAB || vkey == VK_BACKTAB || vkey == VK_BACKSPACE ||
        vkey == VK_ESC)
        return 0;
    uint8_t c = text_character(xl().xkb_state_key_get_utf32(keys.state, keycode));
    if (c == 0 && (modifiers & (kKeyCtrl | kKeyAlt))) c = held_key_character(keysym);
    return c;
}

// A key that begins a compose sequence.
bool starts_sequence(uint32_t keysym) {
    return keysym == XKB_KEY_Multi_key ||
           (keysym >= XKB_KEY_dead_grave && keysym <= XKB_KEY_dead_longsolidusoverlay);
}

// The locale the user's characters are in, as the C library would choose it.
const char* character_locale() {
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != 0) return value;
    }
    return "C";
}

void load_compose(X11Keys& keys) {
    keys.compose_tried = true;
    if (keys.context == nullptr) return;
    keys.compose_table = xl().xkb_compose_table_new_from_locale(keys.context, character_locale(),
                                                           XKB_COMPOSE_COMPILE_NO_FLAGS);
    if (keys.compose_table != nullptr)
        keys.compose = xl().xkb_compose_state_new(keys.compose_table, XKB_COMPOSE_STATE_NO_FLAGS);
}

// The character a sequence made: its key symbol's, else its text's (one character).
uint8_t composed_character(xkb_compose_state* compose) {
    const uint32_t code = xl().xkb_keysym_to_utf32(xl().xkb_compose_state_get_one_sym(compose));
    if (code != 0) return text_character(code);
    char text[8];
    if (xl().xkb_compose_state_get_utf8(compose, text, sizeof text) <= 0) return 0;
    char one[2];
    return utf8_to_cp850(text, one, sizeof one) == 1 ? static_cast<uint8_t>(one[0]) : 0;
}

// What a press does to the sequence being typed. Keys with Ctrl or Alt are commands, never
// part of a sequence; a key of its own (Esc, Enter, an arrow) that ends one is itself still.
enum class Composing : uint8_t { No, Swallowed, Composed };

Composing compose_press(X11Keys& keys, uint32_t keysym, uint16_t vkey, uint16_t modifiers,
                        uint8_t* character) {
    if (modifiers & (kKeyCtrl | kKeyAlt)) return Composing::No;
    if (keys.compose == nullptr) {
        if (!starts_sequence(keysym) || keys.compose_tried) return Composing::No;
        load_compose(keys);
        if (keys.compose == nullptr) return Composing::No;
    }
    if (xl().xkb_compose_state_feed(keys.compose, keysym) == XKB_COMPOSE_FEED_IGNORED)
        return Composing::No;   // a modifier key
    switch (xl().xkb_compose_state_get_status(keys.compose)) {
    case XKB_COMPOSE_NOTHING: return Composing::No;
    case XKB_COMPOSE_COMPOSING: return Composing::Swallowed;
    case XKB_COMPOSE_COMPOSED:
        *character = composed_character(keys.compose);
        xl().xkb_compose_state_reset(keys.compose);
        return Composing::Composed;
    case XKB_COMPOSE_CANCELLED: break;
    }
    xl().xkb_compose_state_reset(keys.compose);
    return vkey != 0 && vkey != VK_SPACE ? Composing::No : Composing::Swallowed;
}

}  // namespace

void x11_keys_use_keymap(X11Keys& keys, xkb_keymap* keymap) {
    if (keys.state != nullptr) xl().xkb_state_unref(keys.state);
    if (keys.keymap != nullptr) xl().xkb_keymap_unref(keys.keymap);
    keys.keymap = keymap;
    keys.state = keymap != nullptr ? xl().xkb_state_new(keymap) : nullptr;
}

void x11_keys_end(X11Keys& keys) {
    x11_keys_use_keymap(keys, nullptr);
    if (keys.compose != nullptr) xl().xkb_compose_state_unref(keys.compose);
    if (keys.compose_table != nullptr) xl().xkb_compose_table_unref(keys.compose_table);
    keys.compose = nullptr;
    keys.compose_table = nullptr;
    keys.compose_tried = false;
    if (keys.context != nullptr) xl().xkb_context_unref(keys.context);
    keys.context = nullptr;
}

uint16_t x11_modifiers(uint16_t x_state) {
    return host_modifiers(x_state, HostModifierBits{kXShift, kXControl, kXMod1});
}

uint16_t x11_vkey(uint32_t keysym, uint16_t modifiers) {
    if (keysym >= XKB_KEY_F1 && keysym <= XKB_KEY_F12)
        return static_cast<uint16_t>(VK_F1 + (keysym - XKB_KEY_F1));
    if (keysym == XKB_KEY_Tab || keysym == XKB_KEY_ISO_Left_Tab || keysym == XKB_KEY_KP_Tab)
        return tab_vkey(modifiers);
    if (keysym == XKB_KEY_Pause) return pause_vkey(modifiers);
    for (const KeyName& k : kKeys) {
        if (k.keysym == keysym) return k.vkey;
    }
    return 0;
}

bool x11_key_event(X11Keys& keys, uint8_t keycode, uint16_t x_state, bool press,
                   InputEvent* event) {
    if (keys.state == nullptr) return false;
    // The core state is the state the key met: the effective modifiers as pressed ones, and the
    // group, which is all the look-up needs.
    xl().xkb_state_update_mask(keys.state, x_state & 0xFF, 0, 0, 0, 0, (x_state >> 13) & 3);
    const uint32_t keysym = xl().xkb_state_key_get_one_sym(keys.state, keycode);
    InputEvent e;
    e.kind = InputEvent::Kind::Key;
    e.key_up = !press;
    e.modifiers = x11_modifiers(x_state);
    e.vkey = x11_vkey(keysym, e.modifiers);
    e.modifiers = with_own_key(e.modifiers, e.vkey, press);
    if (press) {
        e.repeat = keys.held[keycode];
        uint8_t composed = 0;
        switch (compose_press(keys, keysym, e.vkey, e.modifiers, &composed)) {
        case Composing::No:
            e.character = press_character(keys, keycode, keysym, e.vkey, e.modifiers);
            break;
        case Composing::Swallowed:
            keys.key_character[keycode] = 0;
            keys.held[keycode] = true;
            return false;
        case Composing::Composed:
            e.character = composed;
            e.vkey = 0;
            break;
        }
        keys.key_character[keycode] = e.character;
    } else {
        e.character = keys.key_character[keycode];
        keys.key_character[keycode] = 0;
    }
    keys.held[keycode] = press;
    if (e.vkey == 0 && e.character == 0) return false;
    *event = e;
    return true;
}

}  // namespace pm
