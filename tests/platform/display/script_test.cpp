// Script lines: every step kind, the key names and prefixes, comments, bad lines; and a script
// run against a window through the message loop.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <fstream>

#include "platform/display/headless.h"
#include "platform/display/png.h"
#include "platform/display/script.h"
#include "platform/switchlist/switchlist.h"
#include "platform/window/window.h"
#include "tests/support/platform/temp_dir.h"
#include "tests/support/platform/window_fixture.h"

namespace {

using namespace pm;
using Kind = ScriptStep::Kind;

// One key line and the event it must give. A key with a name has a virtual key and usually no
// character; a character key has a virtual key of 0.
struct KeyCase {
    const char* line;
    uint16_t vkey;
    uint8_t character;
    uint16_t modifiers;
};

TEST(ScriptParse, KeyNamesAndPrefixes) {
    // Key names match in either case, as "down" shows. Shift changes the key itself, Tab to back
    // tab and "a" to "A", and stays among the modifiers. A "+" with nothing before it is the key,
    // so "Ctrl++" is Ctrl with "+", and "#" after "key" is a key, not a comment.
    const KeyCase cases[] = {
        {"key F1", VK_F1, 0, 0},
        {"key F12", VK_F12, 0, 0},
        {"key Up", VK_UP, 0, 0},
        {"key down", VK_DOWN, 0, 0},
        {"key PgUp", VK_PAGEUP, 0, 0},
        {"key PgDn", VK_PAGEDOWN, 0, 0},
        {"key Ctrl+End", VK_END, 0, kKeyCtrl},
        {"key Ctrl+Home", VK_HOME, 0, kKeyCtrl},
        {"key Enter", VK_ENTER, 0, 0},
        {"key Esc", VK_ESC, 0, 0},
        {"key Tab", VK_TAB, 0, 0},
        {"key Shift+Tab", VK_BACKTAB, 0, kKeyShift},
        {"key Backspace", VK_BACKSPACE, 0, 0},
        {"key Delete", VK_DELETE, 0, 0},
        {"key Space", VK_SPACE, ' ', 0},
        {"key a", 0, 'a', 0},
        {"key Alt+f", 0, 'f', kKeyAlt},
        {"key Shift+a", 0, 'A', kKeyShift},
        {"key Ctrl+Shift+Left", VK_LEFT, 0, kKeyCtrl | kKeyShift},
        {"key +", 0, '+', 0},
        {"key Ctrl++", 0, '+', kKeyCtrl},
        {"key #", 0, '#', 0},
        {"key \xc3\xa9", 0, 0x82, 0},   // é in UTF-8 is 0x82 in code page 850
        {"  key   F", 0, 'F', 0},
    };
    for (const KeyCase& c : cases) {
        ScriptStep s;
        std::string error;
        // The parser answers 1 for a step, 0 for a line without one and -1 for a bad line.
        ASSERT_EQ(parse_script_line(c.line, &s, &error), 1) << c.line << ": " << error;
        EXPECT_EQ(s.kind, Kind::Key) << c.line;
        EXPECT_EQ(s.vkey, c.vkey) << c.line;
        EXPECT_EQ(s.character, c.character) << c.line;
        EXPECT_EQ(s.modifiers, c.modifiers) << c.line;
    }
}

TEST(ScriptParse, OtherSteps) {
    ScriptStep s;
    std::string error;
    // The text to type runs to the end of the line, with its "#" and its last space. It is
    // converted to code page 850, where the two UTF-8 bytes of ö become the single byte 0x94.
    ASSERT_EQ(parse_script_line("type Hello, w\xc3\xb6rld # not a comment ", &s, &error), 1);
    EXPECT_EQ(s.kind, Kind::Type);
    EXPECT_EQ(s.text, "Hello, w\x94rld # not a comment ");
    ASSERT_EQ(parse_script_line("click 10 20", &s, &error), 1);
    EXPECT_EQ(s.kind, Kind::Click);
    EXPECT_EQ(s.point.x, 10);
    EXPECT_EQ(s.point.y, 20);
    // Coordinates may be negative, and after the numbers a "#" does start a comment.
    ASSERT_EQ(parse_script_line("dblclick -3 7 # the corner", &s, &error), 1);
    EXPECT_EQ(s.kind, Kind::DoubleClick);
    EXPECT_EQ(s.point.x, -3);
    // The carriage return of a line ending in CR LF is dropped.
    ASSERT_EQ(parse_script_line("wait 2000\r", &s, &error), 1);
    EXPECT_EQ(s.kind, Kind::Wait);
    EXPECT_EQ(s.ms, 2000u);
    ASSERT_EQ(parse_script_line("snapshot out/a b.png", &s, &error), 1);
    EXPECT_EQ(s.kind, Kind::Snapshot);
    EXPECT_EQ(s.text, "out/a b.png");
    ASSERT_EQ(parse_script_line("dump tree.json", &s, &error), 1);
    EXPECT_EQ(s.kind, Kind::Dump);
    EXPECT_EQ(s.text, "tree.json");
    // The blanks around the path go and the one inside it stays.
    ASSERT_EQ(parse_script_line("drop  /tmp/\xc3\xa4 b.txt ", &s, &error), 1);
    EXPECT_EQ(s.kind, Kind::Drop);
    EXPECT_EQ(s.text, "/tmp/\xc3\xa4 b.txt");   // a host path: UTF-8 as written
}

TEST(ScriptParse, BlankAndCommentLines) {
    for (const char* line : {"", "   ", "# a comment", "   # indented comment", "\r"}) {
        ScriptStep s;
        std::string error;
        EXPECT_EQ(parse_script_line(line, &s, &error), 0) << line;
    }
}

// Covers missing, extra and malformed arguments and values out of range: 86400001 ms is one more
// than a day, and 40000 doesn't fit a signed 16-bit coordinate. "Key a" fails because the step
// word, unlike a key's name, must be in lower case.
TEST(ScriptParse, BadLines) {
    for (const char* line : {"key", "key Nothing", "key Ctrl+", "press a", "click 10",
                             "click 10 y", "click 1 2 3", "wait", "wait -5", "wait 1.5",
                             "wait 86400001", "click 40000 10", "click 10 -40000",
                             "snapshot", "dump  ", "drop", "drop \t ", "Key a"}) {
        ScriptStep s;
        std::string error;
        EXPECT_EQ(parse_script_line(line, &s, &error), -1) << line;
        // A refused line must come with a reason, since parse_script builds its message for the
        // user from it.
        EXPECT_FALSE(error.empty()) << line;
    }
}

TEST(ScriptParse, ABadLineIsNamedByItsNumber) {
    std::vector<ScriptStep> steps;
    std::string error;
    EXPECT_FALSE(parse_script("# start\nkey a\n\nwiat 10\n", &steps, &error));
    EXPECT_EQ(error.rfind("line 4:", 0), 0u) << error;
    // Keeps anything the failed parse may have added out of the count of 3 below.
    steps.clear();
    ASSERT_TRUE(parse_script("key a\ntype x\n# c\nwait 5", &steps, &error));
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[2].line, 4);
}

