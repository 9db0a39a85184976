// The start-up banner: shown without the option, the main frame hidden until timer 11 ends it
// or the button hands over, then the main frame at the banner's place; About shows it again.
#include <gtest/gtest.h>

#include <string>

#include "app/shell.h"
#include "helptext/banner.h"
#include "platform/automation/input.h"
#include "platform/controls/controls.h"
#include "platform/frame/frame.h"
#include "platform/profile/profile.h"
#include "platform/window/internal.h"
#include "platform/window/messages.h"
#include "platform/window/window.h"
#include "resources/ids.h"
#include "tests/support/program_fixture.h"
#include "viewer/fonts.h"
#include "viewer/paint.h"

namespace {

// The cases act through messages, key input and a simulated clock, and read the outcome from the
// globals g_app and g_banner. RunIdle follows a posted message or an invalidation, so the window
// state is checked after the work has been done.
class BannerTest : public ProgramTest {
protected:
    // A wish of true asks for the banner. The ASSERT leaves this helper alone when it fails, not
    // the calling test, so a failed start also shows up in the checks that follow.
    void Start(bool wanted) {
        ASSERT_EQ(InitApplication(wanted), 1);
        UpdateTitle();
        RunIdle();
    }
    std::string ButtonText() {
        char text[80];
        pm::window_text(g_banner.button, text, sizeof text);
        return text;
    }
    void PressButton() {
        pm::send(g_banner.button, pm::ButtonMsg::Click);
        RunIdle();
    }
    // Built from the position and size stored in g_banner rather than from the window, so it
    // serves as the expected place for the main frame after the banner is hidden.
    pm::Rect BannerRect() {
        return pm::Rect::from_size(g_banner.x, g_banner.y, g_banner.width, g_banner.height);
    }
    // The end state of each hand-over: the main frame visible and active, the banner hidden.
    // Rectangles here are fixed by their lower left corner, so left and bottom are compared, then
    // the size.
    void ExpectMainAtTheBanner() {
        EXPECT_TRUE(pm::is_visible(g_app.mainFrame));
        EXPECT_FALSE(pm::is_visible(g_banner.frame));
        EXPECT_EQ(pm::active_window(), g_app.mainFrame);
        pm::Rect r = pm::window_rect(g_app.mainFrame);
        pm::Rect b = BannerRect();
        EXPECT_EQ(r.left, b.left);
        EXPECT_EQ(r.bottom, b.bottom);
        EXPECT_EQ(r.width(), b.width());
        EXPECT_EQ(r.height(), b.height());
    }
    // Call it before Start, since the tests expect the time to be in force as soon as the program
    // has started. The size passed leaves out the terminating zero.
    void SetLogoTime(const char* value) {
        ASSERT_EQ(pm::profile_write("PM_ControlPanel", "LogoDisplayTime", value,
                                    static_cast<uint32_t>(std::string(value).size())),
                  pm::ProfileStatus::kWritten);
    }
};

TEST_F(BannerTest, ShowsForTheLogoTimeAndHandsOverToTheMainFrame) {
    Start(true);
    ASSERT_NE(g_banner.frame, pm::kNoWindow);
    EXPECT_TRUE(pm::is_visible(g_banner.frame));
    EXPECT_TRUE(pm::is_visible(g_banner.button)) << "shown by the first paint";
    EXPECT_FALSE(pm::is_visible(g_app.mainFrame));
    EXPECT_EQ(ButtonText(), "Pause");
    EXPECT_EQ(pm::focus_window(), g_banner.button);
    EXPECT_EQ(g_banner.displayTime, 2000) << "the profile's own setting";
    // One millisecond short of the 2000, so nothing may have changed yet. The next step of 2
    // brings the clock to 2001, past the end of the count.
    pm::run_clock(1999);
    EXPECT_TRUE(pm::is_visible(g_banner.frame));
    EXPECT_FALSE(pm::is_visible(g_app.mainFrame));
    pm::run_clock(2);
    ExpectMainAtTheBanner();
    EXPECT_EQ(ButtonText(), "Continue");
    EXPECT_EQ(g_banner.displayTime, 0);
    // Five times the logo time later the state must be the same: the count does not run again once
    // the main frame has taken over.
    pm::run_clock(10000);
    ExpectMainAtTheBanner();
}

TEST_F(BannerTest, EveryPaintStartsTheCountAnew) {
    Start(true);
    pm::run_clock(1500);
    // A null rectangle invalidates the whole client. The paint that follows restarts the timer:
    // after the second 1500 ms the clock stands at 3000, but just 1500 have passed since that
    // paint, so the banner is still up. Another 600 makes 2100, more than the 2000 allowed.
    pm::invalidate(g_banner.client, nullptr, false);
    RunIdle();
    pm::run_clock(1500);
    EXPECT_TRUE(pm::is_visible(g_banner.frame));
    pm::run_clock(600);
    EXPECT_TRUE(pm::is_visible(g_app.mainFrame));
}

TEST_F(BannerTest, PauseStopsTheCountAndContinueHandsOver) {
    Start(true);
    // The button has two meanings, told apart by its text. While a count runs it says Pause, and a
    // press clears displayTime and changes the text to Continue. The next press then hands over.
    PressButton();
    EXPECT_EQ(ButtonText(), "Continue");
    EXPECT_EQ(g_banner.displayTime, 0);
    pm::run_clock(5000);
    EXPECT_TRUE(pm::is_visible(g_banner.frame)) << "the banner stays while paused";
    EXPECT_FALSE(pm::is_visible(g_app.mainFrame));
    PressButton();
    ExpectMainAtTheBanner();
    // A timer message may still be waiting when the button has already handed over. Handling it
    // late must leave the main frame and the hidden banner as they are.
    pm::post(g_app.mainClient, pm::Msg::Timer, 11, 0);
    RunIdle();
    ExpectMainAtTheBanner();
}

TEST_F(BannerTest, NoBannerWithoutTheWishOrWithALogoTimeOfZero) {
    // A time of 65,536 is 0 as the 16-bit number of milliseconds the banner counts.
    for (const char* time : {static_cast<const char*>(nullptr), "0", "65536"}) {
        // The null entry is the start without the wish, with no time written. The two others do
        // wish for the banner and are refused it by their time alone.
        const bool zeroTime = time != nullptr;
        SCOPED_TRACE(zeroTime ? time : "option -js");
        if (zeroTime) SetLogoTime(time);
        Start(zeroTime);
        EXPECT_TRUE(pm::is_visible(g_app.mainFrame));
        EXPECT_FALSE(pm::is_visible(g_banner.frame));
        EXPECT_EQ(g_banner.displayTime, 0);
        EXPECT_EQ(ButtonText(), "Continue");
        // The banner window exists and is laid out in these starts, because its place is used for
        // the main frame, but it must not have been painted.
        EXPECT_FALSE(g_banner.painted);
        pm::Rect r = pm::window_rect(g_app.mainFrame);
        EXPECT_EQ(r.left, g_banner.x) << "at the banner's place all the same";
        EXPECT_EQ(r.height(), g_banner.height);
        // Both windows go before the globals are reset, because the handles needed to destroy them
        // are stored there. The fresh AppState and Banner let the next round start as if for the
        // first time.
        pm::destroy_window(g_app.mainFrame);
        pm::destroy_window(g_banner.frame);
        g_app = AppState{};
        g_banner = Banner{};
    }
}

TEST_F(BannerTest, DisplayTimesFromTheProfile) {
    // Times are kept as unsigned 16-bit numbers: -100 becomes 65536 - 100 = 65436. Text that is no
    // number gives 65535, the longest time there is, so the banner still shows and still counts.
    struct { const char* stored; uint16_t time; } cases[] = {
        {"500", 500}, {"not a number", 65535}, {"-100", 65436},
    };
    for (const auto& c : cases) {
        SetLogoTime(c.stored);
        Start(true);
        EXPECT_EQ(g_banner.displayTime, c.time) << c.stored;
        EXPECT_EQ(ButtonText(), "Pause") << c.stored;
        // Checks the end to the millisecond: for 500 the main frame is hidden after 499 and shown
        // after one more.
        pm::run_clock(c.time - 1u);
        EXPECT_FALSE(pm::is_visible(g_app.mainFrame)) << c.stored;
        pm::run_clock(1);
        EXPECT_TRUE(pm::is_visible(g_app.mainFrame)) << c.stored;
        pm::destroy_window(g_app.mainFrame);
        pm::destroy_window(g_banner.frame);
        g_app = AppState{};
        g_banner = Banner{};
    }
}

TEST_F(BannerTest, LaidOutFromItsTextAndCentredHigh) {
    Start(true);
    const Banner& b = g_banner;
    int16_t L = b.lineHeight;
    ASSERT_GT(L, 0);
    ASSERT_GT(b.titleHeight, 0);
    // The last three terms, L + b.descender + 4, are the height of the button, which is checked on
    // its own below.
    int32_t h = 20 * L + b.titleHeight / L + (b.titleHeight % L ? L : 0) + L + b.descender + 4;
    EXPECT_EQ(b.height, h);
    EXPECT_EQ(b.width, static_cast<int16_t>(b.text.widest));
    EXPECT_EQ(b.x, (1024 - b.width) / 2);
    // The screen is 1024 by 768 and y counts up from the bottom. Half plus a quarter of the spare
    // height goes below the banner: with a height of 400 the spare is 368, so y is 184 + 92 = 276
    // and 92 remain above. The two divisions round separately, so they must not be merged into
    // one.
    EXPECT_EQ(b.y, (768 - h) / 2 + (768 - h) / 4);
    pm::Rect frame = pm::window_rect(b.frame);
    EXPECT_EQ(frame.left, b.x);
    EXPECT_EQ(frame.bottom, b.y);
    pm::Rect button = pm::window_rect(b.button);
    EXPECT_EQ(button.width(), 12 * b.aveWidth);
    EXPECT_EQ(button.height(), L + b.descender + 4);
    // The button is 12 average characters wide, so taking 6 from the middle centres it; the last
    // term then moves it one character to the right.
    EXPECT_EQ(button.left, b.width / 2 - 6 * b.aveWidth + b.aveWidth);
    EXPECT_EQ(button.bottom, L);
    EXPECT_TRUE(pm::style_of(b.button) & pm::kButtonDefault);
}

TEST_F(BannerTest, PaintsTheTitleWithItsRaisedMark) {
    Start(true);
    const Banner& b = g_banner;
    const pm::DrawnRun* title = nullptr;
    const pm::DrawnRun* mark = nullptr;
    const pm::DrawnRun* version = nullptr;
    // Runs are found by their exact text. A pointer stays null when its run was not drawn, which
    // is why the three are asserted before use.
    for (const pm::DrawnRun& r : pm::drawn_runs(b.client)) {
        if (r.text == "PAGREL") title = &r;
        if (r.text == "TM") mark = &r;
        if (r.text == "Version 1.2") version = &r;
    }
    // The title's large cell reaches into the next line's: all three still show.
    ASSERT_NE(title, nullptr);
    ASSERT_NE(mark, nullptr);
    ASSERT_NE(version, nullptr);
    // The title stands centred by its measured width, the mark right behind it and raised.
    int32_t titleX = b.width / 2 - static_cast<int16_t>(b.titleWidth) / 2;
    // One line step is lineHeight - leading. The title's start lies its own height plus one such
    // step below the top edge.
    int32_t titleY = b.height - b.titleHeight - (b.lineHeight - b.leading);
    EXPECT_EQ(title->start.x, titleX);
    EXPECT_EQ(title->start.y, titleY);
    // titleWidth takes in the mark as well: subtracting the mark's width makes it end exactly
    // where the measured title ends. Since y grows upwards, adding a quarter of a line raises it.
    EXPECT_EQ(mark->start.x, titleX + b.titleWidth - mark->width);
    EXPECT_EQ(mark->start.y, titleY + b.lineHeight / 4);
    // The count of 11 is the length of the text and has to change with it. The version line is
    // centred by this width and stands one line step below the title.
    int32_t w = TextWidth("Version 1.2", 11, b.widths);
    EXPECT_EQ(version->start.x, b.width / 2 - w / 2);
    EXPECT_EQ(version->start.y, titleY - (b.lineHeight - b.leading));
}

TEST_F(BannerTest, AboutShowsTheBannerAtTheMainFrameAndContinueHidesIt) {
    StartProgram();
    const Banner& b = g_banner;
    // x and y place the main frame, bx and by are where the banner should appear. It takes the
    // frame's lower left corner, moved as far as needed to keep the whole banner on the screen:
    // negative values become 0, and the upper limits are the screen size less the banner's own
    // size.
    struct { int32_t x, y, bx, by; } cases[] = {
        {40, 50, 40, 50},
        {-30, -20, 0, 0},
        {1000, 100, 1024 - b.width, 100},
        {100, 760, 100, 768 - b.height},
    };
    for (const auto& c : cases) {
        pm::set_window_pos(g_app.mainFrame, pm::kNoWindow, c.x, c.y, 300, 200, pm::kPosMove | pm::kPosSize);
        pm::post(g_app.mainClient, pm::Msg::Command, pm::make_param(IDM_ABOUT, 0), 0);
        RunIdle();
        EXPECT_TRUE(pm::is_visible(b.frame));
        EXPECT_EQ(pm::active_window(), b.frame);
        EXPECT_EQ(pm::focus_window(), b.button);
        EXPECT_EQ(ButtonText(), "Continue");
        EXPECT_TRUE(b.painted);
        pm::Rect r = pm::window_rect(b.frame);
        EXPECT_EQ(r.left, c.bx) << c.x << "," << c.y;
        EXPECT_EQ(r.bottom, c.by) << c.x << "," << c.y;
        // 70,000 ms is longer than 65,535, the largest time a 16-bit count can hold, so no count
        // could still be running unseen.
        pm::run_clock(70000);
        EXPECT_TRUE(pm::is_visible(b.frame)) << "no count in the About box";
        PressButton();
        EXPECT_FALSE(pm::is_visible(b.frame));
        EXPECT_EQ(pm::active_window(), g_app.mainFrame);
    }
}

TEST_F(BannerTest, ClosingTheBannerLeavesTheMainFrameShown) {
    Start(true);
    PressButton();   // paused: nothing else would show the main frame
    pm::send(g_banner.client, pm::Msg::Close);
    RunIdle();
    // Closing destroys the banner and clears its handle, unlike the hand-over, which hides it. A
    // later About command must cope with the missing window and leave the main frame active.
    EXPECT_EQ(g_banner.frame, pm::kNoWindow);
    EXPECT_TRUE(pm::is_visible(g_app.mainFrame));
    pm::post(g_app.mainClient, pm::Msg::Command, pm::make_param(IDM_ABOUT, 0), 0);
    RunIdle();
    EXPECT_EQ(pm::active_window(), g_app.mainFrame) << "About has nothing to show";
}

}  // namespace
