// Where a view stands over its content and how far it may move: the record of one view, and the
// main view's own, which the main window, the Find dialog and the font code share. The help
// view's record is the help window's (helptext/help_window.h).
#pragma once
#include <cstdint>

#include "platform/base/types.h"

// One record per view: the main view's and the help view's. All arithmetic is 16-bit signed.
struct ScrollState {
    pm::Hwnd window;          // the view's window: repainted when the extent or the top row
                              // changes outside a scroll
    int16_t clientWidth;      // pixels, as last reported by a size notification
    int16_t clientHeight;     // pixels
    pm::Hwnd hScroll;         // the frame's horizontal scroll bar; none for the help view
    pm::Hwnd vScroll;         // the frame's vertical scroll bar
    int16_t hLimit;           // largest horizontal position, pixels
    int16_t hPos;             // how far the content is moved to the left, pixels
    int16_t vLimit;           // largest vertical position, rows
    int16_t vPos;             // the content row shown at the top
    int16_t rowCount;         // rows of the content
    int16_t widestRow;        // characters
};

// The main view: the document inside the main frame, from the client's creation to shutdown.
extern ScrollState g_mainView;
// No window, extent or position.
void ResetMainView();
