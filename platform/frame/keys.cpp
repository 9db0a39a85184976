// Keys that belong to the frame rather than to the focus window: the frame's accelerator table,
// F1 (help), F10 and Alt alone (the menu bar), Alt+letter (a bar item's pull-down), the
// system-menu keys (Alt+Space, Alt+F4 ...), and every key while a menu is in use or the frame
// is being moved or sized from the keyboard.
#include "platform/base/cp850.h"
#include "platform/frame/frame_internal.h"
#include "platform/window/internal.h"

namespace pm {

namespace {

constexpr uint16_t kModifierMask = kKeyShift | kKeyCtrl | kKeyAlt;

Param accelerator_source() {
    return make_param(static_cast<uint16_t>(CommandSource::Accelerator), 0);
}

bool accel_matches(const AccelEntry& e, const InputEvent& k, uint16_t mods) {
    const uint16_t want = e.flags & kModifierMask;
    if (e.flags & kAccelVirtual) return k.vkey != VK_NONE && k.vkey == e.key && mods == want;
    if (!(e.flags & kAccelChar) || k.character == 0) return false;
    // A character already carries its Shift state; Ctrl and Alt must be as the entry says.
    if ((mods & (kKeyCtrl | kKeyAlt)) != (want & (kKeyCtrl | kKeyAlt))) return false;
    if ((want & kKeyShift) && !(mods & kKeyShift)) return false;
    if (want & (kKeyCtrl | kKeyAlt))
        return cp850_fold(k.character) == cp850_fold(static_cast<uint8_t>(e.key));
    return k.character == e.key;
}

// A command whose menu item is disabled is not given by its accelerator either.
bool command_disabled(const FrameData* f, uint16_t command) {
    if (f->menu == kNoWindow) return false;
    MenuData* d = menu_data(f->menu);
    if (d == nullptr) return false;
    MenuItem* item = find_menu_item(d->items, command, true);
    return item != nullptr && (item->attr & kMenuDisabled) != 0;
}

bool translate_table(Hwnd frame, const FrameData* f, const InputEvent& k, uint16_t mods) {
    if (f->accel == nullptr || f->accel->entries == nullptr) return false;
    for (size_t i = 0; i < f->accel->count; ++i) {
        const AccelEntry& e = f->accel->entries[i];
        if (!accel_matches(e, k, mods)) continue;
        if (e.flags & kAccelHelp) {
            post(frame, Msg::Help, make_param(e.command, 0), accelerator_source());
            return true;
        }
        if (!command_disabled(f, e.command))
            post(frame, Msg::Command, make_param(e.command, 0), accelerator_source());
        return true;
    }
    return false;
}

void enter_menu(const FrameData* f) {
    if (f->menu != kNoWindow) menu_enter_keyboard(f->menu);
    else if (f->sys_menu != kNoWindow) menu_enter_keyboard(f->sys_menu);
}

bool system_key(Hwnd frame, const FrameData* f, const InputEvent& k) {
    uint16_t cmd = 0;
    switch (k.vkey) {
    case VK_F4: cmd = kSysCmdClose; break;
    case VK_F5: cmd = kSysCmdRestore; break;
    case VK_F7: cmd = kSysCmdMove; break;
    case VK_F8: cmd = kSysCmdSize; break;
    case VK_F9: cmd = kSysCmdMinimize; break;
    case VK_F10: cmd = kSysCmdMaximize; break;
    case VK_SPACE:
        if (f->sys_menu == kNoWindow) return false;
        menu_open_first(f->sys_menu, true);
        return true;
    default: return false;
    }
    if (f->sys_menu == kNoWindow && cmd != kSysCmdClose) return false;
    if (f->sys_menu != kNoWindow &&
        (query_menu_item_attr(f->sys_menu, cmd, true, kMenuDisabled) & kMenuDisabled))
        return true;
    post(frame, Msg::Command, make_param(cmd, 0), accelerator_source());
    return true;
}

// Every key while a menu is in use; Alt pressed and released alone leaves it.
bool key_for_menu(Hwnd menu, const InputEvent& k) {
    if (k.vkey == VK_ALT) {
        if (!k.key_up) {
            if (!k.repeat) frame_memory().alt_frame = menu;
        } else if (frame_memory().alt_frame == menu) {
            frame_memory().alt_frame = kNoWindow;
            menu_end(menu);
        }
        return true;
    }
    if (k.key_up) return true;
    frame_memory().alt_frame = kNoWindow;
    menu_key(menu, k.vkey, k.character);
    return true;
}

}  // namespace

bool frame_translate_key(Hwnd focus, const InputEvent& k) {
    if (Hwnd tracking = keyboard_tracking_frame()) {
        frame_track_key(tracking, k.key_up ? kKeyUp : 0, k.vkey);
        return true;
    }
    if (Hwnd menu = active_menu()) return key_for_menu(menu, k);
    Hwnd frame = frame_of(focus);
    FrameData* f = frame_data(frame);
    if (f == nullptr || !is_enabled(frame)) {
        frame_memory().alt_frame = kNoWindow;
        return false;
    }
    const uint16_t mods = k.modifiers & kModifierMask;
    if (k.vkey == VK_ALT) {
        if (!k.key_up) {
            if (!k.repeat) frame_memory().alt_frame = frame;
            return false;
        }
        if (frame_memory().alt_frame != frame) return false;
        frame_memory().alt_frame = kNoWindow;
        enter_menu(f);
        return true;
    }
    if (k.key_up) return false;
    frame_memory().alt_frame = kNoWindow;
    if (mods == kKeyAlt && system_key(frame, f, k)) return true;
    if (translate_table(frame, f, k, mods)) return true;
    if (k.vkey == VK_F1 && mods == 0) {
        post(frame, Msg::Help, make_param(0, 0), accelerator_source());
        return true;
    }
    if (k.vkey == VK_F10 && mods == 0) {
        enter_menu(f);
        return true;
    }
    if ((mods & kKeyAlt) && !(mods & kKeyCtrl) && k.character != 0 && f->menu != kNoWindow &&
        menu_open_by_mnemonic(f->menu, k.character))
        return true;
    return false;
}

}  // namespace pm
