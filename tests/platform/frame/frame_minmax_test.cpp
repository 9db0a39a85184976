// Minimising, maximising and restoring (by the buttons, the title bar, the system menu and its
// keys), the minimised icon, and moving and sizing by the mouse and by the keyboard.
#include <string>

#include "frame_fixture.h"
#include "platform/automation/dump.h"
#include "platform/automation/input.h"
#include "platform/window/internal.h"

namespace frametest {
namespace {

using namespace pm;

// Rectangles are given as left, bottom, right, top, so this is a 500 x 400 frame at (100, 100).
// kScreen must match the size that FrameTest::SetUp starts the system with.
constexpr Rect kStart{100, 100, 600, 500};
constexpr Rect kScreen{0, 0, 1024, 768};

bool Same(const Rect& a, const Rect& b) {
    return a.left == b.left && a.bottom == b.bottom && a.right == b.right && a.top == b.top;
}
std::string Str(const Rect& r) {
    std::string s(1, '{');
    // Puts a comma after each number, then turns the last comma into the closing brace: kStart
    // gives {100,100,600,500}.
    for (int32_t v : {r.left, r.bottom, r.right, r.top}) s += std::to_string(v) + ",";
    s.back() = '}';
    return s;
}

// Starts from a visible frame at kStart with an empty message list. The three handles belong to
// that first frame, so a test that calls MakeFrame again has to look up the controls of the new
// one.
class MinMaxTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        MakeFrame(kMainFlags, kStart);
        sys_ = child_by_id(frame_, kFidSysMenu);
        buttons_ = child_by_id(frame_, kFidMinMax);
        title_ = child_by_id(frame_, kFidTitleBar);
        Forget();
    }
    // The control is 40 wide with two buttons of 20, so their centres are at x 10 and 30. The
    // point is mapped on each call and so follows the frame: MaxButton is (586, 486) at kStart and
    // (1010, 754) when maximised.
    Point MinButton() const { return ScreenOf(buttons_, Point{10, 10}); }
    Point MaxButton() const { return ScreenOf(buttons_, Point{30, 10}); }
    FrameData* Data() const { return frame_data(frame_); }
    // Read afresh on each call because the icon window exists just while the frame is minimised;
    // after restoring it is kNoWindow.
    Hwnd Icon() const { return Data()->icon_window; }
    Hwnd IconMenu() const {
        std::vector<Hwnd> kids = children_of(Icon());
        return kids.empty() ? kNoWindow : kids.front();
    }
    // The last Msg::MinMaxFrame the client got.
    Seen LastMinMax() const {
        std::vector<Seen> all = Of(Msg::MinMaxFrame);
        EXPECT_FALSE(all.empty());
        // Falls back to an empty Seen, so a missing message fails the checks instead of reading
        // past an empty list.
        return all.empty() ? Seen{} : all.back();
    }
    // Picks an item of an open system menu by its command.
    void ChooseFromOpenMenu(Hwnd menu, uint16_t command) {
        MenuData* d = Menu(menu);
        ASSERT_NE(d->pulldown, kNoWindow);
        // The system menu has its commands under its first bar item. They are searched by id
        // because a frame without min/max buttons has fewer of them.
        const auto& items = d->items[0].items;
        for (size_t k = 0; k < items.size(); ++k) {
            if (items[k].id == command) {
                // Returns right after the click, since choosing an item closes the menu and the
                // loop should not go on with its data.
                Click(PullItem(menu, static_cast<int>(k)));
                return;
            }
        }
        ADD_FAILURE() << "no item " << command;
    }

    Hwnd sys_ = kNoWindow;
    Hwnd buttons_ = kNoWindow;
    Hwnd title_ = kNoWindow;
};

