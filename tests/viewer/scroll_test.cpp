// Scroll ranges, steps, clamping and centring of the main view.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/shell.h"
#include "core/document.h"
#include "core/settings.h"
#include "document/loader.h"
#include "platform/base/surface.h"
#include "platform/controls/controls.h"
#include "platform/frame/frame.h"
#include "platform/window/window.h"
#include "tests/support/program_fixture.h"
#include "viewer/fonts.h"
#include "viewer/scroll.h"

namespace {

// Calls the scroll functions directly on the started program's globals, so each expected number
// can be worked out from the metrics and client size fixed in SetUp.
class ScrollTest : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        StartProgram();
        // The worked example's geometry: 400 pixels high, rows of 16.
        g_fontMetrics.lineHeight = 16;
        // Only the horizontal numbers rest on these two: a row of 100 characters is 100 x 7 = 700
        // pixels, and the em increment is added to the limit.
        g_fontMetrics.aveCharWidth = 7;
        g_fontMetrics.emInc = 10;
        // 400 / 16 gives the 25 visible rows behind the vertical limits and page steps below.
        SetClientSize(300, 400);
    }
    int16_t V() const { return g_mainView.vPos; }
    // The position the bar itself holds, which can differ from vPos while the user drags or after
    // a centring beyond the limit.
    int16_t Thumb(pm::Hwnd bar) { return static_cast<int16_t>(pm::send(bar, pm::ScrollMsg::QueryPos)); }
    // The slider value matters only for the two slider codes; the others step from vPos.
    void Down(uint16_t code, int16_t slider = 0) {
        ScrollVertically(g_app.mainClient, code, slider, g_mainView, g_fontMetrics);
    }
    void Across(uint16_t code, int16_t slider = 0) {
        ScrollHorizontally(g_app.mainClient, code, slider, g_mainView, g_fontMetrics);
    }
};

TEST_F(ScrollTest, WorkedExamplePageDownCentreAndPullBack) {
    // 100 rows less the 25 visible leave a limit of 75.
    SetViewExtent(g_mainView, g_fontMetrics, 100, 0, true);
    EXPECT_EQ(g_mainView.vLimit, 75);
    Down(pm::SB_PAGEDOWN);
    EXPECT_EQ(V(), 25);
    // Written straight into the state, so the next page has only 75 - 70 = 5 rows left to go and
    // must be cut short.
    g_mainView.vPos = 70;
    Down(pm::SB_PAGEDOWN);
    EXPECT_EQ(V(), 75);
    // Half of 25 rows is 12 in whole numbers, so row 99 asks for 99 - 12 = 87.
    CentreRow(g_mainView, g_fontMetrics, 99);
    EXPECT_EQ(V(), 87);                 // above the limit, no upper clamp
    EXPECT_EQ(Thumb(g_mainView.vScroll), 75) << "the bar keeps its thumb inside its range";
    Down(pm::SB_LINEDOWN);              // d = min(1, 75 - 87) = -12
    EXPECT_EQ(V(), 75);
}

// One scroll step: vPos is set to from, the code is applied once and the resulting vPos is
// compared with expected.
struct StepCase {
    const char* name;
    uint16_t code;
    int16_t slider;
    int16_t from;
    int16_t expected;
};

TEST_F(ScrollTest, VerticalCodesTable) {
    const StepCase cases[] = {
        {"line up", pm::SB_LINEUP, 0, 10, 9},
        {"line up at top", pm::SB_LINEUP, 0, 0, 0},
        {"line down", pm::SB_LINEDOWN, 0, 10, 11},
        {"line down at limit", pm::SB_LINEDOWN, 0, 75, 75},
        {"page up", pm::SB_PAGEUP, 0, 30, 5},
        {"page up clamps", pm::SB_PAGEUP, 0, 10, 0},
        {"track", pm::SB_SLIDERTRACK, 40, 10, 40},
        {"position", pm::SB_SLIDERPOSITION, 80, 10, 75},
        {"end scroll", pm::SB_ENDSCROLL, 0, 10, 10},
        {"end key does nothing vertically", SB_RIGHTEND, 0, 10, 10},
        {"home key does nothing vertically", SB_LEFTEDGE, 0, 10, 10},
        {"unknown code", 99, 0, 10, 10},
    };
    SetViewExtent(g_mainView, g_fontMetrics, 100, 0, true);
    for (const StepCase& c : cases) {
        // Each case starts from its own position, so no result depends on the case before it. With
        // pages of 25 and a limit of 75, page up takes 30 to 5 and 10 to 0, and a slider value of
        // 80 ends at 75.
        g_mainView.vPos = c.from;
        Down(c.code, c.slider);
        EXPECT_EQ(V(), c.expected) << c.name;
    }
}

