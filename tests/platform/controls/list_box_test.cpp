// The list box: its contents, the selection and its notifications, the scroll bar, the
// keyboard and the mouse. Rows are 20 pixels (the test font's pitch) below a 1-pixel border.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/controls/controls.h"
#include "platform/display/dump.h"
#include "platform/frame/frame.h"
#include "tests/platform/controls/controls_fixture.h"

namespace {

using V = std::vector<uint16_t>;
using ctltest::DrawnTexts;

// Each test builds its list through MakeList, then drives it by message, key or click and checks
// contents, top row and notifications. The helpers hold no state of their own.
class ListBoxTest : public ctltest::ControlsTest {
protected:
    // Three whole rows.
    pm::Hwnd MakeList(std::initializer_list<const char*> items) {
        // Height 62 is three rows of 20 plus a 1-pixel border above and below. 102 is the control
        // id that the tests pass to Notes to pick out this list's notifications.
        pm::Hwnd l = Make(pm::kListBoxClass, "", 0, 10, 10, 150, 62, 102);
        for (const char* item : items) pm::list_insert_item(l, pm::kListEnd, item);
        pm::run_until_idle();
        // Dropped after the queue has drained, so that whatever the creation and the inserts
        // logged does not count in a test's expectations.
        Forget();
        return l;
    }
    static std::vector<std::string> Items(pm::Hwnd l) {
        std::vector<std::string> out;
        for (int32_t i = 0; i < pm::list_item_count(l); ++i) {
            // Texts of 64 characters or more would come back cut, so the items compared through
            // this helper have to stay shorter.
            char text[64];
            pm::list_item_text(l, i, text, sizeof text);
            out.push_back(text);
        }
        return out;
    }
    static pm::Hwnd Bar(pm::Hwnd l) { return pm::child_by_id(l, pm::kFidVertScroll); }
    static int32_t Top(pm::Hwnd l) {
        return static_cast<int32_t>(pm::send(l, pm::ListMsg::QueryTopIndex));
    }
};

TEST_F(ListBoxTest, ItemsGoInAtTheEndAtAnIndexOrInAscendingOrder) {
    pm::Hwnd l = MakeList({"b", "d"});
    EXPECT_EQ(pm::list_insert_item(l, 1, "c"), 1);
    EXPECT_EQ(pm::list_insert_item(l, pm::kListSortAscending, "a"), 0);
    // Ascending order ignores case: among a, b, c, d the text "Cz" belongs between "c" and "d", at
    // index 3. By byte value it would have gone to the front.
    EXPECT_EQ(pm::list_insert_item(l, pm::kListSortAscending, "Cz"), 3);
    // kListEnd pays no heed to order: ".." lands last, at index 5, though it would sort before the
    // letters.
    EXPECT_EQ(pm::list_insert_item(l, pm::kListEnd, ".."), 5);
    EXPECT_EQ(Items(l), (std::vector<std::string>{"a", "b", "c", "Cz", "d", ".."}));
    pm::send(l, pm::ListMsg::DeleteAll);
    EXPECT_EQ(pm::list_item_count(l), 0);
    EXPECT_EQ(pm::list_selection(l), pm::kListNone);
}

TEST_F(ListBoxTest, SortingIgnoresCaseAndKeepsEqualTextsInArrivalOrder) {
    pm::Hwnd l = MakeList({});
    for (const char* s : {"zeta", "Alpha", "beta", "ALPHA", "alpha", "Beta"}) {
        pm::list_insert_item(l, pm::kListSortAscending, s);
    }
    // Among texts that differ in case alone, capitals come first: "Alpha" is inserted before
    // "ALPHA" and still ends up behind it, and "Beta" goes ahead of the earlier "beta".
    EXPECT_EQ(Items(l),
              (std::vector<std::string>{"ALPHA", "Alpha", "alpha", "Beta", "beta", "zeta"}));
}

TEST_F(ListBoxTest, AnItemsTextIsCutToTheBuffer) {
    pm::Hwnd l = MakeList({"abcdef"});
    char text[4] = {'x', 'x', 'x', 'x'};
    // Four bytes hold three characters and the terminator. The result counts the characters
    // copied, while QueryItemTextLength below gives the full length, 6.
    EXPECT_EQ(pm::list_item_text(l, 0, text, sizeof text), 3u);
    EXPECT_STREQ(text, "abc");
    // An index past the end still writes the terminator, so the caller finds an empty string and
    // not the "abc" of the previous call.
    EXPECT_EQ(pm::list_item_text(l, 7, text, sizeof text), 0u);
    EXPECT_STREQ(text, "");
    EXPECT_EQ(pm::send(l, pm::ListMsg::QueryItemTextLength, 0), 6);
}

TEST_F(ListBoxTest, SearchFindsAnEqualItemCaseSensitively) {
    pm::Hwnd l = MakeList({" 8", "10", "12", "Abc", "abc", "abcd"});
    struct Case {
        const char* text;
        uint16_t flags;
        uint16_t start;
        pm::Result found;
    };
    // Without flags the whole text must match, case included: "abc" passes over "Abc" at 3 and
    // finds 4, and "1" does not find "10". The start index itself is searched, so the prefix "abc"
    // from 5 finds "abcd" at 5. An empty text matches nothing.
    const Case cases[] = {
        {"12", 0, 0, 2},
        {"abc", 0, 0, 4},
        {"ABC", 0, 0, pm::kListNone},
        {"ABC", pm::kListSearchIgnoreCase, 0, 3},
        {"abc", pm::kListSearchPrefix, 0, 4},
        {"abc", pm::kListSearchPrefix, 5, 5},
        {"1", 0, 0, pm::kListNone},
        {"", 0, 0, pm::kListNone},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pm::send(l, pm::ListMsg::SearchString, pm::make_param(c.flags, c.start),
                           pm::ptr_param(const_cast<char*>(c.text))),
                  c.found)
            << c.text;
    }
}

