// Keys of the X11 back end translated through a keymap made from a string (no server needed).
#include <gtest/gtest.h>

#include <xkbcommon/xkbcommon.h>

#include <cstdint>

#include "platform/display/input.h"
#include "platform/display/x11_keys.h"

namespace {

using pm::InputEvent;

// A small keyboard: letters with Caps Lock, a key of code page 850 (o with diaeresis), a dead
// key, the keypad's 3 that Num Lock turns into a digit, and the keys the program uses.
const char* const kKeymap = R"(xkb_keymap {
xkb_keycodes "test" {
    minimum = 8; maximum = 255;
    <ESC> = 9; <AE01> = 10; <TAB> = 23; <AC01> = 38; <AC10> = 47; <AD11> = 34;
    <RTRN> = 36; <LCTL> = 37; <LFSH> = 50; <LALT> = 64; <SPCE> = 65; <FK05> = 71;
    <FK10> = 76; <NMLK> = 77; <KP3> = 89; <PGDN> = 117; <BKSP> = 22; <CAPS> = 66;
};
xkb_types "test" {
    virtual_modifiers NumLock;
    type "ONE_LEVEL" { modifiers = none; level_name[Level1] = "Any"; };
    type "TWO_LEVEL" { modifiers = Shift; map[Shift] = Level2;
                       level_name[Level1] = "Base"; level_name[Level2] = "Shift"; };
    type "ALPHABETIC" { modifiers = Shift+Lock; map[Shift] = Level2; map[Lock] = Level2;
                        level_name[Level1] = "Base"; level_name[Level2] = "Caps"; };
    type "KEYPAD" { modifiers = Shift+NumLock; map[NumLock] = Level2;
                    level_name[Level1] = "Base"; level_name[Level2] = "Number"; };
};
xkb_compatibility "test" {
    virtual_modifiers NumLock;
    interpret Num_Lock { virtualModifier = NumLock; action = LockMods(modifiers = NumLock); };
    interpret Any + AnyOf(all) { action = SetMods(modifiers = modMapMods, clearLocks); };
};
xkb_symbols "test" {
    key <ESC>  { [ Escape ] };
    key <AE01> { type = "TWO_LEVEL", [ 1, exclam ] };
    key <TAB>  { type = "TWO_LEVEL", [ Tab, ISO_Left_Tab ] };
    key <AC01> { type = "ALPHABETIC", [ a, A ] };
    key <AC10> { type = "TWO_LEVEL", [ odiaeresis, Odiaeresis ] };
    key <AD11> { type = "TWO_LEVEL", [ dead_diaeresis, dead_abovering ] };
    key <RTRN> { [ Return ] };
    key <BKSP> { [ BackSpace ] };
    key <LCTL> { [ Control_L ] };
    key <LFSH> { [ Shift_L ] };
    key <LALT> { [ Alt_L ] };
    key <CAPS> { [ Caps_Lock ] };
    key <SPCE> { [ space ] };
    key <FK05> { [ F5 ] };
    key <FK10> { [ F10 ] };
    key <NMLK> { [ Num_Lock ] };
    key <KP3>  { type = "KEYPAD", [ KP_Next, KP_3 ] };
    key <PGDN> { [ Next ] };
    modifier_map Control { <LCTL> };
    modifier_map Shift { <LFSH> };
    modifier_map Mod1 { <LALT> };
    modifier_map Lock { <CAPS> };
    modifier_map Mod2 { <NMLK> };
};
};)";

// These numbers repeat the xkb_keycodes section of the keymap above, and the two must change
// together: a code missing there has no symbol to translate.
enum Keycode : uint8_t {
    kEsc = 9, kOne = 10, kBackspace = 22, kTab = 23, kDead = 34, kReturn = 36, kCtrl = 37,
    kA = 38, kOdiaeresis = 47, kShift = 50, kAlt = 64, kSpace = 65, kF5 = 71, kF10 = 76,
    kKeypad3 = 89, kPageDown = 117,
};
// The core state's bits.
constexpr uint16_t kXShift = 1, kXLock = 2, kXControl = 4, kXMod1 = 8, kXNumLock = 16;

