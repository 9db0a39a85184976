// The menu bar's item attributes (enabled, checked) as events change them. They are not a
// function of the records: some keep their history (a load in text display without 7-bit
// stripping leaves the 7 Bit check mark as it was; leaving hex display leaves ASCII Display
// unchecked), so each event has its row of changes, and the items a row does not name keep
// what they had. ApplyMenuEvent is the one place that sets them.
#pragma once
#include <cstdint>

#include "platform/base/types.h"

enum class MenuEvent : uint8_t {
    StartUp,              // no file yet: the commands that need one disabled
    LoadInText,           // a successful load in text display (DM_ASCII set)
    LoadInTextSevenBit,   // the same with DM_SEVENBIT set
    LoadInHex,            // a successful load in any other display
    Emptied,              // the document emptied: Clear, or a load without memory
    SearchFound,          // the Find dialog found the phrase: there is a match to repeat
    LineNumbersOn,        // Line Numbers turning numbers on
    LineNumbersOff,       // Line Numbers turning numbers off
    AsciiInText,          // ASCII Display in text display
    AsciiFromHex,         // ASCII Display leaving hex display
    SevenBitOn,           // 7 Bit Display turning stripping on
    SevenBitOff,          // 7 Bit Display turning it off
    HexEnter,             // Hex Display entering hex display
    HexLeave,             // Hex Display leaving it
};

// The load event for the display mode a file is loaded in.
MenuEvent LoadMenuEvent(uint16_t displayMode);
// Sets the items the event's row names through the menu bar, searching the submenus, in the
// row's order.
void ApplyMenuEvent(pm::Hwnd menu, MenuEvent event);
