// The window list: one entry per program, with a title of at most 61 characters.
#pragma once
#include <cstdint>

#include "platform/base/types.h"

namespace pm {

inline constexpr int kSwitchTitleMax = 61;

struct SwitchEntry {
    Hwnd window = kNoWindow;      // the program's main frame
    const void* icon = nullptr;   // none
    bool visible = true;
    bool jumpable = true;
    char title[kSwitchTitleMax + 1] = {};
};
using SwitchHandle = uint32_t;    // 0 = failed

SwitchHandle add_switch_entry(const SwitchEntry& entry);
bool change_switch_entry(SwitchHandle handle, const SwitchEntry& entry);
bool remove_switch_entry(SwitchHandle handle);
// For the back ends (host window title) and the dump: the entries in order.
int switch_entry_count();
const SwitchEntry* switch_entry(int index);

}  // namespace pm