// Each test gets a new keys_ with the keymap in use and no key held, so presses left unreleased by
// one test cannot turn up as repeats in another.
class X11Keys : public ::testing::Test {
protected:
    void SetUp() override {
        // Without default include paths and names from the environment, the keymap depends on the
        // string alone and not on the machine's keyboard settings. The cast is needed because
        // joining two enumerators with | gives an int.
        keys_.context = xkb_context_new(static_cast<xkb_context_flags>(
            XKB_CONTEXT_NO_DEFAULT_INCLUDES | XKB_CONTEXT_NO_ENVIRONMENT_NAMES));
        ASSERT_NE(keys_.context, nullptr);
        xkb_keymap* keymap = xkb_keymap_new_from_string(keys_.context, kKeymap,
                                                        XKB_KEYMAP_FORMAT_TEXT_V1,
                                                        XKB_KEYMAP_COMPILE_NO_FLAGS);
        ASSERT_NE(keymap, nullptr);
        // The fixture keeps no pointer to the keymap; from here on it is reached through keys_
        // alone.
        pm::x11_keys_use_keymap(keys_, keymap);
    }
    // GoogleTest runs this even when an assertion in SetUp has failed, so keys_ may come here
    // without a keymap.
    void TearDown() override { pm::x11_keys_end(keys_); }

    pm::X11Keys keys_;
};

TEST_F(X11Keys, APressGivesItsVirtualKeyCharacterAndModifiers) {
    struct Case {
        const char* name;
        uint8_t keycode;
        uint16_t state;
        uint16_t vkey;
        uint8_t character;
        uint16_t modifiers;
    };
    // A key that types has vkey 0 and its code page 850 byte; a key with a function has a vkey and
    // character 0; space has both. Caps Lock changes the letter but is not reported as a modifier,
    // and Ctrl does not turn the letter into a control code. X sends the state from before the
    // event, so Shift's own press comes with state 0 and must still report kKeyShift.
    const Case cases[] = {
        {"letter", kA, 0, 0, 'a', 0},
        {"shifted letter", kA, kXShift, 0, 'A', pm::kKeyShift},
        {"caps lock", kA, kXLock, 0, 'A', 0},
        {"ctrl keeps the letter", kA, kXControl, 0, 'a', pm::kKeyCtrl},
        {"ctrl shift", kA, kXControl | kXShift, 0, 'A', pm::kKeyCtrl | pm::kKeyShift},
        {"alt keeps the letter", kA, kXMod1, 0, 'a', pm::kKeyAlt},
        {"code page 850", kOdiaeresis, 0, 0, 0x94, 0},
        {"code page 850 upper case", kOdiaeresis, kXShift, 0, 0x99, pm::kKeyShift},
        {"shifted digit", kOne, kXShift, 0, '!', pm::kKeyShift},
        {"enter has no character", kReturn, 0, pm::VK_ENTER, 0, 0},
        {"tab", kTab, 0, pm::VK_TAB, 0, 0},
        {"backtab", kTab, kXShift, pm::VK_BACKTAB, 0, pm::kKeyShift},
        {"escape", kEsc, 0, pm::VK_ESC, 0, 0},
        {"backspace", kBackspace, 0, pm::VK_BACKSPACE, 0, 0},
        {"space has both", kSpace, 0, pm::VK_SPACE, ' ', 0},
        {"function key", kF10, 0, pm::VK_F10, 0, 0},
        {"alt and a function key", kF5, kXMod1, pm::VK_F5, 0, pm::kKeyAlt},
        {"page down", kPageDown, 0, pm::VK_PAGEDOWN, 0, 0},
        {"keypad without num lock", kKeypad3, 0, pm::VK_PAGEDOWN, 0, 0},
        {"keypad with num lock", kKeypad3, kXNumLock, 0, '3', 0},
        {"shift counts from its press", kShift, 0, pm::VK_SHIFT, 0, pm::kKeyShift},
        {"ctrl counts from its press", kCtrl, 0, pm::VK_CTRL, 0, pm::kKeyCtrl},
        {"alt counts from its press", kAlt, 0, pm::VK_ALT, 0, pm::kKeyAlt},
    };
    for (const Case& c : cases) {
        InputEvent e;
        // Fatal, because after a false return the fields of e would say nothing about this case.
        ASSERT_TRUE(pm::x11_key_event(keys_, c.keycode, c.state, true, &e)) << c.name;
        EXPECT_EQ(e.kind, InputEvent::Kind::Key) << c.name;
        EXPECT_FALSE(e.key_up) << c.name;
        EXPECT_EQ(e.vkey, c.vkey) << c.name;
        EXPECT_EQ(e.character, c.character) << c.name;
        EXPECT_EQ(e.modifiers, c.modifiers) << c.name;
        // Lets the key go before the next case. Several rows use the same key, and a press of one
        // still held would count as a repeat.
        pm::x11_key_event(keys_, c.keycode, c.state, false, &e);
    }
}

