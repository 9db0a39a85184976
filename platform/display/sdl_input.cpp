#include "platform/display/sdl_input.h"

#include <algorithm>

#include "platform/display/host_keys.h"
#include "platform/display/input.h"

namespace pm {
namespace {

struct KeyName {
    SDL_Keycode key;
    uint16_t vkey;
};

// Keys whose virtual key does not depend on anything else.
constexpr KeyName kFixedKeys[] = {
    {SDLK_ESCAPE, VK_ESC},        {SDLK_BACKSPACE, VK_BACKSPACE}, {SDLK_SPACE, VK_SPACE},
    {SDLK_RETURN, VK_ENTER},      {SDLK_RETURN2, VK_ENTER},       {SDLK_KP_ENTER, VK_ENTER},
    {SDLK_PAGEUP, VK_PAGEUP},     {SDLK_PAGEDOWN, VK_PAGEDOWN},   {SDLK_END, VK_END},
    {SDLK_HOME, VK_HOME},         {SDLK_LEFT, VK_LEFT},           {SDLK_UP, VK_UP},
    {SDLK_RIGHT, VK_RIGHT},       {SDLK_DOWN, VK_DOWN},           {SDLK_INSERT, VK_INSERT},
    {SDLK_DELETE, VK_DELETE},     {SDLK_PRINTSCREEN, VK_PRINTSCRN}, {SDLK_SYSREQ, VK_SYSRQ},
    {SDLK_SCROLLLOCK, VK_SCRLLOCK}, {SDLK_NUMLOCKCLEAR, VK_NUMLOCK}, {SDLK_CAPSLOCK, VK_CAPSLOCK},
    {SDLK_LSHIFT, VK_SHIFT},      {SDLK_RSHIFT, VK_SHIFT},        {SDLK_LCTRL, VK_CTRL},
    {SDLK_RCTRL, VK_CTRL},        {SDLK_LALT, VK_ALT},            {SDLK_RALT, VK_ALT},
    {SDLK_MODE, VK_ALTGRAF},
};

// The keypad's keys as the cursor block has them, when Num Lock leaves them without text.
constexpr KeyName kKeypadKeys[] = {
    {SDLK_KP_8, VK_UP},      {SDLK_KP_2, VK_DOWN},   {SDLK_KP_4, VK_LEFT},
    {SDLK_KP_6, VK_RIGHT},   {SDLK_KP_9, VK_PAGEUP}, {SDLK_KP_3, VK_PAGEDOWN},
    {SDLK_KP_7, VK_HOME},    {SDLK_KP_1, VK_END},    {SDLK_KP_0, VK_INSERT},
    {SDLK_KP_PERIOD, VK_DELETE},
};

// The first match wins. 0 doubles as "not in this table", which lets sdl_vkey go on to the next
// table.
uint16_t look_up(const KeyName* table, size_t size, SDL_Keycode key) {
    for (size_t i = 0; i < size; ++i) {
        if (table[i].key == key) return table[i].vkey;
    }
    return 0;
}

// The character of a letter, digit or space while Ctrl or Alt suppresses the host's text.
uint8_t key_character(SDL_Keycode key, uint16_t sdl_mod) {
    // SDL's letter keycodes are the lower-case ASCII codes whatever Shift does. With Shift, 'b'
    // becomes 98 - 97 + 65 = 66, 'B'. Caps Lock is not looked at.
    if (key >= SDLK_a && key <= SDLK_z) {
        char c = static_cast<char>(key);
        return static_cast<uint8_t>((sdl_mod & KMOD_SHIFT) ? c - 'a' + 'A' : c);
    }
    if ((key >= SDLK_0 && key <= SDLK_9) || key == SDLK_SPACE) return static_cast<uint8_t>(key);
    return 0;
}

Point screen_point(const SdlInput& input, uint32_t window_id, int32_t x, int32_t y,
                   bool button = false) {
    if (input.to_screen != nullptr) {
        return input.to_screen(input.to_screen_context, window_id, x, y, button);
    }
    // On a screen 480 high, host row 0 becomes 479 and host row 479 becomes 0.
    return Point{x, input.screen_height - 1 - y};
}

// Queues a character-only key event for each code point of text from index first on.
void queue_text(SdlInput& input, const uint32_t* codes, int count, int first) {
    // A key-down passes first = 1, as its own event already carries character 0; text without a
    // key passes 0. Characters the code page lacks are left out and the rest still go through.
    for (int i = first; i < count; ++i) {
        uint8_t c = text_character(codes[i]);
        if (c == 0) continue;
        InputEvent event;
        event.kind = InputEvent::Kind::Key;
        event.character = c;
        event.modifiers = input.modifiers;
        queue_input(input, event);
    }
}

bool is_modifier(uint16_t vkey) {
    return vkey == VK_SHIFT || vkey == VK_CTRL || vkey == VK_ALT || vkey == VK_ALTGRAF;
}

// When one of our windows gains the keyboard, SDL tells of the keys held then as pressed just
// then, whether they were pressed elsewhere or before the keyboard moved between our windows (a
// pull-down taking it for a moment). Such a modifier counts as held, not as a press: it must not
// begin an Alt pressed and released alone, which would leave the menu just opened by Alt+letter.
// The tale comes at once after the keyboard, with nothing between; on a machine short of
// processor time its time may be some way after it, so it is known by what came between (any
// other input ends it) and by a bound well beyond such delays and well below a person's answer.
bool held_since_focus(const SdlInput& input, const SDL_KeyboardEvent& key, uint16_t vkey) {
    constexpr uint32_t kTaleMs = 250;
    return input.telling_held && is_modifier(vkey) &&
           key.timestamp - input.focus_gained_at <= kTaleMs;
}

void translate_key(SdlInput& input, const SDL_KeyboardEvent& key, const SDL_Event* text) {
    bool up = key.type == SDL_KEYUP;
    uint16_t mod = key.keysym.mod;
    input.modifiers = sdl_modifiers(mod);
    SDL_Scancode scancode = key.keysym.scancode;
    bool known_scancode = scancode >= 0 && scancode < SDL_NUM_SCANCODES;

    uint32_t codes[SDL_TEXTINPUTEVENT_TEXT_SIZE];
    int code_count = 0;
    if (!up && text != nullptr && text->type == SDL_TEXTINPUT) {
        code_count = decode_utf8(text->text.text, codes, SDL_TEXTINPUTEVENT_TEXT_SIZE);
    }

    InputEvent event;
    event.kind = InputEvent::Kind::Key;
    event.key_up = up;
    event.repeat = !up && key.repeat != 0;
    event.modifiers = input.modifiers;
    event.vkey = sdl_vkey(key.keysym.sym, mod, code_count > 0);
    if (!up && held_since_focus(input, key, event.vkey)) event.repeat = true;
    else input.telling_held = false;
    if (up) {
        if (known_scancode) {
            event.character = input.key_character[scancode];
            input.key_character[scancode] = 0;
        }
    } else if (code_count > 0) {
        event.character = text_character(codes[0]);
    } else if (mod & (KMOD_CTRL | KMOD_ALT)) {
        event.character = key_character(key.keysym.sym, mod);
    }
    if (!up && known_scancode) input.key_character[scancode] = event.character;

    if (event.vkey != 0 || event.character != 0) queue_input(input, event);
    queue_text(input, codes, code_count, 1);
}

// SDL numbers the middle button 2 and the right one 3; the platform has them the other way round.
// 0 makes the caller drop the event, as for the extra side buttons.
int platform_button(uint8_t sdl_button) {
    switch (sdl_button) {
    case SDL_BUTTON_LEFT: return 1;
    case SDL_BUTTON_RIGHT: return 2;
    case SDL_BUTTON_MIDDLE: return 3;
    default: return 0;
    }
}

void translate_button(SdlInput& input, const SDL_MouseButtonEvent& button) {
    int b = platform_button(button.button);
    if (b == 0) return;
    InputEvent event;
    event.button = b;
    event.position = screen_point(input, button.windowID, button.x, button.y, true);
    event.modifiers = input.modifiers;
    input.position = event.position;
    if (button.type == SDL_MOUSEBUTTONDOWN) {
        // SDL counts the clicks of a run: every second one is a double-click.
        bool second = button.clicks >= 2 && button.clicks % 2 == 0;
        event.kind = second ? InputEvent::Kind::MouseDoubleClick : InputEvent::Kind::MouseDown;
        // The bit number is the platform's button number, so bit 0 stays unused: left alone gives
        // 2, left and right together 2 + 4 = 6.
        input.buttons_down |= 1u << b;
    } else {
        event.kind = InputEvent::Kind::MouseUp;
        input.buttons_down &= ~(1u << b);
    }
    queue_input(input, event);
}

void translate_motion(SdlInput& input, const SDL_MouseMotionEvent& motion) {
    InputEvent event;
    event.kind = InputEvent::Kind::MouseMove;
    event.position = screen_point(input, motion.windowID, motion.x, motion.y);
    event.modifiers = input.modifiers;
    input.position = event.position;
    queue_input(input, event);
}

void translate_wheel(SdlInput& input, const SDL_MouseWheelEvent& wheel) {
    // A flipped wheel reports its amounts with the sign reversed, so -1 flipped counts as 1 line.
    int lines = wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -wheel.y : wheel.y;
    if (lines == 0) return;   // a sideways wheel: nothing scrolls sideways by wheel
    InputEvent event;
    event.kind = InputEvent::Kind::Wheel;
    event.wheel_lines = lines;
    event.position = input.position;
    event.modifiers = input.modifiers;
    queue_input(input, event);
}

void translate_drop(SdlInput& input, const SDL_DropEvent& drop) {
    // The flag is set only once a usable name has come, so an empty one does not use up the run's
    // single Drop event.
    if (input.drop_taken || drop.file == nullptr || drop.file[0] == 0) return;
    input.drop_taken = true;
    InputEvent event;
    event.kind = InputEvent::Kind::Drop;
    event.path = drop.file;
    event.modifiers = input.modifiers;
    queue_input(input, event);
}

void queue_close(SdlInput& input) {
    InputEvent event;
    event.kind = InputEvent::Kind::CloseRequest;
    queue_input(input, event);
}

}  // namespace

uint16_t sdl_modifiers(uint16_t sdl_mod) {
    return host_modifiers(sdl_mod, HostModifierBits{KMOD_SHIFT, KMOD_CTRL, KMOD_ALT});
}

uint16_t sdl_vkey(SDL_Keycode key, uint16_t sdl_mod, bool has_text) {
    if (key >= SDLK_F1 && key <= SDLK_F12) return static_cast<uint16_t>(VK_F1 + (key - SDLK_F1));
    if (key == SDLK_TAB) return tab_vkey(sdl_modifiers(sdl_mod));
    if (key == SDLK_PAUSE) return pause_vkey(sdl_modifiers(sdl_mod));
    uint16_t vkey = look_up(kFixedKeys, sizeof kFixedKeys / sizeof kFixedKeys[0], key);
    if (vkey != 0 || has_text) return vkey;
    return look_up(kKeypadKeys, sizeof kKeypadKeys / sizeof kKeypadKeys[0], key);
}

// The lead byte gives the length and the first bits, and each following byte adds six. For C3 A9
// the length is 2, C3 & 1F is 3, and (3 << 6) | 29 gives E9 (all hex but the shift).
int decode_utf8(const char* text, uint32_t* out, int max) {
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    int count = 0;
    while (*p != 0 && count < max) {
        unsigned char lead = *p;
        int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3
                   : (lead >> 3) == 0x1E ? 4 : 0;
        if (length == 0) { ++p; continue; }
        uint32_t code = length == 1 ? lead : lead & (0x7F >> length);
        int i = 1;
        for (; i < length; ++i) {
            // The closing zero byte is no continuation byte either, so a sequence cut off by the
            // end of the text stops here and nothing beyond the end is read.
            if ((p[i] & 0xC0) != 0x80) break;
            code = (code << 6) | (p[i] & 0x3F);
        }
        if (i < length) { ++p; continue; }   // cut short: skip the lead byte, resync
        p += length;
        out[count++] = code;
    }
    return count;
}

SdlAction translate_sdl_event(SdlInput& input, const SDL_Event& event, const SDL_Event* text) {
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        translate_key(input, event.key, text);
        return SdlAction::None;
    case SDL_TEXTINPUT: {
        uint32_t codes[SDL_TEXTINPUTEVENT_TEXT_SIZE];
        int count = decode_utf8(event.text.text, codes, SDL_TEXTINPUTEVENT_TEXT_SIZE);
        queue_text(input, codes, count, 0);
        return SdlAction::None;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        input.telling_held = false;
        translate_button(input, event.button);
        return SdlAction::None;
    case SDL_MOUSEMOTION:
        translate_motion(input, event.motion);
        return SdlAction::None;
    case SDL_MOUSEWHEEL:
        translate_wheel(input, event.wheel);
        return SdlAction::None;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
            input.focus_gained_at = std::max<uint32_t>(event.window.timestamp, 1);
            input.telling_held = true;
        }
        return SdlAction::Window;
    case SDL_DROPBEGIN:
    case SDL_DROPCOMPLETE:
        input.drop_taken = false;
        return SdlAction::None;
    case SDL_DROPFILE:
        translate_drop(input, event.drop);
        return SdlAction::None;
    case SDL_QUIT:
        queue_close(input);
        return SdlAction::None;
    default:
        return SdlAction::None;
    }
}

void queue_input(SdlInput& input, const InputEvent& event) {
    if (input.count == kSdlQueueSize) return;   // a flood of text: the rest is dropped
    // The tail is worked out from head and count: with head 62 and 5 queued, the next event goes
    // into slot 67 % 64 = 3.
    input.queue[(input.head + input.count) % kSdlQueueSize] = event;
    ++input.count;
}

// When the ring is empty, out is left untouched.
bool take_input(SdlInput& input, InputEvent* out) {
    if (input.count == 0) return false;
    *out = input.queue[input.head];
    input.head = (input.head + 1) % kSdlQueueSize;
    --input.count;
    return true;
}

}  // namespace pm