// The first parameter is the index, the second selects (1) or deselects (0). Notes are not
// forgotten between the steps, so the expected sizes are running totals: 1, 2, 2, 3.
TEST_F(ListBoxTest, SelectingByMessageTellsTheOwnerAsTheUserWould) {
    pm::Hwnd l = MakeList({"a", "b", "c"});
    EXPECT_EQ(pm::send(l, pm::ListMsg::SelectItem, 1, 1), 1);
    EXPECT_EQ(pm::list_selection(l), 1);
    EXPECT_EQ(Notes(102), V{pm::kListSelect});
    pm::send(l, pm::ListMsg::SelectItem, 1, 1);
    EXPECT_EQ(Notes(102).size(), 2u) << "selecting the selected item again still tells";
    pm::send(l, pm::ListMsg::SelectItem, 0, 0);   // not selected: nothing happens
    EXPECT_EQ(pm::list_selection(l), 1);
    EXPECT_EQ(Notes(102).size(), 2u);
    pm::send(l, pm::ListMsg::SelectItem, 1, 0);
    EXPECT_EQ(pm::list_selection(l), pm::kListNone);
    EXPECT_EQ(Notes(102).size(), 3u);
    // An index past the end is refused with 0.
    EXPECT_EQ(pm::send(l, pm::ListMsg::SelectItem, 9, 1), 0);
    pm::send(l, pm::ListMsg::SelectItem, 2, 1);
    // kListNone as the index clears the selection, even with the select flag set.
    pm::send(l, pm::ListMsg::SelectItem, pm::kListNone, 1);
    EXPECT_EQ(pm::list_selection(l), pm::kListNone);
}

