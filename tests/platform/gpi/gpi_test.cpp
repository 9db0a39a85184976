// Drawing on presentation spaces: areas and clipping, text and the current position, the
// overpainted cell, drawn runs, fonts, icons. On the test font set: System Proportional 10 point
// has line height 20, descender 4, most characters 8 pixels wide, space 5, ':' 3.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/gpi/gpi.h"
#include "platform/gpi/ps.h"
#include "platform/window/internal.h"
#include "platform/window/resources.h"
#include "platform/window/window.h"
#include "tests/support/platform/window_fixture.h"

namespace {

using namespace pm;

// Draws through a presentation space into a 200 by 100 view that starts out white, then reads back
// either single pixels or the list of text runs recorded for the window. The fixture gets the
// space once the view exists; colours, mix, font and current position set on it hold for the calls
// that follow in the same test. Coordinates start at the lower left, and rectangles leave out
// their right and top edges. Text calls colour pixels and also add to the runs, which later text,
// fills, painting and scrolling cut, drop or move.
constexpr Rgb kWhite = rgb(255, 255, 255);
constexpr Rgb kInk = rgb(10, 20, 30);
constexpr Rgb kCell = rgb(250, 200, 0);

class GpiTest : public pmtest::ViewOnWhiteTest {
protected:
    // The inherited set-up comes first because it provides the view that get_ps needs.
    void SetUp() override {
        ViewOnWhiteTest::SetUp();
        ps = get_ps(view);
    }
    // Reverse order of SetUp: the space is given back before the inherited tear-down deals with
    // its window.
    void TearDown() override {
        release_ps(ps);
        ViewOnWhiteTest::TearDown();
    }
    Ps ps = nullptr;
};

TEST_F(GpiTest, FillIsClippedToTheWindow) {
    // The rectangle sticks out on all four sides. The view's extreme corners must take the ink,
    // while the pixels diagonally beyond them, read in the parent's coordinates, must stay white.
    gpi_fill_rect(ps, Rect{-50, -50, 500, 500}, kInk);
    EXPECT_EQ(at(0, 0), kInk);
    EXPECT_EQ(at(199, 99), kInk);
    EXPECT_EQ(window_picture(top)->at(9, 9), kWhite);
    EXPECT_EQ(window_picture(top)->at(210, 110), kWhite);
}

// A fill over an area the space's last fill left in the same colour may be skipped, but only
// while nothing has drawn into a picture since: each of these comes between two fills of the
// lower half of the view, whose upper half is ink.
TEST_F(GpiTest, ARepeatedFillCoversWhatWasDrawnInBetween) {
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas below capture nothing and get the space and the
        // view as arguments.
        void (*between)(Ps ps, Hwnd view);
    };
    const Case cases[] = {
        {"text of the same space", [](Ps p, Hwnd) { gpi_char_string_at(p, Point{20, 20}, 3, "abc"); }},
        {"an icon of the same space",
         [](Ps p, Hwnd) {
             static const uint32_t blue[] = {0xFF0000FF, 0xFF0000FF, 0xFF0000FF, 0xFF0000FF};
             static const Icon icon{2, 2, blue};
             gpi_draw_icon(p, Point{40, 40}, &icon);
         }},
        {"a fill of another space",
         [](Ps, Hwnd v) {
             // The space under test sees nothing of this fill, so remembering its own last fill is
             // not enough to decide that a repeat can be skipped.
             Ps other = get_ps(v);
             gpi_fill_rect(other, Rect{20, 30, 60, 40}, kInk);
             release_ps(other);
         }},
        {"the window scrolled down", [](Ps, Hwnd v) { scroll_window(v, 0, -25, false); }},
    };
    // Each step in the table leaves something other than white in here. The scroll does it by
    // moving the ink of rows 50 to 74 down to rows 25 to 49.
    const Rect lower{0, 0, 200, 50};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Ink above and white below are laid afresh for each case, so nothing left by the case
        // before can decide the result.
        gpi_fill_rect(ps, Rect{0, 50, 200, 100}, kInk);
        gpi_fill_rect(ps, lower, kWhite);
        c.between(ps, view);
        gpi_fill_rect(ps, lower, kWhite);
        // Counts the pixels that are not white over all 200 by 50, so a failure reports one number
        // instead of thousands of mismatches.
        int32_t kept = 0;
        for (int32_t y = lower.bottom; y < lower.top; ++y)
            for (int32_t x = lower.left; x < lower.right; ++x) kept += at(x, y) != kWhite;
        EXPECT_EQ(kept, 0);
    }
}

