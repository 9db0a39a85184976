// The menu bar: attributes by id (through the pull-downs too), use by the mouse and by the
// keyboard, disabled items that can never be chosen, the help item, and how items look.
#include <functional>
#include <string>

#include "frame_fixture.h"
#include "platform/automation/dump.h"
#include "platform/automation/input.h"
#include "platform/base/surface.h"
#include "platform/window/internal.h"
#include "platform/window/state.h"

namespace frametest {
namespace {

using namespace pm;

class MenuTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        MakeFrame(kMainFlags);
        menu_ = child_by_id(frame_, kFidMenu);
        ASSERT_NE(menu_, kNoWindow);
        Forget();
    }
    bool Open() const { return Menu(menu_)->pulldown != kNoWindow; }
    int Selected() const { return Menu(menu_)->selected; }
    MenuMode Mode() const { return Menu(menu_)->mode; }

    Hwnd menu_ = kNoWindow;
};

// ---- attributes -----------------------------------------------------------------------------

struct AttrCase {
    uint16_t id;
    bool include_submenus;
    bool found;
};
const AttrCase kAttrCases[] = {
    {kFile, false, true},        // a bar item
    {kClear, false, false},      // inside a pull-down: only found when asked to search
    {kClear, true, true},
    {kDeep, true, true},         // a pull-down inside a pull-down
    {kHelpItem, false, true},
    {777, true, false},          // no such item
    {0, true, false},            // separators have no id to be found by
};

TEST_F(MenuTest, AttributesById) {
    for (const AttrCase& c : kAttrCases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(set_menu_item_attr(menu_, c.id, c.include_submenus, kMenuDisabled,
                                     kMenuDisabled),
                  c.found);
        uint16_t bits = query_menu_item_attr(menu_, c.id, c.include_submenus,
                                             kMenuDisabled | kMenuChecked);
        EXPECT_EQ(bits, c.found ? kMenuDisabled : 0);
    }
}

TEST_F(MenuTest, MaskLeavesOtherAttributesAlone) {
    set_menu_item_attr(menu_, kHex, true, kMenuDisabled, kMenuDisabled);
    set_menu_item_attr(menu_, kHex, true, kMenuChecked, kMenuChecked);
    EXPECT_EQ(query_menu_item_attr(menu_, kHex, true, 0xFFFF), kMenuDisabled | kMenuChecked);
    set_menu_item_attr(menu_, kHex, true, kMenuDisabled, 0);
    EXPECT_EQ(query_menu_item_attr(menu_, kHex, true, 0xFFFF), kMenuChecked);
    // Value bits outside the mask are ignored.
    set_menu_item_attr(menu_, kHex, true, kMenuChecked, kMenuChecked | kMenuDisabled);
    EXPECT_EQ(query_menu_item_attr(menu_, kHex, true, 0xFFFF), kMenuChecked);
    char text[32];
    EXPECT_EQ(menu_item_text(menu_, kFind, true, text, sizeof text), 11u);
    EXPECT_STREQ(text, "~Find...\tF7");
}

TEST_F(MenuTest, DumpDescribesItemsAndTheirState) {
    set_menu_item_attr(menu_, kClear, true, kMenuDisabled, kMenuDisabled);
    set_menu_item_attr(menu_, kLineNumbers, true, kMenuChecked, kMenuChecked);
    std::string json = window_tree_json();
    EXPECT_NE(json.find("\"menu\":[{\"id\":1,\"text\":\"~File\",\"enabled\":true,"
                        "\"checked\":false,\"items\":[{\"id\":10,"),
              std::string::npos);
    EXPECT_NE(json.find("{\"id\":12,\"text\":\"~Clear\",\"enabled\":false,\"checked\":false}"),
              std::string::npos);
    EXPECT_NE(json.find("{\"id\":31,\"text\":\"~Line Numbers\",\"enabled\":true,"
                        "\"checked\":true}"),
              std::string::npos);
    EXPECT_NE(json.find("\"text\":\"~Find...\\tF7\""), std::string::npos);
    EXPECT_NE(json.find("\"menuKind\":\"system\",\"menu\":[{\"id\":32770,\"text\":\"\","),
              std::string::npos);
}

// ---- the mouse ------------------------------------------------------------------------------

