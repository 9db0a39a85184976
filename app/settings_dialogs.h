// The Save Current Settings dialog, which stores chosen groups of the live settings in OS2.INI,
// and the Tab Interval dialog.
#pragma once
#include <cstdint>

#include "platform/base/types.h"

inline constexpr int32_t kMaxTabInterval = 30;

pm::Result OPTIONSAVEDLG(pm::Hwnd dialog, pm::MsgId msg, pm::Param p1, pm::Param p2);
pm::Result TABSETDLG(pm::Hwnd dialog, pm::MsgId msg, pm::Param p1, pm::Param p2);

// The tab interval a typed text gives: blanks and tabs skipped, an optional sign, then the
// decimal digits up to the first other character. False when no digit follows.
bool ParseTabInterval(const char* text, int32_t* value);
