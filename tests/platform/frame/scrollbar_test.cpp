// Scroll bars: the codes their arrows, shaft and thumb send (through the frame to the client),
// auto-repeat, keys, range and position, the proportional thumb, and a disabled bar's silence.
#include <string>

#include "frame_fixture.h"
#include "platform/automation/dump.h"
#include "platform/automation/input.h"
#include "platform/base/surface.h"
#include "platform/controls/controls.h"

namespace frametest {
namespace {

using namespace pm;

// The thumb's outline and its two-pixel raised edge, on each side.
constexpr int32_t kThumbEdge = 3;

class ScrollTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        MakeFrame(kMainFlags);
        vbar_ = child_by_id(frame_, kFidVertScroll);
        hbar_ = child_by_id(frame_, kFidHorzScroll);
        ASSERT_NE(vbar_, kNoWindow);
        ASSERT_NE(hbar_, kNoWindow);
        for (Hwnd bar : {vbar_, hbar_})
            send(bar, ScrollMsg::SetScrollBar, make_param(50, 0), make_param(0, 100));
        Run();
        Forget();
    }

    // (code, slider position) of each scroll message, in order.
    std::vector<std::pair<uint16_t, int16_t>> Codes(MsgId msg, int32_t id) const {
        std::vector<std::pair<uint16_t, int16_t>> out;
        for (const Seen& s : Of(msg)) {
            EXPECT_EQ(s.p1, make_param(static_cast<uint16_t>(id), 0));
            out.emplace_back(param_high(s.p2), static_cast<int16_t>(param_low(s.p2)));
        }
        return out;
    }
    std::vector<uint16_t> CodesOnly(MsgId msg, int32_t id) const {
        std::vector<uint16_t> out;
        for (auto& c : Codes(msg, id)) out.push_back(c.first);
        return out;
    }

    // A point along the bar: `from_start` pixels from the end that shows the first value.
    Point Along(Hwnd bar, int32_t from_start) const {
        Rect r = screen_rect(bar);
        if (bar == vbar_) return Point{r.left + r.width() / 2, r.top - 1 - from_start};
        return Point{r.left + from_start, r.bottom + r.height() / 2};
    }
    // The stretch of the thumb's face along the bar, from the start end: [first, last].
    std::pair<int32_t, int32_t> ThumbFace(Hwnd bar) const {
        const Surface& s = screen_surface();
        Rect r = screen_rect(bar);
        int32_t length = bar == vbar_ ? r.height() : r.width();
        int32_t first = -1, last = -1;
        for (int32_t a = 17; a < length - 17; ++a) {
            Point p = Along(bar, a);
            if (s.at(p.x, p.y) == system_colour(SysColour::ButtonFace)) {
                if (first < 0) first = a;
                last = a;
            }
        }
        return {first, last};
    }
    int32_t Length(Hwnd bar) const {
        Rect r = screen_rect(bar);
        return bar == vbar_ ? r.height() : r.width();
    }

    Hwnd vbar_ = kNoWindow;
    Hwnd hbar_ = kNoWindow;
};

enum class Spot { BackArrow, ForwardArrow, PageBack, PageForward };
struct ClickCase {
    const char* name;
    bool vertical;
    Spot spot;
    uint16_t code;
};
const ClickCase kClicks[] = {
    {"up arrow", true, Spot::BackArrow, SB_LINEUP},
    {"down arrow", true, Spot::ForwardArrow, SB_LINEDOWN},
    {"shaft above", true, Spot::PageBack, SB_PAGEUP},
    {"shaft below", true, Spot::PageForward, SB_PAGEDOWN},
    {"left arrow", false, Spot::BackArrow, SB_LINELEFT},
    {"right arrow", false, Spot::ForwardArrow, SB_LINERIGHT},
    {"shaft left", false, Spot::PageBack, SB_PAGELEFT},
    {"shaft right", false, Spot::PageForward, SB_PAGERIGHT},
};

