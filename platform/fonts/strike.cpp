/*
 * Turns the raw glyphs a font source supplies into a packed strike. Bold and italic are simulated
 * on the font's own ink first, the platform's own characters are drawn next, and everything is
 * then copied into shared arrays that each glyph refers to by offset. The order matters, because
 * the drawn characters take widths from letters that bold has already widened. A run without
 * rasterising takes the same path for advances, so it yields widths and metrics but no ink.
 */
#include "platform/fonts/strike.h"

#include <algorithm>
#include <array>

#include "platform/base/cp850.h"
#include "platform/fonts/box_glyphs.h"

namespace pm {
namespace {

constexpr uint8_t kEmChar = 'M';    // its advance is the em increment
constexpr uint8_t kZeroChar = '0';  // box characters a font lacks take its width

// Rounds towards minus infinity, for positive b: -1 over 4 gives -1 where plain division gives 0.
// Rows below the cell's bottom so keep the same four-row steps.
int32_t floor_div(int32_t a, int32_t b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// Slants the ink one pixel to the right per four rows, counted from the bottom of the line cell
// so that nothing moves left of where it was.
void slant(RawGlyph& g, int32_t descender) {
    if (g.width == 0 || g.height == 0) return;
    // With bottom -3, descender 3 and height 12, low is 0 and high is 2, so the bitmap grows by
    // two columns. The shift common to all rows goes into left instead of into blank columns.
    int32_t low = floor_div(g.bottom + descender, 4);
    int32_t high = floor_div(g.bottom + g.height - 1 + descender, 4);
    int32_t width = g.width + (high - low);
    std::vector<uint8_t> out(static_cast<size_t>(width) * g.height, 0);
    for (int32_t r = 0; r < g.height; ++r) {
        int32_t shift = floor_div(g.bottom + r + descender, 4) - low;
        std::copy_n(&g.coverage[static_cast<size_t>(r) * g.width], g.width,
                    &out[static_cast<size_t>(r) * width + shift]);
    }
    g.left += low;
    g.width = width;
    g.coverage.swap(out);
}

// Draws the ink twice, one pixel apart.
void embolden(RawGlyph& g) {
    if (g.width == 0 || g.height == 0) return;
    int32_t width = g.width + 1;
    std::vector<uint8_t> out(static_cast<size_t>(width) * g.height, 0);
    for (int32_t r = 0; r < g.height; ++r) {
        const uint8_t* in = &g.coverage[static_cast<size_t>(r) * g.width];
        uint8_t* o = &out[static_cast<size_t>(r) * width];
        for (int32_t x = 0; x < width; ++x) {
            uint8_t a = x < g.width ? in[x] : 0;
            uint8_t b = x > 0 ? in[x - 1] : 0;
            // The larger value wins, so overlapping copies cannot overflow a byte: 0 255 0 becomes
            // 0 255 255 0.
            o[x] = std::max(a, b);
        }
    }
    g.width = width;
    g.coverage.swap(out);
}

void apply_simulation(RawStrike& raw, Simulation sim) {
    for (int c = 0; c < 256; ++c) {
        RawGlyph& g = raw.glyphs[c];
        if (is_procedural(static_cast<uint8_t>(c))) continue;
        if (sim.italic) slant(g, raw.metrics.max_descender);
        if (sim.bold) embolden(g);
    }
    if (!sim.bold) return;
    // Zero advances stay zero. A platform-drawn character the font lacks gets its width later,
    // from the already widened zero.
    for (RawGlyph& g : raw.glyphs)
        if (g.advance > 0) ++g.advance;
    ++raw.metrics.ave_char_width;
}

void make_procedural_glyphs(RawStrike& raw, bool rasterise) {
    const FontMetrics& m = raw.metrics;
    int32_t em = raw.glyphs[kEmChar].advance;
    for (int c = 0; c < 256; ++c) {
        if (!is_procedural(static_cast<uint8_t>(c))) continue;
        uint32_t code = cp850_to_unicode(static_cast<uint8_t>(c));
        RawGlyph& g = raw.glyphs[c];
        // Set even when only measuring, so that measured and drawn strikes agree on widths.
        if (!g.in_font) g.advance = raw.glyphs[kZeroChar].advance;
        if (rasterise) make_procedural_glyph(code, m.max_ascender, m.max_descender, em, &g);
    }
}

// A glyph of a bitmap font, narrow enough, keeps each row as the bits of its ink: drawing it
// then touches only its ink pixels.
void add_row_bits(Strike& strike, const RawGlyph& g, Glyph& out) {
    // The caller has checked that coverage holds exactly width times height bytes. A row 255 0 255
    // becomes bits 5, the leftmost column being bit 0.
    const bool binary = std::all_of(g.coverage.begin(), g.coverage.end(),
                                    [](uint8_t a) { return a == 0 || a == 255; });
    if (!binary || g.width > 32) return;
    out.solid = true;
    out.bits = static_cast<uint32_t>(strike.row_bits.size());
    for (int32_t y = 0; y < g.height; ++y) {
        uint32_t bits = 0;
        for (int32_t x = 0; x < g.width; ++x)
            if (g.coverage[static_cast<size_t>(y) * g.width + x]) bits |= 1u << x;
        strike.row_bits.push_back(bits);
    }
}

std::shared_ptr<Strike> pack(RawStrike& raw, bool rasterise) {
    auto strike = std::make_shared<Strike>();
    strike->metrics = raw.metrics;
    size_t total = 0;
    if (rasterise)
        for (const RawGlyph& g : raw.glyphs) total += g.coverage.size();
    strike->coverage.reserve(total);
    int32_t widest = 0;
    for (int c = 0; c < 256; ++c) {
        RawGlyph& g = raw.glyphs[c];
        // Recorded before the ink check, since a space has an advance but no ink.
        strike->widths[c] = g.advance;
        widest = std::max(widest, g.advance);
        if (!rasterise || g.width <= 0 || g.height <= 0 ||
            g.coverage.size() != static_cast<size_t>(g.width) * g.height)
            continue;
        Glyph& out = strike->glyphs[c];
        out.left = static_cast<int16_t>(g.left);
        out.bottom = static_cast<int16_t>(g.bottom);
        out.width = static_cast<uint16_t>(g.width);
        out.height = static_cast<uint16_t>(g.height);
        // Must be taken before this glyph's bytes are appended.
        out.offset = static_cast<uint32_t>(strike->coverage.size());
        add_row_bits(*strike, g, out);
        strike->coverage.insert(strike->coverage.end(), g.coverage.begin(), g.coverage.end());
    }
    strike->metrics.em_inc = strike->widths[kEmChar];
    strike->metrics.max_char_inc = widest;
    return strike;
}

}  // namespace

bool is_procedural(uint8_t code) {
    // Asked for every byte of every strike made: looked up once.
    static const auto table = [] {
        std::array<bool, 256> t{};
        for (int c = 0; c < 256; ++c)
            t[c] = is_procedural_char(cp850_to_unicode(static_cast<uint8_t>(c)));
        return t;
    }();
    return table[code];
}

// Changes raw in place, so a second call on the same raw strike would apply the simulations again.
std::shared_ptr<Strike> finish_strike(RawStrike& raw, Simulation sim, bool rasterise) {
    apply_simulation(raw, sim);
    make_procedural_glyphs(raw, rasterise);
    return pack(raw, rasterise);
}

}  // namespace pm
