// Static text, icons and group boxes. The test font: average width 8, space 5, line pitch 20,
// ascent 16.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/controls/controls.h"
#include "platform/window/internal.h"
#include "platform/window/resources.h"
#include "tests/platform/controls/controls_fixture.h"

namespace {

using ctltest::DrawnTexts;

class StaticTest : public ctltest::ControlsTest {};

// A control height and the lines expected to be drawn at that height.
struct CutCase {
    int32_t height;
    std::vector<std::string> lines;
};

TEST_F(StaticTest, WordBreakShowsTheLinesThatReachIntoTheControl) {
    // "aaaa bbbb" is 69 pixels wide, "aaaa bbbb cccc" 106: three lines in 100 pixels.
    const CutCase cases[] = {
        {60, {"aaaa bbbb", "cccc dddd", "eeee"}},
        {41, {"aaaa bbbb", "cccc dddd", "eeee"}},   // the third line begins inside: cut there
        {40, {"aaaa bbbb", "cccc dddd"}},           // exactly two lines of room
        {20, {"aaaa bbbb"}},
    };
    // Lines start 20 pixels apart from the top, so the third begins 40 pixels down. A height of 41
    // leaves it one pixel row and it is drawn; at 40 it has none and is left out.
    for (const CutCase& c : cases) {
        pm::Hwnd s = Make(pm::kStaticClass, "aaaa bbbb cccc dddd eeee",
                          pm::kStaticText | pm::kStaticWordBreak, 10, 10, 100, c.height, 5);
        EXPECT_EQ(DrawnTexts(s), c.lines) << "height " << c.height;
        // The next case puts a control with the same id in the same place, so this one has to go
        // first.
        pm::destroy_window(s);
    }
}

TEST_F(StaticTest, WordBrokenLinesStartAtTheTopOnePitchApart) {
    pm::Hwnd s = Make(pm::kStaticClass, "aaaa bbbb cccc", pm::kStaticWordBreak, 0, 0, 100, 80, 5);
    std::vector<pm::DrawnRun> runs = pm::drawn_runs(s);
    ASSERT_EQ(runs.size(), 2u);
    // y counts up from the bottom of the control and a run starts on its baseline: 80 less the
    // ascent of 16 is 64 for the first line, and one pitch lower is 44.
    EXPECT_EQ(runs[0].start.y, 80 - 16);
    EXPECT_EQ(runs[1].start.y, 80 - 16 - 20);
    EXPECT_EQ(runs[0].start.x, 0);
}

TEST_F(StaticTest, AlignmentPlacesOneLine) {
    struct Case {
        uint32_t style;
        int32_t x;
    };
    // "abcd" is 32 pixels in a control 200 wide.
    const Case cases[] = {{pm::kStaticLeft, 0}, {pm::kStaticCentre, 84}, {pm::kStaticRight, 168}};
    for (const Case& c : cases) {
        pm::Hwnd s = Make(pm::kStaticClass, "abcd", c.style, 0, 0, 200, 20, 5);
        std::vector<pm::DrawnRun> runs = pm::drawn_runs(s);
        ASSERT_EQ(runs.size(), 1u);
        EXPECT_EQ(runs[0].start.x, c.x) << c.style;
        pm::destroy_window(s);
    }
}

TEST_F(StaticTest, SingleLineTextIsNotBroken) {
    // The text is 143 pixels wide in a control of 50 that has room for three lines. Without
    // kStaticWordBreak it still goes out as one whole run.
    pm::Hwnd s = Make(pm::kStaticClass, "aaaa bbbb cccc dddd", pm::kStaticText, 0, 0, 50, 60, 5);
    EXPECT_EQ(DrawnTexts(s), std::vector<std::string>{"aaaa bbbb cccc dddd"});
}

TEST_F(StaticTest, OnlyAStaticThatAsksForAMnemonicTakesTheTildeOut) {
    struct Case {
        uint32_t style;
        const char* text;
        const char* shown;
    };
    // Without kStaticMnemonic a tilde is plain text, which keeps file names such as PROGRA~1
    // whole. With it a single tilde is taken out and a doubled one shows as one. Group boxes
    // follow the same rule.
    const Case cases[] = {
        {pm::kStaticText, "Cannot find a~b", "Cannot find a~b"},
        {pm::kStaticText | pm::kStaticCentre, "x ~ y", "x ~ y"},
        {pm::kStaticText | pm::kStaticWordBreak, "C:\\PROGRA~1", "C:\\PROGRA~1"},
        {pm::kStaticText | pm::kStaticMnemonic, "~File name", "File name"},
        {pm::kStaticText | pm::kStaticMnemonic, "a~~b", "a~b"},
        {pm::kStaticGroupBox, "~Attributes", "~Attributes"},
        {pm::kStaticGroupBox | pm::kStaticMnemonic, "~Attributes", "Attributes"},
    };
    for (const Case& c : cases) {
        pm::Hwnd s = Make(pm::kStaticClass, c.text, c.style, 0, 0, 200, 40, 5);
        EXPECT_EQ(DrawnTexts(s), std::vector<std::string>{c.shown}) << c.text;
        pm::destroy_window(s);
    }
}

TEST_F(StaticTest, TheMnemonicIsUnderlinedAndNewTextRepaints) {
    pm::Hwnd s = Make(pm::kStaticClass, "~File name", pm::kStaticText | pm::kStaticMnemonic, 0,
                      0, 200, 20, 5);
    // The static has no picture of its own to look at here: it is drawn into the owner's, so the
    // pixel is addressed by the control's rectangle in that picture.
    const pm::Surface* picture = pm::window_picture(owner_);
    ASSERT_NE(picture, nullptr);
    pm::Rect at = pm::window_rect(s);
    // The underline stands a pixel below the baseline (20 - 16) under the first letter.
    EXPECT_EQ(picture->at(at.left + 3, at.bottom + 3),
              pm::system_colour(pm::SysColour::WindowStaticText));
    pm::set_window_text(s, "Other");
    // The new text reaches the picture when the queue is drained, so the drawn runs are read after
    // that.
    pm::run_until_idle();
    EXPECT_EQ(DrawnTexts(s), std::vector<std::string>{"Other"});
    EXPECT_EQ(pm::send(s, pm::Msg::QueryDialogCode), pm::kDlgStatic);
}

TEST_F(StaticTest, AnIconStaticShowsItsPictureCentred) {
    static const uint32_t red[4] = {0xFFFF0000, 0xFFFF0000, 0xFFFF0000, 0xFFFF0000};
    // QueryIcon below returns this very address, so the icon is held by pointer and not copied.
    // Static storage keeps it and its pixels valid after the test ends.
    static const pm::Icon tiny{2, 2, red};
    pm::register_icon(77, &tiny);
    pm::Hwnd s = Make(pm::kStaticClass, "#77", pm::kStaticIcon, 20, 30, 40, 40, 9);
    EXPECT_EQ(pm::send(s, pm::StaticMsg::QueryIcon), pm::ptr_param(const_cast<pm::Icon*>(&tiny)));
    const pm::Surface* picture = pm::window_picture(owner_);
    ASSERT_NE(picture, nullptr);
    // A 2-pixel icon in a 40-pixel control starts at (40 - 2) / 2 = 19 both ways. The icon's
    // pixels carry FF in their top byte, which the picture does not keep. The point 10, 10 lies
    // outside the icon and shows the background.
    EXPECT_EQ(picture->at(20 + 19, 30 + 19), 0xFF0000u);
    EXPECT_EQ(picture->at(20 + 10, 30 + 10), pm::system_colour(pm::SysColour::DialogBackground));

    const pm::Icon* error = pm::system_icon(pm::kSysIconError);
    pm::send(s, pm::StaticMsg::SetIcon, pm::ptr_param(const_cast<pm::Icon*>(error)));
    EXPECT_EQ(pm::send(s, pm::StaticMsg::QueryIcon), pm::ptr_param(const_cast<pm::Icon*>(error)));
}

TEST_F(StaticTest, AGroupBoxShowsItsTextInTheTopEdge) {
    pm::Hwnd g = Make(pm::kStaticClass, "Attributes", pm::kStaticGroupBox, 10, 10, 200, 60, -1);
    std::vector<pm::DrawnRun> runs = pm::drawn_runs(g);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].text, "Attributes");
    // The text takes the top line of the box, so its baseline is the height less the ascent, 60 -
    // 16 = 44.
    EXPECT_EQ(runs[0].start.y, 60 - 16);
    EXPECT_EQ(pm::send(g, pm::Msg::QueryDialogCode), pm::kDlgStatic);
}

}  // namespace
