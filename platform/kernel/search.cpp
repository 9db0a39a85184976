// Directory search with the old file system's wildcards and attributes.
//
// A search lists the whole directory when it starts and hands the entries out one at a time, in
// the byte order of the names they are shown by ("." and ".." first, then names unique in the
// directory, see names.cpp), so listings are the same on every run. Only regular files and
// directories are listed (links followed): a FIFO, socket, device or dangling link could not be
// opened anyway.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <memory>

#include "platform/base/cp850.h"
#include "platform/base/text.h"
#include "platform/kernel/internal.h"
#include "platform/kernel/kernel.h"

namespace pm {
namespace kernel {
namespace {

// The attributes an entry is listed with only when the search's mask has them; as a mask, it
// wants every entry.
constexpr uint8_t kMaskedAttributes = kAttrHidden | kAttrSystem | kAttrDirectory;
// The entry numbers "." and ".." are listed by, beside those of the directory's table.
constexpr uint32_t kDotEntry = UINT32_MAX;
constexpr uint32_t kDotDotEntry = UINT32_MAX - 1;

Search* find_search(SearchHandle handle) { return kernel_state().searches.find(handle); }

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
    if (pattern == "*" || pattern == "*.*") return true;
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

// Whether an entry with these attributes is listed: it has none the mask does not allow and
// every one the mask's high byte asks for.
bool wanted(uint8_t attributes, uint16_t mask) {
    uint8_t allowed = static_cast<uint8_t>(mask), required = static_cast<uint8_t>(mask >> 8);
    return (attributes & kMaskedAttributes & ~allowed) == 0 && (attributes & required) == required;
}

// Where an entry is looked at: a name relative to an open directory, or a path (at AT_FDCWD).
struct Place {
    int at;
    const char* name;
};

// The kind, sizes and dates of an entry, links followed; false when it cannot be looked at.
bool look_at(Place place, struct statx* sx) {
    ++kernel_state().counts.entry_lookups;
    return statx(place.at, place.name, 0, STATX_BASIC_STATS | STATX_BTIME, sx) == 0;
}

bool may_write(Place place) {
    ++kernel_state().counts.entry_lookups;
    return faccessat(place.at, place.name, W_OK, AT_EACCESS) == 0;
}

EntryFacts facts_of(const struct statx& sx) {
    EntryFacts f;
    // The host records a birth time on some file systems only; the last write stands in for it.
    int64_t born = (sx.stx_mask & STATX_BTIME) ? sx.stx_btime.tv_sec : sx.stx_mtime.tv_sec;
    pack_time(born, &f.creation_date, &f.creation_time);
    pack_time(sx.stx_atime.tv_sec, &f.access_date, &f.access_time);
    pack_time(sx.stx_mtime.tv_sec, &f.write_date, &f.write_time);
    f.size = saturate(sx.stx_size);
    f.allocated = saturate(sx.stx_blocks * 512);
    return f;
}

// What a search is after.
struct Wanted {
    uint16_t mask;
    FindDetail detail;
};

// The kind of entry a directory read reported, where it tells whether it is listed at all.
enum class Kind { kFile, kDirectory, kNeither, kUnknown };

Kind kind_of_type(uint8_t type) {
    switch (type) {
    case DT_REG: return Kind::kFile;
    case DT_DIR: return Kind::kDirectory;
    case DT_LNK:  // followed: only a look tells where it leads
    case DT_UNKNOWN: return Kind::kUnknown;
    default: return Kind::kNeither;  // a FIFO, socket or device could not be opened anyway
    }
}

// Finds out about one entry as far as the search needs: its attributes, and its facts at
// kStandard. `hidden` says whether its name makes it hidden, `kind` what the directory read
// said. False when it is not listed: it cannot be looked at, is neither a regular file nor a
// directory, or has attributes the mask does not want. An entry is looked at once, and only
// where the kind is not known or the facts are wanted; whether it may be written is asked only
// of an entry that is listed.
bool describe(Place place, Kind kind, bool hidden, const Wanted& want, uint8_t* attributes,
              EntryFacts* facts) {
    if (kind == Kind::kNeither) return false;
    uint8_t base = hidden ? kAttrHidden : 0;
    // Known to be unwanted, whatever it turns out to be.
    if (!wanted(base, want.mask & 0xFF) && !wanted(base | kAttrDirectory, want.mask & 0xFF))
        return false;
    if (kind != Kind::kUnknown &&
        !wanted(kind == Kind::kDirectory ? base | kAttrDirectory : base, want.mask))
        return false;
    struct statx sx;
    if (kind == Kind::kUnknown || want.detail == FindDetail::kStandard) {
        if (!look_at(place, &sx)) return false;
        if (S_ISDIR(sx.stx_mode)) kind = Kind::kDirectory;
        else if (S_ISREG(sx.stx_mode)) kind = Kind::kFile;
        else return false;
    }
    *attributes = kind == Kind::kDirectory ? base | kAttrDirectory : base;
    if (!wanted(*attributes, want.mask)) return false;
    if (want.detail == FindDetail::kStandard) {
        if (!may_write(place)) *attributes |= kAttrReadOnly;
        *facts = facts_of(sx);
    }
    return true;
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

// Adds an entry the search lists.
void add_listed(Search* s, uint32_t entry, uint8_t attributes, const EntryFacts& facts,
                const Wanted& want) {
    uint32_t name = entry < s->names->size() ? s->names->entries[entry].shown : 0;
    s->listed.push_back({entry, name, attributes});
    if (want.detail == FindDetail::kStandard) s->facts.push_back(facts);
}

// "." in every directory and ".." in every one but the root: directories, so they are looked at
// only for their facts.
void add_dot_entries(const Resolved& where, const std::string& pattern, const Wanted& want,
                     Search* s) {
    for (uint32_t dot : {kDotEntry, kDotDotEntry}) {
        const char* name = dot == kDotEntry ? "." : "..";
        if ((dot == kDotDotEntry && where.parts.empty()) || !name_matches(pattern, name)) continue;
        // The parent the path names, which a link to a directory does not change.
        std::vector<std::string> parts(where.parts.begin(),
                                       where.parts.end() - (dot == kDotEntry ? 0 : 1));
        std::string path = host_path(where.drive, parts);
        uint8_t attributes = 0;
        EntryFacts facts;
        if (describe(Place{AT_FDCWD, path.c_str()}, Kind::kDirectory, false, want, &attributes,
                     &facts))
            add_listed(s, dot, attributes, facts, want);
    }
}

// The first eight bytes of a name as one number that orders as the bytes do: a shorter name
// ends in zeros, which no name holds.
uint64_t leading_bytes(std::string_view name) {
    uint64_t key = 0;
    for (size_t i = 0; i < 8; ++i)
        key = key << 8 | (i < name.size() ? static_cast<uint8_t>(name[i]) : 0);
    return key;
}

// Puts the listed entries (after "." and "..") in the byte order of their shown names, then of
// their host names; the facts go with them. Most names differ in their first eight bytes, so
// they are ordered by those as numbers, and only names that share them are compared whole.
void put_in_order(Search* s, size_t from) {
    const NameTable& t = *s->names;
    struct Key {
        uint64_t leading;  // the shown name's first eight bytes
        uint32_t at;       // the entry's place in s->listed
    };
    std::vector<Key> order(s->listed.size() - from);
    for (size_t i = 0; i < order.size(); ++i) {
        uint32_t at = static_cast<uint32_t>(from + i);
        order[i] = {leading_bytes(t.shown(s->listed[at].entry)), at};
    }
    std::sort(order.begin(), order.end(), [&](const Key& a, const Key& b) {
        if (a.leading != b.leading) return a.leading < b.leading;
        uint32_t x = s->listed[a.at].entry, y = s->listed[b.at].entry;
        int c = std::strcmp(t.shown(x).data(), t.shown(y).data());  // unsigned bytes
        return c != 0 ? c < 0 : t.host(x) < t.host(y);
    });
    std::vector<Listed> listed(s->listed.begin(), s->listed.begin() + static_cast<long>(from));
    listed.reserve(s->listed.size());
    for (const Key& k : order) listed.push_back(s->listed[k.at]);
    s->listed = std::move(listed);
    if (s->facts.empty()) return;
    std::vector<EntryFacts> facts(s->facts.begin(), s->facts.begin() + static_cast<long>(from));
    facts.reserve(s->facts.size());
    for (const Key& k : order) facts.push_back(s->facts[k.at]);
    s->facts = std::move(facts);
}

// Every matching entry in listing order. The entries are looked at relative to the open
// directory, so that its path is not walked again for each of thousands of names.
bool list_directory(Resolved* where, const std::string& pattern, const Wanted& want,
                    Search* s) {
    std::string dir = host_path(where->drive, where->parts);
    size_t room = name_room(where);
    if (want.detail == FindDetail::kNamesAsListed) s->names = kept_listing(dir, room);
    if (!s->names) {
        auto names = std::make_shared<NameTable>();
        ++kernel_state().counts.directory_reads;
        if (!name_directory(dir, room, names.get())) return false;
        s->names = names;
        keep_listing(dir, room, names);
    }
    OpenDirectory opened(dir);
    if (opened.fd < 0) return false;
    add_dot_entries(*where, pattern, want, s);
    size_t dots = s->listed.size();
    const NameTable& t = *s->names;
    for (size_t i = 0; i < t.size(); ++i) {
        const char* shown = t.shown(i).data();
        if (!name_matches(pattern, shown)) continue;
        uint8_t attributes = 0;
        EntryFacts facts;
        if (describe(Place{opened.fd, t.host(i).data()}, kind_of_type(t.entries[i].type),
                     shown[0] == '.', want, &attributes, &facts))
            add_listed(s, static_cast<uint32_t>(i), attributes, facts, want);
    }
    put_in_order(s, dots);
    return true;
}

void fill_entry(uint8_t attributes, const EntryFacts& f, const char* name, DirEntry* e) {
    e->creation_date = f.creation_date;
    e->creation_time = f.creation_time;
    e->access_date = f.access_date;
    e->access_time = f.access_time;
    e->write_date = f.write_date;
    e->write_time = f.write_time;
    e->size = f.size;
    e->allocated = f.allocated;
    e->attributes = attributes;
    copy_text(e->name, name);
}

// Fills the caller's entry from the search's listed entry k. The names are handed out in an
// order other than the one they are kept in, so the name after next is fetched from memory
// while the caller deals with this one.
void hand_out(const Search& s, size_t k, DirEntry* e) {
    const Listed& l = s.listed[k];
    const char* text = s.names->text.data();
    if (k + 2 < s.listed.size()) __builtin_prefetch(text + s.listed[k + 2].name);
    const char* name = l.entry == kDotEntry      ? "."
                       : l.entry == kDotDotEntry ? ".."
                                                 : text + l.name;
    fill_entry(l.attributes, s.facts.empty() ? EntryFacts{} : s.facts[k], name, e);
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

}  // namespace kernel

using namespace kernel;

SearchHandle find_first(const char* pattern, uint16_t mask, DirEntry* entry, FindDetail detail) {
    if (!pattern || !entry) return kNoSearch;
    std::string dir, name;
    split_pattern(pattern, &dir, &name);
    Resolved where;
    if (name.empty() || !resolve_path(dir.c_str(), Need::kDirectory, &where)) return kNoSearch;
    Search* slot = kernel_state().searches.free_slot();
    if (!slot) return kNoSearch;
    Search found;
    if (!list_directory(&where, name, Wanted{mask, detail}, &found) || found.listed.empty())
        return kNoSearch;
    *slot = std::move(found);
    kernel_state().searches.take(slot);
    hand_out(*slot, 0, entry);
    slot->next = 1;
    return slot->handle;
}

bool find_next(SearchHandle search, DirEntry* entry) {
    Search* s = find_search(search);
    if (!s || !entry) return false;
    if (s->next >= s->listed.size()) {  // finished: the slot is free for the next search
        *s = Search{};
        return false;
    }
    hand_out(*s, s->next++, entry);
    return true;
}

void find_close(SearchHandle search) {
    if (Search* s = find_search(search)) *s = Search{};
}

bool query_path_entry(const char* path, uint8_t mask, DirEntry* entry) {
    Resolved where;
    if (!entry || !resolve_path(path, Need::kEntry, &where) || where.parts.empty()) return false;
    show_parts(&where);
    std::string host = host_path(where.drive, where.parts);
    uint8_t attributes = 0;
    EntryFacts facts;
    if (!describe(Place{AT_FDCWD, host.c_str()}, Kind::kUnknown, where.shown.back()[0] == '.',
                  Wanted{mask, FindDetail::kStandard}, &attributes, &facts))
        return false;
    fill_entry(attributes, facts, where.shown.back().c_str(), entry);
    return true;
}

uint64_t entry_lookups() { return kernel_state().counts.entry_lookups; }

uint64_t directory_reads() { return kernel_state().counts.directory_reads; }

}  // namespace pm
