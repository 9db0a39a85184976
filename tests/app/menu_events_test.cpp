// The menu's attributes through sequences of events, against a model made of the table "who
// changes the menu attributes": for each item, the events that disable, enable, check and
// uncheck it. An item an event does not name keeps what it had, so the marks keep their history.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "app/wndproc.h"
#include "core/main_window.h"
#include "core/settings.h"
#include "platform/controls/controls.h"
#include "platform/dialog/dialog.h"
#include "platform/kernel/kernel.h"
#include "platform/profile/profile.h"
#include "resources/ids.h"
#include "tests/support/dialog_steps.h"
#include "tests/support/program_fixture.h"

namespace {

// The events of the table, as bits: one user action may be several of them at once (a load in
// text display with 7-bit stripping is a load, a load in text display, and that with DM_SEVENBIT).
enum Event : uint32_t {
    StartUp = 1u << 0,
    AnyLoad = 1u << 1,           // every successful load
    LoadText = 1u << 2,          // a load in text display
    LoadTextSevenBit = 1u << 3,  // a load in text display with DM_SEVENBIT
    LoadHex = 1u << 4,           // a load in hex display
    Emptied = 1u << 5,           // ClearDocument: the Clear command, a load without memory
    SearchFound = 1u << 6,       // the Find dialog after a successful search
    NumbersOn = 1u << 7,         // Line Numbers turning numbers on
    NumbersOff = 1u << 8,        // Line Numbers turning numbers off
    Ascii = 1u << 9,             // ASCII Display
    AsciiFromHex = 1u << 10,     // ASCII Display from hex display
    SevenBitOn = 1u << 11,       // 7 Bit Display turning it on
    SevenBitOff = 1u << 12,      // 7 Bit Display turning it off
    HexEnter = 1u << 13,         // Hex Display entering hex
    HexLeave = 1u << 14,         // Hex Display leaving hex
};

struct Rule {
    uint16_t item;
    uint32_t disabledBy, enabledBy, checkedBy, uncheckedBy;
};

// Who changes the menu attributes; every other item keeps the resource's state (enabled,
// unchecked) for the whole run.
constexpr Rule kRules[] = {
    {IDM_CLEAR, StartUp | Emptied, AnyLoad, 0, 0},
    {IDM_FILEINFO, StartUp | Emptied, AnyLoad, 0, 0},
    {IDM_FIND, StartUp | Emptied, AnyLoad, 0, 0},
    {IDM_NEXT, StartUp | AnyLoad | Emptied, SearchFound, 0, 0},
    {IDM_REVERSE, StartUp | AnyLoad | Emptied, SearchFound, 0, 0},
    {IDM_LINENUMBERS, 0, 0, NumbersOn, NumbersOff},
    {IDM_ASCII, 0, LoadText, LoadText | Ascii, LoadHex | HexEnter},
    {IDM_7BIT, LoadHex | HexEnter, LoadText | Ascii, LoadTextSevenBit | SevenBitOn,
     LoadHex | SevenBitOff},
    {IDM_HEX, SevenBitOn, LoadHex | SevenBitOff, LoadHex | HexEnter,
     LoadText | AsciiFromHex | HexLeave},
    {IDM_OPEN, 0, 0, 0, 0},
    {IDM_ABOUT, 0, 0, 0, 0},
    {IDM_FONT, 0, 0, 0, 0},
    {IDM_TABS, 0, 0, 0, 0},
    {IDM_SAVE, 0, 0, 0, 0},
    {IDM_EXIT, 0, 0, 0, 0},
    {IDM_RESUME, 0, 0, 0, 0},
};
constexpr size_t kItems = std::size(kRules);

// What the user does.
enum class Act { Load, LoadMissing, LoadNoMemory, Clear, FindFound, FindNotFound, LineNumbers,
                 AsciiDisplay, SevenBit, Hex };

struct ItemState {
    bool enabled = true;
    bool checked = false;
};

// The settings and the menu as the table has them after each action.
struct Model {
    uint16_t mode;
    uint8_t lineNumbers;
    ItemState items[kItems];

