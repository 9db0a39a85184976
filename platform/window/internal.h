// What the window system offers the other platform parts (drawing, frame, controls, dialogs,
// back ends, the dump). Not for the program.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/types.h"
#include "platform/display/backend.h"
#include "platform/display/surface.h"

namespace pm {

// A run of characters a window drew, as it last drew it: what a screen reader would read.
struct DrawnRun {
    Point start;            // baseline start, window coordinates
    int32_t width = 0;      // pixels
    int32_t below = 0;      // pixels of the cell below the baseline
    int32_t above = 0;      // pixels above it
    std::string text;       // code page 850
};
// Called by text drawing: replaces the runs of the window that the new run's cell overlaps.
void record_drawn_run(Hwnd window, Point start, int32_t width, int32_t below, int32_t above,
                      const char* text, int32_t count);
const std::vector<DrawnRun>& drawn_runs(Hwnd window);

// Called by drawing: this area of a top-level window's picture (its own coordinates) changed.
void mark_picture_dirty(Hwnd top_level, const Rect& area);

// The back end in use.
Backend* current_backend();

// A class may describe its windows' own state for the window-tree dump: it appends JSON members
// (each begins with a comma, e.g. ,"scrollbar":{...}) to out.
using DumpHook = void (*)(Hwnd window, std::string& out);
void set_class_dump_hook(const char* class_name, DumpHook hook);
DumpHook class_dump_hook(const char* class_name);

// Modal loops: the dialog manager runs one per modal dialog; the window system ends them all
// when a quit message arrives (the quit is then left for the program's own loop).
int modal_depth();
void enter_modal();
void leave_modal();

}  // namespace pm