TEST_F(ScrollTest, ArrowsAndShaftSendTheirCodeThenEndScroll) {
    for (const ClickCase& c : kClicks) {
        SCOPED_TRACE(c.name);
        Forget();
        Hwnd bar = c.vertical ? vbar_ : hbar_;
        int32_t len = Length(bar);
        int32_t at = 8;
        if (c.spot == Spot::ForwardArrow) at = len - 8;
        if (c.spot == Spot::PageBack) at = 24;
        if (c.spot == Spot::PageForward) at = len - 24;
        Click(Along(bar, at));
        MsgId msg = c.vertical ? Msg::VScroll : Msg::HScroll;
        int32_t id = c.vertical ? kFidVertScroll : kFidHorzScroll;
        auto codes = Codes(msg, id);
        ASSERT_EQ(codes.size(), 2u);
        EXPECT_EQ(codes[0].first, c.code);
        EXPECT_EQ(codes[0].second, 50);
        EXPECT_EQ(codes[1].first, SB_ENDSCROLL);
        EXPECT_EQ(Count(c.vertical ? Msg::HScroll : Msg::VScroll), 0);
    }
}

TEST_F(ScrollTest, DraggingTheThumbTracksThenReleasesThenEnds) {
    auto face = ThumbFace(vbar_);
    ASSERT_GE(face.first, 0);
    int32_t middle = (face.first + face.second) / 2;
    Press(Along(vbar_, middle));
    MoveTo(Along(vbar_, middle + 30));
    MoveTo(Along(vbar_, middle + 60));
    // While dragged the thumb is drawn where the pointer holds it.
    auto moved = ThumbFace(vbar_);
    EXPECT_NEAR(moved.first, face.first + 60, 1);
    Release(Along(vbar_, middle + 60));
    auto codes = Codes(Msg::VScroll, kFidVertScroll);
    ASSERT_EQ(codes.size(), 4u);
    EXPECT_EQ(codes[0].first, SB_SLIDERTRACK);
    EXPECT_EQ(codes[1].first, SB_SLIDERTRACK);
    EXPECT_EQ(codes[2].first, SB_SLIDERPOSITION);
    EXPECT_EQ(codes[3].first, SB_ENDSCROLL);
    EXPECT_GT(codes[0].second, 50);
    EXPECT_GT(codes[1].second, codes[0].second);
    EXPECT_EQ(codes[2].second, codes[1].second);
    // The bar's own position is the program's to set.
    EXPECT_EQ(send(vbar_, ScrollMsg::QueryPos), 50);
}

TEST_F(ScrollTest, DragPastTheEndsStopsAtTheRange) {
    auto face = ThumbFace(hbar_);
    int32_t middle = (face.first + face.second) / 2;
    Press(Along(hbar_, middle));
    MoveTo(Along(hbar_, Length(hbar_) + 200));
    MoveTo(Point{-300, Along(hbar_, 0).y});
    Release(Point{-300, Along(hbar_, 0).y});
    auto codes = Codes(Msg::HScroll, kFidHorzScroll);
    ASSERT_EQ(codes.size(), 4u);
    EXPECT_EQ(codes[0], std::make_pair(uint16_t{SB_SLIDERTRACK}, int16_t{100}));
    EXPECT_EQ(codes[1], std::make_pair(uint16_t{SB_SLIDERTRACK}, int16_t{0}));
    EXPECT_EQ(codes[2], std::make_pair(uint16_t{SB_SLIDERPOSITION}, int16_t{0}));
}

TEST_F(ScrollTest, HeldArrowRepeatsUntilReleasedOrLeft) {
    Press(Along(vbar_, Length(vbar_) - 8));
    run_clock(1000);
    auto codes = CodesOnly(Msg::VScroll, kFidVertScroll);
    int downs = 0;
    for (uint16_t c : codes) downs += c == SB_LINEDOWN ? 1 : 0;
    EXPECT_GT(downs, 5);
    EXPECT_EQ(downs, static_cast<int>(codes.size()));
    // Off the arrow it stops; back on it goes on.
    MoveTo(Along(vbar_, Length(vbar_) / 2));
    Forget();
    run_clock(500);
    EXPECT_EQ(Count(Msg::VScroll), 0);
    Release(Along(vbar_, Length(vbar_) / 2));
    EXPECT_EQ(CodesOnly(Msg::VScroll, kFidVertScroll), std::vector<uint16_t>{SB_ENDSCROLL});
    Forget();
    run_clock(1000);
    EXPECT_EQ(Count(Msg::VScroll), 0);
}