// A script run through the real loop: a window that records what arrives.
class ScriptRunTest : public pmtest::WindowSystemTest {
protected:
    // The screen size has to be set before the base class sets the window system up; the window
    // can be made only after that. The window gets the focus so that the script's keys arrive
    // there.
    void SetUp() override {
        screen_width_ = 200;
        screen_height_ = 100;
        WindowSystemTest::SetUp();
        main = pmtest::make_recorder(kDesktop, 0, 0, 100, 100);
        pmtest::set_recorder_colour(main, rgb(9, 9, 9));
        SwitchEntry e;
        e.window = main;
        add_switch_entry(e);
        set_focus(main);
    }
    // Writes the script to a file, starts the runner and works the message loop until the quit.
    // The count stops a script that never ends from hanging the test. A failed ASSERT here leaves
    // only this helper, and the test that called it carries on.
    void run_script(const std::string& text) {
        std::string path = dir.at("script.txt");
        dir.write("script.txt", text);
        ASSERT_TRUE(start_script_runner(path.c_str(), nullptr));
        QueuedMsg m;
        int guard = 0;
        while (get_message(&m) && ++guard < 10000) dispatch(m);
    }
    pmtest::TempDir dir;
    Hwnd main = kNoWindow;
};

TEST_F(ScriptRunTest, StepsArriveInOrderAndTheMainFrameClosesAtTheEnd) {
    // Due at 100 and 200 within the 250 ms wait, so it fires twice; the third time would be 300.
    start_timer(main, 3, 100);
    run_script("key F7\ntype ab\nclick 10 10\nwait 250\nsnapshot " + dir.at("s.png") +
               "\ndump " + dir.at("d.json") + "\n");
    std::vector<MsgId> seen;
    for (const auto& m : pmtest::message_log()) {
        if (m.msg == Msg::Char || m.msg == Msg::Button1Down || m.msg == Msg::Timer ||
            m.msg == Msg::Close) {
            // Each key arrives as a press and a release. Without the releases, F7, "a" and "b"
            // leave three Char messages.
            if (m.msg == Msg::Char && (param_low(m.p1) & kKeyUp)) continue;
            seen.push_back(m.msg);
        }
    }
    std::vector<MsgId> expected = {Msg::Char,  Msg::Char,  Msg::Char,  Msg::Button1Down,
                                   Msg::Timer, Msg::Timer, Msg::Close};
    EXPECT_EQ(seen, expected);
    // Only the wait moves the clock; keys, click, snapshot and dump take no time on it.
    EXPECT_EQ(now_ms(), 250u);
    Surface shot;
    ASSERT_TRUE(read_png_file(dir.at("s.png").c_str(), &shot));
    EXPECT_EQ(shot.width, 200);
    // The window covers the left half of the 200 by 100 screen, so this point must have its
    // colour.
    EXPECT_EQ(shot.at(50, 50), rgb(9, 9, 9));
    EXPECT_TRUE(pmtest::host_file_exists(dir.at("d.json")));
}

