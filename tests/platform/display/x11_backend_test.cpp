// The X11 back end under a private Xvfb: its windows, their properties and pixels read back
// over a connection of the test's own, input sent with xdotool's XTEST events. Skipped when
// Xvfb or xdotool is missing.
#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/base/surface.h"
#include "platform/display/backend.h"
#include "tests/support/platform/pattern.h"
#include "tests/support/platform/xvfb.h"

namespace {

using pm::InputEvent;
using Kind = pm::InputEvent::Kind;

// Smaller than the 1280x1024 root on purpose. The screen counts rows from the bottom, so an edge
// at screen y lies at root 480 - y (230 gives 250), and a pixel row y lies at root 479 - y.
constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;
// A frame at (100, 80) to (300, 230) on that screen: at (100, 250) on the root.
constexpr pm::Rect kFrameRect{100, 80, 300, 230};

using pmtest::patterned;

// Fills in what a test seldom varies; min_size and maximized keep their defaults, so a test that
// needs them sets them on the result. The title is taken as raw bytes in the platform's own
// encoding.
pm::TopWindow top(pm::Hwnd window, pm::HostRole role, pm::Rect rect, pm::Hwnd owner = 0,
                  const char* title = "") {
    pm::TopWindow t;
    t.window = window;
    t.owner = owner;
    t.role = role;
    t.rect = rect;
    t.visible = true;
    // Just the Window role counts as active, so a dialog or popup arranged above a frame does not
    // take that from it.
    t.active = role == pm::HostRole::Window;
    t.title = title;
    return t;
}

// The X11 back end with the screen's size given, so that the screen lies at the root's top left.
pm::Backend* make_backend() { return pm::create_x11_backend(kScreenWidth, kScreenHeight, true); }

// One server serves the whole suite, while the probe connection and the back end are made anew for
// a test. Tests act on the back end, pump it so that it can do its work, and then read the result
// back over probe_, which shares nothing with it but the server. A test that wants a window
// manager must call start_openbox before the back end is created, because that call replaces
// DISPLAY, probe_ and root_.
class X11BackendTest : public ::testing::Test {
protected:
    // Runs once before the first test. It cannot skip the tests from here, so it leaves the reason
    // in skip_reason_ for SetUp to act on.
    static void SetUpTestSuite() {
        if (std::system("command -v xdotool >/dev/null 2>&1") != 0) {
            skip_reason_ = "xdotool is not installed";
            return;
        }
        if (!pmtest::start_private_xvfb(&server_, "1280x1024x24", &skip_reason_)) return;
    }
    // Also runs when xdotool was missing and no server was started; server_ is then still as it
    // was constructed.
    static void TearDownTestSuite() { pmtest::stop_private_xvfb(&server_); }

    void SetUp() override {
        // A skip here leaves out the test's body but not TearDown, which therefore has to cope
        // with a null probe_ and backend_.
        if (!skip_reason_.empty()) GTEST_SKIP() << skip_reason_;
        // The environment belongs to the process and outlives a test: one test sets PAGREL_DESKTOP
        // and start_openbox points DISPLAY elsewhere. Setting it all again here gives the next
        // test the same start. It must come before the back end is created.
        setenv("DISPLAY", server_.display.c_str(), 1);
        setenv("PAGREL_SCALE", "1", 1);
        unsetenv("PAGREL_DESKTOP");
        unsetenv("PAGREL_REPORT_FIRST_FRAME");
        // xcb_connect does not return null on failure; the error has to be asked for.
        probe_ = xcb_connect(server_.display.c_str(), nullptr);
        ASSERT_EQ(xcb_connection_has_error(probe_), 0);
        root_ = xcb_setup_roots_iterator(xcb_get_setup(probe_)).data->root;
    }

    // The order matters: the back end is deleted while its server still runs, since a back end
    // that loses its server ends the whole program. The server of the test's own therefore goes
    // last.
    void TearDown() override {
        pmtest::stop_on_display(&manager_);
        delete backend_;
        backend_ = nullptr;
        if (probe_ != nullptr) xcb_disconnect(probe_);
        probe_ = nullptr;
        pmtest::stop_private_xvfb(&own_server_);
    }

    // For tests that show windows of their own. It expects shows_windows to be true, which rests
    // on SetUp having removed PAGREL_DESKTOP; the test of the desktop in a window creates its back
    // end itself.
    void open() {
        backend_ = make_backend();
        ASSERT_NE(backend_, nullptr);
        ASSERT_TRUE(backend_->shows_windows());
    }

