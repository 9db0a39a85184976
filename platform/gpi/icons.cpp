// Icons: pictures with an alpha channel, blended over what is there.
#include "platform/gpi/gpi_internal.h"

namespace pm {

namespace {

uint32_t blend_channel(uint32_t under, uint32_t over, uint32_t alpha) {
    return (over * alpha + under * (255 - alpha) + 127) / 255;
}

Rgb blend(Rgb under, uint32_t argb) {
    uint32_t a = argb >> 24;
    if (a == 255) return argb & 0xFFFFFF;
    if (a == 0) return under;
    uint32_t r = blend_channel((under >> 16) & 0xFF, (argb >> 16) & 0xFF, a);
    uint32_t g = blend_channel((under >> 8) & 0xFF, (argb >> 8) & 0xFF, a);
    uint32_t b = blend_channel(under & 0xFF, argb & 0xFF, a);
    return (r << 16) | (g << 8) | b;
}

}  // namespace

// The icon's rows are written top first; row 0 lands at the top of the icon's square.
void gpi_draw_icon(Ps ps, Point lower_left, const Icon* icon) {
    if (!ps || !ps->target || !icon || !icon->pixels || icon->width <= 0 || icon->height <= 0) {
        return;
    }
    Rect area = to_target(ps, Rect::from_size(lower_left.x, lower_left.y, icon->width, icon->height));
    Rect r = intersect(area, ps->clip);
    if (r.empty()) return;
    for (int32_t y = r.bottom; y < r.top; ++y) {
        int32_t row = icon->height - 1 - (y - area.bottom);
        for (int32_t x = r.left; x < r.right; ++x) {
            uint32_t argb = icon->pixels[static_cast<size_t>(row) * icon->width + (x - area.left)];
            Rgb& px = ps->target->at(x, y);
            px = blend(px, argb);
        }
    }
    mark_changed(ps, r);
}

}  // namespace pm
