// The kernel: drives mapped to host directories, the current disk and directories, files opened
// read-only, directory search with the old wildcard and attribute semantics, and memory blocks.
// Paths are in the platform's form (C:\DIR\NAME), code page 850.
#pragma once
#include <cstddef>
#include <cstdint>

namespace pm {

// The longest full path (X:\DIR\NAME) with its NUL that a program need hold: every entry of a
// directory is shown by a name with which its full path fits, where the directory's own path
// leaves room for one (a name that would not fit is shown shortened, "FIRST~1.EXT").
inline constexpr size_t kMaxPathSize = 144;

// ---- start-up and configuration -------------------------------------------------------------

// Reads PAGREL_DRIVES ("C=/;D=/mnt/data", default "C=/") and takes the current disk and its
// current directory from the host working directory (the drive whose directory holds it, the
// longest match; drive C at its root otherwise). Every other drive starts at its root.
// Closes every file and search and forgets injected allocation failures, as does
// kernel_configure.
void kernel_init();

// For tests: replaces the drive map. drives is written as PAGREL_DRIVES; current_drive is 1 for A;
// current_dir is the current directory of that drive, without drive or leading backslash.
// A drive that is not configured gives the first configured one; a directory that does not
// exist gives the root.
void kernel_configure(const char* drives, int current_drive, const char* current_dir);

// Converts a command-line argument that is a host path to the platform's form, so that it
// names exactly that host file: "/etc/hosts" -> "C:\etc\hosts" (with the drive whose directory
// holds it); a relative path is taken against the host working directory and stays relative
// while it lies below the current place, which start-up took from there ("docs/a.txt" ->
// "docs\a.txt"), else it gets its drive. Each component comes out as the name its directory
// shows it by (a '\' in a host name is part of the name), and a relative form that would begin
// like a drive prefix begins with ".\" ("C:x.txt" -> ".\C:x.txt"). An argument is a host path
// when it holds a '/' or the working directory has an entry spelled exactly as it is; any other
// is the platform's own path as written ("C:\DIR\FILE", "c:x.txt"), in code page 850. "." and
// ".." are taken by their names, without asking the host; a trailing '/' stays as a trailing
// backslash.
// False when the argument has no platform form: no drive holds it (out then holds the host
// path, beginning with '/', in code page 850 as names are shown), or its full path would not
// fit kMaxPathSize, or it names something the host lacks by characters the code page cannot
// write (written with the substitute, it would name whatever is shown so), or the form would
// not fit out (out then holds the argument as it was given, in code page 850, cut to fit): out
// is for a message then, never a path to open.
bool host_argument_to_path(const char* arg, char* out, size_t size);

// ---- disks and directories ------------------------------------------------------------------

int query_current_disk();                  // 1 = A
uint32_t query_drive_map();                // bit 0 = A ... bit 25 = Z, for the configured drives
bool select_disk(int drive);               // fails for a drive that is not configured
// Absolute ("\X", "D:\X") or relative to the current directory of the current (or named) disk.
// Fails when the directory does not exist or the drive is not ready, and for ".." at the root.
// With a drive prefix it changes that drive's directory and leaves the current disk alone.
bool change_directory(const char* path);
// The current directory of drive (0 = current), relative to the root, without drive and
// without leading backslash; empty for the root. Fails when it does not fit (with its NUL) in
// size bytes, or the drive is not configured or not ready.
bool query_current_directory(int drive, char* out, size_t size);

// Host path of a platform path (absolute, or relative to the current place), each component
// matched as the host writes it first, then by the names entries are shown by without regard
// to case. Returns false when a drive is missing.
// Also false when the drive is not ready, ".." would climb above the root, or the host path
// does not fit; components that match nothing are taken as they are written.
bool platform_to_host_path(const char* path, char* out, size_t size);

// ---- files ----------------------------------------------------------------------------------

using FileHandle = int32_t;                // -1 is no file
inline constexpr FileHandle kNoFile = -1;

// Opens an existing regular file read-only, sharing allowed. A directory, FIFO, socket or device
// fails like a missing file, so nothing can block the reader.
FileHandle open_file(const char* path);
// A file larger than 32 bits can count gives UINT32_MAX.
bool query_file_size(FileHandle file, uint32_t* size);
// Reads up to count bytes; returns the number that arrived (0 on failure).
uint32_t read_file(FileHandle file, void* buffer, uint32_t count);
void close_file(FileHandle file);

// ---- directory search -----------------------------------------------------------------------

enum FileAttribute : uint8_t {
    kAttrReadOnly = 0x01,   // the user may not write the file
    kAttrHidden = 0x02,     // names that begin with '.'
    kAttrSystem = 0x04,     // never set on this host
    kAttrDirectory = 0x10,
    kAttrArchive = 0x20,    // never set on this host
};

// Packed as the old file system did: date = (year - 1980) << 9 | month << 5 | day;
// time = hours << 11 | minutes << 5 | seconds / 2. Host local time.
struct DirEntry {
    uint16_t creation_date = 0, creation_time = 0;
    uint16_t access_date = 0, access_time = 0;
    uint16_t write_date = 0, write_time = 0;
    uint32_t size = 0;            // bytes of data (UINT32_MAX when larger)
    uint32_t allocated = 0;       // bytes the host really allocated (UINT32_MAX when larger)
    uint8_t attributes = 0;
    // The name the entry is shown by, code page 850: composed; a character the code page lacks,
    // a '\' and a control character are the substitute; numbered ("NAME~1.EXT") where another
    // entry of the directory would show the same name without regard to case. No two entries
    // of a directory have names that are the same without regard to case, and each name opens
    // its own entry.
    char name[256] = {};
};

using SearchHandle = int32_t;
inline constexpr SearchHandle kNoSearch = -1;

// An attribute shifted into the mask's high byte is one an entry must have to be listed: with
// kMustHaveDirectory a search lists directories only.
inline constexpr uint16_t kMustHaveDirectory = uint16_t{kAttrDirectory} << 8;

// How much of each entry a search finds out.
enum class FindDetail : uint8_t {
    kStandard,  // every field of the entry: each listed entry is looked at
    kNames,     // the name and the attributes directory and hidden, no more (read-only, sizes
                // and dates are 0): an entry is looked at only where the directory read does
                // not say whether it is a file or a directory (a link; some file systems)
    kNamesAsListed,  // as kNames, from the directory's read that the latest search kept
                     // (keep_listed_names), where it kept one of this directory; else read
                     // afresh. One read then serves the searches that list a directory at one
                     // moment (a dialog's directories and its files), and they agree; what the
                     // read did not say of an entry is looked at afresh.
};

// Finds the first entry of the current directory (or of the directory the pattern names) that
// matches the pattern (* and ?, without regard to case; "*.*" matches every name). Normal files
// always match; hidden, system and directory entries only when mask has their bit. ".." is listed
// in every directory but the root, "." in every one. Returns kNoSearch when nothing matches or
// the directory cannot be read.
// The pattern may begin with a drive and a directory ("C:\X\*.TXT", "\X\NAME"). A name without
// a dot has an empty extension, so "NAME.*" finds NAME. Only regular files and directories are
// listed (links followed), "." and ".." first and then in the byte order of the names. At most
// a few searches are open at once; find_first fails when none is free.
SearchHandle find_first(const char* pattern, uint16_t mask, DirEntry* entry,
                        FindDetail detail = FindDetail::kStandard);
// False when there is no further entry; the search is then finished and its handle free
// (find_close on it does no harm).
bool find_next(SearchHandle search, DirEntry* entry);
void find_close(SearchHandle search);

// While a program shows a listing and takes names from it (a dialog's list of files), the names
// a user picks or types must open what the listing showed, though files come and go: with
// keeping on, each directory search keeps the names it gave its directory, in place of what the
// search before kept, and a path that names an entry of that directory by one of them finds the
// entry it stood for (nothing, when it has gone). Other names are looked up as ever. Turning
// keeping off forgets the names; it starts off.
void keep_listed_names(bool keep);

// The entry of the file or directory that path names, resolved as open_file resolves it: an
// exact lookup, where '*' and '?' are characters of the name. False when there is none (or the
// path names a drive's root, or the entry has an attribute among hidden, system and directory
// that mask does not ask for, as in a directory search).
bool query_path_entry(const char* path, uint8_t mask, DirEntry* entry);

// ---- memory blocks --------------------------------------------------------------------------

inline constexpr uint32_t kMaxBlock = 65535;
void* alloc_block(uint32_t size);                    // null for 0, over kMaxBlock, or injected failure
void* resize_block(void* block, uint32_t size);     // null on failure; the block stays as it was
                                                    // (a null block fails)
void free_block(void* block);
// A huge block: more than one 64 KB block holds, up to kMaxHugeBlock bytes (several blocks in a
// row, as the old system gave them). Resized and freed like any block.
inline constexpr uint32_t kMaxHugeBlock = 4 * 65536;
void* alloc_huge_block(uint32_t size);
// For tests: the next `count` allocations (alloc or resize) after `skip` successful ones fail.
void fail_allocations(int skip, int count);

// For tests and benchmarks: how many numbered names ("NAME~1.EXT") have been tried for entries
// whose plain names look alike, since the program started; the work of naming a directory.
uint64_t names_tried();
// For tests and benchmarks: how many times a directory search has asked the host about one of
// its entries (each look at an entry's kind, sizes and dates, and each check whether it may be
// written), since the program started.
uint64_t entry_lookups();
// For tests and benchmarks: how many times a directory search has read a directory's entries
// from the host, since the program started.
uint64_t directory_reads();
// For tests: with hide on, directory reads say of no entry what kind it is, as some file
// systems do, so that a search has to look at each one. A fresh kernel shows them again.
void hide_entry_types(bool hide);

}  // namespace pm
