#include "core/menu_events.h"

#include "core/settings.h"
#include "platform/frame/frame.h"
#include "resources/ids.h"

namespace {

enum class Change : uint8_t { End, Disable, Enable, Check, Uncheck };

struct ItemChange {
    uint16_t item;    // the command id of the item
    Change change;    // what happens to it
};

inline constexpr int kMostChanges = 10;

// One event's changes, in the order they are made; the list ends at the first End.
struct MenuRow {
    MenuEvent event;
    ItemChange changes[kMostChanges];
};

using enum Change;

// Who changes which item: the file commands are enabled by a load and disabled without a file,
// Next and Reverse only by a search that found something; each display command sets its own
// marks and those of the displays it excludes.
constexpr MenuRow kMenuRows[] = {
    {MenuEvent::StartUp,
     {{IDM_CLEAR, Disable}, {IDM_FILEINFO, Disable}, {IDM_FIND, Disable}, {IDM_NEXT, Disable},
      {IDM_REVERSE, Disable}}},
    {MenuEvent::LoadInText,
     {{IDM_CLEAR, Enable}, {IDM_FILEINFO, Enable}, {IDM_FIND, Enable}, {IDM_NEXT, Disable},
      {IDM_REVERSE, Disable}, {IDM_ASCII, Enable}, {IDM_ASCII, Check}, {IDM_HEX, Uncheck},
      {IDM_7BIT, Enable}}},
    {MenuEvent::LoadInTextSevenBit,
     {{IDM_CLEAR, Enable}, {IDM_FILEINFO, Enable}, {IDM_FIND, Enable}, {IDM_NEXT, Disable},
      {IDM_REVERSE, Disable}, {IDM_ASCII, Enable}, {IDM_ASCII, Check}, {IDM_HEX, Uncheck},
      {IDM_7BIT, Enable}, {IDM_7BIT, Check}}},
    {MenuEvent::LoadInHex,
     {{IDM_CLEAR, Enable}, {IDM_FILEINFO, Enable}, {IDM_FIND, Enable}, {IDM_NEXT, Disable},
      {IDM_REVERSE, Disable}, {IDM_ASCII, Uncheck}, {IDM_HEX, Enable}, {IDM_HEX, Check},
      {IDM_7BIT, Disable}, {IDM_7BIT, Uncheck}}},
    {MenuEvent::Emptied,
     {{IDM_CLEAR, Disable}, {IDM_FILEINFO, Disable}, {IDM_FIND, Disable}, {IDM_NEXT, Disable},
      {IDM_REVERSE, Disable}}},
    {MenuEvent::SearchFound, {{IDM_NEXT, Enable}, {IDM_REVERSE, Enable}}},
    {MenuEvent::LineNumbersOn, {{IDM_LINENUMBERS, Check}}},
    {MenuEvent::LineNumbersOff, {{IDM_LINENUMBERS, Uncheck}}},
    {MenuEvent::AsciiInText, {{IDM_ASCII, Check}, {IDM_7BIT, Enable}}},
    {MenuEvent::AsciiFromHex, {{IDM_HEX, Uncheck}, {IDM_ASCII, Check}, {IDM_7BIT, Enable}}},
    {MenuEvent::SevenBitOn, {{IDM_HEX, Disable}, {IDM_7BIT, Check}}},
    {MenuEvent::SevenBitOff, {{IDM_HEX, Enable}, {IDM_7BIT, Uncheck}}},
    {MenuEvent::HexEnter, {{IDM_HEX, Check}, {IDM_ASCII, Uncheck}, {IDM_7BIT, Disable}}},
    {MenuEvent::HexLeave, {{IDM_HEX, Uncheck}}},
};

// The attribute bit a change sets or clears, and its new value.
uint16_t MaskOf(Change change) {
    return change == Disable || change == Enable ? pm::kMenuDisabled : pm::kMenuChecked;
}

uint16_t ValueOf(Change change) {
    return change == Disable || change == Check ? MaskOf(change) : 0;
}

}  // namespace

MenuEvent LoadMenuEvent(uint16_t displayMode) {
    if (!(displayMode & DM_ASCII)) return MenuEvent::LoadInHex;
    return displayMode & DM_SEVENBIT ? MenuEvent::LoadInTextSevenBit : MenuEvent::LoadInText;
}

void ApplyMenuEvent(pm::Hwnd menu, MenuEvent event) {
    for (const MenuRow& row : kMenuRows) {
        if (row.event != event) continue;
        for (ItemChange c : row.changes) {
            if (c.change == End) return;
            pm::set_menu_item_attr(menu, c.item, true, MaskOf(c.change), ValueOf(c.change));
        }
        return;
    }
}
