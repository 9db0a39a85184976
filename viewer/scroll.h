// View geometry and scrolling: where a view stands over its content and how far it may move.
#pragma once
#include <cstdint>

#include "platform/base/types.h"

// One record per view: the main view's and the help view's. All arithmetic is 16-bit signed.
struct ScrollState {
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
// Scroll codes that only the keyboard sends to the horizontal operation.
inline constexpr uint16_t SB_RIGHTEND = 19;
inline constexpr uint16_t SB_LEFTEDGE = 20;

void SetViewExtent(int16_t rows, int16_t widest, bool reset);
// The extent of the main view for the current display: data size / 16 + 1 rows of 100
// characters in hex display, otherwise the document's lines and widest line.
void SetViewExtentForDisplay(bool reset);
void ResizeView(pm::Hwnd window, int16_t width, int16_t height, ScrollState* view);
// The horizontal bar's range, thumb size (the client's width of the whole) and enabled state.
void ShowHorizontalRange(const ScrollState& v);
void ScrollVertically(pm::Hwnd window, uint16_t code, int16_t slider, ScrollState* view);
void ScrollHorizontally(pm::Hwnd window, uint16_t code, int16_t slider, ScrollState* view);
void CentreRow(int16_t row);
uint16_t FirstVisibleLine();
uint16_t LastVisibleLine();
