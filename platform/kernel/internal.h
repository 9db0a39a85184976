// The kernel's own state and the path resolution its parts share; not for the program.
#pragma once
#include <string>
#include <vector>

namespace pm::kernel {

inline constexpr int kDriveCount = 26;

// One drive letter.
struct Drive {
    bool configured = false;           // the letter is in the drive map
    std::string host;                  // its host directory, absolute, no trailing '/' but "/"
    std::string canonical;             // host with its links resolved (for matching host paths);
                                       // empty when the directory did not exist when configured
    std::vector<std::string> current;  // its current directory: host names below host, in order
};

// The kernel's state, one instance.
struct KernelState {
    Drive drives[kDriveCount];  // index 0 is drive A
    int current_disk = 3;       // 1 = A
};
KernelState& state();

// Closes every file and search and forgets injected allocation failures: a fresh kernel.
void reset_files();
void reset_searches();
void reset_memory();

// How much of a path has to exist.
enum class Need {
    kDirectory,  // every component an existing directory
    kEntry,      // every component but the last a directory; the last any existing entry
    kAnything,   // components that match nothing are taken as they are written
};

// A platform path resolved against the host.
struct Resolved {
    int drive = 0;                   // 1 = A
    std::vector<std::string> parts;  // host names below the drive's directory
};

// Resolves a platform path (drive prefix optional; absolute, or relative to that drive's current
// directory). Fails for a drive that is not configured or not ready, for ".." at the root, and
// for components that are missing where `need` wants them.
bool resolve_path(const char* path, Need need, Resolved* out);

// A host name (or any host text) in the plain form the platform shows: composed, in code page
// 850, with a '\' (which would split the name in a path) and control characters as the
// substitute character.
std::string plain_name(const std::string& host_name);

// One entry of a host directory and the name the platform shows for it.
struct NamedEntry {
    std::string host;   // the host name
    std::string shown;  // its plain form, numbered ("NAME~1.EXT") where another entry of the
                        // directory has the same plain form without regard to case
};
// Lists a host directory ("." and ".." left out) and gives every entry its shown name; no two
// shown names of a directory are the same without regard to case. False when it cannot be read.
bool name_directory(const std::string& dir, std::vector<NamedEntry>* entries);
// The shown name of the entry host_name of the host directory dir; its plain form when the
// directory cannot be read or does not hold it.
std::string shown_name(const std::string& dir, const std::string& host_name);
// Finds the entry of the host directory dir that is shown as name, without regard to case.
bool find_shown_name(const std::string& dir, const std::string& name, std::string* host_name);

bool drive_configured(int drive);
bool drive_ready(int drive);
// The host path of a drive's directory and the parts below it.
std::string host_path(int drive, const std::vector<std::string>& parts);
// The drive that holds a host path (the longest match of a drive's directory, as configured or
// with its links resolved); 0 when none does. *rest gets the path's parts below that directory.
int drive_of_host_path(const std::string& path, std::vector<std::string>* rest);

}  // namespace pm::kernel
