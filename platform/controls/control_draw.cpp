/*
 * Supplies the drawing, text and messaging steps that the control classes have in common. It keeps
 * no state: font measures, colours, styles and window relations are looked up on each call. Text
 * with a "~" first goes through split_mnemonic, whose result is then measured and drawn by
 * draw_mnemonic_text or reduced to a letter for the keyboard. Events travel from a control to its
 * listener as messages, and key messages are unpacked by key_input. Rectangles are in coordinates
 * that grow upward, with right and top exclusive.
 */
#include "platform/controls/control_draw.h"

#include <cstddef>
#include <cstring>

#include "platform/base/cp850.h"
#include "platform/controls/controls.h"
#include "platform/fonts/fonts.h"
#include "platform/gpi/gpi.h"

namespace pm {

FontCell system_font_cell() {
    const FontMetrics& m = system_font()->metrics;
    FontCell cell;
    cell.ascent = m.max_ascender;
    cell.descent = m.max_descender;
    // A font that gives no line pitch gets the sum of its ascender and descender, so the height
    // used for centring does not become zero.
    cell.height = m.max_baseline_ext > 0 ? m.max_baseline_ext : m.max_ascender + m.max_descender;
    cell.average = m.ave_char_width;
    return cell;
}

int32_t system_char_width(uint8_t c) { return system_font()->widths[c]; }

int32_t system_text_width(const char* text, int32_t count) {
    const Font* font = system_font();
    int32_t width = 0;
    // The cast matters: where char is signed, a code page 850 character above 127 would otherwise
    // index before the table.
    for (int32_t i = 0; i < count; ++i) width += font->widths[static_cast<uint8_t>(text[i])];
    return width;
}

void split_mnemonic(const char* text, MnemonicText* out) {
    *out = MnemonicText{};
    if (!text) return;
    const int32_t room = static_cast<int32_t>(sizeof out->shown) - 1;
    for (const char* p = text; *p && out->length < room; ++p) {
        // "A~~B~C" becomes "A~BC" with mnemonic 3. Only the first marked letter counts; later
        // single tildes are dropped without effect. A tilde at the very end marks nothing and is
        // shown.
        if (*p == '~' && p[1] != 0) {
            // The index is taken before the letter is appended, so it is the letter's place in
            // shown, not in the source text.
            if (p[1] != '~' && out->mnemonic < 0) out->mnemonic = out->length;
            ++p;   // "~~" shows one tilde
        }
        out->shown[out->length++] = *p;
    }
    out->shown[out->length] = 0;
}

void plain_text(const char* text, MnemonicText* out) {
    *out = MnemonicText{};
    if (!text) return;
    const int32_t room = static_cast<int32_t>(sizeof out->shown) - 1;
    // mnemonic stays -1 from the reset above, so draw_mnemonic_text draws no underline for such a
    // text.
    while (text[out->length] && out->length < room) {
        out->shown[out->length] = text[out->length];
        ++out->length;
    }
    out->shown[out->length] = 0;
}

uint8_t mnemonic_letter(const char* text) {
    MnemonicText t;
    split_mnemonic(text, &t);
    if (t.mnemonic < 0) return 0;
    // Folded so that "~Save" and "~save" give the same letter; a typed character must be folded
    // the same way before it is compared.
    return cp850_fold(static_cast<uint8_t>(t.shown[t.mnemonic]));
}

int32_t draw_mnemonic_text(Ps ps, Point baseline, const MnemonicText& text, Rgb colour) {
    gpi_set_colour(ps, colour);
    if (text.length > 0) gpi_char_string_at(ps, baseline, text.length, text.shown);
    if (text.mnemonic >= 0) {
        // The underline starts after the widths of the characters before the mnemonic and fills
        // the pixel row just below the baseline. With widths of 6, 7 and 8 and mnemonic 2 it
        // starts at 13 and is 8 wide.
        int32_t x = baseline.x + system_text_width(text.shown, text.mnemonic);
        int32_t w = system_char_width(static_cast<uint8_t>(text.shown[text.mnemonic]));
        gpi_fill_rect(ps, Rect{x, baseline.y - 1, x + w, baseline.y}, colour);
    }
    return system_text_width(text.shown, text.length);
}

uint8_t control_mnemonic(Hwnd control) {
    const char* cls = class_of(control);
    // The class is tested before the style, because the low 16 style bits mean something different
    // in each class.
    bool takes = std::strcmp(cls, kButtonClass) == 0 ||
                 (std::strcmp(cls, kStaticClass) == 0 && (style_of(control) & kStaticMnemonic));
    if (!takes) return 0;
    char text[256];
    window_text(control, text, sizeof text);
    return mnemonic_letter(text);
}

void draw_edges(Ps ps, const Rect& r, bool sunken, int32_t width) {
    Rgb light = system_colour(SysColour::ButtonLight);
    Rgb dark = system_colour(SysColour::ButtonDark);
    // Sunken is the same bevel with the two colours exchanged, as if the light came from the other
    // side.
    gpi_bevel(ps, r, sunken ? dark : light, sunken ? light : dark, width);
}

void draw_bevel(Ps ps, const Rect& r, bool pressed) {
    if (r.empty()) return;
    gpi_fill_rect(ps, r, system_colour(SysColour::ButtonFace));
    draw_edges(ps, r, pressed, 1);
}

void draw_triangle(Ps ps, const Rect& r, int direction, Rgb colour) {
    if (r.empty()) return;
    const bool vertical = direction == 0 || direction == 1;
    // The triangle's base spans the box across; its rows shorten toward the tip.
    const int32_t across = vertical ? r.width() : r.height();
    const int32_t depth_room = vertical ? r.height() : r.width();
    // The depth is half the base, which gives sides of 45 degrees, and is cut to the room there
    // is; start centres the result. A box of 8 by 8 has depth 4, start 2 and rows 8, 6, 4 and 2
    // pixels wide.
    int32_t depth = (across + 1) / 2;
    if (depth > depth_room) depth = depth_room;
    const int32_t start = (depth_room - depth) / 2;
    for (int32_t i = 0; i < depth; ++i) {
        // Row i counts from the base; the tip is the last row.
        int32_t half = (across * (depth - i)) / (2 * depth);
        int32_t mid2 = across;   // twice the middle, from the box's edge
        int32_t from = (mid2 - 2 * half) / 2;
        int32_t to = from + 2 * half;
        // With an odd base the half width can round down to zero at the tip; one pixel is drawn so
        // that the arrow keeps its point.
        if (to <= from) to = from + 1;
        Rect row;
        switch (direction) {
        case 0:   // up: base at the bottom
            row = Rect{r.left + from, r.bottom + start + i, r.left + to, r.bottom + start + i + 1};
            break;
        case 1:   // down: base at the top
            row = Rect{r.left + from, r.top - start - i - 1, r.left + to, r.top - start - i};
            break;
        case 2:   // left: base at the right
            row = Rect{r.right - start - i - 1, r.bottom + from, r.right - start - i, r.bottom + to};
            break;
        default:  // right: base at the left
            row = Rect{r.left + start + i, r.bottom + from, r.left + start + i + 1, r.bottom + to};
            break;
        }
        gpi_fill_rect(ps, row, colour);
    }
}

void draw_focus_outline(Ps ps, const Rect& r, Rgb colour) {
    // Every second pixel is filled, counted from the left and bottom edges. The far edges are
    // drawn at top - 1 and right - 1, so the outline stays inside the rectangle.
    for (int32_t x = r.left; x < r.right; x += 2) {
        gpi_fill_rect(ps, Rect{x, r.bottom, x + 1, r.bottom + 1}, colour);
        gpi_fill_rect(ps, Rect{x, r.top - 1, x + 1, r.top}, colour);
    }
    for (int32_t y = r.bottom; y < r.top; y += 2) {
        gpi_fill_rect(ps, Rect{r.left, y, r.left + 1, y + 1}, colour);
        gpi_fill_rect(ps, Rect{r.right - 1, y, r.right, y + 1}, colour);
    }
}

Hwnd listener_of(Hwnd control) {
    Hwnd owner = owner_of(control);
    return owner != kNoWindow ? owner : parent_of(control);
}

void notify_owner(Hwnd control, uint16_t code) {
    Hwnd to = listener_of(control);
    // With no listener, or only the desktop, the event is dropped.
    if (to == kNoWindow || to == kDesktop) return;
    send(to, Msg::Control, make_param(static_cast<uint16_t>(window_id(control)), code),
         static_cast<Param>(control));
}

Result pass_to_owner(Hwnd control, MsgId msg, Param p1, Param p2) {
    Hwnd owner = owner_of(control);
    // Unlike notify_owner this does not fall back to the parent: without an owner the key gets the
    // default handling for the control itself.
    if (owner == kNoWindow || owner == kDesktop) return default_window_proc(control, msg, p1, p2);
    return send(owner, msg, p1, p2);
}

std::vector<Hwnd> group_members(Hwnd item) {
    std::vector<Hwnd> siblings = children_of(parent_of(item));
    size_t at = 0;
    while (at < siblings.size() && siblings[at] != item) ++at;
    // An item not found among its parent's children has an empty group, so callers' loops simply
    // do not run.
    if (at == siblings.size()) return {};
    size_t first = at;
    while (first > 0 && !(style_of(siblings[first]) & kStyleGroup)) --first;
    // The search starts after the item because its own kStyleGroup begins its group and does not
    // end it. With siblings A (group), B, C (group), D, item B gives A and B, and item C gives C
    // and D. Without any kStyleGroup all siblings form one group.
    size_t end = at + 1;
    while (end < siblings.size() && !(style_of(siblings[end]) & kStyleGroup)) ++end;
    return std::vector<Hwnd>(siblings.begin() + static_cast<std::ptrdiff_t>(first),
                             siblings.begin() + static_cast<std::ptrdiff_t>(end));
}

bool is_button_kind(Hwnd window, uint32_t kind) {
    // The style alone is not enough: the value 2 is an automatic check box in a button and a group
    // box in a static.
    return std::strcmp(class_of(window), kButtonClass) == 0 &&
           (style_of(window) & kButtonKindMask) == kind;
}

Rgb control_text_colour(Hwnd control, Rgb enabled_colour) {
    return is_enabled(control) ? enabled_colour : system_colour(SysColour::MenuDisabledText);
}

bool KeyInput::up() const { return (flags & kKeyUp) != 0; }
// The flag alone does not suffice; a message that sets it with a zero character counts as having
// none. virtual_key applies the same rule to the key code.
bool KeyInput::has_char() const { return (flags & kKeyChar) != 0 && character != 0; }
bool KeyInput::virtual_key() const { return (flags & kKeyVirtual) != 0 && vkey != 0; }
bool KeyInput::shift() const { return (flags & kKeyShift) != 0; }

KeyInput key_input(Param p1, Param p2) {
    KeyInput k;
    // The flags are the low half of p1. The character is the low byte of p2's low half, and the
    // virtual key is p2's high half.
    k.flags = param_low(p1);
    k.character = static_cast<uint8_t>(param_low(p2) & 0xFF);
    k.vkey = param_high(p2);
    return k;
}

}  // namespace pm
