// A fresh window system for each test: headless back end, test fonts, manual clock at 0.
// Also a window class that records the messages it gets and paints itself in one colour.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/base/types.h"
#include "platform/window/window.h"

namespace pmtest {

class WindowSystemTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // The screen size of the test (override before SetUp runs, in the constructor).
    int32_t screen_width_ = 1024;
    int32_t screen_height_ = 768;
};

// A white 300 x 200 top-level window at the screen's origin holding a white 200 x 100 view at
// (10, 10), both painted: the canvas of the drawing tests.
class ViewOnWhiteTest : public WindowSystemTest {
protected:
    void SetUp() override;
    // A pixel of the view, in its own coordinates (read from the top-level window's picture).
    pm::Rgb at(int32_t x, int32_t y);
    pm::Hwnd top = pm::kNoWindow;    // the top-level window
    pm::Hwnd view = pm::kNoWindow;   // the view inside it
};

struct LoggedMessage {
    pm::Hwnd window;
    pm::MsgId msg;
    pm::Param p1;
    pm::Param p2;
    pm::Rect update;   // Msg::Paint: the update rectangle begin_paint gave
};

// The class "#test-recorder": every message is logged; Msg::Paint begins painting, fills the
// update area with the window's colour (set_recorder_colour) and ends painting.
inline constexpr const char* kRecorderClass = "#test-recorder";
void register_recorder_class();
void set_recorder_colour(pm::Hwnd window, pm::Rgb colour);
std::vector<LoggedMessage>& message_log();
// The logged messages of one kind (all windows, or one).
std::vector<LoggedMessage> logged(pm::MsgId msg, pm::Hwnd window = pm::kNoWindow);
// A visible recorder window.
pm::Hwnd make_recorder(pm::Hwnd parent, int32_t x, int32_t y, int32_t w, int32_t h,
                       int32_t id = 0, uint32_t style = pm::kStyleVisible);

}  // namespace pmtest