TEST_F(GpiTest, FrameAndLinesDrawTheirPixelsExactly) {
    // Right and top are exclusive: the frame's last column is 19 and its last row 14, and the
    // inside stays unpainted.
    gpi_frame_rect(ps, Rect{10, 10, 20, 15}, kInk);
    EXPECT_EQ(at(10, 10), kInk);
    EXPECT_EQ(at(19, 14), kInk);
    EXPECT_EQ(at(15, 12), kWhite);
    EXPECT_EQ(at(20, 10), kWhite);
    // A line, unlike a rectangle, includes both its end points, and it leaves the current position
    // at its end.
    gpi_line(ps, Point{30, 5}, Point{30, 9}, kInk);
    EXPECT_EQ(at(30, 5), kInk);
    EXPECT_EQ(at(30, 9), kInk);
    EXPECT_EQ(at(30, 10), kWhite);
    EXPECT_EQ(gpi_position(ps).y, 9);
}

TEST_F(GpiTest, TextMovesTheCurrentPositionByTheWidthsOrTheIncrements) {
    gpi_move(ps, Point{5, 30});
    gpi_char_string(ps, 3, "a b");
    // Starting at 5, the two letters and the space advance 8 + 5 + 8 = 21 pixels, to 26.
    EXPECT_EQ(gpi_position(ps).x, 5 + 8 + 5 + 8);
    EXPECT_EQ(gpi_position(ps).y, 30);
    // Given increments take the place of the character widths: 11 + 0 + 7 = 18, so x goes from 26
    // to 44.
    const int32_t inc[] = {11, 0, 7};
    gpi_char_string_pos(ps, 3, "xyz", inc);
    EXPECT_EQ(gpi_position(ps).x, 26 + 18);
    gpi_char_string_at(ps, Point{100, 50}, 1, ":");
    EXPECT_EQ(gpi_position(ps).x, 103);
    EXPECT_EQ(gpi_text_width(ps, 2, "a:"), 11);
}

TEST_F(GpiTest, TextInkAndTheOverpaintedCell) {
    gpi_set_colour(ps, kInk);
    gpi_char_string_at(ps, Point{20, 30}, 1, "a");   // leave alone: only the box glyph
    EXPECT_EQ(at(21, 30), kInk);                      // column 1, the baseline row
    EXPECT_EQ(at(20, 30), kWhite);
    EXPECT_EQ(at(21, 26), kWhite);                    // below the baseline: untouched
    gpi_set_back_colour(ps, kCell);
    gpi_set_back_mix(ps, BackMix::Overpaint);
    gpi_char_string_at(ps, Point{60, 30}, 1, "a");
    EXPECT_EQ(at(60, 26), kCell);                     // the cell starts at the descender
    EXPECT_EQ(at(67, 45), kCell);                     // and is 8 wide and 20 high
    EXPECT_EQ(at(68, 30), kWhite);
    EXPECT_EQ(at(60, 46), kWhite);
    EXPECT_EQ(at(61, 30), kInk);
}

TEST_F(GpiTest, TextOutsideTheClipLeavesThePictureAlone) {
    // Finishes a full repaint first, so that the small area invalidated next is all there is to
    // update.
    invalidate(view, nullptr, false);
    run_until_idle();
    Rect area{0, 0, 10, 10};
    invalidate(view, &area, false);
    Rect update;
    // Drawing in this space is clipped to the update area, 10 by 10 pixels in the corner, and the
    // text starts well outside it.
    Ps paint = begin_paint(view, &update);
    gpi_set_colour(paint, kInk);
    gpi_char_string_at(paint, Point{50, 50}, 4, "abcd");
    end_paint(paint);
    // Column 1 of the baseline row, where the glyph of "a" would have put ink.
    EXPECT_EQ(at(51, 50), kWhite);
}

TEST_F(GpiTest, EachCallIsADrawnRunAndPiecesOfARowJoin) {
    gpi_char_string_at(ps, Point{0, 50}, 3, "abc");
    gpi_char_string(ps, 2, "de");            // continues where abc ended
    gpi_char_string_at(ps, Point{0, 20}, 2, "xy");
    gpi_char_string_at(ps, Point{150, 20}, 1, "z");   // same baseline, not adjoining
    const auto& runs = drawn_runs(view);
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].text, "abcde");
    // Five characters of 8 pixels: "abc" ends at x 40 - 16 = 24, where "de" goes on, so both make
    // one run.
    EXPECT_EQ(runs[0].width, 40);
    EXPECT_EQ(runs[0].below, 4);
    EXPECT_EQ(runs[0].above, 16);
    EXPECT_EQ(runs[1].text, "xy");
    EXPECT_EQ(runs[2].text, "z");
}