TEST_F(ScrollTest, TrackingLeavesTheThumbWhereTheUserHoldsIt) {
    SetViewExtent(g_mainView, g_fontMetrics, 100, 0, true);
    Down(pm::SB_SLIDERTRACK, 30);
    EXPECT_EQ(V(), 30);
    // The text follows the drag at once, but the bar is told its new position only by the final
    // SB_SLIDERPOSITION.
    EXPECT_EQ(Thumb(g_mainView.vScroll), 0);
    Down(pm::SB_SLIDERPOSITION, 30);
    EXPECT_EQ(Thumb(g_mainView.vScroll), 30);
}

TEST_F(ScrollTest, ClientLowerThanOneLineStillPagesOneRow) {
    // 10 / 16 is no whole row, which would make a page step of 0; the step must still be one row.
    // The height is set before the extent, which is worked out from it.
    g_mainView.clientHeight = 10;
    SetViewExtent(g_mainView, g_fontMetrics, 100, 0, true);
    Down(pm::SB_PAGEDOWN);
    EXPECT_EQ(V(), 1);
    Down(pm::SB_PAGEUP);
    EXPECT_EQ(V(), 0);
}

TEST_F(ScrollTest, ContentThatFitsDisablesTheBarAndClampsEveryStep) {
    // 10 rows against 25 visible would give 10 - 25 = -15, which is held at 0.
    SetViewExtent(g_mainView, g_fontMetrics, 10, 0, true);
    EXPECT_EQ(g_mainView.vLimit, 0);
    EXPECT_FALSE(pm::is_enabled(g_mainView.vScroll));
    // These calls go past the disabled bar, so it is the clamp in the scroll function that has to
    // hold the position at 0.
    Down(pm::SB_PAGEDOWN);
    Down(pm::SB_SLIDERPOSITION, 5);
    EXPECT_EQ(V(), 0);
    EXPECT_EQ(Thumb(g_mainView.vScroll), 0);
}

TEST_F(ScrollTest, ResizeGrowingPullsThePositionDownShrinkingKeepsIt) {
    SetViewExtent(g_mainView, g_fontMetrics, 100, 0, true);
    g_mainView.vPos = 75;
    // The limit falls to 100 - 50 = 50, below the position of 75, which must come down with it.
    ResizeView(g_app.mainClient, 300, 800, g_mainView, g_fontMetrics);   // 50 rows fit
    EXPECT_EQ(g_mainView.vLimit, 50);
    EXPECT_EQ(V(), 50);
    // The limit rises to 100 - 10 = 90, and since 50 is still in range the position stays.
    ResizeView(g_app.mainClient, 300, 160, g_mainView, g_fontMetrics);   // 10 rows fit
    EXPECT_EQ(g_mainView.vLimit, 90);
    EXPECT_EQ(V(), 50);
}

TEST_F(ScrollTest, HorizontalCodesAndLimit) {
    SetViewExtent(g_mainView, g_fontMetrics, 1, 100, true);    // 100 x 7 - 300 + 10 = 410
    EXPECT_EQ(g_mainView.hLimit, 410);
    EXPECT_TRUE(pm::is_enabled(g_mainView.hScroll));
    // Unlike in the vertical table, the two end codes act here: they jump to the limit and to 0.
    Across(SB_RIGHTEND);
    EXPECT_EQ(g_mainView.hPos, 410);
    // A line step is one average character, 410 - 7 = 403; a page is the client width, 403 - 300 =
    // 103.
    Across(pm::SB_LINELEFT);
    EXPECT_EQ(g_mainView.hPos, 403);
    Across(pm::SB_PAGELEFT);
    EXPECT_EQ(g_mainView.hPos, 103);
    Across(SB_LEFTEDGE);
    EXPECT_EQ(g_mainView.hPos, 0);
    Across(pm::SB_PAGERIGHT);
    EXPECT_EQ(g_mainView.hPos, 300);
}

TEST_F(ScrollTest, NoFileGivesEmptyRanges) {
    SetViewExtent(g_mainView, g_fontMetrics, 0, 0, true);
    EXPECT_EQ(g_mainView.vLimit, 0);
    EXPECT_FALSE(pm::is_enabled(g_mainView.vScroll));
    // The em increment less the client width: nothing for any area at least that wide.
    EXPECT_EQ(g_mainView.hLimit, 0);
    EXPECT_FALSE(pm::is_enabled(g_mainView.hScroll));
}

TEST_F(ScrollTest, CentreRowInTheUpperHalfOfTheFirstWindowStaysAtTheTop) {
    SetViewExtent(g_mainView, g_fontMetrics, 100, 0, true);
    // Row 12 is the last for which row - 12 is not above 0; smaller rows would give a negative
    // position and are held at the top.
    for (int16_t row : {0, 5, 12}) {
        CentreRow(g_mainView, g_fontMetrics, row);
        EXPECT_EQ(V(), 0) << row;
    }
    CentreRow(g_mainView, g_fontMetrics, 13);
    EXPECT_EQ(V(), 1);
    // The position is 1 from the step before, so reaching 0 shows that a row of -1 is really
    // clamped and not just ignored.
    CentreRow(g_mainView, g_fontMetrics, -1);
    EXPECT_EQ(V(), 0);
}

