// A minimised frame: its icon with the title below it, in a row along the bottom of the desktop.
// The icon holds a system menu of its own (a menu window of the icon kind) that opens above it
// on a click; a double click restores the frame.
#include <string_view>

#include "platform/frame/frame_internal.h"
#include "platform/window/internal.h"

namespace pm {

namespace {

constexpr int32_t kSlotWidth = 100;   // each icon's place along the bottom of the desktop
constexpr int32_t kSlotGap = 4;

int32_t slot_height() {
    return system_value(SysValue::IconSize) + 4 + system_value(SysValue::MenuHeight);
}

bool slot_taken(int index, Hwnd except) {
    const int32_t x = kSlotGap + index * (kSlotWidth + kSlotGap);
    for (Hwnd w : children_of(kDesktop)) {
        if (w == except || !is_window(w)) continue;
        const char* cls = class_of(w);
        if (cls == nullptr || std::string_view(cls) != kFrameIconClass) continue;
        if (window_rect(w).left == x) return true;
    }
    return false;
}

}  // namespace

Result frame_icon_proc(Hwnd window, MsgId msg, Param p1, Param p2) {
    switch (msg) {
    case Msg::TextChanged:
        for (Hwnd child : children_of(window)) invalidate(child, nullptr, false);
        return 0;
    default: return default_window_proc(window, msg, p1, p2);
    }
}

Rect frame_icon_slot(Hwnd frame) {
    FrameData* f = frame_data(frame);
    int index = 0;
    const int32_t screen_w = system_value(SysValue::ScreenWidth);
    while (slot_taken(index, f != nullptr ? f->icon_window : kNoWindow) &&
           kSlotGap + (index + 1) * (kSlotWidth + kSlotGap) < screen_w)
        ++index;
    return Rect::from_size(kSlotGap + index * (kSlotWidth + kSlotGap), kSlotGap, kSlotWidth,
                           slot_height());
}

Hwnd frame_create_icon(Hwnd frame) {
    FrameData* f = frame_data(frame);
    if (f == nullptr) return kNoWindow;
    frame_destroy_icon(frame);
    Rect slot = frame_icon_slot(frame);
    char title[256];
    frame_title(frame, title, sizeof title);
    Hwnd icon = create_window(kDesktop, kFrameIconClass, title, 0, slot.left, slot.bottom,
                              slot.width(), slot.height(), frame, 0);
    if (icon == kNoWindow) return kNoWindow;
    std::vector<MenuItem> items = system_menu_items(f->flags);
    MenuCreate mc;
    mc.kind = MenuKind::Icon;
    mc.items = &items;
    create_window(icon, kMenuClass, "", kStyleVisible, 0, 0, slot.width(), slot.height(), frame,
                  kFidSysMenu, &mc);
    f = frame_data(frame);
    if (f == nullptr) return kNoWindow;
    f->icon_window = icon;
    show_window(icon, true);
    return icon;
}

void frame_destroy_icon(Hwnd frame) {
    FrameData* f = frame_data(frame);
    if (f == nullptr || f->icon_window == kNoWindow) return;
    Hwnd icon = f->icon_window;
    f->icon_window = kNoWindow;
    if (is_window(icon)) destroy_window(icon);
}

}  // namespace pm
