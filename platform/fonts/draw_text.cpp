/*
 * Draws a run of characters by walking the pen over it, once for the cell backgrounds when
 * overpaint is set and then once for the glyphs, so that the backgrounds are down before the first
 * ink. Both walks take their steps from advance_of and so visit the same pen positions. Each
 * rectangle or glyph is placed in 64 bits, cut to the clip by clip_span and only then used to
 * index pixels. Bounds gathers the uncut boxes for the caller.
 */
#include "platform/fonts/draw_text.h"

#include <algorithm>
#include <bit>
#include <limits>

#include "platform/fonts/layer.h"
#include "platform/fonts/strike.h"

namespace pm {
namespace {

// Pen positions are kept in 64 bits so that no run of increments can overflow.
using Pos = int64_t;

struct Span {
    int32_t lo = 0, hi = 0;  // [lo, hi) inside the clip
    bool empty() const { return hi <= lo; }
};

// Clamping both ends brings them into 32 bits and turns a range wholly outside the clip into an
// empty one: 300 to 310 against a clip of 0 to 200 gives 200 to 200. std::clamp needs lo <= hi.
Span clip_span(Pos from, Pos to, int32_t lo, int32_t hi) {
    Span s;
    s.lo = static_cast<int32_t>(std::clamp<Pos>(from, lo, hi));
    s.hi = static_cast<int32_t>(std::clamp<Pos>(to, lo, hi));
    return s;
}

// Weighs each channel by a out of 255; the added 127 rounds the division to nearest. With a = 128,
// over 200 and under 100 give (25600 + 12700 + 127) / 255 = 150.
inline Rgb blend(Rgb under, Rgb over, uint32_t a) {
    uint32_t na = 255 - a;
    uint32_t r = (((over >> 16) & 0xFF) * a + ((under >> 16) & 0xFF) * na + 127) / 255;
    uint32_t g = (((over >> 8) & 0xFF) * a + ((under >> 8) & 0xFF) * na + 127) / 255;
    uint32_t b = ((over & 0xFF) * a + (under & 0xFF) * na + 127) / 255;
    return (r << 16) | (g << 8) | b;
}

void fill_cell(Surface& target, const Rect& clip, Pos x0, Pos x1, Pos y0, Pos y1, Rgb colour) {
    Span xs = clip_span(std::min(x0, x1), std::max(x0, x1), clip.left, clip.right);
    Span ys = clip_span(y0, y1, clip.bottom, clip.top);
    if (xs.empty() || ys.empty()) return;
    for (int32_t y = ys.lo; y < ys.hi; ++y) {
        Rgb* row = target.row(y);
        std::fill(row + xs.lo, row + xs.hi, colour);
    }
}

// A glyph of a bitmap font: only its ink pixels are written, from its rows' bits with the
// columns outside the clip shifted and masked away.
void blit_solid(Surface& target, const Strike& strike, const Glyph& g, Span xs, Span ys, Pos gx,
                Pos gy, Rgb colour) {
    const int32_t n = xs.hi - xs.lo;
    // Shifting a 32-bit value by 32 is undefined, so a span of 32 columns takes the all-ones mask
    // directly.
    const uint32_t keep = n < 32 ? (1u << n) - 1 : ~0u;
    // Bit 0 is the glyph's leftmost column. With gx = -3 and the clip starting at 0, shift is 3
    // and bit 3 lands on row[0].
    const int shift = static_cast<int>(xs.lo - gx);
    const uint32_t* bits = strike.row_bits.data() + g.bits + static_cast<size_t>(ys.lo - gy);
    Rgb* row = target.row(ys.lo) + xs.lo;
    const std::ptrdiff_t step = target.row_step();
    for (int32_t y0 = ys.lo; y0 < ys.hi; ++y0, ++bits, row += step) {
        // b &= b - 1 clears the lowest set bit, so the loop runs once per ink pixel.
        for (uint32_t b = (*bits >> shift) & keep; b != 0; b &= b - 1)
            row[std::countr_zero(b)] = colour;
    }
}

void blit(Surface& target, const Rect& clip, const Strike& strike, const Glyph& g, Pos x, Pos y,
          Rgb colour) {
    const Pos gx = x + g.left, gy = y + g.bottom;
    Span xs = clip_span(gx, gx + g.width, clip.left, clip.right);
    Span ys = clip_span(gy, gy + g.height, clip.bottom, clip.top);
    if (xs.empty() || ys.empty()) return;
    if (g.solid) {
        blit_solid(target, strike, g, xs, ys, gx, gy, colour);
        return;
    }
    const int32_t n = xs.hi - xs.lo;
    for (int32_t y0 = ys.lo; y0 < ys.hi; ++y0) {
        // Coverage rows run bottom up, g.width bytes each; this lands on the first visible pixel
        // of row y0.
        const uint8_t* mask = strike.coverage.data() + g.offset +
                              static_cast<size_t>(y0 - gy) * g.width +
                              static_cast<size_t>(xs.lo - gx);
        Rgb* row = target.row(y0) + xs.lo;
        for (int32_t i = 0; i < n; ++i) {
            uint32_t a = mask[i];
            if (a == 0) continue;
            row[i] = a == 255 ? colour : blend(row[i], colour, a);
        }
    }
}

int32_t advance_of(const Font& font, const int32_t* increments, int32_t k, uint8_t code) {
    return increments ? increments[k] : font.widths[code];
}

int32_t to_int32(Pos v) {
    return static_cast<int32_t>(std::clamp<Pos>(v, std::numeric_limits<int32_t>::min(),
                                                std::numeric_limits<int32_t>::max()));
}

// The bounds of what a run wrote, gathered in 64 bits and given back within 32.
struct Bounds {
    Pos left = 0, bottom = 0, right = 0, top = 0;
    bool any = false;
    // The first box replaces the zero defaults; merging with them would stretch the bounds to the
    // origin.
    void add(Pos l, Pos b, Pos r, Pos t) {
        if (r <= l || t <= b) return;
        if (!any) {
            *this = Bounds{l, b, r, t, true};
            return;
        }
        left = std::min(left, l);
        bottom = std::min(bottom, b);
        right = std::max(right, r);
        top = std::max(top, t);
    }
    Rect rect() const {
        if (!any) return Rect{};
        return Rect{to_int32(left), to_int32(bottom), to_int32(right), to_int32(top)};
    }
};

}  // namespace

int32_t draw_text(Surface& target, const Rect& clip, const Font& font, int32_t x, int32_t y,
                  const char* text, int32_t count, const int32_t* increments,
                  const TextPaint& paint, Rect* touched) {
    if (touched) *touched = Rect{};
    if (!text || count <= 0) return x;
    Bounds written;
    const Rect area = intersect(clip, target.bounds());
    const auto* bytes = reinterpret_cast<const uint8_t*>(text);
    if (paint.overpaint) {
        const Pos bottom = Pos{y} - font.metrics.max_descender;
        const Pos top = bottom + font.metrics.max_baseline_ext;
        // Cells that follow each other left to right are filled as one band. They all lie
        // between the leftmost and the rightmost place the pen reaches.
        Pos band = x, pen = x, lo = x, hi = x;
        for (int32_t k = 0; k < count; ++k) {
            int32_t advance = advance_of(font, increments, k, bytes[k]);
            // A pen moving left ends the band. From 10 with increments 8, 8, -5, 6, the third step
            // fills 10 to 26, then 21 to 26, and restarts the band at 21; the last fill covers 21
            // to 27.
            if (advance < 0) {
                fill_cell(target, area, band, pen, bottom, top, paint.back_colour);
                fill_cell(target, area, pen + advance, pen, bottom, top, paint.back_colour);
                band = pen + advance;
            }
            pen += advance;
            lo = std::min(lo, pen);
            hi = std::max(hi, pen);
        }
        fill_cell(target, area, band, pen, bottom, top, paint.back_colour);
        written.add(lo, bottom, hi, top);
    }
    Pos pen = x;
    // Without a strike the loop below still runs, since the returned pen depends on every advance.
    const Strike* strike = count > 0 && !area.empty() ? font_ink(font) : nullptr;
    for (int32_t k = 0; k < count; ++k) {
        if (strike && !area.empty()) {
            const Glyph& g = strike->glyphs[bytes[k]];
            if (g.width) {
                blit(target, area, *strike, g, pen, y, paint.colour);
                written.add(pen + g.left, Pos{y} + g.bottom, pen + g.left + g.width,
                            Pos{y} + g.bottom + g.height);
            }
        }
        pen += advance_of(font, increments, k, bytes[k]);
    }
    if (touched) *touched = written.rect();
    return to_int32(pen);
}

}  // namespace pm
