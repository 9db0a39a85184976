// Painting the main view: the rows that meet the area to repaint, tabs expanded to tab stops,
// hex rows in fixed columns with the byte pairs in alternating colours, the match inverted.
#pragma once
#include <cstdint>

#include "core/document.h"
#include "core/settings.h"
#include "platform/base/types.h"
#include "platform/gpi/gpi.h"
#include "viewer/fonts.h"
#include "viewer/scroll.h"

// The three system colours the painter draws with; read by the main window at creation and
// whenever the system colours change.
struct ViewColours {
    pm::Rgb background;   // window background: the cleared area, the match's characters
    pm::Rgb text;         // window text: all text, the odd byte pairs of hex rows
    pm::Rgb highlight;    // window static text: behind the match, the even byte pairs
};

// One increment per character of the row being drawn; a row has at most 254 characters.
inline constexpr int kIncrementCount = 255;

// Paints the rows of the document that meet update as the view and the options show them, in
// the current font and the colours; a row wider than the view's horizontal range widens it.
// Returns how many rows it drew.
int32_t PaintView(pm::Ps ps, const pm::Rect& update, ScrollState& view,
                  const FontMetricsCache& font, const Document& document,
                  const DisplayOptions& options, const FontCatalog& catalog,
                  const ViewColours& colours);
// Fills one increment per character (stopping at a NUL) from the widths of the character codes,
// a TAB advancing to the next stop of the tab interval, and turns each TAB into character 255;
// returns the total width.
int32_t CharIncrements(char* text, uint16_t count, int32_t* increments, uint8_t tabInterval,
                       const int32_t* widths);
int32_t TextWidth(const char* text, uint16_t count, const int32_t* widths);
