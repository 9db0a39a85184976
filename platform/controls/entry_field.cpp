// The entry field: one line of editable text with a blinking caret, a selection and sideways
// scrolling.
#include <cstring>
#include <new>
#include <string>

#include "platform/controls/classes.h"
#include "platform/controls/control_draw.h"
#include "platform/controls/controls.h"
#include "platform/controls/entry_edit.h"
#include "platform/gpi/gpi.h"

namespace pm {

namespace {

// Runs a one-line text field as a window procedure. entry_field_proc ties a heap record to the
// window at Create, frees it at Destroy and hands other messages to entry_message. Keys and mouse
// change the record's EditState through the edit_ functions; when the text itself changed,
// store_text copies it to the window text and tells the owner. Changes end in refresh, which
// scrolls the caret into view, restarts its blinking and asks for a repaint, and paint_entry draws
// from the record alone. Notifying the owner can end the record's life, so it comes last or the
// record is looked up again.
constexpr uint32_t kBlinkTimer = 1;
constexpr int32_t kMaxLimit = 32767;
constexpr int32_t kTextIndent = 1;    // room for the caret before the first character
constexpr int32_t kCaretWidth = 2;

// One record per window, owned through the window data, so a pointer to it is good only until
// Destroy. Whoever changes text or caret must call scroll_to_caret, mostly by way of refresh, to
// keep scroll at or before the caret.
struct EntryData {
    EditState edit;             // the text (a copy of the window text), caret, selection, limit
    int32_t scroll = 0;         // index of the first character shown
    bool caret_on = false;      // the blinking caret is shown now
    bool focused = false;       // the field has the keyboard focus
    bool tracking = false;      // button 1 is down: moving selects
    bool clicked = false;       // a click on the field is giving it the focus
    bool storing = false;       // the field itself is setting the window text
};

EntryData* entry_data(Hwnd window) { return static_cast<EntryData*>(window_data(window)); }

// ---- geometry -------------------------------------------------------------------------------

Rect text_area(Hwnd window) {
    Rect r = client_rect(window);
    if (!(style_of(window) & kEntryMargin)) return r;
    int32_t m = kEntryMarginWidth;
    return Rect{r.left + m, r.bottom + m, r.right - m, r.top - m};
}

// An indent is taken off at both ends, so that the caret also fits after the last character: with
// an area 100 wide the room is 98, and a caret behind 98 pixels of text covers 98 to 100, just
// inside the right edge.
int32_t room_of(Hwnd window) { return text_area(window).width() - 2 * kTextIndent; }

int32_t width_between(const EntryData& d, int32_t from, int32_t to) {
    if (to <= from) return 0;
    return system_text_width(d.edit.text.data() + from, to - from);
}

// Keeps the caret in view; shows as much text as fits when the caret allows.
void scroll_to_caret(Hwnd window, EntryData* d) {
    int32_t room = room_of(window);
    if (d->scroll > d->edit.caret) d->scroll = d->edit.caret;
    // Drops characters at the left until the text up to the caret fits. The test against the caret
    // ends the loop even when the field is too narrow for one character.
    while (d->scroll < d->edit.caret && width_between(*d, d->scroll, d->edit.caret) > room) {
        ++d->scroll;
    }
    // Scrolls back while the whole tail of the text would still fit with one more character, so
    // that deleting at the end of a long text brings hidden characters back instead of leaving
    // empty room.
    while (d->scroll > 0 && width_between(*d, d->scroll - 1, d->edit.length()) <= room) {
        --d->scroll;
    }
}

// The character boundary nearest to x (window coordinates).
int32_t position_at(Hwnd window, const EntryData& d, int32_t x) {
    int32_t pen = text_area(window).left + kTextIndent;
    for (int32_t i = d.scroll; i < d.edit.length(); ++i) {
        // The cast matters for code page 850 characters above 127, which are negative where char
        // is signed.
        int32_t w = system_char_width(static_cast<uint8_t>(d.edit.text[i]));
        // The left half of a character gives the place before it, the right half the place after.
        // With the pen at 1 and a width of 8, x = 4 is before the character and x = 5 goes on to
        // the next. The loop also runs over characters beyond the right edge, so dragging out
        // there moves the caret on and refresh scrolls after it.
        if (x < pen + w / 2) return i;
        pen += w;
    }
    return d.edit.length();
}

// ---- painting -------------------------------------------------------------------------------

void draw_margin(Ps ps, const Rect& r) {
    draw_edges(ps, r, true, 1);
    gpi_frame_rect(ps, Rect{r.left + 1, r.bottom + 1, r.right - 1, r.top - 1},
                   system_colour(SysColour::FrameBorder));
    gpi_frame_rect(ps, Rect{r.left + 2, r.bottom + 2, r.right - 2, r.top - 2},
                   system_colour(SysColour::EntryBackground));
}

// Draws characters from..to at the pen and moves the pen past them, so that successive calls join
// up. An empty or reversed range draws nothing and leaves the pen alone, which paint_entry relies
// on for parts scrolled out of view.
void draw_run(Ps ps, Point* pen, const std::string& text, int32_t from, int32_t to, Rgb ink,
              Rgb back, bool fill, const FontCell& cell) {
    if (to <= from) return;
    int32_t width = system_text_width(text.data() + from, to - from);
    if (fill) {
        gpi_fill_rect(ps, Rect{pen->x, pen->y - cell.descent, pen->x + width, pen->y + cell.ascent},
                      back);
    }
    gpi_set_colour(ps, ink);
    gpi_char_string_at(ps, *pen, to - from, text.data() + from);
    pen->x += width;
}

void paint_entry(Hwnd window) {
    EntryData* d = entry_data(window);
    Rect update;
    Ps ps = begin_paint(window, &update);
    if (!ps) return;
    if (!d) {
        end_paint(ps);
        return;
    }
    gpi_set_rgb_mode(ps);
    Rect client = client_rect(window);
    Rect area = text_area(window);
    gpi_fill_rect(ps, client, system_colour(SysColour::EntryBackground));
    FontCell cell = system_font_cell();
    // The pen is on the baseline and y grows upwards: in an area 20 high, a cell of 16 with a
    // descent of 4 puts it 2 + 4 = 6 above the bottom.
    Point pen{area.left + kTextIndent,
              area.bottom + (area.height() - cell.height) / 2 + cell.descent};
    Rgb ink = control_text_colour(window, system_colour(SysColour::WindowText));
    const EditState& e = d->edit;
    int32_t start = e.selection_start(), end = e.selection_end();
    bool show_selection = d->focused && e.has_selection();
    // With nothing to highlight, both ends go to the end of the text: the first run then draws
    // everything and the other two are empty.
    if (!show_selection) start = end = e.length();
    int32_t from = d->scroll;
    Rgb back = system_colour(SysColour::EntryBackground);
    // Three runs: before, in and after the selection, each begun no earlier than the first
    // character shown. With scroll 3 and selection 1..5 they are 3..3 (nothing), 3..5 highlighted,
    // and 5 to the end.
    draw_run(ps, &pen, e.text, from, start > from ? start : from, ink, back, false, cell);
    draw_run(ps, &pen, e.text, start > from ? start : from, end,
             system_colour(SysColour::SelectionText), system_colour(SysColour::Selection), true,
             cell);
    draw_run(ps, &pen, e.text, end > from ? end : from, e.length(), ink, back, false, cell);
    if (d->focused && d->caret_on) {
        // The caret straddles the boundary, one pixel to each side; at the first character the
        // left one falls in the indent.
        int32_t x = area.left + kTextIndent + width_between(*d, d->scroll, e.caret) - 1;
        int32_t base = area.bottom + (area.height() - cell.height) / 2 + cell.descent;
        gpi_fill_rect(ps, Rect{x, base - cell.descent, x + kCaretWidth, base + cell.ascent},
                      system_colour(SysColour::WindowText));
    }
    // The runs are not cut off at the text area, so the margin is drawn after them to cover what
    // ran into it.
    if (style_of(window) & kEntryMargin) draw_margin(ps, client);
    end_paint(ps);
}

// ---- changes --------------------------------------------------------------------------------

// After any change of the text, caret or selection: caret shown and blinking anew, in view.
void refresh(Hwnd window, EntryData* d) {
    scroll_to_caret(window, d);
    if (d->focused) {
        d->caret_on = true;
        start_timer(window, kBlinkTimer,
                    static_cast<uint32_t>(system_value(SysValue::CursorBlinkMs)));
    }
    invalidate(window, nullptr, false);
}

// Storing marks the change of the window text as the field's own. Without it text_changed would
// load the text again and put the caret at the start after each typed character. The owner is told
// last, when the record is no longer needed.
void store_text(Hwnd window, EntryData* d) {
    d->storing = true;
    set_window_text(window, d->edit.text.c_str());
    d->storing = false;
    refresh(window, d);
    notify_owner(window, kEntryChanged);
}

bool fits_unscrolled(Hwnd window, const EntryData& d) {
    if (style_of(window) & kEntryAutoScroll) return true;
    return width_between(d, 0, d.edit.length()) <= room_of(window);
}

void type_char(Hwnd window, EntryData* d, char c) {
    // Whether the text fits is known only after the edit, so a copy of the whole state is kept to
    // restore the replaced selection as well. Without kEntryAutoScroll a character that would make
    // the text wider than the field is dropped, even below the limit.
    EditState before = d->edit;
    if (!edit_type(d->edit, c)) return;
    if (!fits_unscrolled(window, *d)) {
        d->edit = before;
        return;
    }
    store_text(window, d);
}

// Left and Right without Shift first collapse a selection to its near end.
void move_caret(Hwnd window, EntryData* d, uint16_t vkey, bool extend) {
    EditState& e = d->edit;
    int32_t to = e.caret;
    switch (vkey) {
    // The place may be -1 here, or one past the end for Right; edit_move clamps it. With 2..5
    // selected, Left goes to 2 and Right to 5.
    case VK_LEFT: to = !extend && e.has_selection() ? e.selection_start() : e.caret - 1; break;
    case VK_RIGHT: to = !extend && e.has_selection() ? e.selection_end() : e.caret + 1; break;
    case VK_HOME: to = 0; break;
    case VK_END: to = e.length(); break;
    default: break;
    }
    edit_move(e, to, extend);
    refresh(window, d);
}

bool edit_key(Hwnd window, EntryData* d, const KeyInput& k) {
    switch (k.vkey) {
    case VK_LEFT:
    case VK_RIGHT:
    case VK_HOME:
    case VK_END: move_caret(window, d, k.vkey, k.shift()); return true;
    case VK_BACKSPACE:
        // Backspace and Delete count as used even when there was nothing to delete, so they do not
        // go on to the owner.
        if (edit_backspace(d->edit)) store_text(window, d);
        return true;
    case VK_DELETE:
        if (edit_delete(d->edit)) store_text(window, d);
        return true;
    default: return false;
    }
}

Result key(Hwnd window, MsgId msg, Param p1, Param p2) {
    EntryData* d = entry_data(window);
    KeyInput k = key_input(p1, p2);
    if (!d || k.up()) return pass_to_owner(window, msg, p1, p2);
    if (k.virtual_key() && edit_key(window, d, k)) return 1;
    // Control characters and combinations with Ctrl or Alt are not text; they go to the owner, as
    // do key releases.
    bool typed = k.has_char() && static_cast<uint8_t>(k.character) >= 32 &&
                 !(k.flags & (kKeyCtrl | kKeyAlt));
    if (!typed) return pass_to_owner(window, msg, p1, p2);
    type_char(window, d, static_cast<char>(k.character));
    return 1;
}

bool selects_on_focus(Hwnd window) { return (style_of(window) & kEntrySelectOnFocus) != 0; }

// A field with kEntrySelectOnFocus (every field of a dialog) that the focus comes back to, by the
// keyboard, after a message box or from the program, has its whole text selected, so typing
// replaces it; a click on the field places the caret itself.
void focus_changed(Hwnd window, EntryData* d, bool gained) {
    // Must be set before refresh, which starts the blink timer only for a focused field.
    d->focused = gained;
    if (gained) {
        if (!d->clicked && selects_on_focus(window)) edit_select(d->edit, 0, d->edit.length());
        refresh(window, d);
    } else {
        d->caret_on = false;
        d->tracking = false;
        stop_timer(window, kBlinkTimer);
        invalidate(window, nullptr, false);
    }
    notify_owner(window, gained ? kEntrySetFocus : kEntryKillFocus);
}

void blink(Hwnd window, EntryData* d) {
    // A timer message that still arrives after the focus has gone turns the caret off, never on.
    d->caret_on = d->focused && !d->caret_on;
    invalidate(window, nullptr, false);
}

// ---- the mouse ------------------------------------------------------------------------------

// The owner hears of the focus and may destroy the field meanwhile, so the record is looked up
// again after it.
void mouse_down(Hwnd window, Param p1, Param p2) {
    if (!is_enabled(window)) return;
    bool extend = (param_low(p2) & kKeyShift) != 0;
    if (focus_window() != window) {
        // Has to be set before set_focus, because focus_changed reads it to decide against
        // selecting the whole text.
        if (EntryData* before = entry_data(window)) before->clicked = true;
        set_focus(window);
    }
    EntryData* d = entry_data(window);
    if (!d) return;
    d->clicked = false;
    // A plain click puts anchor and caret at the place; with Shift the anchor stays, so the
    // selection stretches to the click.
    edit_move(d->edit, position_at(window, *d, mouse_point(p1).x), extend);
    d->tracking = true;
    set_capture(window);
    refresh(window, d);
}

void mouse_move(Hwnd window, EntryData* d, Param p1) {
    if (!d->tracking) return;
    edit_move(d->edit, position_at(window, *d, mouse_point(p1).x), true);
    refresh(window, d);
}

void mouse_up(Hwnd window, EntryData* d) {
    if (!d->tracking) return;
    d->tracking = false;
    // Releases the capture only if it is still this window's, so as not to take it from another
    // that got it meanwhile.
    if (capture_window() == window) set_capture(kNoWindow);
}

void select_all(Hwnd window) {
    if (!is_enabled(window)) return;
    if (focus_window() != window) set_focus(window);
    EntryData* d = entry_data(window);
    if (!d) return;
    edit_select(d->edit, 0, d->edit.length());
    refresh(window, d);
}

// ---- messages -------------------------------------------------------------------------------

void text_changed(Hwnd window, EntryData* d) {
    if (d->storing) return;
    edit_set_text(d->edit, text_of(window));
    d->scroll = 0;
    refresh(window, d);
}

Result set_selection(Hwnd window, EntryData* d, Param p1) {
    // The low half is the anchor, the high half the caret. edit_select clamps both: 0 and 100 in a
    // text of 5 select 0..5.
    edit_select(d->edit, param_low(p1), param_high(p1));
    refresh(window, d);
    return 1;
}

Result create_entry(Hwnd window) {
    auto* d = new (std::nothrow) EntryData;
    // A nonzero result reports that the window could not be made; no record is attached then.
    if (!d) return 1;
    d->edit.limit = kEntryDefaultLimit;
    edit_set_text(d->edit, text_of(window));
    set_window_data(window, d);
    return 0;
}

void destroy_entry(Hwnd window) {
    stop_timer(window, kBlinkTimer);
    delete entry_data(window);
    // Clearing the pointer sends later messages to the default procedure instead of to a freed
    // record.
    set_window_data(window, nullptr);
}

Result entry_message(Hwnd window, EntryData* d, MsgId msg, Param p1, Param p2) {
    switch (msg) {
    case Msg::Paint: paint_entry(window); return 0;
    case Msg::Char: return key(window, msg, p1, p2);
    case Msg::SetFocus: focus_changed(window, d, p2 != 0); return 0;
    case Msg::Timer:
        if (static_cast<uint32_t>(p1) == kBlinkTimer) blink(window, d);
        return 0;
    case Msg::Button1Down: mouse_down(window, p1, p2); return 1;
    case Msg::Button1DblClk: select_all(window); return 1;
    case Msg::MouseMove: mouse_move(window, d, p1); return 1;
    case Msg::Button1Up: mouse_up(window, d); return 1;
    case Msg::CaptureLost: d->tracking = false; return 0;
    case Msg::TextChanged: text_changed(window, d); return 0;
    case Msg::Size: scroll_to_caret(window, d); return 0;
    case Msg::Enable: invalidate(window, nullptr, false); return 0;
    case Msg::QueryDialogCode: return kDlgEntryField | kDlgWantsChars;
    case EntryMsg::SetTextLimit: {
        int32_t limit = static_cast<int32_t>(p1);
        // Clamped to 0..32767, so 40000 becomes 32767. Text already longer than the new limit is
        // left as it is.
        d->edit.limit = limit < 0 ? 0 : (limit > kMaxLimit ? kMaxLimit : limit);
        return 1;
    }
    case EntryMsg::QueryTextLimit: return d->edit.limit;
    case EntryMsg::SetSelection: return set_selection(window, d, p1);
    case EntryMsg::QuerySelection:
        return make_param(static_cast<uint16_t>(d->edit.selection_start()),
                          static_cast<uint16_t>(d->edit.selection_end()));
    default: return default_window_proc(window, msg, p1, p2);
    }
}

}  // namespace

Result entry_field_proc(Hwnd window, MsgId msg, Param p1, Param p2) {
    if (msg == Msg::Create) return create_entry(window);
    if (msg == Msg::Destroy) {
        destroy_entry(window);
        return 0;
    }
    EntryData* d = entry_data(window);
    if (!d) return default_window_proc(window, msg, p1, p2);
    return entry_message(window, d, msg, p1, p2);
}

// Adds to a JSON object the caller has open. The leading comma means a member must already stand
// before it.
void entry_field_dump(Hwnd window, std::string& out) {
    const EntryData* d = entry_data(window);
    if (!d) return;
    out += ",\"limit\":";
    out += std::to_string(d->edit.limit);
}

}  // namespace pm