TEST_F(MinMaxTest, MaximiseAndRestoreByTheButton) {
    Click(MaxButton());
    Seen max = LastMinMax();
    EXPECT_TRUE(max.pos_flags & kPosMaximize);
    EXPECT_TRUE(Same(max.pos, kScreen)) << Str(max.pos);
    EXPECT_TRUE(Same(max.frame_then, kStart)) << "told before the change";
    EXPECT_TRUE(Same(screen_rect(frame_), kScreen)) << Str(screen_rect(frame_));
    // The borders and the vertical scroll bar are kept when maximised, leaving 1000 for the
    // client.
    EXPECT_EQ(window_rect(client_).width(), 1024 - 8 - 16);
    Forget();
    Click(MaxButton());   // now the restore button
    Seen restore = LastMinMax();
    EXPECT_TRUE(restore.pos_flags & kPosRestore);
    EXPECT_TRUE(Same(restore.pos, kStart)) << Str(restore.pos);
    EXPECT_TRUE(Same(restore.frame_then, kScreen));
    EXPECT_TRUE(Same(screen_rect(frame_), kStart)) << Str(screen_rect(frame_));
}

TEST_F(MinMaxTest, MinimiseShowsTheIconAndADoubleClickRestores) {
    set_window_text(title_, "Pagrel");
    Click(MinButton());
    Seen min = LastMinMax();
    EXPECT_TRUE(min.pos_flags & kPosMinimize);
    EXPECT_TRUE(min.visible_then) << "told before the change";
    EXPECT_FALSE(is_visible(frame_));
    ASSERT_NE(Icon(), kNoWindow);
    EXPECT_TRUE(is_visible(Icon()));
    Rect icon = screen_rect(Icon());
    EXPECT_LT(icon.bottom, 10);   // at the bottom of the desktop
    // The place announced when minimising is the icon's, not the frame's.
    EXPECT_TRUE(Same(min.pos, icon)) << Str(min.pos) << " " << Str(icon);
    EXPECT_NE(window_tree_json().find("\"frame\":{\"state\":\"minimized\""), std::string::npos);
    // The title is drawn below the icon; one too long for the icon's place is cut short.
    auto drawn_title = [this]() {
        // Runs that start below y 20 in the icon's menu window are taken as the title; the last
        // such run wins.
        std::string text;
        for (const DrawnRun& r : drawn_runs(IconMenu()))
            if (r.start.y < 20) text = r.text;
        return text;
    };
    EXPECT_EQ(drawn_title(), "Pagrel");
    set_window_text(title_, "Pagrel - C:\\A LONG DIRECTORY\\A LONG NAME.TXT");
    Run();
    std::string cut = drawn_title();
    EXPECT_EQ(cut.substr(0, 6), "Pagrel");
    EXPECT_EQ(cut.substr(cut.size() - 3), "...");
    for (const DrawnRun& r : drawn_runs(IconMenu())) {
        if (r.start.y >= 20) continue;
        // The shortened title, dots included, must end within the width of the icon window.
        EXPECT_LE(r.start.x + r.width, screen_rect(Icon()).width());
    }
    Forget();
    Click(Centre(Icon()), true);
    Seen restore = LastMinMax();
    EXPECT_TRUE(restore.pos_flags & kPosRestore);
    EXPECT_TRUE(Same(restore.pos, kStart));
    EXPECT_TRUE(is_visible(frame_));
    EXPECT_TRUE(Same(screen_rect(frame_), kStart)) << Str(screen_rect(frame_));
    EXPECT_EQ(Icon(), kNoWindow);
    EXPECT_EQ(active_window(), frame_);
}

TEST_F(MinMaxTest, TheIconsMenuRestoresAndMaximises) {
    Click(MinButton());
    Click(Centre(Icon()));
    MenuData* d = Menu(IconMenu());
    ASSERT_NE(d->pulldown, kNoWindow);
    // The menu opens above the icon, and the commands that make no sense there are disabled.
    EXPECT_GE(screen_rect(d->pulldown).bottom, screen_rect(Icon()).top);
    // The query returns the masked bit itself, so a disabled item gives kMenuDisabled and an
    // enabled one 0.
    EXPECT_EQ(query_menu_item_attr(IconMenu(), kSysCmdMinimize, true, kMenuDisabled),
              kMenuDisabled);
    EXPECT_EQ(query_menu_item_attr(IconMenu(), kSysCmdRestore, true, kMenuDisabled), 0);
    // Goes straight from minimised to maximised without a restore in between; the icon must be
    // gone afterwards.
    ChooseFromOpenMenu(IconMenu(), kSysCmdMaximize);
    EXPECT_TRUE(LastMinMax().pos_flags & kPosMaximize);
    EXPECT_TRUE(is_visible(frame_));
    EXPECT_TRUE(Same(screen_rect(frame_), kScreen));
    EXPECT_EQ(Icon(), kNoWindow);
}