TEST_F(ListBoxTest, InsertingAndDeletingKeepTheSelectionOnItsItem) {
    pm::Hwnd l = MakeList({"a", "b", "c"});
    pm::send(l, pm::ListMsg::SelectItem, 1, 1);
    pm::list_insert_item(l, 0, "first");
    EXPECT_EQ(pm::list_selection(l), 2);
    // DeleteItem returns the number of items left: four less one. The selected "b" moves with its
    // neighbours, from 1 to 2 on the insert and back to 1 here; deleting "b" itself leaves no
    // selection.
    EXPECT_EQ(pm::send(l, pm::ListMsg::DeleteItem, 0), 3);
    EXPECT_EQ(pm::list_selection(l), 1);
    pm::send(l, pm::ListMsg::DeleteItem, 1);
    EXPECT_EQ(pm::list_selection(l), pm::kListNone);
}

TEST_F(ListBoxTest, TheScrollBarIsEnabledOnlyWhenTheItemsDoNotFit) {
    pm::Hwnd l = MakeList({"a", "b", "c"});
    ASSERT_NE(Bar(l), pm::kNoWindow);
    EXPECT_FALSE(pm::is_enabled(Bar(l)));
    pm::list_insert_item(l, pm::kListEnd, "d");
    pm::list_insert_item(l, pm::kListEnd, "e");
    EXPECT_TRUE(pm::is_enabled(Bar(l)));
    // The range runs over possible top rows, not items: five items less three visible rows gives 0
    // to 2.
    EXPECT_EQ(pm::send(Bar(l), pm::ScrollMsg::QueryRange), pm::make_param(0, 2));
    // The bar scrolls the list.
    pm::send(l, pm::Msg::VScroll, pm::make_param(pm::kFidVertScroll, 0),
             pm::make_param(0, pm::SB_LINEDOWN));
    EXPECT_EQ(Top(l), 1);
    EXPECT_EQ(Notes(102), V{pm::kListScroll});
    // From top row 1 a page down would pass the end, so it stops at 2, where the last three items
    // fill the list.
    pm::send(l, pm::Msg::VScroll, 0, pm::make_param(0, pm::SB_PAGEDOWN));
    EXPECT_EQ(Top(l), 2) << "never past the last page";
    pm::run_until_idle();
    EXPECT_EQ(DrawnTexts(l), (std::vector<std::string>{"c", "d", "e"}));
}

