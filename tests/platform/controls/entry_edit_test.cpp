/*
 * Tests the entry field's editing rules on a plain state of text, anchor, caret and limit, with no
 * window or font involved. Each edit changes the state in place. The selection lies between anchor
 * and caret in either order, and typing or deleting leaves the two equal.
 */
#include "platform/controls/entry_edit.h"

#include <gtest/gtest.h>

namespace {

pm::EditState Make(const char* text, int32_t anchor, int32_t caret, int32_t limit = 32) {
    pm::EditState e;
    e.text = text;
    e.anchor = anchor;
    e.caret = caret;
    e.limit = limit;
    return e;
}

TEST(EntryEdit, TypingInsertsAtTheCaretAndReplacesTheSelection) {
    pm::EditState e = Make("abc", 1, 1);
    EXPECT_TRUE(pm::edit_type(e, 'X'));
    EXPECT_EQ(e.text, "aXbc");
    EXPECT_EQ(e.caret, 2);

    // The new letter goes in at the selection's start, 1, so caret and anchor both end at 2.
    e = Make("abcdef", 4, 1);   // "bcd" selected, anchor after it
    EXPECT_TRUE(pm::edit_type(e, 'Z'));
    EXPECT_EQ(e.text, "aZef");
    EXPECT_EQ(e.caret, 2);
    EXPECT_EQ(e.anchor, 2);
}

TEST(EntryEdit, TheLimitStopsTypingButAReplacedSelectionMakesRoom) {
    pm::EditState e = Make("12", 2, 2, 2);
    EXPECT_FALSE(pm::edit_type(e, '3'));
    EXPECT_EQ(e.text, "12");
    EXPECT_EQ(e.caret, 2);

    e = Make("12", 0, 2, 2);    // all selected: typing replaces it
    EXPECT_TRUE(pm::edit_type(e, '7'));
    EXPECT_EQ(e.text, "7");

    // A limit of 0 admits no character at all; it does not mean unlimited.
    e = Make("", 0, 0, 0);
    EXPECT_FALSE(pm::edit_type(e, 'a'));
}

TEST(EntryEdit, BackspaceAndDeleteTakeTheSelectionOrOneCharacter) {
    struct Case {
        const char* text;
        int32_t anchor, caret;
        bool backspace;
        const char* after;
        int32_t caret_after;
        bool changed;
    };
    // Backspace at the start and delete at the end return false and change nothing. With a
    // selection both keys remove just that, whichever end the caret is on.
    const Case cases[] = {
        {"abc", 2, 2, true, "ac", 1, true},
        {"abc", 0, 0, true, "abc", 0, false},
        {"abc", 1, 1, false, "ac", 1, true},
        {"abc", 3, 3, false, "abc", 3, false},
        {"abcd", 1, 3, true, "ad", 1, true},
        {"abcd", 3, 1, false, "ad", 1, true},
    };
    for (const Case& c : cases) {
        pm::EditState e = Make(c.text, c.anchor, c.caret);
        bool changed = c.backspace ? pm::edit_backspace(e) : pm::edit_delete(e);
        EXPECT_EQ(changed, c.changed) << c.text;
        EXPECT_EQ(e.text, c.after) << c.text;
        EXPECT_EQ(e.caret, c.caret_after) << c.text;
        EXPECT_EQ(e.anchor, e.caret) << c.text;
    }
}

TEST(EntryEdit, MovingClampsAndExtendsFromTheAnchor) {
    pm::EditState e = Make("hello", 2, 2);
    // The anchor stays at 2 throughout: extending to 4 selects 2 to 4, and extending to 0 then
    // selects 0 to 2.
    pm::edit_move(e, 4, true);
    EXPECT_EQ(e.selection_start(), 2);
    EXPECT_EQ(e.selection_end(), 4);
    pm::edit_move(e, 0, true);
    EXPECT_EQ(e.selection_start(), 0);
    EXPECT_EQ(e.selection_end(), 2);
    // Positions outside the text are brought to its nearest end: 99 becomes 5 and -3 becomes 0.
    pm::edit_move(e, 99, false);
    EXPECT_EQ(e.caret, 5);
    EXPECT_FALSE(e.has_selection());
    pm::edit_move(e, -3, false);
    EXPECT_EQ(e.caret, 0);
    // An end of 0xFFFF selects up to the end of the text, here 5.
    pm::edit_select(e, 0, 0xFFFF);
    EXPECT_EQ(e.selection_end(), 5);
}

}  // namespace