// Two states are remembered at once: that the frame was maximised before it was minimised, and the
// rectangle it had before that. The double click brings back the first, the restore button the
// second.
TEST_F(MinMaxTest, MaximisedThenMinimisedRestoresToMaximised) {
    Click(MaxButton());
    Click(MinButton());
    EXPECT_FALSE(is_visible(frame_));
    Click(Centre(Icon()), true);
    EXPECT_TRUE(Same(screen_rect(frame_), kScreen));
    // And from there the restore button goes back to the rectangle before maximising.
    Click(MaxButton());
    EXPECT_TRUE(Same(screen_rect(frame_), kStart)) << Str(screen_rect(frame_));
}

TEST_F(MinMaxTest, TitleBarDoubleClickMaximisesAndRestores) {
    Click(Centre(title_), true);
    EXPECT_TRUE(Same(screen_rect(frame_), kScreen));
    Click(Centre(title_), true);
    EXPECT_TRUE(Same(screen_rect(frame_), kStart));
}

TEST_F(MinMaxTest, SystemMenuByTheMouse) {
    Click(Centre(sys_));
    ASSERT_NE(Menu(sys_)->pulldown, kNoWindow);
    EXPECT_EQ(query_menu_item_attr(sys_, kSysCmdRestore, true, kMenuDisabled), kMenuDisabled);
    ChooseFromOpenMenu(sys_, kSysCmdMaximize);
    EXPECT_TRUE(Same(screen_rect(frame_), kScreen));
    // Restore and Maximize swap their disabled state once the frame is maximised.
    EXPECT_EQ(query_menu_item_attr(sys_, kSysCmdRestore, true, kMenuDisabled), 0);
    EXPECT_EQ(query_menu_item_attr(sys_, kSysCmdMaximize, true, kMenuDisabled), kMenuDisabled);
    Click(Centre(sys_));
    ChooseFromOpenMenu(sys_, kSysCmdRestore);
    EXPECT_TRUE(Same(screen_rect(frame_), kStart));
    Click(Centre(sys_));
    ChooseFromOpenMenu(sys_, kSysCmdClose);
    EXPECT_EQ(Count(Msg::Close), 1);
    EXPECT_TRUE(Commands().empty()) << "system commands stay with the frame";
}

TEST_F(MinMaxTest, SystemMenuByTheKeyboard) {
    Key(VK_SPACE, ' ', kKeyAlt);
    ASSERT_NE(Menu(sys_)->pulldown, kNoWindow);
    Key(0, 'x');                          // Ma~ximize
    EXPECT_TRUE(Same(screen_rect(frame_), kScreen));
    Key(VK_F5, 0, kKeyAlt);               // Restore
    EXPECT_TRUE(Same(screen_rect(frame_), kStart));
    Key(VK_F9, 0, kKeyAlt);               // Minimize
    EXPECT_FALSE(is_visible(frame_));
    // The frame is hidden at this point, so its system keys must still work while it is minimised.
    Key(VK_F5, 0, kKeyAlt);
    EXPECT_TRUE(is_visible(frame_));
    Key(VK_F4, 0, kKeyAlt);
    EXPECT_EQ(Count(Msg::Close), 1);
}

