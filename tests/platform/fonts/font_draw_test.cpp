// Drawing runs of characters: glyph placement, increments, clipping, overpainted cells, the
// invisible byte 255 and the procedural box and block characters, on the test font set.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "platform/base/surface.h"
#include "platform/fonts/draw_text.h"
#include "platform/fonts/fonts.h"
#include "platform/fonts/test_fonts.h"

namespace pm {
namespace {

// The three colours differ, so count can tell untouched pixels, ink and filled cells apart.
constexpr Rgb kWhite = 0xFFFFFF, kInk = 0x102030, kBack = 0xC00000;

// System Proportional 10 point of the test set: line 20, descender 4, '0' and 'A' 8 wide
// (ink in columns 1-6, rows 0-9 above the baseline), space 5, ':' 3, 'W' 10.
constexpr int32_t kLine = 20, kDesc = 4, kCell = 8;

// Rows are counted upwards from the bottom of the surface, so a larger y is higher and a descender
// lies at y minus something.
class FontDraw : public ::testing::Test {
  protected:
    void SetUp() override {
        use_test_fonts();
        font = system_font();
        surface.resize(80, 60, kWhite);
    }
    void TearDown() override { fonts_end(); }

    // The default clip reaches far beyond the 80 by 60 surface, so there the surface's own edges
    // do the cutting. A null inc makes the pen advance by the font's widths. The result is the
    // pen's x after the last character.
    int32_t draw(int32_t x, int32_t y, const std::string& text, const int32_t* inc = nullptr,
                 bool overpaint = false, Rect clip = Rect{0, 0, 1 << 20, 1 << 20}) {
        TextPaint paint;
        paint.colour = kInk;
        paint.back_colour = kBack;
        paint.overpaint = overpaint;
        return draw_text(surface, clip, *font, x, y, text.data(), static_cast<int32_t>(text.size()),
                         inc, paint);
    }
    // Counts over the whole surface, so comparing with an exact number also rules out stray pixels
    // that the single checks would not look at.
    int count(Rgb colour) const {
        int n = 0;
        for (int32_t y = 0; y < surface.height; ++y)
            for (int32_t x = 0; x < surface.width; ++x) n += surface.at(x, y) == colour;
        return n;
    }
    bool ink(int32_t x, int32_t y) const { return surface.at(x, y) == kInk; }

