// Window classes, the window table and the window tree: creating and destroying windows, their
// ids, owners, styles, data slots and texts.
#include <algorithm>
#include <cstring>

#include "platform/base/text.h"
#include "platform/window/state.h"

namespace pm {

namespace {

// Keeps windows in one table of records reached through handles, and links the records into a tree
// rooted at the desktop. A handle holds a slot index in its low 16 bits and that slot's generation
// above them; find_window checks both, so a dead handle counts as no window. Creation links the
// record in before sending its messages. Destruction sends the messages to the subtree first, then
// exposes the area and frees children before parents. A message can run a procedure that destroys
// windows, so a record is looked up again before it is used after a send.
constexpr uint32_t kIndexMask = 0xFFFF;
constexpr uint32_t kMaxWindows = 0xFFFF;

// Slot 5 in generation 2 gives 0x00020005. Without the cast the generation would be promoted to a
// signed int, and 0x8000 or more shifted by 16 would run into the sign bit.
Hwnd make_handle(uint32_t index, uint16_t generation) {
    return (static_cast<Hwnd>(generation) << 16) | index;
}

// A free slot of the table, or 0 when the table is full. Slot 1 is the desktop's for good.
uint32_t allocate_slot() {
    WindowSystem& s = ws();
    if (!s.free_slots.empty()) {
        uint32_t index = s.free_slots.back();
        s.free_slots.pop_back();
        return index;
    }
    if (s.table.size() < 2) s.table.resize(2);
    // An index must fit the handle's low 16 bits. At size 0xFFFF one more record still goes in, at
    // index 0xFFFF; at size 0x10000 the table is full.
    if (s.table.size() > kMaxWindows) return 0;
    s.table.push_back(std::make_unique<WindowRecord>());
    return static_cast<uint32_t>(s.table.size() - 1);
}

// The record stays in its slot for reuse and only the generation outlives the window. Index and
// generation are read first because the reset wipes both.
void release_slot(WindowRecord& rec) {
    uint32_t index = rec.handle & kIndexMask;
    uint16_t generation = rec.generation;
    if (rec.plain.known) forget_plain_fills(rec.handle);
    rec = WindowRecord{};
    // Generations of ordinary windows run 1..0xFFFF, so no handle is ever 3 or 4 (kBehindTop,
    // kBehindBottom) and a stale handle is told apart from the slot's next window.
    rec.generation = static_cast<uint16_t>(generation == 0xFFFF ? 1 : generation + 1);
    ws().free_slots.push_back(index);
}

void unlink_from_parent(Hwnd window, Hwnd parent) {
    if (WindowRecord* p = find_window(parent)) {
        auto& c = p->children;
        c.erase(std::remove(c.begin(), c.end(), window), c.end());
    }
}

// Sends Msg::Destroy to the window and then to its children (bottom first), depth first.
void send_destroy_messages(Hwnd window) {
    WindowRecord* rec = find_window(window);
    if (!rec || rec->destroying) return;
    // Set before the send, so a procedure that calls destroy_window again from Msg::Destroy gets
    // false and the window is not sent the message twice.
    rec->destroying = true;
    send(window, Msg::Destroy, 0, 0);
    rec = find_window(window);
    if (!rec) return;
    // Copied after the send, so that changes the procedure made to the children count; the copy
    // keeps the loop valid while a child's procedure alters the list.
    std::vector<Hwnd> kids = rec->children;
    for (Hwnd child : kids) send_destroy_messages(child);
}

// Frees the window and its descendants (messages already sent).
void free_subtree(Hwnd window) {
    WindowRecord* rec = find_window(window);
    if (!rec) return;
    // Each child takes itself out of this list through unlink_from_parent, so the loop runs over a
    // copy.
    std::vector<Hwnd> kids = rec->children;
    for (Hwnd child : kids) free_subtree(child);
    rec = find_window(window);
    if (!rec) return;
    // These calls come before release_slot, which resets the handle and the parent that they are
    // given.
    drop_timers_of(window);
    forget_destroyed_window(window);
    unlink_from_parent(window, rec->parent);
    release_slot(*rec);
}

}  // namespace

// What the screen or the parent's picture shows where the window was.
void expose_area_of(Hwnd window) {
    // The record and its visible style must still be in place: destroy_window calls this before
    // freeing, show_window before clearing the flag. A child's rectangle is passed on as it
    // stands, being in its parent's coordinates.
    WindowRecord* rec = find_window(window);
    if (!rec || !(rec->style & kStyleVisible)) return;
    if (rec->parent == kDesktop) {
        if (!is_visible(window)) return;
        mark_screen_dirty(rec->rect);
        if (ws().shows_windows) mark_shown_under(window);
        return;
    }
    if (is_visible(rec->parent)) invalidate(rec->parent, &rec->rect, true);
}

// Null for kNoWindow, an index past the table, an empty or unused slot, and a stale handle: once
// slot 5 has moved on to generation 3, 0x00020005 no longer equals the stored 0x00030005.
WindowRecord* find_window(Hwnd window) {
    WindowSystem& s = ws();
    uint32_t index = window & kIndexMask;
    if (window == kNoWindow || index >= s.table.size()) return nullptr;
    WindowRecord* rec = s.table[index].get();
    if (!rec || !rec->used || rec->handle != window) return nullptr;
    return rec;
}

Hwnd create_desktop_window(int32_t width, int32_t height) {
    WindowSystem& s = ws();
    if (s.table.size() < 2) s.table.resize(2);
    s.table[1] = std::make_unique<WindowRecord>();
    WindowRecord& d = *s.table[1];
    d.used = true;
    d.generation = 0;
    d.handle = kDesktop;
    d.class_name = "#desktop";
    // A "#desktop" class has to be registered before this call to supply the procedure; otherwise
    // the default one stays for the desktop's life. No Msg::Create is sent.
    auto it = s.classes.find(d.class_name);
    d.proc = it != s.classes.end() ? it->second.proc : default_window_proc;
    d.style = kStyleVisible;
    d.rect = Rect{0, 0, width, height};
    d.invalid = d.rect;
    return kDesktop;
}

// Registering a name again replaces its entry, but windows already created keep the procedure
// copied into their records.
bool register_class(const char* name, WindowProc proc, uint32_t class_style) {
    if (!name || !*name || !proc) return false;
    WindowClass& c = ws().classes[name];
    c.proc = proc;
    c.style = class_style;
    return true;
}

void give_picture(WindowRecord& rec) {
    // A window that has a picture keeps it, contents and size included, so callers need not check
    // first.
    if (rec.picture) return;
    rec.picture = std::make_unique<Surface>();
    rec.picture->resize(picture_side(rec.rect.width()), picture_side(rec.rect.height()),
                        system_colour(SysColour::WindowBackground));
    forget_plain_fills(rec.handle);
}

namespace {

// Fills a fresh record and links it on top of its siblings; kNoWindow when the table is full.
Hwnd new_window_record(Hwnd parent, const std::string& class_name, WindowProc proc,
                       const char* text, uint32_t style, const Rect& rect, Hwnd owner,
                       int32_t id) {
    uint32_t index = allocate_slot();
    if (index == 0) return kNoWindow;
    WindowRecord& rec = *ws().table[index];
    if (rec.generation == 0) rec.generation = 1;
    rec.used = true;
    rec.handle = make_handle(index, rec.generation);
    rec.parent = parent;
    // An owner that is not a live window is stored as none, and creation still goes on.
    rec.owner = find_window(owner) ? owner : kNoWindow;
    rec.id = id;
    rec.class_name = class_name;
    rec.proc = proc;
    rec.style = style;
    rec.text = text ? text : "";
    rec.rect = rect;
    rec.invalid = Rect{0, 0, rect.width(), rect.height()};
    // Only top-level windows hold a picture; children share it through picture_owner. A hidden one
    // gets its picture in show_window.
    if (parent == kDesktop && (style & kStyleVisible)) give_picture(rec);
    // The parent must exist, which create_window has checked. The back of the list is the top of
    // the stacking order.
    find_window(parent)->children.push_back(rec.handle);
    return rec.handle;
}

}  // namespace

// Msg::Create, then Msg::Size (when the window has a size), then the window shows if visible.
// A window whose procedure refuses Msg::Create is destroyed again (and gets Msg::Destroy).
Hwnd create_window(Hwnd parent, const char* class_name, const char* text, uint32_t style,
                   int32_t x, int32_t y, int32_t width, int32_t height, Hwnd owner, int32_t id,
                   void* create_param) {
    WindowSystem& s = ws();
    if (parent == kNoWindow) parent = kDesktop;
    if (!find_window(parent) || !class_name) return kNoWindow;
    auto it = s.classes.find(class_name);
    if (it == s.classes.end()) return kNoWindow;
    x = bounded_coordinate(x);
    y = bounded_coordinate(y);
    width = bounded_side(width);
    height = bounded_side(height);
    Hwnd handle = new_window_record(parent, it->first, it->second.proc, text, style,
                                    Rect::from_size(x, y, width, height), owner, id);
    if (handle == kNoWindow) return kNoWindow;
    // The window is already in the table and the tree here, so its procedure can use the handle
    // and create children during Msg::Create.
    if (send(handle, Msg::Create, ptr_param(create_param), 0) != 0) {
        destroy_window(handle);
        return kNoWindow;
    }
    if (!find_window(handle)) return kNoWindow;
    if (width > 0 || height > 0) send(handle, Msg::Size, 0, make_param(width, height));
    // Looked up afresh because Msg::Size may have destroyed the window; the style is then read as
    // the procedures left it.
    WindowRecord* now = find_window(handle);
    if (!now) return kNoWindow;
    if (now->style & kStyleVisible) {
        if (now->parent == kDesktop && is_visible(handle)) mark_screen_dirty(now->rect);
        invalidate(handle, nullptr, true);
    }
    return handle;
}

// Returns false for a dead handle, the desktop, or a window whose destruction is already under
// way. The owner is saved now because the record is gone by the time activate_successor needs it.
bool destroy_window(Hwnd window) {
    WindowRecord* rec = find_window(window);
    if (!rec || window == kDesktop || rec->destroying) return false;
    Hwnd owner = rec->owner;
    send_destroy_messages(window);
    // A procedure may have destroyed an ancestor meanwhile, which frees this window too; the work
    // is then done.
    if (!find_window(window)) return true;
    expose_area_of(window);
    free_subtree(window);
    activate_successor(owner);
    return true;
}

void destroy_all_windows() {
    WindowRecord* desktop = find_window(kDesktop);
    if (!desktop) return;
    // Runs from the topmost window down over a copy. A window that went along with an earlier one
    // is a stale handle by its turn, and destroy_window just returns false.
    std::vector<Hwnd> tops = desktop->children;
    for (auto it = tops.rbegin(); it != tops.rend(); ++it) destroy_window(*it);
}

bool is_window(Hwnd window) { return find_window(window) != nullptr; }

Hwnd parent_of(Hwnd window) {
    WindowRecord* rec = find_window(window);
    return rec ? rec->parent : kNoWindow;
}

Hwnd owner_of(Hwnd window) {
    WindowRecord* rec = find_window(window);
    // Destroying an owner does not clear this field in the windows it owned, so a stale owner is
    // filtered out here.
    return rec && find_window(rec->owner) ? rec->owner : kNoWindow;
}

void set_owner(Hwnd window, Hwnd owner) {
    if (WindowRecord* rec = find_window(window)) rec->owner = find_window(owner) ? owner : kNoWindow;
}

int32_t window_id(Hwnd window) {
    WindowRecord* rec = find_window(window);
    return rec ? rec->id : 0;
}

Hwnd child_by_id(Hwnd parent, int32_t id) {
    WindowRecord* rec = find_window(parent);
    if (!rec) return kNoWindow;
    // Direct children only, from the bottom up: of two with the same id, the lower one is found.
    for (Hwnd child : rec->children) {
        WindowRecord* c = find_window(child);
        if (c && c->id == id) return child;
    }
    return kNoWindow;
}

std::vector<Hwnd> children_of(Hwnd parent) {
    WindowRecord* rec = find_window(parent);
    return rec ? rec->children : std::vector<Hwnd>{};
}

Hwnd top_level_of(Hwnd window) {
    WindowRecord* rec = find_window(window);
    if (!rec || window == kDesktop) return kNoWindow;
    // Climbs until the parent is the desktop; a top-level window returns itself.
    while (rec->parent != kDesktop) {
        window = rec->parent;
        rec = find_window(window);
        if (!rec) return kNoWindow;
    }
    return window;
}

Hwnd picture_owner(Hwnd window) {
    if (window == kDesktop) return kDesktop;
    return top_level_of(window);
}

// The pointer leads into the record's own string, so it must not be kept past the window's
// destruction.
const char* class_of(Hwnd window) {
    WindowRecord* rec = find_window(window);
    return rec ? rec->class_name.c_str() : "";
}

uint32_t style_of(Hwnd window) {
    WindowRecord* rec = find_window(window);
    return rec ? rec->style : 0;
}

// Only bits in mask change: style 1010 with mask 0110 and value 0100 becomes 1100. No message,
// repaint or picture follows, unlike in show_window and enable_window.
void set_style(Hwnd window, uint32_t mask, uint32_t value) {
    WindowRecord* rec = find_window(window);
    if (!rec) return;
    rec->style = (rec->style & ~mask) | (value & mask);
}

void* window_data(Hwnd window) {
    WindowRecord* rec = find_window(window);
    return rec ? rec->data : nullptr;
}

void set_window_data(Hwnd window, void* data) {
    if (WindowRecord* rec = find_window(window)) rec->data = data;
}

void* window_user(Hwnd window) {
    WindowRecord* rec = find_window(window);
    return rec ? rec->user : nullptr;
}

void set_window_user(Hwnd window, void* data) {
    if (WindowRecord* rec = find_window(window)) rec->user = data;
}

Surface* window_picture(Hwnd top_level) {
    WindowRecord* rec = find_window(top_level);
    return rec ? rec->picture.get() : nullptr;
}

// ---- text and state -------------------------------------------------------------------------

bool set_window_text(Hwnd window, const char* text) {
    WindowRecord* rec = find_window(window);
    if (!rec) return false;
    // Stored before the message, so the procedure already reads the new text. The message goes out
    // even when the text is the same.
    rec->text = text ? text : "";
    send(window, Msg::TextChanged, 0, 0);
    return true;
}

size_t window_text(Hwnd window, char* out, size_t size) {
    WindowRecord* rec = find_window(window);
    if (!out || size == 0) return 0;
    return copy_text(out, size, rec ? rec->text.c_str() : "");
}

size_t window_text_length(Hwnd window) {
    WindowRecord* rec = find_window(window);
    return rec ? rec->text.size() : 0;
}

std::string text_of(Hwnd window) {
    // One byte more than the text, for the terminating NUL; the string is then cut to the count
    // window_text returns.
    std::string text(window_text_length(window) + 1, '\0');
    text.resize(window_text(window, text.data(), text.size()));
    return text;
}

bool show_window(Hwnd window, bool show) {
    WindowRecord* rec = find_window(window);
    if (!rec || window == kDesktop) return false;
    bool shown = (rec->style & kStyleVisible) != 0;
    // No change means no message and no repaint.
    if (shown == show) return true;
    if (!show) expose_area_of(window);
    rec->style = show ? (rec->style | kStyleVisible) : (rec->style & ~kStyleVisible);
    // A hidden window's picture would be painted whole again before it shows.
    if (rec->parent == kDesktop) {
        if (show)
            give_picture(*rec);
        else
            rec->picture.reset();
    }
    if (show) {
        if (rec->parent == kDesktop && is_visible(window)) mark_screen_dirty(rec->rect);
        invalidate(window, nullptr, true);
    }
    // Sent last, since the procedure may destroy the window and rec is not touched afterwards.
    send(window, Msg::Show, show ? 1 : 0, 0);
    return true;
}

// Every window up to and including the desktop must have the visible style; one hidden ancestor,
// or a dead handle, gives false.
bool is_visible(Hwnd window) {
    WindowRecord* rec = find_window(window);
    while (rec) {
        if (!(rec->style & kStyleVisible)) return false;
        if (rec->handle == kDesktop) return true;
        rec = find_window(rec->parent);
    }
    return false;
}

bool enable_window(Hwnd window, bool enable) {
    WindowRecord* rec = find_window(window);
    if (!rec || window == kDesktop) return false;
    bool enabled = !(rec->style & kStyleDisabled);
    if (enabled == enable) return true;
    rec->style = enable ? (rec->style & ~kStyleDisabled) : (rec->style | kStyleDisabled);
    send(window, Msg::Enable, enable ? 1 : 0, 0);
    return true;
}

// Looks at the window's own style only: a child of a disabled parent still counts as enabled.
bool is_enabled(Hwnd window) {
    WindowRecord* rec = find_window(window);
    return rec && !(rec->style & kStyleDisabled);
}

// ---- dump hooks -----------------------------------------------------------------------------

void set_class_dump_hook(const char* class_name, DumpHook hook) {
    // Hooks are kept by name apart from the classes, so one can be set before its class is
    // registered.
    if (class_name) ws().dump_hooks[class_name] = hook;
}

DumpHook class_dump_hook(const char* class_name) {
    if (!class_name) return nullptr;
    auto it = ws().dump_hooks.find(class_name);
    return it == ws().dump_hooks.end() ? nullptr : it->second;
}

}  // namespace pm
