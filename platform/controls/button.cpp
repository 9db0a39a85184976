// Buttons: push buttons, check boxes and radio buttons, automatic or not. A click is button 1
// pressed and released over the button, Space while it has the focus, or ButtonMsg::Click.
#include <cstring>
#include <new>
#include <string>

#include "platform/controls/classes.h"
#include "platform/controls/control_draw.h"
#include "platform/controls/controls.h"
#include "platform/controls/press_track.h"
#include "platform/gpi/gpi.h"

namespace pm {

namespace {

// Room between a check box's or radio button's mark and its text.
constexpr int32_t kMarkGap = 4;
// The smallest mark.
constexpr int32_t kMinMark = 8;

// The button is one part: pressed on it, released over it.
constexpr int kWholeButton = 1;

// One per button window: create_button allocates it, the window's data pointer holds it, and
// destroy_button frees it. Push buttons carry one too, for the press, though their checked flag
// stays false.
struct ButtonData {
    bool checked = false;     // check boxes and radio buttons: the mark is on
    PressTrack press;         // button 1 went down on it; drawn pressed while over it
};

bool drawn_pressed(const ButtonData& d) { return d.press.inside; }

// The cast trusts that the window is a button, since another class may keep something else in its
// window data. Code that walks siblings must therefore test the class before calling this, as
// choose_and_notify and query_check_index do. The result is null before creation has succeeded and
// after destruction, so the handlers test it.
ButtonData* button_data(Hwnd window) { return static_cast<ButtonData*>(window_data(window)); }
// The kind is a number in the low four bits, not a set of flags, so it has to be compared whole.
// Style 0x0401 gives 1, a check box, with kButtonDefault masked away.
uint32_t button_kind(Hwnd window) { return style_of(window) & kButtonKindMask; }

// ---- clicks ---------------------------------------------------------------------------------

void send_command(Hwnd window, ButtonData*) {
    // The ButtonData parameter is unused here; it keeps the signature that the click column of
    // kButtonKinds asks for.
    Hwnd to = listener_of(window);
    if (to == kNoWindow || to == kDesktop) return;
    // Only the low 16 bits of the window id travel in the message, so ids that differ above them
    // look the same to the listener.
    send(to, Msg::Command, make_param(static_cast<uint16_t>(window_id(window)), 0),
         make_param(static_cast<uint16_t>(CommandSource::PushButton), 0));
}

// The plain kinds leave their mark alone: the program decides in its answer to the notification
// and sets it with ButtonMsg::SetCheck.
void notify_clicked(Hwnd window, ButtonData*) { notify_owner(window, kButtonClicked); }

void toggle_and_notify(Hwnd window, ButtonData* d) {
    // The new state is stored before the notification, so a listener that asks for it at once gets
    // the new value. The notification also comes last because the listener may destroy the button
    // while handling it, which frees d; nothing may use d after that.
    d->checked = !d->checked;
    invalidate(window, nullptr, false);
    notify_owner(window, kButtonClicked);
}

// The automatic radio button becomes the checked one of its group.
void choose_and_notify(Hwnd window, ButtonData* d) {
    // The other marks go off before this one goes on, and the listener hears about it only when
    // the group is consistent again.
    for (Hwnd member : group_members(window)) {
        // Only automatic radio buttons are cleared. A plain kButtonRadio in the same group keeps
        // its mark, since the program manages that one. The kind test also makes the button_data
        // call below valid, as the group can hold controls of other classes.
        if (member == window || !is_button_kind(member, kButtonAutoRadio)) continue;
        ButtonData* other = button_data(member);
        if (other && other->checked) {
            other->checked = false;
            invalidate(member, nullptr, false);
        }
    }
    // Clicking the button that is already checked changes and redraws nothing, yet the listener is
    // still notified.
    if (!d->checked) {
        d->checked = true;
        invalidate(window, nullptr, false);
    }
    notify_owner(window, kButtonClicked);
}

// ---- painting -------------------------------------------------------------------------------

// A push button looks like the default one when it has the default style and no other push
// button of the dialog has the focus, or when it has the focus itself.
bool looks_default(Hwnd window) {
    // The answer depends on where the focus is, not only on this window's style. That is why
    // focus_changed has to redraw the sibling push buttons as well.
    Hwnd focus = focus_window();
    if (focus == window) return true;
    // Among the buttons without the focus only one with the default style can qualify. With OK as
    // the default, focus on Cancel takes the look away from OK, while focus on an entry field
    // leaves it there.
    if (!(style_of(window) & kButtonDefault)) return false;
    return !(focus != kNoWindow && parent_of(focus) == parent_of(window) &&
             is_button_kind(focus, kButtonPush));
}

void paint_push(Hwnd window, Ps ps, const ButtonData& d) {
    Rect r = client_rect(window);
    Rgb border = system_colour(SysColour::FrameBorder);
    int32_t thickness = looks_default(window) ? 2 : 1;
    // Each pass draws a one-pixel frame just inside the one before. The coordinates grow upward,
    // so the bottom edge moves in by adding and the top edge by subtracting.
    for (int32_t i = 0; i < thickness; ++i) {
        gpi_frame_rect(ps, Rect{r.left + i, r.bottom + i, r.right - i, r.top - i}, border);
    }
    // The face starts inside the border, so a default button has a smaller face rather than a
    // larger outline.
    Rect face{r.left + thickness, r.bottom + thickness, r.right - thickness, r.top - thickness};
    gpi_fill_rect(ps, face, system_colour(SysColour::ButtonFace));
    draw_edges(ps, face, drawn_pressed(d), 2);
    MnemonicText text;
    std::string raw = text_of(window);
    split_mnemonic(raw.c_str(), &text);
    FontCell cell = system_font_cell();
    int32_t width = system_text_width(text.shown, text.length);
    int32_t shift = drawn_pressed(d) ? 1 : 0;
    // The cell is centred and the baseline lies descent above its lower edge. For a height of 30,
    // a cell of 16 and a descent of 4 the baseline is at 7 + 4 = 11. Pressed, the text moves one
    // pixel right and one down, hence the minus in y.
    Point baseline{(r.width() - width) / 2 + shift,
                   (r.height() - cell.height) / 2 + cell.descent - shift};
    draw_mnemonic_text(ps, baseline, text,
                       control_text_colour(window, system_colour(SysColour::ButtonText)));
    // A button without text gets no outline, as there is nothing to put it around. The outline is
    // built from the shifted baseline and so moves with the text when pressed.
    if (focus_window() == window && width > 0) {
        draw_focus_outline(ps, Rect{baseline.x - 2, baseline.y - cell.descent - 1,
                                    baseline.x + width + 2, baseline.y + cell.ascent + 1},
                           system_colour(SysColour::ButtonText));
    }
}

// The side of the square mark follows the font but not beyond the control's height, with kMinMark
// applied last so that it wins. A cell of 16 gives 14; in a control 10 high it is 10, and in one 6
// high it is 8, taller than the control.
int32_t mark_size(const Rect& r) {
    FontCell cell = system_font_cell();
    int32_t s = cell.height - 2;
    if (s > r.height()) s = r.height();
    if (s < kMinMark) s = kMinMark;
    return s;
}

void fill_pixel(Ps ps, int32_t x, int32_t y, Rgb c) {
    gpi_fill_rect(ps, Rect{x, y, x + 1, y + 1}, c);
}

void draw_check_mark(Ps ps, const Rect& box, Rgb colour) {
    // A tick: down from the left to a third of the way, then up to the top right.
    int32_t s = box.width();
    // The box must be square, since every position comes from its width. For a box of 14 at the
    // origin the low point is x = 4, y = 2. The short stroke falls from (2, 4) to (4, 2) and the
    // long one climbs from (4, 2) to (11, 9), each two pixels thick vertically.
    int32_t low_x = box.left + s / 3;
    int32_t low_y = box.bottom + 2;
    for (int32_t x = box.left + 2; x <= low_x; ++x) {
        int32_t y = low_y + (low_x - x);
        fill_pixel(ps, x, y, colour);
        fill_pixel(ps, x, y + 1, colour);
    }
    for (int32_t x = low_x; x < box.right - 2; ++x) {
        int32_t y = low_y + (x - low_x);
        if (y >= box.top - 2) break;
        fill_pixel(ps, x, y, colour);
        fill_pixel(ps, x, y + 1, colour);
    }
}

void draw_box_mark(Ps ps, const Rect& box, const ButtonData& d, bool enabled) {
    Rgb face = drawn_pressed(d) ? system_colour(SysColour::ButtonFace)
                         : system_colour(SysColour::EntryBackground);
    gpi_fill_rect(ps, box, face);
    // The frame keeps the normal text colour even when the button is disabled; only the tick is
    // greyed.
    gpi_frame_rect(ps, box, system_colour(SysColour::ButtonText));
    if (d.checked) {
        draw_check_mark(ps, box, enabled ? system_colour(SysColour::ButtonText)
                                         : system_colour(SysColour::MenuDisabledText));
    }
}

void draw_round_mark(Ps ps, const Rect& box, const ButtonData& d, bool enabled) {
    int32_t s = box.width();
    int64_t r2 = int64_t{s} * s;                  // (2r)^2, in doubled coordinates
    // Doubling the coordinates puts each pixel's centre on a whole number, so the circle is
    // symmetric for even and odd sizes without fractions. The ring is 1.5 pixels wide, which is 3
    // when doubled, and the dot has half the circle's diameter.
    int64_t ring2 = int64_t{s - 3} * (s - 3);
    int64_t dot2 = int64_t{s / 2} * (s / 2);
    Rgb face = drawn_pressed(d) ? system_colour(SysColour::ButtonFace)
                         : system_colour(SysColour::EntryBackground);
    Rgb ink = enabled ? system_colour(SysColour::ButtonText)
                      : system_colour(SysColour::MenuDisabledText);
    for (int32_t y = 0; y < s; ++y) {
        for (int32_t x = 0; x < s; ++x) {
            // With s = 14 the limits are 196, 121 and 49. The corner pixel has dx = dy = -13, sum
            // 338, and is skipped. In row 7, where dy = 1, x = 0 gives 170 and belongs to the
            // ring, x = 2 gives 82 and is face, and x = 4 gives 26 and lies in the dot.
            int64_t dx = 2 * x + 1 - s, dy = 2 * y + 1 - s;
            int64_t d2 = dx * dx + dy * dy;
            // Pixels outside the circle are left as they are, so the caller must have painted the
            // background already; paint_marked does.
            if (d2 > r2) continue;
            Rgb c = d2 > ring2 ? system_colour(SysColour::ButtonText) : face;
            if (d.checked && d2 <= dot2) c = ink;
            fill_pixel(ps, box.left + x, box.bottom + y, c);
        }
    }
}

using MarkPainter = void (*)(Ps ps, const Rect& box, const ButtonData& d, bool enabled);

// Check boxes and radio buttons share this layout and differ only in the painter passed as mark:
// the mark at the left edge, centred in height, then kMarkGap and the text.
void paint_marked(Hwnd window, Ps ps, const ButtonData& d, MarkPainter mark) {
    Rect r = client_rect(window);
    gpi_fill_rect(ps, r, system_colour(SysColour::DialogBackground));
    int32_t s = mark_size(r);
    Rect box = Rect::from_size(0, (r.height() - s) / 2, s, s);
    mark(ps, box, d, is_enabled(window));
    MnemonicText text;
    std::string raw = text_of(window);
    split_mnemonic(raw.c_str(), &text);
    FontCell cell = system_font_cell();
    Point baseline{s + kMarkGap, (r.height() - cell.height) / 2 + cell.descent};
    int32_t width =
        draw_mnemonic_text(ps, baseline, text,
                           control_text_colour(window, system_colour(SysColour::WindowStaticText)));
    if (focus_window() != window) return;
    // Without text the outline goes around the mark, so the focus stays visible. The mark touches
    // the left edge, which would put the outline at x = -1; the intersection with the client area
    // below brings it back into view.
    Rect outline = width > 0 ? Rect{baseline.x - 1, baseline.y - cell.descent,
                                    baseline.x + width + 1, baseline.y + cell.ascent}
                             : Rect{box.left - 1, box.bottom - 1, box.right + 1, box.top + 1};
    draw_focus_outline(ps, intersect(outline, r), system_colour(SysColour::ButtonText));
}

void paint_check(Hwnd window, Ps ps, const ButtonData& d) {
    paint_marked(window, ps, d, draw_box_mark);
}
void paint_radio(Hwnd window, Ps ps, const ButtonData& d) {
    paint_marked(window, ps, d, draw_round_mark);
}

// ---- the kinds ------------------------------------------------------------------------------

struct ButtonKindEntry {
    // The value under kButtonKindMask that selects the row. A new kind needs a row here, but some
    // handlers also test for kButtonPush or the radio kinds directly.
    uint32_t kind;
    Result dialog_code;                                    // what the dialog is told
    // Decides whether SetCheck and QueryCheck work on the button and whether button_dump writes
    // anything.
    bool has_check;                                        // keeps a check state
    void (*paint)(Hwnd window, Ps ps, const ButtonData& d);
    void (*click)(Hwnd window, ButtonData* d);
};
constexpr ButtonKindEntry kButtonKinds[] = {
    {kButtonPush, kDlgPushButton, false, paint_push, send_command},
    {kButtonCheckBox, kDlgCheckBox, true, paint_check, notify_clicked},
    {kButtonAutoCheckBox, kDlgCheckBox, true, paint_check, toggle_and_notify},
    {kButtonRadio, kDlgRadioButton, true, paint_radio, notify_clicked},
    {kButtonAutoRadio, kDlgRadioButton, true, paint_radio, choose_and_notify},
};

const ButtonKindEntry& kind_entry(Hwnd window) {
    uint32_t kind = button_kind(window);
    for (const ButtonKindEntry& e : kButtonKinds) {
        if (e.kind == kind) return e;
    }
    // A kind number without a row, such as 7, is painted and clicked as a push button. The push
    // button must therefore stay the first row.
    return kButtonKinds[0];
}

// ---- handlers -------------------------------------------------------------------------------

void click(Hwnd window) {
    // The mouse, Space and ButtonMsg::Click all end here, so this one test keeps a disabled button
    // from acting on any of them.
    ButtonData* d = button_data(window);
    if (!d || !is_enabled(window)) return;
    kind_entry(window).click(window, d);
}

void paint_button(Hwnd window) {
    Rect update;
    Ps ps = begin_paint(window, &update);
    // Without a presentation space nothing was begun, so end_paint is not called. Once begun, the
    // paint is always ended, even when the window has no data.
    if (!ps) return;
    gpi_set_rgb_mode(ps);
    if (const ButtonData* d = button_data(window)) kind_entry(window).paint(window, ps, *d);
    end_paint(ps);
}

int part_under(Hwnd window, Param p1) {
    // While the mouse is captured the position can lie left of or below the window. mouse_point
    // reads the halves as signed, so 0xFFFB is -5 and counts as outside, not as a point far to the
    // right.
    return client_rect(window).contains(mouse_point(p1)) ? kWholeButton : 0;
}

void mouse_down(Hwnd window) {
    ButtonData* d = button_data(window);
    if (!d || !is_enabled(window)) return;
    // A disabled button has returned by now, so it neither takes the focus nor starts a press.
    set_focus(window);
    press_begin(window, &d->press, kWholeButton);
}

void mouse_move(Hwnd window, Param p1) {
    if (ButtonData* d = button_data(window)) press_move(window, &d->press, part_under(window, p1));
}

void mouse_up(Hwnd window, Param p1) {
    ButtonData* d = button_data(window);
    // The click is the last step, after press_end has finished with the press data, because the
    // listener's answer to it may destroy the window.
    if (d && press_end(window, &d->press, part_under(window, p1)) == kWholeButton) click(window);
}

void capture_lost(Hwnd window) {
    if (ButtonData* d = button_data(window)) press_cancel(window, &d->press);
}

Result key(Hwnd window, MsgId msg, Param p1, Param p2) {
    KeyInput k = key_input(p1, p2);
    // Space counts whether the message carries it as a virtual key or as a character. With Ctrl or
    // Alt down it is not a click and goes to the owner.
    bool space = (k.virtual_key() && k.vkey == VK_SPACE) || (k.has_char() && k.character == ' ');
    if (!space || (k.flags & (kKeyCtrl | kKeyAlt))) return pass_to_owner(window, msg, p1, p2);
    // The click comes on the first key-down. Auto-repeat messages carry kKeyPrevDown and do not
    // click again, so holding Space toggles a check box once. Repeats and the release still return
    // 1, which keeps them from the owner.
    if (!k.up() && !(k.flags & kKeyPrevDown)) click(window);
    return 1;
}

// The default look follows the focus among the push buttons of the dialog.
void focus_changed(Hwnd window) {
    invalidate(window, nullptr, false);
    // A check box or radio button needs only itself redrawn, because looks_default takes notice of
    // the focus only when it is on a push button.
    if (button_kind(window) != kButtonPush) return;
    for (Hwnd sibling : children_of(parent_of(window))) {
        if (sibling != window && is_button_kind(sibling, kButtonPush)) {
            invalidate(sibling, nullptr, false);
        }
    }
}

Result set_check(Hwnd window, bool checked) {
    ButtonData* d = button_data(window);
    if (!d || !kind_entry(window).has_check) return 0;
    // An unchanged state costs no redraw but still returns 1. Other radio buttons of the group are
    // not touched, even for the automatic kind: a program that moves the mark this way must clear
    // the old one itself.
    if (d->checked != checked) {
        d->checked = checked;
        invalidate(window, nullptr, false);
    }
    return 1;
}

Result query_check(Hwnd window) {
    const ButtonData* d = button_data(window);
    return d && kind_entry(window).has_check && d->checked ? 1 : 0;
}

Result query_check_index(Hwnd window) {
    Result index = 0;
    for (Hwnd member : group_members(window)) {
        // Both radio kinds count, so the test is written out here instead of using is_button_kind,
        // which takes a single kind.
        uint32_t kind = style_of(member) & kButtonKindMask;
        bool radio = std::strcmp(class_of(member), kButtonClass) == 0 &&
                     (kind == kButtonRadio || kind == kButtonAutoRadio);
        // Other controls do not advance the index. In a group of a static text, a radio button and
        // a checked radio button the answer is 1, not 2.
        if (!radio) continue;
        if (query_check(member)) return index;
        ++index;
    }
    return -1;
}

Result dialog_code(Hwnd window) {
    Result code = kind_entry(window).dialog_code;
    // The default bit is added on each query and not kept in the table, so a change of the style
    // shows in the next answer.
    if (button_kind(window) == kButtonPush && (style_of(window) & kButtonDefault)) {
        code |= kDlgDefaultButton;
    }
    return code;
}

Result create_button(Hwnd window) {
    auto* d = new (std::nothrow) ButtonData;
    // A result of 1 reports the failure; the window data is then never set.
    if (!d) return 1;
    set_window_data(window, d);
    return 0;
}

void destroy_button(Hwnd window) {
    delete button_data(window);
    // Clearing the pointer lets a message that arrives after this find null instead of freed
    // memory.
    set_window_data(window, nullptr);
}

}  // namespace

Result button_proc(Hwnd window, MsgId msg, Param p1, Param p2) {
    switch (msg) {
    case Msg::Create: return create_button(window);
    case Msg::Destroy: destroy_button(window); return 0;
    case Msg::Paint: paint_button(window); return 0;
    case Msg::Button1Down:
    // The second press of a double-click is an ordinary press, so two quick clicks toggle an
    // automatic check box twice.
    case Msg::Button1DblClk: mouse_down(window); return 1;
    case Msg::MouseMove: mouse_move(window, p1); return 1;
    case Msg::Button1Up: mouse_up(window, p1); return 1;
    case Msg::CaptureLost: capture_lost(window); return 0;
    case Msg::Char: return key(window, msg, p1, p2);
    // The parameters are not looked at: gaining and losing the focus need the same redraw.
    case Msg::SetFocus: focus_changed(window); return 0;
    case Msg::TextChanged:
    case Msg::Enable: invalidate(window, nullptr, false); return 0;
    case Msg::QueryDialogCode: return dialog_code(window);
    case ButtonMsg::Click: click(window); return 1;
    case ButtonMsg::SetCheck: return set_check(window, p1 != 0);
    case ButtonMsg::QueryCheck: return query_check(window);
    case ButtonMsg::QueryCheckIndex: return query_check_index(window);
    default: return default_window_proc(window, msg, p1, p2);
    }
}

void button_dump(Hwnd window, std::string& out) {
    if (!kind_entry(window).has_check) return;
    // The text begins with a comma, so the caller must already have written a member of the same
    // JSON object.
    out += query_check(window) ? ",\"checked\":true" : ",\"checked\":false";
}

// Goes through the window procedure, so a push button answers false.
bool button_checked(Hwnd button) { return send(button, ButtonMsg::QueryCheck) != 0; }
void set_button_checked(Hwnd button, bool checked) {
    send(button, ButtonMsg::SetCheck, checked ? 1 : 0);
}

}  // namespace pm
