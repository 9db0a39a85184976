// The window list: the programs' entries in the order they were added.
#include "platform/switchlist/switchlist.h"

#include <vector>

#include "platform/base/text.h"
#include "platform/frame/classes.h"
#include "platform/frame/frame.h"
#include "platform/switchlist/state.h"
#include "platform/window/internal.h"
#include "platform/window/resources.h"

namespace pm {

namespace {

// Programs and frames change one shared list: programs through the public calls, frames through
// the hook's three functions, which find their entry by window and then go through the same calls.
// Each add, change or successful removal ends by telling the back end, since any of them may alter
// what the first entry shows.
SwitchEntry bounded(const SwitchEntry& e) {
    SwitchEntry copy = e;
    // The array holds 62 bytes, so index 61 is its last: a longer title is cut to 61 characters, a
    // shorter one keeps its own end.
    copy.title[kSwitchTitleMax] = '\0';
    return copy;
}

// The host window shows the first entry's title, and its frame's icon.
void tell_back_end() {
    Backend* b = current_backend();
    // With the list empty nothing is sent, so the last title given stays.
    if (!b || switch_list_state().entries.empty()) return;
    const SwitchEntry& first = switch_list_state().entries.front().entry;
    b->set_title(first.title);
    if (const Icon* icon = frame_icon(first.window))
        b->set_icon(icon->pixels, icon->width, icon->height);
}

// The pointer goes into the vector, so it holds only until an entry is added or removed.
SwitchListEntry* find_entry(SwitchHandle handle) {
    for (SwitchListEntry& e : switch_list_state().entries) {
        if (e.handle == handle) return &e;
    }
    return nullptr;
}

SwitchListEntry* frame_entry(Hwnd frame) {
    for (SwitchListEntry& e : switch_list_state().entries) {
        // An entry the program added itself for the same window is passed over, so retitling or
        // removing the frame leaves it alone.
        if (e.for_frame && e.entry.window == frame) return &e;
    }
    return nullptr;
}

SwitchEntry entry_for(Hwnd frame, const char* title) {
    SwitchEntry entry;
    entry.window = frame;
    copy_text(entry.title, title);
    return entry;
}

void frame_added(Hwnd frame, const char* title) {
    SwitchHandle handle = add_switch_entry(entry_for(frame, title));
    if (SwitchListEntry* e = find_entry(handle)) e->for_frame = true;
}

void frame_retitled(Hwnd frame, const char* title) {
    // The whole entry is replaced, so icon, visible and jumpable return to their defaults.
    if (SwitchListEntry* e = frame_entry(frame))
        change_switch_entry(e->handle, entry_for(frame, title));
}

void frame_removed(Hwnd frame) {
    if (SwitchListEntry* e = frame_entry(frame)) remove_switch_entry(e->handle);
}

}  // namespace

SwitchHandle add_switch_entry(const SwitchEntry& entry) {
    SwitchList& l = switch_list_state();
    // Handles count up from 1, which leaves 0 free to mean failure.
    l.entries.push_back(SwitchListEntry{l.next_handle++, bounded(entry)});
    tell_back_end();
    return l.entries.back().handle;
}

bool change_switch_entry(SwitchHandle handle, const SwitchEntry& entry) {
    SwitchListEntry* e = find_entry(handle);
    if (!e) return false;
    e->entry = bounded(entry);
    tell_back_end();
    return true;
}

bool remove_switch_entry(SwitchHandle handle) {
    auto& entries = switch_list_state().entries;
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        if (it->handle != handle) continue;
        entries.erase(it);
        tell_back_end();
        return true;
    }
    return false;
}

int switch_entry_count() { return static_cast<int>(switch_list_state().entries.size()); }

const SwitchEntry* switch_entry(int index) {
    auto& entries = switch_list_state().entries;
    if (index < 0 || index >= static_cast<int>(entries.size())) return nullptr;
    return &entries[static_cast<size_t>(index)].entry;
}

// next_handle is kept, so a handle from before the clearing cannot match a later entry.
void clear_switch_switch_list_state() { switch_list_state().entries.clear(); }

Hwnd main_window_list_window() {
    for (const SwitchListEntry& e : switch_list_state().entries) {
        if (is_window(e.entry.window)) return e.entry.window;
    }
    return kNoWindow;
}

const char* switch_entry_title(Hwnd window) {
    for (const SwitchListEntry& e : switch_list_state().entries) {
        if (e.entry.window == window) return e.entry.title;
    }
    return nullptr;
}

const TaskListHook& switch_list_task_hook() {
    // Filled by position: the order must match the fields of TaskListHook.
    static const TaskListHook hook = {frame_added, frame_retitled, frame_removed};
    return hook;
}

}  // namespace pm
