// Painting the main view: which rows are drawn, tab stops, the hex columns and their colours,
// the match in inverse colours, and the horizontal range that painting widens.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/shell.h"
#include "app/wndproc.h"
#include "core/document.h"
#include "core/settings.h"
#include "document/loader.h"
#include "platform/base/surface.h"
#include "platform/base/text.h"
#include "platform/gpi/gpi.h"
#include "platform/window/internal.h"
#include "platform/window/window.h"
#include "resources/ids.h"
#include "tests/support/program_fixture.h"
#include "viewer/fonts.h"
#include "viewer/paint.h"
#include "viewer/scroll.h"

namespace {

// System Proportional 12 of the test fonts: rows of 24, descender 5, average 10, em 12.
constexpr int kLine = 24;

class PaintTest : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        StartProgram();
        SetClientSize(600, 10 * kLine);
    }
    void Load(const std::string& bytes) {
        std::string path = WriteFile("view.txt", bytes);
        ASSERT_EQ(LoadMainFile(path.c_str()), LoadStatus::Loaded);
        RunIdle();
    }
    // The runs drawn on the row whose baseline is at y, left to right, joined.
    std::string RowAt(int32_t y) {
        std::string row;
        int32_t last = -1;
        for (const pm::DrawnRun& run : pm::drawn_runs(g_app.mainClient)) {
            if (run.start.y != y || run.start.x < last) continue;
            row += run.text;
            last = run.start.x;
        }
        return row;
    }
    int32_t Baseline(int row) const { return 10 * kLine - (row + 1) * kLine + 5; }
    pm::Rgb Pixel(int32_t x, int32_t y) {
        pm::Point p = pm::map_point(g_app.mainClient, pm::kDesktop, pm::Point{x, y});
        return pm::screen_surface().at(p.x, p.y);
    }
};

TEST_F(PaintTest, TextRowsAreDrawnAtTheirBaselines) {
    Load("first\nsecond\nthird\n");
    EXPECT_EQ(RowAt(Baseline(0)), "first");
    EXPECT_EQ(RowAt(Baseline(1)), "second");
    EXPECT_EQ(RowAt(Baseline(2)), "third");
    EXPECT_EQ(RowAt(Baseline(3)), "") << "nothing below the last row";
}

TEST_F(PaintTest, OnlyTheRowsThatMeetTheAreaAreFormatted) {
    Load("first\nsecond\nthird\nfourth\n");
    pm::Ps erase = pm::get_ps(g_app.mainClient);   // wipes the rows drawn so far
    pm::gpi_erase(erase);
    pm::release_ps(erase);
    ASSERT_TRUE(pm::drawn_runs(g_app.mainClient).empty());
    pm::Rect inside{0, Baseline(2) - 2, 50, Baseline(2) + 2};   // within row 2's band
    pm::invalidate(g_app.mainClient, &inside, false);
    pm::Rect update;
    pm::Ps ps = pm::begin_paint(g_app.mainClient, &update);
    PaintView(ps, update, g_mainView, g_fontMetrics, g_document, g_options, g_fontCatalog,
              g_viewColours);
    pm::end_paint(ps);
    EXPECT_EQ(RowAt(Baseline(2)), "third");
    EXPECT_EQ(pm::drawn_runs(g_app.mainClient).size(), 1u) << "one row, one run";
}

// One line down moves the picture up by a row in place and formats and draws the one row that
// comes in at the bottom, and nothing else; the result is what a full repaint gives.
TEST_F(PaintTest, ScrollingOneRowDrawsOnlyTheRowThatComesIn) {
    std::string text;
    for (int i = 0; i < 30; ++i) text += "line " + std::to_string(i) + "\n";
    Load(text);
    ASSERT_EQ(RowAt(Baseline(9)), "line 9");
    ScrollVertically(g_app.mainClient, pm::SB_LINEDOWN, 0, g_mainView, g_fontMetrics);
    pm::Rect update;
    pm::Ps ps = pm::begin_paint(g_app.mainClient, &update);
    EXPECT_EQ(update.bottom, 0);
    EXPECT_EQ(update.top, kLine) << "only the uncovered row is repainted";
    const size_t before = pm::drawn_runs(g_app.mainClient).size();
    PaintView(ps, update, g_mainView, g_fontMetrics, g_document, g_options, g_fontCatalog,
              g_viewColours);
    pm::end_paint(ps);
    EXPECT_EQ(pm::drawn_runs(g_app.mainClient).size(), before + 1) << "one row formatted, one run";
    EXPECT_EQ(RowAt(Baseline(9)), "line 10");
    EXPECT_EQ(RowAt(Baseline(0)), "line 1") << "the runs moved with the pixels";

    const pm::Rect frame = pm::screen_rect(g_app.mainFrame);
    const pm::Rect client = pm::offset(pm::screen_rect(g_app.mainClient), -frame.left, -frame.bottom);
    auto clientPixels = [&] {
        const pm::Surface& picture = *pm::window_picture(g_app.mainFrame);
        std::vector<pm::Rgb> pixels;
        for (int32_t y = client.bottom; y < client.top; ++y)
            for (int32_t x = client.left; x < client.right; ++x) pixels.push_back(picture.at(x, y));
        return pixels;
    };
    const std::vector<pm::Rgb> scrolled = clientPixels();
    pm::invalidate(g_app.mainClient, nullptr, false);
    pm::update_window(g_app.mainClient);
    EXPECT_TRUE(clientPixels() == scrolled) << "a full repaint draws the same picture";
}

