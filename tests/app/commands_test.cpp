// The main window's keys, the display commands with their menu attributes, Clear and Exit.
#include <gtest/gtest.h>

#include <string>

#include "app/shell.h"
#include "app/wndproc.h"
#include "core/document.h"
#include "core/settings.h"
#include "document/loader.h"
#include "platform/window/messages.h"
#include "platform/window/window.h"
#include "resources/ids.h"
#include "tests/support/document_fixture.h"
#include "tests/support/program_fixture.h"
#include "viewer/fonts.h"
#include "viewer/scroll.h"

namespace {

// Lines ended by a line feed alone.
std::string Lines(int count) { return NumberedLines(count, "line ", "\n"); }

// Drives the running program with key messages and menu commands, then checks the scroll position,
// display mode, menu marks and title that result. SetUp starts the program and fixes the client
// size before each test; Load, Key and Command feed it input, while Top and HalfPage read the view
// back. The state under test sits in globals such as g_mainView, g_options and g_document, so a
// test writes vPos or displayMode directly where it needs a known starting point.
class CommandsTest : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        StartProgram();
        SetClientSize(400, 160);   // 10 rows of the test font's line height or so
    }
    void Load(const std::string& bytes) {
        std::string path = WriteFile("file.txt", bytes);
        ASSERT_EQ(LoadMainFile(path.c_str()), LoadStatus::Loaded);
    }
    // Sends a virtual-key Char message to the main client window and returns the procedure's
    // result. The modifiers and the key-up bit share one flags word, so a release differs from a
    // press only by that bit.
    pm::Result Key(uint16_t vkey, uint16_t modifiers = 0, bool up = false) {
        uint16_t flags = static_cast<uint16_t>(pm::kKeyVirtual | modifiers | (up ? pm::kKeyUp : 0));
        return pm::send(g_app.mainClient, pm::Msg::Char, pm::make_param(flags, 1),
                        pm::make_param(0, vkey));
    }
    void Command(uint16_t id) { ExecuteCommand(g_app.mainClient, id); }
    int16_t Top() const { return g_mainView.vPos; }
    // Both divisions drop the remainder: a height of 160 with a line height of 15 gives 10 rows
    // and a half page of 5. The line height must be nonzero, so this is usable only once the
    // program has started.
    int16_t HalfPage() const {
        return static_cast<int16_t>((g_mainView.clientHeight / g_fontMetrics.lineHeight) / 2);
    }
};

TEST_F(CommandsTest, CtrlEndCentresTheLastRowInTextAndHex) {
    Load(Lines(100));
    Key(pm::VK_END, pm::kKeyCtrl);
    // 100 lines are rows 0 to 99; centring the last one puts the top half a page above it.
    EXPECT_EQ(Top(), 99 - HalfPage());
    Load(std::string(32, 'x'));
    Command(IDM_HEX);
    Key(pm::VK_END, pm::kKeyCtrl);   // row 2, the row after the data
    // With a half page of 5 the centred top would be 2 - 5 = -3, so the expected value is held at
    // 0.
    EXPECT_EQ(Top(), std::max(0, 2 - HalfPage()));
}

TEST_F(CommandsTest, CtrlHomeAndCtrlEndWithoutAFile) {
    Load(Lines(100));
    g_mainView.vPos = 50;
    Key(pm::VK_HOME, pm::kKeyCtrl);
    EXPECT_EQ(Top(), 0);
    Command(IDM_CLEAR);
    Key(pm::VK_END, pm::kKeyCtrl);   // centres row -1
    // With no lines the centred top is negative, and the view must stop at 0.
    EXPECT_EQ(Top(), 0);
}

struct KeyCase {
    const char* name;
    uint16_t vkey;
    uint16_t modifiers;
    int16_t top;       // expected vertical position from 20
    bool sideways;     // the horizontal position changes
};