TEST_F(ScrollTest, DisabledBarSendsNothing) {
    enable_window(vbar_, false);
    Run();
    Click(Along(vbar_, 8));
    Click(Along(vbar_, 24));
    Press(Along(vbar_, Length(vbar_) / 2));
    MoveTo(Along(vbar_, Length(vbar_) / 2 + 40));
    Release(Along(vbar_, Length(vbar_) / 2 + 40));
    EXPECT_EQ(send(vbar_, Msg::Char, make_param(kKeyVirtual, 1), make_param(0, VK_DOWN)), 1);
    run_clock(1000);
    EXPECT_EQ(Count(Msg::VScroll), 0);
    // Drawn without a thumb.
    EXPECT_EQ(ThumbFace(vbar_).first, -1);
    enable_window(vbar_, true);
    Click(Along(vbar_, 8));
    EXPECT_EQ(CodesOnly(Msg::VScroll, kFidVertScroll),
              (std::vector<uint16_t>{SB_LINEUP, SB_ENDSCROLL}));
}

struct KeyCase {
    uint16_t vkey;
    bool vertical;
    uint16_t code;   // 0: not a scroll key for this bar
};
const KeyCase kKeys[] = {
    {VK_UP, true, SB_LINEUP},       {VK_DOWN, true, SB_LINEDOWN},
    {VK_PAGEUP, true, SB_PAGEUP},   {VK_PAGEDOWN, true, SB_PAGEDOWN},
    {VK_LEFT, true, 0},             {VK_HOME, true, 0},
    {VK_LEFT, false, SB_LINELEFT},  {VK_RIGHT, false, SB_LINERIGHT},
    {VK_UP, false, 0},              {VK_PAGEDOWN, false, SB_PAGERIGHT},
};

TEST_F(ScrollTest, KeysSentToTheBarBecomeScrollCodes) {
    for (const KeyCase& k : kKeys) {
        SCOPED_TRACE(k.vkey);
        Forget();
        Hwnd bar = k.vertical ? vbar_ : hbar_;
        Result r = send(bar, Msg::Char, make_param(kKeyVirtual, 1), make_param(0, k.vkey));
        // A key release never scrolls.
        send(bar, Msg::Char, make_param(kKeyVirtual | kKeyUp, 1), make_param(0, k.vkey));
        MsgId msg = k.vertical ? Msg::VScroll : Msg::HScroll;
        int32_t id = k.vertical ? kFidVertScroll : kFidHorzScroll;
        if (k.code == 0) {
            EXPECT_EQ(r, 0);
            EXPECT_EQ(Count(msg), 0);
        } else {
            EXPECT_EQ(r, 1);
            EXPECT_EQ(CodesOnly(msg, id), std::vector<uint16_t>{k.code});
        }
    }
}

TEST_F(ScrollTest, RangeAndPositionAreKeptInsideEachOther) {
    send(vbar_, ScrollMsg::SetScrollBar, make_param(150, 0), make_param(0, 75));
    EXPECT_EQ(send(vbar_, ScrollMsg::QueryPos), 75);
    EXPECT_EQ(send(vbar_, ScrollMsg::QueryRange), make_param(0, 75));
    send(vbar_, ScrollMsg::SetPos, make_param(static_cast<uint16_t>(-5), 0));
    EXPECT_EQ(send(vbar_, ScrollMsg::QueryPos), 0);
    send(vbar_, ScrollMsg::SetPos, make_param(30, 0));
    EXPECT_EQ(send(vbar_, ScrollMsg::QueryPos), 30);
    // An empty range keeps the thumb at the start.
    send(vbar_, ScrollMsg::SetScrollBar, make_param(0, 0), make_param(0, 0));
    Run();
    EXPECT_EQ(ThumbFace(vbar_).first, 16 + kThumbEdge);
    enable_window(hbar_, false);
    std::string json = window_tree_json();
    EXPECT_NE(json.find("\"scrollbar\":{\"min\":0,\"max\":0,\"thumb\":0,\"enabled\":true"),
              std::string::npos);
    EXPECT_NE(json.find("\"scrollbar\":{\"min\":0,\"max\":100,\"thumb\":50,\"enabled\":false"),
              std::string::npos);
}

