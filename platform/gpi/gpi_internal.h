// What the drawing operations share. Drawing internal.
#pragma once
#include "platform/fonts/fonts.h"
#include "platform/gpi/ps.h"

namespace pm {

// The font selected in the space: its logical font, or the system font for id 0 (or a stale id).
const Font& selected_font(Ps ps);

// Marks the part of a target area (target coordinates) inside the clip as changed.
void mark_changed(Ps ps, const Rect& target_area);

// A window-coordinate rectangle in the space's target coordinates.
inline Rect to_target(Ps ps, const Rect& r) { return offset(r, ps->origin.x, ps->origin.y); }

}  // namespace pm