TEST_F(CommandsTest, KeysTable) {
    // The 200-character first line gives the view something to scroll sideways over; the lines
    // after it leave room to move down from row 20.
    Load(std::string(200, 'w') + "\n" + Lines(200));
    const KeyCase cases[] = {
        {"Up", pm::VK_UP, 0, 19, false},
        {"Shift+Up scrolls like Up", pm::VK_UP, pm::kKeyShift, 19, false},
        {"Down", pm::VK_DOWN, 0, 21, false},
        {"Ctrl+Down is Down", pm::VK_DOWN, pm::kKeyCtrl, 21, false},
        {"Alt+Down is Down", pm::VK_DOWN, pm::kKeyAlt, 21, false},
        {"End scrolls sideways only", pm::VK_END, 0, 20, true},
        {"Right", pm::VK_RIGHT, 0, 20, true},
        {"Ctrl+PgDn pages right", pm::VK_PAGEDOWN, pm::kKeyCtrl, 20, true},
        {"Delete goes to the default procedure", pm::VK_DELETE, 0, 20, false},
        {"Enter goes to the default procedure", pm::VK_ENTER, 0, 20, false},
    };
    for (const KeyCase& c : cases) {
        // Both positions are reset for each case, so no case depends on the one before it.
        g_mainView.vPos = 20;
        g_mainView.hPos = 0;
        Key(c.vkey, c.modifiers);
        EXPECT_EQ(Top(), c.top) << c.name;
        EXPECT_EQ(g_mainView.hPos != 0, c.sideways) << c.name;
    }
    g_mainView.vPos = 20;
    Key(pm::VK_PAGEDOWN);
    // More than 21 shows that a page was scrolled, not the single row that Down moves.
    EXPECT_GT(Top(), 21);
    g_mainView.hPos = 50;
    Key(pm::VK_HOME);
    EXPECT_EQ(g_mainView.hPos, 0);
}

TEST_F(CommandsTest, KeyUpNeverScrolls) {
    Load(Lines(100));
    g_mainView.vPos = 20;
    // The same key pressed would move the top to 21; its release returns 0 and leaves the view
    // alone.
    EXPECT_EQ(Key(pm::VK_DOWN, 0, true), 0);
    EXPECT_EQ(Top(), 20);
}

// Menu attributes after a sequence of commands, from a load in text display.
struct MenuState {
    // The tests fill these by position from braced lists, so reordering them changes the meaning
    // of every expectation.
    bool asciiChecked, hexChecked, hexEnabled, sevenChecked, sevenEnabled;
};

MenuState Menus() {
    return MenuState{MenuChecked(IDM_ASCII), MenuChecked(IDM_HEX), MenuEnabled(IDM_HEX),
                     MenuChecked(IDM_7BIT), MenuEnabled(IDM_7BIT)};
}

void ExpectMenus(const MenuState& want, const char* step) {
    MenuState got = Menus();
    EXPECT_EQ(got.asciiChecked, want.asciiChecked) << step;
    EXPECT_EQ(got.hexChecked, want.hexChecked) << step;
    EXPECT_EQ(got.hexEnabled, want.hexEnabled) << step;
    EXPECT_EQ(got.sevenChecked, want.sevenChecked) << step;
    EXPECT_EQ(got.sevenEnabled, want.sevenEnabled) << step;
}

TEST_F(CommandsTest, DisplayCommandsAndTheirMenuAttributes) {
    Load(Lines(20));
    ExpectMenus({true, false, true, false, true}, "after a load in text display");
    Command(IDM_HEX);
    EXPECT_EQ(g_options.displayMode, DM_HEX);
    ExpectMenus({false, true, true, false, false}, "entering hex");
    // Leaving hex restores the text mode but not the marks: ASCII stays unchecked and 7 Bit
    // disabled until ASCII Display is chosen. The menu therefore can't be derived from displayMode
    // alone.
    Command(IDM_HEX);
    EXPECT_EQ(g_options.displayMode, DM_ASCII);
    ExpectMenus({false, false, true, false, false}, "hex twice: ASCII unchecked, 7 Bit disabled");
    Command(IDM_ASCII);
    ExpectMenus({true, false, true, false, true}, "ASCII Display");
    Command(IDM_7BIT);
    EXPECT_EQ(g_options.displayMode, DM_ASCII | DM_SEVENBIT);
    ExpectMenus({true, false, false, true, true}, "7 Bit on disables Hex");
    Command(IDM_ASCII);
    EXPECT_EQ(g_options.displayMode, DM_ASCII | DM_SEVENBIT) << "ASCII keeps 7-bit stripping";
    Command(IDM_7BIT);
    EXPECT_EQ(g_options.displayMode, DM_ASCII);
    ExpectMenus({true, false, true, false, true}, "7 Bit off enables Hex");
}

