// The characters the platform draws itself for every face: box-drawing lines, shades, blocks and
// the square, filling the whole line cell so that they join across characters and rows.
// Fonts internal.
#pragma once
#include <cstdint>

#include "platform/fonts/strike.h"

namespace pm {

// Whether the character (Unicode) is drawn by the platform.
bool is_procedural_char(uint32_t code);

// Makes the glyph of such a character in a cell glyph->advance wide, from descender below the
// baseline to ascender above it; em sets the line thickness.
void make_procedural_glyph(uint32_t code, int32_t ascender, int32_t descender, int32_t em,
                           RawGlyph* glyph);

}  // namespace pm
