// What a back end that shows each top-level window as a host window of its own is told: the
// windows (place, order, role, activation, title) and the changed areas of each picture; and
// what the host tells the window system back (activation, iconifying, moves, closing, a lost
// picture, a resized screen).
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <vector>

#include "platform/display/backend.h"
#include "platform/display/headless.h"
#include "platform/frame/frame.h"
#include "platform/gpi/gpi.h"
#include "platform/frame/frame_internal.h"
#include "platform/session/session.h"
#include "platform/switchlist/switchlist.h"
#include "platform/window/internal.h"
#include "platform/window/state.h"
#include "platform/window/window.h"
#include "tests/support/platform/host_event.h"
#include "tests/support/platform/window_fixture.h"

namespace {

using namespace pm;

struct Presented {
    Hwnd window;
    Rect area;
};

// Records what it is told; input comes from a queue the test fills.
class ShowingBackend final : public Backend {
public:
    void present(const Surface& screen, const Rect& area) override {
        (void)screen;
        (void)area;
        ++screen_presents;
    }
    bool wait_input(uint64_t timeout_ms, InputEvent* event) override {
        (void)timeout_ms;
        if (input.empty()) return false;
        *event = input.front();
        input.pop_front();
        return true;
    }
    uint64_t now_ms() override { return 0; }
    bool shows_windows() const override { return true; }
    void arrange_windows(const TopWindow* windows, size_t count) override {
        arranged.assign(windows, windows + count);
        titles.clear();
        for (size_t i = 0; i < count; ++i) titles.emplace_back(windows[i].title);
    }
    void present_window(Hwnd window, Surface& picture, const Rect& area) override {
        EXPECT_TRUE(intersect(area, picture.bounds()).left == area.left);
        presented.push_back(Presented{window, area});
    }

    std::deque<InputEvent> input;      // what the host will bring
    std::vector<TopWindow> arranged;   // as last arranged (titles copied below)
    std::vector<std::string> titles;
    std::vector<Presented> presented;  // every present_window, oldest first
    int screen_presents = 0;
};

ShowingBackend* g_backend = nullptr;

class HostWindowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        pmtest::message_log().clear();
        g_backend = new ShowingBackend;
        ASSERT_TRUE(window_system_start_with_backend(g_backend, 800, 600));
        pmtest::register_recorder_class();
    }
    void TearDown() override {
        window_system_end();
        g_backend = nullptr;
    }
    static const TopWindow* Top(Hwnd window) {
        for (const TopWindow& t : g_backend->arranged) {
            if (t.window == window) return &t;
        }
        return nullptr;
    }
    static int IndexOf(Hwnd window) {
        for (size_t i = 0; i < g_backend->arranged.size(); ++i) {
            if (g_backend->arranged[i].window == window) return static_cast<int>(i);
        }
        return -1;
    }
    static std::vector<Rect> PresentedOf(Hwnd window) {
        std::vector<Rect> out;
        for (const Presented& p : g_backend->presented) {
            if (p.window == window) out.push_back(p.area);
        }
        return out;
    }
    // The host tells the window system something about window (where: a place or a size).
    static void Host(InputEvent::Kind kind, Hwnd window = kNoWindow, Point where = Point{}) {
        g_backend->input.push_back(
            pmtest::HostEvent(kind).about(window).at(where).sized(where).event());
        run_until_idle();
    }
    Hwnd MakeFrame(Rect r) {
        Hwnd client = kNoWindow;
        Hwnd frame = create_standard_window(
            kDesktop, kStyleVisible,
            kFrameTitleBar | kFrameSysMenu | kFrameMinMax | kFrameSizeBorder | kFrameTaskList,
            pmtest::kRecorderClass, "Main", 0, 0, &client);
        set_window_pos(frame, kNoWindow, r.left, r.bottom, r.width(), r.height(),
                       kPosMove | kPosSize | kPosActivate);
        run_until_idle();
        return frame;
    }
};

bool Same(const Rect& a, const Rect& b) {
    return a.left == b.left && a.bottom == b.bottom && a.right == b.right && a.top == b.top;
}