    // Takes the back end's input for a while.
    std::vector<InputEvent> pump(int ms) {
        // The back end handles what the server sends while it waits for input, so tests also call
        // this just to let it draw or answer, and drop the result.
        std::vector<InputEvent> events;
        // The end is fixed once, on the back end's own clock, and each wait gets what is left, so
        // a stream of events does not lengthen the pause. The loop's condition keeps end - now
        // above zero, which matters as both are unsigned.
        const uint64_t end = backend_->now_ms() + static_cast<uint64_t>(ms);
        for (uint64_t now = backend_->now_ms(); now < end; now = backend_->now_ms()) {
            InputEvent e;
            if (backend_->wait_input(end - now, &e)) events.push_back(e);
        }
        return events;
    }

    // Pumps until an event of the kind came (or two seconds passed).
    bool pump_until(Kind kind, InputEvent* found) {
        // Events of other kinds that arrive first are taken and lost. Waiting for several kinds
        // must therefore follow the order in which they were caused. *found is left alone on a
        // timeout.
        const uint64_t end = backend_->now_ms() + 2000;
        while (backend_->now_ms() < end) {
            InputEvent e;
            if (backend_->wait_input(20, &e) && e.kind == kind) {
                *found = e;
                return true;
            }
        }
        return false;
    }

    xcb_atom_t atom(const char* name) {
        // The second argument of 0 has the server create a name it does not know yet, so 0 comes
        // back for a failed request and not for a new name.
        auto reply = xcb_intern_atom_reply(
            probe_, xcb_intern_atom(probe_, 0, static_cast<uint16_t>(std::strlen(name)), name),
            nullptr);
        const xcb_atom_t a = reply != nullptr ? reply->atom : 0;
        // An xcb reply is allocated with malloc and belongs to the caller; free takes the null of
        // a failed request as well.
        std::free(reply);
        return a;
    }

    std::string property(xcb_window_t window, const char* name) {
        // Any type is accepted, and the length is counted in units of four bytes, so up to 262144
        // bytes are read. A property that is not set and a request that failed both give an empty
        // string. Zero bytes inside the value are kept.
        auto reply = xcb_get_property_reply(
            probe_, xcb_get_property(probe_, 0, window, atom(name), XCB_GET_PROPERTY_TYPE_ANY, 0,
                                     1 << 16),
            nullptr);
        std::string value;
        if (reply != nullptr) {
            value.assign(static_cast<const char*>(xcb_get_property_value(reply)),
                         static_cast<size_t>(xcb_get_property_value_length(reply)));
        }
        std::free(reply);
        return value;
    }

    // Reads any property made of 32-bit items, so atoms and window ids as well as numbers. Bytes
    // beyond a multiple of four are dropped, and a missing property gives an empty list.
    std::vector<uint32_t> cardinals(xcb_window_t window, const char* name) {
        const std::string value = property(window, name);
        std::vector<uint32_t> out(value.size() / 4);
        if (!out.empty()) std::memcpy(out.data(), value.data(), out.size() * 4);
        return out;
    }

    // The program's mapped windows, bottom first: on the root, or where a window manager
    // manages them, in its list of them.
    std::vector<xcb_window_t> shown_windows() {
        std::vector<xcb_window_t> found;
        // A manager may put a client window inside a frame window of its own, and then it is no
        // longer a child of the root. Its list of clients still names it, in stacking order.
        std::vector<uint32_t> managed = cardinals(root_, "_NET_CLIENT_LIST_STACKING");
        auto tree = xcb_query_tree_reply(probe_, xcb_query_tree(probe_, root_), nullptr);
        if (tree == nullptr) return found;
        const xcb_window_t* children = xcb_query_tree_children(tree);
        // With no manager the list just read is replaced by the root's children, which the server
        // reports bottom first too, so callers can rely on one order.
        if (manager_ <= 0) managed.assign(children, children + xcb_query_tree_children_length(tree));
        for (size_t i = 0; i < managed.size(); ++i) {
            auto attributes = xcb_get_window_attributes_reply(
                probe_, xcb_get_window_attributes(probe_, managed[i]), nullptr);
            // Viewable means that the window and all its ancestors are mapped, so a window inside
            // an unmapped frame does not count.
            const bool viewable =
                attributes != nullptr && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
            std::free(attributes);
            // The back end runs inside the test's process, so its windows carry this pid. Windows
            // the test makes through probe_, such as a cover, have no such property and are left
            // out.
            const std::vector<uint32_t> pid = cardinals(managed[i], "_NET_WM_PID");
            if (viewable && pid.size() == 1 && pid[0] == static_cast<uint32_t>(getpid()))
                found.push_back(managed[i]);
        }
        std::free(tree);
        return found;
    }

    // Pumps until n windows of ours are shown; the last shown.
    xcb_window_t wait_shown(size_t n) {
        // About two seconds at most. The count must match exactly, and n must be at least 1, as
        // the topmost window is taken from the list. Pumping between the looks is what lets the
        // back end get its windows onto the screen.
        for (int i = 0; i < 100; ++i) {
            std::vector<xcb_window_t> shown = shown_windows();
            if (shown.size() == n) return shown.back();
            pump(20);
        }
        return 0;
    }

