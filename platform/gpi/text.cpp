// Character strings: drawn with the selected font at the current position, which moves on by
// the characters' widths (or by the increments given); every call is recorded as a drawn run.
#include <algorithm>

#include "platform/fonts/draw_text.h"
#include "platform/gpi/gpi_internal.h"

namespace pm {

namespace {

void draw_string(Ps ps, int32_t count, const char* text, const int32_t* increments) {
    if (!ps || !text || count <= 0) return;
    const Font& font = selected_font(ps);
    const FontMetrics& m = font.metrics;
    Point start = ps->position;
    int32_t x = start.x + ps->origin.x;
    int32_t y = start.y + ps->origin.y;
    int32_t end = x;
    if (ps->target) {
        TextPaint paint;
        paint.colour = ps->colour;
        paint.back_colour = ps->back_colour;
        paint.overpaint = ps->mix == BackMix::Overpaint;
        Rect written;
        end = draw_text(*ps->target, ps->clip, font, x, y, text, count, increments, paint,
                        &written);
        // Where its ink and cells went, overhanging glyphs (italics) and all.
        mark_changed(ps, written);
    } else {
        for (int32_t i = 0; i < count; ++i) {
            end += increments ? increments[i] : font.widths[static_cast<uint8_t>(text[i])];
        }
    }
    int32_t width = end - x;
    if (ps->host && ps->host->text_drawn)
        ps->host->text_drawn(ps->window, start, m.max_descender,
                             m.max_baseline_ext - m.max_descender, text, count, increments,
                             font.widths);
    ps->position = Point{start.x + width, start.y};
}

}  // namespace

void gpi_char_string(Ps ps, int32_t count, const char* text) {
    draw_string(ps, count, text, nullptr);
}

void gpi_char_string_at(Ps ps, Point p, int32_t count, const char* text) {
    if (!ps) return;
    ps->position = p;
    draw_string(ps, count, text, nullptr);
}

void gpi_char_string_pos(Ps ps, int32_t count, const char* text, const int32_t* increments) {
    draw_string(ps, count, text, increments);
}

int32_t gpi_text_width(Ps ps, int32_t count, const char* text) {
    if (!text || count <= 0) return 0;
    const Font& font = selected_font(ps);
    int32_t w = 0;
    for (int32_t i = 0; i < count; ++i) w += font.widths[static_cast<uint8_t>(text[i])];
    return w;
}

}  // namespace pm
