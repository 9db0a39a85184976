// What the controls share: the system font's cell, text with a mnemonic, bevelled and sunken
// edges, and the way a control talks to its owner. Not for the program.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/base/types.h"
#include "platform/window/window.h"

namespace pm {

// The system font (font id 0 of every presentation space), measured once per use.
struct FontCell {
    int32_t ascent = 0;     // pixels above the baseline
    int32_t descent = 0;    // pixels below it
    int32_t height = 0;     // the line pitch: ascent + descent
    int32_t average = 0;    // average character width
};
FontCell system_font_cell();
// Width of count characters of the system font.
int32_t system_text_width(const char* text, int32_t count);
int32_t system_char_width(uint8_t c);

// A text with "~" before its mnemonic letter.
struct MnemonicText {
    char shown[256] = {};   // without the "~" (cut at 255 characters)
    int32_t length = 0;
    int32_t mnemonic = -1;  // index in shown of the underlined character, -1 none
};
void split_mnemonic(const char* text, MnemonicText* out);
// A text that takes no mnemonic: shown as it is, "~" included.
void plain_text(const char* text, MnemonicText* out);
// The mnemonic letter of a text folded to lower case, 0 when it has none.
uint8_t mnemonic_letter(const char* text);
// The mnemonic letter of a control, folded: a button's, or a static's with kStaticMnemonic; 0
// for every other control and for a text without one.
uint8_t control_mnemonic(Hwnd control);
// Draws shown from the baseline point with the mnemonic underlined; returns the width.
int32_t draw_mnemonic_text(Ps ps, Point baseline, const MnemonicText& text, Rgb colour);

// Light edges top and left, dark bottom and right (or the reverse when sunken), `width` thick.
void draw_edges(Ps ps, const Rect& r, bool sunken, int32_t width);
// A raised (or, pressed, sunken) button face: the face colour inside one-pixel edges.
void draw_bevel(Ps ps, const Rect& r, bool pressed);
// Small filled triangles for arrows: direction 0 up, 1 down, 2 left, 3 right.
void draw_triangle(Ps ps, const Rect& r, int direction, Rgb colour);
// A dotted outline, the mark of the focus.
void draw_focus_outline(Ps ps, const Rect& r, Rgb colour);

// The window a control tells what happened: its owner, or its parent when it has none.
Hwnd listener_of(Hwnd control);
// Msg::Control to the owner (or the parent): make_param(id, code), p2 = the control.
void notify_owner(Hwnd control, uint16_t code);
// Hands a message the control does not use to its owner (or as the window system would).
Result pass_to_owner(Hwnd control, MsgId msg, Param p1, Param p2);

// The members of the item's group among its siblings, first made first: from the last sibling
// at or before it with kStyleGroup up to the next one with kStyleGroup.
std::vector<Hwnd> group_members(Hwnd item);
// Is the window a button of that kind (kButtonPush, kButtonAutoRadio, ...)?
bool is_button_kind(Hwnd window, uint32_t kind);

// The colour of a control's text: disabled controls are greyed.
Rgb control_text_colour(Hwnd control, Rgb enabled_colour);

// Mouse coordinates of a message.
inline Point mouse_point(Param p1) {
    return Point{static_cast<int16_t>(param_low(p1)), static_cast<int16_t>(param_high(p1))};
}
// The parts of a key message.
struct KeyInput {
    uint16_t flags = 0;
    uint8_t character = 0;
    uint16_t vkey = 0;
    bool up() const;
    bool has_char() const;
    bool virtual_key() const;
    bool shift() const;
};
KeyInput key_input(Param p1, Param p2);

}  // namespace pm
