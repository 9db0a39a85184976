// View geometry and scrolling: where a view stands over its content and how far it may move.
#pragma once
#include <cstdint>

#include "core/document.h"
#include "core/settings.h"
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

extern ScrollState g_mainView;
extern ScrollState g_helpView;
// Both views without windows, extent or position.
void ResetViews();
// Scroll codes that only the keyboard sends to the horizontal operation.
inline constexpr uint16_t SB_RIGHTEND = 19;
inline constexpr uint16_t SB_LEFTEDGE = 20;

// The view's content becomes rows high and widest characters across; with reset it is shown
// from its top left corner.
void SetViewExtent(ScrollState& view, int16_t rows, int16_t widest, bool reset);
// The extent of the document's view for the display the options give: data size / 16 + 1 rows
// of 100 characters in hex display, otherwise the document's lines and widest line.
void SetViewExtentForDisplay(ScrollState& view, const Document& document,
                             const DisplayOptions& options, bool reset);
void ResizeView(pm::Hwnd window, int16_t width, int16_t height, ScrollState* view);
// The horizontal bar's range, thumb size (the client's width of the whole) and enabled state.
void ShowHorizontalRange(const ScrollState& v);
void ScrollVertically(pm::Hwnd window, uint16_t code, int16_t slider, ScrollState* view);
void ScrollHorizontally(pm::Hwnd window, uint16_t code, int16_t slider, ScrollState* view);
// Puts row in the middle of the view (or the view at its top when the row lies in its upper half).
void CentreRow(ScrollState& view, int16_t row);
// The first and the last document line the view shows (in hex display: the lines that start
// at or after its first and below its last row's bytes).
uint16_t FirstVisibleLine(const ScrollState& view, const Document& document,
                          const DisplayOptions& options);
uint16_t LastVisibleLine(const ScrollState& view, const Document& document,
                         const DisplayOptions& options);
