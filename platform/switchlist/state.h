// What the window list keeps: its entries, in the order they were added.
#pragma once
#include <vector>

#include "platform/switchlist/switchlist.h"

namespace pm {

struct SwitchListEntry {
    SwitchHandle handle = 0;   // what add_switch_entry returned
    SwitchEntry entry;         // as last given, title always terminated
    bool for_frame = false;    // added for a frame made with kFrameTaskList
};

struct SwitchList {
    std::vector<SwitchListEntry> entries;   // in order of adding
    SwitchHandle next_handle = 1;           // handles are never reused in a run
};

// The window list of this run. The one instance is the platform's (session/platform_state.cpp),
// forgotten with the rest of the window system at its end.
SwitchList& switch_list_state();

}  // namespace pm
