// Surfaces as PNG files (8-bit RGB). Files are written top row first, as images are; surfaces
// keep their bottom row first.
#pragma once
#include "platform/display/surface.h"

namespace pm {

// False after one line on stderr when the file cannot be written.
bool write_png_file(const Surface& surface, const char* path);
// Reads a PNG of any colour type and depth, interlaced or not (alpha dropped, 16-bit samples cut
// to 8); false when it cannot.
bool read_png_file(const char* path, Surface* out);

}  // namespace pm
