// The Save Current Settings dialog, which stores chosen groups of the live settings in OS2.INI,
// and the Tab Interval dialog.
#pragma once
#include <cstdint>

#include "platform/base/types.h"

inline constexpr int32_t IDD_SAVESETTINGS = 119;
inline constexpr int32_t IDC_SAVEFONT = 118;          // check boxes of the four groups
inline constexpr int32_t IDC_SAVETABS = 104;
inline constexpr int32_t IDC_SAVELINENUMBERS = 120;
inline constexpr int32_t IDC_SAVEDISPLAY = 121;
inline constexpr int32_t IDC_SAVEFONTTEXT = 111;      // the texts beside them
inline constexpr int32_t IDC_SAVETABSTEXT = 112;
inline constexpr int32_t IDC_SAVELINENUMBERSTEXT = 113;
inline constexpr int32_t IDC_SAVEDISPLAYTEXT = 114;

inline constexpr int32_t IDD_TABS = 4;
inline constexpr int32_t IDC_TABVALUE = 104;          // entry field of the tab interval
inline constexpr int32_t kMaxTabInterval = 30;

pm::Result OPTIONSAVEDLG(pm::Hwnd dialog, pm::MsgId msg, pm::Param p1, pm::Param p2);
pm::Result TABSETDLG(pm::Hwnd dialog, pm::MsgId msg, pm::Param p1, pm::Param p2);

// The tab interval a typed text gives: blanks and tabs skipped, an optional sign, then the
// decimal digits up to the first other character. False when no digit follows.
bool ParseTabInterval(const char* text, int32_t* value);
