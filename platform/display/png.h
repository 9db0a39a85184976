// Surfaces as PNG files (8-bit RGB), and pictures with an alpha channel (8-bit RGBA). Files are
// written top row first, as images are; surfaces keep their bottom row first.
#pragma once
#include <cstdint>

#include "platform/display/surface.h"

namespace pm {

// False after one line on stderr when the file cannot be written.
bool write_png_file(const Surface& surface, const char* path);
// A picture of 0xAARRGGBB pixels, row 0 at the top (as icons are held), as an RGBA file; false
// after one line on stderr when it cannot be written.
bool write_argb_png_file(const uint32_t* argb_top_down, int32_t width, int32_t height,
                         const char* path);
// Reads an 8-bit RGB or RGBA PNG (alpha dropped); false when it cannot.
bool read_png_file(const char* path, Surface* out);

}  // namespace pm
