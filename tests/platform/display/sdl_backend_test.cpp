// The SDL back end in a real host window under a private Xvfb, read back with ImageMagick's
// import and driven with xdotool's XTEST input. Skipped when those programs are missing.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <SDL.h>

#include "platform/base/surface.h"
#include "platform/display/sdl_library.h"
#include "platform/display/backend.h"
#include "platform/display/sdl_backend.h"
#include "platform/session/session.h"
#include "platform/window/messages.h"
#include "platform/window/window.h"
#include "tests/support/platform/window_fixture.h"
#include "tests/support/platform/xvfb.h"

// SDL leaves libdbus's global state behind when it unloads the library (tests/lsan.supp, which
// ./test gives LeakSanitizer); the same rule here lets this binary be run by hand as well.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

namespace {

using pm::InputEvent;
using Kind = pm::InputEvent::Kind;

bool have_program(const char* name) {
    std::string command = std::string("command -v ") + name + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

// Runs a shell command and returns what it wrote on standard output.
std::string run(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return out;
    char buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    pclose(pipe);
    return out;
}

std::string trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
}

// Starts a program with its output thrown away; the caller waits for it by its id.
pid_t start_program(const std::vector<const char*>& arguments) {
    std::vector<char*> argv;
    for (const char* a : arguments) argv.push_back(const_cast<char*>(a));
    argv.push_back(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        int null = ::open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    return pid;
}

// A screenshot of a host window.
struct Shot {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;   // top row first, three bytes a pixel
    pm::Rgb at(int x, int y) const {
        size_t i = (static_cast<size_t>(y) * width + x) * 3;
        return pm::rgb(rgb[i], rgb[i + 1], rgb[i + 2]);
    }
};

Shot screenshot(const std::string& window) {
    Shot shot;
    std::string data = run("import -window " + window + " -depth 8 ppm:- 2>/dev/null");
    int max = 0;
    int used = 0;
    if (std::sscanf(data.c_str(), "P6 %d %d %d%n", &shot.width, &shot.height, &max, &used) != 3 ||
        max != 255) {
        return Shot{};
    }
    size_t start = static_cast<size_t>(used) + 1;   // one whitespace byte after the header
    size_t size = static_cast<size_t>(shot.width) * shot.height * 3;
    if (data.size() < start + size) return Shot{};
    shot.rgb.assign(data.begin() + start, data.begin() + start + size);
    return shot;
}

// A recognisable colour for every screen pixel.
pm::Rgb pattern(int x, int y) {
    return pm::rgb(static_cast<uint8_t>(x), static_cast<uint8_t>(y),
                   static_cast<uint8_t>((x * 7 + y * 13) & 255));
}

pm::Surface patterned(int32_t w, int32_t h) {
    pm::Surface s;
    s.resize(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) s.at(x, y) = pattern(x, y);
    }
    return s;
}

// Counts the host pixels that are not their screen pixel, for a picture at (left, top) scaled
// by scale.
int wrong_pixels(const Shot& shot, const pm::Surface& screen, int scale, int left, int top) {
    int wrong = 0;
    for (int y = 0; y < screen.height * scale; ++y) {
        for (int x = 0; x < screen.width * scale; ++x) {
            pm::Rgb expected = screen.at(x / scale, screen.height - 1 - y / scale);
            if (shot.at(left + x, top + y) != expected) ++wrong;
        }
    }
    return wrong;
}

// The parts of Xlib that sending a close request needs (its header would bring macros such as
// None and Expose that clash with the platform's names).
struct ClientMessageEvent {
    int type;
    unsigned long serial;
    int send_event;
    void* display;
    unsigned long window;
    unsigned long message_type;
    int format;
    long data[5];
};
union XlibEvent {
    ClientMessageEvent client;
    long pad[24];
};
constexpr int kClientMessage = 33;

// Runs use(xlib, display) on a connection of its own to the display, Xlib loaded at run time so
// that the tests need no link to it; false when either cannot be had, else what use says.
bool with_xlib(const char* display_name, const std::function<bool(void*, void*)>& use) {
    void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    if (xlib == nullptr) return false;
    auto open = reinterpret_cast<void* (*)(const char*)>(dlsym(xlib, "XOpenDisplay"));
    auto flush = reinterpret_cast<int (*)(void*)>(dlsym(xlib, "XFlush"));
    auto close = reinterpret_cast<int (*)(void*)>(dlsym(xlib, "XCloseDisplay"));
    bool done = false;
    if (open && flush && close) {
        if (void* display = open(display_name)) {
            done = use(xlib, display);
            flush(display);
            close(display);
        }
    }
    dlclose(xlib);
    return done;
}

// Asks a window to close the way a window manager does (WM_DELETE_WINDOW).
bool ask_window_manager_close(const char* display_name, unsigned long window) {
    return with_xlib(display_name, [window](void* xlib, void* display) {
        auto atom = reinterpret_cast<unsigned long (*)(void*, const char*, int)>(
            dlsym(xlib, "XInternAtom"));
        auto send = reinterpret_cast<int (*)(void*, unsigned long, int, long, XlibEvent*)>(
            dlsym(xlib, "XSendEvent"));
        if (!atom || !send) return false;
        XlibEvent event{};
        event.client.type = kClientMessage;
        event.client.window = window;
        event.client.message_type = atom(display, "WM_PROTOCOLS", 0);
        event.client.format = 32;
        event.client.data[0] = static_cast<long>(atom(display, "WM_DELETE_WINDOW", 0));
        return send(display, window, 0, 0, &event) != 0;
    });
}

// Gives the keyboard to whatever window is under the pointer, as a window manager whose focus
// follows the pointer does over a window it does not manage.
bool focus_pointer_root(const char* display_name) {
    return with_xlib(display_name, [](void* xlib, void* display) {
        auto focus = reinterpret_cast<int (*)(void*, unsigned long, int, unsigned long)>(
            dlsym(xlib, "XSetInputFocus"));
        constexpr unsigned long kPointerRoot = 1;
        constexpr int kRevertToPointerRoot = 1;
        return focus && focus(display, kPointerRoot, kRevertToPointerRoot, 0) != 0;
    });
}

class SdlBackendTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!have_program("Xvfb")) {
            skip_reason_ = "Xvfb is not installed (Debian package xvfb)";
            return;
        }
        if (!have_program("xdotool") || !have_program("import")) {
            skip_reason_ = "xdotool or ImageMagick's import is not installed";
            return;
        }
        start_xvfb();
    }

    static void TearDownTestSuite() {
        if (xvfb_.pid > 0) {
            pmtest::stop_private_xvfb(&xvfb_);
        }
    }

    static void start_xvfb() {
        std::string why;
        if (!pmtest::start_private_xvfb(&xvfb_, "1280x1024x24", &why)) {
            skip_reason_ = why;
            return;
        }
        display_ = xvfb_.display;
    }

    void SetUp() override {
        if (!skip_reason_.empty()) GTEST_SKIP() << skip_reason_;
        setenv("DISPLAY", display_.c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        unsetenv("WAYLAND_DISPLAY");
        unsetenv("PAGREL_SCALE");
        unsetenv("PAGREL_REPORT_FIRST_FRAME");
        // The desktop in one window: the screen presented as a whole.
        setenv("PAGREL_DESKTOP", "window", 1);
    }

    void TearDown() override {
        delete backend_;
        backend_ = nullptr;
    }

    // Opens the back end and waits until its host window is mapped and has the focus.
    void open_window(int32_t w, int32_t h, const char* scale) {
        if (scale != nullptr) setenv("PAGREL_SCALE", scale, 1);
        backend_ = pm::create_sdl_backend(w, h);
        ASSERT_NE(backend_, nullptr);
        std::string search = "xdotool search --all --onlyvisible --pid " +
                             std::to_string(getpid()) + " 2>/dev/null";
        ASSERT_TRUE(waited_for("the host window to become visible", [&] {
            window_ = trimmed(run(search));
            if (window_.find('\n') != std::string::npos) window_.erase(window_.find('\n'));
            return !window_.empty();
        }));
        run("xdotool windowfocus " + window_);
        ASSERT_TRUE(has_keyboard(window_));
        handle_reports();
    }

    // Opens the back end on the host desktop, each window its own host window, at the scale.
    void open_on_host_desktop(const char* scale) {
        unsetenv("PAGREL_DESKTOP");
        setenv("PAGREL_SCALE", scale, 1);
        backend_ = pm::create_sdl_backend(1024, 768, false);
        ASSERT_NE(backend_, nullptr);
        ASSERT_TRUE(backend_->shows_windows());
    }

    // Lets the back end handle host events for a while; returns what came.
    std::vector<InputEvent> pump(uint64_t ms) {
        std::vector<InputEvent> events;
        uint64_t end = backend_->now_ms() + ms;
        InputEvent e;
        for (uint64_t now = backend_->now_ms(); now < end; now = backend_->now_ms()) {
            if (backend_->wait_input(end - now, &e)) events.push_back(e);
        }
        return events;
    }

    // Each step waits for the condition it needs, polled every 15 ms while the back end handles
    // host events, for at most kPatienceMs: a busy machine makes things slower, not different,
    // and only a fault reaches the bound. The failure names what was waited for; the events
    // that came meanwhile go to events when it is given.
    static constexpr uint64_t kPatienceMs = 15000;
    ::testing::AssertionResult waited_for(const std::string& what, const std::function<bool()>& met,
                                          std::vector<InputEvent>* events = nullptr) {
        const uint64_t end = backend_->now_ms() + kPatienceMs;
        while (!met()) {
            if (backend_->now_ms() >= end)
                return ::testing::AssertionFailure()
                       << "waited " << kPatienceMs << " ms for " << what;
            std::vector<InputEvent> came = pump(15);
            if (events != nullptr) events->insert(events->end(), came.begin(), came.end());
        }
        met_at_ = backend_->now_ms();
        return ::testing::AssertionSuccess();
    }
    uint64_t met_at_ = 0;   // when the last wait was met, on the back end's clock

    // Lets the back end handle every report the X server has made so far: a round trip to the
    // server, then all that has come. Returns the input it gave.
    std::vector<InputEvent> handle_reports() {
        with_xlib(display_.c_str(), [](void* xlib, void* display) {
            auto sync = reinterpret_cast<int (*)(void*, int)>(dlsym(xlib, "XSync"));
            return sync != nullptr && sync(display, 0) != 0;
        });
        std::vector<InputEvent> events;
        InputEvent e;
        while (backend_->wait_input(0, &e)) events.push_back(e);
        return events;
    }

    // Waits until the X server gives the keys to the window.
    ::testing::AssertionResult has_keyboard(const std::string& window) {
        std::string focus;
        return waited_for("the keyboard on window " + window, [&] {
                   focus = trimmed(run("xdotool getwindowfocus -f 2>/dev/null"));
                   return focus == window;
               })
               << " (it was at " << focus << ")";
    }

    // Waits until the host window shows the picture at the scale from its top left corner.
    ::testing::AssertionResult shows(const std::string& window, const pm::Surface& picture,
                                     int scale = 1) {
        Shot shot;
        int wrong = -1;
        return waited_for("window " + window + " to show the picture", [&] {
                   shot = screenshot(window);
                   if (shot.width < picture.width * scale || shot.height < picture.height * scale)
                       return false;
                   wrong = wrong_pixels(shot, picture, scale, 0, 0);
                   return wrong == 0;
               })
               << " (" << wrong << " pixels wrong in the last " << shot.width << " x "
               << shot.height << " shot)";
    }

    // Waits until SDL takes a click for a new one, not the second of a double click: its
    // double-click time (500 ms) after the click before, which the last wait saw handled.
    void past_double_click_time() {
        const uint64_t since = met_at_;
        ASSERT_TRUE(waited_for("SDL's double-click time since the click before",
                               [&] { return backend_->now_ms() >= since + 600; }));
    }

    // The visible host windows of this process once there are `count` (fewer after the wait's
    // bound).
    std::vector<std::string> wait_for_windows(size_t count);

    // Arranges main window 7 (listed, active) and window 9 it owns, in the role given, and
    // presents each whole with a pattern (main_picture_, owned_picture_); waits for both.
    void show_main_and_owned(const pm::Rect& main_rect, const char* main_title,
                             pm::HostRole role, const pm::Rect& owned_rect) {
        tops_[0] = pm::TopWindow{};
        tops_[0].window = 7;
        tops_[0].rect = main_rect;
        tops_[0].visible = true;
        tops_[0].active = true;
        tops_[0].listed = true;
        tops_[0].title = main_title;
        tops_[1] = pm::TopWindow{};
        tops_[1].window = 9;
        tops_[1].owner = 7;
        tops_[1].role = role;
        tops_[1].rect = owned_rect;
        tops_[1].visible = true;
        backend_->arrange_windows(tops_, 2);
        main_picture_ = patterned(main_rect.width(), main_rect.height());
        owned_picture_ = patterned(owned_rect.width(), owned_rect.height());
        backend_->present_window(7, main_picture_, main_picture_.bounds());
        backend_->present_window(9, owned_picture_, owned_picture_.bounds());
        ASSERT_EQ(wait_for_windows(2).size(), 2u);
    }
    // On the host desktop at the scale, main window 7 alone at {10, 300, 110, 380}, titled
    // "Main" and presented whole with a pattern (main_picture_); the ids of the visible host
    // windows once it came (none after the wait's bound).
    std::vector<std::string> show_main_alone(const char* scale) {
        open_on_host_desktop(scale);
        if (HasFatalFailure()) return {};
        tops_[0] = pm::TopWindow{};
        tops_[0].window = 7;
        tops_[0].rect = pm::Rect{10, 300, 110, 380};
        tops_[0].visible = true;
        tops_[0].active = true;
        tops_[0].title = "Main";
        backend_->arrange_windows(tops_, 1);
        main_picture_ = patterned(100, 80);
        backend_->present_window(7, main_picture_, main_picture_.bounds());
        return wait_for_windows(1);
    }
    pm::TopWindow tops_[2];
    pm::Surface main_picture_;
    pm::Surface owned_picture_;

    // Collects input until done says so (or the wait's bound passes), leaving out pointer
    // motion.
    using Done = std::function<bool(const std::vector<InputEvent>&)>;
    std::vector<InputEvent> collect(const Done& done) {
        std::vector<InputEvent> events;
        uint64_t end = backend_->now_ms() + kPatienceMs;
        InputEvent e;
        while (!done(events) && backend_->now_ms() < end) {
            if (backend_->wait_input(15, &e) && e.kind != Kind::MouseMove) events.push_back(e);
        }
        met_at_ = backend_->now_ms();
        return events;
    }

    static Done count_of(size_t n) {
        return [n](const std::vector<InputEvent>& events) { return events.size() >= n; };
    }

    // Presents an area; the host window shows it once the back end is asked for input.
    void show(const pm::Surface& screen, const pm::Rect& area) {
        backend_->present(screen, area);
        handle_reports();
    }

    std::string geometry() { return run("xdotool getwindowgeometry " + window_); }

    static std::string skip_reason_;
    static std::string display_;
    static pmtest::PrivateXvfb xvfb_;
    pm::Backend* backend_ = nullptr;
    std::string window_;
};