TEST_F(MenuTest, ClickTitleThenItemSendsItsCommandAfterClosing) {
    Click(BarItem(menu_, 0));
    ASSERT_TRUE(Open());
    ASSERT_EQ(Count(Msg::InitMenu), 1);
    EXPECT_EQ(param_low(Of(Msg::InitMenu)[0].p1), kFile);
    // The pull-down is on top, just below the title.
    Rect pull = screen_rect(Menu(menu_)->pulldown);
    EXPECT_EQ(pull.top, screen_rect(menu_).bottom + Menu(menu_)->items[0].rect.bottom);
    Click(PullItem(menu_, 1));
    EXPECT_FALSE(Open());
    EXPECT_EQ(Mode(), MenuMode::Idle);
    EXPECT_EQ(Commands(), std::vector<uint16_t>{kClear});
    EXPECT_EQ(capture_window(), kNoWindow);
}

// A command may take a while: the screen shows its pull-down gone and the title no longer
// highlighted when the command comes, not only once the queue is idle again.
TEST_F(MenuTest, TheScreenShowsThePullDownGoneWhenItsCommandComes) {
    const Rgb title_before = Pixel(BarItem(menu_, 0));
    Click(BarItem(menu_, 0));
    ASSERT_TRUE(Open());
    const Rect pull = screen_rect(Menu(menu_)->pulldown);
    // The pull-down's outline at its lower left, over the client.
    g_command_probe = Point{pull.left, pull.bottom};
    const Rgb pulldown = Pixel(g_command_probe);
    Click(PullItem(menu_, 1));
    ASSERT_EQ(Commands(), std::vector<uint16_t>{kClear});
    const Rgb client = Pixel(g_command_probe);
    ASSERT_NE(client, pulldown);
    EXPECT_EQ(Of(Msg::Command)[0].probe_then, client);
    EXPECT_EQ(Pixel(BarItem(menu_, 0)), title_before);
}

TEST_F(MenuTest, DragFromTitleAcrossItemsChoosesOnRelease) {
    Press(BarItem(menu_, 1));                      // Options
    ASSERT_TRUE(Open());
    MoveTo(BarItem(menu_, 2));                     // across to Search: its pull-down opens
    EXPECT_EQ(Selected(), 2);
    MoveTo(PullItem(menu_, 0));
    MoveTo(PullItem(menu_, 1));
    EXPECT_EQ(Menu(menu_)->pull_selected, 1);
    Release(PullItem(menu_, 1));
    EXPECT_EQ(Commands(), std::vector<uint16_t>{kNext});
}

TEST_F(MenuTest, ReleaseOverTitleKeepsThePullDownOpen) {
    Click(BarItem(menu_, 2));
    EXPECT_TRUE(Open());
    EXPECT_EQ(Mode(), MenuMode::Open);
    // A click outside closes it without a command.
    Click(Centre(client_));
    EXPECT_FALSE(Open());
    EXPECT_TRUE(Commands().empty());
}

TEST_F(MenuTest, DisabledItemsAreNeverSent) {
    set_menu_item_attr(menu_, kClear, true, kMenuDisabled, kMenuDisabled);
    set_menu_item_attr(menu_, kHelpItem, false, kMenuDisabled, kMenuDisabled);
    Click(BarItem(menu_, 0));
    Click(PullItem(menu_, 1));        // by the mouse
    EXPECT_TRUE(Open());              // the menu stays open
    Click(PullItem(menu_, 2));        // the separator
    EXPECT_TRUE(Open());
    Key(0, 'c');                      // by its mnemonic: highlighted, not chosen
    EXPECT_EQ(Menu(menu_)->pull_selected, 1);
    Key(VK_ENTER);                    // highlighted and Enter
    EXPECT_TRUE(Open());
    Key(VK_ESC);
    Key(VK_ESC);
    Click(BarItem(menu_, 3));         // the disabled help button
    EXPECT_TRUE(Commands().empty());
    EXPECT_EQ(Count(Msg::Help), 0);
    EXPECT_EQ(Mode(), MenuMode::Idle);
}