TEST_F(CommandsTest, TopRowConversions) {
    // Lines start at 0, 10, 20, 30, 40, 50: line 3 at offset 30, line 4 at 40.
    std::string text;
    for (int i = 0; i < 6; ++i) text += std::string(9, 'a' + i) + "\n";
    Load(text + Lines(50));
    Command(IDM_HEX);
    g_mainView.vPos = 2;              // offset 32
    Command(IDM_ASCII);
    EXPECT_EQ(Top(), 4);
    // Text to hex: a top line starting at offset 100 makes row 6 the top row.
    Load(std::string(99, 'x') + "\n" + Lines(50));
    g_mainView.vPos = 1;              // line 1 starts at offset 100
    Command(IDM_HEX);
    // 100 / 16 rounds down to 6, the hex row covering offsets 96 to 111, so the line's first byte
    // stays in the top row.
    EXPECT_EQ(Top(), 6);
}

TEST_F(CommandsTest, LineNumbersAndSevenBitWithoutAFile) {
    RunIdle();
    Command(IDM_LINENUMBERS);
    EXPECT_EQ(g_options.lineNumbers, 1);
    EXPECT_TRUE(MenuChecked(IDM_LINENUMBERS));
    Command(IDM_7BIT);
    EXPECT_TRUE(g_options.displayMode & DM_SEVENBIT);
    EXPECT_TRUE(MenuChecked(IDM_7BIT));
    EXPECT_FALSE(MenuEnabled(IDM_HEX));
    Command(IDM_LINENUMBERS);
    EXPECT_EQ(g_options.lineNumbers, 0);
    EXPECT_FALSE(MenuChecked(IDM_LINENUMBERS));
}

TEST_F(CommandsTest, StoredDisplayModeNineKeepsCarriageReturnsUntilAWholeWordIsWritten) {
    g_options.displayMode = DM_ASCII | DM_SHOWCR;
    Load(Lines(5));
    Command(IDM_7BIT);
    EXPECT_EQ(g_options.displayMode, DM_ASCII | DM_SHOWCR | DM_SEVENBIT);
    // 7 Bit toggles its own bit only, and ASCII Display in text mode leaves the word as it is, so
    // DM_SHOWCR survives both.
    Command(IDM_7BIT);
    Command(IDM_ASCII);
    EXPECT_EQ(g_options.displayMode, DM_ASCII | DM_SHOWCR);
    // Hex replaces the whole mode word, which drops DM_SHOWCR; leaving hex writes plain DM_ASCII,
    // so the bit doesn't come back.
    Command(IDM_HEX);
    EXPECT_EQ(g_options.displayMode, DM_HEX);
    Command(IDM_HEX);
    EXPECT_EQ(g_options.displayMode, DM_ASCII);
}

TEST_F(CommandsTest, ClearEmptiesTheDocumentAndTheTitle) {
    Load(Lines(30));
    // A scrolled view, so that the zero checked below can come only from Clear.
    g_mainView.vPos = 5;
    Command(IDM_CLEAR);
    EXPECT_EQ(g_document.path[0], 0);
    EXPECT_EQ(g_document.lineCount, 0);
    EXPECT_EQ(g_mainView.vPos, 0);
    EXPECT_FALSE(MenuEnabled(IDM_CLEAR));
    EXPECT_FALSE(MenuEnabled(IDM_FIND));
    char title[80];
    pm::window_text(g_app.titleBar, title, sizeof title);
    EXPECT_STREQ(title, "Pagrel (untitled)");
}

TEST_F(CommandsTest, ExitAndResume) {
    Command(IDM_RESUME);
    EXPECT_TRUE(pm::run_until_idle());
    Command(IDM_EXIT);
    EXPECT_FALSE(pm::run_until_idle()) << "Exit posts the quit message";
}

}  // namespace