TEST_F(PaintTest, TabsAdvanceToTheNextStop) {
    g_fontMetrics.widths[static_cast<uint8_t>(' ')] = 5;
    g_fontMetrics.widths[static_cast<uint8_t>('a')] = 10;
    g_options.tabInterval = 8;   // stops every 40 pixels
    struct Case {
        const char* text;
        int32_t tabIncrement;
        int tabAt;
    } cases[] = {
        {"aaa\t", 10, 3},        // 30 pixels: to the stop at 40
        {"aaaa\t", 40, 4},       // exactly on a stop: a whole tab spacing
        {"\t", 40, 0},
    };
    for (const Case& c : cases) {
        char text[16];
        pm::copy_text(text, c.text);
        int32_t inc[16];
        CharIncrements(text, static_cast<uint16_t>(std::strlen(c.text)), inc, g_options.tabInterval,
                       g_fontMetrics.widths);
        EXPECT_EQ(inc[c.tabAt], c.tabIncrement) << c.text;
        EXPECT_EQ(static_cast<uint8_t>(text[c.tabAt]), 255) << "a TAB is drawn as character 255";
    }
    g_options.tabInterval = 0;   // no tab spacing: a TAB advances one space
    char text[] = "a\t";
    int32_t inc[2];
    CharIncrements(text, 2, inc, g_options.tabInterval, g_fontMetrics.widths);
    EXPECT_EQ(inc[1], 5);
}

TEST_F(PaintTest, TextWidthSumsTheTableUpToCountOrNul) {
    int32_t widths[256] = {};
    widths[static_cast<uint8_t>('a')] = 3;
    widths[200] = 7;
    const char text[] = {'a', static_cast<char>(200), 'a', 0, 'a'};
    EXPECT_EQ(TextWidth(text, 5, widths), 13);
    EXPECT_EQ(TextWidth(text, 2, widths), 10);
    EXPECT_EQ(TextWidth(text, 0, widths), 0);
    EXPECT_EQ(TextWidth(text, 0xFFFF, widths), 13);
}

TEST_F(PaintTest, TheMatchIsDrawnInInverseColours) {
    Load("Hello, World!\n");
    g_document.matchPosition = g_document.buffer + 7;
    g_document.matchLength = 5;
    pm::invalidate(g_app.mainClient, nullptr, false);
    RunIdle();
    // "Hello, " is 7 characters: H e l l o , space = 10+10+5+5+10+4+6 with the test widths.
    int32_t x = 10;   // the left margin of one average width
    for (char c : std::string("Hello, ")) x += g_fontMetrics.widths[static_cast<uint8_t>(c)];
    int32_t bandTop = 10 * kLine - 1;
    EXPECT_EQ(Pixel(x, bandTop), g_viewColours.highlight) << "behind the match";
    EXPECT_EQ(Pixel(x + 3, Baseline(0) + 2), g_viewColours.background) << "the match's ink";
    EXPECT_EQ(Pixel(15, Baseline(0) + 2), g_viewColours.text) << "ink before the match";
    EXPECT_EQ(Pixel(15, bandTop), g_viewColours.background) << "behind text before it";
}

TEST_F(PaintTest, HexPairsAlternateColoursAndTheMatchStaysInTheCharacterField) {
    g_options.displayMode = DM_HEX;
    Load(std::string("ABCDEFGHIJKLMNOPQRSTUVWXYZ"));
    int32_t em = g_fontMetrics.emInc;
    int32_t colon = g_fontMetrics.widths[static_cast<uint8_t>(':')];
    int32_t origin = g_fontMetrics.aveCharWidth;
    int32_t y = Baseline(0) + 2;
    for (int pair = 0; pair < 4; ++pair) {
        int32_t x = origin + 9 * em + colon + pair * 2 * em + 3;
        EXPECT_EQ(Pixel(x, y), pair % 2 == 0 ? g_viewColours.highlight : g_viewColours.text) << pair;
    }
    std::string row = RowAt(Baseline(0));
    EXPECT_EQ(row.substr(0, 9), "0000:0000");
    EXPECT_EQ(row.substr(row.size() - 16), "ABCDEFGHIJKLMNOP");
}

TEST_F(PaintTest, AWideRowRaisesTheHorizontalLimit) {
    Load(std::string(200, 'W') + "\n");
    int16_t fromWidest = g_mainView.hLimit;
    // The widest line as if it were one character.
    SetViewExtent(g_mainView, g_fontMetrics, 1, 1, false);
    EXPECT_LT(g_mainView.hLimit, fromWidest);
    pm::invalidate(g_app.mainClient, nullptr, false);
    RunIdle();
    EXPECT_GE(g_mainView.hLimit, 200 * g_fontMetrics.widths[static_cast<uint8_t>('W')] - 600);
    EXPECT_TRUE(pm::is_enabled(g_mainView.hScroll));
}

TEST_F(PaintTest, NoFileShowsOnlyTheBackground) {
    RunIdle();
    EXPECT_TRUE(pm::drawn_runs(g_app.mainClient).empty());
    EXPECT_EQ(Pixel(20, 20), g_viewColours.background);
}

}  // namespace