// Runs in the default font (line 20, descender 4) and in Courier 14 point (line 28, descender 6,
// 13 pixels a character).
struct RunCase {
    const char* what;
    bool first_large;
    Point first_at;
    const char* first;
    bool second_large;
    Point second_at;
    const char* second;
    std::vector<std::string> left;
};

TEST_F(GpiTest, ANewRunReplacesOnlyTheCharactersItsCellCovers) {
    const RunCase cases[] = {
        {"cells of two lines overlap by two pixels", true, {0, 70}, "TITLE", false, {0, 50},
         "next", {"TITLE", "next"}},
        {"text over part of a row, a little higher", false, {0, 50}, "hello", false, {16, 55},
         "XY", {"XY", "hello"}},
        {"text over part of a row on its baseline", false, {0, 50}, "house", false, {16, 50},
         "XY", {"hoXYe"}},
        {"text just before a row on its baseline", false, {40, 50}, "house", false, {24, 50},
         "XY", {"XYhouse"}},
        {"a smaller font over part of a larger one", true, {0, 70}, "TITLE", false, {0, 70},
         "TITLE", {"TITLE", "TITLE"}},
        {"the same place again", false, {0, 50}, "hello", false, {0, 50}, "world", {"world"}},
        {"a larger font over a smaller one", false, {0, 50}, "next", true, {0, 50}, "BIG",
         {"BIG"}},
    };
    FontMetrics fonts[6];
    ASSERT_EQ(gpi_query_fonts(ps, "Courier", fonts, 6), 6);
    FontRequest req;
    std::strcpy(req.face_name, "Courier");
    // The match number taken from the query picks this very size, as the face name alone is shared
    // by six.
    req.match = fonts[3].match;   // 14 point
    ASSERT_EQ(gpi_create_logical_font(ps, 1, req), 2);
    for (const RunCase& c : cases) {
        // Repainting the whole view clears the runs of the previous case.
        invalidate(view, nullptr, false);
        run_until_idle();
        // Set 1 is the Courier font created above; set 0 selects the default font.
        gpi_set_char_set(ps, c.first_large ? 1 : 0);
        gpi_char_string_at(ps, c.first_at, static_cast<int32_t>(std::strlen(c.first)), c.first);
        gpi_set_char_set(ps, c.second_large ? 1 : 0);
        gpi_char_string_at(ps, c.second_at, static_cast<int32_t>(std::strlen(c.second)), c.second);
        std::vector<std::string> left;
        for (const DrawnRun& r : drawn_runs(view)) left.push_back(r.text);
        EXPECT_EQ(left, c.left) << c.what;
    }
    gpi_set_char_set(ps, 0);
}

TEST_F(GpiTest, PaintingAndFillingClearTheRunsTheyCover) {
    gpi_char_string_at(ps, Point{0, 50}, 3, "top");   // cell 46..66
    gpi_char_string_at(ps, Point{0, 10}, 3, "low");   // cell 6..26
    // Painting covers all of low's cell but a single row of top's, so only low is dropped.
    Rect edge{0, 0, 200, 47};                          // reaches a pixel into top's cell
    invalidate(view, &edge, false);
    run_until_idle();   // the recorder paints without text
    std::vector<std::string> left;
    for (const DrawnRun& r : drawn_runs(view)) left.push_back(r.text);
    EXPECT_EQ(left, std::vector<std::string>{"top"});
    // Rows 46 to 64 are filled and the cell's row 65 is not, so the run stays although its whole
    // width is covered.
    gpi_fill_rect(ps, Rect{0, 46, 30, 65}, kWhite);   // a pixel short of its top
    EXPECT_EQ(drawn_runs(view).size(), 1u);
    gpi_fill_rect(ps, Rect{0, 40, 30, 70}, kWhite);
    EXPECT_TRUE(drawn_runs(view).empty());
    gpi_char_string_at(ps, Point{0, 50}, 5, "house");
    // Letters are 8 pixels wide, so x 8 to 24 is exactly the second and third. The run splits, and
    // its right part starts at 24.
    gpi_fill_rect(ps, Rect{8, 40, 24, 70}, kWhite);   // over "ou"
    left.clear();
    for (const DrawnRun& r : drawn_runs(view)) left.push_back(r.text);
    EXPECT_EQ(left, (std::vector<std::string>{"h", "se"}));
    EXPECT_EQ(drawn_runs(view)[1].start.x, 24);
}

