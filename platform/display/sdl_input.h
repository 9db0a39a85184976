// Host input from SDL turned into the platform's input events. Pure translation: it needs no
// display, so it is tested with hand-made SDL events.
//
// Keys. A key-down becomes one Key event. When SDL follows it with a text-input event (the
// character the layout gives), the back end hands both over together and the key event carries
// the virtual key (if the key has one) and the text's first character in code page 850; any
// further characters of the same text come as character-only key events right after it. Text
// that arrives without a key-down (an input method, a compose sequence) comes as character-only
// key events. SDL often gives no text while Ctrl or Alt is held, so then a letter, digit or space
// takes its character from the key itself: the lower-case letter, upper case with Shift.
// Enter, Tab, Backspace and Esc carry their virtual key only. A key-up carries the virtual key and
// the character its key-down carried. A key with neither (a dead key, a character the code page
// lacks) gives no event at all.
//
// Files dropped from the host. One drop of several files comes as a run of drop-file events
// between a drop-begin and a drop-complete; only the first file of the run becomes a Drop event,
// since the program shows one file at a time. Dropped text is not a file and is left.
#pragma once
#include <SDL.h>

#include <cstdint>

#include "platform/display/backend.h"

namespace pm {

// What a host event asks of the back end besides input.
enum class SdlAction : uint8_t {
    None,
    Window,   // an event of a host window (shown, exposed, moved, resized, closed, focus):
              // the back end's own to handle
};

// Turns a pixel of a host window (SDL's window id, x right and y down from its top-left corner)
// into a screen point. For a button, SDL gives the place of the last motion it saw in the window,
// which is stale once the window has moved under the pointer (dragged by its title bar).
using SdlScreenPoint = Point (*)(void* context, uint32_t window_id, int32_t x, int32_t y,
                                 bool button);

inline constexpr int kSdlQueueSize = 64;

// Translation state; the SDL back end owns the one instance.
struct SdlInput {
    int32_t screen_height = 0;           // turns host rows (y down) into screen rows (y up)
    SdlScreenPoint to_screen = nullptr;  // host pixels to screen points; null: one host pixel
                                         // is one screen pixel, only the rows are turned
    void* to_screen_context = nullptr;   // handed to to_screen
    Point position;                      // last pointer position on the screen, for the wheel
    uint32_t buttons_down = 0;           // bit n set while platform button n is held
    uint16_t modifiers = 0;              // Shift/Ctrl/Alt as the latest key event left them
    uint8_t key_character[SDL_NUM_SCANCODES] = {};   // what each held key's key-down carried
    bool drop_taken = false;             // the drop under way has given its first file already
    uint32_t focus_gained_at = 0;        // SDL's time of the last keyboard focus gained; 0 none
    bool telling_held = false;           // since then only modifier presses came: SDL's tale
                                         // of the keys held when the keyboard came
    InputEvent queue[kSdlQueueSize];     // translated events not yet handed out (a ring)
    int head = 0;                        // index of the oldest queued event
    int count = 0;                       // queued events
};

// Translates one host event into queued input events. For a key-down, text is the text-input
// event that immediately follows it in the host queue (or null). The file name of a drop event
// stays the caller's to free.
SdlAction translate_sdl_event(SdlInput& input, const SDL_Event& event, const SDL_Event* text);
// Queues an event of the back end's own (dropped when the queue is full).
void queue_input(SdlInput& input, const InputEvent& event);
// Hands out the oldest queued event; false when none is queued.
bool take_input(SdlInput& input, InputEvent* out);

// The virtual key of a host key (0 for none). has_text tells whether the key produced text:
// the keypad's digit keys are arrows and Home/End/... only when they did not.
uint16_t sdl_vkey(SDL_Keycode key, uint16_t sdl_mod, bool has_text);
// The platform's kKeyShift | kKeyCtrl | kKeyAlt of SDL's modifier state.
uint16_t sdl_modifiers(uint16_t sdl_mod);
// Decodes up to max code points of UTF-8 text; malformed bytes are skipped. Returns the count.
int decode_utf8(const char* text, uint32_t* out, int max);

}  // namespace pm
