// The menu window's own picture: the bar's items laid out in lines and drawn (titles with their
// mnemonics underlined, the help item as a button at the right end), the system-menu button, and
// a minimised frame's icon with its title.
#include "platform/base/text.h"
#include "platform/controls/control_draw.h"
#include "platform/frame/frame_internal.h"
#include "platform/gpi/gpi.h"

namespace pm {

namespace {

constexpr int32_t kBarItemPad = 7;    // space left and right of a bar title
constexpr int32_t kBarHelpGap = 3;    // the help button's distance from the bar's edges

int32_t label_width(Ps ps, const char* text) {
    ItemText t;
    split_item_text(text, &t);
    return gpi_text_width(ps, static_cast<int32_t>(text_length_of(t.label)), t.label);
}

// Places the bar's items in lines across `width`, the first line at the top; an item that does
// not fit on a line starts the next one, and the help item stands at the right end of the last
// line. Returns the number of lines.
int flow_bar(Ps ps, std::vector<MenuItem>& items, int32_t width, int32_t top) {
    const int32_t line_h = menu_bar_height();
    const int32_t left = 2, right = width - 2;
    int line = 0;
    int32_t x = left;
    auto line_rect = [&](int l, int32_t from, int32_t to) {
        return Rect{from, top - (l + 1) * line_h + 1, to, top - l * line_h};
    };
    for (MenuItem& item : items) {
        if (item.style & kMenuHelp) continue;
        int32_t w = label_width(ps, item.text) + 2 * kBarItemPad;
        if (x > left && x + w > right) {
            ++line;
            x = left;
        }
        item.rect = line_rect(line, x, x + w);
        x += w;
    }
    for (MenuItem& item : items) {
        if (!(item.style & kMenuHelp)) continue;
        int32_t w = label_width(ps, item.text) + 2 * kBarItemPad;
        int32_t end = width - kBarHelpGap;
        if (x > left && x + kBarHelpGap > end - w) {
            ++line;
            x = left;
        }
        Rect r = line_rect(line, end - w, end);
        item.rect = Rect{r.left, r.bottom + 1, r.right, r.top - 2};
        x = end;
    }
    return line + 1;
}

void paint_bar_item(Ps ps, const MenuItem& item, bool highlighted, TextCell cell) {
    ItemText t;
    split_item_text(item.text, &t);
    const bool disabled = (item.attr & kMenuDisabled) != 0;
    Rgb colour = disabled ? system_colour(SysColour::MenuDisabledText)
                          : system_colour(SysColour::MenuText);
    if (item.style & kMenuHelp) {
        draw_bevel(ps, item.rect, highlighted);
        if (!disabled) colour = system_colour(SysColour::ButtonText);
    } else if (highlighted) {
        gpi_fill_rect(ps, item.rect, system_colour(SysColour::MenuHighlight));
        if (!disabled) colour = system_colour(SysColour::MenuHighlightText);
    }
    int32_t text_h = cell.ascent + cell.descent;
    int32_t baseline = item.rect.bottom + (item.rect.height() - text_h) / 2 + cell.descent;
    int32_t w = gpi_text_width(ps, static_cast<int32_t>(text_length_of(t.label)), t.label);
    int32_t x = item.rect.left + (item.rect.width() - w) / 2;
    draw_item_label(ps, Point{x, baseline}, t, colour);
}

// While the system menu is in use the button is pressed and shows the selection colours as a
// menu bar's selected title does, with its pull-down open or not: a selection the keys act on
// is never invisible.
void paint_system_button(Ps ps, const Rect& r, bool in_use) {
    draw_bevel(ps, r, in_use);
    if (in_use && r.width() > 2 && r.height() > 2) {
        gpi_fill_rect(ps, Rect{r.left + 1, r.bottom + 1, r.right - 1, r.top - 1},
                      system_colour(SysColour::MenuHighlight));
    }
    // The system menu's mark: a short bar across the middle.
    int32_t w = r.width() / 2;
    int32_t h = r.height() / 6 > 2 ? r.height() / 6 : 2;
    int32_t x = r.left + (r.width() - w) / 2;
    int32_t y = r.bottom + (r.height() - h) / 2;
    gpi_fill_rect(ps, Rect{x, y, x + w, y + h},
                  system_colour(in_use ? SysColour::MenuHighlightText : SysColour::ButtonText));
}

// A title wider than the icon's place is cut at a character and ends in "...".
size_t fit_title(Ps ps, char* text, size_t size, size_t n, int32_t room) {
    if (gpi_text_width(ps, static_cast<int32_t>(n), text) <= room) return n;
    const int32_t dots = gpi_text_width(ps, 3, "...");
    while (n > 0 && gpi_text_width(ps, static_cast<int32_t>(n), text) + dots > room) --n;
    text[n] = '\0';
    return append_text(text, size, "...");
}

void paint_icon(Hwnd menu, Ps ps, const Rect& r, bool open, TextCell cell) {
    gpi_fill_rect(ps, r, system_colour(SysColour::Desktop));
    Hwnd frame = owner_of(menu);
    FrameData* f = frame_data(frame);
    const int32_t size = system_value(SysValue::IconSize);
    const Icon* icon = f != nullptr ? f->icon : nullptr;
    Point corner{r.left + (r.width() - size) / 2, r.top - size - 2};
    if (icon != nullptr) {
        gpi_draw_icon(ps, corner, icon);
    } else {
        // A plain window picture stands in for a program without an icon.
        Rect outer = Rect::from_size(corner.x + 2, corner.y + 4, size - 4, size - 8);
        gpi_fill_rect(ps, outer, system_colour(SysColour::WindowBackground));
        gpi_frame_rect(ps, outer, system_colour(SysColour::FrameBorder));
        Rect title{outer.left + 1, outer.top - 6, outer.right - 1, outer.top - 1};
        gpi_fill_rect(ps, title, system_colour(SysColour::ActiveTitle));
    }
    char text[128];
    size_t n = frame_title(frame, text, sizeof text);
    n = fit_title(ps, text, sizeof text, n, r.width() - 4);
    int32_t w = gpi_text_width(ps, static_cast<int32_t>(n), text);
    int32_t x = r.left + (r.width() - w) / 2;
    if (x < r.left + 1) x = r.left + 1;
    int32_t text_h = cell.ascent + cell.descent;
    Rect band{r.left, r.bottom, r.right, r.bottom + text_h + 2};
    Rgb back = open ? system_colour(SysColour::MenuHighlight) : system_colour(SysColour::Desktop);
    gpi_fill_rect(ps, band, back);
    gpi_set_colour(ps, open ? system_colour(SysColour::MenuHighlightText)
                            : system_colour(SysColour::ActiveTitleText));
    gpi_char_string_at(ps, Point{x, r.bottom + 1 + cell.descent}, static_cast<int32_t>(n), text);
}

}  // namespace

void menu_layout_bar(Hwnd menu, MenuData* d) {
    Rect client = client_rect(menu);
    if (d->kind != MenuKind::Bar) {
        for (MenuItem& item : d->items) item.rect = client;
        d->laid_out = true;
        return;
    }
    Ps ps = get_ps(menu);
    if (ps == nullptr) return;
    flow_bar(ps, d->items, client.width(), client.top);
    release_ps(ps);
    d->laid_out = true;
}

int menu_bar_item_at(Hwnd menu, MenuData* d, Point p) {
    if (!d->laid_out) menu_layout_bar(menu, d);
    for (size_t i = 0; i < d->items.size(); ++i) {
        const MenuItem& item = d->items[i];
        if (menu_item_selectable(item) && item.rect.contains(p)) return static_cast<int>(i);
    }
    return -1;
}

void menu_paint(Hwnd menu, MenuData* d) {
    Rect update;
    Ps ps = begin_paint(menu, &update);
    if (ps == nullptr) return;
    gpi_set_rgb_mode(ps);
    if (!d->laid_out) menu_layout_bar(menu, d);
    Rect client = client_rect(menu);
    TextCell cell = default_font_cell(ps);
    const bool in_use = d->mode != MenuMode::Idle;
    switch (d->kind) {
    case MenuKind::System:
        paint_system_button(ps, client, in_use);
        break;
    case MenuKind::Icon:
        paint_icon(menu, ps, client, in_use, cell);
        break;
    case MenuKind::Bar:
        gpi_fill_rect(ps, client, system_colour(SysColour::Menu));
        gpi_line(ps, Point{client.left, client.bottom}, Point{client.right - 1, client.bottom},
                 system_colour(SysColour::FrameBorder));
        for (size_t i = 0; i < d->items.size(); ++i) {
            const MenuItem& item = d->items[i];
            if (!menu_item_selectable(item)) continue;
            paint_bar_item(ps, item, in_use && d->selected == static_cast<int>(i), cell);
        }
        break;
    }
    end_paint(ps);
}

int menu_bar_lines(Hwnd menu, int32_t width) {
    MenuData* d = menu_data(menu);
    if (d == nullptr || d->kind != MenuKind::Bar || d->items.empty()) return 1;
    Ps ps = get_ps(menu);
    if (ps == nullptr) return 1;
    std::vector<MenuItem> trial = d->items;
    int lines = flow_bar(ps, trial, width, 0);
    release_ps(ps);
    return lines;
}

}  // namespace pm
