// The menu from the keyboard: Left and Right along the titles (and over to the system menu),
// Up, Down and Enter in a pull-down, mnemonic letters with or without Alt, Esc one level back.
#include "platform/base/cp850.h"
#include "platform/frame/frame_internal.h"

namespace pm {

namespace {

int step_bar(const MenuData* d, int from, int step) {
    const int n = static_cast<int>(d->items.size());
    int i = from;
    for (int tries = 0; tries < n; ++tries) {
        i = (i + step + n) % n;
        if (menu_item_selectable(d->items[static_cast<size_t>(i)])) return i;
    }
    return from;
}

int step_pull(const MenuItem& bar, int from, int step) {
    const int n = static_cast<int>(bar.items.size());
    if (n == 0) return -1;
    int i = from < 0 ? (step > 0 ? -1 : n) : from;
    for (int tries = 0; tries < n; ++tries) {
        i = ((i + step) % n + n) % n;
        if (menu_item_selectable(bar.items[static_cast<size_t>(i)])) return i;
    }
    return from;
}

int find_mnemonic(const std::vector<MenuItem>& items, uint8_t folded) {
    int disabled_match = -1;
    for (size_t i = 0; i < items.size(); ++i) {
        const MenuItem& item = items[i];
        if (!menu_item_selectable(item) || item_mnemonic(item.text) != folded) continue;
        if (menu_item_choosable(item)) return static_cast<int>(i);
        if (disabled_match < 0) disabled_match = static_cast<int>(i);
    }
    return disabled_match;
}

void activate_bar_item(Hwnd menu, MenuData* d, int index) {
    MenuItem& item = d->items[static_cast<size_t>(index)];
    if (menu_item_has_pulldown(item)) {
        menu_open_pulldown(menu, d, index, true);
        return;
    }
    MenuItem copy = item;
    menu_choose(menu, copy);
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
        menu_open_pulldown(menu, d, index, true);
        return;
    }
    d->mode = MenuMode::Bar;
    d->selected = index;
    d->pull_selected = -1;
    menu_take_input(menu);
    menu_invalidate(menu, d);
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
        if (menu_item_selectable(o->items[static_cast<size_t>(index)])) select_bar_item(other, o, index, open);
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
        menu_close_pulldown(d);
        d->mode = MenuMode::Bar;
        d->pull_selected = -1;
        d->keyboard = true;
        menu_invalidate(menu, d);
        return;
    case VK_F10: menu_end(menu); return;
    case VK_LEFT: move_across(menu, d, -1, true); return;
    case VK_RIGHT: move_across(menu, d, 1, true); return;
    case VK_DOWN: menu_set_pull_selected(menu, d, step_pull(bar, d->pull_selected, 1)); return;
    case VK_UP: menu_set_pull_selected(menu, d, step_pull(bar, d->pull_selected, -1)); return;
    case VK_ENTER: case VK_NEWLINE:
        if (d->pull_selected >= 0) {
            MenuItem copy = bar.items[static_cast<size_t>(d->pull_selected)];
            menu_choose(menu, copy);
        }
        return;
    default: break;
    }
    if (ch == 0) return;
    int k = find_mnemonic(bar.items, cp850_fold(ch));
    if (k < 0) return;
    // The owner hears of the selection first and may change, end or destroy the menu then.
    MenuItem copy = bar.items[static_cast<size_t>(k)];
    menu_set_pull_selected(menu, d, k);
    d = menu_data(menu);
    if (d == nullptr || d->mode != MenuMode::Open) return;
    menu_choose(menu, copy);
}

}  // namespace

void menu_enter_keyboard(Hwnd menu) {
    MenuData* d = menu_data(menu);
    if (d == nullptr || d->items.empty()) return;
    Hwnd other = active_menu();
    if (other != kNoWindow && other != menu) menu_end(other);
    int first = step_bar(d, -1 + static_cast<int>(d->items.size()), 1);
    if (!menu_item_selectable(d->items[static_cast<size_t>(first)])) return;
    d->mode = MenuMode::Bar;
    d->selected = first;
    d->pull_selected = -1;
    d->keyboard = true;
    menu_take_input(menu);
    menu_invalidate(menu, d);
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

// Keys for the menu in use: every key goes here while it is.
bool menu_key(Hwnd menu, uint16_t vkey, uint8_t ch) {
    MenuData* d = menu_data(menu);
    if (d == nullptr) return false;
    if (d->mode == MenuMode::Open && d->pulldown != kNoWindow) key_in_pulldown(menu, d, vkey, ch);
    else if (d->mode != MenuMode::Idle) key_in_bar(menu, d, vkey, ch);
    return true;
}

}  // namespace pm
