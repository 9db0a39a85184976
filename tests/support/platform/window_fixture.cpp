/*
 * Starts and ends a window system around each test and supplies a window class whose procedure
 * writes what it receives to a shared log. The log and the colour table are global, so they are
 * cleared before the system starts and again after it ends. ViewOnWhiteTest adds a painted parent
 * and child on top of that.
 */
#include "tests/support/platform/window_fixture.h"

#include <map>

#include "platform/gpi/gpi.h"
#include "platform/window/internal.h"

namespace pmtest {

namespace {

std::map<pm::Hwnd, pm::Rgb>& colours() {
    static std::map<pm::Hwnd, pm::Rgb> the_colours;
    return the_colours;
}

pm::Result recorder_proc(pm::Hwnd window, pm::MsgId msg, pm::Param p1, pm::Param p2) {
    LoggedMessage m{window, msg, p1, p2, pm::Rect{}};
    if (msg == pm::Msg::Paint) {
        pm::Ps ps = pm::begin_paint(window, &m.update);
        auto it = colours().find(window);
        // A window with no colour set is painted white.
        pm::gpi_fill_rect(ps, m.update, it != colours().end() ? it->second : 0xFFFFFF);
        pm::end_paint(ps);
        // Logged after painting, so the entry carries the rectangle that begin_paint filled in.
        message_log().push_back(m);
        return 0;
    }
    message_log().push_back(m);
    // Close is recorded but kept from the default procedure.
    if (msg == pm::Msg::Close) return 0;
    return pm::default_window_proc(window, msg, p1, p2);
}

}  // namespace

void WindowSystemTest::SetUp() {
    message_log().clear();
    colours().clear();
    ASSERT_TRUE(pm::window_system_start_for_tests(screen_width_, screen_height_));
}

void WindowSystemTest::TearDown() {
    pm::window_system_end();
    message_log().clear();
    colours().clear();
}

void ViewOnWhiteTest::SetUp() {
    WindowSystemTest::SetUp();
    top = make_recorder(pm::kDesktop, 0, 0, 300, 200);
    view = make_recorder(top, 10, 10, 200, 100);
    set_recorder_colour(top, pm::rgb(255, 255, 255));
    set_recorder_colour(view, pm::rgb(255, 255, 255));
    // Painting happens here, once both colours are set, so a test can read pixels at once. The
    // paint messages stay in the log, and a test that counts messages must clear it first.
    pm::run_until_idle();
}

pm::Rgb ViewOnWhiteTest::at(int32_t x, int32_t y) {
    // The view sits at (10, 10) in the top window, so its pixel (0, 0) is read at (10, 10).
    return pm::window_picture(top)->at(x + 10, y + 10);
}

void register_recorder_class() { pm::register_class(kRecorderClass, recorder_proc, 0); }

void set_recorder_colour(pm::Hwnd window, pm::Rgb colour) { colours()[window] = colour; }

std::vector<LoggedMessage>& message_log() {
    static std::vector<LoggedMessage> the_log;
    return the_log;
}

std::vector<LoggedMessage> logged(pm::MsgId msg, pm::Hwnd window) {
    std::vector<LoggedMessage> out;
    for (const LoggedMessage& m : message_log()) {
        if (m.msg == msg && (window == pm::kNoWindow || m.window == window)) out.push_back(m);
    }
    return out;
}

pm::Hwnd make_recorder(pm::Hwnd parent, int32_t x, int32_t y, int32_t w, int32_t h, int32_t id,
                       uint32_t style) {
    // Registering on each call spares the caller a separate step.
    register_recorder_class();
    return pm::create_window(parent, kRecorderClass, "", style, x, y, w, h, pm::kNoWindow, id);
}

}  // namespace pmtest