TEST_F(MenuTest, HelpItemSendsHelp) {
    Click(BarItem(menu_, 3));
    std::vector<Seen> help = Of(Msg::Help);
    ASSERT_EQ(help.size(), 1u);
    EXPECT_EQ(param_low(help[0].p1), kHelpItem);
    EXPECT_TRUE(Commands().empty());
    // It is drawn at the right end of the bar.
    EXPECT_GT(Menu(menu_)->items[3].rect.right, client_rect(menu_).right - 8);
}

TEST_F(MenuTest, NarrowBarWrapsOntoMoreLines) {
    set_window_pos(frame_, kNoWindow, 0, 0, 140, 300, kPosSize);
    Run();
    Rect bar = window_rect(menu_);
    ASSERT_GT(bar.height(), 20);
    EXPECT_EQ(bar.height() % 20, 0);
    EXPECT_EQ(window_rect(client_).top, bar.bottom);
    const auto& items = Menu(menu_)->items;
    EXPECT_LT(items.back().rect.top, items.front().rect.top);   // help item on a later line
    for (const MenuItem& item : items) {
        EXPECT_GE(item.rect.left, 0);
        EXPECT_LE(item.rect.right, bar.width());
        EXPECT_GE(item.rect.bottom, 0);
    }
    // A title on a lower line opens its pull-down below itself.
    int lower = -1;
    for (int i = 0; i < 3; ++i)
        if (items[static_cast<size_t>(i)].rect.top < items[0].rect.top) lower = i;
    ASSERT_GE(lower, 0);
    Click(BarItem(menu_, lower));
    ASSERT_TRUE(Open());
    Point title_bottom = ScreenOf(menu_, Point{0, items[static_cast<size_t>(lower)].rect.bottom});
    EXPECT_EQ(screen_rect(Menu(menu_)->pulldown).top, title_bottom.y);
    // Wide again: one line.
    Key(VK_ESC);
    set_window_pos(frame_, kNoWindow, 0, 0, 600, 300, kPosSize);
    Run();
    EXPECT_EQ(window_rect(menu_).height(), 20);
}

// Pixels of a colour inside a rectangle of the screen.
int CountScreenColour(const Rect& r, Rgb colour) {
    const Surface& s = screen_surface();
    int n = 0;
    for (int32_t y = r.bottom; y < r.top; ++y)
        for (int32_t x = r.left; x < r.right; ++x)
            if (s.at(x, y) == colour) ++n;
    return n;
}

// ---- the keyboard ---------------------------------------------------------------------------

TEST_F(MenuTest, F10ArrowsAndEnter) {
    Key(VK_F10);
    EXPECT_EQ(Mode(), MenuMode::Bar);
    EXPECT_EQ(Selected(), 0);
    Key(VK_RIGHT);
    EXPECT_EQ(Selected(), 1);
    Key(VK_LEFT);
    Key(VK_LEFT);                     // past the first title: the system menu
    Hwnd sys = child_by_id(frame_, kFidSysMenu);
    EXPECT_EQ(Mode(), MenuMode::Idle);
    EXPECT_EQ(Menu(sys)->mode, MenuMode::Bar);
    Key(VK_LEFT);                     // and on round to the help item
    EXPECT_EQ(Menu(sys)->mode, MenuMode::Idle);
    EXPECT_EQ(Selected(), 3);
    Key(VK_RIGHT);                    // the system menu again
    Key(VK_RIGHT);
    EXPECT_EQ(Selected(), 0);
    Key(VK_RIGHT);
    Key(VK_DOWN);                     // opens Options with its first item highlighted
    ASSERT_TRUE(Open());
    EXPECT_EQ(Menu(menu_)->pull_selected, 0);
    Key(VK_DOWN);                     // skips the separator
    EXPECT_EQ(Menu(menu_)->pull_selected, 2);
    Key(VK_UP);
    EXPECT_EQ(Menu(menu_)->pull_selected, 0);
    Key(VK_LEFT);                     // the neighbour's pull-down opens, here File's
    Key(VK_LEFT);                     // and past the first title the system menu's
    EXPECT_NE(Menu(sys)->pulldown, kNoWindow);
    EXPECT_FALSE(Open());
    Key(VK_RIGHT);
    Key(VK_RIGHT);
    Key(VK_RIGHT);                    // the next title's pull-down
    EXPECT_EQ(Selected(), 2);
    EXPECT_TRUE(Open());
    Key(VK_ENTER);
    EXPECT_EQ(Commands(), std::vector<uint16_t>{kFind});
    EXPECT_EQ(Mode(), MenuMode::Idle);
    // No key reached the client while the menu had them.
    EXPECT_EQ(CharDowns(), 0);
}