std::string SdlBackendTest::skip_reason_;
std::string SdlBackendTest::display_;
pmtest::PrivateXvfb SdlBackendTest::xvfb_;

TEST_F(SdlBackendTest, ShowsTheScreenDoubledPixelForPixel) {
    open_window(64, 48, "2");
    pm::Surface screen = patterned(64, 48);
    show(screen, screen.bounds());
    EXPECT_NE(geometry().find("Geometry: 128x96"), std::string::npos) << geometry();
    Shot shot = screenshot(window_);
    ASSERT_EQ(shot.width, 128);
    ASSERT_EQ(shot.height, 96);
    EXPECT_TRUE(shows(window_, screen, 2));

    // Only the presented areas reach the window, all of them, though drawn out at once; a change
    // outside them stays unseen.
    pm::Surface changed = screen;
    changed.fill(pm::Rect{0, 0, 64, 48}, pm::rgb(255, 0, 255));
    pm::Rect near_top{10, 30, 20, 40};
    pm::Rect bottom_left{0, 0, 5, 3};
    backend_->present(changed, near_top);
    show(changed, bottom_left);
    pm::Surface expected = screen;
    expected.fill(near_top, pm::rgb(255, 0, 255));
    expected.fill(bottom_left, pm::rgb(255, 0, 255));
    EXPECT_TRUE(shows(window_, expected, 2));
}