TEST_F(ScrollTest, OneLineScrollInvalidatesOnlyTheUncoveredRow) {
    SetViewExtent(g_mainView, g_fontMetrics, 100, 0, true);
    // Lets pending painting finish first; otherwise older invalid areas would be joined to the
    // update rectangle measured below.
    RunIdle();
    Down(pm::SB_LINEDOWN);
    pm::Rect update;
    pm::Ps ps = pm::begin_paint(g_app.mainClient, &update);
    pm::end_paint(ps);
    // Window coordinates grow upwards from the bottom edge, so the row uncovered by scrolling down
    // one line lies between 0 and 16.
    EXPECT_EQ(update.bottom, 0);
    EXPECT_EQ(update.top, 16);
    EXPECT_EQ(update.width(), 300);
}

// The length of a bar's thumb on the screen: from its dark outline to the other end of it,
// down (or along) the middle of the shaft.
int32_t ThumbOnScreen(pm::Hwnd bar, bool vertical) {
    const pm::Surface& s = pm::screen_surface();
    pm::Rect r = pm::screen_rect(bar);
    int32_t thickness = vertical ? r.width() : r.height();
    int32_t length = vertical ? r.height() : r.width();
    int32_t first = -1, last = -1;
    // Skips the arrow button at each end, taken to be as long as the bar is thick.
    for (int32_t a = thickness; a < length - thickness; ++a) {
        int32_t x = vertical ? r.left + r.width() / 2 : r.left + a;
        // A vertical bar is walked from its top downwards; top is exclusive, hence the - 1.
        int32_t y = vertical ? r.top - 1 - a : r.bottom + r.height() / 2;
        if (s.at(x, y) != pm::system_colour(pm::SysColour::FrameBorder)) continue;
        if (first < 0) first = a;
        last = a;
    }
    // Both outline pixels count, hence the + 1; a bar with no outline pixel in its shaft gives 0.
    return first < 0 ? 0 : last - first + 1;
}

// The bar's length without its two square arrow buttons, the room the thumb moves in.
int32_t Shaft(pm::Hwnd bar, bool vertical) {
    pm::Rect r = pm::screen_rect(bar);
    return vertical ? r.height() - 2 * r.width() : r.width() - 2 * r.height();
}

TEST_F(ScrollTest, EachThumbIsAsLongAgainstItsShaftAsTheViewAgainstTheWhole) {
    // 25 of 100 rows; 300 of 410 + 300 pixels across.
    SetViewExtent(g_mainView, g_fontMetrics, 100, 100, true);
    // The thumb is measured from screen pixels, so the bars must be painted before they are read.
    RunIdle();
    pm::Hwnd v = g_mainView.vScroll, h = g_mainView.hScroll;
    EXPECT_EQ(ThumbOnScreen(v, true), Shaft(v, true) * 25 / 100);
    EXPECT_EQ(ThumbOnScreen(h, false), Shaft(h, false) * 300 / 710);
    SetClientSize(300, 160);          // 10 of 100 rows
    RunIdle();
    // A thumb never gets shorter than the bar is wide, so the proportional length counts only
    // while it is the larger.
    EXPECT_EQ(ThumbOnScreen(v, true),
              std::max(Shaft(v, true) * 10 / 100, pm::screen_rect(v).width()));
    // A sliver: still as long as the bar is wide.
    SetViewExtent(g_mainView, g_fontMetrics, 30000, 100, true);
    RunIdle();
    EXPECT_EQ(ThumbOnScreen(v, true), pm::screen_rect(v).width());
}

TEST_F(ScrollTest, LastVisibleLineInHexDisplayAtTheEndOfAFullBuffer) {
    std::string text;
    while (text.size() < 70000) text += "a line of text\n";
    std::string path = WriteFile("full.txt", text);
    // Set before the load, because vLimit is used below without another call to set the extent.
    g_options.displayMode = DM_HEX;
    ASSERT_EQ(LoadMainFile(path.c_str()), LoadStatus::Loaded);
    const uint16_t last = static_cast<uint16_t>(g_document.lineCount - 1);
    g_mainView.vPos = g_mainView.vLimit;   // the rows shown reach the buffer's last row
    EXPECT_EQ(LastVisibleLine(g_mainView, g_fontMetrics, g_document, g_options), last);
    // 4095 is the last row whose offset fits 16 bits: 4095 x 16 = 65520. Centring it leaves rows
    // below it in the window, and the answer must still be the last line.
    CentreRow(g_mainView, g_fontMetrics, 4095);
    EXPECT_EQ(LastVisibleLine(g_mainView, g_fontMetrics, g_document, g_options), last);
    g_mainView.vPos = 0;
    // From the top, 25 rows of 16 bytes show only 400 bytes of the text, far short of its last
    // line.
    EXPECT_LT(LastVisibleLine(g_mainView, g_fontMetrics, g_document, g_options), last);
}

}  // namespace
