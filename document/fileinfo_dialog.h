// The File Statistics dialog: the open file's sizes, last update and attributes, read afresh
// from the file system when the dialog opens.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/base/types.h"

// "MM/DD/YY hh:MM am": 17 characters and the NUL.
inline constexpr size_t kDateTimeSize = 18;
// The attribute text's buffer; the longest text has 36 characters.
inline constexpr size_t kAttributeTextSize = 80;

pm::Result FILEINFODLG(pm::Hwnd dialog, pm::MsgId msg, pm::Param p1, pm::Param p2);

// The packed date and time of the file system as MM/DD/YY hh:MM am or pm, the hour on a
// 12-hour clock with a space before a single digit.
void FormatFileDateTime(uint16_t date, uint16_t time, char (&buffer)[kDateTimeSize]);
// "Normal " for no attributes; else the names of read-only, hidden, archive (shown as "Not
// Archived") and system joined by "+".
void FormatFileAttributes(uint16_t attributes, char (&buffer)[kAttributeTextSize]);