TEST_F(SdlBackendTest, ScalesToFitTheDisplayAndTheScreenFollowsTheWindow) {
    // On 1280 x 1024 the largest whole scale inside 90% is 5 for a 200 x 150 screen.
    open_window(200, 150, nullptr);
    pm::Surface screen = patterned(200, 150);
    show(screen, screen.bounds());
    EXPECT_NE(geometry().find("Geometry: 1000x750"), std::string::npos) << geometry();

    // Resized, the screen becomes what fits at the same scale: nothing cropped, no border.
    auto resized_to = [&](const char* size) {
        run("xdotool windowsize " + window_ + " " + size);
        std::vector<InputEvent> events = collect([](const std::vector<InputEvent>& e) {
            for (const auto& x : e) {
                if (x.kind == Kind::ScreenSize) return true;
            }
            return false;
        });
        for (const auto& e : events) {
            if (e.kind == Kind::ScreenSize) return e.size;
        }
        return pm::Point{};
    };
    pm::Point size = resized_to("703 500");
    EXPECT_EQ(size.x, 140);
    EXPECT_EQ(size.y, 100);
    pm::Surface smaller = patterned(140, 100);
    show(smaller, smaller.bounds());
    EXPECT_TRUE(shows(window_, smaller, 5));
    Shot shot = screenshot(window_);
    ASSERT_EQ(shot.width, 703);
    ASSERT_EQ(shot.height, 500);
    // The three columns left over are the screen's edge colour, not black.
    EXPECT_EQ(shot.at(701, 250), pattern(0, 99));

    // Far larger than any window surface can be: the window is kept to what it can show.
    size = resized_to("30000 30000");
    EXPECT_GT(size.x, 140);
    EXPECT_LE(size.x * 5, pm::kLargestHostSide);
    EXPECT_LE(size.y * 5, pm::kLargestHostSide);
    // And as small as can be, the screen is one pixel and everything goes on working.
    size = resized_to("1 1");
    EXPECT_EQ(size.x, 1);
    EXPECT_EQ(size.y, 1);
    pm::Surface dot = patterned(1, 1);
    show(dot, dot.bounds());
    size = resized_to("100 50");
    EXPECT_EQ(size.x, 20);
    EXPECT_EQ(size.y, 10);
}

// Without a window manager nothing keeps the host from sizing the window beyond its hints: the
// back end sizes it back to what a window surface can be, and even a single pixel keeps it
// working.
TEST_F(SdlBackendTest, TheWindowStaysBetweenOnePixelAndTheLargestHostSide) {
    open_window(64, 48, "2");
    pm::Surface screen = patterned(64, 48);
    show(screen, screen.bounds());

    // The size the back end has taken for the screen once it is w x h; what came after it is
    // handled too.
    auto screen_becomes = [&](int32_t w, int32_t h) {
        auto is_it = [w, h](const InputEvent& e) {
            return e.kind == Kind::ScreenSize && e.size.x == w && e.size.y == h;
        };
        std::vector<InputEvent> events = collect([&](const std::vector<InputEvent>& e) {
            return std::any_of(e.begin(), e.end(), is_it);
        });
        handle_reports();
        return ::testing::AssertionResult(std::any_of(events.begin(), events.end(), is_it))
               << "the screen never became " << w << " x " << h;
    };

    run("xdotool windowmove " + window_ + " 0 0 windowsize " + window_ + " 30000 30000");
    std::string g;
    ASSERT_TRUE(waited_for("the window sized back to what a surface can be", [&] {
        int w = 0, h = 0;
        g = geometry();
        size_t at = g.find("Geometry: ");
        return at != std::string::npos &&
               std::sscanf(g.c_str() + at, "Geometry: %dx%d", &w, &h) == 2 && w > 128 &&
               w <= pm::kLargestHostSide && h <= pm::kLargestHostSide;
    })) << g;

    run("xdotool windowsize " + window_ + " 1 1");
    ASSERT_TRUE(screen_becomes(1, 1));
    EXPECT_NE(geometry().find("Geometry: 1x1"), std::string::npos) << geometry();
    pm::Surface dot = patterned(1, 1);
    show(dot, dot.bounds());
    run("xdotool key --delay 20 Next");
    auto next = collect(count_of(2));
    ASSERT_EQ(next.size(), 2u);
    EXPECT_EQ(next[0].vkey, pm::VK_PAGEDOWN);

    // Its first size again, the screen is too, and a picture of it is shown whole.
    run("xdotool windowsize " + window_ + " 128 96");
    ASSERT_TRUE(screen_becomes(64, 48));
    pm::Surface changed = screen;
    changed.fill(pm::Rect{0, 0, 64, 48}, pm::rgb(0, 128, 255));
    show(changed, changed.bounds());
    EXPECT_TRUE(shows(window_, changed, 2));
}

// A drop as SDL reports it: the first file of each drop, and SDL's copies of the names freed
// (LeakSanitizer would see them otherwise).
TEST_F(SdlBackendTest, TheFirstFileOfADropArrives) {
    open_window(64, 48, "1");
    const pm::SdlLibrary* sdl = pm::sdl_library();
    ASSERT_NE(sdl, nullptr);
    auto push = [sdl](uint32_t type, const char* file) {
        SDL_Event e{};
        e.type = type;
        e.drop.file = file != nullptr ? sdl->strdup(file) : nullptr;
        e.drop.windowID = 0;
        ASSERT_EQ(sdl->PushEvent(&e), 1);
    };
    push(SDL_DROPBEGIN, nullptr);
    push(SDL_DROPFILE, "/tmp/one.txt");
    push(SDL_DROPTEXT, "some text");
    push(SDL_DROPFILE, "/tmp/two.txt");
    push(SDL_DROPCOMPLETE, nullptr);
    push(SDL_DROPBEGIN, nullptr);
    push(SDL_DROPFILE, "/tmp/\xC3\xA4.txt");
    push(SDL_DROPCOMPLETE, nullptr);
    auto drops = collect(count_of(2));
    ASSERT_EQ(drops.size(), 2u);
    EXPECT_EQ(drops[0].kind, Kind::Drop);
    EXPECT_EQ(drops[0].path, "/tmp/one.txt");
    EXPECT_EQ(drops[1].path, "/tmp/\xC3\xA4.txt");
    EXPECT_TRUE(handle_reports().empty());
}

// The window system composes straight into the window's surface: no raster of the screen is
// kept beside it. A new window size loses what was composed: the screen follows the window, and
// the back end asks for all of it again.
TEST_F(SdlBackendTest, ComposedIntoTheWindowSurfaceAndAskedForAgainWhenResized) {
    open_window(64, 48, "2");
    pm::ScreenTarget* target = backend_->screen_target();
    ASSERT_NE(target, nullptr);
    pm::Surface picture = patterned(40, 30);
    auto compose = [&](int32_t w, int32_t h) {
        pm::Surface expected = patterned(w, h);
        target->fill(expected.bounds(), pm::rgb(0, 0, 128));
        target->copy(picture, pm::Point{30, 25}, expected.bounds());   // cut at the edges
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                expected.at(x, y) = x >= 30 && x < 70 && y >= 25 && y < 55
                                        ? picture.at(x - 30, y - 25)
                                        : pm::rgb(0, 0, 128);
        handle_reports();
        return expected;
    };
    pm::Surface expected = compose(64, 48);
    EXPECT_TRUE(shows(window_, expected, 2));

    run("xdotool windowsize " + window_ + " 200 150");
    std::vector<InputEvent> events = collect([](const std::vector<InputEvent>& e) {
        return !e.empty() && e.back().kind == Kind::Expose;
    });
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().kind, Kind::Expose);
    pm::Point size;
    for (const auto& e : events) {
        if (e.kind == Kind::ScreenSize) size = e.size;
    }
    EXPECT_EQ(size.x, 100);
    EXPECT_EQ(size.y, 75);
    expected = compose(100, 75);
    EXPECT_TRUE(shows(window_, expected, 2));
    EXPECT_EQ(screenshot(window_).width, 200);
}

TEST_F(SdlBackendTest, RedrawsWhenTheHostLosesThePicture) {
    if (!have_program("xmessage")) GTEST_SKIP() << "xmessage is not installed (x11-utils)";
    open_window(64, 48, "1");
    pm::Surface screen = patterned(64, 48);
    show(screen, screen.bounds());
    int left = 0;
    int top = 0;
    std::string where = geometry();
    size_t at = where.find("Position: ");
    ASSERT_NE(at, std::string::npos);
    ASSERT_EQ(std::sscanf(where.c_str() + at, "Position: %d,%d", &left, &top), 2);

    // Another window over ours: Xvfb keeps no copy of what it covers.
    std::string place = "200x150+" + std::to_string(left) + "+" + std::to_string(top);
    pid_t cover = start_program({"xmessage", "-geometry", place.c_str(), "cover"});
    ASSERT_GT(cover, 0);
    bool covered = waited_for("the covering window to appear over ours", [&] {
        Shot shot = screenshot(window_);
        return shot.width == 64 && wrong_pixels(shot, screen, 1, 0, 0) > 0;
    });
    kill(cover, SIGTERM);
    waitpid(cover, nullptr, 0);
    ASSERT_TRUE(covered);

    // The uncovered window is exposed and draws again.
    EXPECT_TRUE(shows(window_, screen));
}