TEST_F(GpiTest, ScrollingMovesTheRunsAndDropsThoseThatLeave) {
    gpi_char_string_at(ps, Point{0, 90}, 3, "top");
    gpi_char_string_at(ps, Point{0, 10}, 3, "low");
    // Moves the content up by 30. The cell of "top" goes from 86..106 to 116..136, beyond the
    // view's height of 100, and its run is dropped.
    scroll_window(view, 0, 30, false);
    const auto& runs = drawn_runs(view);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].text, "low");
    EXPECT_EQ(runs[0].start.y, 40);
}

TEST_F(GpiTest, LogicalFontsUnderAnId) {
    FontMetrics fonts[30];
    // With no array and a count of 0 the call just reports how many fonts match.
    int32_t n = gpi_query_fonts(ps, "Courier", nullptr, 0);
    ASSERT_EQ(n, 6);
    ASSERT_EQ(gpi_query_fonts(ps, "Courier", fonts, 30), 6);
    FontRequest req;
    std::strcpy(req.face_name, "Courier");
    req.match = fonts[2].match;   // 12 point
    EXPECT_EQ(gpi_create_logical_font(ps, 1, req), 2);
    EXPECT_TRUE(gpi_set_char_set(ps, 1));
    FontMetrics m;
    ASSERT_TRUE(gpi_query_font_metrics(ps, &m));
    EXPECT_EQ(m.max_baseline_ext, 24);
    int32_t widths[2];
    ASSERT_TRUE(gpi_query_width_table(ps, 'M', 2, widths));
    EXPECT_EQ(widths[0], 13);   // 12 + 1 (Courier)
    // Two widths from code 255 on would need a code 256, so the request is refused.
    EXPECT_FALSE(gpi_query_width_table(ps, 255, 2, widths));
    // The set being deleted is the selected one, so the space falls back to the default font.
    EXPECT_TRUE(gpi_delete_set_id(ps, 1));
    gpi_query_font_metrics(ps, &m);
    EXPECT_EQ(m.max_baseline_ext, 20);   // back to the default font
    EXPECT_FALSE(gpi_set_char_set(ps, 1));
    // Id 0 stands for the default font and cannot be given to a logical one.
    EXPECT_EQ(gpi_create_logical_font(ps, 0, req), 0);
    EXPECT_EQ(gpi_font_resolution_x(ps), 100);
    EXPECT_EQ(gpi_font_resolution_y(ps), 100);
}

TEST_F(GpiTest, IconsBlendByTheirAlphaTopRowFirst) {
    // Each pixel holds alpha in its top byte, then red, green and blue. Rows run downwards while y
    // grows upwards, so the first row lands at y 41.
    const uint32_t pixels[] = {0xFF0000FF, 0x00FFFFFF,    // top row: opaque blue, transparent
                               0x80FF0000, 0xFF00FF00};   // bottom row: half red, opaque green
    Icon icon{2, 2, pixels};
    gpi_draw_icon(ps, Point{40, 40}, &icon);
    EXPECT_EQ(at(40, 41), rgb(0, 0, 255));
    EXPECT_EQ(at(41, 41), kWhite);
    EXPECT_EQ(at(41, 40), rgb(0, 255, 0));
    // Alpha 0x80 is 128 of 255: red stays 255, and green and blue keep 255 * 127 / 255 = 127 of
    // the white beneath.
    EXPECT_EQ(at(40, 40), rgb(255, 127, 127));
}

TEST_F(GpiTest, SystemIconsExist) {
    for (int32_t n : {kSysIconError, kSysIconWarning}) {
        const Icon* icon = system_icon(n);
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->width, 32);
        // Row 16, column 4 of the 32 wide icon; the shift leaves the alpha byte.
        EXPECT_EQ(icon->pixels[16 * 32 + 4] >> 24, 255u);   // inside the disc: opaque
        EXPECT_EQ(icon->pixels[0] >> 24, 0u);               // the corner: clear
    }
    EXPECT_EQ(system_icon(1), nullptr);
}

}  // namespace
