// The help window: opened by F1 and the help item, placed beside the main frame, scrolled by
// its keys through the scroll bar, closed by Esc and with the main window.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/shell.h"
#include "helptext/help_window.h"
#include "platform/automation/input.h"
#include "platform/controls/controls.h"
#include "platform/frame/frame.h"
#include "platform/window/internal.h"
#include "platform/window/messages.h"
#include "platform/window/window.h"
#include "resources/ids.h"
#include "tests/support/program_fixture.h"
#include "viewer/fonts.h"
#include "viewer/paint.h"
#include "viewer/scroll.h"

namespace {

// Each test begins with the program already started. The help window's handles and text are read
// from g_help, its scroll position and limits from g_helpView.
class HelpWindowTest : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        StartProgram();
    }
    // A key goes to the window with the focus, and an open help window has it. Setting the focus
    // first makes sure that F1 reaches the main client.
    void PressF1() {
        pm::set_focus(g_app.mainClient);
        pm::press_key(pm::VK_F1, 0);
        RunIdle();
    }
    void Key(uint16_t vkey) {
        pm::press_key(vkey, 0);
        RunIdle();
    }
    // Counts by the class of each top-level window's client and does not look at g_help, so a
    // second window, or one left behind after its handle was cleared, is still noticed.
    int HelpFrames() {
        int n = 0;
        for (pm::Hwnd w : pm::children_of(pm::kDesktop)) {
            pm::Hwnd c = pm::child_by_id(w, pm::kFidClient);
            if (c != pm::kNoWindow && std::string(pm::class_of(c)) == "Pagrel Help") ++n;
        }
        return n;
    }
    // Gives null when no run has exactly this text, trailing blanks included. Callers assert the
    // result before they read a position from it.
    const pm::DrawnRun* Run(const std::string& text) {
        for (const pm::DrawnRun& r : pm::drawn_runs(g_help.client))
            if (r.text == text) return &r;
        return nullptr;
    }
    // Just the position is applied, as kPosMove is passed alone; the size goes along unchanged.
    void MoveMain(int32_t x, int32_t y) {
        pm::Rect r = pm::window_rect(g_app.mainFrame);
        pm::set_window_pos(g_app.mainFrame, pm::kNoWindow, x, y, r.width(), r.height(), pm::kPosMove);
        RunIdle();
    }
};

TEST_F(HelpWindowTest, F1AndTheHelpItemOpenOneWindow) {
    PressF1();
    ASSERT_NE(g_help.frame, pm::kNoWindow);
    EXPECT_TRUE(pm::is_visible(g_help.frame));
    EXPECT_EQ(pm::active_window(), g_help.frame);
    EXPECT_EQ(pm::focus_window(), g_help.client);
    char title[80];
    pm::window_text(g_help.frame, title, sizeof title);
    EXPECT_STREQ(title, "Pagrel Help");
    EXPECT_EQ(pm::child_by_id(g_help.frame, pm::kFidHorzScroll), pm::kNoWindow);
    EXPECT_NE(pm::child_by_id(g_help.frame, pm::kFidVertScroll), pm::kNoWindow);

    pm::Hwnd first = g_help.frame;
    // The main frame is made active again so that the activation of the help window by the second
    // request can be seen.
    pm::set_active_window(g_app.mainFrame);
    // The help item arrives as a Help message with its id at the frame, not as a Command at the
    // client as About does.
    pm::post(g_app.mainFrame, pm::Msg::Help, pm::make_param(IDM_HELP, 0), 0);   // the menu item
    RunIdle();
    EXPECT_EQ(g_help.frame, first);
    EXPECT_EQ(HelpFrames(), 1);
    EXPECT_EQ(pm::active_window(), first) << "only activated";
}