TEST_F(SdlBackendTest, KeysBecomeVirtualKeysAndCharacters) {
    open_window(64, 48, "1");
    run("xdotool key --delay 20 Next");
    auto next = collect(count_of(2));
    ASSERT_EQ(next.size(), 2u);
    EXPECT_EQ(next[0].kind, Kind::Key);
    EXPECT_EQ(next[0].vkey, pm::VK_PAGEDOWN);
    EXPECT_FALSE(next[0].key_up);
    EXPECT_FALSE(next[0].repeat);
    EXPECT_EQ(next[1].vkey, pm::VK_PAGEDOWN);
    EXPECT_TRUE(next[1].key_up);

    run("xdotool type --delay 20 a");
    auto a = collect(count_of(2));
    ASSERT_EQ(a.size(), 2u);
    EXPECT_EQ(a[0].character, 'a');
    EXPECT_EQ(a[0].vkey, 0);
    EXPECT_FALSE(a[0].key_up);
    EXPECT_EQ(a[1].character, 'a');
    EXPECT_TRUE(a[1].key_up);

    // A character of code page 850 arrives as its byte; one the code page lacks does not.
    // xdotool lends such characters a spare key only while it runs, so take them meanwhile.
    // The lent key races the host's keymap update on a busy machine, so a lost key is typed again.
    std::vector<InputEvent> umlaut;
    for (int attempt = 0; attempt < 4 && umlaut.empty(); ++attempt) {
        pid_t typing = start_program({"xdotool", "type", "--delay", "40", "\xE2\x82\xAC\xC3\xA4"});
        umlaut = collect([](const std::vector<InputEvent>& events) {
            for (const auto& e : events) {
                if (e.character == 0x84) return true;
            }
            return false;
        });
        waitpid(typing, nullptr, 0);
        handle_reports();
    }
    ASSERT_FALSE(umlaut.empty());
    for (const auto& e : umlaut) {
        EXPECT_EQ(e.character, 0x84) << "vkey " << e.vkey;
    }

    auto find_key = [](const std::vector<InputEvent>& events, uint16_t vkey, bool up) {
        for (const auto& e : events) {
            if (e.kind == Kind::Key && e.vkey == vkey && e.key_up == up) return e;
        }
        return InputEvent{};
    };
    run("xdotool key --delay 20 ctrl+End");
    auto end = collect(count_of(4));
    InputEvent end_down = find_key(end, pm::VK_END, false);
    EXPECT_EQ(end_down.kind, Kind::Key);
    EXPECT_EQ(end_down.modifiers, pm::kKeyCtrl);
    EXPECT_EQ(find_key(end, pm::VK_CTRL, false).modifiers, pm::kKeyCtrl);

    // SDL gives no text for Ctrl+letter: the letter comes from the key.
    run("xdotool key --delay 20 ctrl+b");
    auto b = collect(count_of(4));
    bool found = false;
    for (const auto& e : b) {
        if (e.character == 'b' && !e.key_up) {
            found = true;
            EXPECT_EQ(e.modifiers, pm::kKeyCtrl);
        }
    }
    EXPECT_TRUE(found);

    run("xdotool key --delay 20 shift+Tab space");
    auto keys = collect(count_of(6));
    EXPECT_EQ(find_key(keys, pm::VK_BACKTAB, false).modifiers, pm::kKeyShift);
    EXPECT_EQ(find_key(keys, pm::VK_SPACE, false).character, ' ');
}

TEST_F(SdlBackendTest, HeldKeyRepeatsMarkedAsAutoRepeat) {
    open_window(64, 48, "1");
    // Held until the host has repeated it twice.
    run("xdotool keydown Down");
    auto events = collect(count_of(3));
    run("xdotool keyup Down");
    auto up =
        collect([](const std::vector<InputEvent>& e) { return !e.empty() && e.back().key_up; });
    events.insert(events.end(), up.begin(), up.end());
    ASSERT_GE(events.size(), 4u);
    EXPECT_TRUE(events.back().key_up);
    EXPECT_FALSE(events.front().repeat);
    EXPECT_TRUE(events[1].repeat);
    for (const auto& e : events) EXPECT_EQ(e.vkey, pm::VK_DOWN);
}

TEST_F(SdlBackendTest, ClicksAndWheelInScreenCoordinates) {
    open_window(160, 120, "2");
    // Host pixel (21, 11) is screen pixel (10, 5) from the top: row 114 from the bottom.
    run("xdotool mousemove --window " + window_ + " 21 11 click 1");
    auto click = collect(count_of(2));
    ASSERT_EQ(click.size(), 2u);
    EXPECT_EQ(click[0].kind, Kind::MouseDown);
    EXPECT_EQ(click[0].button, 1);
    EXPECT_EQ(click[0].position.x, 10);
    EXPECT_EQ(click[0].position.y, 114);
    EXPECT_EQ(click[1].kind, Kind::MouseUp);
    EXPECT_EQ(click[1].position.y, 114);

    past_double_click_time();
    run("xdotool click --repeat 2 --delay 80 1");
    auto twice = collect(count_of(4));
    ASSERT_EQ(twice.size(), 4u);
    EXPECT_EQ(twice[0].kind, Kind::MouseDown);
    EXPECT_EQ(twice[2].kind, Kind::MouseDoubleClick);
    EXPECT_EQ(twice[3].kind, Kind::MouseUp);

    past_double_click_time();
    run("xdotool click 3 click 4 click 5");
    auto rest = collect(count_of(4));
    ASSERT_EQ(rest.size(), 4u);
    EXPECT_EQ(rest[0].kind, Kind::MouseDown);
    EXPECT_EQ(rest[0].button, 2);
    EXPECT_EQ(rest[2].kind, Kind::Wheel);
    EXPECT_EQ(rest[2].wheel_lines, 1);
    EXPECT_EQ(rest[2].position.x, 10);
    EXPECT_EQ(rest[2].position.y, 114);
    EXPECT_EQ(rest[3].wheel_lines, -1);
}

TEST_F(SdlBackendTest, TitleInUtf8AndTheIcon) {
    open_window(64, 48, "1");
    backend_->set_title("Pagrel - C:\\TMP\\\x84RGER.TXT");
    const uint32_t icon[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0x80FFFFFF};
    backend_->set_icon(icon, 2, 2);
    backend_->set_pointer_shape(1);   // the hourglass
    backend_->set_pointer_shape(99);  // not a shape: the arrow
    std::string title;
    EXPECT_TRUE(waited_for("the title", [&] {
        title = trimmed(run("xdotool getwindowname " + window_));
        return title == "Pagrel - C:\\TMP\\\xC3\xA4RGER.TXT";
    })) << title;
    if (have_program("xprop")) {
        // Width, height, then the pixels as 0xAARRGGBB, row 0 at the top.
        std::string icon;
        EXPECT_TRUE(waited_for("the icon", [&] {
            icon = trimmed(run("xprop -id " + window_ + " -notype 32c _NET_WM_ICON"));
            return icon == "_NET_WM_ICON = 2, 2, 4294901760, 4278255360, 4278190335, 2164260863";
        })) << icon;
    }
}

TEST_F(SdlBackendTest, ClosingTheWindowOrTerminatingAsksToClose) {
    open_window(64, 48, "1");
    ASSERT_TRUE(ask_window_manager_close(display_.c_str(), std::stoul(window_)));
    auto closed = collect(count_of(1));
    ASSERT_EQ(closed.size(), 1u);
    EXPECT_EQ(closed[0].kind, Kind::CloseRequest);
    EXPECT_TRUE(handle_reports().empty()) << "one close, not two";

    kill(getpid(), SIGTERM);
    auto terminated = collect(count_of(1));
    ASSERT_EQ(terminated.size(), 1u);
    EXPECT_EQ(terminated[0].kind, Kind::CloseRequest);
}

TEST_F(SdlBackendTest, WaitingIdleReturnsWhenTheTimeIsUp) {
    open_window(64, 48, "1");
    handle_reports();
    uint64_t start = backend_->now_ms();
    InputEvent e;
    EXPECT_FALSE(backend_->wait_input(150, &e));
    EXPECT_GE(backend_->now_ms() - start, 150u);
    EXPECT_FALSE(backend_->wait_input(0, &e));
}

