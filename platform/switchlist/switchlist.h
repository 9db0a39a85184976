// The window list: one entry per program, with a title of at most 61 characters.
#pragma once
#include <cstdint>

#include "platform/base/types.h"

namespace pm {

struct TaskListHook;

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

// For the session: the window of the first entry whose window still exists (the main window,
// where the host's close request goes), kNoWindow when there is none; and what frames made with
// kFrameTaskList tell the list.
Hwnd main_window_list_window();
// The title of the first entry for window, or null when it has none.
const char* switch_entry_title(Hwnd window);
const TaskListHook& switch_list_task_hook();

}  // namespace pm