TEST_F(X11Keys, ADeadKeyGivesNoEvent) {
    InputEvent e;
    // With no letter after it the dead key is only remembered. Its release is silent too, since
    // there was no press event for it to end.
    EXPECT_FALSE(pm::x11_key_event(keys_, kDead, 0, true, &e));
    EXPECT_FALSE(pm::x11_key_event(keys_, kDead, 0, false, &e));
}

TEST_F(X11Keys, AReleaseCarriesWhatItsPressCarried) {
    InputEvent e;
    ASSERT_TRUE(pm::x11_key_event(keys_, kA, kXShift, true, &e));
    // This character is kept for the keycode until the release, which does not look it up anew:
    // state 0 alone would give 'a'.
    EXPECT_EQ(e.character, 'A');
    // Shift let go first: the key still ends as the 'A' it began as.
    ASSERT_TRUE(pm::x11_key_event(keys_, kA, 0, false, &e));
    EXPECT_TRUE(e.key_up);
    EXPECT_EQ(e.character, 'A');
    // The state still has the Shift bit, being from before the release, yet the modifiers below
    // are 0: a modifier stops counting with its own release, just as it starts with its own press.
    ASSERT_TRUE(pm::x11_key_event(keys_, kShift, kXShift, false, &e));
    EXPECT_EQ(e.vkey, pm::VK_SHIFT);
    EXPECT_EQ(e.modifiers, 0);
}

TEST_F(X11Keys, APressOfAKeyAlreadyDownIsARepeat) {
    InputEvent e;
    ASSERT_TRUE(pm::x11_key_event(keys_, kPageDown, 0, true, &e));
    EXPECT_FALSE(e.repeat);
    // Nothing but the missing release between the two presses makes this a repeat; keycode and
    // state are the same as before.
    ASSERT_TRUE(pm::x11_key_event(keys_, kPageDown, 0, true, &e));
    EXPECT_TRUE(e.repeat);
    // The release clears the key's held mark, so the press after it counts as a new one.
    ASSERT_TRUE(pm::x11_key_event(keys_, kPageDown, 0, false, &e));
    ASSERT_TRUE(pm::x11_key_event(keys_, kPageDown, 0, true, &e));
    EXPECT_FALSE(e.repeat);
}

