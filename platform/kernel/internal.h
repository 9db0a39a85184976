// The kernel's own state and the path resolution its parts share; not for the program.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/kernel/kernel.h"

namespace pm::kernel {

// N slots given out by handle: the handle names its slot (handle % N) and, above it, the
// generation of the taking, so that a handle given back never names the slot's next user. A Slot
// has a member `handle`, negative while the slot is free.
template <typename Slot, int N>
struct HandleTable {
    Slot slots[N];
    int32_t generation = 0;   // the latest taking's

    // The slot a handle names, or null for a handle that is free, stale or never given out.
    Slot* find(int32_t handle) {
        if (handle < 0) return nullptr;
        Slot& slot = slots[handle % N];
        return slot.handle == handle ? &slot : nullptr;
    }
    // A free slot, or null when every one is taken.
    Slot* free_slot() {
        for (Slot& slot : slots)
            if (slot.handle < 0) return &slot;
        return nullptr;
    }
    // Gives a free slot its handle.
    int32_t take(Slot* slot) {
        generation = (generation + 1) % (INT32_MAX / N);
        slot->handle = generation * N + static_cast<int32_t>(slot - slots);
        return slot->handle;
    }
};

inline constexpr int kDriveCount = 26;

// One drive letter.
struct Drive {
    bool configured = false;           // the letter is in the drive map
    std::string host;                  // its host directory, absolute, no trailing '/' but "/"
    std::string canonical;             // host with its links resolved (for matching host paths);
                                       // empty when the directory did not exist when configured
    std::vector<std::string> current;  // its current directory: host names below host, in order
};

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
    std::vector<std::string> shown;  // the names the first parts are shown by, as far as they
                                     // have been asked for
};

// Resolves a platform path (drive prefix optional; absolute, or relative to that drive's current
// directory). Fails for a drive that is not configured or not ready, for ".." at the root, and
// for components that are missing where `need` wants them.
bool resolve_path(const char* path, Need need, Resolved* out);

// A host name (or any host text) in the plain form the platform shows: composed, in code page
// 850, with a '\' (which would split the name in a path) and control characters as the
// substitute character.
std::string plain_name(const std::string& host_name);

// The entries of one host directory and the names the platform shows them by, packed: every
// name in one text, so that a directory of 100,000 entries takes little more than its names.
struct NameTable {
    // One entry.
    struct Entry {
        uint32_t host;       // where its host name begins in text
        uint32_t shown;      // where its shown name begins; host's place where the two are alike
        uint8_t host_size;   // the host name's length (at most 255, as the host allows)
        uint8_t shown_size;  // the shown name's length (at most 255, see numbered names)
        uint8_t type;        // its kind as the directory read said: a DT_ value, DT_UNKNOWN where
                             // it did not say
    };
    std::string text;            // every name, each followed by a NUL
    std::vector<Entry> entries;  // in the order the host listed them

    size_t size() const { return entries.size(); }
    // Followed by a NUL in text.
    std::string_view host(size_t i) const {
        return {text.data() + entries[i].host, entries[i].host_size};
    }
    // Followed by a NUL in text.
    std::string_view shown(size_t i) const {
        return {text.data() + entries[i].shown, entries[i].shown_size};
    }
};

inline constexpr int kMaxFiles = 32;
inline constexpr int kMaxSearches = 16;

// One open file.
struct OpenFile {
    FileHandle handle = kNoFile;  // the handle given out for it; kNoFile when the slot is free
    int fd = -1;                  // the host descriptor
    bool readAhead = false;       // its bytes were read at the open, into `held`
    std::vector<uint8_t> held;    // what a read-ahead brought
    size_t heldRead = 0;          // how much of `held` reads have taken
};

// The table of open files.
using FileTable = HandleTable<OpenFile, kMaxFiles>;

// What a search found out about an entry beyond its name and attributes (kStandard only).
struct EntryFacts {
    uint16_t creation_date = 0, creation_time = 0;
    uint16_t access_date = 0, access_time = 0;
    uint16_t write_date = 0, write_time = 0;
    uint32_t size = 0;       // bytes of data (UINT32_MAX when larger)
    uint32_t allocated = 0;  // bytes allocated (UINT32_MAX when larger)
};

// One listed entry.
struct Listed {
    uint32_t entry;      // its place in the search's table of names, or kDotEntry, kDotDotEntry
    uint32_t name;       // where its shown name begins in the table's text (not for the dots)
    uint8_t attributes;  // as DirEntry has them
};