// The windows of the program's pid that are visible, in no order.
std::vector<std::string> visible_windows() {
    std::string out = run("xdotool search --all --onlyvisible --pid " + std::to_string(getpid()) +
                          " 2>/dev/null");
    std::vector<std::string> ids;
    size_t start = 0;
    while (start < out.size()) {
        size_t end = out.find('\n', start);
        if (end == std::string::npos) end = out.size();
        if (end > start) ids.push_back(out.substr(start, end - start));
        start = end + 1;
    }
    return ids;
}

std::vector<std::string> SdlBackendTest::wait_for_windows(size_t count) {
    std::vector<std::string> ids;
    (void)waited_for("the host windows", [&] {
        ids = visible_windows();
        return ids.size() >= count;
    });
    return ids;
}

// "left top width height" of a window's pixels on the display.
std::string place_of(const std::string& window) {
    std::string info = run("xwininfo -id " + window);
    int x = 0, y = 0, w = 0, h = 0;
    const char* keys[] = {"Absolute upper-left X:", "Absolute upper-left Y:", "Width:", "Height:"};
    int* values[] = {&x, &y, &w, &h};
    for (int i = 0; i < 4; ++i) {
        size_t at = info.find(keys[i]);
        if (at != std::string::npos) *values[i] = std::atoi(info.c_str() + at + std::strlen(keys[i]));
    }
    return std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(w) + " " +
           std::to_string(h);
}

TEST_F(SdlBackendTest, EachTopWindowIsAHostWindowAtItsPlaceAndClicksComeOnTheScreen) {
    if (!have_program("xwininfo")) GTEST_SKIP() << "xwininfo is not installed (x11-utils)";
    open_on_host_desktop("2");
    if (HasFatalFailure()) return;
    int32_t w = 0, h = 0;
    backend_->screen_size(&w, &h);
    EXPECT_EQ(w, 640);   // the display, 1280 x 1024, at the scale asked for
    EXPECT_EQ(h, 512);

    pm::TopWindow tops[2];
    tops[0].window = 7;
    tops[0].rect = pm::Rect{10, 300, 110, 380};   // top 380: host row (512 - 380) * 2
    tops[0].visible = true;
    tops[0].active = true;
    tops[0].listed = true;
    tops[0].title = "Main \x84";
    tops[1].window = 9;
    tops[1].role = pm::HostRole::Popup;
    tops[1].rect = pm::Rect{20, 250, 60, 300};
    tops[1].visible = true;
    backend_->arrange_windows(tops, 2);
    pm::Surface main = patterned(100, 80);
    pm::Surface popup = patterned(40, 50);
    backend_->present_window(7, main, main.bounds());
    backend_->present_window(9, popup, popup.bounds());
    std::vector<std::string> ids = wait_for_windows(2);
    ASSERT_EQ(ids.size(), 2u);
    std::string main_id, popup_id;
    for (const std::string& id : ids) {
        (place_of(id) == "20 264 200 160" ? main_id : popup_id) = id;
    }
    ASSERT_FALSE(main_id.empty()) << place_of(ids[0]) << " / " << place_of(ids[1]);
    EXPECT_EQ(place_of(popup_id), "40 424 80 100");
    EXPECT_EQ(trimmed(run("xdotool getwindowname " + main_id)), "Main \xC3\xA4");
    EXPECT_TRUE(shows(main_id, main, 2));
    EXPECT_TRUE(shows(popup_id, popup, 2));

    // A click in the popup is a screen point, whichever window it came through.
    run("xdotool mousemove 45 427 click 1");
    auto click = collect(count_of(2));
    ASSERT_GE(click.size(), 1u);
    EXPECT_EQ(click[0].kind, Kind::MouseDown);
    EXPECT_EQ(click[0].position.x, 22);
    EXPECT_EQ(click[0].position.y, 511 - 213);

    // A window that moves under a held button (dragged by its title bar) leaves the pointer
    // where it is on the screen: the release comes there, not where SDL last saw the pointer in
    // the window.
    past_double_click_time();
    run("xdotool mousemove 60 300 mousedown 1");
    auto press = collect(count_of(1));
    ASSERT_EQ(press.size(), 1u);
    EXPECT_EQ(press[0].position.x, 30);
    EXPECT_EQ(press[0].position.y, 511 - 150);
    tops[0].rect = pm::Rect{50, 300, 150, 380};
    backend_->arrange_windows(tops, 2);
    ASSERT_TRUE(waited_for("the main window to move under the held button",
                           [&] { return place_of(main_id) == "100 264 200 160"; }))
        << place_of(main_id);
    run("xdotool mouseup 1");
    auto release = collect(count_of(1));
    ASSERT_EQ(release.size(), 1u);
    EXPECT_EQ(release[0].kind, Kind::MouseUp);
    EXPECT_EQ(release[0].position.x, 30);
    EXPECT_EQ(release[0].position.y, 511 - 150);

    // Moved, changed in part and hidden, the host windows follow.
    tops[0].rect = pm::Rect{110, 200, 210, 280};
    tops[1].visible = false;
    backend_->arrange_windows(tops, 2);
    pm::Surface changed = main;
    changed.fill(pm::Rect{0, 0, 10, 10}, pm::rgb(255, 0, 255));
    backend_->present_window(7, changed, pm::Rect{0, 0, 10, 10});
    EXPECT_TRUE(waited_for("the main window to move and the popup's to go", [&] {
        return place_of(main_id) == "220 464 200 160" && visible_windows().size() == 1;
    })) << place_of(main_id) << ", " << visible_windows().size() << " windows";
    EXPECT_TRUE(shows(main_id, changed, 2));

    // Gone from the list, gone from the host.
    backend_->arrange_windows(tops, 1);
    tops[0].visible = false;
    backend_->arrange_windows(tops, 1);
    EXPECT_TRUE(waited_for("every host window to go", [] { return visible_windows().empty(); }));
}

// A message box has no title of its own; the host's window lists show its owner's.
TEST_F(SdlBackendTest, AWindowWithoutATitleGoesByItsOwnersOnTheHost) {
    if (!have_program("xwininfo")) GTEST_SKIP() << "xwininfo is not installed (x11-utils)";
    open_on_host_desktop("1");
    if (HasFatalFailure()) return;
    show_main_and_owned(pm::Rect{10, 300, 110, 380}, "Main \x84", pm::HostRole::Dialog,
                        pm::Rect{20, 200, 220, 260});
    if (HasFatalFailure()) return;
    for (const std::string& id : visible_windows())
        EXPECT_EQ(trimmed(run("xdotool getwindowname " + id)), "Main \xC3\xA4") << place_of(id);
}

// A window that goes from over another has the X server report that area of it lost: only that
// is shown again, not the whole window under it.
TEST_F(SdlBackendTest, WhatAWindowThatGoesCoveredIsAllThatIsShownAgain) {
    if (!have_program("xwininfo")) GTEST_SKIP() << "xwininfo is not installed (x11-utils)";
    open_on_host_desktop("1");
    if (HasFatalFailure()) return;
    show_main_and_owned(pm::Rect{10, 300, 210, 460}, "Main", pm::HostRole::Popup,
                        pm::Rect{20, 350, 80, 400});
    if (HasFatalFailure()) return;
    handle_reports();   // what the windows' first showing exposed is shown before the change
    // Drawn where the picture lives, and not presented: only what is shown again shows it.
    const pm::Surface shown = main_picture_;
    const pm::Rgb drawn = pm::rgb(255, 0, 255);
    main_picture_.fill(main_picture_.bounds(), drawn);
    backend_->arrange_windows(tops_, 1);
    std::vector<std::string> ids;
    ASSERT_TRUE(waited_for("the popup's window to go", [&] {
        ids = visible_windows();
        return ids.size() == 1;
    }));
    pm::Surface expected = shown;
    expected.fill(pm::Rect{10, 50, 70, 100}, drawn);   // the popup's place in the main window
    EXPECT_TRUE(shows(ids[0], expected));
}

