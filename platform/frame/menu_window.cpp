// The menu window: the menu bar, the system-menu button and a minimised frame's icon share it.
// It holds the items and the state of use; while a pull-down is open or the bar is used from the
// keyboard it has the mouse capture and the key hook hands it the keys, so the open menu is a
// state of this window rather than a loop of its own.
#include <new>

#include "platform/base/cp850.h"
#include "platform/base/text.h"
#include "platform/frame/frame_internal.h"
#include "platform/gpi/gpi.h"
#include "platform/window/internal.h"

namespace pm {

namespace {

constexpr int32_t kBarItemPad = 7;    // space left and right of a bar title
constexpr int32_t kBarHelpGap = 3;    // the help button's distance from the bar's edges

Hwnd g_active_menu = kNoWindow;       // the one menu in use, if any

bool selectable(const MenuItem& item) {
    return !(item.style & kMenuSeparator);
}
bool choosable(const MenuItem& item) {
    return selectable(item) && !(item.attr & kMenuDisabled);
}
bool has_pulldown(const MenuItem& item) {
    return (item.style & kMenuSubmenu) != 0;
}

void invalidate_menu(Hwnd menu, MenuData* d) {
    invalidate(menu, nullptr, false);
    if (d->pulldown != kNoWindow) invalidate(d->pulldown, nullptr, false);
}

// ---- layout of the bar ----------------------------------------------------------------------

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

void layout_bar(Hwnd menu, MenuData* d) {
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

int bar_item_at(Hwnd menu, MenuData* d, Point p) {
    if (!d->laid_out) layout_bar(menu, d);
    for (size_t i = 0; i < d->items.size(); ++i) {
        const MenuItem& item = d->items[i];
        if (selectable(item) && item.rect.contains(p)) return static_cast<int>(i);
    }
    return -1;
}

// ---- painting -------------------------------------------------------------------------------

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

void paint_system_button(Ps ps, const Rect& r, bool open) {
    draw_bevel(ps, r, open);
    // The system menu's mark: a short bar across the middle.
    int32_t w = r.width() / 2;
    int32_t h = r.height() / 6 > 2 ? r.height() / 6 : 2;
    int32_t x = r.left + (r.width() - w) / 2;
    int32_t y = r.bottom + (r.height() - h) / 2;
    gpi_fill_rect(ps, Rect{x, y, x + w, y + h}, system_colour(SysColour::ButtonText));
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

void paint_menu(Hwnd menu, MenuData* d) {
    Rect update;
    Ps ps = begin_paint(menu, &update);
    if (ps == nullptr) return;
    gpi_set_rgb_mode(ps);
    if (!d->laid_out) layout_bar(menu, d);
    Rect client = client_rect(menu);
    TextCell cell = default_font_cell(ps);
    const bool in_use = d->mode != MenuMode::Idle;
    switch (d->kind) {
    case MenuKind::System:
        paint_system_button(ps, client, d->mode == MenuMode::Open);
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
            if (!selectable(item)) continue;
            paint_bar_item(ps, item, in_use && d->selected == static_cast<int>(i), cell);
        }
        break;
    }
    end_paint(ps);
}

// ---- opening and closing --------------------------------------------------------------------

int first_selectable(const MenuItem& bar) {
    for (size_t i = 0; i < bar.items.size(); ++i) {
        if (selectable(bar.items[i])) return static_cast<int>(i);
    }
    return -1;
}

Hwnd notify_target(Hwnd menu) {
    Hwnd owner = owner_of(menu);
    return owner != kNoWindow ? owner : parent_of(menu);
}

void take_input(Hwnd menu) {
    if (capture_window() != menu) set_capture(menu);
    g_active_menu = menu;
}

void close_pulldown(MenuData* d) {
    if (d->pulldown == kNoWindow) return;
    Hwnd p = d->pulldown;
    d->pulldown = kNoWindow;
    destroy_window(p);
}

Rect pulldown_place(Hwnd menu, MenuData* d, const MenuItem& bar, int32_t w, int32_t h) {
    Point ll = map_point(menu, kDesktop, Point{bar.rect.left, bar.rect.bottom});
    Point ur = map_point(menu, kDesktop, Point{bar.rect.right, bar.rect.top});
    const int32_t sw = system_value(SysValue::ScreenWidth);
    const int32_t sh = system_value(SysValue::ScreenHeight);
    int32_t x = ll.x;
    int32_t y = ll.y - h;   // below the item
    if (d->kind == MenuKind::Icon || y < 0) y = ur.y;   // above it
    if (y + h > sh) y = sh - h;
    if (y < 0) y = 0;
    if (x + w > sw) x = sw - w;
    if (x < 0) x = 0;
    return Rect::from_size(x, y, w, h);
}

void open_pulldown(Hwnd menu, MenuData* d, int index, bool by_keyboard) {
    close_pulldown(d);
    d->selected = index;
    d->pull_selected = -1;
    take_input(menu);
    MenuItem& bar = d->items[static_cast<size_t>(index)];
    if (!has_pulldown(bar)) {
        d->mode = MenuMode::Bar;
        invalidate_menu(menu, d);
        return;
    }
    d->mode = MenuMode::Open;
    // The owner may still change the attributes of the items about to be shown.
    send(notify_target(menu), Msg::InitMenu, make_param(bar.id, 0), 0);
    d = menu_data(menu);
    if (d == nullptr || d->mode != MenuMode::Open) return;
    MenuItem& shown = d->items[static_cast<size_t>(index)];
    if (by_keyboard) d->pull_selected = first_selectable(shown);
    int32_t w = 0, h = 0;
    pulldown_layout(menu, shown, &w, &h);
    Rect place = pulldown_place(menu, d, shown, w, h);
    d->pulldown = create_window(kDesktop, kPullDownClass, "", kStyleVisible | kStyleSyncPaint,
                                place.left, place.bottom, w, h, menu, 0);
    if (d->pulldown != kNoWindow)
        set_window_pos(d->pulldown, kBehindTop, 0, 0, 0, 0, kPosZOrder);
    invalidate(menu, nullptr, false);
}

// Pull-downs inside pull-downs are not opened: such an item is shown but cannot be chosen.
void choose(Hwnd menu, const MenuItem& item) {
    if (!choosable(item) || has_pulldown(item)) return;
    const uint16_t id = item.id;
    const bool help = (item.style & kMenuHelp) != 0;
    Hwnd target = notify_target(menu);
    menu_end(menu);
    const Param source = make_param(static_cast<uint16_t>(CommandSource::Menu), 0);
    post(target, help ? Msg::Help : Msg::Command, make_param(id, 0), source);
}

void set_pull_selected(Hwnd menu, MenuData* d, int k) {
    if (d->pull_selected == k) return;
    d->pull_selected = k;
    if (d->pulldown != kNoWindow) invalidate(d->pulldown, nullptr, false);
    if (k >= 0) {
        const MenuItem& item = d->items[static_cast<size_t>(d->selected)].items[static_cast<size_t>(k)];
        send(notify_target(menu), Msg::MenuSelect, make_param(item.id, 0), 0);
    }
}

// ---- the mouse ------------------------------------------------------------------------------

struct Hit {
    int bar = -1;          // bar item under the pointer
    int pull = -1;         // pull-down item under the pointer
    bool in_pulldown = false;
};

Hit hit_test(Hwnd menu, MenuData* d, Point p) {
    Hit hit;
    Point screen = map_point(menu, kDesktop, p);
    if (d->pulldown != kNoWindow && screen_rect(d->pulldown).contains(screen)) {
        hit.in_pulldown = true;
        Point local = map_point(kDesktop, d->pulldown, screen);
        hit.pull = pulldown_item_at(d->items[static_cast<size_t>(d->selected)], local);
        return hit;
    }
    if (client_rect(menu).contains(p) && is_visible(menu)) hit.bar = bar_item_at(menu, d, p);
    return hit;
}

Point mouse_point(Param p1) {
    return Point{static_cast<int16_t>(param_low(p1)), static_cast<int16_t>(param_high(p1))};
}

void on_button_down(Hwnd menu, MenuData* d, Point p) {
    Hit hit = hit_test(menu, d, p);
    if (hit.in_pulldown) {
        d->button_down = true;
        set_pull_selected(menu, d, hit.pull);
        return;
    }
    if (hit.bar < 0) {
        if (d->mode != MenuMode::Idle) menu_end(menu);
        return;
    }
    d->button_down = true;
    d->keyboard = false;
    if (d->mode == MenuMode::Open && d->selected == hit.bar) {
        set_pull_selected(menu, d, -1);
        return;
    }
    open_pulldown(menu, d, hit.bar, false);
}

void on_mouse_move(Hwnd menu, MenuData* d, Point p) {
    if (d->mode == MenuMode::Idle) {
        set_pointer(Pointer::Arrow);
        return;
    }
    Hit hit = hit_test(menu, d, p);
    if (hit.in_pulldown) {
        if (hit.pull >= 0 || d->button_down) set_pull_selected(menu, d, hit.pull);
        return;
    }
    if (hit.bar >= 0 && hit.bar != d->selected && (d->button_down || d->mode == MenuMode::Open)) {
        open_pulldown(menu, d, hit.bar, false);
        return;
    }
    if (d->button_down && hit.bar < 0) set_pull_selected(menu, d, -1);
}

void on_button_up(Hwnd menu, MenuData* d, Point p) {
    if (!d->button_down) return;
    d->button_down = false;
    Hit hit = hit_test(menu, d, p);
    if (hit.in_pulldown) {
        if (hit.pull >= 0) {
            MenuItem bar_copy = d->items[static_cast<size_t>(d->selected)];
            choose(menu, bar_copy.items[static_cast<size_t>(hit.pull)]);
        }
        return;
    }
    if (hit.bar >= 0) {
        MenuItem& item = d->items[static_cast<size_t>(hit.bar)];
        if (!has_pulldown(item)) {
            MenuItem copy = item;
            choose(menu, copy);
            if (menu_data(menu) != nullptr && menu_data(menu)->mode != MenuMode::Idle)
                menu_end(menu);   // a disabled bar item closes the menu without a command
        }
        return;
    }
    menu_end(menu);
}

void on_double_click(Hwnd menu, MenuData* d, Point p) {
    Hit hit = hit_test(menu, d, p);
    if (hit.bar >= 0 && (d->kind == MenuKind::System || d->kind == MenuKind::Icon)) {
        Hwnd target = notify_target(menu);
        menu_end(menu);
        uint16_t cmd = d->kind == MenuKind::Icon ? kSysCmdRestore : kSysCmdClose;
        post(target, Msg::Command, make_param(cmd, 0),
             make_param(static_cast<uint16_t>(CommandSource::Menu), 0));
        return;
    }
    on_button_down(menu, d, p);
}

// ---- the keyboard ---------------------------------------------------------------------------

int step_bar(const MenuData* d, int from, int step) {
    const int n = static_cast<int>(d->items.size());
    int i = from;
    for (int tries = 0; tries < n; ++tries) {
        i = (i + step + n) % n;
        if (selectable(d->items[static_cast<size_t>(i)])) return i;
    }
    return from;
}

int step_pull(const MenuItem& bar, int from, int step) {
    const int n = static_cast<int>(bar.items.size());
    if (n == 0) return -1;
    int i = from < 0 ? (step > 0 ? -1 : n) : from;
    for (int tries = 0; tries < n; ++tries) {
        i = ((i + step) % n + n) % n;
        if (selectable(bar.items[static_cast<size_t>(i)])) return i;
    }
    return from;
}

int find_mnemonic(const std::vector<MenuItem>& items, uint8_t folded) {
    int disabled_match = -1;
    for (size_t i = 0; i < items.size(); ++i) {
        const MenuItem& item = items[i];
        if (!selectable(item) || item_mnemonic(item.text) != folded) continue;
        if (choosable(item)) return static_cast<int>(i);
        if (disabled_match < 0) disabled_match = static_cast<int>(i);
    }
    return disabled_match;
}

void activate_bar_item(Hwnd menu, MenuData* d, int index) {
    MenuItem& item = d->items[static_cast<size_t>(index)];
    if (has_pulldown(item)) {
        open_pulldown(menu, d, index, true);
        return;
    }
    MenuItem copy = item;
    choose(menu, copy);
}

// The menu that Left and Right lead over to past the ends of this one: the system menu from the
// menu bar and back.
Hwnd neighbour_menu(Hwnd menu, const MenuData* d) {
    FrameData* f = frame_data(owner_of(menu));
    if (f == nullptr) return kNoWindow;
    if (d->kind == MenuKind::Bar) return f->sys_menu;
    if (d->kind == MenuKind::System) return f->menu;
    return kNoWindow;
}

void select_bar_item(Hwnd menu, MenuData* d, int index, bool open) {
    d->keyboard = true;
    if (open) {
        open_pulldown(menu, d, index, true);
        return;
    }
    d->mode = MenuMode::Bar;
    d->selected = index;
    d->pull_selected = -1;
    take_input(menu);
    invalidate_menu(menu, d);
}

// Left and Right walk along the titles; past either end they go over to the neighbour menu,
// so the system menu and the menu bar make one row. With a pull-down open the next one opens.
void move_across(Hwnd menu, MenuData* d, int step, bool open) {
    const int n = static_cast<int>(d->items.size());
    const int next = step_bar(d, d->selected, step);
    const bool past_end = step > 0 ? next <= d->selected : next >= d->selected;
    Hwnd other = neighbour_menu(menu, d);
    MenuData* o = menu_data(other);
    if (past_end && o != nullptr && !o->items.empty()) {
        const int m = static_cast<int>(o->items.size());
        const int index = step > 0 ? step_bar(o, m - 1, 1) : step_bar(o, 0, -1);
        menu_end(menu);
        if (selectable(o->items[static_cast<size_t>(index)])) select_bar_item(other, o, index, open);
        return;
    }
    if (next == d->selected || n == 0) return;
    select_bar_item(menu, d, next, open);
}

void key_in_bar(Hwnd menu, MenuData* d, uint16_t vkey, uint8_t ch) {
    switch (vkey) {
    case VK_ESC: case VK_F10: menu_end(menu); return;
    case VK_LEFT: move_across(menu, d, -1, false); return;
    case VK_RIGHT: move_across(menu, d, 1, false); return;
    case VK_DOWN: case VK_UP: case VK_ENTER: case VK_NEWLINE:
        if (d->selected >= 0) activate_bar_item(menu, d, d->selected);
        return;
    default: break;
    }
    if (ch == 0) return;
    int i = find_mnemonic(d->items, cp850_fold(ch));
    if (i >= 0) activate_bar_item(menu, d, i);
}

void key_in_pulldown(Hwnd menu, MenuData* d, uint16_t vkey, uint8_t ch) {
    MenuItem& bar = d->items[static_cast<size_t>(d->selected)];
    switch (vkey) {
    case VK_ESC:
        close_pulldown(d);
        d->mode = MenuMode::Bar;
        d->pull_selected = -1;
        d->keyboard = true;
        invalidate_menu(menu, d);
        return;
    case VK_F10: menu_end(menu); return;
    case VK_LEFT: move_across(menu, d, -1, true); return;
    case VK_RIGHT: move_across(menu, d, 1, true); return;
    case VK_DOWN: set_pull_selected(menu, d, step_pull(bar, d->pull_selected, 1)); return;
    case VK_UP: set_pull_selected(menu, d, step_pull(bar, d->pull_selected, -1)); return;
    case VK_ENTER: case VK_NEWLINE:
        if (d->pull_selected >= 0) {
            MenuItem copy = bar.items[static_cast<size_t>(d->pull_selected)];
            choose(menu, copy);
        }
        return;
    default: break;
    }
    if (ch == 0) return;
    int k = find_mnemonic(bar.items, cp850_fold(ch));
    if (k < 0) return;
    set_pull_selected(menu, d, k);
    MenuItem copy = bar.items[static_cast<size_t>(k)];
    choose(menu, copy);
}

// ---- attributes -----------------------------------------------------------------------------

Result on_set_attr(Hwnd menu, MenuData* d, Param p1, Param p2) {
    MenuItem* item = find_menu_item(d->items, param_low(p1), param_high(p1) != 0);
    if (item == nullptr) return 0;
    const uint16_t mask = param_low(p2);
    const uint16_t value = param_high(p2);
    const uint16_t before = item->attr;
    item->attr = static_cast<uint16_t>((item->attr & ~mask) | (value & mask));
    if (item->attr != before) invalidate_menu(menu, d);
    return 1;
}

Result on_query_attr(MenuData* d, Param p1, Param p2) {
    MenuItem* item = find_menu_item(d->items, param_low(p1), param_high(p1) != 0);
    if (item == nullptr) return 0;
    return item->attr & param_low(p2);
}

Result on_create(Hwnd menu, Param p1) {
    auto* data = new (std::nothrow) MenuData;
    if (data == nullptr) return 1;
    const auto* create = param_ptr<const MenuCreate>(p1);
    if (create != nullptr) {
        data->kind = create->kind;
        if (create->items != nullptr) data->items = *create->items;
        else if (create->menu != nullptr)
            build_menu_items(create->menu->items, create->menu->count, data->items, 0);
    }
    set_window_data(menu, data);
    return 0;
}

void on_destroy(Hwnd menu) {
    MenuData* d = menu_data(menu);
    if (d == nullptr) return;
    close_pulldown(d);
    if (g_active_menu == menu) g_active_menu = kNoWindow;
    if (capture_window() == menu) set_capture(kNoWindow);
    set_window_data(menu, nullptr);
    delete d;
}

Result menu_proc(Hwnd menu, MsgId msg, Param p1, Param p2) {
    MenuData* d = menu_data(menu);
    if (d == nullptr && msg != Msg::Create) return default_window_proc(menu, msg, p1, p2);
    switch (msg) {
    case Msg::Create: return on_create(menu, p1);
    case Msg::Destroy: on_destroy(menu); return 0;
    case Msg::Paint: paint_menu(menu, d); return 0;
    case Msg::Size: d->laid_out = false; invalidate(menu, nullptr, false); return 0;
    case Msg::Button1Down: on_button_down(menu, d, mouse_point(p1)); return 1;
    case Msg::Button1Up: on_button_up(menu, d, mouse_point(p1)); return 1;
    case Msg::Button1DblClk: on_double_click(menu, d, mouse_point(p1)); return 1;
    case Msg::MouseMove: on_mouse_move(menu, d, mouse_point(p1)); return 1;
    case Msg::CaptureLost:
        if (d->mode != MenuMode::Idle && capture_window() != menu) menu_end(menu);
        return 0;
    case Msg::SysColorChange: invalidate_menu(menu, d); return 0;
    case MenuMsg::SetItemAttr: return on_set_attr(menu, d, p1, p2);
    case MenuMsg::QueryItemAttr: return on_query_attr(d, p1, p2);
    default: return default_window_proc(menu, msg, p1, p2);
    }
}

}  // namespace

size_t text_length_of(const char* text) {
    size_t n = 0;
    while (text[n] != '\0') ++n;
    return n;
}

MenuData* menu_data(Hwnd menu) {
    if (!is_window(menu)) return nullptr;
    const char* cls = class_of(menu);
    if (cls == nullptr || std::string_view(cls) != kMenuClass) return nullptr;
    return static_cast<MenuData*>(window_data(menu));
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

Hwnd active_menu() {
    if (g_active_menu != kNoWindow && menu_data(g_active_menu) == nullptr)
        g_active_menu = kNoWindow;
    return g_active_menu;
}

void menu_end(Hwnd menu) {
    MenuData* d = menu_data(menu);
    if (d == nullptr) return;
    const bool was_in_use = d->mode != MenuMode::Idle;
    d->mode = MenuMode::Idle;
    d->selected = -1;
    d->pull_selected = -1;
    d->button_down = false;
    d->keyboard = false;
    close_pulldown(d);
    if (g_active_menu == menu) g_active_menu = kNoWindow;
    if (capture_window() == menu) set_capture(kNoWindow);
    if (was_in_use) invalidate(menu, nullptr, false);
}

void menu_enter_keyboard(Hwnd menu) {
    MenuData* d = menu_data(menu);
    if (d == nullptr || d->items.empty()) return;
    Hwnd other = active_menu();
    if (other != kNoWindow && other != menu) menu_end(other);
    int first = step_bar(d, -1 + static_cast<int>(d->items.size()), 1);
    if (!selectable(d->items[static_cast<size_t>(first)])) return;
    d->mode = MenuMode::Bar;
    d->selected = first;
    d->pull_selected = -1;
    d->keyboard = true;
    take_input(menu);
    invalidate_menu(menu, d);
}

bool menu_open_by_mnemonic(Hwnd menu, uint8_t ch) {
    MenuData* d = menu_data(menu);
    if (d == nullptr || ch == 0) return false;
    int i = find_mnemonic(d->items, cp850_fold(ch));
    if (i < 0) return false;
    Hwnd other = active_menu();
    if (other != kNoWindow && other != menu) menu_end(other);
    d->keyboard = true;
    activate_bar_item(menu, d, i);
    return true;
}

void menu_open_first(Hwnd menu, bool by_keyboard) {
    MenuData* d = menu_data(menu);
    if (d == nullptr || d->items.empty()) return;
    Hwnd other = active_menu();
    if (other != kNoWindow && other != menu) menu_end(other);
    d->keyboard = by_keyboard;
    open_pulldown(menu, d, 0, by_keyboard);
}

// Keys for the menu in use: every key goes here while it is.
bool menu_key(Hwnd menu, uint16_t vkey, uint8_t ch) {
    MenuData* d = menu_data(menu);
    if (d == nullptr) return false;
    if (d->mode == MenuMode::Open && d->pulldown != kNoWindow) key_in_pulldown(menu, d, vkey, ch);
    else if (d->mode != MenuMode::Idle) key_in_bar(menu, d, vkey, ch);
    return true;
}

void register_menu_class() {
    register_class(kMenuClass, menu_proc, 0);
    set_class_dump_hook(kMenuClass, menu_dump);
}

}  // namespace pm
