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
// touched.
void profile_init();
// For tests: use this file instead (created and seeded the same way when missing).
void profile_use_file(const char* path);
const char* profile_path();

// Reads the value into buffer. On success *size is the number of bytes copied. Fails (and sets
// *size to the stored length) when the value is absent or larger than the buffer.
// (*size is 0 when the value is absent. buffer may be null when *size is 0.)
bool profile_read(const char* app, const char* key, void* buffer, uint32_t* size);
// False, with the file unchanged, when the write cannot be made (a read-only file or directory,
// no profile at all).
bool profile_write(const char* app, const char* key, const void* data, uint32_t size);
// The integer stored as decimal text, or def when absent or not a number.
int32_t profile_read_int(const char* app, const char* key, int32_t def);
bool profile_write_int(const char* app, const char* key, int32_t value);

}  // namespace pm