    const Font* font = nullptr;
    Surface surface;
};

TEST_F(FontDraw, GlyphSitsOnTheBaselineInsetOneColumn) {
    EXPECT_EQ(draw(5, 10, "A"), 5 + kCell);
    // With the pen at 5 and the baseline at 10 the ink is columns 6 to 11 and rows 10 to 19, 60
    // pixels. The checks below take two opposite corners and the pixels just outside each side.
    EXPECT_EQ(count(kInk), 6 * 10);
    EXPECT_TRUE(ink(6, 10));
    EXPECT_TRUE(ink(11, 19));
    EXPECT_FALSE(ink(5, 10));
    EXPECT_FALSE(ink(12, 10));
    EXPECT_FALSE(ink(6, 9));
    EXPECT_FALSE(ink(6, 20));
}

TEST_F(FontDraw, PenAdvancesByWidthsOrByGivenIncrements) {
    EXPECT_EQ(draw(1, 10, "A:W"), 1 + 8 + 3 + 10);
    surface.resize(80, 60, kWhite);
    // The pen goes from 1 to 21, back to 17 and on to 47. The ink of the second glyph ends at
    // column 27, so column 30 stays clear although the pen passes it.
    const int32_t inc[] = {20, -4, 30};
    EXPECT_EQ(draw(1, 10, "AAA", inc), 1 + 20 - 4 + 30);
    EXPECT_TRUE(ink(2, 10));   // first at 1
    EXPECT_TRUE(ink(22, 10));  // second at 21
    EXPECT_TRUE(ink(18, 10));  // third at 17
    EXPECT_FALSE(ink(30, 10));
    // An empty run leaves the pen where it was.
    EXPECT_EQ(draw(3, 3, "", nullptr), 3);
}

// What a run reports it may have written: its glyphs' ink, and with overpaint its cells; a
// character without ink adds nothing.
TEST_F(FontDraw, ARunTellsWhereItWrote) {
    struct Case {
        const char* name;
        std::string text;
        bool overpaint;
        Rect want;
    };
    // The rectangles are left, bottom, right, top, with right and top just past the last pixel. In
    // the second case the pen moves from 5 to 13, so the second glyph's ink is columns 14 to 19
    // and right is 20. The overpainted cell is {5, 6, 13, 26}.
    const Case cases[] = {
        {"one glyph", "A", false, {6, 10, 12, 20}},
        {"two glyphs", "AA", false, {6, 10, 20, 20}},
        {"a space alone", " ", false, {}},
        {"overpainted", "A", true, {5, 10 - kDesc, 5 + kCell, 10 - kDesc + kLine}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        surface.resize(80, 60, kWhite);
        TextPaint paint{kInk, kBack, c.overpaint};
        // Starts with a rectangle that fits none of the cases, so a run that writes nothing has to
        // set it to empty and cannot leave it alone or only enlarge it.
        Rect touched{1, 1, 2, 2};
        draw_text(surface, surface.bounds(), *font, 5, 10, c.text.data(),
                  static_cast<int32_t>(c.text.size()), nullptr, paint, &touched);
        EXPECT_EQ(touched.left, c.want.left);
        EXPECT_EQ(touched.bottom, c.want.bottom);
        EXPECT_EQ(touched.right, c.want.right);
        EXPECT_EQ(touched.top, c.want.top);
    }
}

struct ClipCase {
    const char* name;
    int32_t x, y;
    Rect clip;
};

// The last case puts the pen about 2^30 away in both directions, where careless arithmetic on
// positions could overflow. The clip that is larger than the surface shows that the surface's
// bounds hold as well.
const ClipCase kClipCases[] = {
    {"inside", 4, 10, {0, 0, 80, 60}},
    {"off the left", -13, 10, {0, 0, 80, 60}},
    {"off the right", 70, 10, {0, 0, 80, 60}},
    {"off the bottom", 4, 2, {0, 0, 80, 60}},
    {"off the top", 4, 52, {0, 0, 80, 60}},
    {"off every edge", -30, -3, {-100, -100, 500, 500}},
    {"clip inside a glyph", 4, 10, {7, 12, 23, 15}},
    {"clip beside the text", 4, 10, {60, 0, 80, 60}},
    {"empty clip", 4, 10, {20, 20, 20, 40}},
    {"far away", INT32_MIN / 2, INT32_MAX / 2, {0, 0, 80, 60}},
};

// Every case is compared with the same text drawn unclipped into a larger surface.
TEST_F(FontDraw, ClippedRunsTouchOnlyPixelsInsideTheClip) {
    // Mixes glyphs of the font with procedural ones (a vertical line, a full block and a cross)
    // and a space, so that each way of drawing meets the clip.
    const std::string text = "AW:\xB3\xDB\xC5 A";
    for (const ClipCase& c : kClipCases) {
        SCOPED_TRACE(c.name);
        for (bool overpaint : {false, true}) {
            surface.resize(80, 60, kWhite);
            draw(c.x, c.y, text, nullptr, overpaint, c.clip);
            // The margin keeps the reference clear of its surface's edges: a run at (-30, -3) is
            // drawn at (70, 97), and one at (70, 10) at (170, 110), in a surface of 280 by 260.
            const int32_t margin = 100;
            Surface big;
            big.resize(80 + 2 * margin, 60 + 2 * margin, kWhite);
            // False just for the far away case. Nothing is drawn for reference there, and every
            // pixel is expected to stay white.
            bool near = c.x > -margin && c.y > -margin;
            if (near) {
                TextPaint paint{kInk, kBack, overpaint};
                draw_text(big, big.bounds(), *font, c.x + margin, c.y + margin, text.data(),
                          static_cast<int32_t>(text.size()), nullptr, paint);
            }
            Rect clip = intersect(c.clip, surface.bounds());
            for (int32_t y = 0; y < 60; ++y)
                for (int32_t x = 0; x < 80; ++x) {
                    // Inside the clip the pixel has to equal the shifted reference, and outside it
                    // the surface has to be untouched, filled cells included.
                    Rgb want =
                        clip.contains({x, y}) && near ? big.at(x + margin, y + margin) : kWhite;
                    // Stops at the first wrong pixel, as a shifted run could otherwise report
                    // thousands.
                    ASSERT_EQ(surface.at(x, y), want) << x << "," << y;
                }
        }
    }
}

TEST_F(FontDraw, OverpaintFillsEachCellFromTheDescenderUpOneLine) {
    // The cells are 8, 5 and 8 columns wide, so the fill covers columns 3 to 23 and rows 6 to 25.
    // That is 21 * 20 = 420 pixels, of which the two letters ink 120.
    const int32_t x = 3, y = 10;
    EXPECT_EQ(draw(x, y, "A A", nullptr, true), x + 8 + 5 + 8);
    EXPECT_EQ(surface.at(x, y - kDesc), kBack);
    EXPECT_EQ(surface.at(x, y - kDesc - 1), kWhite);
    EXPECT_EQ(surface.at(x, y - kDesc + kLine - 1), kBack);
    EXPECT_EQ(surface.at(x, y - kDesc + kLine), kWhite);
    EXPECT_EQ(surface.at(x + 20, y), kBack);
    EXPECT_EQ(surface.at(x + 21, y), kWhite);
    EXPECT_EQ(surface.at(x - 1, y), kWhite);
    EXPECT_EQ(count(kBack) + count(kInk), 21 * kLine);
    EXPECT_EQ(count(kInk), 2 * 6 * 10);
}

// Each cell spans its own increment, whichever way the pen moves.
TEST_F(FontDraw, OverpaintedCellsFollowTheIncrements) {
    struct Case {
        int32_t inc[3];
        int32_t from, to;  // the columns filled, from the pen's start
    };
    // In the second case the pen goes 0, 10, -20, -15. The cells span 0 to 10, -20 to 10 and -20
    // to -15, which together are -20 to 10. A zero increment gives an empty cell, so the third
    // case fills only its last 7 columns.
    const Case cases[] = {
        {{20, -4, 30}, 0, 46},
        {{10, -30, 5}, -20, 10},
        {{0, 0, 7}, 0, 7},
        {{-5, -5, -5}, -15, 0},
    };
    const int32_t x = 30, y = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.inc[0] << " " << c.inc[1] << " " << c.inc[2]);
        surface.resize(80, 60, kWhite);
        // Byte 255 has no ink, so whatever shows is the fill alone.
        draw(x, y, "\xFF\xFF\xFF", c.inc, true);
        for (int32_t col = 0; col < 80; ++col) {
            bool want = col >= x + c.from && col < x + c.to;
            EXPECT_EQ(surface.at(col, y), want ? kBack : kWhite) << col;
        }
        // The row checked above could be right while others are not; the total, 46 * 20 = 920 in
        // the first case, covers the full height.
        EXPECT_EQ(count(kBack), (c.to - c.from) * kLine);
    }
}

TEST_F(FontDraw, LeaveAloneKeepsTheBackground) {
    surface.fill(Rect{0, 0, 80, 60}, 0x00FF00);
    draw(3, 10, "A A");
    EXPECT_EQ(count(kInk), 2 * 6 * 10);
    // Of the 4800 pixels, all but the 120 of ink keep the colour that was there before.
    EXPECT_EQ(count(0x00FF00), 80 * 60 - 2 * 6 * 10);
}

TEST_F(FontDraw, Byte255ShowsNothingButAdvancesAndIsOverpainted) {
    EXPECT_EQ(draw(3, 10, "\xFF"), 3 + 5);
    EXPECT_EQ(count(kWhite), 80 * 60);
    EXPECT_EQ(draw(3, 10, "\xFF", nullptr, true), 3 + 5);
    EXPECT_EQ(count(kBack), 5 * kLine);
    EXPECT_EQ(count(kInk), 0);
    // The width of a glyph view is that of its picture and not the pen's advance, which for this
    // byte is 5.
    GlyphView g = font_glyph(*font, 255);
    EXPECT_EQ(g.width, 0);
    EXPECT_EQ(font_glyph(*font, 0).width, 0);
}

TEST_F(FontDraw, VerticalLinesOfConsecutiveRowsMeet) {
    // Two rows one line pitch apart, as lines of text are laid out.
    const int32_t x = 10, y = 8;
    draw(x, y, "\xB3");
    draw(x, y + kLine, "\xB3");
    // The stroke stands in column 3 of its cell, so at column 13 here. The two cells cover rows 4
    // to 43 without a gap, 40 pixels in all.
    const int32_t column = x + (kCell - 1) / 2;
    for (int32_t row = y - kDesc; row < y - kDesc + 2 * kLine; ++row)
        EXPECT_TRUE(ink(column, row)) << row;
    EXPECT_FALSE(ink(column, y - kDesc - 1));
    EXPECT_FALSE(ink(column, y - kDesc + 2 * kLine));
    EXPECT_EQ(count(kInk), 2 * kLine);  // one pixel thick at 10 points
}

TEST_F(FontDraw, HorizontalLinesOfConsecutiveCharactersMeet) {
    const int32_t x = 10, y = 8;
    EXPECT_EQ(draw(x, y, "\xC4\xC4\xC4"), x + 3 * kCell);
    // The stroke lies in row 9 of the cell, which starts four rows below the baseline: 8 - 4 + 9 =
    // 13.
    const int32_t row = y - kDesc + (kLine - 1) / 2;
    for (int32_t col = x; col < x + 3 * kCell; ++col) EXPECT_TRUE(ink(col, row)) << col;
    EXPECT_EQ(count(kInk), 3 * kCell);
}

// A box of double lines: both strokes run all the way round, with the channel between them.
TEST_F(FontDraw, DoubleLineBoxJoinsAtEveryCorner) {
    const int32_t x = 10, y = 10;
    // The increments are given because byte 255 advances by only 5 of its own accord, which would
    // put the right wall three columns out of line with its corners.
    const int32_t inc[] = {kCell, kCell, kCell};
    draw(x, y, "\xC8\xCD\xBC", inc);              // ╚═╝
    draw(x, y + kLine, "\xBA\xFF\xBA", inc);      // ║ ║
    draw(x, y + 2 * kLine, "\xC9\xCD\xBB", inc);  // ╔═╗
    // In a cell 8 x 20 the channel is column 3 and row 9; the strokes lie either side.
    const int32_t base = y - kDesc;
    // Checks only the outline of a rectangle whose four limits are all included, so one call
    // follows one stroke, or the channel, all the way round.
    auto ring = [&](int32_t left, int32_t bottom, int32_t right, int32_t top, bool want) {
        for (int32_t c = left; c <= right; ++c) {
            EXPECT_EQ(ink(c, bottom), want) << c << "," << bottom;
            EXPECT_EQ(ink(c, top), want) << c << "," << top;
        }
        for (int32_t r = bottom; r <= top; ++r) {
            EXPECT_EQ(ink(left, r), want) << left << "," << r;
            EXPECT_EQ(ink(right, r), want) << right << "," << r;
        }
    };
    ring(x + 2, base + 8, x + 2 * kCell + 4, base + 2 * kLine + 10, true);  // outer stroke
    // The gap has to be unbroken at the corners too; a stroke running on across the joint would
    // show up here.
    ring(x + 3, base + 9, x + 2 * kCell + 3, base + 2 * kLine + 9, false);  // channel
    ring(x + 4, base + 10, x + 2 * kCell + 2, base + 2 * kLine + 8, true);  // inner stroke
    EXPECT_FALSE(ink(x + 1, base + 30));
    EXPECT_FALSE(ink(x + 12, base + 30));  // inside the box
}

struct ArmCase {
    uint8_t code;
    int up, down, left, right;  // 0 none, 1 single, 2 double
};

const ArmCase kArmCases[] = {
    {179, 1, 1, 0, 0}, {180, 1, 1, 1, 0}, {185, 2, 2, 2, 0}, {186, 2, 2, 0, 0}, {187, 0, 2, 2, 0},
    {188, 2, 0, 2, 0}, {191, 0, 1, 1, 0}, {192, 1, 0, 0, 1}, {193, 1, 0, 1, 1}, {194, 0, 1, 1, 1},
    {195, 1, 1, 0, 1}, {196, 0, 0, 1, 1}, {197, 1, 1, 1, 1}, {200, 2, 0, 0, 2}, {201, 0, 2, 0, 2},
    {202, 2, 0, 2, 2}, {203, 0, 2, 2, 2}, {204, 2, 2, 0, 2}, {205, 0, 0, 2, 2}, {206, 2, 2, 2, 2},
    {217, 1, 0, 1, 0}, {218, 0, 1, 0, 1},
};

// What each box character shows where its cell's edges are crossed: one stroke, two strokes with
// a channel, or nothing. This is what lets neighbouring cells join.
TEST_F(FontDraw, BoxCharactersReachTheEdgesTheirLinesPointTo) {
    for (const ArmCase& c : kArmCases) {
        SCOPED_TRACE(int(c.code));
        GlyphView g = font_glyph(*font, c.code);
        ASSERT_EQ(g.width, kCell);
        ASSERT_EQ(g.height, kLine);
        EXPECT_EQ(g.left, 0);
        EXPECT_EQ(g.bottom, -kDesc);
        // Coverage is stored row after row from the bottom, so row 0 is the lower edge of the
        // cell. Only full coverage counts as part of a line.
        auto at = [&](int32_t x, int32_t y) { return g.coverage[y * g.width + x] == 255; };
        // Looks at three neighbouring pixels on one edge, centred on column 3 or row 9. A single
        // line shows in the middle pixel, a double line in the two beside it, and with no line all
        // three are empty.
        auto edge = [&](bool vertical, int32_t fixed, int kind) {
            const int32_t mid = vertical ? (kCell - 1) / 2 : (kLine - 1) / 2;
            auto px = [&](int32_t d) { return vertical ? at(mid + d, fixed) : at(fixed, mid + d); };
            EXPECT_EQ(px(0), kind == 1);
            EXPECT_EQ(px(-1), kind == 2);
            EXPECT_EQ(px(1), kind == 2);
        };
        // Rows count upwards, so the upper arm is tested in row 19 and the lower one in row 0.
        edge(true, kLine - 1, c.up);
        edge(true, 0, c.down);
        edge(false, 0, c.left);
        edge(false, kCell - 1, c.right);
    }
}

TEST_F(FontDraw, BlocksAndShadesFillTheCell) {
    struct Case {
        uint8_t code;
        int32_t rows_from, rows_to;
        int min_percent, max_percent;
    };
    // The rows are half open and counted from the bottom, so 220 fills rows 0 to 9 and 223 rows 10
    // to 19. The shades are given a range, so their exact pattern may change: 20 to 30 percent of
    // 160 pixels is 32 to 48.
    const Case cases[] = {
        {219, 0, kLine, 100, 100}, {220, 0, kLine / 2, 100, 100}, {223, kLine / 2, kLine, 100, 100},
        {176, 0, kLine, 20, 30},   {177, 0, kLine, 45, 55},       {178, 0, kLine, 70, 80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.code));
        GlyphView g = font_glyph(*font, c.code);
        ASSERT_EQ(g.width, kCell);
        ASSERT_EQ(g.height, kLine);
        int inside = 0, outside = 0;
        for (int32_t y = 0; y < g.height; ++y)
            for (int32_t x = 0; x < g.width; ++x) {
                bool in = y >= c.rows_from && y < c.rows_to;
                (in ? inside : outside) += g.coverage[y * g.width + x] == 255;
            }
        int area = (c.rows_to - c.rows_from) * kCell;
        EXPECT_GE(inside * 100, c.min_percent * area);
        EXPECT_LE(inside * 100, c.max_percent * area);
        EXPECT_EQ(outside, 0);
    }
    // Lower and upper halves tile the cell exactly.
    surface.resize(80, 60, kWhite);
    // With the baseline at 4 the cell's bottom is row 0, so both halves lie wholly on the surface.
    // Each inks 80 pixels, and a total of 160 is reached only if they do not overlap.
    draw(0, kDesc, "\xDC");
    draw(0, kDesc, "\xDF");
    EXPECT_EQ(count(kInk), kCell * kLine);
}

TEST_F(FontDraw, BoxCharactersAreUprightAndSizedInEveryVariant) {
    Font* bold_italic = nullptr;
    // With six sizes for each face, 17 is the fifth size of the third face: 2 * 6 + 5. The
    // selection is bold (0x20) together with italic (0x01).
    ASSERT_EQ(create_font(17, 0x0021, "Helv", &bold_italic), kFontMatched);  // 18 points
    GlyphView g = font_glyph(*bold_italic, 186);
    // The line is as wide as the digit zero of this variant, 19 columns, and neither slanted nor
    // widened on its own account.
    EXPECT_EQ(g.width, bold_italic->widths[uint8_t{'0'}]);
    EXPECT_EQ(g.width, 18 - 2 + 2 + 1);
    EXPECT_EQ(g.height, 36);
    EXPECT_EQ(g.bottom, -8);
    destroy_font(bold_italic);
}

}  // namespace
}  // namespace pm