// One host pixel a pixel, a picture is drawn straight into its host window's pixels: a change
// shows once its area is presented. When the host resizes the window or it goes, SDL frees those
// pixels; the picture takes them back first and keeps every one.
TEST_F(SdlBackendTest, APictureLivesInItsHostWindowAndKeepsItsPixelsWhenThoseGo) {
    if (!have_program("xwininfo")) GTEST_SKIP() << "xwininfo is not installed (x11-utils)";
    std::vector<std::string> ids = show_main_alone("1");
    if (HasFatalFailure()) return;
    ASSERT_EQ(ids.size(), 1u);
    pm::TopWindow& top = tops_[0];
    pm::Surface& picture = main_picture_;
    EXPECT_TRUE(shows(ids[0], picture));

    const pm::Rect corner{0, 0, 10, 10};
    picture.fill(corner, pm::rgb(255, 0, 255));
    backend_->present_window(7, picture, corner);
    EXPECT_TRUE(shows(ids[0], picture));

    const pm::Surface before = picture;
    run("xdotool windowsize " + ids[0] + " 150 120");
    auto told = [](const std::vector<InputEvent>& events) {
        return std::any_of(events.begin(), events.end(),
                           [](const InputEvent& e) { return e.kind == Kind::Sized; });
    };
    ASSERT_TRUE(told(collect(told))) << "the host's size was never told";
    handle_reports();
    EXPECT_TRUE(picture.same_pixels(before));   // taken back from the surface SDL made anew
    backend_->present_window(7, picture, picture.bounds());
    handle_reports();

    backend_->arrange_windows(&top, 0);   // the host window is destroyed
    handle_reports();
    EXPECT_TRUE(picture.same_pixels(before));
    picture.fill(corner, pm::rgb(0, 0, 0));   // its own pixels again: writing is safe
    EXPECT_EQ(picture.at(0, 0), pm::rgb(0, 0, 0));
}

// The host sizing a window itself (a window manager's maximise or tiling) is told to the window
// system in screen pixels; the sizes the back end asked for, however many and however late their
// reports come, are not. A window that keeps its own size gets it back when next arranged.
TEST_F(SdlBackendTest, ASizeTheHostGaveIsToldAndOneTheWindowKeepsIsGivenBack) {
    if (!have_program("xwininfo")) GTEST_SKIP() << "xwininfo is not installed (x11-utils)";
    std::vector<std::string> ids = show_main_alone("2");
    if (HasFatalFailure()) return;
    ASSERT_EQ(ids.size(), 1u);
    pm::TopWindow& top = tops_[0];
    auto sizes_told = [](const std::vector<InputEvent>& events) {
        return std::count_if(events.begin(), events.end(),
                             [](const InputEvent& e) { return e.kind == Kind::Sized; });
    };

    // A drag of the border asks for a size at each motion.
    for (int32_t width = 101; width <= 120; ++width) {
        top.rect.right = top.rect.left + width;
        backend_->arrange_windows(&top, 1);
    }
    std::vector<InputEvent> asked;
    EXPECT_TRUE(waited_for("the window to have the last size asked for",
                           [&] { return place_of(ids[0]) == "20 264 240 160"; }, &asked))
        << place_of(ids[0]);
    std::vector<InputEvent> late = handle_reports();   // every report of those sizes
    asked.insert(asked.end(), late.begin(), late.end());
    EXPECT_EQ(sizes_told(asked), 0);

    run("xdotool windowsize " + ids[0] + " 301 200");
    std::vector<InputEvent> events =
        collect([&](const std::vector<InputEvent>& e) { return sizes_told(e) > 0; });
    auto told = std::find_if(events.begin(), events.end(),
                             [](const InputEvent& e) { return e.kind == Kind::Sized; });
    ASSERT_NE(told, events.end());
    EXPECT_EQ(told->window, 7u);
    EXPECT_EQ(told->size.x, 150);
    EXPECT_EQ(told->size.y, 100);

    backend_->arrange_windows(&top, 1);
    EXPECT_TRUE(waited_for("the window to get its own size back",
                           [&] { return place_of(ids[0]) == "20 264 240 160"; }))
        << place_of(ids[0]);
}

// Starts another program's window (xmessage) at the display's top left corner; its id once it
// is visible, empty when it is not after two seconds. The program's id goes into pid.
std::string start_another_program(pid_t* pid) {
    *pid = start_program({"xmessage", "-geometry", "+0+0", "another program"});
    std::string id;
    // Polled, for at most two seconds, until the window shows.
    for (int i = 0; i < 100 && id.empty(); ++i) {
        usleep(20 * 1000);
        id = trimmed(run("xdotool search --onlyvisible --class xmessage 2>/dev/null | head -1"));
    }
    return id;
}

// The keyboard's coming and going as the host has it. Given to no window in particular with the
// pointer in one of the program's windows (a pull-down, under a window manager whose focus
// follows the pointer), it is still the program's, until the pointer takes it to another
// program. On a display without a window manager it comes back with a click into the program's
// window, which the program itself then gives the keyboard and the front.
TEST_F(SdlBackendTest, TheKeyboardStaysUnderThePointerAndComesBackWithAClick) {
    if (!have_program("xwininfo") || !have_program("xmessage"))
        GTEST_SKIP() << "xwininfo or xmessage is not installed (x11-utils)";
    std::vector<std::string> ids = show_main_alone("1");
    if (HasFatalFailure()) return;
    ASSERT_EQ(ids.size(), 1u);
    // The window's pixels lie at 10, 644 (the display 1024 high, its top at 380).
    run("xdotool windowfocus " + ids[0] + " mousemove 40 680");
    ASSERT_TRUE(has_keyboard(ids[0]));
    handle_reports();
    auto deactivated = [](const std::vector<InputEvent>& events) {
        return std::any_of(events.begin(), events.end(),
                           [](const InputEvent& e) { return e.kind == Kind::Deactivate; });
    };
    ASSERT_TRUE(focus_pointer_root(display_.c_str()));
    EXPECT_FALSE(deactivated(pump(600)));

    pid_t other = -1;
    std::string other_id = start_another_program(&other);
    ASSERT_FALSE(other_id.empty());
    run("xdotool mousemove 5 5 windowfocus --sync " + other_id);
    EXPECT_TRUE(deactivated(collect(deactivated)));
    run("xdotool mousemove 40 680 click 1");
    EXPECT_TRUE(has_keyboard(ids[0]));
    kill(other, SIGTERM);
    waitpid(other, nullptr, 0);
}

// What a child process left: its exit status (-1 when it did not exit by itself) and its
// stderr.
struct ChildEnd {
    int status = -1;
    std::string stderr_text;
};
// Runs body in a child process, its stderr collected, and waits for it; the child ends with
// what body returns.
ChildEnd run_in_child(const std::function<int()>& body) {
    int fds[2];
    ChildEnd end;
    if (pipe(fds) != 0) return end;
    fflush(stderr);
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        dup2(fds[1], 2);
        _exit(body());
    }
    close(fds[1]);
    char buffer[4096];
    ssize_t n;
    while ((n = read(fds[0], buffer, sizeof buffer)) > 0) end.stderr_text.append(buffer, n);
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFEXITED(status)) end.status = WEXITSTATUS(status);
    return end;
}

// Runs create_sdl_backend in a child with the given environment changes; returns its stderr and
// whether a back end came. With report, the child then writes "NAME=value" or "NAME unset" on a
// line of stderr, for the variable of that name.
struct ChildResult {
    std::string stderr_text;
    bool created = false;
};
// Runs body in a child with the environment changed, stderr captured; created is body's answer.
ChildResult run_with_env(const std::vector<std::pair<const char*, const char*>>& env,
                         const std::function<bool()>& body) {
    ChildEnd end = run_in_child([&] {
        for (const auto& [name, value] : env) {
            if (value == nullptr) {
                unsetenv(name);
            } else {
                setenv(name, value, 1);
            }
        }
        const bool done = body();
        std::fflush(stderr);
        return done ? 0 : 1;
    });
    return ChildResult{end.stderr_text, end.status == 0};
}

ChildResult create_in_child(const std::vector<std::pair<const char*, const char*>>& env,
                            bool present_twice = false, const char* report = nullptr) {
    auto all = env;
    all.insert(all.begin(), {"PAGREL_DESKTOP", "window"});
    return run_with_env(all, [&] {
        pm::Backend* backend = pm::create_sdl_backend(32, 24);
        if (backend != nullptr && present_twice) {
            pm::Surface s = patterned(32, 24);
            pm::InputEvent e;
            for (int i = 0; i < 3; ++i) {
                backend->present(s, s.bounds());
                backend->wait_input(0, &e);
            }
        }
        if (report != nullptr) {
            const char* value = std::getenv(report);
            std::fprintf(stderr, value ? "%s=%s\n" : "%s unset\n", report, value ? value : "");
        }
        return backend != nullptr;
    });
}

constexpr const char* kNoDisplay =
    "pagrel: no display: set DISPLAY or WAYLAND_DISPLAY, or use PAGREL_BACKEND=headless\n";

