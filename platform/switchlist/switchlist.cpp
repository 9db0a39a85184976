// The window list: the programs' entries in the order they were added.
#include "platform/switchlist/switchlist.h"

#include <vector>

#include "platform/base/text.h"
#include "platform/frame/classes.h"
#include "platform/frame/frame.h"
#include "platform/window/internal.h"
#include "platform/window/resources.h"

namespace pm {

namespace {

struct Entry {
    SwitchHandle handle = 0;   // what add_switch_entry returned
    SwitchEntry entry;         // as last given, title always terminated
    bool for_frame = false;    // added for a frame made with kFrameTaskList
};

// Entries go when the list is cleared, but next_handle keeps counting, so a handle kept from
// before a clear finds nothing in a later run.
struct SwitchList {
    std::vector<Entry> entries;    // in order of adding
    SwitchHandle next_handle = 1;  // handles are never reused in a run
};

SwitchList& list() {
    static SwitchList the_list;
    return the_list;
}

// Index 61 is the last byte of the 62-byte title, so a title that fills the whole array is cut to
// 61 characters and can be read as a C string.
SwitchEntry bounded(const SwitchEntry& e) {
    SwitchEntry copy = e;
    copy.title[kSwitchTitleMax] = '\0';
    return copy;
}

// The host window shows the first entry's title, and its frame's icon.
void tell_back_end() {
    // Called after each add, change and remove. With the list empty nothing is sent, so the back
    // end is not told that the last entry went.
    Backend* b = current_backend();
    if (!b || list().entries.empty()) return;
    const SwitchEntry& first = list().entries.front().entry;
    b->set_title(first.title);
    if (const Icon* icon = frame_icon(first.window))
        b->set_icon(icon->pixels, icon->width, icon->height);
}

// The pointer is good only until an entry is added or removed, as either can move the vector's
// elements.
Entry* find_entry(SwitchHandle handle) {
    for (Entry& e : list().entries) {
        if (e.handle == handle) return &e;
    }
    return nullptr;
}

// Entries a program added itself for the same window are passed over, so a frame's retitling or
// removal leaves them alone.
Entry* frame_entry(Hwnd frame) {
    for (Entry& e : list().entries) {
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
    // The flag is not part of SwitchEntry, so it is set afterwards, through the handle. Later
    // changes replace only the inner entry and keep it.
    if (Entry* e = find_entry(handle)) e->for_frame = true;
}

void frame_retitled(Hwnd frame, const char* title) {
    if (Entry* e = frame_entry(frame)) change_switch_entry(e->handle, entry_for(frame, title));
}

void frame_removed(Hwnd frame) {
    if (Entry* e = frame_entry(frame)) remove_switch_entry(e->handle);
}

}  // namespace

SwitchHandle add_switch_entry(const SwitchEntry& entry) {
    SwitchList& l = list();
    // bounded copies the entry before the vector can grow, so the argument may itself point into
    // the list.
    l.entries.push_back(Entry{l.next_handle++, bounded(entry)});
    tell_back_end();
    return l.entries.back().handle;
}

bool change_switch_entry(SwitchHandle handle, const SwitchEntry& entry) {
    Entry* e = find_entry(handle);
    if (!e) return false;
    e->entry = bounded(entry);
    tell_back_end();
    return true;
}

bool remove_switch_entry(SwitchHandle handle) {
    auto& entries = list().entries;
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        if (it->handle != handle) continue;
        // Erasing invalidates the iterator, so the loop must end here. If the first entry went,
        // the next one now gives the host its title.
        entries.erase(it);
        tell_back_end();
        return true;
    }
    return false;
}

int switch_entry_count() { return static_cast<int>(list().entries.size()); }

const SwitchEntry* switch_entry(int index) {
    auto& entries = list().entries;
    if (index < 0 || index >= static_cast<int>(entries.size())) return nullptr;
    return &entries[static_cast<size_t>(index)].entry;
}

void clear_switch_list() { list().entries.clear(); }

Hwnd main_window_list_window() {
    // Entries can outlive their windows; those are skipped here, not removed.
    for (const Entry& e : list().entries) {
        if (is_window(e.entry.window)) return e.entry.window;
    }
    return kNoWindow;
}

const char* switch_entry_title(Hwnd window) {
    for (const Entry& e : list().entries) {
        if (e.entry.window == window) return e.entry.title;
    }
    return nullptr;
}

const TaskListHook& switch_list_task_hook() {
    static const TaskListHook hook = {frame_added, frame_retitled, frame_removed};
    return hook;
}

}  // namespace pm
