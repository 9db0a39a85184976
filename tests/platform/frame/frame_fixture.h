// A fresh headless window system with a frame whose client records what the frame hands it, a
// test menu (with a pull-down inside a pull-down), an accelerator table and helpers that click
// and type on the screen.
#pragma once
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "platform/automation/input.h"
#include "platform/base/types.h"
#include "platform/frame/frame.h"
#include "platform/frame/frame_internal.h"
#include "platform/window/window.h"

namespace frametest {

// Menu ids of the test menu.
enum : uint16_t {
    kFile = 1, kOpen = 10, kClear = 12, kAbout = 14,
    kOptions = 3, kLineNumbers = 31, kHex = 34, kMore = 60, kDeep = 61,
    kSearch = 4, kFind = 40, kNext = 41,
    kHelpItem = 5,
    kHelpAccel = 99,
};

// Everything a frame usually has, as the main window asks for it.
inline constexpr uint32_t kMainFlags = pm::kFrameTitleBar | pm::kFrameSysMenu | pm::kFrameMenu |
                                       pm::kFrameMinMax | pm::kFrameVertScroll |
                                       pm::kFrameHorzScroll | pm::kFrameSizeBorder |
                                       pm::kFrameIcon | pm::kFrameAccelTable;

struct Seen {
    pm::MsgId msg = 0;
    pm::Param p1 = 0;
    pm::Param p2 = 0;
    uint32_t pos_flags = 0;        // Msg::MinMaxFrame: the WindowPos flags
    pm::Rect pos;                  // Msg::MinMaxFrame: the place, screen coordinates
    pm::Rect frame_then;           // Msg::MinMaxFrame: where the frame stood when it came
    bool visible_then = false;     // and whether it was visible
    pm::Rgb probe_then = 0;        // Msg::Command: the pixel at g_command_probe of the screen
                                   // as last composed
};

class FrameTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A visible, active frame at r (screen coordinates) with the test client.
    pm::Hwnd MakeFrame(uint32_t flags, pm::Rect r = pm::Rect{100, 100, 600, 500});

    // What the client was given, oldest first.
    std::vector<Seen> Of(pm::MsgId msg) const;
    std::vector<Seen> All() const;
    int Count(pm::MsgId msg) const;
    // Key-down characters the client got (a key-up of a key that ended a menu still comes).
    int CharDowns() const;
    void Forget();
    // The ids of the commands the client got, with the source they came from.
    std::vector<uint16_t> Commands(pm::CommandSource source = pm::CommandSource::Menu) const;

    void Run();
    void Click(pm::Point screen, bool double_click = false);
    void Press(pm::Point screen);
    void MoveTo(pm::Point screen);
    void Release(pm::Point screen);
    void Key(uint16_t vkey, uint8_t ch = 0, uint16_t mods = 0);
    void KeyDown(uint16_t vkey, uint8_t ch = 0, uint16_t mods = 0);
    void KeyUp(uint16_t vkey, uint8_t ch = 0, uint16_t mods = 0);

    pm::Point Centre(pm::Hwnd window) const;
    pm::Point ScreenOf(pm::Hwnd window, pm::Point local) const;
    // The centre of bar item i of a menu window, on the screen.
    pm::Point BarItem(pm::Hwnd menu, int i) const;
    // The centre of item k of the open pull-down, on the screen.
    pm::Point PullItem(pm::Hwnd menu, int k) const;
    pm::MenuData* Menu(pm::Hwnd menu) const { return pm::menu_data(menu); }
    pm::Rgb Pixel(pm::Point screen) const;

    pm::Hwnd frame_ = pm::kNoWindow;
    pm::Hwnd client_ = pm::kNoWindow;
};

// What the client saw during its own Msg::Create: the controls it could find by id.
struct CreateView {
    bool saw_vscroll = false;
    bool saw_hscroll = false;
    bool saw_title = false;
    bool saw_menu = false;
};
extern CreateView g_create_view;
// The client's answer to Msg::EraseBackground.
extern pm::Result g_erase_answer;
// A screen point whose pixel the client notes when a command comes.
extern pm::Point g_command_probe;

}  // namespace frametest
