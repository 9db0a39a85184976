/*
 * Brings the window system up and down around each test and turns its traffic into data the tests
 * can check. SetUp registers a client class, menu and accelerator table that MakeFrame then relies
 * on, so a frame can only be made after it. Input helpers push events in, client_proc appends what
 * reaches the client to one shared list, and the query helpers filter that list. Coordinates have
 * their origin at the lower left, with y growing upwards.
 */
#include "frame_fixture.h"

#include "platform/base/surface.h"
#include "platform/session/session.h"
#include "platform/window/resources.h"
#include "platform/window/state.h"
#include "tests/support/platform/host_event.h"

namespace frametest {

using namespace pm;

CreateView g_create_view;
Result g_erase_answer = 1;
Point g_command_probe;

namespace {

// A window procedure is a plain function with no fixture to write to, so the record lives at file
// scope. The clients of all frames share it: with two frames open, their messages are mixed.
std::vector<Seen> g_seen;

const MenuItemTemplate kDeepItems[] = {
    {kDeep, "~Deep", kMenuText, 0, nullptr, 0},
};
// Tests address items by position, separators included: 1 is Clear and 2 the separator. The count
// given in kBar must follow any change here.
const MenuItemTemplate kFileItems[] = {
    {kOpen, "~Open...", kMenuText, 0, nullptr, 0},
    {kClear, "~Clear", kMenuText, 0, nullptr, 0},
    {0, nullptr, kMenuSeparator, kMenuDisabled, nullptr, 0},
    {kAbout, "A~bout...", kMenuText, 0, nullptr, 0},
};
const MenuItemTemplate kOptionItems[] = {
    {kLineNumbers, "~Line Numbers", kMenuText, 0, nullptr, 0},
    {0, nullptr, kMenuSeparator, kMenuDisabled, nullptr, 0},
    {kHex, "~Hex Display", kMenuText, 0, nullptr, 0},
    {kMore, "~More", kMenuSubmenu, 0, kDeepItems, 1},
};
const MenuItemTemplate kSearchItems[] = {
    {kFind, "~Find...\tF7", kMenuText, 0, nullptr, 0},
    {kNext, "~Next\tF8", kMenuText, 0, nullptr, 0},
};
// The order gives BarItem its indexes: 0 File, 1 Options, 2 Search, 3 help.
const MenuItemTemplate kBar[] = {
    {kFile, "~File", kMenuSubmenu, 0, kFileItems, 4},
    {kOptions, "~Options", kMenuSubmenu, 0, kOptionItems, 4},
    {kSearch, "~Search", kMenuSubmenu, 0, kSearchItems, 2},
    {kHelpItem, "F1=Help", kMenuHelp, 0, nullptr, 0},
};
const MenuTemplate kMenuBar = {kBar, 4};

const AccelEntry kAccels[] = {
    {kAccelVirtual, VK_F7, kFind},
    {kAccelVirtual, VK_F8, kNext},
    {kAccelVirtual | kAccelShift, VK_F2, kHelpAccel},
    {kAccelVirtual | kAccelHelp, VK_F3, kHelpAccel},
    {kAccelChar | kAccelCtrl, 'o', kOpen},
};
const AccelTable kAccelTable = {kAccels, 5};

Result client_proc(Hwnd window, MsgId msg, Param p1, Param p2) {
    Seen seen;
    seen.msg = msg;
    seen.p1 = p1;
    seen.p2 = p2;
    switch (msg) {
    // Creation is not put in the record. Only the controls that can already be found at this
    // moment are noted.
    case Msg::Create: {
        Hwnd frame = parent_of(window);
        g_create_view.saw_vscroll = child_by_id(frame, kFidVertScroll) != kNoWindow;
        g_create_view.saw_hscroll = child_by_id(frame, kFidHorzScroll) != kNoWindow;
        g_create_view.saw_title = child_by_id(frame, kFidTitleBar) != kNoWindow;
        g_create_view.saw_menu = child_by_id(frame, kFidMenu) != kNoWindow;
        return 0;
    }
    case Msg::MinMaxFrame: {
        // The fields are copied out at once, because a kept p1 is only an address and the
        // structure need not outlive the message. The frame's own place is also read now, before
        // it can change.
        const auto* pos = param_ptr<const WindowPos>(p1);
        seen.pos_flags = pos->flags;
        seen.pos = Rect::from_size(pos->x, pos->y, pos->width, pos->height);
        seen.frame_then = screen_rect(parent_of(window));
        seen.visible_then = is_visible(parent_of(window));
        g_seen.push_back(seen);
        return 0;
    }
    // Nothing is drawn between begin_paint and end_paint, so the pixels remain as the background
    // erase left them.
    case Msg::Paint: {
        g_seen.push_back(seen);
        Rect update;
        Ps ps = begin_paint(window, &update);
        end_paint(ps);
        return 0;
    }
    case Msg::EraseBackground:
        g_seen.push_back(seen);
        return g_erase_answer;
    case Msg::Command:
        // The screen as last composed: asking screen_surface() would compose it first.
        seen.probe_then = ws().screen.at(g_command_probe.x, g_command_probe.y);
        g_seen.push_back(seen);
        return 0;
    // Answered here and not passed on to default_window_proc. A Close, for instance, is only noted
    // and the frame stays.
    case Msg::Help: case Msg::VScroll: case Msg::HScroll:
    case Msg::Activate: case Msg::Close: case Msg::Size: case Msg::SysColorChange:
    case Msg::Char: case Msg::InitMenu:
        g_seen.push_back(seen);
        return 0;
    // Messages that end up here leave no trace, so Count gives 0 for them even when they came.
    default:
        return default_window_proc(window, msg, p1, p2);
    }
}

}  // namespace

void FrameTest::SetUp() {
    ASSERT_TRUE(window_system_start_for_tests(1024, 768));
    screen_surface();  // the raster is kept from here on, for what a command finds on it
    // These globals outlive a test, so each one starts by clearing what the previous test left.
    g_seen.clear();
    g_create_view = CreateView{};
    g_erase_answer = 1;
    g_command_probe = Point{};
    ASSERT_TRUE(register_class("FrameTestClient", client_proc, 0));
    // MakeFrame passes the same id 1 when it creates the frame.
    register_menu(1, &kMenuBar);
    register_accel_table(1, &kAccelTable);
}

void FrameTest::TearDown() {
    window_system_end();
}

// Overwrites frame_ and client_, so a test that needs two frames must save the first handle before
// the second call.
Hwnd FrameTest::MakeFrame(uint32_t flags, Rect r) {
    frame_ = create_standard_window(kDesktop, kStyleVisible, flags, "FrameTestClient", "Test",
                                    0, 1, &client_);
    // EXPECT and not ASSERT, since gtest's ASSERT macros return without a value and cannot be used
    // in a function that returns one.
    EXPECT_NE(frame_, kNoWindow);
    set_window_pos(frame_, kBehindTop, r.left, r.bottom, r.width(), r.height(),
                   kPosMove | kPosSize | kPosZOrder | kPosActivate);
    Run();
    return frame_;
}

// Returns a copy in order of arrival, which stays valid after Forget or further input.
std::vector<Seen> FrameTest::Of(MsgId msg) const {
    std::vector<Seen> out;
    for (const Seen& s : g_seen)
        if (s.msg == msg) out.push_back(s);
    return out;
}

std::vector<Seen> FrameTest::All() const {
    return g_seen;
}

int FrameTest::Count(MsgId msg) const {
    return static_cast<int>(Of(msg).size());
}

int FrameTest::CharDowns() const {
    int n = 0;
    for (const Seen& s : Of(Msg::Char))
        if (!(param_low(s.p1) & kKeyUp)) ++n;
    return n;
}

void FrameTest::Forget() {
    g_seen.clear();
}

std::vector<uint16_t> FrameTest::Commands(CommandSource source) const {
    std::vector<uint16_t> ids;
    for (const Seen& s : Of(Msg::Command)) {
        // The low half of p2 tells the source and the low half of p1 the id. Commands from another
        // source are left out, so an empty result does not mean that no command came.
        if (param_low(s.p2) == static_cast<uint16_t>(source)) ids.push_back(param_low(s.p1));
    }
    return ids;
}

void FrameTest::Run() {
    run_until_idle();
}

void FrameTest::Click(Point screen, bool double_click) {
    click(screen, 1, double_click);
    Run();
}

// Unlike Click, the three steps of a drag do not call Run themselves.
void FrameTest::Press(Point screen) { pmtest::mouse(InputEvent::Kind::MouseDown, screen); }

void FrameTest::MoveTo(Point screen) { pmtest::mouse(InputEvent::Kind::MouseMove, screen); }

void FrameTest::Release(Point screen) { pmtest::mouse(InputEvent::Kind::MouseUp, screen); }

void FrameTest::Key(uint16_t vkey, uint8_t ch, uint16_t mods) {
    press_key(vkey, ch, mods);
    Run();
}

// Sends the press alone, so a test can put other keys between it and KeyUp, as with Alt held while
// F2 is typed.
void FrameTest::KeyDown(uint16_t vkey, uint8_t ch, uint16_t mods) {
    pmtest::HostEvent(InputEvent::Kind::Key).key(vkey, ch, mods).send();
}

void FrameTest::KeyUp(uint16_t vkey, uint8_t ch, uint16_t mods) {
    pmtest::HostEvent(InputEvent::Kind::Key).key(vkey, ch, mods).up().send();
}

Point FrameTest::Centre(Hwnd window) const {
    Rect r = screen_rect(window);
    return Point{r.left + r.width() / 2, r.bottom + r.height() / 2};
}

Point FrameTest::ScreenOf(Hwnd window, Point local) const {
    return map_point(window, kDesktop, local);
}

// The index i is not checked against the number of items, so it must be valid.
Point FrameTest::BarItem(Hwnd menu, int i) const {
    MenuData* d = menu_data(menu);
    EXPECT_NE(d, nullptr);
    if (d == nullptr) return Point{};
    EXPECT_TRUE(d->laid_out);
    const Rect& r = d->items[static_cast<size_t>(i)].rect;
    return ScreenOf(menu, Point{r.left + r.width() / 2, r.bottom + r.height() / 2});
}

Point FrameTest::PullItem(Hwnd menu, int k) const {
    MenuData* d = menu_data(menu);
    EXPECT_NE(d, nullptr);
    // Besides the missing pull-down, this stops a negative selection from being cast to a huge
    // index below.
    if (d == nullptr || d->pulldown == kNoWindow || d->selected < 0) {
        ADD_FAILURE() << "no pull-down is open";
        return Point{};
    }
    const Rect& r = d->items[static_cast<size_t>(d->selected)].items[static_cast<size_t>(k)].rect;
    return ScreenOf(d->pulldown, Point{r.left + r.width() / 2, r.bottom + r.height() / 2});
}

// Composes the screen before reading, so the pixel is current, unlike probe_then in the record.
Rgb FrameTest::Pixel(Point screen) const {
    const Surface& s = screen_surface();
    return s.at(screen.x, screen.y);
}

}  // namespace frametest
