// The Save Current Settings and Tab Interval dialogs run in-process over the real program: the
// texts of the groups, what Save stores in the profile, and which tab intervals are taken.
#include "app/settings_dialogs.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "app/shell.h"
#include "app/wndproc.h"
#include "core/document.h"
#include "core/message_box.h"
#include "core/settings.h"
#include "document/loader.h"
#include "platform/automation/input.h"
#include "platform/controls/controls.h"
#include "platform/dialog/dialog.h"
#include "platform/profile/profile.h"
#include "platform/window/internal.h"
#include "platform/window/resources.h"
#include "platform/window/window.h"
#include "resources/ids.h"
#include "tests/support/dialog_steps.h"
#include "tests/support/program_fixture.h"
#include "viewer/fonts.h"

namespace {

bool ReadStored(DisplayOptions* record) {
    uint32_t size = kOptionsSize;
    return pm::profile_read("Pagrel", "Options", record, &size) && size == kOptionsSize;
}

bool SameRecord(const DisplayOptions& a, const DisplayOptions& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

DisplayOptions Defaults() {
    DisplayOptions d;
    SetDefaultOptions(d);
    return d;
}

class SettingsDialogsTest : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        StartProgram();   // a first start: the defaults are stored
    }
    void Open(uint16_t command, std::vector<DialogStep> steps) {
        StepsRun run = RunDialogSteps([command] { ExecuteCommand(g_app.mainClient, command); },
                                      std::move(steps));
        EXPECT_EQ(run.stepsLeft, 0u) << "the dialog closed before every step ran";
        EXPECT_FALSE(run.ranOut) << "the dialog was still open after the last step";
    }
    static DialogStep Press(int32_t id) {
        return [id](pm::Hwnd dialog) { ClickItem(dialog, id); };
    }
};

// ---- Save Current Settings ------------------------------------------------------------------

struct SaveTexts {
    std::string font, tabs, lineNumbers, display;
    bool allChecked = false;
};

SaveTexts LookAtSave(pm::Hwnd d) {
    SaveTexts t;
    t.font = ItemText(d, IDC_SAVEFONTTEXT);
    t.tabs = ItemText(d, IDC_SAVETABSTEXT);
    t.lineNumbers = ItemText(d, IDC_SAVELINENUMBERSTEXT);
    t.display = ItemText(d, IDC_SAVEDISPLAYTEXT);
    t.allChecked = pm::dialog_button_checked(d, IDC_SAVEFONT) &&
                   pm::dialog_button_checked(d, IDC_SAVETABS) &&
                   pm::dialog_button_checked(d, IDC_SAVELINENUMBERS) &&
                   pm::dialog_button_checked(d, IDC_SAVEDISPLAY);
    return t;
}

TEST_F(SettingsDialogsTest, SaveDescribesTheLiveSettingsWithEveryGroupChecked) {
    struct Case {
        uint8_t tab, lineNumbers;
        uint16_t mode, face, size, attributes;
        SaveTexts texts;
    };
    const Case cases[] = {
        {8, 0, DM_ASCII, 0, 2, 0,
         {"12 pt System Proportional", "Tab Spacing (8)", "Line Numbering (off)", "ASCII display"}},
        {0, 1, DM_ASCII | DM_SEVENBIT, 2, 0, kAttrBold | kAttrItalic,
         {" 8 pt Helv Bold Italic", "Tab Spacing (0)", "Line Numbering (on)",
          "ASCII display (7bit)"}},
        {30, 0, DM_HEX, 3, 5, kAttrItalic,
         {"24 pt Tms Rmn Italic", "Tab Spacing (30)", "Line Numbering (off)", "Hex Display"}},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(ApplyMainFont(c.face, c.size, c.attributes), 1);
        g_options.tabInterval = c.tab;
        g_options.lineNumbers = c.lineNumbers;
        g_options.displayMode = c.mode;
        SaveTexts seen;
        Open(IDM_SAVE, {[&](pm::Hwnd d) { seen = LookAtSave(d); }, Press(pm::kDialogCancel)});
        EXPECT_EQ(seen.font, c.texts.font);
        EXPECT_EQ(seen.tabs, c.texts.tabs);
        EXPECT_EQ(seen.lineNumbers, c.texts.lineNumbers);
        EXPECT_EQ(seen.display, c.texts.display);
        EXPECT_TRUE(seen.allChecked) << c.texts.tabs;
    }
}

