// An open pull-down: a window on top of the desktop that shows the items of one bar item. The
// menu window that opened it (its owner) keeps the items and the highlight and takes the input;
// the pull-down only lays the items out and paints them.
#include "platform/frame/frame_internal.h"
#include "platform/gpi/gpi.h"
#include "platform/window/internal.h"

namespace pm {

namespace {

constexpr int32_t kCheckColumn = 16;    // room for the check mark left of the labels
constexpr int32_t kRightPad = 10;       // space right of the longest text
constexpr int32_t kKeyGap = 18;         // space between the labels and the key column
constexpr int32_t kSeparatorHeight = 7;

int32_t item_height(TextCell cell) {
    return cell.ascent + cell.descent + 4;
}

const MenuItem* shown_bar_item(Hwnd pulldown, MenuData** data) {
    Hwnd menu = owner_of(pulldown);
    MenuData* d = menu_data(menu);
    *data = d;
    if (d == nullptr || d->selected < 0 || d->selected >= static_cast<int>(d->items.size()))
        return nullptr;
    return &d->items[static_cast<size_t>(d->selected)];
}

// A tick: a short stroke down to the right, then a long one up, two pixels thick.
void draw_check_mark(Ps ps, const Rect& row, Rgb colour) {
    const int32_t mid = row.bottom + row.height() / 2;
    const int32_t x0 = row.left + 3;
    for (int32_t i = 0; i < 4; ++i)   // down stroke
        gpi_fill_rect(ps, Rect::from_size(x0 + i, mid - i, 2, 2), colour);
    for (int32_t i = 0; i < 6; ++i)   // up stroke
        gpi_fill_rect(ps, Rect::from_size(x0 + 4 + i, mid - 3 + i + 1, 2, 2), colour);
}

void paint_item(Ps ps, const MenuItem& item, bool highlighted, TextCell cell, int32_t width) {
    const Rect& r = item.rect;
    if (item.style & kMenuSeparator) {
        int32_t y = r.bottom + r.height() / 2;
        gpi_line(ps, Point{r.left + 2, y}, Point{r.right - 3, y},
                 system_colour(SysColour::ButtonDark));
        return;
    }
    const bool disabled = (item.attr & kMenuDisabled) != 0;
    if (highlighted) gpi_fill_rect(ps, r, system_colour(SysColour::MenuHighlight));
    Rgb colour = system_colour(SysColour::MenuText);
    if (highlighted) colour = system_colour(SysColour::MenuHighlightText);
    if (disabled) colour = system_colour(SysColour::MenuDisabledText);
    if (item.attr & kMenuChecked) draw_check_mark(ps, r, colour);
    ItemText t;
    split_item_text(item.text, &t);
    const int32_t baseline = r.bottom + 2 + cell.descent;
    draw_item_label(ps, Point{r.left + kCheckColumn, baseline}, t, colour);
    if (t.key[0] != '\0') {
        int32_t n = static_cast<int32_t>(text_length_of(t.key));
        int32_t kw = gpi_text_width(ps, n, t.key);
        gpi_set_colour(ps, colour);
        gpi_char_string_at(ps, Point{width - 1 - kRightPad - kw, baseline}, n, t.key);
    }
}

void paint_pulldown(Hwnd pulldown) {
    Rect update;
    Ps ps = begin_paint(pulldown, &update);
    if (ps == nullptr) return;
    gpi_set_rgb_mode(ps);
    Rect all = client_rect(pulldown);
    gpi_fill_rect(ps, all, system_colour(SysColour::Menu));
    gpi_frame_rect(ps, all, system_colour(SysColour::FrameBorder));
    MenuData* d = nullptr;
    const MenuItem* bar = shown_bar_item(pulldown, &d);
    if (bar != nullptr) {
        TextCell cell = default_font_cell(ps);
        for (size_t k = 0; k < bar->items.size(); ++k)
            paint_item(ps, bar->items[k], d->pull_selected == static_cast<int>(k), cell,
                       all.width());
    }
    end_paint(ps);
}

}  // namespace

Result pulldown_proc(Hwnd window, MsgId msg, Param p1, Param p2) {
    switch (msg) {
    case Msg::Paint: paint_pulldown(window); return 0;
    // The menu window holds the capture; a click that reaches the pull-down anyway goes there.
    case Msg::Button1Down: case Msg::Button1Up: case Msg::MouseMove: case Msg::Button1DblClk: {
        Hwnd menu = owner_of(window);
        if (menu_data(menu) == nullptr) return 0;
        Point p{static_cast<int16_t>(param_low(p1)), static_cast<int16_t>(param_high(p1))};
        Point m = map_point(window, menu, p);
        return send(menu, msg, make_param(static_cast<uint16_t>(m.x), static_cast<uint16_t>(m.y)),
                    p2);
    }
    default: return default_window_proc(window, msg, p1, p2);
    }
}

void pulldown_layout(Hwnd menu, MenuItem& bar, int32_t* width, int32_t* height) {
    Ps ps = get_ps(menu);
    TextCell cell = default_font_cell(ps);
    int32_t label_w = 0, key_w = 0, total_h = 2;
    for (MenuItem& item : bar.items) {
        ItemText t;
        split_item_text(item.text, &t);
        int32_t lw = gpi_text_width(ps, static_cast<int32_t>(text_length_of(t.label)), t.label);
        int32_t kw = gpi_text_width(ps, static_cast<int32_t>(text_length_of(t.key)), t.key);
        if (lw > label_w) label_w = lw;
        if (kw > key_w) key_w = kw;
        total_h += (item.style & kMenuSeparator) ? kSeparatorHeight : item_height(cell);
    }
    release_ps(ps);
    int32_t w = 2 + kCheckColumn + label_w + (key_w > 0 ? kKeyGap + key_w : 0) + kRightPad;
    if (w < 60) w = 60;
    int32_t top = total_h - 1;
    for (MenuItem& item : bar.items) {
        int32_t h = (item.style & kMenuSeparator) ? kSeparatorHeight : item_height(cell);
        item.rect = Rect{1, top - h, w - 1, top};
        top -= h;
    }
    *width = w;
    *height = total_h;
}

int pulldown_item_at(const MenuItem& bar, Point p) {
    for (size_t k = 0; k < bar.items.size(); ++k) {
        const MenuItem& item = bar.items[k];
        if (!(item.style & kMenuSeparator) && item.rect.contains(p)) return static_cast<int>(k);
    }
    return -1;
}

}  // namespace pm
