// The menu window: the menu bar, the system-menu button and a minimised frame's icon share it.
// It holds the items and the state of use; while a pull-down is open or the bar is used from the
// keyboard it has the mouse capture and the key hook hands it the keys, so the open menu is a
// state of this window rather than a loop of its own.
#include <new>

#include "platform/frame/frame_internal.h"
#include "platform/gpi/gpi.h"
#include "platform/window/internal.h"
#include "platform/window/record_proc.h"

namespace pm {

namespace {

// The owner is asked for first and the parent stands in when there is none. InitMenu, MenuSelect
// and the chosen command go to this window.
Hwnd notify_target(Hwnd menu) {
    Hwnd owner = owner_of(menu);
    return owner != kNoWindow ? owner : parent_of(menu);
}

// Works in screen coordinates, where y grows upwards and a window is placed by its lower left
// corner. An item whose bottom is at 300 with h = 100 gives y = 200. With its bottom at 60, y
// would be -40, so the pull-down goes above the item, starting at the item's top. An icon's menu
// goes above in any case.
Rect pulldown_place(Hwnd menu, MenuData* d, const MenuItem& bar, int32_t w, int32_t h) {
    Point ll = map_point(menu, kDesktop, Point{bar.rect.left, bar.rect.bottom});
    Point ur = map_point(menu, kDesktop, Point{bar.rect.right, bar.rect.top});
    const int32_t sw = system_value(SysValue::ScreenWidth);
    const int32_t sh = system_value(SysValue::ScreenHeight);
    int32_t x = ll.x;
    int32_t y = ll.y - h;   // below the item
    if (d->kind == MenuKind::Icon || y < 0) y = ur.y;   // above it
    if (y + h > sh) y = sh - h;
    // The lower and left limits come last and win: a pull-down larger than the screen starts at 0
    // and runs off the top or right.
    if (y < 0) y = 0;
    if (x + w > sw) x = sw - w;
    if (x < 0) x = 0;
    return Rect::from_size(x, y, w, h);
}

// ---- the mouse ------------------------------------------------------------------------------

struct Hit {
    int bar = -1;          // bar item under the pointer
    int pull = -1;         // pull-down item under the pointer
    // When this is set, bar stays -1; pull is still tested separately, as the pointer need not be
    // over an item.
    bool in_pulldown = false;
};

// The pull-down is tested before the bar because, once pushed back onto the screen, it can cover
// its own title. The point comes in menu coordinates and goes through screen coordinates, as the
// two windows share no others. An open pull-down implies a valid d->selected, which is used as an
// index here.
Hit hit_test(Hwnd menu, MenuData* d, Point p) {
    Hit hit;
    Point screen = map_point(menu, kDesktop, p);
    if (d->pulldown != kNoWindow && screen_rect(d->pulldown).contains(screen)) {
        hit.in_pulldown = true;
        Point local = map_point(kDesktop, d->pulldown, screen);
        hit.pull = pulldown_item_at(d->items[static_cast<size_t>(d->selected)], local);
        return hit;
    }
    if (client_rect(menu).contains(p) && is_visible(menu)) hit.bar = menu_bar_item_at(menu, d, p);
    return hit;
}

// The halves are read as signed: under capture the pointer may be left of or below the window, and
// 0xFFFF has to become -1, not 65535.
Point mouse_point(Param p1) {
    return Point{static_cast<int16_t>(param_low(p1)), static_cast<int16_t>(param_high(p1))};
}

void on_button_down(Hwnd menu, MenuData* d, Point p) {
    Hit hit = hit_test(menu, d, p);
    if (hit.in_pulldown) {
        d->button_down = true;
        menu_set_pull_selected(menu, d, hit.pull);
        return;
    }
    // With the capture held, presses outside the menu arrive here too, and they end it.
    if (hit.bar < 0) {
        if (d->mode != MenuMode::Idle) menu_end(menu);
        return;
    }
    d->button_down = true;
    d->keyboard = false;
    // Pressing the title that is already open drops the highlight but keeps the pull-down, rather
    // than destroying and creating it again.
    if (d->mode == MenuMode::Open && d->selected == hit.bar) {
        menu_set_pull_selected(menu, d, -1);
        return;
    }
    menu_open_pulldown(menu, d, hit.bar, false);
}

void on_mouse_move(Hwnd menu, MenuData* d, Point p) {
    if (d->mode == MenuMode::Idle) {
        set_pointer(Pointer::Arrow);
        return;
    }
    Hit hit = hit_test(menu, d, p);
    if (hit.in_pulldown) {
        // With the button up, moving off the items keeps the last highlight; during a drag it is
        // cleared, so the highlight shows what a release would choose.
        if (hit.pull >= 0 || d->button_down) menu_set_pull_selected(menu, d, hit.pull);
        return;
    }
    // Sliding along the titles opens the next pull-down during a drag or while one is open. The
    // comparison with selected keeps every small move over the same title from opening it afresh.
    if (hit.bar >= 0 && hit.bar != d->selected && (d->button_down || d->mode == MenuMode::Open)) {
        menu_open_pulldown(menu, d, hit.bar, false);
        return;
    }
    if (d->button_down && hit.bar < 0) menu_set_pull_selected(menu, d, -1);
}

// A release counts after a press that this menu saw. Over a title with a pull-down it leaves the
// menu open, so both click-and-click and press-drag-release work; outside everything it ends the
// menu.
void on_button_up(Hwnd menu, MenuData* d, Point p) {
    if (!d->button_down) return;
    d->button_down = false;
    Hit hit = hit_test(menu, d, p);
    if (hit.in_pulldown) {
        if (hit.pull >= 0) {
            // The chosen item lives in a local copy, so the reference handed on does not depend on
            // the menu's own list during the call.
            MenuItem bar_copy = d->items[static_cast<size_t>(d->selected)];
            menu_choose(menu, bar_copy.items[static_cast<size_t>(hit.pull)]);
        }
        return;
    }
    if (hit.bar >= 0) {
        MenuItem& item = d->items[static_cast<size_t>(hit.bar)];
        if (!menu_item_has_pulldown(item)) {
            MenuItem copy = item;
            menu_choose(menu, copy);
            // The data is looked up anew because the menu may be gone by now. A command that went
            // through has already left the mode Idle.
            if (menu_data(menu) != nullptr && menu_data(menu)->mode != MenuMode::Idle)
                menu_end(menu);   // a disabled bar item closes the menu without a command
        }
        return;
    }
    menu_end(menu);
}

// On the system-menu button a double click means close, on an icon restore; menu_end takes down a
// pull-down left by the first click. Anywhere else the second click is handled as another press.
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

// ---- attributes -----------------------------------------------------------------------------

Result on_set_attr(Hwnd menu, MenuData* d, Param p1, Param p2) {
    MenuItem* item = find_menu_item(d->items, param_low(p1), param_high(p1) != 0);
    if (item == nullptr) return 0;
    const uint16_t mask = param_low(p2);
    const uint16_t value = param_high(p2);
    const uint16_t before = item->attr;
    // Bits outside the mask keep their value: attr 5 with mask 4 and value 0 becomes 1. The result
    // is 1 for a found item even when nothing changed, but the repaint is saved.
    item->attr = static_cast<uint16_t>((item->attr & ~mask) | (value & mask));
    if (item->attr != before) menu_invalidate(menu, d);
    return 1;
}

// Returns the masked bits; 0 can mean either that they are clear or that there is no such item.
Result on_query_attr(MenuData* d, Param p1, Param p2) {
    MenuItem* item = find_menu_item(d->items, param_low(p1), param_high(p1) != 0);
    if (item == nullptr) return 0;
    return item->attr & param_low(p2);
}

// A ready item list is preferred to a menu template, and with neither the menu starts empty. The
// record is attached to the window last, when it is filled.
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

// Neither the shared active_menu nor the capture may go on naming a window that is being
// destroyed. The record itself is not freed here.
void on_destroy(Hwnd menu, MenuData* d) {
    menu_close_pulldown(d);
    if (frame_memory().active_menu == menu) frame_memory().active_menu = kNoWindow;
    if (capture_window() == menu) set_capture(kNoWindow);
}

Result menu_message(Hwnd menu, MenuData* d, MsgId msg, Param p1, Param p2) {
    switch (msg) {
    case Msg::Paint: menu_paint(menu, d); return 0;
    case Msg::Size: d->laid_out = false; invalidate(menu, nullptr, false); return 0;
    case Msg::Button1Down: on_button_down(menu, d, mouse_point(p1)); return 1;
    case Msg::Button1Up: on_button_up(menu, d, mouse_point(p1)); return 1;
    case Msg::Button1DblClk: on_double_click(menu, d, mouse_point(p1)); return 1;
    case Msg::MouseMove: on_mouse_move(menu, d, mouse_point(p1)); return 1;
    case Msg::CaptureLost:
        // menu_end sets the mode to Idle before it lets go of the capture, so its own release does
        // not lead back into it from here.
        if (d->mode != MenuMode::Idle && capture_window() != menu) menu_end(menu);
        return 0;
    case Msg::SysColorChange: menu_invalidate(menu, d); return 0;
    case MenuMsg::SetItemAttr: return on_set_attr(menu, d, p1, p2);
    case MenuMsg::QueryItemAttr: return on_query_attr(d, p1, p2);
    default: return default_window_proc(menu, msg, p1, p2);
    }
}

constexpr RecordProc<MenuData> kMenuProc{menu_data, on_create, on_destroy, menu_message};

}  // namespace

Result menu_proc(Hwnd menu, MsgId msg, Param p1, Param p2) {
    return record_window_proc(kMenuProc, menu, msg, p1, p2);
}

// The pull-down is a window of its own on the desktop, so it needs its own repaint request.
void menu_invalidate(Hwnd menu, MenuData* d) {
    invalidate(menu, nullptr, false);
    if (d->pulldown != kNoWindow) invalidate(d->pulldown, nullptr, false);
}

// Gives -1 for an empty pull-down or one with nothing to select, which is also how pull_selected
// says "no highlight".
int menu_first_selectable(const MenuItem& bar) {
    for (size_t i = 0; i < bar.items.size(); ++i) {
        if (menu_item_selectable(bar.items[i])) return static_cast<int>(i);
    }
    return -1;
}

// The capture and active_menu are taken together here and given up together in menu_end and
// on_destroy.
void menu_take_input(Hwnd menu) {
    if (capture_window() != menu) set_capture(menu);
    frame_memory().active_menu = menu;
}

// The handle is forgotten before the window is destroyed, so code that runs during the destruction
// sees no pull-down and a nested call does nothing. Mode and selection are left to the caller.
void menu_close_pulldown(MenuData* d) {
    if (d->pulldown == kNoWindow) return;
    Hwnd p = d->pulldown;
    d->pulldown = kNoWindow;
    destroy_window(p);
}

// Also serves titles without a pull-down: those end up highlighted in Bar mode. If the window
// cannot be created the mode stays Open with no pulldown, and menu_key then treats keys as for the
// bar.
void menu_open_pulldown(Hwnd menu, MenuData* d, int index, bool by_keyboard) {
    menu_close_pulldown(d);
    d->selected = index;
    d->pull_selected = -1;
    menu_take_input(menu);
    MenuItem& bar = d->items[static_cast<size_t>(index)];
    if (!menu_item_has_pulldown(bar)) {
        d->mode = MenuMode::Bar;
        menu_invalidate(menu, d);
        return;
    }
    d->mode = MenuMode::Open;
    // The owner may still change the attributes of the items about to be shown.
    send(notify_target(menu), Msg::InitMenu, make_param(bar.id, 0), 0);
    // During InitMenu the owner may destroy or end the menu, so the data is fetched again and the
    // mode checked; the item reference taken before the send is not used after it.
    d = menu_data(menu);
    if (d == nullptr || d->mode != MenuMode::Open) return;
    MenuItem& shown = d->items[static_cast<size_t>(index)];
    // Set directly, not through menu_set_pull_selected, so the owner gets no MenuSelect for this
    // first highlight.
    if (by_keyboard) d->pull_selected = menu_first_selectable(shown);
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
void menu_choose(Hwnd menu, const MenuItem& item) {
    // A disabled item returns before menu_end, so choosing one in a pull-down leaves the menu
    // open.
    if (!menu_item_choosable(item) || menu_item_has_pulldown(item)) return;
    // Id, style and target are read before menu_end; item is not touched afterwards.
    const uint16_t id = item.id;
    const bool help = (item.style & kMenuHelp) != 0;
    Hwnd target = notify_target(menu);
    menu_end(menu);
    // What the command does may take a while (a directory of thousands of names to list): the
    // pull-down and the highlight leave the screen first, as they would over saved bits.
    update_window(menu);
    show_changes_now();
    const Param source = make_param(static_cast<uint16_t>(CommandSource::Menu), 0);
    // Posted, not sent: the command runs from the queue after the key or mouse handler that chose
    // it has returned.
    post(target, help ? Msg::Help : Msg::Command, make_param(id, 0), source);
}

// The send to the owner comes last because the owner may destroy the menu in answer to it; callers
// that go on must fetch d again, as key_in_pulldown does. Clearing with -1 is not reported.
void menu_set_pull_selected(Hwnd menu, MenuData* d, int k) {
    if (d->pull_selected == k) return;
    d->pull_selected = k;
    if (d->pulldown != kNoWindow) invalidate(d->pulldown, nullptr, false);
    if (k >= 0) {
        const MenuItem& item = d->items[static_cast<size_t>(d->selected)].items[static_cast<size_t>(k)];
        send(notify_target(menu), Msg::MenuSelect, make_param(item.id, 0), 0);
    }
}

size_t text_length_of(const char* text) {
    size_t n = 0;
    while (text[n] != '\0') ++n;
    return n;
}

// Doubles as the test for a live menu: null for a dead window, for one of another class, or before
// the record is attached. The class check is what makes the cast valid.
MenuData* menu_data(Hwnd menu) {
    if (!is_window(menu)) return nullptr;
    const char* cls = class_of(menu);
    if (cls == nullptr || std::string_view(cls) != kMenuClass) return nullptr;
    return static_cast<MenuData*>(window_data(menu));
}

Hwnd active_menu() {
    // Held by reference, so a handle that no longer names a menu is cleared in the shared memory
    // too.
    Hwnd& menu = frame_memory().active_menu;
    if (menu != kNoWindow && menu_data(menu) == nullptr) menu = kNoWindow;
    return menu;
}

// The state is reset before the pull-down and capture go, since both steps can bring messages back
// to this window, which must then find it Idle. Calling it on an idle menu does no harm and asks
// for no repaint.
void menu_end(Hwnd menu) {
    MenuData* d = menu_data(menu);
    if (d == nullptr) return;
    const bool was_in_use = d->mode != MenuMode::Idle;
    d->mode = MenuMode::Idle;
    d->selected = -1;
    d->pull_selected = -1;
    d->button_down = false;
    d->keyboard = false;
    menu_close_pulldown(d);
    if (frame_memory().active_menu == menu) frame_memory().active_menu = kNoWindow;
    if (capture_window() == menu) set_capture(kNoWindow);
    if (was_in_use) invalidate(menu, nullptr, false);
}

// Opens item 0 without asking whether it is selectable. Another menu in use is ended first, so one
// at most is active.
void menu_open_first(Hwnd menu, bool by_keyboard) {
    MenuData* d = menu_data(menu);
    if (d == nullptr || d->items.empty()) return;
    Hwnd other = active_menu();
    if (other != kNoWindow && other != menu) menu_end(other);
    d->keyboard = by_keyboard;
    menu_open_pulldown(menu, d, 0, by_keyboard);
}

}  // namespace pm