// Without a display the one line says what is missing: a display at all, or the one named.
TEST(SdlNoDisplay, SaysWhichInOneLine) {
    struct Case {
        std::vector<std::pair<const char*, const char*>> env;
        const char* said;
    } cases[] = {
        {{{"DISPLAY", nullptr}, {"WAYLAND_DISPLAY", nullptr}}, kNoDisplay},
        {{{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}}, kNoDisplay},
        {{{"DISPLAY", ":4711"}, {"WAYLAND_DISPLAY", nullptr}},
         "pagrel: cannot open display :4711\n"},
        // No silent fall back to an invisible driver, and nothing more on stderr from the
        // Wayland library either.
        {{{"DISPLAY", ":4711"},
          {"WAYLAND_DISPLAY", "wayland-4711"},
          {"XDG_RUNTIME_DIR", "/nonexistent"}},
         "pagrel: cannot open display :4711 or Wayland display wayland-4711\n"},
        {{{"DISPLAY", nullptr}, {"WAYLAND_DISPLAY", "wayland-4711"}, {"XDG_RUNTIME_DIR", nullptr}},
         "pagrel: cannot open Wayland display wayland-4711 (XDG_RUNTIME_DIR is not set)\n"},
    };
    for (Case& c : cases) {
        c.env.push_back({"SDL_VIDEODRIVER", nullptr});
        ChildResult result = create_in_child(c.env);
        EXPECT_FALSE(result.created) << c.said;
        EXPECT_EQ(result.stderr_text, c.said);
    }
    // The X11 driver asked for by name: the display is what failed.
    const Case x11[] = {
        {{{"DISPLAY", ":4711"}, {"SDL_VIDEODRIVER", "x11"}},
         "pagrel: cannot open display :4711\n"},
        {{{"DISPLAY", nullptr}, {"SDL_VIDEODRIVER", "x11"}},
         "pagrel: no display: DISPLAY is not set\n"},
    };
    for (const Case& c : x11) {
        ChildResult result = create_in_child(c.env);
        EXPECT_FALSE(result.created) << c.said;
        EXPECT_EQ(result.stderr_text, c.said);
    }
    ChildResult unknown = create_in_child({{"SDL_VIDEODRIVER", "nosuchdriver"}});
    EXPECT_FALSE(unknown.created);
    EXPECT_EQ(unknown.stderr_text.rfind("pagrel: cannot start the SDL video driver nosuchdriver: ", 0), 0u)
        << unknown.stderr_text;
    EXPECT_EQ(std::count(unknown.stderr_text.begin(), unknown.stderr_text.end(), '\n'), 1);
}

TEST(SdlNoDisplay, AnInvisibleDriverAskedForByNameIsUsed) {
    ChildResult offscreen = create_in_child(
        {{"DISPLAY", nullptr}, {"WAYLAND_DISPLAY", nullptr}, {"SDL_VIDEODRIVER", "offscreen"}});
    EXPECT_TRUE(offscreen.created);
    EXPECT_EQ(offscreen.stderr_text, "");
}

TEST(SdlDesktop, AWayOfShowingThatIsNotKnownIsSaidAndTheHostDesktopUsed) {
    ChildResult odd = create_in_child(
        {{"DISPLAY", nullptr}, {"SDL_VIDEODRIVER", "offscreen"}, {"PAGREL_DESKTOP", "inside"}});
    EXPECT_TRUE(odd.created);
    EXPECT_EQ(odd.stderr_text,
              "pagrel: PAGREL_DESKTOP is host or window, not inside; using host\n");
    ChildResult host = create_in_child(
        {{"DISPLAY", nullptr}, {"SDL_VIDEODRIVER", "offscreen"}, {"PAGREL_DESKTOP", "host"}});
    EXPECT_TRUE(host.created);
    EXPECT_EQ(host.stderr_text, "");
}

