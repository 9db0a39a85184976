// The Open File dialog: the current directory, the drives, the directories and the matching
// files, and the entry field where a name, a path or a pattern is typed.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/base/types.h"

inline constexpr size_t kOpenPatternSize = 144;
inline constexpr size_t kOpenTextSize = 146;
// The entry field takes this many characters; Open reads at most kOpenTypedMax of them.
inline constexpr int32_t kOpenEntryLimit = 144;
inline constexpr size_t kOpenTypedMax = 143;

// Lives for the whole run, so that the pattern and the chosen file carry over to the next
// opening of the dialog.
struct OpenDialogState {
    char pattern[kOpenPatternSize] = "*.*";   // what the file list shows; replaced by an opened
                                              // name that holds * or ?
    char workText[kOpenTextSize] = {};   // the chosen list item's text, the typed text on Open,
                                         // or the path a refresh wrote; resolution's input
    char pathBuffer[kOpenTextSize] = {};   // resolution's output, or the path a refresh wrote
    int32_t driveIndex = -1;       // drive item chosen and not yet acted on; -1 none
    int32_t directoryIndex = -1;   // directory item chosen; -1 none
    int32_t fileIndex = -1;        // file item chosen or opened; -1 none; kept until Cancel
    bool directoryListed = false;  // the refresh under way has just listed the current
                                   // directory's directories, so its file list takes its names
                                   // from that read of the directory
};
extern OpenDialogState g_openDialog;
// The pattern *.* and no choices, as at program start.
void ResetOpenDialog();

// The dialog procedure; the dialog ends with 1 after a successful load or on Cancel.
pm::Result OPENDLG(pm::Hwnd dialog, pm::MsgId msg, pm::Param p1, pm::Param p2);

// Shows the current directory and lists its directories, selecting item directoryIndex. With
// refill it first selects the disk named by text's first letter and lists the drives anew,
// selecting item driveIndex. text (textSize bytes) receives the current directory's full path.
// Returns 1, or 0 after "Cannot access drive " has been shown. directoryListed says whether
// the directory was listed, for the file list that follows.
int FillDriveAndDirectoryLists(bool& directoryListed, pm::Hwnd dialog, char* text, size_t textSize,
                               int32_t driveIndex, int32_t directoryIndex, bool refill);
// Lists the files of the current directory that match pattern and selects item fileIndex.
// Right after FillDriveAndDirectoryLists has listed the directory (directoryListed), from the same
// read of it.
void FillFileList(bool& directoryListed, pm::Hwnd dialog, int32_t fileIndex, const char* pattern);
