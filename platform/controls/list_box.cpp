// The list box: texts in a column, at most one selected, a vertical scroll bar at the right.
#include <algorithm>
#include <new>
#include <string>
#include <string_view>

#include "platform/base/cp850.h"
#include "platform/base/json.h"
#include "platform/base/text.h"
#include "platform/controls/classes.h"
#include "platform/controls/control_draw.h"
#include "platform/controls/controls.h"
#include "platform/controls/item_list.h"
#include "platform/gpi/gpi.h"

namespace pm {

namespace {

// Runs a list box as a window procedure over a heap record holding an ItemList, the selected index
// and the index of the top row. list_box_proc makes and frees the record and gives other messages
// to list_message. Keys, clicks and dragging work out an item index and pass it to select, which
// scrolls it into view through set_top and notifies the owner; inserting and deleting adjust the
// indexes themselves. Visible changes go through changed, which updates the scroll bar and asks
// for a repaint, or does nothing while the owner has redrawing off. The functions at the end wrap
// the messages for callers that hold only a window handle.
constexpr int32_t kBorder = 1;
constexpr int32_t kItemIndent = 2;

// One record per window, owned through the window data. selected is -1 or a valid index and top
// lies in 0..max_top; code that adds or removes items or resizes the window has to restore both
// before painting.
struct ListData {
    ItemList items;                   // code page 850 texts, in list order
    int32_t selected = -1;            // index of the selected item, -1 none
    int32_t top = 0;                  // index of the item in the first row
    bool redraw = true;               // false while the owner changes the list (SetRedraw 0)
    bool focused = false;             // the list has the keyboard focus
    bool tracking = false;            // button 1 is down: moving selects
    Hwnd bar = kNoWindow;             // the vertical scroll bar
};

ListData* list_data(Hwnd window) { return static_cast<ListData*>(window_data(window)); }
int32_t count_of(const ListData& d) { return static_cast<int32_t>(d.items.size()); }

// ---- geometry -------------------------------------------------------------------------------

int32_t bar_width() { return system_value(SysValue::ScrollBarWidth); }

// The bar's width is taken off at the right even when there is nothing to scroll. place_bar puts
// the bar exactly in that strip, so the two must agree.
Rect item_area(Hwnd window) {
    Rect r = client_rect(window);
    return Rect{r.left + kBorder, r.bottom + kBorder, r.right - kBorder - bar_width(),
                r.top - kBorder};
}

int32_t row_height() {
    int32_t h = system_font_cell().height;
    // Never 0, because full_rows and item_at divide by it.
    return h > 0 ? h : 1;
}

// Rows that show a whole item (at least 1).
int32_t full_rows(Hwnd window) {
    int32_t rows = item_area(window).height() / row_height();
    return rows > 0 ? rows : 1;
}

// The top at which the last item fills the last full row: 10 items in 4 rows give 6. A list that
// fits gives 0.
int32_t max_top(Hwnd window, const ListData& d) {
    int32_t m = count_of(d) - full_rows(window);
    return m > 0 ? m : 0;
}

// An index given as the 16-bit half of a parameter: 0xFFFF is none, the rest count from 0.
int32_t half_index(uint16_t half) { return half == 0xFFFF ? -1 : static_cast<int32_t>(half); }

// The item under a point, or -1. With clamp a point above or below the rows gives the item
// just beyond them (so dragging there scrolls), and the result always names an item.
int32_t item_at(Hwnd window, const ListData& d, Point p, bool clamp) {
    Rect area = item_area(window);
    if (!clamp && !area.contains(p)) return -1;
    int32_t row = 0;
    if (p.y >= area.top) row = -1;
    else if (p.y < area.bottom) row = full_rows(window);
    else row = (area.top - 1 - p.y) / row_height();
    int32_t index = d.top + row;
    if (clamp) {
        // An empty list has no item to name, even with clamp, and std::clamp must not be given an
        // upper bound of -1.
        if (count_of(d) == 0) return -1;
        index = std::clamp(index, 0, count_of(d) - 1);
    }
    return index >= 0 && index < count_of(d) ? index : -1;
}

// ---- the scroll bar and the view ------------------------------------------------------------

// The scroll bar's positions are 16-bit: a list whose top goes further is spread over them.
constexpr int32_t kBarLast = 32767;

int32_t bar_last(int32_t last_top) { return std::min(last_top, kBarLast); }

// Scales with rounding, in 64 bits since the product can pass 32. With a last top of 100000, top
// 50000 becomes position 16384, and the last top becomes 32767.
int32_t bar_pos_of(int32_t top, int32_t last_top) {
    if (last_top <= kBarLast) return top;
    return static_cast<int32_t>((int64_t{top} * kBarLast + last_top / 2) / last_top);
}

// The reverse of bar_pos_of, but not exact for long lists, where several tops share a position:
// 16384 of 100000 gives 50002, not 50000. Both ends are exact, so the thumb can still reach the
// first and the last row.
int32_t top_of_bar_pos(int32_t pos, int32_t last_top) {
    if (last_top <= kBarLast) return pos;
    return static_cast<int32_t>((int64_t{pos} * last_top + kBarLast / 2) / kBarLast);
}

// The thumb's share, visible of total, scaled down alike when the count passes 16 bits.
Param thumb_share(int32_t rows, int32_t count) {
    int64_t visible = rows, total = count;
    if (total > 0xFFFF) {
        // 20 rows of 100000 items become 13 of 65535. The count is scaled after visible, which
        // still needs the old total.
        visible = visible * 0xFFFF / total;
        total = 0xFFFF;
    }
    return make_param(static_cast<uint16_t>(std::min<int64_t>(visible, 0xFFFF)),
                      static_cast<uint16_t>(total));
}

void update_bar(Hwnd window, ListData* d) {
    // While the owner has redrawing off the bar goes stale; set_redraw brings it up to date
    // through changed.
    if (d->bar == kNoWindow || !d->redraw) return;
    int32_t rows = full_rows(window);
    int32_t last = max_top(window, *d);
    send(d->bar, ScrollMsg::SetScrollBar,
         make_param(static_cast<uint16_t>(bar_pos_of(d->top, last)), 0),
         make_param(0, static_cast<uint16_t>(bar_last(last))));
    send(d->bar, ScrollMsg::SetThumbSize, thumb_share(rows, count_of(*d)));
    enable_window(d->bar, count_of(*d) > rows);
}

void place_bar(Hwnd window, ListData* d) {
    if (d->bar == kNoWindow) return;
    Rect r = client_rect(window);
    int32_t w = bar_width();
    set_window_pos(d->bar, kNoWindow, r.right - kBorder - w, r.bottom + kBorder, w,
                   r.height() - 2 * kBorder, kPosMove | kPosSize);
}

void changed(Hwnd window, ListData* d) {
    if (!d->redraw) return;
    update_bar(window, d);
    invalidate(window, nullptr, false);
}

// Takes any top and clamps it, so callers may pass -1 or a row past the end. Nothing is repainted
// when the view does not move.
void set_top(Hwnd window, ListData* d, int32_t top) {
    top = std::clamp(top, 0, max_top(window, *d));
    if (top == d->top) return;
    d->top = top;
    changed(window, d);
}

void show_item(Hwnd window, ListData* d, int32_t index) {
    if (index < 0) return;
    // Moves the view no further than needed. With 4 rows and top 0, item 6 gives top 3 and stands
    // in the last full row.
    if (index < d->top) set_top(window, d, index);
    else if (index >= d->top + full_rows(window)) set_top(window, d, index - full_rows(window) + 1);
}

// Selects index (-1: nothing) and tells the owner; `always` tells it even when nothing changed.
void select(Hwnd window, ListData* d, int32_t index, bool always) {
    bool differs = index != d->selected;
    d->selected = index;
    show_item(window, d, index);
    if (differs) changed(window, d);
    if (differs || always) notify_owner(window, kListSelect);
}

// ---- painting -------------------------------------------------------------------------------

void paint_row(Ps ps, Hwnd window, const ListData& d, int32_t index, const Rect& row,
               const FontCell& cell) {
    bool chosen = index == d.selected;
    if (chosen) gpi_fill_rect(ps, row, system_colour(SysColour::Selection));
    std::string_view text = d.items[static_cast<size_t>(index)];
    Rgb ink = chosen ? system_colour(SysColour::SelectionText)
                     : control_text_colour(window, system_colour(SysColour::WindowText));
    gpi_set_colour(ps, ink);
    if (!text.empty()) {
        gpi_char_string_at(ps, Point{row.left + kItemIndent, row.top - cell.ascent},
                           static_cast<int32_t>(text.size()), text.data());
    }
    // With nothing selected the focus outline goes round the first item shown, so that the focus
    // can still be seen.
    int32_t cursor = d.selected >= 0 ? d.selected : d.top;
    if (d.focused && index == cursor) draw_focus_outline(ps, row, ink);
}

void paint_list(Hwnd window) {
    ListData* d = list_data(window);
    Rect update;
    Ps ps = begin_paint(window, &update);
    if (!ps) return;
    gpi_set_rgb_mode(ps);
    Rect client = client_rect(window);
    Rect area = item_area(window);
    gpi_fill_rect(ps, client, system_colour(SysColour::WindowBackground));
    if (d) {
        FontCell cell = system_font_cell();
        int32_t h = row_height();
        // Also draws a last row that shows only in part, which full_rows does not count. It may
        // run below the area, over the border.
        for (int32_t i = d->top, y = area.top; i < count_of(*d) && y > area.bottom; ++i, y -= h) {
            paint_row(ps, window, *d, i, Rect{area.left, y - h, area.right, y}, cell);
        }
    }
    // Long texts are not cut off at the item area, so the strip to its right is cleared after the
    // rows. The frame comes last, since both the rows and this fill can cover it.
    gpi_fill_rect(ps, Rect{area.right, client.bottom, client.right, client.top},
                  system_colour(SysColour::WindowBackground));
    gpi_frame_rect(ps, client, system_colour(SysColour::FrameBorder));
    end_paint(ps);
}

// ---- the keyboard and the mouse -------------------------------------------------------------

int32_t first_letter_match(const ListData& d, uint8_t c) {
    int32_t n = count_of(d);
    uint8_t want = cp850_fold(c);
    for (int32_t step = 1; step <= n; ++step) {
        // Begins after the selected item, wraps round and comes to the selected item last: with 5
        // items and 3 selected the order is 4, 0, 1, 2, 3. Typing a letter again thus steps
        // through the items that begin with it. With nothing selected the search begins at 0.
        int32_t i = ((d.selected < 0 ? -1 : d.selected) + step) % n;
        if (i < 0) i += n;
        std::string_view t = d.items[static_cast<size_t>(i)];
        if (!t.empty() && cp850_fold(static_cast<uint8_t>(t[0])) == want) return i;
    }
    return -1;
}

// Where a movement key takes the selection; -2 for a key the list does not use.
int32_t key_target(Hwnd window, const ListData& d, uint16_t vkey) {
    int32_t last = count_of(d) - 1;
    int32_t from = d.selected;
    // A page is one row less than is shown, so that one item stays in view as a landmark: with 4
    // rows, Page Down from item 2 goes to item 5. It is at least 1, or a list one row high would
    // not move.
    int32_t page = full_rows(window) > 1 ? full_rows(window) - 1 : 1;
    switch (vkey) {
    case VK_UP: return from < 0 ? d.top : std::max(0, from - 1);
    case VK_DOWN: return from < 0 ? d.top : std::min(last, from + 1);
    case VK_PAGEUP: return std::max(0, (from < 0 ? d.top : from) - page);
    case VK_PAGEDOWN: return std::min(last, (from < 0 ? d.top : from) + page);
    case VK_HOME: return 0;
    case VK_END: return last;
    default: return -2;
    }
}

Result key(Hwnd window, MsgId msg, Param p1, Param p2) {
    ListData* d = list_data(window);
    KeyInput k = key_input(p1, p2);
    if (!d || k.up()) return pass_to_owner(window, msg, p1, p2);
    if (k.virtual_key() && (k.vkey == VK_NEWLINE || k.vkey == VK_ENTER)) {
        notify_owner(window, kListEnter);
        return 1;
    }
    if (k.virtual_key()) {
        int32_t to = key_target(window, *d, k.vkey);
        if (to != -2) {
            // In an empty list the movement keys are still used up, and the target, which may be
            // -1 or 0, is not applied.
            if (count_of(*d) > 0) select(window, d, to, false);
            return 1;
        }
    }
    // A space does not count as a letter and goes to the owner. A letter no item begins with is
    // used up without effect, but in an empty list it goes to the owner too.
    bool letter = k.has_char() && k.character > ' ' && !(k.flags & (kKeyCtrl | kKeyAlt));
    if (letter && count_of(*d) > 0) {
        int32_t to = first_letter_match(*d, k.character);
        if (to >= 0) select(window, d, to, false);
        return 1;
    }
    return pass_to_owner(window, msg, p1, p2);
}

// The owner hears of the focus and of the selection and may destroy the list meanwhile, so the
// record is looked up again after each.
void mouse_down(Hwnd window, Param p1) {
    if (!is_enabled(window)) return;
    if (focus_window() != window) set_focus(window);
    ListData* d = list_data(window);
    if (!d) return;
    int32_t index = item_at(window, *d, mouse_point(p1), false);
    if (index >= 0) select(window, d, index, false);
    d = list_data(window);
    if (!d) return;
    // Tracking begins even when the click hit no item, so the button can be pressed below the last
    // item and dragged up onto one.
    d->tracking = true;
    set_capture(window);
}

void mouse_move(Hwnd window, ListData* d, Param p1) {
    if (!d->tracking || count_of(*d) == 0) return;
    // Clamping gives the item one beyond the rows when the mouse is above or below them, and
    // select then scrolls it into view. Each move message out there therefore takes the list one
    // item further.
    int32_t index = item_at(window, *d, mouse_point(p1), true);
    if (index >= 0) select(window, d, index, false);
}

void mouse_up(Hwnd window, ListData* d) {
    if (!d->tracking) return;
    d->tracking = false;
    if (capture_window() == window) set_capture(kNoWindow);
}

void double_click(Hwnd window, ListData* d, Param p1) {
    if (!is_enabled(window)) return;
    int32_t index = item_at(window, *d, mouse_point(p1), false);
    // A double click below the last item is not an Enter, so the owner is not told.
    if (index < 0) return;
    select(window, d, index, false);
    notify_owner(window, kListEnter);
}

void scrolled(Hwnd window, ListData* d, Param p2) {
    int32_t page = full_rows(window) > 1 ? full_rows(window) - 1 : 1;
    int32_t top = d->top;
    switch (param_high(p2)) {
    case SB_LINEUP: top -= 1; break;
    case SB_LINEDOWN: top += 1; break;
    case SB_PAGEUP: top -= page; break;
    case SB_PAGEDOWN: top += page; break;
    case SB_SLIDERTRACK:
    case SB_SLIDERPOSITION:
        // The position is on the bar's scale, which update_bar set from the same max_top, and is
        // turned back into an item index.
        top = top_of_bar_pos(static_cast<int16_t>(param_low(p2)), max_top(window, *d));
        break;
    default: return;
    }
    // Scrolling against either end leaves top unchanged after the clamp, and the owner is not told
    // then.
    int32_t before = d->top;
    set_top(window, d, top);
    if (d->top != before) notify_owner(window, kListScroll);
}

void focus_changed(Hwnd window, ListData* d, bool gained) {
    d->focused = gained;
    if (!gained) d->tracking = false;
    invalidate(window, nullptr, false);
    notify_owner(window, gained ? kListSetFocus : kListKillFocus);
}

// ---- the list's contents --------------------------------------------------------------------

Result insert_item(Hwnd window, ListData* d, Param where, const char* text) {
    if (count_of(*d) >= kListMaxItems) return kListError;
    if (!text) text = "";
    int32_t at = count_of(*d);
    if (where == kListSortAscending) at = static_cast<int32_t>(d->items.sorted_place(text));
    else if (where >= 0 && where < at) at = static_cast<int32_t>(where);
    d->items.insert(static_cast<size_t>(at), text);
    // Keeps the same item selected, not the same index: with 3 selected, an insertion at 3 moves
    // the selection to 4. With nothing selected, -1 is below any place and stays.
    if (d->selected >= at) ++d->selected;
    changed(window, d);
    return at;
}

Result delete_item(Hwnd window, ListData* d, Param index) {
    if (index < 0 || index >= count_of(*d)) return kListError;
    int32_t i = static_cast<int32_t>(index);
    d->items.erase(static_cast<size_t>(i));
    // Deleting the selected item leaves nothing selected, and the owner gets no kListSelect for
    // it.
    if (d->selected == i) d->selected = -1;
    else if (d->selected > i) --d->selected;
    // One item fewer can lower max_top; without the clamp an empty row would stay at the bottom.
    d->top = std::clamp(d->top, 0, max_top(window, *d));
    changed(window, d);
    return count_of(*d);
}

void delete_all(Hwnd window, ListData* d) {
    d->items.clear();
    d->selected = -1;
    d->top = 0;
    changed(window, d);
}

Result select_item(Hwnd window, ListData* d, Param index, bool on) {
    if (index == kListNone) {
        if (d->selected >= 0) select(window, d, -1, false);
        return 1;
    }
    if (index < 0 || index >= count_of(*d)) return 0;
    int32_t i = static_cast<int32_t>(index);
    // Selecting by message notifies the owner even when the item was selected already, unlike the
    // keys and the mouse. Deselecting an item that is not selected changes nothing and still
    // returns 1.
    if (on) select(window, d, i, true);
    else if (d->selected == i) select(window, d, -1, false);
    return 1;
}

Result item_text(const ListData& d, Param index, char* out, size_t size) {
    if (!out || size == 0) return 0;
    if (index < 0 || index >= count_of(d)) {
        // A bad index leaves an empty string, so the caller's buffer can be read whatever the
        // result.
        out[0] = 0;
        return 0;
    }
    // An item's text is followed by a NUL.
    return static_cast<Result>(copy_text(out, size, d.items[static_cast<size_t>(index)].data()));
}

Result item_text_at(const ListData& d, Param index, const ListItemBuffer* buffer) {
    return buffer ? item_text(d, index, buffer->text, buffer->size) : 0;
}

bool matches(std::string_view item, const char* text, uint16_t flags) {
    // Measuring one character past the item's length is enough to tell that the text is longer.
    size_t n = text_length(text, item.size() + 1);
    bool prefix = (flags & kListSearchPrefix) != 0;
    // With kListSearchPrefix the text has to begin the item, so AB finds ABC; without it the
    // lengths must be equal. An empty text is a prefix of every item.
    if (prefix ? n > item.size() : n != item.size()) return false;
    for (size_t i = 0; i < n; ++i) {
        uint8_t a = static_cast<uint8_t>(item[i]), b = static_cast<uint8_t>(text[i]);
        if (flags & kListSearchIgnoreCase) {
            a = cp850_fold(a);
            b = cp850_fold(b);
        }
        if (a != b) return false;
    }
    return true;
}

Result search(const ListData& d, Param p1, const char* text) {
    if (!text) return kListNone;
    uint16_t flags = param_low(p1);
    int32_t start = half_index(param_high(p1));
    // The search includes the start item and does not wrap round. A start of 0xFFFF means from the
    // first item.
    for (int32_t i = start < 0 ? 0 : start; i < count_of(d); ++i) {
        if (matches(d.items[static_cast<size_t>(i)], text, flags)) return i;
    }
    return kListNone;
}

void set_redraw(Hwnd window, ListData* d, bool on) {
    if (d->redraw == on) return;
    d->redraw = on;
    if (on) {
        d->top = std::clamp(d->top, 0, max_top(window, *d));
        changed(window, d);
    }
}

// ---- life -----------------------------------------------------------------------------------

Result create_list(Hwnd window) {
    auto* d = new (std::nothrow) ListData;
    if (!d) return 1;
    // Attached before the scroll bar is made, so that messages arriving during create_window find
    // a record. Its bar is still kNoWindow then, and place_bar and update_bar do nothing.
    set_window_data(window, d);
    d->bar = create_window(window, kScrollBarClass, "", kStyleVisible | kScrollVertical, 0, 0, 0,
                           0, window, kFidVertScroll);
    place_bar(window, d);
    update_bar(window, d);
    return 0;
}

void destroy_list(Hwnd window) {
    delete list_data(window);
    set_window_data(window, nullptr);
}

Result list_message(Hwnd window, ListData* d, MsgId msg, Param p1, Param p2) {
    switch (msg) {
    case Msg::Paint: paint_list(window); return 0;
    case Msg::Char: return key(window, msg, p1, p2);
    case Msg::SetFocus: focus_changed(window, d, p2 != 0); return 0;
    case Msg::Button1Down: mouse_down(window, p1); return 1;
    case Msg::Button1DblClk: double_click(window, d, p1); return 1;
    case Msg::MouseMove: mouse_move(window, d, p1); return 1;
    case Msg::Button1Up: mouse_up(window, d); return 1;
    case Msg::CaptureLost: d->tracking = false; return 0;
    case Msg::VScroll: scrolled(window, d, p2); return 0;
    case Msg::Size:
        place_bar(window, d);
        // A taller window shows more rows and lowers max_top: 10 items going from 4 rows to 6 take
        // a top of 6 back to 4. This has to precede changed, which sends top to the bar.
        d->top = std::clamp(d->top, 0, max_top(window, *d));
        changed(window, d);
        return 0;
    case Msg::Enable: invalidate(window, nullptr, true); return 0;
    case Msg::QueryDialogCode: return kDlgWantsArrows;
    case ListMsg::InsertItem: return insert_item(window, d, p1, param_ptr<const char>(p2));
    case ListMsg::DeleteAll: delete_all(window, d); return 1;
    case ListMsg::DeleteItem: return delete_item(window, d, p1);
    case ListMsg::SelectItem: return select_item(window, d, p1, p2 != 0);
    case ListMsg::QuerySelection: return d->selected;
    case ListMsg::QueryItemText:
        return item_text(*d, half_index(param_low(p1)), param_ptr<char>(p2), param_high(p1));
    // Takes the index as a whole parameter and the buffer size from the structure, whereas
    // QueryItemText packs both into 16-bit halves and cannot name items from 65535 on.
    case ListMsg::QueryItemTextAt:
        return item_text_at(*d, p1, param_ptr<const ListItemBuffer>(p2));
    case ListMsg::QueryItemTextLength:
        return p1 >= 0 && p1 < count_of(*d)
                   ? static_cast<Result>(d->items[static_cast<size_t>(p1)].size())
                   : 0;
    case ListMsg::QueryItemCount: return count_of(*d);
    case ListMsg::SearchString: return search(*d, p1, param_ptr<const char>(p2));
    case ListMsg::SetRedraw: set_redraw(window, d, p1 != 0); return 1;
    case ListMsg::SetTopIndex:
        // Clamped while still a Param; narrowing first could turn a huge value into a small index.
        // set_top then clamps to the real range.
        set_top(window, d, static_cast<int32_t>(std::clamp<Param>(p1, 0, kListMaxItems)));
        return 1;
    case ListMsg::QueryTopIndex: return d->top;
    default: return default_window_proc(window, msg, p1, p2);
    }
}

}  // namespace

Result list_box_proc(Hwnd window, MsgId msg, Param p1, Param p2) {
    if (msg == Msg::Create) return create_list(window);
    if (msg == Msg::Destroy) {
        destroy_list(window);
        return 0;
    }
    ListData* d = list_data(window);
    if (!d) return default_window_proc(window, msg, p1, p2);
    return list_message(window, d, msg, p1, p2);
}

// Adds to a JSON object the caller has open, after at least one member, as the leading comma
// shows.
void list_box_dump(Hwnd window, std::string& out) {
    const ListData* d = list_data(window);
    if (!d) return;
    out += ",\"items\":[";
    for (size_t i = 0; i < d->items.size(); ++i) {
        if (i > 0) out += ',';
        append_json_text(out, d->items[i]);
    }
    out += "],\"selected\":";
    out += std::to_string(d->selected);
}

int32_t list_insert_item(Hwnd list, Param index, const char* text) {
    // The const_cast is only to fit ptr_param; insert_item reads the text as const and does not
    // write to it.
    return static_cast<int32_t>(
        send(list, ListMsg::InsertItem, index, ptr_param(const_cast<char*>(text))));
}
int32_t list_selection(Hwnd list) {
    if (!is_window(list)) return -1;
    return static_cast<int32_t>(send(list, ListMsg::QuerySelection));
}
int32_t list_item_count(Hwnd list) {
    return static_cast<int32_t>(send(list, ListMsg::QueryItemCount));
}
size_t list_item_text(Hwnd list, int32_t index, char* out, size_t size) {
    if (!out || size == 0) return 0;
    // Emptied first, so that the buffer holds a string even if the window gives no answer to the
    // message.
    out[0] = 0;
    ListItemBuffer buffer{out, size};
    return static_cast<size_t>(send(list, ListMsg::QueryItemTextAt, index, ptr_param(&buffer)));
}

}  // namespace pm