TEST_F(ListBoxTest, AListHoldsMoreThan65535ItemsAndEveryOneCanBeReached) {
    constexpr int32_t kCount = 70000;
    pm::Hwnd l = MakeList({});
    auto name = [](int32_t i) {
        char text[16];
        // Zero padding makes text order equal number order, so each ascending insert belongs at
        // the end and the last one returns 69999.
        std::snprintf(text, sizeof text, "n%05d", static_cast<int>(i));
        return std::string(text);
    };
    pm::send(l, pm::ListMsg::SetRedraw, 0);
    int32_t last = -1;
    for (int32_t i = 0; i < kCount; ++i)
        last = pm::list_insert_item(l, pm::kListSortAscending, name(i).c_str());
    pm::send(l, pm::ListMsg::SetRedraw, 1);
    EXPECT_EQ(last, kCount - 1);
    ASSERT_EQ(pm::list_item_count(l), kCount);
    char text[16];
    // The picks include the largest signed and unsigned 16-bit values, 32767 and 65535, and an
    // index beyond both.
    for (int32_t i : {0, 32767, 40000, 65535, kCount - 1}) {
        pm::list_item_text(l, i, text, sizeof text);
        EXPECT_EQ(text, name(i));
    }
    // A 16-bit index beside the buffer size reaches the first 65,535 items; 0xFFFF is none.
    EXPECT_EQ(pm::send(l, pm::ListMsg::QueryItemText, pm::make_param(40000, sizeof text),
                       pm::ptr_param(text)), 6);
    EXPECT_STREQ(text, "n40000");
    EXPECT_EQ(pm::send(l, pm::ListMsg::QueryItemText, pm::make_param(0xFFFF, sizeof text),
                       pm::ptr_param(text)), 0);
    std::string wanted = name(kCount - 1);
    // The start index travels in the upper 16 bits, so a search can begin at 65535 at the latest,
    // yet the item found may lie beyond: here 69999 from a start of 50000.
    EXPECT_EQ(pm::send(l, pm::ListMsg::SearchString, pm::make_param(0, 50000),
                       pm::ptr_param(wanted.data())), kCount - 1);
    EXPECT_EQ(pm::send(l, pm::ListMsg::QueryItemTextLength, kCount - 1), 6);

    // The end of the list: selected, shown, and the bar's thumb at its end.
    pm::set_focus(l);
    Key(pm::VK_END);
    EXPECT_EQ(pm::list_selection(l), kCount - 1);
    EXPECT_EQ(Top(l), kCount - 3);
    pm::run_until_idle();
    EXPECT_EQ(DrawnTexts(l), (std::vector<std::string>{name(kCount - 3), name(kCount - 2),
                                                       name(kCount - 1)}));
    // The bar's values are 16-bit, so a long list is scaled to a range of 0 to 32767. The top row
    // 69997 then shows as position 32767.
    EXPECT_EQ(pm::send(Bar(l), pm::ScrollMsg::QueryRange), pm::make_param(0, 32767));
    EXPECT_EQ(pm::send(Bar(l), pm::ScrollMsg::QueryPos), 32767);
    // The thumb dragged half way reaches the middle of the list; a line still moves one item.
    pm::send(l, pm::Msg::VScroll, 0, pm::make_param(16384, pm::SB_SLIDERPOSITION));
    // 16384 of 32767 scales to about 34999.6 of 69997 rows, and half of 69997 is 34998. The
    // tolerance of 2 covers the rounding.
    EXPECT_NEAR(Top(l), (kCount - 3) / 2, 2);
    int32_t middle = Top(l);
    // One step of the thumb stands for about 2.1 rows here, so a line move has to work on the top
    // row itself and not on the scaled position.
    pm::send(l, pm::Msg::VScroll, 0, pm::make_param(0, pm::SB_LINEDOWN));
    EXPECT_EQ(Top(l), middle + 1);
    // One past the last item is refused. Cut to 16 bits, 70000 would be 4464, a valid item, so the
    // index must be taken whole.
    EXPECT_EQ(pm::send(l, pm::ListMsg::SelectItem, kCount, 1), 0);
}

TEST_F(ListBoxTest, SuspendedRedrawingWaitsForTheResume) {
    pm::Hwnd l = MakeList({"old"});
    pm::send(l, pm::ListMsg::SetRedraw, 0);
    pm::send(l, pm::ListMsg::DeleteAll);
    pm::list_insert_item(l, pm::kListEnd, "new");
    pm::run_until_idle();
    // The contents have already changed, but the picture still shows the old item because nothing
    // is painted while redrawing is off.
    EXPECT_EQ(DrawnTexts(l), std::vector<std::string>{"old"});
    pm::send(l, pm::ListMsg::SetRedraw, 1);
    pm::run_until_idle();
    EXPECT_EQ(DrawnTexts(l), std::vector<std::string>{"new"});
}

