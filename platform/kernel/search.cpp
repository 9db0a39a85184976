// Directory search with the old file system's wildcards and attributes.
//
// A search lists the whole directory when it starts and hands the entries out one at a time, in
// the byte order of the names they are shown by ("." and ".." first, then names unique in the
// directory, see names.cpp), so listings are the same on every run. Only regular files and
// directories are listed (links followed): a FIFO, socket, device or dangling link could not be
// opened anyway.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <ctime>

#include "platform/base/cp850.h"
#include "platform/base/text.h"
#include "platform/kernel/internal.h"
#include "platform/kernel/kernel.h"

namespace pm {
namespace kernel {
namespace {

constexpr int kMaxSearches = 16;
// The attributes an entry is listed with only when the search's mask has them; as a mask, it
// wants every entry.
constexpr uint8_t kMaskedAttributes = kAttrHidden | kAttrSystem | kAttrDirectory;

// One search that has entries left to hand out.
struct Search {
    SearchHandle handle = kNoSearch;  // the handle given out; kNoSearch when the slot is free
    std::vector<DirEntry> entries;    // every matching entry, in listing order
    size_t next = 0;                  // the entry find_next hands out next
};

// The table of searches, one instance.
using SearchTable = HandleTable<Search, kMaxSearches>;

SearchTable& searches() {
    static SearchTable table;
    return table;
}

Search* find_search(SearchHandle handle) { return searches().find(handle); }

bool same_letter(char a, char b) {
    return cp850_fold(static_cast<uint8_t>(a)) == cp850_fold(static_cast<uint8_t>(b));
}

// '*' any run of characters, '?' exactly one, everything else itself without regard to case.
// A '*' restarts from the latest star only, so the time stays linear in practice.
bool wildcard_match(const char* p, size_t plen, const char* n) {
    size_t pi = 0, star = SIZE_MAX;
    const char* back = nullptr;
    while (*n) {
        if (pi < plen && p[pi] == '*') {
            star = ++pi;
            back = n;
        } else if (pi < plen && (p[pi] == '?' || same_letter(p[pi], *n))) {
            ++pi;
            ++n;
        } else if (star != SIZE_MAX) {
            pi = star;
            n = ++back;
        } else {
            return false;
        }
    }
    while (pi < plen && p[pi] == '*') ++pi;
    return pi == plen;
}

// As the old file system saw it, a name without a dot has an empty extension, so "*.*" finds
// every name and "README.*" finds README too.
bool name_matches(const std::string& pattern, const char* name) {
    if (wildcard_match(pattern.data(), pattern.size(), name)) return true;
    size_t len = pattern.size();
    bool any_extension = len >= 2 && pattern[len - 2] == '.' && pattern[len - 1] == '*';
    return any_extension && !std::strchr(name, '.') &&
           wildcard_match(pattern.data(), len - 2, name);
}

void pack_time(int64_t seconds, uint16_t* date, uint16_t* time) {
    *date = 0;
    *time = 0;
    time_t t = static_cast<time_t>(seconds);
    struct tm local;
    if (!localtime_r(&t, &local)) return;
    int year = local.tm_year + 1900;
    if (year < 1980 || year > 1980 + 127) return;  // the packed form cannot hold it: no date
    *date = static_cast<uint16_t>((year - 1980) << 9 | (local.tm_mon + 1) << 5 | local.tm_mday);
    *time = static_cast<uint16_t>(local.tm_hour << 11 | local.tm_min << 5 | local.tm_sec / 2);
}

uint32_t saturate(uint64_t value) {
    return value > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(value);
}

// One listed entry with what orders it.
struct Found {
    int rank;          // 0 for ".", 1 for "..", 2 for the rest
    std::string host;  // the host name
    DirEntry entry;
};

bool wanted(uint8_t attributes, uint8_t mask) {
    return (attributes & kMaskedAttributes & ~mask) == 0;
}

// Fills an entry from the host file `name` of the directory `at` (a path, or a name when `at`
// is an open directory); false when it cannot be looked at, is neither a regular file nor a
// directory, or has an attribute the mask does not ask for.
bool describe(int at, const char* name, const std::string& shown, bool dot_entry, uint8_t mask,
              DirEntry* e) {
    struct statx sx;
    if (statx(at, name, 0, STATX_BASIC_STATS | STATX_BTIME, &sx) != 0) return false;
    bool directory = S_ISDIR(sx.stx_mode);
    if (!directory && !S_ISREG(sx.stx_mode)) return false;
    uint8_t attributes = directory ? kAttrDirectory : 0;
    if (!dot_entry && shown[0] == '.') attributes |= kAttrHidden;
    // Whether it is unwanted is known before asking whether it may be written to.
    if (!wanted(attributes, mask)) return false;
    *e = DirEntry{};
    if (faccessat(at, name, W_OK, AT_EACCESS) != 0) attributes |= kAttrReadOnly;
    e->attributes = attributes;
    // The host records a birth time on some file systems only; the last write stands in for it.
    int64_t born = (sx.stx_mask & STATX_BTIME) ? sx.stx_btime.tv_sec : sx.stx_mtime.tv_sec;
    pack_time(born, &e->creation_date, &e->creation_time);
    pack_time(sx.stx_atime.tv_sec, &e->access_date, &e->access_time);
    pack_time(sx.stx_mtime.tv_sec, &e->write_date, &e->write_time);
    e->size = saturate(sx.stx_size);
    e->allocated = saturate(sx.stx_blocks * 512);
    copy_text(e->name, shown.c_str());
    return true;
}

bool describe_path(const std::string& path, const std::string& shown, bool dot_entry,
                   uint8_t mask, DirEntry* e) {
    return describe(AT_FDCWD, path.c_str(), shown, dot_entry, mask, e);
}

void add_dot_entries(const Resolved& where, const std::string& pattern, uint8_t mask,
                     std::vector<Found>* found) {
    Found f{0, ".", {}};
    if (name_matches(pattern, ".") &&
        describe_path(host_path(where.drive, where.parts), ".", true, mask, &f.entry))
        found->push_back(f);
    if (where.parts.empty()) return;  // the root has no parent
    std::vector<std::string> parent(where.parts.begin(), where.parts.end() - 1);
    Found g{1, "..", {}};
    if (name_matches(pattern, "..") &&
        describe_path(host_path(where.drive, parent), "..", true, mask, &g.entry))
        found->push_back(g);
}

// An open directory, closed when it goes.
struct OpenDirectory {
    int fd;
    explicit OpenDirectory(const std::string& path)
        : fd(open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {}
    ~OpenDirectory() {
        if (fd >= 0) close(fd);
    }
    OpenDirectory(const OpenDirectory&) = delete;
    OpenDirectory& operator=(const OpenDirectory&) = delete;
};

// Every matching entry in listing order. The entries are looked at relative to the open
// directory, so that its path is not walked again for each of thousands of names, and they are
// ordered by their places in the list, not moved about themselves (each holds a name buffer).
bool list_directory(Resolved* where, const std::string& pattern, uint8_t mask,
                    std::vector<DirEntry>* listed) {
    std::string dir = host_path(where->drive, where->parts);
    std::vector<NamedEntry> names;
    if (!name_directory(dir, name_room(where), &names)) return false;
    keep_listing(dir, names);
    OpenDirectory opened(dir);
    if (opened.fd < 0) return false;
    std::vector<Found> found;
    add_dot_entries(*where, pattern, mask, &found);
    for (const NamedEntry& name : names) {
        if (!name_matches(pattern, name.shown.c_str())) continue;
        Found f{2, name.host, {}};
        if (describe(opened.fd, f.host.c_str(), name.shown, false, mask, &f.entry))
            found.push_back(std::move(f));
    }
    std::vector<const Found*> order;
    order.reserve(found.size());
    for (const Found& f : found) order.push_back(&f);
    std::sort(order.begin(), order.end(), [](const Found* a, const Found* b) {
        if (a->rank != b->rank) return a->rank < b->rank;
        int c = std::strcmp(a->entry.name, b->entry.name);  // unsigned bytes, as strcmp compares
        return c != 0 ? c < 0 : a->host < b->host;
    });
    listed->clear();
    listed->reserve(order.size());
    for (const Found* f : order) listed->push_back(f->entry);
    return true;
}

// Splits "C:\DIR\*.TXT" into the directory to search ("C:\DIR\") and the name pattern.
void split_pattern(const char* text, std::string* dir, std::string* name) {
    const char* slash = std::strrchr(text, '\\');
    size_t cut =
        slash ? static_cast<size_t>(slash - text) + 1 : (text[0] != 0 && text[1] == ':' ? 2 : 0);
    dir->assign(text, cut);
    name->assign(text + cut);
}

}  // namespace

void reset_searches() {
    for (Search& s : searches().slots) s = Search{};
}

}  // namespace kernel

using namespace kernel;

SearchHandle find_first(const char* pattern, uint8_t mask, DirEntry* entry) {
    if (!pattern || !entry) return kNoSearch;
    std::string dir, name;
    split_pattern(pattern, &dir, &name);
    Resolved where;
    if (name.empty() || !resolve_path(dir.c_str(), Need::kDirectory, &where)) return kNoSearch;
    Search* slot = searches().free_slot();
    if (!slot) return kNoSearch;
    std::vector<DirEntry> listed;
    if (!list_directory(&where, name, mask, &listed) || listed.empty()) return kNoSearch;
    searches().take(slot);
    slot->entries = std::move(listed);
    *entry = slot->entries[0];
    slot->next = 1;
    return slot->handle;
}

bool find_next(SearchHandle search, DirEntry* entry) {
    Search* s = find_search(search);
    if (!s || !entry) return false;
    if (s->next >= s->entries.size()) {  // finished: the slot is free for the next search
        *s = Search{};
        return false;
    }
    *entry = s->entries[s->next++];
    return true;
}

void find_close(SearchHandle search) {
    if (Search* s = find_search(search)) *s = Search{};
}

bool query_path_entry(const char* path, uint8_t mask, DirEntry* entry) {
    Resolved where;
    if (!entry || !resolve_path(path, Need::kEntry, &where) || where.parts.empty()) return false;
    show_parts(&where);
    return describe_path(host_path(where.drive, where.parts), where.shown.back(), false, mask,
                         entry);
}

}  // namespace pm