TEST_F(HelpWindowTest, PlacedFromTheMainFrameAndKeptOnTheScreenTopAndRight) {
    const FontMetricsCache& f = g_fontMetrics;
    // The expected values limit the top to 768 and the right edge to 1024 and have no limit on the
    // other two sides. The last place, with a negative x and y, therefore gets no correction to
    // the left or at the bottom.
    struct { int32_t x, y; } places[] = {{100, 100}, {900, 100}, {100, 600}, {-300, -200}};
    for (const auto& p : places) {
        MoveMain(p.x, p.y);
        PressF1();
        pm::Rect main = pm::window_rect(g_app.mainFrame);
        pm::Rect help = pm::window_rect(g_help.frame);
        // Fifteen lines plus room for the descenders. The width is the widest line, taken as a
        // 16-bit number, with an average character to spare on each side.
        int32_t h = 15 * f.lineHeight + f.maxDescender;
        int32_t w = static_cast<int16_t>(g_help.text.widest) + 2 * f.aveCharWidth;
        int32_t top = std::min<int32_t>(main.top + 2 * f.lineHeight, 768);
        int32_t right = std::min<int32_t>(main.right + 2 * f.aveCharWidth, 1024);
        EXPECT_EQ(help.height(), h) << p.x << "," << p.y;
        EXPECT_EQ(help.width(), w) << p.x << "," << p.y;
        EXPECT_EQ(help.top, top) << p.x << "," << p.y;
        EXPECT_EQ(help.right, right) << p.x << "," << p.y;
        // An open window would just be activated by the next F1, at its old place, so it has to be
        // closed before the next round.
        CloseHelpWindow();
    }
}

TEST_F(HelpWindowTest, KeysScrollThroughTheScrollBar) {
    PressF1();
    const ScrollState& v = g_helpView;
    // Whole lines that fit into the client; a partly visible line does not count. The limit puts
    // the last of the 125 lines on the last full row: with a page of 13 lines it would be 112.
    int16_t page = static_cast<int16_t>(v.clientHeight / g_fontMetrics.lineHeight);
    ASSERT_GT(v.vLimit, 0);
    EXPECT_EQ(v.vLimit, 125 - page);
    EXPECT_TRUE(pm::is_enabled(v.vScroll));
    Key(pm::VK_DOWN);
    EXPECT_EQ(v.vPos, 1) << "a press scrolls once; its release does nothing";
    Key(pm::VK_PAGEDOWN);
    EXPECT_EQ(v.vPos, 1 + page);
    Key(pm::VK_UP);
    EXPECT_EQ(v.vPos, page);
    Key(pm::VK_PAGEUP);
    EXPECT_EQ(v.vPos, 0);
    for (uint16_t k : {pm::VK_HOME, pm::VK_END, pm::VK_LEFT, pm::VK_RIGHT}) {
        Key(pm::VK_DOWN);
        Key(k);
        EXPECT_EQ(v.vPos, 1) << "key " << k;
        Key(pm::VK_UP);
    }
    // More pages than the text has, so the position must stop at the limit. The scroll bar is
    // asked as well, because it keeps a position of its own that has to agree.
    for (int i = 0; i < 20; ++i) Key(pm::VK_PAGEDOWN);
    EXPECT_EQ(v.vPos, v.vLimit);
    EXPECT_EQ(pm::send(v.vScroll, pm::ScrollMsg::QueryPos), v.vLimit);
}

TEST_F(HelpWindowTest, PaintsTitlesCentredAndKeysInTheirColumns) {
    PressF1();
    const FontMetricsCache& f = g_fontMetrics;
    const pm::DrawnRun* intro = Run("Pagrel provides the capability to");
    ASSERT_NE(intro, nullptr);
    EXPECT_EQ(intro->start.x, f.aveCharWidth);
    int16_t h = g_helpView.clientHeight;
    // y counts from the bottom of the client: the first row begins one line height below the top,
    // and the text is lifted by the descender so that its lower parts fit into the row.
    EXPECT_EQ(intro->start.y, h - f.lineHeight + f.maxDescender);
    const pm::DrawnRun* title = Run("FILE MENU");
    ASSERT_NE(title, nullptr);
    // The title is centred by its measured width; 9 is its length in bytes. It is the eleventh
    // line of the text, hence the 11 line heights below.
    EXPECT_EQ(title->start.x, g_helpView.clientWidth / 2 - TextWidth("FILE MENU", 9, f.widths) / 2);
    EXPECT_EQ(title->start.y, h - 11 * f.lineHeight + f.maxDescender) << "lines 7 and 10 take a row each";
    const pm::DrawnRun* usage = Run("PAGREL filename  ");
    ASSERT_NE(usage, nullptr);
    EXPECT_EQ(usage->start.x, 10 * f.aveCharWidth);

    // The key rows are at the end of the text and have to be scrolled into view before their runs
    // can be found.
    for (int i = 0; i < 20; ++i) Key(pm::VK_PAGEDOWN);
    const pm::DrawnRun* key = Run("Move right one screen");
    ASSERT_NE(key, nullptr);
    // Descriptions of keys start at ten times emInc, while the indented usage line above uses ten
    // average characters. The two columns are separate measures.
    EXPECT_EQ(key->start.x, 10 * f.emInc);
    const pm::DrawnRun* end = Run("End of file");
    ASSERT_NE(end, nullptr);
    int16_t page = static_cast<int16_t>(h / f.lineHeight);
    EXPECT_EQ(end->start.y, h - (page - 1) * f.lineHeight + f.maxDescender)
        << "the last row is the empty line";
}

