// Areas and lines: erasing, filling, outlines, colours and the current position.
#include <algorithm>
#include <cstdlib>

#include "platform/gpi/gpi_internal.h"
#include "platform/window/internal.h"

namespace pm {

void mark_changed(Ps ps, const Rect& target_area) {
    Rect r = intersect(target_area, ps->clip);
    if (r.empty()) return;
    mark_picture_dirty(ps->top_level, r);
    ps->drawn = unite(ps->drawn, r);
}

namespace {

bool inside(const Rect& inner, const Rect& outer) {
    return inner.left >= outer.left && inner.right <= outer.right && inner.bottom >= outer.bottom &&
           inner.top <= outer.top;
}

// Painters erase their area and then fill it in the background colour: the second fill would
// write the very pixels the first one left, a whole window's worth. An area that this space's
// last fill covered in the same colour, with nothing drawn into any picture since, is left as
// it is.
void fill_area(Ps ps, const Rect& area, Rgb colour) {
    if (area.empty()) return;
    if (ps->filled_at == picture_change_count() && colour == ps->filled_colour &&
        inside(area, ps->filled))
        return;
    ps->target->fill(area, colour);
    mark_changed(ps, area);
    ps->filled = area;
    ps->filled_colour = colour;
    ps->filled_at = picture_change_count();
}

}  // namespace

void gpi_set_rgb_mode(Ps ps) { (void)ps; }

void gpi_erase(Ps ps) {
    if (!ps || !ps->target) return;
    fill_area(ps, ps->clip, system_colour(SysColour::WindowBackground));
}

void gpi_fill_rect(Ps ps, const Rect& r, Rgb colour) {
    if (!ps || !ps->target) return;
    fill_area(ps, intersect(to_target(ps, r), ps->clip), colour);
}

void gpi_frame_rect(Ps ps, const Rect& r, Rgb colour) {
    if (r.empty()) return;
    gpi_fill_rect(ps, Rect{r.left, r.bottom, r.right, r.bottom + 1}, colour);
    gpi_fill_rect(ps, Rect{r.left, r.top - 1, r.right, r.top}, colour);
    gpi_fill_rect(ps, Rect{r.left, r.bottom, r.left + 1, r.top}, colour);
    gpi_fill_rect(ps, Rect{r.right - 1, r.bottom, r.right, r.top}, colour);
}

// Both end points are drawn. Slanted lines step along the longer axis.
void gpi_line(Ps ps, Point from, Point to, Rgb colour) {
    if (!ps) return;
    if (from.x == to.x || from.y == to.y) {
        Rect r{std::min(from.x, to.x), std::min(from.y, to.y), std::max(from.x, to.x) + 1,
               std::max(from.y, to.y) + 1};
        gpi_fill_rect(ps, r, colour);
    } else {
        int32_t dx = to.x - from.x, dy = to.y - from.y;
        int32_t steps = std::max(std::abs(dx), std::abs(dy));
        for (int32_t i = 0; i <= steps; ++i) {
            int32_t x = from.x + (dx * i + (dx > 0 ? steps / 2 : -steps / 2)) / steps;
            int32_t y = from.y + (dy * i + (dy > 0 ? steps / 2 : -steps / 2)) / steps;
            gpi_fill_rect(ps, Rect{x, y, x + 1, y + 1}, colour);
        }
    }
    ps->position = to;
}

void gpi_set_colour(Ps ps, Rgb colour) {
    if (ps) ps->colour = colour;
}

void gpi_set_back_colour(Ps ps, Rgb colour) {
    if (ps) ps->back_colour = colour;
}

void gpi_set_back_mix(Ps ps, BackMix mix) {
    if (ps) ps->mix = mix;
}

void gpi_move(Ps ps, Point p) {
    if (ps) ps->position = p;
}

Point gpi_position(Ps ps) { return ps ? ps->position : Point{}; }

}  // namespace pm