// After a first start OS2.INI holds the defaults; only the tab interval goes in, the changed
// font, line numbering and display stay as stored.
TEST_F(SettingsDialogsTest, SavingOnlyTheTabGroupStoresTheNewIntervalAndKeepsTheRest) {
    ASSERT_EQ(ApplyMainFont(2, 4, kAttrBold), 1);
    g_options.fontFace = 2;
    g_options.fontSize = 4;
    g_options.fontAttributes = kAttrBold;
    g_options.tabInterval = 4;
    g_options.lineNumbers = 1;
    g_options.displayMode = DM_HEX;
    DisplayOptions live = g_options;
    Open(IDM_SAVE, {Press(IDC_SAVEFONT), Press(IDC_SAVELINENUMBERS), Press(IDC_SAVEDISPLAY),
                    Press(pm::kDialogOk)});
    DisplayOptions expected = Defaults();
    expected.tabInterval = 4;
    DisplayOptions stored;
    ASSERT_TRUE(ReadStored(&stored));
    EXPECT_TRUE(SameRecord(stored, expected));
    EXPECT_TRUE(SameRecord(g_savedOptions, expected));
    EXPECT_TRUE(SameRecord(g_options, live)) << "Save leaves the live record alone";
}

TEST_F(SettingsDialogsTest, SavingEveryGroupStoresTheLiveRecord) {
    g_options.tabInterval = 3;
    g_options.lineNumbers = 1;
    g_options.displayMode = DM_ASCII | DM_SEVENBIT;
    g_options.fontFace = 1;
    g_options.fontSize = 5;
    g_options.fontAttributes = kAttrItalic;
    Open(IDM_SAVE, {Press(pm::kDialogOk)});
    DisplayOptions stored;
    ASSERT_TRUE(ReadStored(&stored));
    EXPECT_TRUE(SameRecord(stored, g_options));
}

// A stored record whose reserved bytes held something comes back unchanged but for them.
TEST_F(SettingsDialogsTest, SavingWithEveryGroupUncheckedOnlyClearsTheReservedBytes) {
    DisplayOptions odd = Defaults();
    odd.tabInterval = 5;
    odd.fontFace = 3;
    odd.reserved[0] = 7;
    odd.reserved[39] = 9;
    ASSERT_EQ(pm::profile_write("Pagrel", "Options", &odd, kOptionsSize),
              pm::ProfileStatus::kWritten);
    g_savedOptions = odd;   // as start-up would have read it
    g_options.tabInterval = 12;
    g_options.fontFace = 1;
    Open(IDM_SAVE, {Press(IDC_SAVEFONT), Press(IDC_SAVETABS), Press(IDC_SAVELINENUMBERS),
                    Press(IDC_SAVEDISPLAY), Press(pm::kDialogOk)});
    DisplayOptions expected = odd;
    std::memset(expected.reserved, 0, sizeof expected.reserved);
    DisplayOptions stored;
    ASSERT_TRUE(ReadStored(&stored));
    EXPECT_TRUE(SameRecord(stored, expected));
}

TEST_F(SettingsDialogsTest, CancelStoresNothing) {
    g_options.tabInterval = 2;
    Open(IDM_SAVE, {Press(pm::kDialogCancel)});
    DisplayOptions stored;
    ASSERT_TRUE(ReadStored(&stored));
    EXPECT_TRUE(SameRecord(stored, Defaults()));
    EXPECT_TRUE(SameRecord(g_savedOptions, Defaults()));
}

// What a Save that cannot write shows: the message box over the dialog, and one line on stderr.
struct FailedSave {
    std::vector<std::string> messages;  // the texts of the boxes that came
    const pm::Icon* icon = nullptr;     // the last box's picture
    bool ownedByTheDialog = false;      // the last box's owner was the Save dialog
    std::string said;                   // what stderr was told
};

// Changes the tab interval, saves every group to the profile at path and closes each box with OK.
FailedSave SaveTo(const std::string& path) {
    FailedSave out;
    std::string profile = pm::profile_path();
    pm::profile_use_file(path.c_str());
    g_options.tabInterval = 2;
    pm::Hwnd dialog = pm::kNoWindow;
    auto look = [&out, &dialog](pm::Hwnd w) {
        if (!IsMessageBox(w)) return;
        out.messages.push_back(ItemText(w, IDC_MESSAGETEXT));
        out.icon = MessageIcon(w);
        out.ownedByTheDialog = pm::owner_of(w) == dialog;
        ClickItem(w, pm::kDialogOk);
    };
    testing::internal::CaptureStderr();
    StepsRun run = RunDialogSteps([] { ExecuteCommand(g_app.mainClient, IDM_SAVE); },
                                  {[&dialog](pm::Hwnd d) {
                                       dialog = d;
                                       ClickItem(d, pm::kDialogOk);
                                   },
                                   look, look});
    out.said = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(run.ranOut) << path;
    pm::profile_use_file(profile.c_str());
    return out;
}

