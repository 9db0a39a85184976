// View geometry and scrolling: where a view stands over its content and how far it may move.
#pragma once
#include <cstdint>

#include "core/document.h"
#include "core/main_view.h"
#include "core/settings.h"
#include "platform/base/types.h"
#include "viewer/fonts.h"

// A result of the views' 16-bit signed arithmetic: the low 16 bits of value.
inline int16_t Wrap16(int32_t value) { return static_cast<int16_t>(value); }

// Scroll codes that only the keyboard sends to the horizontal operation.
inline constexpr uint16_t SB_RIGHTEND = 19;
inline constexpr uint16_t SB_LEFTEDGE = 20;

// Every operation measures rows and columns with the current font, which follows the view.

// The view's content becomes rows high and widest characters across; with reset it is shown
// from its top left corner.
void SetViewExtent(ScrollState& view, const FontMetricsCache& font, int16_t rows, int16_t widest,
                   bool reset);
// The extent of the document's view for the display the options give: data size / 16 + 1 rows
// of 100 characters in hex display, otherwise the document's lines and widest line.
void SetViewExtentForDisplay(ScrollState& view, const FontMetricsCache& font,
                             const Document& document, const DisplayOptions& options, bool reset);
void ResizeView(pm::Hwnd window, int16_t width, int16_t height, ScrollState& view,
                const FontMetricsCache& font);
// The horizontal bar's range, thumb size (the client's width of the whole) and enabled state.
void ShowHorizontalRange(const ScrollState& view);
void ScrollVertically(pm::Hwnd window, uint16_t code, int16_t slider, ScrollState& view,
                      const FontMetricsCache& font);
void ScrollHorizontally(pm::Hwnd window, uint16_t code, int16_t slider, ScrollState& view,
                        const FontMetricsCache& font);
// Puts row in the middle of the view (or the view at its top when the row lies in its upper half).
void CentreRow(ScrollState& view, const FontMetricsCache& font, int16_t row);
// The first and the last document line the view shows (in hex display: the lines that start
// at or after its first and below its last row's bytes).
uint16_t FirstVisibleLine(const ScrollState& view, const Document& document,
                          const DisplayOptions& options);
uint16_t LastVisibleLine(const ScrollState& view, const FontMetricsCache& font,
                         const Document& document, const DisplayOptions& options);
