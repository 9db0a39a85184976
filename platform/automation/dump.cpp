// The window-tree dump.
#include "platform/automation/dump.h"

#include <cstdio>

#include "platform/base/json.h"
#include "platform/switchlist/switchlist.h"
#include "platform/window/internal.h"
#include "platform/window/state.h"

namespace pm {

namespace {

void append_number(std::string& out, long long n) { out += std::to_string(n); }

void append_bool(std::string& out, bool b) { out += b ? "true" : "false"; }

// A run is stored by its baseline start, so its box reaches below under that point and above over
// it. With start (10, 20), width 30, below 3 and above 9, the cell runs from (10, 17) to (40, 29).
void append_runs(std::string& out, Hwnd window) {
    Rect client = client_rect(window);
    out += ",\"drawn\":[";
    bool first = true;
    for (const DrawnRun& r : drawn_runs(window)) {
        Rect cell{r.start.x, r.start.y - r.below, r.start.x + r.width, r.start.y + r.above};
        // The comparisons are strict, so a cell that only touches an edge of the client area does
        // not count as inside: with client.right at 100, a run starting at x 100 is left out.
        bool inside = cell.left < client.right && client.left < cell.right &&
                      cell.bottom < client.top && client.bottom < cell.top;
        // A run without width at the client's left edge fails the strict test, because left < left
        // is false. An empty cell is therefore still listed when the client area contains its
        // start.
        if (!inside && !(cell.empty() && client.contains(r.start))) continue;
        if (!first) out += ',';
        first = false;
        out += "{\"x\":";
        append_number(out, r.start.x);
        out += ",\"y\":";
        append_number(out, r.start.y);
        out += ",\"text\":";
        append_json_text(out, r.text);
        out += '}';
    }
    out += ']';
}

// Writes one flat object. Children are not nested in it; append_tree puts them after it in the
// same array, and the parent member tells the tree's shape.
void append_window(std::string& out, Hwnd window) {
    WindowRecord* rec = find_window(window);
    if (!rec) return;
    Rect r = screen_rect(window);
    out += "{\"handle\":";
    append_number(out, window);
    out += ",\"class\":";
    append_json_text(out, rec->class_name);
    out += ",\"id\":";
    append_number(out, rec->id);
    out += ",\"parent\":";
    append_number(out, rec->parent);
    out += ",\"owner\":";
    append_number(out, owner_of(window));
    out += ",\"text\":";
    append_json_text(out, rec->text);
    out += ",\"rect\":[";
    append_number(out, r.left);
    out += ',';
    append_number(out, r.bottom);
    out += ',';
    append_number(out, r.width());
    out += ',';
    append_number(out, r.height());
    out += "],\"visible\":";
    append_bool(out, is_visible(window));
    out += ",\"enabled\":";
    append_bool(out, is_enabled(window));
    // The hook writes straight after the enabled member and append_runs begins with its own comma,
    // so what a hook adds has to start with a comma and end without one.
    if (DumpHook hook = class_dump_hook(rec->class_name.c_str())) hook(window, out);
    append_runs(out, window);
    out += '}';
}

// The recursion shares first by reference, which gives one comma between objects at whatever depth
// they are found.
void append_tree(std::string& out, Hwnd window, bool& first) {
    // Checked before the comma is written: append_window adds nothing for a window without a
    // record, and a stray comma would break the array.
    if (!find_window(window)) return;
    if (!first) out += ',';
    first = false;
    append_window(out, window);
    for (Hwnd child : children_of(window)) append_tree(out, child, first);
}

}  // namespace

std::string window_tree_json() {
    std::string out = "{\"screen\":{\"width\":";
    append_number(out, system_value(SysValue::ScreenWidth));
    out += ",\"height\":";
    append_number(out, system_value(SysValue::ScreenHeight));
    out += "},\"active\":";
    append_number(out, active_window());
    out += ",\"focus\":";
    append_number(out, focus_window());
    out += ",\"windowList\":[";
    for (int i = 0; i < switch_entry_count(); ++i) {
        if (i > 0) out += ',';
        append_json_text(out, switch_entry(i)->title);
    }
    out += "],\"windows\":[";
    bool first = true;
    append_tree(out, kDesktop, first);
    out += "]}\n";
    return out;
}

// The text is built completely before the file is opened. A null path takes the same failure route
// as a file that cannot be opened.
bool write_window_tree(const char* path) {
    std::string json = window_tree_json();
    FILE* f = path ? std::fopen(path, "wb") : nullptr;
    bool ok = f && std::fwrite(json.data(), 1, json.size(), f) == json.size();
    // Buffered bytes may reach the disk only at the close, so a failing fclose counts as a failed
    // write even after a full fwrite.
    if (f && std::fclose(f) != 0) ok = false;
    if (!ok) std::fprintf(stderr, "pagrel: cannot write the window dump %s\n", path ? path : "");
    return ok;
}

}  // namespace pm