    // Shows a frame (window 2) with the picture; its host window, or 0.
    xcb_window_t show_frame(pm::Surface& picture) {
        // The window is arranged before its picture is presented, as the picture is handed over
        // under the window's number. It waits for exactly one window, so nothing else of the
        // program may be shown at the time.
        const pm::TopWindow frame = top(2, pm::HostRole::Window, kFrameRect);
        backend_->arrange_windows(&frame, 1);
        backend_->present_window(2, picture, picture.bounds());
        return wait_shown(1);
    }

    xcb_rectangle_t geometry(xcb_window_t window) {
        // The place is relative to the parent: root coordinates when no manager runs, but a place
        // inside the manager's frame when it has reparented the window. A failed request gives all
        // zeros.
        auto g = xcb_get_geometry_reply(probe_, xcb_get_geometry(probe_, window), nullptr);
        xcb_rectangle_t r{};
        if (g != nullptr) r = xcb_rectangle_t{g->x, g->y, g->width, g->height};
        std::free(g);
        return r;
    }

    // The window's pixels, top row first.
    std::vector<uint32_t> pixels(xcb_window_t window, int w, int h) {
        // The server refuses this for a window that is not viewable, which ends as an empty
        // result.
        auto image = xcb_get_image_reply(
            probe_, xcb_get_image(probe_, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0,
                                  static_cast<uint16_t>(w), static_cast<uint16_t>(h), ~0u),
            nullptr);
        std::vector<uint32_t> out;
        // Accepts just four bytes a pixel with no padding between rows: 200 by 150 must come as
        // 120000 bytes. Any other layout gives an empty result rather than shifted pixels.
        if (image != nullptr && xcb_get_image_data_length(image) == w * h * 4) {
            out.resize(static_cast<size_t>(w) * h);
            std::memcpy(out.data(), xcb_get_image_data(image), out.size() * 4);
            // With 24 bits of colour the top byte means nothing and may differ, so it is cleared
            // before comparing.
            for (uint32_t& p : out) p &= 0xFFFFFF;
        }
        std::free(image);
        return out;
    }

    int wrong_pixels(xcb_window_t window, const pm::Surface& picture) {
        const std::vector<uint32_t> got = pixels(window, picture.width, picture.height);
        // -1 for pixels that could not be read fails both kinds of check the tests make, equal to
        // 0 and greater than 0.
        if (got.empty()) return -1;
        int wrong = 0;
        for (int y = 0; y < picture.height; ++y) {
            for (int x = 0; x < picture.width; ++x) {
                // The window's rows run from the top and the picture's from the bottom: with a
                // height of 150, row 0 of the window is compared with row 149 of the picture.
                wrong += got[static_cast<size_t>(y) * picture.width + x] !=
                         picture.at(x, picture.height - 1 - y);
            }
        }
        return wrong;
    }

    // Waits for the command to end, so xdotool has sent its events by the time this returns.
    void run(const std::string& command) { ASSERT_EQ(std::system(command.c_str()), 0) << command; }

    // Starts openbox on a server of the test's own (a manager leaves the root's properties
    // behind when it ends); false when it is not installed or did not take the screen.
    bool start_openbox() {
        if (std::system("command -v openbox >/dev/null 2>&1") != 0) return false;
        std::string why;
        if (!pmtest::start_private_xvfb(&own_server_, "1280x1024x24", &why)) return false;
        // From here on the back end to be created and the probe both belong to the new server. The
        // ids the old connection gave, root_ among them, mean nothing there and are fetched again.
        setenv("DISPLAY", own_server_.display.c_str(), 1);
        xcb_disconnect(probe_);
        probe_ = xcb_connect(own_server_.display.c_str(), nullptr);
        if (xcb_connection_has_error(probe_)) return false;
        root_ = xcb_setup_roots_iterator(xcb_get_setup(probe_)).data->root;
        static const char* const kArgv[] = {"openbox", "--sm-disable", nullptr};
        // Kept even when the wait below fails, so that TearDown stops the process. A positive
        // value also switches shown_windows to the manager's list.
        manager_ = pmtest::start_on_display(kArgv, own_server_.display);
        // Running once it manages a window of the test's own (it names itself on the root
        // before it takes windows).
        const xcb_window_t mark = xcb_generate_id(probe_);
        // Made without override-redirect, since a manager leaves windows with that flag alone and
        // would not list this one.
        xcb_create_window(probe_, XCB_COPY_FROM_PARENT, mark, root_, 0, 0, 10, 10, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
        bool managed = false;
        // Up to 250 tries 20 ms apart, about five seconds. Mapping a window that is already mapped
        // does nothing, so it is unmapped first to give the manager a new request to see.
        for (int i = 0; i < 250 && manager_ > 0 && !managed; ++i) {
            xcb_unmap_window(probe_, mark);   // mapped before the manager took the screen
            xcb_map_window(probe_, mark);
            xcb_flush(probe_);
            const std::vector<uint32_t> list = cardinals(root_, "_NET_CLIENT_LIST");
            managed = std::find(list.begin(), list.end(), mark) != list.end();
            if (!managed) usleep(20000);
        }
        xcb_destroy_window(probe_, mark);
        xcb_flush(probe_);
        return managed;
    }

    // What wmctrl -b add|remove,maximized_vert,maximized_horz sends.
    void ask_manager_to_maximize(xcb_window_t window, bool maximize) {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = atom("_NET_WM_STATE");
        // 1 adds and 0 removes; both directions travel in one message, so the manager can change
        // them together.
        message.data.data32[0] = maximize ? 1 : 0;
        message.data.data32[1] = atom("_NET_WM_STATE_MAXIMIZED_VERT");
        message.data.data32[2] = atom("_NET_WM_STATE_MAXIMIZED_HORZ");
        message.data.data32[3] = 2;   // a pager or tool
        // Sent to the root with the two substructure masks, because that is where a manager
        // listens for requests about windows it manages.
        xcb_send_event(probe_, 0, root_,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&message));
        xcb_flush(probe_);
    }

