// What one stat tells of a path, kept in the caches of the font layer to see whether what they
// were made from has changed since. Fonts internal.
#pragma once
#include <sys/types.h>

#include <cstdint>
#include <ctime>
#include <string>

namespace pm {

// A path's identity and contents' age as one stat gives them; an absent path has present false.
// A directory's times change when a file is added to it, removed or renamed; a file rewritten
// in place changes only its own. The change time is kept beside the modification time because
// nothing but the system sets it: a file copied over another with its times kept, or given old
// times, still shows a new one.
struct Stamp {
    bool present = false;  // the path exists
    uint64_t inode = 0;    // a file put in its place by renaming has another
    uint64_t size = 0;     // files; 0 for directories
    timespec modified{};   // modification time
    timespec changed{};    // inode change time
};

Stamp stamp_of(const char* path);

// The running program's file as first read.
struct RunningProgram {
    bool known = false;  // read already
    std::string path;    // empty when it cannot be told
    Stamp stamp;         // of path
};
bool same_stamp(const Stamp& a, const Stamp& b);

// The running program's file; empty when it cannot be told. What the caches hold is what this
// program made of the fonts, so another build of it makes them anew. Both are read once, at
// the first ask, and kept for the process: the program that runs does not change.
const std::string& program_path();
// The stamp of that file.
const Stamp& program_stamp();

}  // namespace pm