TEST_F(HelpWindowTest, EscClosesAndF1OpensAtTheFirstLineAgain) {
    PressF1();
    // Scrolling away from the top first gives the later check for position 0 something to prove.
    // The main frame is moved for the same reason: the new window must be placed from where the
    // frame is now.
    Key(pm::VK_PAGEDOWN);
    ASSERT_GT(g_helpView.vPos, 0);
    pm::Hwnd old = g_help.frame;
    Key(pm::VK_ESC);
    EXPECT_EQ(g_help.frame, pm::kNoWindow);
    EXPECT_FALSE(pm::is_window(old));
    EXPECT_EQ(g_help.text.text, nullptr) << "the text goes with the window";
    MoveMain(50, 60);
    PressF1();
    ASSERT_NE(g_help.frame, pm::kNoWindow);
    EXPECT_EQ(g_helpView.vPos, 0);
    EXPECT_EQ(pm::window_rect(g_help.frame).top, pm::window_rect(g_app.mainFrame).top + 2 * g_fontMetrics.lineHeight);
    EXPECT_EQ(pm::send(g_helpView.vScroll, pm::ScrollMsg::QueryPos), 0);
}

TEST_F(HelpWindowTest, ItsOwnCloseClosesIt) {
    PressF1();
    // The system menu's close is sent to the help frame itself, a different way in from Esc, and
    // must clear the handle just the same.
    pm::send(g_help.frame, pm::Msg::Command, pm::make_param(pm::kSysCmdClose, 0), 0);
    RunIdle();
    EXPECT_EQ(g_help.frame, pm::kNoWindow);
    EXPECT_EQ(HelpFrames(), 0);
}

TEST_F(HelpWindowTest, ClosesWhenTheMainWindowIsMinimisedAndStaysClosedOnRestore) {
    PressF1();
    pm::send(g_app.mainFrame, pm::Msg::Command, pm::make_param(pm::kSysCmdMinimize, 0), 0);
    RunIdle();
    EXPECT_EQ(g_help.frame, pm::kNoWindow);
    EXPECT_EQ(HelpFrames(), 0);
    // Restoring the main window brings back no help window: minimising destroyed it, and a new one
    // needs a new request.
    pm::send(g_app.mainFrame, pm::Msg::Command, pm::make_param(pm::kSysCmdRestore, 0), 0);
    RunIdle();
    EXPECT_EQ(HelpFrames(), 0);
    PressF1();
    pm::send(g_app.mainFrame, pm::Msg::Command, pm::make_param(pm::kSysCmdMaximize, 0), 0);
    RunIdle();
    EXPECT_NE(g_help.frame, pm::kNoWindow) << "maximising leaves it open";
}

TEST_F(HelpWindowTest, ClosesWithTheMainWindow) {
    PressF1();
    // The result is checked straight after the send, without RunIdle: the help window must be gone
    // by the time the close of the main window returns.
    pm::send(g_app.mainClient, pm::Msg::Close);
    EXPECT_EQ(g_help.frame, pm::kNoWindow);
    EXPECT_EQ(HelpFrames(), 0);
    EXPECT_FALSE(pm::run_until_idle()) << "and the loop ends";
}

TEST_F(HelpWindowTest, AFontChangeShowsAtTheNextPaintWithTheWidthKept) {
    PressF1();
    // Taken before the font changes, since the window keeps the width it was opened with even when
    // the new font would call for another.
    int32_t width = pm::window_rect(g_help.frame).width();
    ASSERT_EQ(ApplyMainFont(1, 1, 0), 1);
    pm::invalidate(g_help.client, nullptr, false);
    RunIdle();
    EXPECT_EQ(pm::window_rect(g_help.frame).width(), width);
    const pm::DrawnRun* intro = Run("Pagrel provides the capability to");
    ASSERT_NE(intro, nullptr);
    // g_fontMetrics now holds the widths of the new font, so this match shows that the paint used
    // it. 33 is the length of the text.
    EXPECT_EQ(intro->width, TextWidth("Pagrel provides the capability to", 33, g_fontMetrics.widths));
}

}  // namespace
