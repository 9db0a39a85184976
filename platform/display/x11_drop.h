// Files dropped on the X11 back end's windows by the drag-and-drop protocol (XDND, version 5):
// a drop offering text/uri-list is accepted as a copy, the list asked for when the files are
// let go, and the first local file of it becomes a Drop event, since the program shows one
// file at a time.
#pragma once
#include <xcb/xcb.h>

#include <cstdint>
#include <string>

namespace pm {

// The first file of a text/uri-list (lines ended by CR LF, '#' lines comments): the path of a
// file: URI, its %XX escapes decoded; empty when there is none.
std::string x11_first_dropped_path(const std::string& uri_list);

// A drop under way.
struct X11Drop {
    xcb_window_t source = 0;     // the window dragging, 0: no drop under way
    xcb_window_t target = 0;     // our window it is over
    bool takes_files = false;    // it offers text/uri-list
};

}  // namespace pm