TEST_F(ScrollTest, ThumbIsProportionalWhenGivenItsSize) {
    auto fixed = ThumbFace(vbar_);
    EXPECT_EQ(fixed.second - fixed.first + 1, 16 - 2 * kThumbEdge);   // as long as the bar is wide
    int32_t shaft = Length(vbar_) - 32;
    send(vbar_, ScrollMsg::SetThumbSize, make_param(25, 100));
    Run();
    auto quarter = ThumbFace(vbar_);
    EXPECT_EQ(quarter.second - quarter.first + 1, shaft / 4 - 2 * kThumbEdge);
    // Position 50 of 0..100 puts it in the middle of the room left.
    EXPECT_EQ(quarter.first - kThumbEdge - 16, (shaft - shaft / 4) / 2);
    // A sliver of a share still gives a thumb as long as the bar is wide.
    send(vbar_, ScrollMsg::SetThumbSize, make_param(1, 60000));
    Run();
    auto least = ThumbFace(vbar_);
    EXPECT_EQ(least.second - least.first + 1, 16 - 2 * kThumbEdge);
}

// A moved thumb repaints only where it was and where it goes; the bar must then look as it
// does painted whole, wherever the thumb went and however its two places meet.
TEST_F(ScrollTest, AMovedThumbLeavesTheBarAsAWholeRepaintDrawsIt) {
    struct Move {
        uint16_t visible, total;   // the thumb's share (0 of 0: as long as the bar is wide)
        int16_t from, to;
    };
    const Move moves[] = {{0, 0, 50, 51},   {0, 0, 0, 100},    {0, 0, 100, 0},
                          {25, 100, 40, 45}, {25, 100, 10, 90}, {90, 100, 0, 100}};
    for (const Move& m : moves) {
        send(vbar_, ScrollMsg::SetThumbSize, make_param(m.visible, m.total));
        send(vbar_, ScrollMsg::SetPos, make_param(static_cast<uint16_t>(m.from), 0));
        Run();
        send(vbar_, ScrollMsg::SetPos, make_param(static_cast<uint16_t>(m.to), 0));
        Run();
        const Surface moved = screen_surface();
        invalidate(vbar_, nullptr, false);
        Run();
        const Surface& whole = screen_surface();
        const Rect r = screen_rect(vbar_);
        int wrong = 0;
        for (int32_t y = r.bottom; y < r.top; ++y)
            for (int32_t x = r.left; x < r.right; ++x) wrong += moved.at(x, y) != whole.at(x, y);
        EXPECT_EQ(wrong, 0) << m.visible << "/" << m.total << " " << m.from << "->" << m.to;
    }
}

TEST_F(ScrollTest, TheThumbIsARaisedBlockThatStandsOutFromTheShaftAndTheArrows) {
    send(vbar_, ScrollMsg::SetThumbSize, make_param(25, 100));
    Run();
    const Surface& s = screen_surface();
    auto face = ThumbFace(vbar_);
    int32_t start = face.first - kThumbEdge;   // the thumb's first pixel along the bar
    int32_t end = face.second + kThumbEdge;    // its last
    const Rgb outline = system_colour(SysColour::FrameBorder);
    const Rgb light = system_colour(SysColour::ButtonLight);
    const Rgb dark = system_colour(SysColour::ButtonDark);
    const Rgb shaft = system_colour(SysColour::ScrollBar);
    struct Spot {
        int32_t along;
        Rgb colour;
    };
    // Down the middle of the vertical bar: the shaft, the outline, two light rows, the face,
    // two dark rows, the outline, the shaft.
    const Spot down[] = {{start - 1, shaft}, {start, outline},   {start + 1, light},
                         {start + 2, light}, {start + 3, system_colour(SysColour::ButtonFace)},
                         {end - 2, dark},    {end - 1, dark},    {end, outline},
                         {end + 1, shaft}};
    for (const Spot& spot : down) {
        Point p = Along(vbar_, spot.along);
        EXPECT_EQ(s.at(p.x, p.y), spot.colour) << spot.along;
    }
    // Across its middle: light at the left inside the outline, dark at the right.
    Rect r = screen_rect(vbar_);
    int32_t y = Along(vbar_, (start + end) / 2).y;
    const Rgb across[] = {outline, light, light, dark, dark, outline};
    const int32_t xs[] = {r.left, r.left + 1, r.left + 2, r.right - 3, r.right - 2, r.right - 1};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(s.at(xs[i], y), across[i]) << xs[i] - r.left;
    // An arrow button has no dark outline inside the bar's edge, so the two never look alike.
    Point arrow = Along(vbar_, 1);
    EXPECT_NE(s.at(arrow.x, arrow.y), outline);
}

}  // namespace
}  // namespace frametest
