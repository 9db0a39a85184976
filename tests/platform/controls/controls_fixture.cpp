/*
 * Builds controls on one recording owner window and reads back what they told it. Input helpers
 * send mouse or keyboard events and then run the queue, so a test sees the finished result when
 * they return. Notes and Commands filter the shared message log, which grows until Forget clears
 * it. The free functions read a window's text and its drawn runs.
 */
#include "tests/platform/controls/controls_fixture.h"

#include <algorithm>

#include "platform/automation/input.h"
#include "platform/window/internal.h"

namespace ctltest {

void ControlsTest::SetUp() {
    pmtest::WindowSystemTest::SetUp();
    owner_ = pmtest::make_recorder(pm::kDesktop, 100, 100, 500, 400);
    pm::set_active_window(owner_);
    pm::run_until_idle();
    // Creating and activating the owner can log messages, so they are dropped before the test
    // begins.
    Forget();
}

pm::Hwnd ControlsTest::Make(const char* class_name, const char* text, uint32_t style, int32_t x,
                            int32_t y, int32_t w, int32_t h, int32_t id) {
    pm::Hwnd c = pm::create_window(owner_, class_name, text, style | pm::kStyleVisible, x, y, w,
                                   h, owner_, id);
    pm::run_until_idle();
    return c;
}

void ControlsTest::ClickAt(pm::Hwnd window, int32_t x, int32_t y, bool double_click) {
    pm::click(pm::map_point(window, pm::kDesktop, pm::Point{x, y}), 1, double_click);
    pm::run_until_idle();
}

void ControlsTest::Key(uint16_t vkey, uint8_t character, uint16_t modifiers) {
    pm::press_key(vkey, character, modifiers);
    pm::run_until_idle();
}

void ControlsTest::Type(const char* text) {
    pm::type_text(text);
    pm::run_until_idle();
}

std::vector<uint16_t> ControlsTest::Notes(int32_t id) const {
    std::vector<uint16_t> out;
    for (const pmtest::LoggedMessage& m : pmtest::logged(pm::Msg::Control, owner_)) {
        // The first parameter holds the control's id in its low half and the notification code in
        // its high half.
        if (pm::param_low(m.p1) == static_cast<uint16_t>(id)) out.push_back(pm::param_high(m.p1));
    }
    return out;
}

std::vector<uint16_t> ControlsTest::Commands() const {
    std::vector<uint16_t> out;
    for (const pmtest::LoggedMessage& m : pmtest::logged(pm::Msg::Command, owner_)) {
        // A command from another source fails the test here but is still returned.
        EXPECT_EQ(pm::param_low(m.p2), static_cast<uint16_t>(pm::CommandSource::PushButton));
        out.push_back(pm::param_low(m.p1));
    }
    return out;
}

void ControlsTest::Forget() { pmtest::message_log().clear(); }

std::string TextOf(pm::Hwnd window) {
    // One byte more leaves room for the NUL; the resize then cuts the string to the length copied.
    std::string text(pm::window_text_length(window) + 1, '\0');
    text.resize(pm::window_text(window, text.data(), text.size()));
    return text;
}

std::vector<std::string> DrawnTexts(pm::Hwnd window) {
    std::vector<pm::DrawnRun> runs = pm::drawn_runs(window);
    std::stable_sort(runs.begin(), runs.end(), [](const pm::DrawnRun& a, const pm::DrawnRun& b) {
        // Heights grow upwards, so the larger y is the upper line. Runs on one line go from left
        // to right.
        if (a.start.y != b.start.y) return a.start.y > b.start.y;
        return a.start.x < b.start.x;
    });
    std::vector<std::string> out;
    for (const pm::DrawnRun& r : runs) out.push_back(r.text);
    return out;
}

}  // namespace ctltest