TEST_F(MenuTest, AltLetterOpensThatPullDownAndLettersChoose) {
    Key(0, 's', kKeyAlt);
    ASSERT_TRUE(Open());
    EXPECT_EQ(Selected(), 2);
    Key(0, 'N');                      // mnemonics without regard to case
    EXPECT_EQ(Commands(), std::vector<uint16_t>{kNext});
}

TEST_F(MenuTest, MnemonicsWithAndWithoutAltInsideTheMenu) {
    Key(VK_F10);
    Key(0, 'f');                      // opens File
    ASSERT_TRUE(Open());
    Key(0, 'b', kKeyAlt);             // A~bout with Alt
    EXPECT_EQ(Commands(), std::vector<uint16_t>{kAbout});
    Forget();
    Key(VK_F10);
    Key(0, 'o');
    Key(0, 'h');
    EXPECT_EQ(Commands(), std::vector<uint16_t>{kHex});
}

TEST_F(MenuTest, EscClosesOneLevelAtATime) {
    Key(VK_F10);
    Key(VK_DOWN);
    ASSERT_TRUE(Open());
    Key(VK_ESC);
    EXPECT_FALSE(Open());
    EXPECT_EQ(Mode(), MenuMode::Bar);
    Key(VK_ESC);
    EXPECT_EQ(Mode(), MenuMode::Idle);
    Key(VK_DOWN);                     // keys reach the client again
    EXPECT_EQ(CharDowns(), 1);
    EXPECT_TRUE(Commands().empty());
}

// A screen that changes size (the host window of the desktop resized), or a frame the host
// sizes, ends the menu: the open pull-down would be left where the screen's edge pushed it, or
// where its title was before the bar wrapped, away from its title.
TEST_F(MenuTest, AResizedScreenOrFrameClosesThePullDown) {
    Key(VK_F10);
    Key(VK_DOWN);
    ASSERT_TRUE(Open());
    resize_screen(800, 300);
    run_until_idle();
    EXPECT_FALSE(Open());
    EXPECT_EQ(Mode(), MenuMode::Idle);
    Key(VK_DOWN);
    EXPECT_EQ(CharDowns(), 1);

    Key(VK_F10);
    Key(VK_DOWN);
    ASSERT_TRUE(Open());
    ASSERT_TRUE(frame_host_sized(frame_, 160, 200));
    run_until_idle();
    EXPECT_FALSE(Open());
    EXPECT_EQ(Mode(), MenuMode::Idle);
}

// However a title comes to be selected with its pull-down closed, the title shows it, the
// keys stay with the menu until Esc, and then the title and the keys are free again: the
// system menu's button as the menu bar's titles.
TEST_F(MenuTest, ATitleSelectedWithItsPullDownClosedShowsItUntilEsc) {
    const Hwnd sys = child_by_id(frame_, kFidSysMenu);
    struct Case {
        const char* name;
        Hwnd menu;                      // the menu whose first title ends up selected
        std::function<void()> reach;
    };
    const Case cases[] = {
        {"File opened by the mouse, then Esc", menu_,
         [&] { Click(BarItem(menu_, 0)); Key(VK_ESC); }},
        {"the system menu opened by the mouse, then Esc", sys,
         [&] { Click(BarItem(sys, 0)); Key(VK_ESC); }},
        {"the system menu opened by Alt+Space, then Esc", sys,
         [&] { Key(VK_SPACE, ' ', kKeyAlt); Key(VK_ESC); }},
        {"the system menu reached by Left from File", sys, [&] { Key(VK_F10); Key(VK_LEFT); }},
    };
    const Rgb highlight = system_colour(SysColour::MenuHighlight);
    for (const Case& c : cases) {
        c.reach();
        Run();
        ASSERT_EQ(Menu(c.menu)->mode, MenuMode::Bar) << c.name;
        ASSERT_EQ(Menu(c.menu)->selected, 0) << c.name;
        Rect title = offset(Menu(c.menu)->items[0].rect, screen_rect(c.menu).left,
                            screen_rect(c.menu).bottom);
        EXPECT_GT(CountScreenColour(title, highlight), 0) << c.name << ": the title is drawn selected";
        Key(VK_ESC);
        Run();
        EXPECT_EQ(Menu(c.menu)->mode, MenuMode::Idle) << c.name;
        EXPECT_EQ(CountScreenColour(title, highlight), 0) << c.name << ": and then no longer";
        Forget();
        Key(VK_DOWN);
        EXPECT_EQ(CharDowns(), 1) << c.name << ": keys reach the client again";
        Forget();
    }
}

