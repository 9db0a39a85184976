// A 32-bit RGB raster with the origin at the lower-left corner: the screen, and the picture of
// each top-level window, are surfaces.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/base/types.h"

namespace pm {

struct Surface {
    int32_t width = 0;             // pixels across
    int32_t height = 0;            // pixels up
    std::vector<Rgb> pixels;       // row 0 is the bottom row; width * height entries

    void resize(int32_t w, int32_t h, Rgb fill = 0);
    Rgb at(int32_t x, int32_t y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    Rgb& at(int32_t x, int32_t y) { return pixels[static_cast<size_t>(y) * width + x]; }
    Rect bounds() const { return Rect{0, 0, width, height}; }
    // Fills r (clipped to the surface).
    void fill(const Rect& r, Rgb colour);
};

}  // namespace pm