// Areas that together waste little are presented as one. Rows of much the same length join
// across the leading between them; a short row beside long ones, and a place apart from them,
// stay areas of their own. Two areas that overlap much are presented as their bounds: apart,
// what they share would be presented twice.
TEST_F(HostWindowsTest, AreasThatWasteLittleTogetherArePresentedAsOne) {
    struct Case {
        std::vector<Rect> filled;
        std::vector<Rect> presented;
    };
    const Case cases[] = {
        {{{0, 100, 380, 124}, {0, 128, 376, 152}, {0, 152, 20, 176}, {350, 10, 360, 20}},
         {{0, 100, 380, 152}, {0, 152, 20, 176}, {350, 10, 360, 20}}},
        {{{0, 0, 300, 100}, {0, 0, 150, 200}}, {{0, 0, 300, 200}}},
    };
    for (const Case& c : cases) {
        Hwnd a = pmtest::make_recorder(kDesktop, 10, 20, 400, 300);
        run_until_idle();
        g_backend->presented.clear();
        Ps ps = get_ps(a);
        for (const Rect& r : c.filled) gpi_fill_rect(ps, r, rgb(0, 0, 255));
        release_ps(ps);
        run_until_idle();
        std::vector<Rect> shown = PresentedOf(a);
        EXPECT_EQ(shown.size(), c.presented.size());
        for (const Rect& w : c.presented) {
            EXPECT_TRUE(std::any_of(shown.begin(), shown.end(),
                                    [&](const Rect& r) { return Same(r, w); }))
                << w.left << "," << w.bottom << "," << w.right << "," << w.top;
        }
        destroy_window(a);
    }
}

// Where a window goes, the host shows the window under it again only when that is presented
// there; shown now, it is, before anything else is dispatched.
TEST_F(HostWindowsTest, WhatAWindowCoveredIsPresentedWhenItGoes) {
    Hwnd under = pmtest::make_recorder(kDesktop, 10, 20, 400, 300);
    Hwnd over = pmtest::make_recorder(kDesktop, 300, 100, 200, 100);
    run_until_idle();
    g_backend->presented.clear();
    show_window(over, false);
    show_changes_now();
    ASSERT_NE(Top(over), nullptr);
    EXPECT_FALSE(Top(over)->visible);
    // Screen 300..410 x 100..200 is 290..400 x 80..180 of the window under it.
    std::vector<Rect> shown = PresentedOf(under);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(Same(shown[0], Rect{290, 80, 400, 180}));
}

TEST_F(HostWindowsTest, EachPictureIsPresentedItselfOnlyWhereItChanged) {
    Hwnd a = pmtest::make_recorder(kDesktop, 10, 20, 100, 50);
    Hwnd b = pmtest::make_recorder(kDesktop, 400, 300, 60, 40);
    run_until_idle();
    ASSERT_EQ(PresentedOf(a).size(), 1u);
    EXPECT_TRUE(Same(PresentedOf(a)[0], Rect{0, 0, 100, 50}));   // its own coordinates
    ASSERT_EQ(PresentedOf(b).size(), 1u);
    EXPECT_TRUE(Same(PresentedOf(b)[0], Rect{0, 0, 60, 40}));
    EXPECT_TRUE(PresentedOf(kDesktop).empty());   // the desktop is not shown
    EXPECT_EQ(g_backend->screen_presents, 0);     // nor is a screen

    // Painted again as it was, the corner changes no pixel: nothing is presented.
    g_backend->presented.clear();
    Rect corner{5, 5, 15, 10};
    invalidate(a, &corner, false);
    run_until_idle();
    EXPECT_TRUE(g_backend->presented.empty());

    pmtest::set_recorder_colour(a, 0x00FF00);
    invalidate(a, &corner, false);
    run_until_idle();
    ASSERT_EQ(g_backend->presented.size(), 1u);
    EXPECT_EQ(g_backend->presented[0].window, a);
    EXPECT_TRUE(Same(g_backend->presented[0].area, corner));

    // Moving a window changes no picture: nothing is presented again.
    g_backend->presented.clear();
    set_window_pos(b, kNoWindow, 300, 200, 0, 0, kPosMove);
    run_until_idle();
    EXPECT_TRUE(g_backend->presented.empty());
    EXPECT_TRUE(Same(Top(b)->rect, Rect{300, 200, 360, 240}));

    // The host lost one picture, then all of them: presented whole from the pictures, no paint.
    pmtest::message_log().clear();
    Host(InputEvent::Kind::Expose, b);
    ASSERT_EQ(g_backend->presented.size(), 1u);
    EXPECT_TRUE(Same(g_backend->presented[0].area, Rect{0, 0, 60, 40}));
    Host(InputEvent::Kind::Expose);
    EXPECT_EQ(PresentedOf(a).size(), 1u);
    EXPECT_TRUE(pmtest::logged(Msg::Paint).empty());
}

