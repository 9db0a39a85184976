// The entry field: typing, the limit, the editing keys, the selection, sideways scrolling, the
// caret and the mouse. The test font: most characters 8 pixels wide.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/automation/dump.h"
#include "platform/automation/input.h"
#include "platform/controls/controls.h"
#include "platform/window/internal.h"
#include "tests/platform/controls/controls_fixture.h"

namespace {

using ctltest::DrawnTexts;
using ctltest::TextOf;

class EntryFieldTest : public ctltest::ControlsTest {
protected:
  // Gives the new field the focus, so keys go to it, and then clears the log. Notes therefore
  // starts with what the test itself causes, without the messages of creation and focus.
  pm::Hwnd MakeEntry(const char* text, uint32_t style = pm::kEntryAutoScroll, int32_t width = 200) {
      pm::Hwnd e = Make(pm::kEntryFieldClass, text, style, 10, 10, width, 24, 104);
      pm::set_focus(e);
      pm::run_until_idle();
      Forget();
      return e;
  }
    // The answer packs the selection's start in the low half and its end in the high half; equal
    // halves mean a bare caret.
    static std::pair<int, int> Selection(pm::Hwnd e) {
        pm::Result r = pm::send(e, pm::EntryMsg::QuerySelection);
        return {pm::param_low(r), pm::param_high(r)};
    }
    // The field's pixels are read from the owner's picture, so the point is first mapped to the
    // owner's coordinates.
    pm::Rgb Pixel(pm::Hwnd w, int32_t x, int32_t y) {
        pm::Point p = pm::map_point(w, owner_, pm::Point{x, y});
        return pm::window_picture(owner_)->at(p.x, p.y);
    }
};

TEST_F(EntryFieldTest, TypingInsertsAndTellsTheOwner) {
    pm::Hwnd e = MakeEntry("");
    Type("abc");
    EXPECT_EQ(TextOf(e), "abc");
    EXPECT_EQ(Selection(e), std::make_pair(3, 3));
    // The owner hears of each character by itself, not once for the whole text.
    EXPECT_EQ(Notes(104), (std::vector<uint16_t>{pm::kEntryChanged, pm::kEntryChanged,
                                                  pm::kEntryChanged}));
    EXPECT_EQ(DrawnTexts(e), std::vector<std::string>{"abc"});
}

TEST_F(EntryFieldTest, TheLimitStopsTyping) {
    pm::Hwnd e = MakeEntry("");
    EXPECT_EQ(pm::send(e, pm::EntryMsg::QueryTextLimit), pm::kEntryDefaultLimit);
    // The third character is refused, since the text already holds two.
    pm::send(e, pm::EntryMsg::SetTextLimit, 2);
    Type("123");
    EXPECT_EQ(TextOf(e), "12");
    std::string dump = pm::window_tree_json();
    EXPECT_NE(dump.find("\"limit\":2"), std::string::npos);
}

TEST_F(EntryFieldTest, EditingKeys) {
    struct Case {
        const char* name;
        std::vector<std::pair<uint16_t, uint16_t>> keys;   // vkey, modifiers
        const char* text;
        std::pair<int, int> selection;
    };
    const uint16_t shift = pm::kKeyShift;
    // Every row starts with a fresh "hello". In the row with shift+home, the caret goes from 5 to
    // 4, the selection covers 0 to 4, and delete leaves "o". With all of it selected, left goes to
    // the selection's start, 0, and not to 4.
    const Case cases[] = {
        {"home", {{pm::VK_HOME, 0}}, "hello", {0, 0}},
        {"end, left", {{pm::VK_END, 0}, {pm::VK_LEFT, 0}}, "hello", {4, 4}},
        {"backspace at end", {{pm::VK_END, 0}, {pm::VK_BACKSPACE, 0}}, "hell", {4, 4}},
        {"delete at start", {{pm::VK_HOME, 0}, {pm::VK_DELETE, 0}}, "ello", {0, 0}},
        {"shift+right twice", {{pm::VK_HOME, 0}, {pm::VK_RIGHT, shift}, {pm::VK_RIGHT, shift}},
         "hello", {0, 2}},
        {"shift+home, delete", {{pm::VK_END, 0}, {pm::VK_LEFT, 0}, {pm::VK_HOME, shift},
                                {pm::VK_DELETE, 0}}, "o", {0, 0}},
        {"selection then right collapses", {{pm::VK_HOME, 0}, {pm::VK_END, shift},
                                            {pm::VK_RIGHT, 0}}, "hello", {5, 5}},
        {"selection then left collapses", {{pm::VK_HOME, 0}, {pm::VK_END, shift},
                                           {pm::VK_LEFT, 0}}, "hello", {0, 0}},
        {"left at start stays", {{pm::VK_HOME, 0}, {pm::VK_LEFT, 0}}, "hello", {0, 0}},
    };
    for (const Case& c : cases) {
        pm::Hwnd e = MakeEntry("hello");
        // The character is 0, so the field has only the virtual key and the modifiers to act on.
        for (auto [vkey, mods] : c.keys) Key(vkey, 0, mods);
        EXPECT_EQ(TextOf(e), c.text) << c.name;
        EXPECT_EQ(Selection(e), c.selection) << c.name;
        pm::destroy_window(e);
    }
}

TEST_F(EntryFieldTest, TypingReplacesTheSelection) {
    pm::Hwnd e = MakeEntry("hello");
    // Positions 1 to 3 cover "el", which the X replaces.
    pm::send(e, pm::EntryMsg::SetSelection, pm::make_param(1, 3));
    Type("X");
    EXPECT_EQ(TextOf(e), "hXlo");
    // The end 0xFFFF is cut to the text's length, now 4.
    pm::send(e, pm::EntryMsg::SetSelection, pm::make_param(0, 0xFFFF));
    EXPECT_EQ(Selection(e), std::make_pair(0, 4));
    Type("8");
    EXPECT_EQ(TextOf(e), "8");
}

TEST_F(EntryFieldTest, SetTextPutsTheCaretAtTheStart) {
    pm::Hwnd e = MakeEntry("abc");
    // Moves the caret to 3 first, so that the 0 seen after the new text is set cannot be a
    // leftover.
    Key(pm::VK_END);
    pm::set_window_text(e, "*.*");
    EXPECT_EQ(Selection(e), std::make_pair(0, 0));
    Type("x");
    EXPECT_EQ(TextOf(e), "x*.*");
}

TEST_F(EntryFieldTest, LongTextScrollsSidewaysToKeepTheCaretInView) {
    // 40 pixels leave 38 for text: four characters of 8.
    pm::Hwnd e = MakeEntry("", pm::kEntryAutoScroll, 40);
    // The letters skip i, which is narrower, so every character here counts 8 pixels.
    Type("abcdefghjk");
    EXPECT_EQ(TextOf(e), "abcdefghjk");
    ASSERT_FALSE(DrawnTexts(e).empty());
    // The last four characters take 32 of the 38 pixels; a fifth would need 40. The run starts at
    // the first character in view.
    EXPECT_EQ(DrawnTexts(e)[0], "ghjk");
    Key(pm::VK_HOME);
    // Scrolled back, the run holds the whole text, including the part beyond the field's width.
    EXPECT_EQ(DrawnTexts(e)[0], "abcdefghjk");
}

TEST_F(EntryFieldTest, WithoutAutoScrollACharacterThatWouldNotFitIsRefused) {
    // Style 0 leaves out auto scroll. Each character is judged by itself: four take 32 pixels and
    // every further one would make 40, but the narrow i brings the text to just 35.
    pm::Hwnd e = MakeEntry("", 0, 40);
    Type("abcdefghjk");
    EXPECT_EQ(TextOf(e), "abcd");
    Type("i");   // 3 pixels: still fits
    EXPECT_EQ(TextOf(e), "abcdi");
}

TEST_F(EntryFieldTest, AClickPlacesTheCaretAtTheNearestBoundary) {
    pm::Hwnd e = MakeEntry("abcd");
    // Characters start at 1, 9, 17, 25: x 12 is nearest the boundary after 'a'.
    ClickAt(e, 12, 12);
    EXPECT_EQ(Selection(e), std::make_pair(1, 1));
    Type("Z");
    EXPECT_EQ(TextOf(e), "aZbcd");
    // The text ends at x 41, so a click far beyond it puts the caret after the last character.
    ClickAt(e, 150, 12);
    EXPECT_EQ(Selection(e), std::make_pair(5, 5));
}

TEST_F(EntryFieldTest, TheCaretBlinksWhileTheFieldHasTheFocus) {
    pm::Hwnd e = MakeEntry("");
    pm::Rgb ink = pm::system_colour(pm::SysColour::WindowText);
    pm::Rgb paper = pm::system_colour(pm::SysColour::EntryBackground);
    // The caret stands at x 0..1 on the text line (rows 2..21 of a 24-pixel field).
    EXPECT_EQ(Pixel(e, 0, 12), ink);
    // One blink period switches the caret off, and a second one brings it back.
    pm::run_clock(static_cast<uint64_t>(pm::system_value(pm::SysValue::CursorBlinkMs)));
    EXPECT_EQ(Pixel(e, 0, 12), paper);
    pm::run_clock(static_cast<uint64_t>(pm::system_value(pm::SysValue::CursorBlinkMs)));
    EXPECT_EQ(Pixel(e, 0, 12), ink);
    // The caret is showing at this moment, so the paper colour below proves that losing the focus
    // erases it without waiting for the next blink.
    pm::set_focus(owner_);
    pm::run_until_idle();
    EXPECT_EQ(Pixel(e, 0, 12), paper);
    EXPECT_EQ(Notes(104).back(), pm::kEntryKillFocus);
}

TEST_F(EntryFieldTest, KeysTheFieldDoesNotUseGoToTheOwner) {
    MakeEntry("abc");
    Key(pm::VK_TAB, '\t');
    Key(pm::VK_NEWLINE, '\r');
    Key(pm::VK_UP);
    // A letter with Alt held is not typed into the field but passed on like the other keys.
    Key(0, 'q', pm::kKeyAlt);
    int downs = 0;
    for (const pmtest::LoggedMessage& m : pmtest::logged(pm::Msg::Char, owner_)) {
        // Releases are logged as Char messages too, so only the presses are counted, one for each
        // of the four keys.
        if (!(pm::param_low(m.p1) & pm::kKeyUp)) ++downs;
    }
    EXPECT_EQ(downs, 4);
}

TEST_F(EntryFieldTest, AMarginDrawsABorderInsideTheWindow) {
    pm::Hwnd e = MakeEntry("ab", pm::kEntryMargin | pm::kEntryAutoScroll, 100);
    EXPECT_EQ(Pixel(e, 1, 12), pm::system_colour(pm::SysColour::FrameBorder));
    std::vector<pm::DrawnRun> runs = pm::drawn_runs(e);
    ASSERT_EQ(runs.size(), 1u);
    // Text keeps its usual inset of 1 pixel, counted from the inner edge of the margin.
    EXPECT_EQ(runs[0].start.x, pm::kEntryMarginWidth + 1);
}

}  // namespace
