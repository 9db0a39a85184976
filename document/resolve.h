// Path resolution: a typed name turned into a full path (C:\DIR\NAME) against the current disk
// and directory, which it moves as it goes.
#pragma once
#include <cstddef>

#include "platform/base/types.h"

// Results of ResolvePath.
inline constexpr int kResolveFailed = 0;   // the error has been shown
inline constexpr int kResolveNothing = 1;  // empty, or only a drive or directory (now current)
inline constexpr int kResolvePath = 2;     // out holds the full path to load

// `in` is changed in place: letters upper-cased, and the last backslash of a directory part
// overwritten with a NUL. out has room for outSize bytes (144 from the command line, 146 from
// the Open File dialog); a path that would not fit is refused with "Cannot open ".
int ResolvePath(pm::Hwnd owner, char* out, size_t outSize, char* in);
void ReportDriveError(pm::Hwnd owner, char letter);
void ReportDirectoryError(pm::Hwnd owner, const char* path);
