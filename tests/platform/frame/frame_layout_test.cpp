// Where a frame puts its controls and its client, for the sets of controls programs ask for, and
// how the layout follows a change of size.
#include <string>

#include "frame_fixture.h"
#include "platform/gpi/gpi.h"
#include "platform/switchlist/switchlist.h"
#include "tests/support/platform/host_event.h"

namespace frametest {
namespace {

using namespace pm;

// Rectangles are left, bottom, right, top. In the main window case the top border leaves 400 - 4 =
// 396, the title bar takes 396 down to 376 and the menu bar 376 down to 356, which is where the
// client's top lies.
struct LayoutCase {
    const char* name;
    uint32_t flags;
    // Expected rectangles in frame coordinates of a 500 x 400 frame; empty means "not there".
    Rect sys_menu, title, min_max, menu, vscroll, hscroll, client;
};

// Border 4 (sizing), 3 (dialog); title bar, menu bar 20; scroll bars 16.
const LayoutCase kLayouts[] = {
    {"main window", kMainFlags,
     Rect{4, 376, 24, 396}, Rect{24, 376, 456, 396}, Rect{456, 376, 496, 396},
     Rect{4, 356, 496, 376}, Rect{480, 20, 496, 356}, Rect{4, 4, 480, 20}, Rect{4, 20, 480, 356}},
    {"help window", kFrameTitleBar | kFrameSysMenu | kFrameSizeBorder | kFrameVertScroll,
     Rect{4, 376, 24, 396}, Rect{24, 376, 496, 396}, Rect{}, Rect{}, Rect{480, 4, 496, 376},
     Rect{}, Rect{4, 4, 480, 376}},
    {"dialog border and title", kFrameTitleBar | kFrameDlgBorder,
     Rect{}, Rect{3, 377, 497, 397}, Rect{}, Rect{}, Rect{}, Rect{}, Rect{3, 3, 497, 377}},
    {"no controls", 0, Rect{}, Rect{}, Rect{}, Rect{}, Rect{}, Rect{}, Rect{0, 0, 500, 400}},
    {"minimise button only", kFrameTitleBar | kFrameMinButton | kFrameBorder,
     Rect{}, Rect{1, 379, 479, 399}, Rect{479, 379, 499, 399}, Rect{}, Rect{}, Rect{},
     Rect{1, 1, 499, 379}},
    {"horizontal scroll bar alone", kFrameHorzScroll | kFrameSizeBorder,
     Rect{}, Rect{}, Rect{}, Rect{}, Rect{}, Rect{4, 4, 496, 20}, Rect{4, 20, 496, 396}},
};

// ctest names a case by its name, not by a dump of its bytes.
void PrintTo(const LayoutCase& c, std::ostream* out) { *out << c.name; }

// FrameTest already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class FrameLayout : public FrameTest, public ::testing::WithParamInterface<LayoutCase> {};

// Checks one control against its expected place. A failed ASSERT leaves only this function, so the
// remaining controls of the case are still checked.
void ExpectControl(Hwnd frame, int32_t id, const Rect& want, const char* what) {
    Hwnd control = child_by_id(frame, id);
    if (want.empty()) {
        EXPECT_EQ(control, kNoWindow) << what << " should not be there";
        return;
    }
    ASSERT_NE(control, kNoWindow) << what << " is missing";
    Rect got = window_rect(control);
    // The sides are compared one by one so that a failure tells which edge is off.
    EXPECT_EQ(got.left, want.left) << what;
    EXPECT_EQ(got.bottom, want.bottom) << what;
    EXPECT_EQ(got.right, want.right) << what;
    EXPECT_EQ(got.top, want.top) << what;
}

TEST_P(FrameLayout, ControlsAndClientHaveTheirPlaces) {
    const LayoutCase& c = GetParam();
    // The frame stands at 100, 100 while the expected rectangles count from 0, so the check also
    // shows that window_rect is relative to the parent.
    MakeFrame(c.flags, Rect::from_size(100, 100, 500, 400));
    ExpectControl(frame_, kFidSysMenu, c.sys_menu, "system menu");
    ExpectControl(frame_, kFidTitleBar, c.title, "title bar");
    ExpectControl(frame_, kFidMinMax, c.min_max, "min/max buttons");
    ExpectControl(frame_, kFidMenu, c.menu, "menu bar");
    ExpectControl(frame_, kFidVertScroll, c.vscroll, "vertical scroll bar");
    ExpectControl(frame_, kFidHorzScroll, c.hscroll, "horizontal scroll bar");
    ExpectControl(frame_, kFidClient, c.client, "client");
    // The handle handed back at creation and the child found by id must be the same window.
    EXPECT_EQ(child_by_id(frame_, kFidClient), client_);
}

// gtest accepts only letters, digits and underscores in these names, so "main window" becomes
// main_window. Only spaces and slashes are replaced: a new case must avoid other punctuation and
// must still have a unique name afterwards.
INSTANTIATE_TEST_SUITE_P(Flags, FrameLayout, ::testing::ValuesIn(kLayouts),
                         [](const ::testing::TestParamInfo<LayoutCase>& info) {
                             std::string name = info.param.name;
                             for (char& ch : name)
                                 if (ch == ' ' || ch == '/') ch = '_';
                             return name;
                         });

// The flags are filled in while the client handles its own Msg::Create, so they can be true only
// if the controls existed before it.
TEST_F(FrameTest, ClientIsCreatedLastAndFindsTheControls) {
    MakeFrame(kMainFlags);
    EXPECT_TRUE(g_create_view.saw_vscroll);
    EXPECT_TRUE(g_create_view.saw_hscroll);
    EXPECT_TRUE(g_create_view.saw_title);
    EXPECT_TRUE(g_create_view.saw_menu);
}

TEST_F(FrameTest, SizeChangeLaysOutAgainAndTellsTheClient) {
    MakeFrame(kMainFlags, Rect::from_size(100, 100, 500, 400));
    Forget();
    set_window_pos(frame_, kNoWindow, 0, 0, 300, 200, kPosSize);
    Run();
    // Two borders of 4 and the vertical scroll bar leave 276 of 300. In height the title bar, the
    // menu bar and the horizontal scroll bar go too, leaving 136 of 200.
    EXPECT_EQ(window_rect(client_).width(), 300 - 8 - 16);
    EXPECT_EQ(window_rect(client_).height(), 200 - 8 - 20 - 20 - 16);
    // The last Size message is the one compared, since more than one may come. Its p2 holds the
    // width in the low half and the height in the high half.
    std::vector<Seen> sizes = Of(Msg::Size);
    ASSERT_FALSE(sizes.empty());
    EXPECT_EQ(param_low(sizes.back().p2), 300 - 8 - 16);
    EXPECT_EQ(param_high(sizes.back().p2), 200 - 8 - 20 - 20 - 16);
    // The buttons end at the inner edge of the right border, 300 - 4.
    EXPECT_EQ(window_rect(child_by_id(frame_, kFidMinMax)).right, 296);
}

TEST_F(FrameTest, InvisibleFrameStaysHiddenUntilShown) {
    Hwnd client = kNoWindow;
    // Created directly because MakeFrame passes kStyleVisible. The client exists from the start,
    // but is seen only once its frame is shown.
    Hwnd frame = create_standard_window(kDesktop, 0, kMainFlags, "FrameTestClient", "Hidden", 0,
                                        1, &client);
    ASSERT_NE(frame, kNoWindow);
    EXPECT_FALSE(is_visible(frame));
    EXPECT_NE(client, kNoWindow);
    show_window(frame, true);
    EXPECT_TRUE(is_visible(client));
}

TEST_F(FrameTest, UnknownClientClassFailsTheCreation) {
    // Starts with a value that is not kNoWindow, so the last check proves that the failed call
    // wrote to it.
    Hwnd client = 123;
    Hwnd frame = create_standard_window(kDesktop, kStyleVisible, kMainFlags, "NoSuchClass", "x",
                                        0, 1, &client);
    EXPECT_EQ(frame, kNoWindow);
    EXPECT_EQ(client, kNoWindow);
}

// The text is set once on each window and read from the other, so both directions are covered.
TEST_F(FrameTest, TitleFollowsTheTitleBarAndTheFrame) {
    MakeFrame(kMainFlags);
    Hwnd title = child_by_id(frame_, kFidTitleBar);
    char text[64];
    set_window_text(title, "Pagrel - C:\\A.TXT");
    window_text(frame_, text, sizeof text);
    EXPECT_STREQ(text, "Pagrel - C:\\A.TXT");
    set_window_text(frame_, "Other");
    window_text(title, text, sizeof text);
    EXPECT_STREQ(text, "Other");
}

TEST_F(FrameTest, ActiveAndInactiveTitleBarsLookDifferent) {
    MakeFrame(kMainFlags, Rect::from_size(100, 100, 400, 300));
    Hwnd first = frame_;
    Hwnd first_title = child_by_id(first, kFidTitleBar);
    // A corner pixel of the title bar is away from the text.
    Point corner = ScreenOf(first_title, Point{3, 3});
    EXPECT_EQ(Pixel(corner), system_colour(SysColour::ActiveTitle));
    // The first frame ends at x = 500 and this one starts at 550, so the watched corner is not
    // covered and its colour can change only through the loss of activation.
    MakeFrame(kMainFlags, Rect::from_size(550, 100, 400, 300));
    EXPECT_EQ(active_window(), frame_);
    EXPECT_EQ(Pixel(corner), system_colour(SysColour::InactiveTitle));
    // A click on the first frame's title bar activates it again.
    Click(Centre(first_title));
    EXPECT_EQ(active_window(), first);
    EXPECT_EQ(Pixel(corner), system_colour(SysColour::ActiveTitle));
}

TEST_F(FrameTest, ActivationIsPassedToTheClient) {
    MakeFrame(kMainFlags, Rect::from_size(100, 100, 400, 300));
    Hwnd first = frame_;
    MakeFrame(kMainFlags, Rect::from_size(550, 100, 400, 300));
    // Drops the messages from creating both frames, so what follows comes from the click alone.
    Forget();
    Click(Centre(child_by_id(first, kFidTitleBar)));
    std::vector<Seen> acts = Of(Msg::Activate);
    ASSERT_FALSE(acts.empty());
    // Both clients write to the same record, so only the last message is compared, not the number
    // of them.
    EXPECT_EQ(acts.back().p1, make_param(1, 1));
}

TEST_F(FrameTest, EraseBackgroundComesBeforeTheClientPaints) {
    MakeFrame(kMainFlags);
    // With the answer 1 the client area is filled with the window background; with 0 its pixels
    // are left alone. Both are tried on the same frame.
    for (Result answer : {Result{1}, Result{0}}) {
        g_erase_answer = answer;
        // Paint something the erase must cover.
        Ps ps = get_ps(client_);
        // A marker colour that tells the two outcomes apart: it must be gone after an erase and
        // still there without one.
        gpi_fill_rect(ps, client_rect(client_), rgb(1, 2, 3));
        release_ps(ps);
        Forget();
        invalidate(frame_, nullptr, true);
        Run();
        std::vector<Seen> erases = Of(Msg::EraseBackground);
        ASSERT_FALSE(erases.empty());
        Point inside = Centre(client_);
        if (answer == 1) {
            EXPECT_EQ(Pixel(inside), system_colour(SysColour::WindowBackground));
            // The client's own paint follows the erase.
            int last_erase = -1, last_paint = -1;
            // Of would lose the order between different messages, so the whole record is searched.
            // A Paint that never came leaves last_paint at -1, and the comparison then fails.
            std::vector<Seen> all = All();
            for (int i = 0; i < static_cast<int>(all.size()); ++i) {
                if (all[i].msg == Msg::EraseBackground) last_erase = i;
                if (all[i].msg == Msg::Paint) last_paint = i;
            }
            EXPECT_GT(last_paint, last_erase);
        } else {
            // The client's paint draws nothing, so the marker survives it too.
            EXPECT_EQ(Pixel(inside), rgb(1, 2, 3));
        }
    }
}

TEST_F(FrameTest, WindowListEntryAndTheHostCloseRequest) {
    // kMainFlags has no kFrameTaskList, so it is added here to get an entry in the list.
    MakeFrame(kMainFlags | kFrameTaskList);
    ASSERT_EQ(switch_entry_count(), 1);
    EXPECT_STREQ(switch_entry(0)->title, "Test");
    set_window_text(child_by_id(frame_, kFidTitleBar), "Renamed");
    EXPECT_STREQ(switch_entry(0)->title, "Renamed");
    Forget();
    pmtest::HostEvent(InputEvent::Kind::CloseRequest).send();
    // The client answers Close without destroying anything, so the frame is still there to be
    // destroyed below, and its entry must go with it.
    EXPECT_EQ(Count(Msg::Close), 1);
    destroy_window(frame_);
    EXPECT_EQ(switch_entry_count(), 0);
}

}  // namespace
}  // namespace frametest
