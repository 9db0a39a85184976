// Areas and lines: erasing, filling, outlines, colours and the current position.
#include <algorithm>
#include <cstdlib>

#include "platform/gpi/gpi_internal.h"
#include "platform/gpi/state.h"

namespace pm {

namespace {

void mark_written(Ps ps, const Rect& r) {
    if (r.empty()) return;
    if (ps->host && ps->host->picture_changed) ps->host->picture_changed(ps->top_level, r);
    ps->drawn = unite(ps->drawn, r);
}

}  // namespace

void mark_changed(Ps ps, const Rect& target_area) {
    Rect r = intersect(target_area, ps->clip);
    if (r.empty()) return;
    if (ps->host && ps->host->window_drew) ps->host->window_drew(ps->window, ps->top_level, r);
    mark_written(ps, r);
}

namespace {

uint64_t picture_changes(Ps ps) {
    return ps->host && ps->host->picture_changes ? ps->host->picture_changes() : 0;
}

// Painters erase their area and then fill it in the background colour: the second fill would
// write the very pixels the first one left, a whole window's worth. An area that this space's
// last fill covered in the same colour, with nothing drawn into any picture since, is left as
// it is.
void fill_area(Ps ps, const Rect& area, Rgb colour) {
    if (area.empty()) return;
    if (ps->host && ps->host->area_filled)
        ps->host->area_filled(ps->window, offset(area, -ps->origin.x, -ps->origin.y));
    if (ps->filled_at == picture_changes(ps) && colour == ps->filled_colour &&
        ps->filled.covers(area))
        return;
    // A row of text a part: what a view drew on each row, and no more, is written over.
    Rect* parts = gpi_state().fill_parts;
    int count = 1;
    parts[0] = area;
    if (ps->host && ps->host->plain_parts)
        count = ps->host->plain_parts(ps->window, ps->top_level, area, colour, parts,
                                      kGpiMostFillParts);
    for (int i = 0; i < count; ++i) {
        ps->target->fill(parts[i], colour);
        mark_written(ps, parts[i]);
    }
    ps->filled = area;
    ps->filled_colour = colour;
    ps->filled_at = picture_changes(ps);
}

}  // namespace

void gpi_set_rgb_mode(Ps ps) { (void)ps; }

void gpi_erase(Ps ps) {
    if (!ps || !ps->target) return;
    fill_area(ps, ps->clip, ps->erase_colour);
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

void gpi_bevel(Ps ps, const Rect& r, Rgb top_left, Rgb bottom_right, int32_t width) {
    for (int32_t i = 0; i < width; ++i) {
        Rect e{r.left + i, r.bottom + i, r.right - i, r.top - i};
        if (e.empty()) return;
        gpi_fill_rect(ps, Rect{e.left, e.top - 1, e.right, e.top}, top_left);
        gpi_fill_rect(ps, Rect{e.left, e.bottom, e.left + 1, e.top}, top_left);
        gpi_fill_rect(ps, Rect{e.left, e.bottom, e.right, e.bottom + 1}, bottom_right);
        gpi_fill_rect(ps, Rect{e.right - 1, e.bottom, e.right, e.top}, bottom_right);
    }
}

namespace {

// The clip area in window coordinates, wide enough that no line's arithmetic overflows.
struct WideRect {
    int64_t left, bottom, right, top;
};

WideRect window_clip(Ps ps) {
    return WideRect{int64_t{ps->clip.left} - ps->origin.x, int64_t{ps->clip.bottom} - ps->origin.y,
                    int64_t{ps->clip.right} - ps->origin.x, int64_t{ps->clip.top} - ps->origin.y};
}

void straight_line(Ps ps, Point from, Point to, Rgb colour) {
    WideRect c = window_clip(ps);
    int64_t left = std::max<int64_t>(std::min(from.x, to.x), c.left);
    int64_t right = std::min<int64_t>(int64_t{std::max(from.x, to.x)} + 1, c.right);
    int64_t bottom = std::max<int64_t>(std::min(from.y, to.y), c.bottom);
    int64_t top = std::min<int64_t>(int64_t{std::max(from.y, to.y)} + 1, c.top);
    if (left >= right || bottom >= top) return;
    gpi_fill_rect(ps, Rect{static_cast<int32_t>(left), static_cast<int32_t>(bottom),
                           static_cast<int32_t>(right), static_cast<int32_t>(top)}, colour);
}

// How far an axis that changes by delta over steps has gone at step i, rounded half away from
// zero. |delta| and i are below 2^32, so the product fits 64 bits unsigned.
int64_t offset_at(int64_t delta, int64_t steps, int64_t i) {
    uint64_t magnitude = static_cast<uint64_t>(delta < 0 ? -delta : delta);
    uint64_t q = (magnitude * static_cast<uint64_t>(i) + static_cast<uint64_t>(steps / 2)) /
                 static_cast<uint64_t>(steps);
    return delta < 0 ? -static_cast<int64_t>(q) : static_cast<int64_t>(q);
}

// Along the longer axis every step moves one pixel, so only the steps whose pixel column (or
// row) lies inside the clip are walked: a line far out of the window costs nothing.
void slanted_line(Ps ps, Point from, Point to, Rgb colour) {
    WideRect c = window_clip(ps);
    int64_t dx = int64_t{to.x} - from.x, dy = int64_t{to.y} - from.y;
    int64_t steps = std::max(std::abs(dx), std::abs(dy));
    bool along_x = std::abs(dx) >= std::abs(dy);
    int64_t start = along_x ? from.x : from.y;
    int64_t lo = along_x ? c.left : c.bottom, hi = (along_x ? c.right : c.top) - 1;
    bool forward = (along_x ? dx : dy) > 0;
    int64_t first = std::max<int64_t>(0, forward ? lo - start : start - hi);
    int64_t last = std::min(steps, forward ? hi - start : start - lo);
    for (int64_t i = first; i <= last; ++i) {
        int64_t x = from.x + offset_at(dx, steps, i);
        int64_t y = from.y + offset_at(dy, steps, i);
        if (x < c.left || x >= c.right || y < c.bottom || y >= c.top) continue;
        int32_t px = static_cast<int32_t>(x), py = static_cast<int32_t>(y);
        gpi_fill_rect(ps, Rect{px, py, px + 1, py + 1}, colour);
    }
}

}  // namespace

// Both end points are drawn. Slanted lines step along the longer axis.
void gpi_line(Ps ps, Point from, Point to, Rgb colour) {
    if (!ps) return;
    if (from.x == to.x || from.y == to.y) straight_line(ps, from, to, colour);
    else slanted_line(ps, from, to, colour);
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
