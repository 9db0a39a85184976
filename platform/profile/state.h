// What the profile keeps as it runs: the file in use, what was read of it, what was told.
#pragma once
#include <sys/types.h>

#include <ctime>
#include <string>

namespace pm {

// Which version of the file a text was read from. A writer replaces the file by a rename, so
// its version is a new inode; an edit in place changes the time of the last change.
struct FileStamp {
    dev_t device = 0;      // the file system
    ino_t inode = 0;       // the file on it
    off_t size = -1;       // its length; -1 for no version at all
    timespec changed{};    // the time of its last change (of data or of the inode)
};

// Everything the profile changes as it runs.
struct ProfileState {
    std::string path;             // the profile file; empty when there is none to use
    bool lock_gave_up = false;    // the last write waited for the lock in vain: the next ones
                                  // only try
    bool told_too_large = false;  // stderr has been told that the file is too large to be a
                                  // profile
    std::string text;     // the file's text as last read, so that a start reads it once
    FileStamp stamp;      // the version `text` was read from
};

// The profile's state. The one instance is the platform's (session/platform_state.cpp); the
// profile starts it afresh itself when it is given a file (profile_use_file).
ProfileState& profile_state();

}  // namespace pm