// The profile cannot be written: a message box over the dialog names the profile and the reason,
// stderr gets one line, nothing on disk changes, and the saved copy holds the new values all the
// same, as if the write had been made.
TEST_F(SettingsDialogsTest, AFailedWriteIsReportedAndChangesNothingOnDisk) {
    for (const UnwritableProfile& c : MakeUnwritableProfiles()) {
        g_savedOptions = Defaults();
        FailedSave seen = SaveTo(c.path);
        std::string text = "Cannot save settings in " + c.path + c.reason;
        ASSERT_EQ(seen.messages.size(), 1u) << c.path;
        EXPECT_EQ(seen.messages[0], text);
        EXPECT_EQ(seen.icon, pm::system_icon(pm::kSysIconError)) << c.path;
        EXPECT_TRUE(seen.ownedByTheDialog) << c.path;
        EXPECT_EQ(seen.said, "pagrel: " + text + "\n");
        EXPECT_EQ(g_savedOptions.tabInterval, 2) << "the saved copy holds the new values";
    }
    struct stat st;
    EXPECT_EQ(::stat((root_ + "/a-directory").c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(::lstat((root_ + "/nowhere").c_str(), &st), -1);
    DisplayOptions stored;
    ASSERT_TRUE(ReadStored(&stored));
    EXPECT_TRUE(SameRecord(stored, Defaults())) << "the profile in use before is untouched";
}

// A profile path too long for the box keeps its end and the reason, cut where every message is:
// at 255 characters. A name outside ASCII shows in the program's character set; stderr gets the
// path as it is.
TEST_F(SettingsDialogsTest, AFailedWritesMessageKeepsTheProfilesNameAndTheReason) {
    std::string deep = root_ + "/a-file";  // a file where a directory should be
    std::ofstream(deep) << "x";
    while (deep.size() < 400) deep += "/deeper-directory";
    std::string path = deep + "/caf\xC3\xA9/OS2.INI";
    FailedSave seen = SaveTo(path);
    ASSERT_EQ(seen.messages.size(), 1u);
    const std::string& text = seen.messages[0];
    EXPECT_EQ(text.size(), 255u);
    EXPECT_EQ(text.rfind("Cannot save settings in ...", 0), 0u) << text;
    const std::string end = "/caf\x82/OS2.INI (no such directory)";
    ASSERT_GT(text.size(), end.size());
    EXPECT_EQ(text.substr(text.size() - end.size()), end);
    EXPECT_EQ(seen.said, "pagrel: Cannot save settings in " + path + " (no such directory)\n");
}

// ---- Tab Interval ---------------------------------------------------------------------------

struct TabOutcome {
    std::string shownAtOpening;   // the field's text when the dialog opened
    bool message = false;         // a message box came after OK
    std::string messageText;
    const pm::Icon* icon = nullptr;
    bool stayedOpen = false;      // the dialog was still up after OK (and the message)
    std::string textAfter;        // the field's text then
};

// Opens the dialog at interval 8, puts text into the field (typed as keys, or set directly so
// that no text limit applies) and presses OK; a message box that comes is looked at and closed,
// and a dialog that stays open is looked at and cancelled.
TabOutcome RunTab(const std::string& text, bool typed) {
    TabOutcome out;
    g_options.tabInterval = 8;
    auto look = [&out](pm::Hwnd w) {
        if (IsMessageBox(w)) {
            out.message = true;
            out.messageText = ItemText(w, IDC_MESSAGETEXT);
            out.icon = MessageIcon(w);
            ClickItem(w, pm::kDialogOk);
        } else if (pm::window_id(w) == IDD_TABS) {
            out.stayedOpen = true;
            out.textAfter = ItemText(w, IDC_TABVALUE);
            ClickItem(w, pm::kDialogCancel);
        }
    };
    std::vector<DialogStep> steps = {
        [&out, text, typed](pm::Hwnd d) {
            out.shownAtOpening = ItemText(d, IDC_TABVALUE);
            if (typed) {
                pm::press_key(pm::VK_DELETE, 0);   // the text is selected: this empties the field
                pm::type_text(text.c_str());
            } else {
                pm::set_dialog_item_text(d, IDC_TABVALUE, text.c_str());
            }
        },
        [](pm::Hwnd d) { ClickItem(d, pm::kDialogOk); },
        look,
        look,
    };
    StepsRun run = RunDialogSteps([] { ExecuteCommand(g_app.mainClient, IDM_TABS); }, steps);
    EXPECT_FALSE(run.ranOut) << '"' << text << '"';
    return out;
}

TEST_F(SettingsDialogsTest, TabIntervalTable) {
    struct Case {
        const char* text;
        bool typed;
        bool accepted;     // the dialog closed with the value stored
        int value;         // the tab interval afterwards
        bool message;      // the warning came
    };
    const Case cases[] = {
        {"0", true, true, 0, false},
        {"30", true, true, 30, false},
        {"7", true, true, 7, false},
        {"7x", true, true, 7, false},
        {" 5", false, true, 5, false},
        {"+5", false, true, 5, false},
        {"31", true, false, 8, true},
        {"99", true, false, 8, true},
        {"-1", true, false, 8, true},
        {"abc", true, true, 0, false},     // the field takes "ab": no digits read as 0
        {"x", true, true, 0, false},
        {" ", true, true, 0, false},
        {"-", true, true, 0, false},
        {"", true, false, 8, false},       // OK does nothing
    };
    for (const Case& c : cases) {
        const std::string name = std::string("\"") + c.text + "\"";
        TabOutcome seen = RunTab(c.text, c.typed);
        EXPECT_EQ(seen.shownAtOpening, "8") << name;
        EXPECT_EQ(g_options.tabInterval, c.value) << name;
        EXPECT_EQ(seen.message, c.message) << name;
        EXPECT_EQ(seen.stayedOpen, !c.accepted) << name;
        if (c.message) {
            EXPECT_EQ(seen.messageText, "Tab setting must be between 0 and 30") << name;
            EXPECT_EQ(seen.icon, pm::system_icon(pm::kSysIconWarning)) << name;
        }
        if (!c.accepted) {
            EXPECT_EQ(seen.textAfter, std::string(c.text).substr(0, 2))
                << "the text stays as typed: " << name;
        }
    }
}

TEST_F(SettingsDialogsTest, ParseTabIntervalReadsSignAndDigits) {
    struct Case {
        const char* text;
        bool number;
        int32_t value;
    };
    const Case cases[] = {
        {"12", true, 12}, {"\t3", true, 3}, {"-7", true, -7}, {"+0", true, 0},
        {"9z", true, 9},  {"", false, 0},   {"z9", false, 0}, {"+-1", false, 0},
    };
    for (const Case& c : cases) {
        int32_t value = -99;
        EXPECT_EQ(ParseTabInterval(c.text, &value), c.number) << c.text;
        if (c.number) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
    int32_t huge = 0;
    EXPECT_TRUE(ParseTabInterval("99999999999999", &huge));
    EXPECT_GT(huge, 30) << "a long run of digits stays out of range, without overflow";
}

// The new interval shows at once in the rows drawn (a TAB spans interval spaces, none at 0);
// the line index is not rebuilt, so the lines keep the length limit of the load.
TEST_F(SettingsDialogsTest, ANewIntervalRedrawsTheOpenFileWithoutReindexingIt) {
    g_options.tabInterval = 8;
    std::string path = WriteFile("tabs.txt", "a\tb\n" + std::string(300, 'w') + "\n");
    ASSERT_EQ(LoadMainFile(path.c_str()), LoadStatus::Loaded);
    RunIdle();
    const uint16_t lines = g_document.lineCount;
    const uint16_t widest = g_document.widestLine;
    auto rowWidth = []() {
        for (const pm::DrawnRun& run : pm::drawn_runs(g_app.mainClient)) {
            if (!run.text.empty() && run.text[0] == 'a') return run.width;
        }
        return -1;
    };
    const int32_t space = g_fontMetrics.widths[static_cast<uint8_t>(' ')];
    int32_t before = rowWidth();
    std::vector<int32_t> widths;
    for (const char* text : {"2", "0", "30"}) {
        Open(IDM_TABS, {[text](pm::Hwnd d) { pm::set_dialog_item_text(d, IDC_TABVALUE, text); },
                        Press(pm::kDialogOk)});
        RunIdle();
        widths.push_back(rowWidth());
    }
    ASSERT_GT(before, 0);
    EXPECT_EQ(before - widths[0], 6 * space) << "8 spaces became 2";
    EXPECT_GT(widths[1], 0) << "interval 0 draws too";
    EXPECT_EQ(widths[2] - before, 22 * space) << "8 spaces became 30";
    EXPECT_EQ(g_document.lineCount, lines);
    EXPECT_EQ(g_document.widestLine, widest);
}

}  // namespace