    // Whether _NET_WM_STATE has both maximised states.
    bool says_maximized(xcb_window_t window) {
        // The property is a list of atoms in no fixed order that may hold other states too, so
        // both are searched for. A window stretched in one direction alone does not count.
        const std::vector<uint32_t> states = cardinals(window, "_NET_WM_STATE");
        auto has = [&](const char* name) {
            return std::find(states.begin(), states.end(), atom(name)) != states.end();
        };
        return has("_NET_WM_STATE_MAXIMIZED_VERT") && has("_NET_WM_STATE_MAXIMIZED_HORZ");
    }

    // Pumps until the window's _NET_WM_STATE says maximised or not (or two seconds passed);
    // the events that came meanwhile in *events.
    bool pump_until_state(xcb_window_t window, bool maximized, std::vector<InputEvent>* events) {
        // The state is looked at before pumping, so a window already in it returns at once with no
        // events added. Events are appended, which lets a caller collect over several waits.
        for (int i = 0; i < 100; ++i) {
            if (says_maximized(window) == maximized) return true;
            for (const InputEvent& e : pump(20)) events->push_back(e);
        }
        return false;
    }

    static pmtest::PrivateXvfb server_;
    // Empty means that the tests can run.
    static std::string skip_reason_;
    xcb_connection_t* probe_ = nullptr;
    xcb_window_t root_ = 0;
    pm::Backend* backend_ = nullptr;
    // Zero or less means that no manager runs.
    pid_t manager_ = -1;   // a window manager the test started
    pmtest::PrivateXvfb own_server_;   // the server it manages
};

bool any_of_kind(const std::vector<InputEvent>& events, Kind kind) {
    return std::any_of(events.begin(), events.end(),
                       [kind](const InputEvent& e) { return e.kind == kind; });
}

pmtest::PrivateXvfb X11BackendTest::server_;
std::string X11BackendTest::skip_reason_;

TEST_F(X11BackendTest, AWindowIsShownAtItsPlaceWithItsPicture) {
    open();
    pm::Surface picture = patterned(200, 150);
    const xcb_window_t w = show_frame(picture);
    ASSERT_NE(w, 0u);
    // No manager runs, so the place is in root coordinates: the frame's top at 230 on a screen 480
    // high is root row 250.
    const xcb_rectangle_t g = geometry(w);
    EXPECT_EQ(g.x, 100);
    EXPECT_EQ(g.y, 250);
    EXPECT_EQ(g.width, 200);
    EXPECT_EQ(g.height, 150);
    pump(50);
    EXPECT_EQ(wrong_pixels(w, picture), 0);

    // A change is drawn where the picture lives and shown by presenting its area.
    picture.fill(pm::Rect{10, 10, 30, 20}, 0x00FF00);
    // Just the changed area is presented but the whole window is compared, so a wrong offset or a
    // neighbour overwritten shows up. Rows 10 to 19 from the bottom are rows 130 to 139 of the
    // window.
    backend_->present_window(2, picture, pm::Rect{10, 10, 30, 20});
    pump(50);
    EXPECT_EQ(wrong_pixels(w, picture), 0);
}

TEST_F(X11BackendTest, WhatACoveringWindowHidIsShownAgain) {
    open();
    pm::Surface picture = patterned(200, 150);
    const xcb_window_t w = show_frame(picture);
    ASSERT_NE(w, 0u);
    pump(50);
    // A window of another program over part of it, then gone: the server keeps nothing.
    const xcb_window_t cover = xcb_generate_id(probe_);
    // The values must follow the order of the mask's bits, whatever order the flags are written
    // in: first the background, then override-redirect.
    const uint32_t values[2] = {0xFF0000, 1};
    xcb_create_window(probe_, XCB_COPY_FROM_PARENT, cover, root_, 150, 300, 100, 100, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT,
                      XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
    xcb_map_window(probe_, cover);
    xcb_flush(probe_);
    pump(50);
    // Proves that the cover really hid something; without it the last check could pass on a window
    // that was never touched.
    EXPECT_GT(wrong_pixels(w, picture), 0);
    xcb_destroy_window(probe_, cover);
    xcb_flush(probe_);
    // Nothing is presented again here. The server reports the uncovered area, and the back end has
    // to redraw it by itself while it waits for input.
    pump(100);
    EXPECT_EQ(wrong_pixels(w, picture), 0);
}

TEST_F(X11BackendTest, PropertiesNameTheProgramItsRolesAndOwners) {
    open();
    backend_->arrange_windows(nullptr, 0);
    const pm::TopWindow windows[3] = {
        top(2, pm::HostRole::Window, kFrameRect, 0, "K\x94ln"),
        top(3, pm::HostRole::Dialog, pm::Rect{120, 100, 220, 160}, 2, "Find"),
        top(4, pm::HostRole::Popup, pm::Rect{110, 150, 170, 210}, 2),
    };
    // The array runs from the bottom window to the top one, the order in which shown_windows gives
    // them back. Window 2 alone gets a picture below, yet all three have to be shown.
    backend_->arrange_windows(windows, 3);
    pm::Surface picture = patterned(200, 150);
    backend_->present_window(2, picture, picture.bounds());
    ASSERT_NE(wait_shown(3), 0u);
    const std::vector<xcb_window_t> shown = shown_windows();
    ASSERT_EQ(shown.size(), 3u);
    const xcb_window_t frame = shown[0], dialog = shown[1], popup = shown[2];

    // The length is given because the value holds zero bytes: two names of six letters, each with
    // its ending zero, make 14.
    EXPECT_EQ(property(frame, "WM_CLASS"), std::string("pagrel\0Pagrel\0", 14));
    // The title's byte 0x94 is an o with two dots in the DOS code pages. It has to arrive as UTF-8
    // (C3 B6) here and as the single Latin-1 byte F6 in WM_NAME.
    EXPECT_EQ(property(frame, "_NET_WM_NAME"), "K\xC3\xB6ln");
    EXPECT_EQ(property(frame, "WM_NAME"), "K\xF6ln");
    EXPECT_FALSE(property(frame, "WM_CLIENT_MACHINE").empty());
    EXPECT_EQ(cardinals(frame, "WM_PROTOCOLS"),
              (std::vector<uint32_t>{atom("WM_DELETE_WINDOW"), atom("WM_TAKE_FOCUS"),
                                     atom("_NET_WM_PING")}));
    // The 2 says that the decorations field counts, and that field, the third, is 0: the manager
    // is asked to draw no border or title bar.
    EXPECT_EQ(cardinals(frame, "_MOTIF_WM_HINTS"), (std::vector<uint32_t>{2, 0, 0, 0, 0}));
    EXPECT_EQ(cardinals(frame, "_NET_WM_WINDOW_TYPE"),
              std::vector<uint32_t>{atom("_NET_WM_WINDOW_TYPE_NORMAL")});
    EXPECT_EQ(cardinals(frame, "XdndAware"), std::vector<uint32_t>{5});

    EXPECT_EQ(cardinals(dialog, "WM_TRANSIENT_FOR"), std::vector<uint32_t>{frame});
    EXPECT_EQ(cardinals(dialog, "_NET_WM_WINDOW_TYPE"),
              std::vector<uint32_t>{atom("_NET_WM_WINDOW_TYPE_DIALOG")});
    // Items 5 and 6 are the least width and height, 7 and 8 the greatest. Both pairs are the
    // dialog's 100 by 60 (220 - 120 and 160 - 100), which tells a manager that it cannot be
    // resized.
    const std::vector<uint32_t> hints = cardinals(dialog, "WM_NORMAL_HINTS");
    ASSERT_EQ(hints.size(), 18u);
    EXPECT_EQ(hints[5], 100u);   // least and most size: the dialog's own
    EXPECT_EQ(hints[7], 100u);
    EXPECT_EQ(hints[6], 60u);
    EXPECT_EQ(hints[8], 60u);

    auto attributes =
        xcb_get_window_attributes_reply(probe_, xcb_get_window_attributes(probe_, popup), nullptr);
    ASSERT_NE(attributes, nullptr);
    // A manager does not place, frame or focus a window with this flag, as a menu needs.
    EXPECT_EQ(attributes->override_redirect, 1);
    std::free(attributes);
    EXPECT_EQ(cardinals(popup, "_NET_WM_WINDOW_TYPE"),
              std::vector<uint32_t>{atom("_NET_WM_WINDOW_TYPE_POPUP_MENU")});
}

TEST_F(X11BackendTest, KeysButtonsAndTheWheelArriveInScreenCoordinates) {
    open();
    pm::Surface picture = patterned(200, 150);
    const xcb_window_t w = show_frame(picture);
    ASSERT_NE(w, 0u);
    // No manager runs to give the window the focus, and without it the keys would not reach it.
    run("xdotool windowfocus " + std::to_string(w));
    pump(50);
    run("xdotool key --delay 20 a shift+a Next 2>/dev/null");
    std::vector<InputEvent> keys;
    // Releases and the press of Shift itself are left out, so three presses remain: a, A and Next,
    // which is X's name for Page Down.
    for (const InputEvent& e : pump(300)) {
        if (e.kind == Kind::Key && !e.key_up && e.vkey != pm::VK_SHIFT) keys.push_back(e);
    }
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_EQ(keys[0].character, 'a');
    EXPECT_EQ(keys[1].character, 'A');
    EXPECT_EQ(keys[1].modifiers, pm::kKeyShift);
    EXPECT_EQ(keys[2].vkey, pm::VK_PAGEDOWN);

    // Root (150, 300) is screen (150, 479 - 300).
    run("xdotool mousemove 150 300 click 1 click 4");
    InputEvent press, wheel;
    // Both clicks are already on their way. The press is waited for first because it was sent
    // first; the release between the two is dropped. X reports a turn of the wheel upwards as
    // button 4.
    ASSERT_TRUE(pump_until(Kind::MouseDown, &press));
    EXPECT_EQ(press.button, 1);
    EXPECT_EQ(press.position.x, 150);
    EXPECT_EQ(press.position.y, 179);
    ASSERT_TRUE(pump_until(Kind::Wheel, &wheel));
    EXPECT_EQ(wheel.wheel_lines, 1);
    EXPECT_EQ(wheel.position.y, 179);
    // A pause so that the click above does not count as the first half of the double click to
    // come.
    pump(600);
    run("xdotool click --repeat 2 --delay 80 1");
    InputEvent twice;
    EXPECT_TRUE(pump_until(Kind::MouseDoubleClick, &twice));
}

TEST_F(X11BackendTest, AWindowManagersCloseAndSigtermBothAskToClose) {
    open();
    pm::Surface picture = patterned(200, 150);
    const xcb_window_t w = show_frame(picture);
    ASSERT_NE(w, 0u);
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = w;
    message.type = atom("WM_PROTOCOLS");
    message.data.data32[0] = atom("WM_DELETE_WINDOW");
    // With an event mask of 0 the server delivers to the client that created the window, which is
    // the back end. A manager's close request takes this path.
    xcb_send_event(probe_, 0, w, 0, reinterpret_cast<const char*>(&message));
    xcb_flush(probe_);
    InputEvent close;
    ASSERT_TRUE(pump_until(Kind::CloseRequest, &close));
    // The platform's own number for the window, not the X server's id.
    EXPECT_EQ(close.window, 2u);

    // The signal goes to the test's own process and would end it if the back end had not taken it
    // over. It names no window, so the request comes with kNoWindow.
    raise(SIGTERM);
    ASSERT_TRUE(pump_until(Kind::CloseRequest, &close));
    EXPECT_EQ(close.window, pm::kNoWindow);
}

TEST_F(X11BackendTest, TheDesktopInAWindowFollowsItsSize) {
    // Must be set before the back end is created. SetUp removes it again for the next test.
    setenv("PAGREL_DESKTOP", "window", 1);
    backend_ = make_backend();
    ASSERT_NE(backend_, nullptr);
    EXPECT_FALSE(backend_->shows_windows());
    ASSERT_NE(backend_->screen_target(), nullptr);
    const xcb_window_t w = wait_shown(1);
    ASSERT_NE(w, 0u);
    EXPECT_EQ(geometry(w).width, kScreenWidth);
    const uint32_t size[2] = {300, 200};
    xcb_configure_window(probe_, w, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, size);
    xcb_flush(probe_);
    InputEvent resized;
    ASSERT_TRUE(pump_until(Kind::ScreenSize, &resized));
    EXPECT_EQ(resized.size.x, 300);
    EXPECT_EQ(resized.size.y, 200);
}

TEST_F(X11BackendTest, NoErrorOfTheServersEndsTheProgram) {
    open();
    pm::Surface picture = patterned(200, 150);
    const xcb_window_t w = show_frame(picture);
    ASSERT_NE(w, 0u);
    // Another client destroys the window under the program, as a window manager going away
    // may leave it: requests about it fail from now on.
    xcb_destroy_window(probe_, w);
    xcb_flush(probe_);
    pump(50);
    // Another place and another size (210 by 160), matching the larger picture below, so that
    // moving, resizing and drawing are all tried on a window that is gone.
    const pm::TopWindow moved = top(2, pm::HostRole::Window, pm::Rect{50, 50, 260, 210});
    backend_->arrange_windows(&moved, 1);
    pm::Surface larger = patterned(210, 160);
    backend_->present_window(2, larger, larger.bounds());
    pump(100);
    // An empty list takes the window away, once more for an id the server no longer knows. There
    // is nothing to expect at the end: the test passes if the process is still running.
    backend_->arrange_windows(nullptr, 0);
    pump(50);
}

// A window manager's maximise and restore reach the platform, with the place the window had
// before; the platform's own reach the manager, and neither comes back as the other side's.
TEST_F(X11BackendTest, MaximisedAndRestoredEitherSideTheOtherFollows) {
    if (!start_openbox()) GTEST_SKIP() << "openbox is not installed or did not start";
    open();
    pm::Surface picture = patterned(200, 150);
    const xcb_window_t w = show_frame(picture);
    ASSERT_NE(w, 0u);
    pump(100);

    ask_manager_to_maximize(w, true);
    InputEvent maximised;
    // The event carries where the window was before, in screen coordinates with the bottom left
    // corner as its position: (100, 80), 200 by 150. The platform needs this to restore it later.
    ASSERT_TRUE(pump_until(Kind::Maximize, &maximised));
    EXPECT_EQ(maximised.window, 2u);
    EXPECT_EQ(maximised.position.x, kFrameRect.left);
    EXPECT_EQ(maximised.position.y, kFrameRect.bottom);
    EXPECT_EQ(maximised.size.x, kFrameRect.width());
    EXPECT_EQ(maximised.size.y, kFrameRect.height());
    // The frame follows: maximised on the whole screen.
    pm::TopWindow frame = top(2, pm::HostRole::Window, pm::Rect{0, 0, kScreenWidth, kScreenHeight});
    frame.maximized = true;
    backend_->arrange_windows(&frame, 1);
    // Long enough for an echo to arrive: the platform's answer to the manager must not come back
    // as a new request.
    std::vector<InputEvent> events = pump(300);
    EXPECT_FALSE(any_of_kind(events, Kind::Restore));
    EXPECT_TRUE(says_maximized(w));

    ask_manager_to_maximize(w, false);
    InputEvent restored;
    ASSERT_TRUE(pump_until(Kind::Restore, &restored));
    EXPECT_EQ(restored.window, 2u);
    // Built anew rather than changed, which also puts maximized back to its default.
    frame = top(2, pm::HostRole::Window, kFrameRect);
    backend_->arrange_windows(&frame, 1);
    events = pump(300);
    EXPECT_FALSE(any_of_kind(events, Kind::Maximize));

    // The platform's maximise (Alt+F10) sets the manager's state, its restore (Alt+F5) clears it.
    frame = top(2, pm::HostRole::Window, pm::Rect{0, 0, kScreenWidth, kScreenHeight});
    frame.maximized = true;
    backend_->arrange_windows(&frame, 1);
    // Drops what the first half caused. From here events gather through both waits and a last
    // pause, so a late echo of either change is caught.
    events.clear();
    ASSERT_TRUE(pump_until_state(w, true, &events));
    frame = top(2, pm::HostRole::Window, kFrameRect);
    backend_->arrange_windows(&frame, 1);
    ASSERT_TRUE(pump_until_state(w, false, &events));
    for (const InputEvent& e : pump(300)) events.push_back(e);
    EXPECT_FALSE(any_of_kind(events, Kind::Maximize));
    EXPECT_FALSE(any_of_kind(events, Kind::Restore));
    // The place is not compared, as under a manager it may be relative to the manager's frame.
    const xcb_rectangle_t g = geometry(w);
    EXPECT_EQ(g.width, kFrameRect.width());
    EXPECT_EQ(g.height, kFrameRect.height());
}

// Where no window manager runs, the window says itself that it is maximised, for a manager that
// comes later; and its least size is the frame's.
TEST_F(X11BackendTest, WithoutAManagerTheWindowSaysItsStateAndLeastSizeItself) {
    open();
    pm::Surface picture = patterned(200, 150);
    const xcb_window_t w = show_frame(picture);
    ASSERT_NE(w, 0u);
    pm::TopWindow frame = top(2, pm::HostRole::Window, kFrameRect);
    frame.min_size = pm::Point{90, 40};
    frame.maximized = true;
    // The rectangle stays that of the normal frame, so the state reported has to come from the
    // maximized flag and not from the size.
    backend_->arrange_windows(&frame, 1);
    std::vector<InputEvent> events;
    ASSERT_TRUE(pump_until_state(w, true, &events));
    EXPECT_FALSE(any_of_kind(events, Kind::Maximize));
    const std::vector<uint32_t> hints = cardinals(w, "WM_NORMAL_HINTS");
    ASSERT_EQ(hints.size(), 18u);
    EXPECT_TRUE(hints[0] & 16u);   // a least size
    EXPECT_EQ(hints[5], 90u);
    EXPECT_EQ(hints[6], 40u);
    frame.maximized = false;
    backend_->arrange_windows(&frame, 1);
    ASSERT_TRUE(pump_until_state(w, false, &events));
    EXPECT_FALSE(any_of_kind(events, Kind::Restore));
}

// With no size given, the screen is the root's usable area, and it follows: the root resized,
// a work area the window manager sets.
TEST_F(X11BackendTest, TheScreenFollowsTheRootsSizeAndTheWorkArea) {
    // The last argument is false, so the 640 by 480 passed here must not be used: the root's 1280
    // by 1024 is expected.
    backend_ = pm::create_x11_backend(kScreenWidth, kScreenHeight, false);
    ASSERT_NE(backend_, nullptr);
    int32_t w = 0, h = 0;
    backend_->screen_size(&w, &h);
    EXPECT_EQ(w, 1280);
    EXPECT_EQ(h, 1024);
    pm::Surface picture = patterned(200, 150);
    const pm::TopWindow frame = top(2, pm::HostRole::Window, pm::Rect{100, 800, 300, 950});
    backend_->arrange_windows(&frame, 1);
    backend_->present_window(2, picture, picture.bounds());
    ASSERT_NE(wait_shown(1), 0u);

    // The root's own report of a new size (this Xvfb's one RandR mode cannot be changed).
    xcb_configure_notify_event_t root_sized{};
    root_sized.response_type = XCB_CONFIGURE_NOTIFY;
    root_sized.event = root_;
    root_sized.window = root_;
    root_sized.width = 1024;
    root_sized.height = 768;
    // The event is made up and the server's real root stays as it was, so the new size can be had
    // from the event's own fields alone. The mask picks the clients that listen for changes of the
    // root's structure.
    xcb_send_event(probe_, 0, root_, XCB_EVENT_MASK_STRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&root_sized));
    xcb_flush(probe_);
    InputEvent resized;
    ASSERT_TRUE(pump_until(Kind::ScreenSize, &resized));
    EXPECT_EQ(resized.size.x, 1024);
    EXPECT_EQ(resized.size.y, 768);

    // A panel of 30 pixels at the top.
    const uint32_t area[4] = {0, 30, 1024, 738};
    xcb_change_property(probe_, XCB_PROP_MODE_REPLACE, root_, atom("_NET_WORKAREA"),
                        XCB_ATOM_CARDINAL, 32, 4, area);
    xcb_flush(probe_);
    // The height is the root's 768 less the panel's 30, so 738.
    ASSERT_TRUE(pump_until(Kind::ScreenSize, &resized));
    EXPECT_EQ(resized.size.x, 1024);
    EXPECT_EQ(resized.size.y, 738);
    // The window below the panel: its top left corner 30 pixels lower on the root.
    const pm::TopWindow moved = top(2, pm::HostRole::Window, pm::Rect{100, 538, 300, 688});
    backend_->arrange_windows(&moved, 1);
    pump(100);
    // Screen row 0 from the top is now root row 30. The window's top at 688 lies 738 - 688 = 50
    // below that, at root row 80.
    const xcb_rectangle_t g = geometry(shown_windows().back());
    EXPECT_EQ(g.x, 100);
    EXPECT_EQ(g.y, 30 + 738 - 688);
    // The server is shared by the suite, and a property left on its root would give a later test a
    // work area too.
    xcb_delete_property(probe_, root_, atom("_NET_WORKAREA"));
    xcb_flush(probe_);
}

// Stands outside the fixture because it stops its server, which the other tests share.
TEST(X11BackendDeathTest, LosingTheServerEndsTheProgramWithStatusTwo) {
    if (std::system("command -v Xvfb >/dev/null 2>&1") != 0) GTEST_SKIP() << "no Xvfb";
    // This style starts the test program afresh for the child instead of going on from a fork of
    // the running one.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child's own exits differ from the expected 2 to tell the failures apart: 3 for no
    // server, 4 for no back end, 5 when about two seconds of waiting passed without the loss being
    // noticed. The text is matched against what the child writes to stderr.
    EXPECT_EXIT(
        {
            pmtest::PrivateXvfb own;
            std::string why;
            if (!pmtest::start_private_xvfb(&own, "320x240x24", &why)) std::exit(3);
            setenv("DISPLAY", own.display.c_str(), 1);
            pm::Backend* backend = make_backend();
            if (backend == nullptr) std::exit(4);
            pmtest::stop_private_xvfb(&own);
            InputEvent e;
            for (int i = 0; i < 100; ++i) backend->wait_input(20, &e);
            std::exit(5);
        },
        ::testing::ExitedWithCode(2), "pagrel: lost the connection to display :");
}

}  // namespace