TEST_F(MinMaxTest, FrameWithoutButtonsCannotBeMinimisedOrMaximised) {
    MakeFrame(kFrameTitleBar | kFrameSysMenu | kFrameSizeBorder | kFrameVertScroll,
              Rect::from_size(200, 200, 300, 200));
    Hwnd sys = child_by_id(frame_, kFidSysMenu);
    char text[32];
    // A text length of 0 stands for an item that is not in the menu; Close is checked as well to
    // show that the menu itself is there.
    EXPECT_EQ(menu_item_text(sys, kSysCmdMinimize, true, text, sizeof text), 0u);
    EXPECT_EQ(menu_item_text(sys, kSysCmdMaximize, true, text, sizeof text), 0u);
    EXPECT_GT(menu_item_text(sys, kSysCmdClose, true, text, sizeof text), 0u);
    Forget();
    // With no button or menu item to use, the commands are sent directly, and the frame must
    // ignore them without telling the client.
    send(frame_, Msg::Command, make_param(kSysCmdMinimize, 0), 0);
    send(frame_, Msg::Command, make_param(kSysCmdMaximize, 0), 0);
    Run();
    EXPECT_EQ(Count(Msg::MinMaxFrame), 0);
    EXPECT_TRUE(is_visible(frame_));
}

// ---- moving and sizing ----------------------------------------------------------------------

TEST_F(MinMaxTest, DraggingTheTitleBarMovesTheFrame) {
    Point from = Centre(title_);
    Press(from);
    MoveTo(Point{from.x + 10, from.y - 5});
    // The movement counts from the point of the press: the result is (30, -20), not the sum of
    // both moves, which would be (40, -25).
    MoveTo(Point{from.x + 30, from.y - 20});
    Release(Point{from.x + 30, from.y - 20});
    EXPECT_TRUE(Same(screen_rect(frame_), offset(kStart, 30, -20))) << Str(screen_rect(frame_));
    EXPECT_EQ(capture_window(), kNoWindow);
    // The client moved with it and was not resized.
    EXPECT_EQ(Count(Msg::Size), 0);

    // A pointer beyond the screen (the host's, where the screen is smaller than the display)
    // counts at the screen's edge, so the frame never goes off with it.
    const Rect before = screen_rect(frame_);
    // The frame is now at {130, 80, 630, 480} and the title's centre at (370, 466). The pointer
    // counts as (1023, 0), so the frame moves by (653, -466) to {783, -386, 1283, 14}.
    from = Centre(title_);
    Press(from);
    MoveTo(Point{5000, -3000});
    Release(Point{5000, -3000});
    EXPECT_TRUE(Same(screen_rect(frame_), offset(before, kScreen.right - 1 - from.x, -from.y)))
        << Str(screen_rect(frame_));
}

// Just the grabbed edges follow the pointer. For the right edge a delta of (40, 10) takes right
// from 600 to 640, and the 10 upwards has no effect.
struct SizeCase {
    const char* name;
    Point local;       // where the border is grabbed, frame coordinates
    Point delta;       // how far the pointer goes
    Rect expected;     // the frame's screen rectangle afterwards
};
// The last case grabs the right border 10 below the top, yet both right and top move, so a corner
// reaches some way along the side.
const SizeCase kSizes[] = {
    {"right edge", Point{498, 200}, Point{40, 10}, Rect{100, 100, 640, 500}},
    {"left edge", Point{1, 200}, Point{-25, 10}, Rect{75, 100, 600, 500}},
    {"bottom edge", Point{250, 1}, Point{5, -30}, Rect{100, 70, 600, 500}},
    {"top edge", Point{250, 398}, Point{5, 25}, Rect{100, 100, 600, 525}},
    {"lower left corner", Point{1, 1}, Point{-20, -20}, Rect{80, 80, 600, 500}},
    {"upper right corner along the side", Point{498, 390}, Point{10, 10},
     Rect{100, 100, 610, 510}},
};