TEST_F(MenuTest, AltAloneEntersAndLeavesTheBar) {
    Key(VK_ALT);
    EXPECT_EQ(Mode(), MenuMode::Bar);
    Key(VK_ALT);
    EXPECT_EQ(Mode(), MenuMode::Idle);
    // Alt used with another key does not enter the bar.
    KeyDown(VK_ALT, 0, kKeyAlt);
    Key(VK_F2, 0, kKeyAlt);
    KeyUp(VK_ALT);
    EXPECT_EQ(Mode(), MenuMode::Idle);
}

// ---- the look -------------------------------------------------------------------------------

// Pixels of a colour inside a rectangle of the open pull-down (window coordinates).
int CountColour(Hwnd pulldown, const Rect& r, Rgb colour) {
    const Surface& s = screen_surface();
    Rect on_screen = offset(r, screen_rect(pulldown).left, screen_rect(pulldown).bottom);
    int n = 0;
    for (int32_t y = on_screen.bottom; y < on_screen.top; ++y)
        for (int32_t x = on_screen.left; x < on_screen.right; ++x)
            if (s.at(x, y) == colour) ++n;
    return n;
}

TEST_F(MenuTest, CheckMarkAndGreyedItemsAreDrawn) {
    set_menu_item_attr(menu_, kLineNumbers, true, kMenuChecked, kMenuChecked);
    set_menu_item_attr(menu_, kHex, true, kMenuDisabled, kMenuDisabled);
    Click(BarItem(menu_, 1));
    ASSERT_TRUE(Open());
    run_until_idle();
    Hwnd pull = Menu(menu_)->pulldown;
    const auto& items = Menu(menu_)->items[1].items;
    const Rgb text = system_colour(SysColour::MenuText);
    const Rgb grey = system_colour(SysColour::MenuDisabledText);
    auto check_column = [](const Rect& r) { return Rect{r.left, r.bottom, r.left + 14, r.top}; };
    auto label_area = [](const Rect& r) { return Rect{r.left + 14, r.bottom, r.right, r.top}; };
    EXPECT_GT(CountColour(pull, check_column(items[0].rect), text), 0);   // checked
    EXPECT_EQ(CountColour(pull, check_column(items[2].rect), text), 0);   // not checked
    EXPECT_EQ(CountColour(pull, check_column(items[3].rect), text), 0);
    EXPECT_GT(CountColour(pull, label_area(items[2].rect), grey), 0);     // disabled: grey
    EXPECT_EQ(CountColour(pull, label_area(items[2].rect), text), 0);
    EXPECT_GT(CountColour(pull, label_area(items[0].rect), text), 0);
    EXPECT_EQ(CountColour(pull, label_area(items[0].rect), grey), 0);
}

TEST_F(MenuTest, KeyTextStandsInItsOwnRightAlignedColumn) {
    Click(BarItem(menu_, 2));
    ASSERT_TRUE(Open());
    Hwnd pull = Menu(menu_)->pulldown;
    const std::vector<DrawnRun>& runs = drawn_runs(pull);
    int32_t f7_end = -1, f8_end = -1, find_x = -1;
    for (const DrawnRun& r : runs) {
        if (r.text == "F7") f7_end = r.start.x + r.width;
        if (r.text == "F8") f8_end = r.start.x + r.width;
        if (r.text == "Find...") find_x = r.start.x;
    }
    ASSERT_GE(f7_end, 0);
    EXPECT_EQ(f7_end, f8_end);
    EXPECT_GT(f7_end - find_x, 0);
    EXPECT_LE(f7_end, client_rect(pull).right - 4);
}

}  // namespace
}  // namespace frametest
