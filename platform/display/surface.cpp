/*
 * Sizes a pixel buffer stored row after row from the bottom row up, and fills rectangles in it.
 */
#include "platform/display/surface.h"

#include <algorithm>

namespace pm {

void Surface::resize(int32_t w, int32_t h, Rgb fill_colour) {
    width = std::max(0, w);
    height = std::max(0, h);
    pixels.assign(static_cast<size_t>(width) * height, fill_colour);
}

void Surface::fill(const Rect& r, Rgb colour) {
    // Clipping first keeps the row pointers inside pixels.
    Rect c = intersect(r, bounds());
    for (int32_t y = c.bottom; y < c.top; ++y) {
        Rgb* row = &pixels[static_cast<size_t>(y) * width];
        std::fill(row + c.left, row + c.right, colour);
    }
}

}  // namespace pm
