// The Open File dialog's lists: the drives, the directories and the matching files of the
// current directory, and the current directory's path above them.
#include <cstring>

#include "document/open_dialog.h"
#include "document/resolve.h"
#include "platform/controls/controls.h"
#include "platform/dialog/dialog.h"
#include "platform/kernel/kernel.h"
#include "platform/window/window.h"
#include "resources/ids.h"

namespace {

// Directories are listed with every kind of entry; files without directories. The directory
// list asks for directories only, and both lists for names only: that is all they show, and
// the kernel then need not look at each of thousands of files.
constexpr uint8_t kDirectoryMask =
    pm::kAttrReadOnly | pm::kAttrHidden | pm::kAttrSystem | pm::kAttrDirectory;
constexpr uint8_t kFileMask = pm::kAttrReadOnly | pm::kAttrHidden | pm::kAttrSystem;
constexpr pm::FindDetail kListed = pm::FindDetail::kNames;
constexpr pm::FindDetail kListedAlready = pm::FindDetail::kNamesAsListed;
// "X:\" in front of the directory the kernel reports.
constexpr size_t kDrivePrefix = 3;
// From this many names on a file list takes long enough to show the wait pointer.
constexpr int32_t kWaitPointerAfter = 50;
constexpr int kDriveC = 3;
constexpr int kDriveCount = 26;

char DriveLetter(int drive) { return static_cast<char>(drive + 64); }

void WriteDrivePrefix(char* text, int drive) {
    text[0] = DriveLetter(drive);
    text[1] = ':';
    text[2] = '\\';
    text[3] = 0;
}

void ListDrives(pm::Hwnd dialog, int32_t driveIndex) {
    pm::Hwnd list = pm::dialog_item(dialog, IDC_OPENDRIVES);
    pm::send(list, pm::ListMsg::DeleteAll);
    uint32_t map = pm::query_drive_map();
    for (int bit = 0; bit < kDriveCount; ++bit) {
        if ((map & (1u << bit)) == 0) continue;
        char item[3] = {static_cast<char>('A' + bit), ':', 0};
        pm::list_insert_item(list, pm::kListEnd, item);
    }
    if (driveIndex >= 0) pm::send(list, pm::ListMsg::SelectItem, driveIndex, 1);
}

bool QueryDirectoryBehindPrefix(char* text, size_t textSize) {
    if (pm::query_current_directory(0, text + kDrivePrefix, textSize - kDrivePrefix)) return true;
    text[kDrivePrefix] = 0;
    return false;
}

// The drive to list instead of one whose directory cannot be read: the one that was current
// before, else C for a diskette drive, else the same drive once more.
int FallbackDrive(int original, int current) {
    if (original != current) return original;
    if (current == 1 || current == 2) return kDriveC;
    return current;
}

// Puts the current directory's path behind the drive prefix, moving to the fallback drive when
// the current one cannot be read. False after "Cannot access drive " has been shown.
bool QueryCurrentPlace(pm::Hwnd dialog, char* text, size_t textSize, int original, int current) {
    if (QueryDirectoryBehindPrefix(text, textSize)) return true;
    char noted = DriveLetter(current);
    int fallback = FallbackDrive(original, current);
    pm::select_disk(fallback);
    text[0] = DriveLetter(fallback);
    if (QueryDirectoryBehindPrefix(text, textSize)) return true;
    ReportDriveError(dialog, noted);
    return false;
}

void ListDirectories(pm::Hwnd dialog, pm::SearchHandle search, pm::DirEntry* entry,
                     int32_t directoryIndex) {
    pm::Hwnd list = pm::dialog_item(dialog, IDC_OPENDIRS);
    pm::send(list, pm::ListMsg::SetRedraw, 0);
    pm::send(list, pm::ListMsg::DeleteAll);
    do {
        bool directory = (entry->attributes & pm::kAttrDirectory) != 0;
        if (directory && std::strcmp(entry->name, ".") != 0)
            pm::list_insert_item(list, pm::kListSortAscending, entry->name);
    } while (pm::find_next(search, entry));
    pm::find_close(search);
    if (directoryIndex >= 0) pm::send(list, pm::ListMsg::SelectItem, directoryIndex, 1);
    pm::send(list, pm::ListMsg::SetRedraw, 1);
}

}  // namespace

int FillDriveAndDirectoryLists(bool& directoryListed, pm::Hwnd dialog, char* text, size_t textSize,
                               int32_t driveIndex, int32_t directoryIndex, bool refill) {
    directoryListed = false;
    if (textSize <= kDrivePrefix) return 0;
    int original = pm::query_current_disk();
    if (refill && text[0] != 0) pm::select_disk(static_cast<unsigned char>(text[0]) - 64);
    // The drive list first: selecting its item tells the dialog, which copies the item's text
    // into the work text, and text may be the work text.
    if (refill) ListDrives(dialog, driveIndex);
    int current = pm::query_current_disk();
    WriteDrivePrefix(text, current);
    if (!QueryCurrentPlace(dialog, text, textSize, original, current)) return 0;

    pm::DirEntry entry;
    pm::SearchHandle search =
        pm::find_first("*.*", kDirectoryMask | pm::kMustHaveDirectory, &entry, kListed);
    if (search == pm::kNoSearch) {
        pm::select_disk(original);
        ReportDriveError(dialog, text[0]);
        return 0;
    }
    pm::set_dialog_item_text(dialog, IDC_OPENCURDIR, text);
    ListDirectories(dialog, search, &entry, directoryIndex);
    directoryListed = true;
    return 1;
}

void FillFileList(bool& directoryListed, pm::Hwnd dialog, int32_t fileIndex, const char* pattern) {
    pm::Hwnd list = pm::dialog_item(dialog, IDC_OPENFILES);
    pm::send(list, pm::ListMsg::SetRedraw, 0);
    pm::send(list, pm::ListMsg::DeleteAll);
    pm::DirEntry entry;
    pm::FindDetail detail = directoryListed ? kListedAlready : kListed;
    directoryListed = false;
    pm::SearchHandle search = pm::find_first(pattern, kFileMask, &entry, detail);
    if (search != pm::kNoSearch) {
        int32_t count = 0;
        do {
            pm::list_insert_item(list, pm::kListSortAscending, entry.name);
            if (++count == kWaitPointerAfter) pm::set_pointer(pm::Pointer::Wait);
        } while (pm::find_next(search, &entry));
        pm::find_close(search);
        if (count >= kWaitPointerAfter) pm::set_pointer(pm::Pointer::Arrow);
    }
    if (fileIndex >= 0) pm::send(list, pm::ListMsg::SelectItem, fileIndex, 1);
    pm::send(list, pm::ListMsg::SetRedraw, 1);
}
