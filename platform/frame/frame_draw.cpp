// Drawing shared by the frame's controls: the default font's cell, item labels with the mnemonic
// underlined, raised and pressed button faces, and arrow triangles.
#include "platform/fonts/metrics.h"
#include "platform/frame/frame_internal.h"
#include "platform/gpi/gpi.h"

namespace pm {

TextCell default_font_cell(Ps ps) {
    TextCell cell;
    FontMetrics m;
    if (ps != nullptr && gpi_query_font_metrics(ps, &m)) {
        cell.ascent = m.max_ascender;
        cell.descent = m.max_descender;
    }
    if (cell.ascent <= 0) cell.ascent = 11;
    if (cell.descent < 0) cell.descent = 0;
    return cell;
}

int32_t draw_item_label(Ps ps, Point baseline, const ItemText& text, Rgb colour) {
    const int32_t n = static_cast<int32_t>(text_length_of(text.label));
    gpi_set_colour(ps, colour);
    gpi_char_string_at(ps, baseline, n, text.label);
    const int32_t width = gpi_text_width(ps, n, text.label);
    if (text.mnemonic >= 0 && text.mnemonic < n) {
        int32_t x = baseline.x + gpi_text_width(ps, text.mnemonic, text.label);
        int32_t w = gpi_text_width(ps, 1, text.label + text.mnemonic);
        int32_t y = baseline.y - 1;
        if (w > 0) gpi_line(ps, Point{x, y}, Point{x + w - 1, y}, colour);
    }
    return width;
}

void draw_bevel(Ps ps, const Rect& r, bool pressed) {
    if (r.empty()) return;
    gpi_fill_rect(ps, r, system_colour(SysColour::ButtonFace));
    const Rgb light = system_colour(pressed ? SysColour::ButtonDark : SysColour::ButtonLight);
    const Rgb dark = system_colour(pressed ? SysColour::ButtonLight : SysColour::ButtonDark);
    // Light along the top and left, dark along the bottom and right (swapped when pressed).
    gpi_line(ps, Point{r.left, r.top - 1}, Point{r.right - 1, r.top - 1}, light);
    gpi_line(ps, Point{r.left, r.bottom}, Point{r.left, r.top - 1}, light);
    gpi_line(ps, Point{r.left, r.bottom}, Point{r.right - 1, r.bottom}, dark);
    gpi_line(ps, Point{r.right - 1, r.bottom}, Point{r.right - 1, r.top - 1}, dark);
}

void draw_triangle(Ps ps, const Rect& r, int direction, Rgb colour) {
    if (r.empty()) return;
    const bool vertical = direction == 0 || direction == 1;
    // The triangle's base spans the box across; its rows shorten toward the tip.
    const int32_t across = vertical ? r.width() : r.height();
    const int32_t depth_room = vertical ? r.height() : r.width();
    int32_t depth = (across + 1) / 2;
    if (depth > depth_room) depth = depth_room;
    const int32_t start = (depth_room - depth) / 2;
    for (int32_t i = 0; i < depth; ++i) {
        // Row i counts from the base; the tip is the last row.
        int32_t half = (across * (depth - i)) / (2 * depth);
        int32_t mid2 = across;   // twice the middle, from the box's edge
        int32_t from = (mid2 - 2 * half) / 2;
        int32_t to = from + 2 * half;
        if (to <= from) to = from + 1;
        Rect row;
        switch (direction) {
        case 0:   // up: base at the bottom
            row = Rect{r.left + from, r.bottom + start + i, r.left + to, r.bottom + start + i + 1};
            break;
        case 1:   // down: base at the top
            row = Rect{r.left + from, r.top - start - i - 1, r.left + to, r.top - start - i};
            break;
        case 2:   // left: base at the right
            row = Rect{r.right - start - i - 1, r.bottom + from, r.right - start - i, r.bottom + to};
            break;
        default:  // right: base at the left
            row = Rect{r.left + start + i, r.bottom + from, r.left + start + i + 1, r.bottom + to};
            break;
        }
        gpi_fill_rect(ps, row, colour);
    }
}

}  // namespace pm