TEST_F(MinMaxTest, DraggingTheBorderSizesTheFrame) {
    for (const SizeCase& c : kSizes) {
        SCOPED_TRACE(c.name);
        // Puts the frame back to kStart, because the expected rectangles assume that each case
        // starts there.
        set_window_pos(frame_, kNoWindow, kStart.left, kStart.bottom, kStart.width(),
                       kStart.height(), kPosMove | kPosSize);
        Run();
        Point from = ScreenOf(frame_, c.local);
        Press(from);
        MoveTo(Point{from.x + c.delta.x, from.y + c.delta.y});
        Release(Point{from.x + c.delta.x, from.y + c.delta.y});
        EXPECT_TRUE(Same(screen_rect(frame_), c.expected)) << Str(screen_rect(frame_));
    }
}

TEST_F(MinMaxTest, SizingStopsWhereTitleAndMenuStillFit) {
    Point from = ScreenOf(frame_, Point{498, 1});   // lower right corner
    Press(from);
    // Pulls the corner far past the opposite one. The left and top edges must stay at 100 and 500
    // while the size stops at its minimum.
    MoveTo(Point{from.x - 2000, from.y + 2000});
    Release(Point{from.x - 2000, from.y + 2000});
    Rect r = screen_rect(frame_);
    EXPECT_EQ(r.left, 100);
    EXPECT_EQ(r.top, 500);
    Hwnd menu = child_by_id(frame_, kFidMenu);
    // The menu bar has wrapped onto more lines, and every one of them still fits.
    EXPECT_GT(window_rect(menu).height(), 20);
    // Menu lines are 20 high, so a multiple of 20 means whole lines; a bottom of at least 4 keeps
    // the lowest one above the border.
    EXPECT_EQ(window_rect(menu).height() % 20, 0);
    EXPECT_GT(window_rect(title_).width(), 0);
    EXPECT_EQ(window_rect(title_).height(), 20);
    EXPECT_GE(window_rect(menu).bottom, 4);
}

TEST_F(MinMaxTest, FrameWithoutSizingBorderDoesNotSize) {
    MakeFrame(kFrameTitleBar | kFrameDlgBorder, Rect::from_size(200, 200, 300, 200));
    Rect before = screen_rect(frame_);
    // The dialog border is 3 wide, so x 299 in a frame 300 wide lies on it.
    Point from = ScreenOf(frame_, Point{299, 100});
    Press(from);
    MoveTo(Point{from.x + 50, from.y});
    Release(Point{from.x + 50, from.y});
    EXPECT_TRUE(Same(screen_rect(frame_), before));
}

TEST_F(MinMaxTest, KeyboardMoveAndSizeFromTheSystemMenu) {
    Key(VK_F7, 0, kKeyAlt);               // Move
    Key(VK_RIGHT);
    Key(VK_RIGHT);
    Key(VK_DOWN);
    EXPECT_EQ(CharDowns(), 0) << "keys stay with the move";
    Key(VK_ENTER);
    // One arrow key is a step of 8: two to the right and one down give (16, -8).
    EXPECT_TRUE(Same(screen_rect(frame_), offset(kStart, 16, -8))) << Str(screen_rect(frame_));
    Key(VK_F7, 0, kKeyAlt);
    Key(VK_LEFT);
    Key(VK_ESC);                          // goes back
    // Escape returns to where this second move began, not to kStart.
    EXPECT_TRUE(Same(screen_rect(frame_), offset(kStart, 16, -8)));
    Key(VK_F8, 0, kKeyAlt);               // Size: the right and bottom edges
    Key(VK_RIGHT);
    Key(VK_DOWN);
    Key(VK_ENTER);
    Rect r = screen_rect(frame_);
    // Sizing starts from {116, 92, 616, 492}; Right takes the right edge to 624 and Down takes the
    // bottom to 84, while left and top stay.
    EXPECT_TRUE(Same(r, Rect{116, 84, 624, 492})) << Str(r);
    Key(VK_DOWN);
    // Nothing was forgotten since SetUp, so a count of 1 also proves that the arrows, Enter and
    // Escape used before were kept from the client.
    EXPECT_EQ(CharDowns(), 1) << "afterwards keys reach the client again";
}

}  // namespace
}  // namespace frametest