// A dead key and the letter after it are one character, from the locale's compose sequences,
// which are read only when the first dead key comes: typing without one never reads them.
TEST_F(X11Keys, ADeadKeyAndALetterComposeOneCharacterReadWhenFirstNeeded) {
    // Set before the first dead key, because the compose sequences are read then and stay loaded.
    // It also keeps the result independent of the locale the tests are started in.
    setenv("LC_ALL", "C", 1);
    InputEvent e;
    for (int i = 0; i < 3; ++i) {
        // Pressed and released three times, to show that ordinary typing leaves the compose table
        // unread however often it happens.
        ASSERT_TRUE(pm::x11_key_event(keys_, kA, 0, true, &e));
        pm::x11_key_event(keys_, kA, 0, false, &e);
    }
    EXPECT_EQ(keys_.compose_table, nullptr);
    struct Case {
        const char* name;
        uint8_t dead_state;     // the dead key's (shift: the ring above)
        uint8_t letter_state;
        uint8_t character;      // of the letter's press; 0: none comes
    };
    // The expected bytes are code page 850: 0x84 and 0x8E are a and A with diaeresis, 0x86 is a
    // with ring. Shift on the dead key picks the keymap's second level, dead_abovering, so one
    // keycode serves both accents.
    const Case cases[] = {
        {"diaeresis and a", 0, 0, 0x84},
        {"diaeresis and A", 0, kXShift, 0x8E},
        {"ring above and a", kXShift, 0, 0x86},
    };
    for (const Case& c : cases) {
        // Both the press and the release of the dead key give nothing; the sequence must outlive
        // that release, as the letter comes after it.
        EXPECT_FALSE(pm::x11_key_event(keys_, kDead, c.dead_state, true, &e)) << c.name;
        EXPECT_FALSE(pm::x11_key_event(keys_, kDead, c.dead_state, false, &e)) << c.name;
        if (c.letter_state & kXShift) {
            // Shift pressed on its own between the two keys is no part of the sequence.
            ASSERT_TRUE(pm::x11_key_event(keys_, kShift, 0, true, &e)) << c.name;
        }
        ASSERT_TRUE(pm::x11_key_event(keys_, kA, c.letter_state, true, &e)) << c.name;
        EXPECT_EQ(e.character, c.character) << c.name;
        // The release of the letter gives the composed character again, not the plain letter, by
        // the same rule as for any other key.
        ASSERT_TRUE(pm::x11_key_event(keys_, kA, c.letter_state, false, &e)) << c.name;
        EXPECT_EQ(e.character, c.character) << c.name;
        // Shift goes up again before the next case, with the state still holding its bit as X
        // sends it.
        if (c.letter_state & kXShift) pm::x11_key_event(keys_, kShift, kXShift, false, &e);
    }
    // Loaded by the dead keys above, where the letters alone had left it null.
    EXPECT_NE(keys_.compose_table, nullptr);
    // A character that ends no sequence cancels it and gives nothing; the next key is itself.
    EXPECT_FALSE(pm::x11_key_event(keys_, kDead, 0, true, &e));
    // No sequence joins the diaeresis and 1, so both are dropped and no '1' comes. The 'a' that
    // follows shows that nothing of the cancelled sequence is left.
    EXPECT_FALSE(pm::x11_key_event(keys_, kOne, 0, true, &e));
    pm::x11_key_event(keys_, kOne, 0, false, &e);
    ASSERT_TRUE(pm::x11_key_event(keys_, kA, 0, true, &e));
    EXPECT_EQ(e.character, 'a');
    pm::x11_key_event(keys_, kA, 0, false, &e);
    // Esc ends a sequence and is Esc still.
    EXPECT_FALSE(pm::x11_key_event(keys_, kDead, 0, true, &e));
    // Unlike the 1 above, Esc is not swallowed with the sequence: its event comes although a dead
    // key was waiting.
    ASSERT_TRUE(pm::x11_key_event(keys_, kEsc, 0, true, &e));
    EXPECT_EQ(e.vkey, pm::VK_ESC);
    unsetenv("LC_ALL");
}

// Covers keys that x11_keys_use_keymap has not been called for: the answer is false, with no
// keymap needed.
TEST(X11KeysWithoutKeymap, NoKeyIsTranslated) {
    pm::X11Keys keys;
    InputEvent e;
    EXPECT_FALSE(pm::x11_key_event(keys, kA, 0, true, &e));
}

}  // namespace
