#include "document/fileinfo_dialog.h"

#include "core/document.h"
#include "core/message_box.h"
#include "platform/base/text.h"
#include "platform/dialog/dialog.h"
#include "platform/kernel/kernel.h"
#include "platform/window/resources.h"
#include "resources/ids.h"

namespace {

constexpr size_t kNumberSize = 12;              // a 32-bit unsigned number and the NUL
constexpr uint16_t kDateMonthBits = 0x01E0;     // a date without a month is no date

struct AttributeName {
    uint16_t flag;
    uint16_t stringId;
};
// The order the names are joined in.
constexpr AttributeName kAttributeNames[] = {
    {0x01, IDS_READONLY},
    {0x02, IDS_HIDDEN},
    {0x20, IDS_NOTARCHIVED},
    {0x04, IDS_SYSTEM},
};

void PutTwoDigits(char* at, unsigned value) {
    at[0] = static_cast<char>('0' + value / 10 % 10);
    at[1] = static_cast<char>('0' + value % 10);
}

// The directory entry of the open file, looked up by its path exactly as the loader opened it
// (a '*' or '?' in the name is no wildcard), asking for read-only, hidden and system files.
// False when there is no file open, or it is gone, or a directory now stands in its place.
bool FindOpenFile(pm::DirEntry* entry) {
    constexpr uint8_t kFileMask = pm::kAttrReadOnly | pm::kAttrHidden | pm::kAttrSystem;
    return g_document.path[0] != 0 && pm::query_path_entry(g_document.path, kFileMask, entry);
}

void ShowNumber(pm::Hwnd dialog, int32_t id, uint32_t value) {
    char text[kNumberSize] = "";
    pm::append_number(text, sizeof text, value);
    pm::set_dialog_item_text(dialog, id, text);
}

// A file that has gone since it was loaded leaves every field empty: the dialog has nothing
// true to say about it.
void InitFileInfo(pm::Hwnd dialog, pm::Param) {
    CentreDialog(dialog);
    pm::DirEntry entry;
    if (!FindOpenFile(&entry)) return;
    ShowNumber(dialog, IDC_FILEALLOCATED, entry.allocated);
    ShowNumber(dialog, IDC_FILESIZE, entry.size);
    if (entry.write_date & kDateMonthBits) {
        char when[kDateTimeSize];
        FormatFileDateTime(entry.write_date, entry.write_time, when);
        pm::set_dialog_item_text(dialog, IDC_FILEUPDATED, when);
    }
    char attributes[kAttributeTextSize];
    FormatFileAttributes(entry.attributes, attributes);
    pm::set_dialog_item_text(dialog, IDC_FILEATTRIBUTES, attributes);
}

}  // namespace

void FormatFileDateTime(uint16_t date, uint16_t time, char (&buffer)[kDateTimeSize]) {
    unsigned day = date & 0x1F;
    unsigned month = (date >> 5) & 0x0F;
    unsigned year = 1980u + (date >> 9);
    unsigned minutes = (time >> 5) & 0x3F;
    unsigned hour = time >> 11;
    bool afternoon = hour >= 12;
    if (hour > 12) hour -= 12;
    PutTwoDigits(buffer, month);
    buffer[2] = '/';
    PutTwoDigits(buffer + 3, day);
    buffer[5] = '/';
    PutTwoDigits(buffer + 6, year % 100);
    buffer[8] = ' ';
    PutTwoDigits(buffer + 9, hour);
    if (hour < 10) buffer[9] = ' ';
    buffer[11] = ':';
    PutTwoDigits(buffer + 12, minutes);
    buffer[14] = ' ';
    buffer[15] = afternoon ? 'p' : 'a';
    buffer[16] = 'm';
    buffer[17] = 0;
}

void FormatFileAttributes(uint16_t attributes, char (&buffer)[kAttributeTextSize]) {
    if (attributes == 0) {
        pm::load_string(IDS_NORMAL, buffer, sizeof buffer);
        return;
    }
    buffer[0] = 0;
    char name[kAttributeTextSize];
    for (const AttributeName& a : kAttributeNames) {
        if ((attributes & a.flag) == 0) continue;
        pm::load_string(a.stringId, name, sizeof name);
        pm::append_text(buffer, name);
    }
    size_t length = pm::text_length(buffer, sizeof buffer);
    if (length > 0 && buffer[length - 1] == '+') buffer[length - 1] = 0;
}

pm::Result FILEINFODLG(pm::Hwnd dialog, pm::MsgId msg, pm::Param p1, pm::Param p2) {
    return ShowingDialogProc(dialog, msg, p1, p2, InitFileInfo);
}
