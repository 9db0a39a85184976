// Simulated bold and italic, for faces that lack a variant file: checked on a strike made by
// hand, since every installed face has its files.
#include <gtest/gtest.h>

#include "platform/fonts/strike.h"

namespace pm {
namespace {

// A strike whose 'I' is a bar 2 columns wide and 8 rows high standing on the baseline, with a
// line cell from 3 below the baseline to 9 above.
RawStrike bar_strike() {
    RawStrike raw;
    raw.metrics.max_ascender = 9;
    raw.metrics.max_descender = 3;
    raw.metrics.max_baseline_ext = 12;
    raw.metrics.ave_char_width = 5;
    for (RawGlyph& g : raw.glyphs) g.advance = 5;
    raw.glyphs[uint8_t{' '}].advance = 3;
    RawGlyph& bar = raw.glyphs[uint8_t{'I'}];
    bar.in_font = true;
    bar.left = 1;
    bar.bottom = 0;
    bar.width = 2;
    bar.height = 8;
    bar.coverage.assign(16, 255);
    return raw;
}

const Glyph& glyph(const Strike& s, char c) {
    return s.glyphs[static_cast<uint8_t>(c)];
}
uint8_t at(const Strike& s, char c, int32_t x, int32_t y) {
    const Glyph& g = glyph(s, c);
    return s.coverage[g.offset + static_cast<size_t>(y) * g.width + x];
}

TEST(FontSimulation, BoldDrawsTheInkTwiceAndWidensEveryAdvance) {
    RawStrike raw = bar_strike();
    Simulation sim;
    sim.bold = true;
    auto s = finish_strike(raw, sim, true);
    EXPECT_EQ(glyph(*s, 'I').width, 3);
    EXPECT_EQ(glyph(*s, 'I').left, 1);
    for (int32_t y = 0; y < 8; ++y)
        for (int32_t x = 0; x < 3; ++x) EXPECT_EQ(at(*s, 'I', x, y), 255);
    EXPECT_EQ(s->widths[uint8_t{'I'}], 6);
    EXPECT_EQ(s->widths[uint8_t{' '}], 4);
    EXPECT_EQ(s->metrics.ave_char_width, 6);
    EXPECT_EQ(s->metrics.em_inc, 6);
    // Box characters take the widened width of '0' and stay one line thick.
    EXPECT_EQ(s->widths[179], 6);
    EXPECT_EQ(glyph(*s, '\xB3').height, 12);
}

TEST(FontSimulation, ItalicSlantsOnePixelPerFourRowsFromTheCellBottom) {
    RawStrike raw = bar_strike();
    Simulation sim;
    sim.italic = true;
    auto s = finish_strike(raw, sim, true);
    // Rows 0-7 above the baseline are rows 3-10 of the cell: shifts 0,1,1,1,1,2,2,2.
    const Glyph& g = glyph(*s, 'I');
    EXPECT_EQ(g.left, 1);
    EXPECT_EQ(g.width, 4);
    const int32_t shift[8] = {0, 1, 1, 1, 1, 2, 2, 2};
    for (int32_t y = 0; y < 8; ++y)
        for (int32_t x = 0; x < 4; ++x)
            EXPECT_EQ(at(*s, 'I', x, y), (x >= shift[y] && x < shift[y] + 2) ? 255 : 0)
                << x << "," << y;
    EXPECT_EQ(s->widths[uint8_t{'I'}], 5);  // italics overhang; advances stay
    // The box characters stay upright so that they still join.
    const Glyph& bar = glyph(*s, '\xB3');
    EXPECT_EQ(bar.width, 5);
    EXPECT_EQ(bar.bottom, -3);
    for (int32_t y = 0; y < 12; ++y) EXPECT_EQ(at(*s, '\xB3', 2, y), 255) << y;
}

}  // namespace
}  // namespace pm