    void Apply(uint32_t events) {
        for (size_t i = 0; i < kItems; ++i) {
            const Rule& r = kRules[i];
            if (events & r.disabledBy) items[i].enabled = false;
            if (events & r.enabledBy) items[i].enabled = true;
            if (events & r.checkedBy) items[i].checked = true;
            if (events & r.uncheckedBy) items[i].checked = false;
        }
    }
    uint32_t LoadEvents() const {
        if (!(mode & DM_ASCII)) return AnyLoad | LoadHex;
        return AnyLoad | LoadText | ((mode & DM_SEVENBIT) ? uint32_t{LoadTextSevenBit} : 0u);
    }
    // The events an action is, with what it does to the settings.
    uint32_t EventsOf(Act act) {
        switch (act) {
            case Act::Load: return LoadEvents();
            case Act::LoadMissing:
            case Act::FindNotFound: return 0;
            case Act::LoadNoMemory:
            case Act::Clear: return Emptied;
            case Act::FindFound: return SearchFound;
            case Act::LineNumbers:
                lineNumbers = lineNumbers ? 0 : 1;
                return lineNumbers ? NumbersOn : NumbersOff;
            case Act::AsciiDisplay: {
                bool fromHex = (mode & DM_HEX) != 0;
                if (fromHex) mode = DM_ASCII;
                return Ascii | (fromHex ? uint32_t{AsciiFromHex} : 0u);
            }
            case Act::SevenBit:
                mode ^= DM_SEVENBIT;
                return (mode & DM_SEVENBIT) ? SevenBitOn : SevenBitOff;
            case Act::Hex: {
                bool leaving = (mode & DM_HEX) != 0;
                mode = leaving ? DM_ASCII : DM_HEX;
                return leaving ? HexLeave : HexEnter;
            }
        }
        return 0;
    }
};

struct Sequence {
    const char* name;
    uint8_t storedLineNumbers;   // the settings record at start-up
    uint16_t storedMode;
    std::vector<Act> acts;
};

// A sequence is named by its name in the test's output.
void PrintTo(const Sequence& s, std::ostream* os) { *os << s.name; }

// The command an action chooses from the menu, 0 for a load.
uint16_t CommandOf(Act act) {
    switch (act) {
        case Act::Clear: return IDM_CLEAR;
        case Act::FindFound:
        case Act::FindNotFound: return IDM_FIND;
        case Act::LineNumbers: return IDM_LINENUMBERS;
        case Act::AsciiDisplay: return IDM_ASCII;
        case Act::SevenBit: return IDM_7BIT;
        case Act::Hex: return IDM_HEX;
        default: return 0;
    }
}

const char* NameOf(Act act) {
    static const char* const kNames[] = {"Load", "LoadMissing", "LoadNoMemory", "Clear",
                                         "FindFound", "FindNotFound", "LineNumbers",
                                         "AsciiDisplay", "SevenBit", "Hex"};
    return kNames[static_cast<int>(act)];
}

size_t RuleIndex(uint16_t item) {
    for (size_t i = 0; i < kItems; ++i)
        if (kRules[i].item == item) return i;
    return 0;
}

class MenuEventsTest : public ProgramTest, public ::testing::WithParamInterface<Sequence> {
protected:
    void Start(const Sequence& s) {
        DisplayOptions record;
        SetDefaultOptions(record);
        record.lineNumbers = s.storedLineNumbers;
        record.displayMode = s.storedMode;
        ASSERT_EQ(pm::profile_write("Pagrel", "Options", &record, kOptionsSize),
                  pm::ProfileStatus::kWritten);
        StartProgram();
    }
    void LoadSample() {
        std::string path = WriteFile("F.TXT", "alpha beta\nalpha\n");
        CaptureMessages([&] { LoadMainFile(path.c_str()); });
    }
    void Find(const char* phrase, bool found) {
        std::vector<DialogStep> steps = {[phrase](pm::Hwnd d) {
            pm::set_dialog_item_text(d, IDC_FINDTEXT, phrase);
            ClickItem(d, pm::kDialogOk);
        }};
        if (!found) {
            steps.push_back([](pm::Hwnd box) { ClickItem(box, pm::kDialogOk); });
            steps.push_back([](pm::Hwnd d) { ClickItem(d, pm::kDialogCancel); });
        }
        RunDialogSteps([] { ExecuteCommand(g_app.mainClient, IDM_FIND); }, steps);
    }
    void Do(Act act) {
        switch (act) {
            case Act::Load: LoadSample(); break;
            case Act::LoadMissing:
                CaptureMessages([] { LoadMainFile("C:\\MISSING.TXT"); });
                break;
            case Act::LoadNoMemory:
                pm::fail_allocations(0, 1);
                LoadSample();
                break;
            case Act::FindFound: Find("alpha", true); break;
            case Act::FindNotFound: Find("zebra", false); break;
            default: ExecuteCommand(g_app.mainClient, CommandOf(act)); break;
        }
        RunIdle();
    }
    void ExpectMenu(const Model& model, const std::string& where) {
        for (size_t i = 0; i < kItems; ++i) {
            EXPECT_EQ(MenuEnabled(kRules[i].item), model.items[i].enabled)
                << where << ": item " << kRules[i].item << " enabled";
            EXPECT_EQ(MenuChecked(kRules[i].item), model.items[i].checked)
                << where << ": item " << kRules[i].item << " checked";
        }
    }
};

TEST_P(MenuEventsTest, EveryStepLeavesTheMenuAsTheTableSays) {
    const Sequence& s = GetParam();
    Start(s);
    Model model{s.storedMode, s.storedLineNumbers, {}};
    // The program's one addition to the table: the Line Numbers mark says from start-up on what
    // the view shows, so that it never reads "off" over numbered rows.
    model.Apply(StartUp | (s.storedLineNumbers ? NumbersOn : NumbersOff));
    ExpectMenu(model, "start-up");
    for (size_t step = 0; step < s.acts.size(); ++step) {
        Act act = s.acts[step];
        std::string where = std::string("step ") + std::to_string(step) + " " + NameOf(act);
        uint16_t command = CommandOf(act);
        if (command != 0) {
            ASSERT_TRUE(model.items[RuleIndex(command)].enabled)
                << where << ": a step the user can take";
        }
        Do(act);
        model.Apply(model.EventsOf(act));
        ExpectMenu(model, where);
    }
}

using enum Act;
const Sequence kSequences[] = {
    {"HexTwiceThenAscii", 0, DM_ASCII, {Load, Hex, Hex, AsciiDisplay}},
    {"SevenBitOnAndOffAroundHex", 0, DM_ASCII, {Load, SevenBit, AsciiDisplay, SevenBit, Hex, Hex}},
    {"ALoadInHexAndBackToText", 0, DM_HEX, {Load, Hex, AsciiDisplay, Load}},
    {"ALoadInTextAfterLeavingHexEnablesSevenBit", 0, DM_HEX, {Load, Hex, Load, Hex, Hex}},
    // A stored hex display lets 7 Bit be chosen before any load, which disables Hex Display
    // until a load in hex enables it again.
    {"SevenBitBeforeALoadInHex", 0, DM_HEX, {SevenBit, Load, Hex, AsciiDisplay}},
    {"ALoadInTextWithSevenBitChecksItsMarkOnce", 0, DM_ASCII | DM_SEVENBIT,
     {Load, FindFound, Load, SevenBit, Load, SevenBit, Load}},
    {"AsciiDisplayStraightFromHex", 0, DM_HEX,
     {Load, FindFound, Load, AsciiDisplay, Hex, AsciiDisplay}},
    // The 7 Bit mark that a load set outlives the stripping that Hex Display dropped.
    {"TheSevenBitMarkKeepsItsHistoryThroughHex", 0, DM_ASCII | DM_SEVENBIT,
     {Load, Hex, Hex, AsciiDisplay, SevenBit}},
    {"FindEnablesNextAndReverseUntilALoadOrClear", 0, DM_ASCII,
     {Load, FindNotFound, FindFound, Load, FindFound, Clear, Load}},
    {"AFailedOpenChangesNothingAndNoMemoryEmpties", 0, DM_ASCII,
     {Load, FindFound, LoadMissing, LoadNoMemory, Load}},
    {"LineNumbersFromARecordWithNumbersOn", 1, DM_ASCII, {LineNumbers, LineNumbers, Load}},
    {"DisplayCommandsWithoutAFile", 0, DM_ASCII,
     {SevenBit, LineNumbers, SevenBit, Hex, Hex, AsciiDisplay, Hex}},
    {"ClearInHexDisplay", 0, DM_ASCII, {Load, Hex, Clear, Load, Hex}},
};

INSTANTIATE_TEST_SUITE_P(Sequences, MenuEventsTest, ::testing::ValuesIn(kSequences),
                         [](const ::testing::TestParamInfo<Sequence>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