TEST_F(ScriptRunTest, UnreadableScriptIsRefused) {
    EXPECT_FALSE(start_script_runner(dir.at("missing.txt").c_str(), nullptr));
    // The first line is good, yet the script is refused as a whole: it is parsed before any step
    // runs.
    dir.write("bad.txt", "key a\nfly away\n");
    EXPECT_FALSE(start_script_runner(dir.at("bad.txt").c_str(), nullptr));
    // Only a regular file is read: a FIFO would block the start, a device would never end.
    ASSERT_EQ(::mkfifo(dir.at("fifo").c_str(), 0644), 0);
    EXPECT_FALSE(start_script_runner(dir.at("fifo").c_str(), nullptr));
    EXPECT_FALSE(start_script_runner("/dev/zero", nullptr));
}

// With a snapshot path and no script, the picture is taken once the windows have painted, and then
// the main window is closed. That close is what ends the loop below.
TEST_F(ScriptRunTest, SnapshotAloneRunsUntilIdleThenCloses) {
    std::string png = dir.at("only.png");
    ASSERT_TRUE(start_script_runner(nullptr, png.c_str()));
    QueuedMsg m;
    while (get_message(&m)) dispatch(m);
    Surface shot;
    ASSERT_TRUE(read_png_file(png.c_str(), &shot));
    EXPECT_EQ(shot.at(10, 10), rgb(9, 9, 9));
    // One Close only: the runner must not ask again while the window is going away.
    EXPECT_EQ(pmtest::logged(Msg::Close).size(), 1u);
}

}  // namespace