// Nothing composes a screen while each window is shown itself, so no raster of it is kept; one
// asked for (a snapshot) is composed then, from the pictures.
TEST_F(HostWindowsTest, TheScreenRasterIsMadeOnlyWhenAskedFor) {
    Hwnd a = pmtest::make_recorder(kDesktop, 10, 20, 100, 50);
    run_until_idle();
    EXPECT_FALSE(ws().screen.has_pixels());
    EXPECT_EQ(system_value(SysValue::ScreenWidth), 800);
    EXPECT_EQ(system_value(SysValue::ScreenHeight), 600);

    const Surface& screen = screen_surface();
    ASSERT_TRUE(screen.has_pixels());
    ASSERT_EQ(screen.width, 800);
    ASSERT_EQ(screen.height, 600);
    const Surface* picture = window_picture(a);
    ASSERT_NE(picture, nullptr);
    ASSERT_NE(picture->at(1, 1), system_colour(SysColour::Desktop));
    EXPECT_EQ(screen.at(11, 21), picture->at(1, 1));
    EXPECT_EQ(screen.at(5, 5), system_colour(SysColour::Desktop));
}

TEST_F(HostWindowsTest, TheBackEndKnowsWhereTheWindowsAreAndHowToShowThem) {
    Hwnd frame = MakeFrame(Rect{100, 100, 500, 400});
    Hwnd dialog = pmtest::make_recorder(kDesktop, 200, 200, 100, 80);
    set_owner(dialog, child_by_id(frame, kFidClient));
    Hwnd hidden = pmtest::make_recorder(kDesktop, 0, 0, 10, 10, 0, 0);
    set_active_window(dialog);
    run_until_idle();

    const TopWindow* f = Top(frame);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->role, HostRole::Window);
    EXPECT_TRUE(f->listed);
    EXPECT_FALSE(f->active);
    EXPECT_TRUE(Same(f->rect, Rect{100, 100, 500, 400}));
    EXPECT_EQ(g_backend->titles[static_cast<size_t>(IndexOf(frame))], "Main");
    const TopWindow* d = Top(dialog);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->role, HostRole::Dialog);   // owned: it stays with the frame
    EXPECT_EQ(d->owner, frame);
    EXPECT_TRUE(d->active);
    EXPECT_FALSE(Top(hidden)->visible);
    EXPECT_LT(IndexOf(frame), IndexOf(dialog));   // bottom first
    // A frame without a title bar (a banner) stays off the taskbar too.
    Hwnd banner_client = kNoWindow;
    Hwnd banner = create_standard_window(kDesktop, kStyleVisible, kFrameDlgBorder,
                                         pmtest::kRecorderClass, "", 0, 0, &banner_client);
    run_until_idle();
    ASSERT_NE(Top(banner), nullptr);
    EXPECT_EQ(Top(banner)->role, HostRole::Dialog);
    EXPECT_EQ(Top(banner)->owner, kNoWindow);
    destroy_window(banner);
    set_active_window(dialog);
    run_until_idle();

    // Activating the frame raises it with what it owns; the order follows.
    set_active_window(frame);
    run_until_idle();
    EXPECT_TRUE(Top(frame)->active);
    EXPECT_LT(IndexOf(hidden), IndexOf(frame));

    // The system menu's pull-down is a popup, a minimised frame's icon the icon of its frame.
    send(child_by_id(frame, kFidSysMenu), Msg::Button1Down, make_param(2, 2), 0);
    run_until_idle();
    Hwnd pulldown = menu_data(child_by_id(frame, kFidSysMenu))->pulldown;
    ASSERT_NE(Top(pulldown), nullptr);
    EXPECT_EQ(Top(pulldown)->role, HostRole::Popup);
    EXPECT_EQ(IndexOf(pulldown), static_cast<int>(g_backend->arranged.size()) - 1);
    menu_end(child_by_id(frame, kFidSysMenu));
    frame_minimize(frame);
    run_until_idle();
    EXPECT_EQ(Top(pulldown), nullptr);   // gone with the menu
    EXPECT_FALSE(Top(frame)->visible);
    Hwnd icon = frame_data(frame)->icon_window;
    ASSERT_NE(Top(icon), nullptr);
    EXPECT_EQ(Top(icon)->role, HostRole::Icon);
    EXPECT_EQ(Top(icon)->owner, frame);

    destroy_window(dialog);
    run_until_idle();
    EXPECT_EQ(Top(dialog), nullptr);
}