// With no session bus named and none at its usual place, libdbus would run dbus-launch to start
// one for the display, and leave its daemon behind: starting must not. A bus at the usual place
// is left for libdbus to find.
TEST_F(SdlBackendTest, StartingLeavesNoBusDaemonBehind) {
    char made[] = "/tmp/pagrel-dbus-XXXXXX";
    ASSERT_NE(mkdtemp(made), nullptr);
    const std::string dir = made, runtime = dir + "/run", mark = dir + "/dbus-launch-ran";
    ASSERT_EQ(mkdir(runtime.c_str(), 0700), 0);
    {
        FILE* f = std::fopen((dir + "/dbus-launch").c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fprintf(f, "#!/bin/sh\ntouch '%s'\nexit 1\n", mark.c_str());
        std::fclose(f);
        chmod((dir + "/dbus-launch").c_str(), 0755);
    }
    const std::string path = dir + ":" + (std::getenv("PATH") ? std::getenv("PATH") : "");
    const std::vector<std::pair<const char*, const char*>> env = {
        {"DBUS_SESSION_BUS_ADDRESS", nullptr},
        {"XDG_RUNTIME_DIR", runtime.c_str()},
        {"PATH", path.c_str()}};
    ChildResult none = create_in_child(env, false, "DBUS_SESSION_BUS_ADDRESS");
    EXPECT_TRUE(none.created) << none.stderr_text;
    EXPECT_NE(access(mark.c_str(), F_OK), 0) << "dbus-launch was run";

    const int bus = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s/bus", runtime.c_str());
    ASSERT_EQ(bind(bus, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ChildResult found = create_in_child(env, false, "DBUS_SESSION_BUS_ADDRESS");
    EXPECT_NE(found.stderr_text.find("DBUS_SESSION_BUS_ADDRESS unset"), std::string::npos)
        << found.stderr_text;
    close(bus);
    run("rm -rf '" + dir + "'");
}

// The window system on the SDL back end: a window that shows no content, then the content.
bool show_content_on_sdl() {
    pm::Backend* backend = pm::create_sdl_backend(320, 240);
    if (backend == nullptr || !pm::window_system_start_with_backend(backend, 320, 240)) return false;
    pmtest::register_recorder_class();
    pm::Hwnd view = pmtest::make_recorder(pm::kDesktop, 0, 0, 100, 100);
    pm::run_until_idle();
    std::fputs("-- content --\n", stderr);
    pm::mark_content_drawn(view);
    pm::run_until_idle();
    pm::invalidate(view, nullptr, false);
    pm::mark_content_drawn(view);
    pm::run_until_idle();
    pm::window_system_end();
    return true;
}

// Asked for, the report comes at the first frame that shows the content, once, in milliseconds
// with their fractions; the first update of a host window says nothing, nor does anything unasked.
TEST(SdlFirstFrame, ReportedAtTheFirstFrameThatShowsTheContent) {
    const std::vector<std::pair<const char*, const char*>> base = {
        {"DISPLAY", nullptr}, {"SDL_VIDEODRIVER", "offscreen"}, {"PAGREL_DESKTOP", "window"}};
    auto with = [&](const char* asked) {
        auto env = base;
        env.push_back({"PAGREL_REPORT_FIRST_FRAME", asked});
        return env;
    };
    ChildResult bare = create_in_child(with("1"), true);
    ASSERT_TRUE(bare.created);
    EXPECT_EQ(bare.stderr_text, "");
    ChildResult silent = run_with_env(with(nullptr), show_content_on_sdl);
    ASSERT_TRUE(silent.created) << silent.stderr_text;
    EXPECT_EQ(silent.stderr_text, "-- content --\n");
    ChildResult told = run_with_env(with("1"), show_content_on_sdl);
    ASSERT_TRUE(told.created) << told.stderr_text;
    double ms = -1;
    char end = 0, extra = 0;
    EXPECT_EQ(std::sscanf(told.stderr_text.c_str(), "-- content --\npagrel: first frame: %lf ms%c%c",
                          &ms, &end, &extra),
              2)
        << told.stderr_text;
    EXPECT_EQ(end, '\n');
    EXPECT_GE(ms, 0);
    EXPECT_NE(told.stderr_text.find(" ms\n"), std::string::npos);
    EXPECT_NE(told.stderr_text.find('.'), std::string::npos) << told.stderr_text;
}

// ---- X errors, the lost connection, and the keyboard on a display without a window manager ----

// Another client's request on a window of the program: the window destroyed, or the program's
// connection closed (as xkill does), whichever given.
bool destroy_x_window(const char* display_name, unsigned long window) {
    return with_xlib(display_name, [window](void* xlib, void* display) {
        auto destroy = reinterpret_cast<int (*)(void*, unsigned long)>(
            dlsym(xlib, "XDestroyWindow"));
        return destroy && destroy(display, window) != 0;
    });
}
bool kill_x_client(const char* display_name, unsigned long window) {
    return with_xlib(display_name, [window](void* xlib, void* display) {
        auto kill = reinterpret_cast<int (*)(void*, unsigned long)>(dlsym(xlib, "XKillClient"));
        return kill && kill(display, window) != 0;
    });
}
// The window that has the keyboard on the display: 0 none, 1 whatever is under the pointer.
unsigned long keyboard_window(const char* display_name) {
    unsigned long focus = 0;
    with_xlib(display_name, [&focus](void* xlib, void* display) {
        auto get = reinterpret_cast<int (*)(void*, unsigned long*, int*)>(
            dlsym(xlib, "XGetInputFocus"));
        int revert = 0;
        return get && get(display, &focus, &revert) != 0;
    });
    return focus;
}

// A request that fails (here every one on a window another client destroyed) is the X server's
// error, not the end of the program: it goes on moving, sizing and drawing its windows.
TEST_F(SdlBackendTest, AnXErrorDoesNotEndTheProgram) {
    ChildEnd end = run_in_child([this] {
        std::vector<std::string> ids = show_main_alone("1");
        if (ids.size() != 1) return 3;
        if (!destroy_x_window(display_.c_str(), std::stoul(ids[0]))) return 4;
        tops_[0].rect = pm::Rect{40, 260, 180, 380};
        backend_->arrange_windows(tops_, 1);
        main_picture_ = patterned(140, 120);
        backend_->present_window(7, main_picture_, main_picture_.bounds());
        pump(300);
        delete backend_;
        backend_ = nullptr;
        return 0;
    });
    EXPECT_EQ(end.status, 0) << end.stderr_text;
    EXPECT_EQ(end.stderr_text, "");
}

// Only the loss of the connection to the X server ends the program: one line, status 2.
TEST_F(SdlBackendTest, ALostConnectionEndsTheProgramWithOneLineAndStatus2) {
    ChildEnd end = run_in_child([this] {
        std::vector<std::string> ids = show_main_alone("1");
        if (ids.size() != 1) return 3;
        if (!kill_x_client(display_.c_str(), std::stoul(ids[0]))) return 4;
        pump(3000);
        return 0;
    });
    EXPECT_EQ(end.status, 2) << end.stderr_text;
    EXPECT_EQ(end.stderr_text.rfind("pagrel: ", 0), 0u) << end.stderr_text;
    EXPECT_EQ(std::count(end.stderr_text.begin(), end.stderr_text.end(), '\n'), 1)
        << end.stderr_text;
}

// With no window manager to give the keyboard to the window clicked, the program gives it, in
// either way of showing it: a click into another program's window takes the keyboard there (and
// the program's window is no longer active; a turn of the wheel there does not), a click into
// the program's brings it back, and
// when the program's windows go the keyboard is not left nowhere.
TEST_F(SdlBackendTest, WithoutAWindowManagerTheKeyboardFollowsClicksIntoOtherPrograms) {
    if (!have_program("xmessage") || !have_program("xwininfo"))
        GTEST_SKIP() << "xmessage or xwininfo is not installed (x11-utils)";
    pid_t other = -1;
    std::string other_id = start_another_program(&other);
    ASSERT_FALSE(other_id.empty());
    auto deactivated = [](const std::vector<InputEvent>& events) {
        return std::any_of(events.begin(), events.end(),
                           [](const InputEvent& e) { return e.kind == Kind::Deactivate; });
    };
    for (bool host_desktop : {true, false}) {
        SCOPED_TRACE(host_desktop ? "windows on the host desktop" : "the desktop in one window");
        std::string ours;
        if (host_desktop) {
            std::vector<std::string> ids = show_main_alone("1");
            ASSERT_EQ(ids.size(), 1u);
            ours = ids[0];
        } else {
            setenv("PAGREL_DESKTOP", "window", 1);
            open_window(64, 48, "1");
            if (HasFatalFailure()) return;
            ours = window_;
        }
        int left = 0, top = 0;
        std::sscanf(place_of(ours).c_str(), "%d %d", &left, &top);
        const std::string inside = std::to_string(left + 20) + " " + std::to_string(top + 20);
        run("xdotool mousemove " + inside + " click 1");
        pump(300);
        ASSERT_EQ(std::to_string(keyboard_window(display_.c_str())), ours);

        // The wheel turned over the other program's window is not a click into it.
        run("xdotool mousemove 5 5 click 5");
        pump(300);
        EXPECT_EQ(std::to_string(keyboard_window(display_.c_str())), ours);
        run("xdotool mousemove 5 5 click 1");
        std::vector<InputEvent> events = host_desktop ? collect(deactivated) : pump(300);
        EXPECT_EQ(deactivated(events), host_desktop);
        EXPECT_EQ(std::to_string(keyboard_window(display_.c_str())), other_id);

        usleep(600 * 1000);   // not a double click with the click before
        run("xdotool mousemove " + inside + " click 1");
        pump(300);
        EXPECT_EQ(std::to_string(keyboard_window(display_.c_str())), ours);
        delete backend_;
        backend_ = nullptr;
        window_.clear();
        EXPECT_NE(keyboard_window(display_.c_str()), 0u) << "the keyboard went nowhere";
    }
    kill(other, SIGTERM);
    waitpid(other, nullptr, 0);
}

// Where the toolkit draws the title bar (libdecor on Wayland) it lives in surfaces that reach the
// screen only with a new picture of the window, and SDL says nothing of it: a window that shows
// its picture again only when told stays black, or keeps the title bar of an earlier state. Off
// X, the whole picture is shown again when the window is shown and when it gains or loses the
// keyboard, the changes of its title bar; other changes (the pointer coming in) show nothing.
// SDL's invisible driver, which writes each picture shown to a file, stands for Wayland here.
TEST(SdlDecorations, TheWholeWindowIsShownAgainWhenItsTitleBarMayChange) {
    char made[] = "/tmp/pagrel-frames-XXXXXX";
    ASSERT_NE(mkdtemp(made), nullptr);
    const std::string dir = made;
    const std::string frames = "ls '" + dir + "' | grep -c '^SDL_window.*[.]bmp$'";
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    fflush(stdout);
    fflush(stderr);
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        if (chdir(dir.c_str()) != 0) _exit(3);
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_VIDEO_OFFSCREEN_SAVE_FRAMES", "1", 1);
        setenv("PAGREL_DESKTOP", "window", 1);
        pm::Backend* backend = pm::create_sdl_backend(32, 24);
        const pm::SdlLibrary* sdl = pm::sdl_library();
        void* library = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_NOLOAD);
        auto from_id = reinterpret_cast<SDL_Window* (*)(Uint32)>(
            library ? dlsym(library, "SDL_GetWindowFromID") : nullptr);
        if (backend == nullptr || sdl == nullptr || from_id == nullptr) _exit(2);
        Uint32 id = 1;
        while (id < 64 && from_id(id) == nullptr) ++id;
        pm::Surface screen = patterned(32, 24);
        pm::InputEvent e;
        backend->present(screen, screen.bounds());
        backend->wait_input(0, &e);
        std::string said = trimmed(run(frames));
        for (Uint8 kind : {SDL_WINDOWEVENT_ENTER, SDL_WINDOWEVENT_SHOWN,
                           SDL_WINDOWEVENT_FOCUS_GAINED, SDL_WINDOWEVENT_FOCUS_LOST}) {
            SDL_Event event{};
            event.type = SDL_WINDOWEVENT;
            event.window.windowID = id;
            event.window.event = kind;
            sdl->PushEvent(&event);
            backend->wait_input(0, &e);
            backend->wait_input(0, &e);
            said += " " + trimmed(run(frames));
        }
        if (write(fds[1], said.data(), said.size()) < 0) _exit(4);
        _exit(0);
    }
    close(fds[1]);
    std::string said;
    char buffer[256];
    ssize_t n;
    while ((n = read(fds[0], buffer, sizeof buffer)) > 0) said.append(buffer, n);
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    run("rm -rf '" + dir + "'");
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    // Pictures shown: after the first, after the pointer came in, after shown, gained, lost.
    int first = 0, entered = 0, shown = 0, gained = 0, lost = 0;
    ASSERT_EQ(std::sscanf(said.c_str(), "%d %d %d %d %d", &first, &entered, &shown, &gained,
                          &lost), 5) << said;
    EXPECT_GE(first, 1) << said;
    EXPECT_EQ(entered, first) << said;
    EXPECT_EQ(shown, entered + 1) << said;
    EXPECT_EQ(gained, shown + 1) << said;
    EXPECT_EQ(lost, gained + 1) << said;
}

}  // namespace