// One search that has entries left to hand out.
struct Search {
    SearchHandle handle = kNoSearch;         // the handle given out; kNoSearch when the slot is free
    std::shared_ptr<const NameTable> names;  // the directory's entries and their shown names
    std::vector<Listed> listed;              // every matching entry, in listing order
    std::vector<EntryFacts> facts;           // beside listed, at kStandard; empty at kNames
    size_t next = 0;                         // the entry find_next hands out next
};

// The table of searches.
using SearchTable = HandleTable<Search, kMaxSearches>;

// Injected allocation failures.
struct FailurePlan {
    int skip = 0;   // allocations still to succeed before the failures begin
    int count = 0;  // allocations still to fail after that
};

// The names of the latest directory search, while a program takes names from it.
struct ListedNames {
    bool keeping = false;                    // keep_listed_names is on
    std::string dir;                         // the listed host directory; empty when none is kept
    size_t room = 0;                         // the room its names were given for
    std::shared_ptr<const NameTable> table;  // its entries and their names as listed
};

// The huge blocks given out and not yet freed: they may be resized beyond kMaxBlock.
using HugeBlocks = std::unordered_set<void*>;

// Everything the kernel changes as it runs.
// How often the costly steps ran since the process started, for tests and benchmarks that
// count them (names_tried, entry_lookups, directory_reads).
struct KernelCounts {
    uint64_t names_tried = 0;       // numbered names tried
    uint64_t entry_lookups = 0;     // entries looked at further than their directory read
    uint64_t directory_reads = 0;   // directories read
};

struct KernelState {
    Drive drives[kDriveCount];      // index 0 is drive A
    int current_disk = 3;           // 1 = A
    FileTable files;                // the open files
    SearchTable searches;           // the searches with entries left to hand out
    FailurePlan failures;           // allocation failures a test asked for
    HugeBlocks huge_blocks;         // kept through a reset: the program may still hold them
    ListedNames listed;             // the latest directory search's names, while kept
    bool hide_entry_types = false;  // hide_entry_types is on
    KernelCounts counts;            // kept through a reset: callers take differences
};
// The kernel's state. The one instance is the platform's (session/platform_state.cpp); the
// kernel starts it afresh itself (kernel_init, kernel_configure).
KernelState& kernel_state();
// A fresh kernel: closes every file and search, forgets the drive map, injected allocation
// failures, kept names and hidden entry types.
void reset_kernel_state();

// A directory's room is the longest name its entries are shown by: what a full path of
// kMaxPathSize - 1 characters leaves beside the drive, the directory's path and a backslash, so
// that a full path of every entry fits; where that leaves no room even for a short numbered
// name, as long as a host name. A directory's names follow from its entries and its room.
// The room of the directory that where names (whose shown names it completes).
size_t name_room(Resolved* where);
// Gives where->shown the shown name of every part of the path.
void show_parts(Resolved* where);
// Lists a host directory ("." and ".." left out) and gives every entry its shown name, which is
// its plain form, numbered ("NAME~1.EXT") where another entry of the directory has the same
// plain form without regard to case, or where the plain form is longer than the directory's
// room: no two shown names of a directory are the same without regard to case. False when it
// cannot be read.
bool name_directory(const std::string& dir, size_t room, NameTable* table);
// The shown name of the entry host_name of the host directory dir; its plain form when the
// directory cannot be read or does not hold it.
std::string shown_name(const std::string& dir, size_t room, const std::string& host_name);
// What the latest directory search gave, kept while keep_listed_names says so: the search's
// directory, its room and its entries.
void keep_listing(const std::string& dir, size_t room, std::shared_ptr<const NameTable> table);
// The kept listing of the host directory dir named for room; null when none is kept.
std::shared_ptr<const NameTable> kept_listing(const std::string& dir, size_t room);
// The entry of the kept listing of the host directory dir shown as name, without regard to case:
// its host name and shown name. False when there is none (no listing of dir kept, or no such
// name in it).
bool listed_entry(const std::string& dir, const std::string& name, std::string* host_name,
                  std::string* shown);
// Finds the entry of the host directory dir that is shown as name, without regard to case, and
// the name it is shown by.
bool find_shown_name(const std::string& dir, size_t room, const std::string& name,
                     std::string* host_name, std::string* shown);

bool drive_configured(int drive);
bool drive_ready(int drive);
// The host path of a drive's directory and the parts below it.
std::string host_path(int drive, const std::vector<std::string>& parts);
// The drive that holds a host path (the longest match of a drive's directory, as configured or
// with its links resolved); 0 when none does. *rest gets the path's parts below that directory.
int drive_of_host_path(const std::string& path, std::vector<std::string>* rest);

}  // namespace pm::kernel
