// Reading strikes from host font files with FreeType. Fonts internal.
#pragma once
#include <cstdint>
#include <string>

#include "platform/fonts/strike.h"

namespace pm {

// A PCF strike (.pcf or .pcf.gz; unpacked in memory first). Fills the metrics (from the font's
// line cell and its RESOLUTION_X, RESOLUTION_Y, POINT_SIZE and PIXEL_SIZE) and the glyphs; the
// glyphs' ink only with rasterise. False when the file cannot be read or has no Unicode map.
bool load_bitmap_strike(const std::string& path, bool rasterise, RawStrike* out);
// An outline font rendered at decipoints for the display's resolution.
bool load_outline_strike(const std::string& path, uint16_t decipoints, bool rasterise,
                         RawStrike* out);
// Frees FreeType (it starts again on the next load).
void freetype_end();

}  // namespace pm
