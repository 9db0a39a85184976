// The system profile (OS2.INI): blocks of bytes and integers by application name and key, kept
// in one text file a person can read. Writes are atomic and never lose other keys; writers lock
// the profile's directory (an flock), readers take no lock. A file larger than 1 MB is not a
// profile: it reads as empty and is never rewritten (one line on stderr says so). A profile that
// is a link is read and written where the link points, and stays a link.
// The text form is described in platform/profile/format.h. Application names and keys are
// printable ASCII without '=', '[' and ']'; others are refused (reads find nothing, writes fail).
#pragma once
#include <cstdint>

namespace pm {

// Chooses the file: $PAGREL_PROFILE, else $XDG_CONFIG_HOME/pagrel/OS2.INI, else
// ~/.config/pagrel/OS2.INI. When the file does not exist yet it is created with the system's own
// settings (application "PM_ControlPanel", key "LogoDisplayTime", 2000); one that exists is not
// touched, but the temporary file a writer killed half-way left beside it is cleared while no
// writer holds the lock.
void profile_init();
// For tests: use this file instead (created and seeded the same way when missing).
void profile_use_file(const char* path);
const char* profile_path();

// Reads the value into buffer. On success *size is the number of bytes copied. Fails (and sets
// *size to the stored length) when the value is absent or larger than the buffer.
// (*size is 0 when the value is absent. buffer may be null when *size is 0.)
bool profile_read(const char* app, const char* key, void* buffer, uint32_t* size);
// What became of a write; every status but kWritten leaves the file as it was.
enum class ProfileStatus : uint8_t {
    kWritten,      // the value is stored
    kNoAccess,     // the user may not write the file or its directory, or the disk is read-only
    kDiskFull,     // no room on the disk, or in the user's share of it
    kNotAFile,     // the name stands for a directory, a device, a pipe or a loop of links
    kNoDirectory,  // the directory it belongs in is missing (or there is no profile at all)
    kInUse,        // another program held the writers' lock all the while
    kTooLarge,     // the file is larger than 1 MB, so no profile
    kBadName,      // the application name or the key cannot be stored
    kFailed,       // the disk failed in another way
};

ProfileStatus profile_write(const char* app, const char* key, const void* data, uint32_t size);
// The integer stored as decimal text, or def when absent or not a number.
int32_t profile_read_int(const char* app, const char* key, int32_t def);
ProfileStatus profile_write_int(const char* app, const char* key, int32_t value);

}  // namespace pm