TEST_F(ListBoxTest, MovementKeysMoveTheSelectionAndKeepItInView) {
    pm::Hwnd l = MakeList({"a", "b", "c", "d", "e", "f", "g"});
    pm::set_focus(l);
    pm::run_until_idle();
    EXPECT_EQ(Notes(102), V{pm::kListSetFocus});
    Forget();
    struct Step {
        uint16_t vkey;
        int32_t selected;
        int32_t top;
    };
    // Each step starts from the state the one before it left. With no selection, Down takes item
    // 0. End selects 6 with top row 4 (7 - 3). A page is two rows, one less than are visible: Page
    // Up goes from 5 to 3, Page Down from 0 to 2.
    const Step steps[] = {
        {pm::VK_DOWN, 0, 0}, {pm::VK_DOWN, 1, 0}, {pm::VK_END, 6, 4}, {pm::VK_UP, 5, 4},
        {pm::VK_PAGEUP, 3, 3}, {pm::VK_HOME, 0, 0}, {pm::VK_UP, 0, 0}, {pm::VK_PAGEDOWN, 2, 0},
    };
    size_t notes = 0;
    for (const Step& s : steps) {
        int32_t before = pm::list_selection(l);
        Key(s.vkey);
        EXPECT_EQ(pm::list_selection(l), s.selected) << s.vkey;
        EXPECT_EQ(Top(l), s.top) << s.vkey;
        // Up on the first item changes nothing and adds no note. End also scrolls the view, yet
        // still adds one note and no separate kListScroll.
        if (before != s.selected) ++notes;
        EXPECT_EQ(Notes(102).size(), notes) << "a change is told, no change is not";
    }
    Forget();
    Key(pm::VK_NEWLINE, '\r');
    EXPECT_EQ(Notes(102), V{pm::kListEnter});
    // If the key press were passed on as well, the dialog above could act on an Enter that the
    // list has already reported as kListEnter. Releases may reach the owner.
    for (const pmtest::LoggedMessage& m : pmtest::logged(pm::Msg::Char, owner_)) {
        EXPECT_TRUE(pm::param_low(m.p1) & pm::kKeyUp) << "Enter stays with the list";
    }
}

TEST_F(ListBoxTest, ALetterSelectsTheNextItemBeginningWithIt) {
    pm::Hwnd l = MakeList({"apple", "Banana", "berry", "cherry"});
    pm::set_focus(l);
    Key(0, 'b');
    EXPECT_EQ(pm::list_selection(l), 1);
    Key(0, 'B');
    EXPECT_EQ(pm::list_selection(l), 2);
    // The search begins after the selected item, ignores case and wraps: from "berry" at 2 it
    // passes "cherry" and "apple" and comes back to "Banana" at 1.
    Key(0, 'b');
    EXPECT_EQ(pm::list_selection(l), 1);
}

TEST_F(ListBoxTest, AClickSelectsADoubleClickIsEnter) {
    pm::Hwnd l = MakeList({"a", "b", "c"});
    // Row 1 spans y 41 down to 22 (the list is 62 high with a 1-pixel border).
    ClickAt(l, 20, 30);
    EXPECT_EQ(pm::focus_window(), l);
    EXPECT_EQ(pm::list_selection(l), 1);
    // The focus is taken before the selection changes, and the owner hears of both in that order.
    EXPECT_EQ(Notes(102), (V{pm::kListSetFocus, pm::kListSelect}));
    Forget();
    // y grows upwards, so 50 lies in the top row. The double click selects that row first, so an
    // owner handling kListEnter can read the new selection.
    ClickAt(l, 20, 50, true);
    EXPECT_EQ(pm::list_selection(l), 0);
    EXPECT_EQ(Notes(102), (V{pm::kListSelect, pm::kListEnter}));
    pm::set_focus(owner_);
    pm::run_until_idle();
    EXPECT_EQ(Notes(102).back(), pm::kListKillFocus);
}

TEST_F(ListBoxTest, TheDumpListsTheItemsAndTheSelection) {
    pm::Hwnd l = MakeList({"C:", "D:", "\x84t\xE9"});   // code page 850: a umlaut, t, U acute
    pm::send(l, pm::ListMsg::SelectItem, 1, 1);
    std::string dump = pm::window_tree_json();
    // The dump is UTF-8, so the code page 850 bytes 84 and E9 come out as two bytes each.
    // Searching for one unbroken string also fixes the order: the items, then the selected index.
    EXPECT_NE(dump.find("\"items\":[\"C:\",\"D:\",\"\xC3\xA4t\xC3\x9A\"],\"selected\":1"),
              std::string::npos)
        << dump;
}

}  // namespace
