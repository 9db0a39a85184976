// The first frame that shows a window's content: reported once, when asked for, once a visible
// window that drew it has been composed and shown to the host, whatever the back end.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/display/backend.h"
#include "platform/session/session.h"
#include "platform/window/window.h"
#include "tests/support/platform/window_fixture.h"

namespace {

using namespace pm;

// Presents nothing anywhere; counts the frames it was asked to show at once.
class CountingBackend final : public Backend {
public:
    void present(const Surface&, const Rect&) override {}
    bool wait_input(uint64_t, InputEvent*) override { return false; }
    uint64_t now_ms() override { return 0; }
    void show_now() override { ++shown_now; }
    int shown_now = 0;
};

class ContentFrameTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        const char* asked = GetParam();
        if (asked != nullptr) {
            setenv("PAGREL_REPORT_FIRST_FRAME", asked, 1);
        } else {
            unsetenv("PAGREL_REPORT_FIRST_FRAME");
        }
        backend = new CountingBackend;
        ASSERT_TRUE(window_system_start_with_backend(backend, 400, 300));
        pmtest::register_recorder_class();
        testing::internal::CaptureStderr();
    }
    void TearDown() override {
        testing::internal::GetCapturedStderr();
        window_system_end();
        unsetenv("PAGREL_REPORT_FIRST_FRAME");
    }
    bool Asked() const { return GetParam() != nullptr && std::string(GetParam()) == "1"; }
    // What went to stderr since the last call.
    std::string Said() {
        std::string said = testing::internal::GetCapturedStderr();
        testing::internal::CaptureStderr();
        return said;
    }
    CountingBackend* backend = nullptr;   // owned by the window system
};

bool IsReport(const std::string& said) {
    double ms = -1;
    char end = 0, extra = 0;
    return std::sscanf(said.c_str(), "pagrel: first frame: %lf ms%c%c", &ms, &end, &extra) == 2 &&
           end == '\n' && ms >= 0 && said.find('.') != std::string::npos;
}

// A frame without content (a window only painted) is not the first frame; the first one that
// shows the content is, once; later content says nothing more.
TEST_P(ContentFrameTest, TheFirstFrameWithContentOnce) {
    Hwnd plain = pmtest::make_recorder(kDesktop, 0, 0, 100, 100);
    run_until_idle();
    EXPECT_EQ(Said(), "");
    Hwnd view = pmtest::make_recorder(kDesktop, 100, 0, 100, 100);
    run_until_idle();
    mark_content_drawn(view);
    const int before = backend->shown_now;
    run_until_idle();
    const std::string said = Said();
    if (Asked()) {
        EXPECT_TRUE(IsReport(said)) << said;
        EXPECT_EQ(backend->shown_now, before + 1);   // shown to the host before the report
    } else {
        EXPECT_EQ(said, "");
        EXPECT_EQ(backend->shown_now, before);
    }
    mark_content_drawn(view);
    mark_content_drawn(plain);
    invalidate(view, nullptr, false);
    run_until_idle();
    EXPECT_EQ(Said(), "");
}

// Content drawn in a hidden window is reported once the window is shown.
TEST_P(ContentFrameTest, HiddenContentWaitsUntilShown) {
    Hwnd view = pmtest::make_recorder(kDesktop, 0, 0, 100, 100, 0, 0);
    mark_content_drawn(view);
    run_until_idle();
    EXPECT_EQ(Said(), "");
    show_window(view, true);
    run_until_idle();
    const std::string said = Said();
    EXPECT_EQ(IsReport(said), Asked()) << said;
}

// A window that went, or is still hidden, leaves the report to the next one that shows.
TEST_P(ContentFrameTest, ContentOfAWindowGoneUnseenDoesNotCount) {
    Hwnd gone = pmtest::make_recorder(kDesktop, 0, 0, 100, 100, 0, 0);
    mark_content_drawn(gone);
    destroy_window(gone);
    run_until_idle();
    EXPECT_EQ(Said(), "");
    Hwnd hidden = pmtest::make_recorder(kDesktop, 0, 0, 100, 100, 0, 0);
    Hwnd view = pmtest::make_recorder(kDesktop, 0, 0, 100, 100);
    mark_content_drawn(hidden);
    mark_content_drawn(view);   // not held back by the hidden one
    run_until_idle();
    const std::string said = Said();
    EXPECT_EQ(IsReport(said), Asked()) << said;
}

INSTANTIATE_TEST_SUITE_P(Asked, ContentFrameTest, ::testing::Values("1", "0", nullptr),
                         [](const auto& info) {
                             return std::string(info.param == nullptr ? "Unset"
                                                : info.param[0] == '1' ? "One" : "Zero");
                         });

}  // namespace
