// The character runs a window has drawn, as the window-tree dump lists them: each text that
// shows is listed once, in reading order, however it came to be drawn.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/gpi/gpi.h"
#include "platform/window/internal.h"
#include "platform/window/window.h"
#include "tests/support/platform/window_fixture.h"

namespace {

using namespace pm;

// A view of numbered rows laid out like a hex dump row: an offset, two groups of eight pairs
// drawn a pair at a time in alternating colours, and a field of characters, each field after a
// gap. Like a document view it paints every row that meets the update area in full, and
// scrolls by moving its picture and painting the strip uncovered.
constexpr const char* kRowsClass = "#test-rows";
constexpr int32_t kLine = 20;     // the default test font's line height
constexpr int32_t kBelow = 4;     // and its descender
constexpr int32_t kEm = 10;       // the fixed advance of the offset and pair characters
constexpr int32_t kRowCount = 100;
constexpr Rgb kText = 0x000000;
constexpr Rgb kHighlight = 0x0000C0;

struct RowsView {
    int32_t top = 0;            // the row at the top of the window
    bool two_passes = false;    // each group drawn whole, then its even pairs drawn over again
};
RowsView g_rows;

std::string offset_field(int32_t row) {
    char text[16];
    std::snprintf(text, sizeof text, "%04X:%04X", (row * 16) >> 16, (row * 16) & 0xFFFF);
    return text;
}

std::string group_field(int32_t row, int32_t group) {
    std::string text;
    for (int32_t k = 0; k < 8; ++k) {
        char pair[3];
        std::snprintf(pair, sizeof pair, "%02X", (row * 16 + group * 8 + k) & 0xFF);
        text += pair;
    }
    return text;
}

std::string char_field(int32_t row) {
    std::string text;
    for (int32_t k = 0; k < 16; ++k) text += static_cast<char>('a' + (row + k) % 26);
    return text;
}

std::string row_text(int32_t row) {
    return offset_field(row) + group_field(row, 0) + group_field(row, 1) + char_field(row);
}

void skip_gap(Ps ps) {
    Point p = gpi_position(ps);
    gpi_move(ps, Point{p.x + kEm, p.y});
}

void draw_group(Ps ps, const std::string& field) {
    const int32_t em[16] = {kEm, kEm, kEm, kEm, kEm, kEm, kEm, kEm,
                            kEm, kEm, kEm, kEm, kEm, kEm, kEm, kEm};
    Point start = gpi_position(ps);
    if (g_rows.two_passes) {
        gpi_set_colour(ps, kText);
        gpi_char_string_pos(ps, 16, field.c_str(), em);
        gpi_set_colour(ps, kHighlight);
        for (int32_t j = 0; j < 8; j += 2) {
            gpi_move(ps, Point{start.x + 2 * j * kEm, start.y});
            gpi_char_string_pos(ps, 2, field.c_str() + 2 * j, em);
        }
        gpi_move(ps, Point{start.x + 16 * kEm, start.y});
    } else {
        for (int32_t j = 0; j < 8; ++j) {
            gpi_set_colour(ps, j % 2 == 0 ? kHighlight : kText);
            gpi_char_string_pos(ps, 2, field.c_str() + 2 * j, em);
        }
    }
    gpi_set_colour(ps, kText);
}

void draw_row(Ps ps, int32_t row, Point origin) {
    const int32_t offset_em[9] = {kEm, kEm, kEm, kEm, gpi_text_width(ps, 1, ":"),
                                  kEm, kEm, kEm, kEm};
    gpi_move(ps, origin);
    gpi_char_string_pos(ps, 9, offset_field(row).c_str(), offset_em);
    skip_gap(ps);
    draw_group(ps, group_field(row, 0));
    skip_gap(ps);
    draw_group(ps, group_field(row, 1));
    skip_gap(ps);
    gpi_char_string(ps, 16, char_field(row).c_str());
}

void paint_rows(Hwnd window) {
    Rect update;
    Ps ps = begin_paint(window, &update);
    gpi_fill_rect(ps, update, 0xFFFFFF);
    const int32_t height = client_rect(window).height();
    int32_t first = std::max(0, (height - update.top) / kLine + g_rows.top);
    int32_t end = std::min(kRowCount, (height - update.bottom) / kLine + g_rows.top + 1);
    for (int32_t row = first; row < end; ++row) {
        draw_row(ps, row, Point{8, height - (row - g_rows.top + 1) * kLine + kBelow});
    }
    end_paint(ps);
}

Result rows_proc(Hwnd window, MsgId msg, Param p1, Param p2) {
    if (msg == Msg::Paint) {
        paint_rows(window);
        return 0;
    }
    return default_window_proc(window, msg, p1, p2);
}

void scroll_rows(Hwnd window, int32_t rows) {
    g_rows.top += rows;
    scroll_window(window, 0, rows * kLine, true);
}

// The runs read in the order they are listed, a row for each baseline, top first; "out of
// order" where a row is listed below a lower one or a run begins before the one before it ends.
std::vector<std::string> rows_as_listed(Hwnd window) {
    std::vector<std::string> rows;
    const DrawnRun* last = nullptr;
    for (const DrawnRun& r : drawn_runs(window)) {
        if (!last || r.start.y < last->start.y) {
            rows.push_back(r.text);
        } else if (r.start.y > last->start.y || r.start.x < last->start.x + last->width) {
            rows.push_back("out of order: " + r.text);
        } else {
            rows.back() += r.text;
        }
        last = &r;
    }
    return rows;
}

// What the window shows: 5 whole rows of its 110 pixels, and the top of the sixth.
std::vector<std::string> rows_shown() {
    std::vector<std::string> rows;
    for (int32_t row = g_rows.top; row < g_rows.top + 6; ++row) rows.push_back(row_text(row));
    return rows;
}

struct Step {
    int32_t scroll = 0;     // rows down (up where negative)
    Rect repaint;           // else this area (window coordinates) painted again
};

struct ShowCase {
    const char* what;
    std::vector<Step> steps;
};

class DrawnRunsTest : public pmtest::WindowSystemTest {
protected:
    void SetUp() override {
        WindowSystemTest::SetUp();
        register_class(kRowsClass, rows_proc, 0);
        top = pmtest::make_recorder(kDesktop, 0, 0, 640, 300);
        run_until_idle();
    }
    Hwnd top = kNoWindow;
};

TEST_F(DrawnRunsTest, EachTextShownIsListedOnceInReadingOrder) {
    const ShowCase cases[] = {
        {"the first paint", {}},
        {"down a row", {{1, {}}}},
        {"up a row", {{-1, {}}}},
        {"down a page", {{5, {}}}},
        {"up a page", {{-5, {}}}},
        {"down a page twice, then up a row", {{5, {}}, {5, {}}, {-1, {}}}},
        {"a few pixels of the third row repainted", {{0, Rect{40, 52, 60, 56}}}},
        {"the whole window repainted", {{0, Rect{0, 0, 600, 110}}}},
        {"up a row, then part of the top row repainted", {{-1, {}}, {0, Rect{0, 100, 30, 104}}}},
    };
    for (bool two_passes : {false, true}) {
        for (const ShowCase& c : cases) {
            g_rows = RowsView{10, two_passes};
            Hwnd view = create_window(top, kRowsClass, "", kStyleVisible, 10, 10, 600, 110,
                                      kNoWindow, 1);
            run_until_idle();
            for (const Step& s : c.steps) {
                if (s.scroll) scroll_rows(view, s.scroll);
                else invalidate(view, &s.repaint, false);
                run_until_idle();
            }
            EXPECT_EQ(rows_as_listed(view), rows_shown())
                << c.what << (two_passes ? ", each group drawn in two passes" : "");
            destroy_window(view);
        }
    }
}

// A character that does not move the position on (an accent drawn over the one before it) goes
// with the character before it.
TEST_F(DrawnRunsTest, ACharacterWithoutWidthGoesWithTheOneBefore) {
    const int32_t increments[4] = {8, 0, 8, 8};
    struct Over {
        int32_t x;
        const char* text;
        const char* left;
    } cases[] = {{0, "Q", "Qbc"}, {8, "Q", "a^Qc"}, {16, "Q", "a^bQ"}};
    for (const Over& c : cases) {
        Hwnd view = pmtest::make_recorder(top, 10, 10, 200, 100, 2);
        run_until_idle();
        Ps ps = get_ps(view);
        gpi_move(ps, Point{0, 50});
        gpi_char_string_pos(ps, 4, "a^bc", increments);
        gpi_char_string_at(ps, Point{c.x, 50}, 1, c.text);
        release_ps(ps);
        std::vector<std::string> left;
        for (const DrawnRun& r : drawn_runs(view)) left.push_back(r.text);
        EXPECT_EQ(left, std::vector<std::string>{c.left}) << "over x " << c.x;
        destroy_window(view);
    }
}

}  // namespace
