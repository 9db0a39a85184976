// Painting the main view: the rows that meet the area to repaint, tabs expanded to tab stops,
// hex rows in fixed columns with the byte pairs in alternating colours, the match inverted.
#pragma once
#include <cstdint>

#include "core/document.h"
#include "core/settings.h"
#include "platform/base/types.h"
#include "platform/gpi/gpi.h"
#include "viewer/scroll.h"

// The three system colours the painter draws with; read by the main window at creation and
// whenever the system colours change.
struct ViewColours {
    pm::Rgb background;   // window background: the cleared area, the match's characters
    pm::Rgb text;         // window text: all text, the odd byte pairs of hex rows
    pm::Rgb highlight;    // window static text: behind the match, the even byte pairs
};
extern ViewColours g_viewColours;
// The colours unread.
void ResetViewColours();

// One increment per character of the row being drawn; a row has at most 254 characters.
inline constexpr int kIncrementCount = 255;
extern int32_t g_increments[kIncrementCount];

// Paints the rows of the document that meet update as the view and the options show them; a row
// wider than the view's horizontal range widens it. Returns how many rows it drew.
int32_t PaintView(pm::Ps ps, const pm::Rect& update, ScrollState& view, const Document& document,
               const DisplayOptions& options);
// Fills one increment per character (stopping at a NUL), a TAB advancing to the next stop of the
// tab interval, and turns each TAB into character 255; returns the total width.
int32_t CharIncrements(char* text, uint16_t count, int32_t* increments, uint8_t tabInterval);
// Draws the offset and hex fields of a hex row; returns where its character field begins.
char* DrawHexRow(pm::Ps ps, char* rowText);
int32_t TextWidth(const char* text, uint16_t count, const int32_t* widths);
