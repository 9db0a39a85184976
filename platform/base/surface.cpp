#include "platform/base/surface.h"

#include <algorithm>
#include <cstring>

namespace pm {

void Surface::resize(int32_t w, int32_t h, Rgb fill_colour) {
    width = std::max(0, w);
    height = std::max(0, h);
    pixels.assign(static_cast<size_t>(width) * height, fill_colour);
}

// The first row is filled pixel by pixel and copied into the others, which runs at the speed
// of the memory rather than of a loop over every pixel.
void Surface::fill(const Rect& r, Rgb colour) {
    Rect c = intersect(r, bounds());
    if (c.empty()) return;
    Rgb* first = &pixels[static_cast<size_t>(c.bottom) * width + c.left];
    std::fill(first, first + c.width(), colour);
    const size_t bytes = static_cast<size_t>(c.width()) * sizeof(Rgb);
    for (int32_t y = c.bottom + 1; y < c.top; ++y)
        std::memcpy(&pixels[static_cast<size_t>(y) * width + c.left], first, bytes);
}

}  // namespace pm
