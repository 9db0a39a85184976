// The window-tree dump: its shape, text conversion and escaping, and the drawn runs it lists.
#include <gtest/gtest.h>

#include "platform/automation/dump.h"
#include "platform/automation/input.h"
#include "platform/gpi/gpi.h"
#include "platform/switchlist/switchlist.h"
#include "platform/window/internal.h"
#include "platform/window/window.h"
#include "tests/support/platform/window_fixture.h"

namespace {

using namespace pm;

// Builds a small window tree, asks for its JSON dump and looks for exact fragments in it, so the
// order of the members is tested along with their values. The fixture makes one top-level window
// with one child. The tests then change titles, hooks or drawn text through the window system and
// dump again, with no parsing of the JSON in between.
bool has(const std::string& json, const std::string& part) {
    return json.find(part) != std::string::npos;
}

// A hook appends straight to the object being written, so it brings its own leading comma.
void dump_extra(Hwnd, std::string& out) { out += ",\"checked\":true"; }

class DumpTest : public pmtest::WindowSystemTest {
protected:
    void SetUp() override {
        // The size is set before the base SetUp, which starts the window system with it.
        screen_width_ = 640;
        screen_height_ = 480;
        WindowSystemTest::SetUp();
        top = pmtest::make_recorder(kDesktop, 100, 50, 300, 200, 0);
        view = pmtest::make_recorder(top, 10, 20, 200, 100, 77);
        // Lets the first messages run now, so that a later idle run does not wipe what a test has
        // drawn.
        run_until_idle();
    }
    Hwnd top = kNoWindow, view = kNoWindow;
};

TEST_F(DumpTest, ShapeOfTheTree) {
    SwitchEntry e;
    e.window = top;
    std::snprintf(e.title, sizeof e.title, "Pagrel - C:\\\x8e.TXT");   // Ä
    add_switch_entry(e);
    set_focus(view);
    std::string json = window_tree_json();
    // Searching backwards from position 0 can only match at the start, so the result is 0 exactly
    // when the dump begins with the screen.
    EXPECT_EQ(json.rfind("{\"screen\":{\"width\":640,\"height\":480}", 0), 0u) << json;
    EXPECT_TRUE(has(json, "\"active\":" + std::to_string(top)));
    EXPECT_TRUE(has(json, "\"focus\":" + std::to_string(view)));
    EXPECT_TRUE(has(json, "\"windowList\":[\"Pagrel - C:\\\\\xc3\x84.TXT\"]")) << json;
    // The rectangle is x, y, width, height on the screen: the child at 10,20 in a parent at 100,50
    // gives 110,70.
    std::string v = "{\"handle\":" + std::to_string(view) + ",\"class\":\"#test-recorder\",\"id\":77,"
                    "\"parent\":" + std::to_string(top) + ",\"owner\":0,\"text\":\"\","
                    "\"rect\":[110,70,200,100],\"visible\":true,\"enabled\":true,\"drawn\":[]}";
    EXPECT_TRUE(has(json, v)) << json;
    // Tree order: the desktop, then the top-level window, then its child.
    EXPECT_LT(json.find("\"handle\":1,"), json.find("\"handle\":" + std::to_string(top)));
    EXPECT_LT(json.find("\"handle\":" + std::to_string(top)),
              json.find("\"handle\":" + std::to_string(view)));
}

TEST_F(DumpTest, TextsAreEscapedUtf8) {
    set_window_text(view, "a\"b\\c\td\x01\xff\x82");
    std::string json = window_tree_json();
    EXPECT_TRUE(has(json, "\"text\":\"a\\\"b\\\\c\\td\\u0001\xc2\xa0\xc3\xa9\"")) << json;
}

TEST_F(DumpTest, ClassHooksAddTheirMembers) {
    set_class_dump_hook(pmtest::kRecorderClass, dump_extra);
    std::string json = window_tree_json();
    EXPECT_TRUE(has(json, "\"enabled\":true,\"checked\":true,\"drawn\""));
    // The hook belongs to the class and not to a window, so it is taken off again.
    set_class_dump_hook(pmtest::kRecorderClass, nullptr);
}

TEST_F(DumpTest, DrawnRunsAsTheyStandAfterDrawingScrollingAndRepainting) {
    Ps ps = get_ps(view);
    gpi_char_string_at(ps, Point{4, 80}, 5, "first");
    gpi_char_string_at(ps, Point{4, 60}, 6, "second");
    gpi_char_string(ps, 3, "\xff" "go");   // a TAB drawn as 255 joins the row
    release_ps(ps);
    std::string json = window_tree_json();
    EXPECT_TRUE(has(json, "\"drawn\":[{\"x\":4,\"y\":80,\"text\":\"first\"},"
                          "{\"x\":4,\"y\":60,\"text\":\"second\xc2\xa0go\"}]")) << json;
    // Moving up by 30 puts second at 60 + 30 = 90, still inside the height of 100, while first
    // would stand at 110.
    scroll_window(view, 0, 30, true);   // first leaves the window (its cell is now 106..126)
    json = window_tree_json();
    EXPECT_TRUE(has(json, "\"drawn\":[{\"x\":4,\"y\":90,\"text\":\"second\xc2\xa0go\"}]")) << json;
    // The repaint draws no text, so the runs recorded earlier must go.
    invalidate(view, nullptr, false);
    run_until_idle();
    EXPECT_TRUE(has(window_tree_json(), "\"drawn\":[]"));
}

TEST_F(DumpTest, WrittenToAFile) {
    EXPECT_FALSE(write_window_tree("/nonexistent-dir/x.json"));
}

}  // namespace
