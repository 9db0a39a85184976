// Drawing a run of code page 850 characters of a realised font into a surface.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/base/surface.h"
#include "platform/base/types.h"
#include "platform/fonts/fonts.h"

namespace pm {

struct TextPaint {
    Rgb colour = 0;              // the glyphs
    Rgb back_colour = 0xFFFFFF;  // the cells, when overpaint is set
    bool overpaint = false;      // fill each character's cell first; else leave it alone
};

// Draws count characters with the first one's pen at (x, y) on the baseline, in surface
// coordinates, touching only pixels inside clip (and the surface). Character k advances the pen
// by increments[k], or by its width-table entry when increments is nullptr. With overpaint each
// character's cell — from y - max_descender up max_baseline_ext rows, across its increment — is
// filled before any glyph is drawn, so a glyph that overhangs its cell is never cut by the next
// cell. Returns the pen's x after the last character. With touched, also the bounds of what the
// run may have written before the clip: its glyphs' ink and, with overpaint, its cells (empty when
// neither).
int32_t draw_text(Surface& target, const Rect& clip, const Font& font, int32_t x, int32_t y,
                  const char* text, int32_t count, const int32_t* increments,
                  const TextPaint& paint, Rect* touched = nullptr);

}  // namespace pm
