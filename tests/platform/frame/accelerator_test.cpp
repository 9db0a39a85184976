// The frame's keys: its accelerator table, F1 for help, and keys that are not its own reaching
// the client untouched.
#include "frame_fixture.h"

namespace frametest {
namespace {

using namespace pm;

class FrameAccelerators : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        MakeFrame(kMainFlags);
        // Drops what was recorded while the frame was being made, so that the tests count only
        // their own keys.
        Forget();
    }
};

// A case gives either a virtual key or a character and leaves the other 0. The command is an int
// so that -1 cannot be mistaken for a 16-bit command id.
struct AccelCase {
    const char* name;
    uint16_t vkey;
    uint8_t ch;
    uint16_t mods;
    int command;        // the command it gives, -1 none
    bool reaches_client;
};
// Modifiers have to match for the function keys: an added Shift or Ctrl makes F7 or F8 a different
// key. For the letter entry, Ctrl+Shift with 'O' still gives kOpen.
const AccelCase kAccelCases[] = {
    {"F7 alone", VK_F7, 0, 0, kFind, false},
    {"F8 alone", VK_F8, 0, 0, kNext, false},
    {"Shift+F7 is another key", VK_F7, 0, kKeyShift, -1, true},
    {"Ctrl+F8 is another key", VK_F8, 0, kKeyCtrl, -1, true},
    {"Shift+F2 as the entry asks", VK_F2, 0, kKeyShift, kHelpAccel, false},
    {"F2 without its Shift", VK_F2, 0, 0, -1, true},
    {"Ctrl+o", 0, 'o', kKeyCtrl, kOpen, false},
    {"Ctrl+O in either case", 0, 'O', kKeyCtrl | kKeyShift, kOpen, false},
    {"o alone", 0, 'o', 0, -1, true},
    {"Alt+q has no mnemonic", 0, 'q', kKeyAlt, -1, true},
};

TEST_F(FrameAccelerators, TableTurnsKeysIntoCommands) {
    for (const AccelCase& c : kAccelCases) {
        SCOPED_TRACE(c.name);
        Forget();
        Key(c.vkey, c.ch, c.mods);
        std::vector<uint16_t> got = Commands(CommandSource::Accelerator);
        if (c.command < 0) {
            EXPECT_TRUE(got.empty());
        } else {
            EXPECT_EQ(got, std::vector<uint16_t>{static_cast<uint16_t>(c.command)});
        }
        EXPECT_EQ(CharDowns(), c.reaches_client ? 1 : 0);
        // Holds for each case, Alt+q included: a letter that no menu item claims must not leave
        // the menu bar active.
        EXPECT_EQ(Menu(child_by_id(frame_, kFidMenu))->mode, MenuMode::Idle);
    }
}

TEST_F(FrameAccelerators, DisabledMenuCommandIsNotGivenByItsKey) {
    Hwnd menu = child_by_id(frame_, kFidMenu);
    set_menu_item_attr(menu, kFind, true, kMenuDisabled, kMenuDisabled);
    Key(VK_F7);
    EXPECT_TRUE(Commands(CommandSource::Accelerator).empty());
    EXPECT_EQ(CharDowns(), 0) << "the key is still the accelerator's";
    set_menu_item_attr(menu, kFind, true, kMenuDisabled, 0);
    Key(VK_F7);
    // Nothing is forgotten between the two presses, so a single kFind also shows that the disabled
    // press left no command behind.
    EXPECT_EQ(Commands(CommandSource::Accelerator), std::vector<uint16_t>{kFind});
}

// F3 comes first, so help[0] is its message and carries the entry's id. The same id arrives as an
// ordinary command from Shift+F2, so the entry and not the id decides which message is sent.
TEST_F(FrameAccelerators, HelpEntriesAndF1GiveHelp) {
    Key(VK_F3);
    Key(VK_F1);
    std::vector<Seen> help = Of(Msg::Help);
    ASSERT_EQ(help.size(), 2u);
    EXPECT_EQ(param_low(help[0].p1), kHelpAccel);
    EXPECT_EQ(param_low(help[0].p2), static_cast<uint16_t>(CommandSource::Accelerator));
    EXPECT_EQ(param_low(help[1].p2), static_cast<uint16_t>(CommandSource::Accelerator));
    EXPECT_TRUE(Commands(CommandSource::Accelerator).empty());
    EXPECT_EQ(CharDowns(), 0);
}

TEST_F(FrameAccelerators, FrameWithoutTableLeavesKeysToTheClient) {
    MakeFrame(kFrameTitleBar | kFrameSysMenu | kFrameSizeBorder | kFrameVertScroll);
    Forget();
    Key(VK_F7);
    EXPECT_TRUE(Commands(CommandSource::Accelerator).empty());
    EXPECT_EQ(CharDowns(), 1);
    // Without a menu bar F10 goes to the system menu.
    Key(VK_F10);
    Hwnd sys = child_by_id(frame_, kFidSysMenu);
    EXPECT_EQ(Menu(sys)->mode, MenuMode::Bar);
    Key(VK_ENTER);
    EXPECT_NE(Menu(sys)->pulldown, kNoWindow);
    // F10 and Enter went in by two steps, the bar and then the pulldown, and two Escapes have to
    // lead back to idle.
    Key(VK_ESC);
    Key(VK_ESC);
    EXPECT_EQ(Menu(sys)->mode, MenuMode::Idle);
}

TEST_F(FrameAccelerators, KeysOfAnotherFramesTableDoNotApply) {
    // Kept because MakeFrame() puts the new frame into frame_.
    Hwnd main = frame_;
    MakeFrame(kFrameTitleBar | kFrameSysMenu | kFrameSizeBorder, Rect::from_size(600, 50, 300, 200));
    // Keys go by the active frame, so the check below means something only if the new frame, which
    // has no table, is active.
    ASSERT_EQ(active_window(), frame_);
    Forget();
    Key(VK_F7);
    EXPECT_TRUE(Commands(CommandSource::Accelerator).empty());
    set_active_window(main);
    Key(VK_F7);
    // Exactly one command: the first F7 gave none, and the second found the table once its frame
    // was active again.
    EXPECT_EQ(Commands(CommandSource::Accelerator), std::vector<uint16_t>{kFind});
}

}  // namespace
}  // namespace frametest