TEST_F(HostWindowsTest, WhatTheHostDidTheWindowsFollow) {
    Hwnd frame = MakeFrame(Rect{100, 100, 500, 400});
    Hwnd other = pmtest::make_recorder(kDesktop, 600, 100, 100, 100);
    set_active_window(frame);
    run_until_idle();

    // The keyboard went to another program, and came back to the other window.
    Host(InputEvent::Kind::Deactivate);
    EXPECT_EQ(active_window(), kNoWindow);
    EXPECT_FALSE(Top(frame)->active);
    Host(InputEvent::Kind::Activate, other);
    EXPECT_EQ(active_window(), other);

    // Iconified by the host, restored by the host.
    Host(InputEvent::Kind::Minimize, frame);
    EXPECT_EQ(frame_data(frame)->state, FrameState::Minimized);
    Host(InputEvent::Kind::Restore, frame);
    EXPECT_EQ(frame_data(frame)->state, FrameState::Normal);
    EXPECT_TRUE(Same(window_rect(frame), Rect{100, 100, 500, 400}));

    // Put elsewhere by the host.
    Host(InputEvent::Kind::Moved, frame, Point{120, 90});
    EXPECT_TRUE(Same(window_rect(frame), Rect{120, 90, 520, 390}));

    // Sized by the host: a frame with a sizing border takes the size below its top-left corner,
    // never smaller than its title bar needs, and restores to it; a window without a sizing
    // border, or a maximised frame, keeps its own.
    struct SizeCase {
        Hwnd window;
        Point size;
        Rect expected;
    };
    Hwnd fixed = create_standard_window(kDesktop, kStyleVisible, kFrameTitleBar | kFrameDlgBorder,
                                        pmtest::kRecorderClass, "Fixed", 0, 0, nullptr);
    set_window_pos(fixed, kNoWindow, 600, 300, 200, 100, kPosMove | kPosSize);
    const SizeCase sizes[] = {
        {frame, {300, 200}, {120, 190, 420, 390}},
        {other, {300, 200}, {600, 100, 700, 200}},
        {fixed, {300, 200}, {600, 300, 800, 400}},
    };
    for (const SizeCase& c : sizes) {
        Host(InputEvent::Kind::Sized, c.window, c.size);
        EXPECT_TRUE(Same(window_rect(c.window), c.expected)) << c.size.x;
    }
    Host(InputEvent::Kind::Sized, frame, Point{1, 1});
    const Rect small = window_rect(frame);
    EXPECT_EQ(small.left, 120);
    EXPECT_EQ(small.top, 390);
    EXPECT_GE(small.height(), title_bar_height());
    EXPECT_GE(small.width(), 2 * title_bar_height());
    Host(InputEvent::Kind::Sized, frame, Point{300, 200});
    frame_sys_command(frame, kSysCmdMaximize);
    run_until_idle();
    const Rect maximised = window_rect(frame);
    Host(InputEvent::Kind::Sized, frame, Point{300, 200});
    EXPECT_TRUE(Same(window_rect(frame), maximised));
    frame_sys_command(frame, kSysCmdRestore);
    run_until_idle();
    EXPECT_TRUE(Same(window_rect(frame), Rect{120, 190, 420, 390}));

    // Closing another window's host window closes that window; the main frame's, the frame.
    pmtest::message_log().clear();
    Host(InputEvent::Kind::CloseRequest, other);
    ASSERT_EQ(pmtest::logged(Msg::Close).size(), 1u);
    EXPECT_EQ(pmtest::logged(Msg::Close)[0].window, other);
    Host(InputEvent::Kind::CloseRequest, frame);
    ASSERT_EQ(pmtest::logged(Msg::Close).size(), 2u);
    EXPECT_EQ(pmtest::logged(Msg::Close)[1].window, child_by_id(frame, kFidClient));
}

// A window manager's maximise is the frame's: it shows its restore button, tells the host it is
// maximised from then on, and Alt+F5 brings back the place it had before the host sized it.
TEST_F(HostWindowsTest, TheHostsMaximiseIsTheFramesAndItsRestoreGoesBackToBefore) {
    Hwnd frame = MakeFrame(Rect{100, 100, 500, 400});
    ASSERT_NE(Top(frame), nullptr);
    EXPECT_FALSE(Top(frame)->maximized);
    // The least size the host may give it: what its title bar and buttons need.
    EXPECT_GE(Top(frame)->min_size.x, 4 * title_bar_height());
    EXPECT_GE(Top(frame)->min_size.y, title_bar_height());
    EXPECT_LT(Top(frame)->min_size.y, 400);

    // The host sized the window to its maximised size before it said it was maximised.
    Host(InputEvent::Kind::Sized, frame, Point{800, 600});
    InputEvent maximise;
    maximise.kind = InputEvent::Kind::Maximize;
    maximise.window = frame;
    maximise.position = Point{100, 100};
    maximise.size = Point{400, 300};
    g_backend->input.push_back(maximise);
    run_until_idle();
    EXPECT_EQ(frame_data(frame)->state, FrameState::Maximized);
    EXPECT_TRUE(Same(window_rect(frame), Rect{0, 0, 800, 600}));
    EXPECT_TRUE(Top(frame)->maximized);

    InputEvent restore;
    restore.kind = InputEvent::Kind::Key;
    restore.vkey = VK_F5;
    restore.modifiers = kKeyAlt;
    g_backend->input.push_back(restore);
    restore.key_up = true;
    g_backend->input.push_back(restore);
    run_until_idle();
    EXPECT_EQ(frame_data(frame)->state, FrameState::Normal);
    EXPECT_TRUE(Same(window_rect(frame), Rect{100, 100, 500, 400}));
    EXPECT_FALSE(Top(frame)->maximized);

    // Maximised and then minimised, the host still counts it maximised; a host's restore of a
    // maximised frame is the frame's restore.
    frame_sys_command(frame, kSysCmdMaximize);
    frame_sys_command(frame, kSysCmdMinimize);
    run_until_idle();
    EXPECT_TRUE(Top(frame)->maximized);
    Host(InputEvent::Kind::Restore, frame);
    EXPECT_EQ(frame_data(frame)->state, FrameState::Maximized);
    Host(InputEvent::Kind::Restore, frame);
    EXPECT_EQ(frame_data(frame)->state, FrameState::Normal);
    EXPECT_TRUE(Same(window_rect(frame), Rect{100, 100, 500, 400}));

    // A frame that may not be maximised stays as it is.
    Hwnd fixed = create_standard_window(kDesktop, kStyleVisible, kFrameTitleBar | kFrameDlgBorder,
                                        pmtest::kRecorderClass, "Fixed", 0, 0, nullptr);
    set_window_pos(fixed, kNoWindow, 600, 300, 200, 100, kPosMove | kPosSize);
    maximise.window = fixed;
    g_backend->input.push_back(maximise);
    run_until_idle();
    EXPECT_EQ(frame_data(fixed)->state, FrameState::Normal);
    EXPECT_TRUE(Same(window_rect(fixed), Rect{600, 300, 800, 400}));
}

// The desktop in one host window: a resized host window resizes the screen.
class ScreenFollowsTest : public pmtest::WindowSystemTest {};

TEST_F(ScreenFollowsTest, TheDesktopFollowsAndTheWindowsKeepTheirPlaceFromTheTop) {
    pmtest::register_recorder_class();
    Hwnd client = kNoWindow;
    Hwnd big = create_standard_window(kDesktop, kStyleVisible,
                                      kFrameTitleBar | kFrameMinMax | kFrameSizeBorder,
                                      pmtest::kRecorderClass, "Big", 0, 0, &client);
    ASSERT_NE(frame_data(big), nullptr);
    Hwnd near_right = pmtest::make_recorder(kDesktop, 900, 500, 100, 100);
    Hwnd low = pmtest::make_recorder(kDesktop, 10, 10, 100, 100);
    frame_maximize(big);
    run_until_idle();

    pmtest::HostEvent(InputEvent::Kind::ScreenSize).sized(Point{600, 500}).send();
    EXPECT_EQ(system_value(SysValue::ScreenWidth), 600);
    EXPECT_EQ(system_value(SysValue::ScreenHeight), 500);
    EXPECT_EQ(screen_surface().width, 600);
    EXPECT_EQ(screen_surface().height, 500);
    EXPECT_TRUE(Same(window_rect(big), Rect{0, 0, 600, 500}));   // still maximised
    // 268 lower, as far from the top as before, and the one beyond the right edge back on it.
    EXPECT_TRUE(Same(window_rect(near_right), Rect{500, 232, 600, 332}));
    // One that would go below the bottom stays on the screen.
    EXPECT_TRUE(Same(window_rect(low), Rect{10, 0, 110, 100}));
    EXPECT_TRUE(Same(window_rect(kDesktop), Rect{0, 0, 600, 500}));

    // As small as can be: nothing breaks.
    pmtest::HostEvent(InputEvent::Kind::ScreenSize).sized(Point{1, 1}).send();
    EXPECT_EQ(screen_surface().width, 1);
    pmtest::HostEvent(InputEvent::Kind::ScreenSize).sized(Point{1024, 768}).send();
    EXPECT_TRUE(Same(window_rect(big), Rect{0, 0, 1024, 768}));
}

}  // namespace
