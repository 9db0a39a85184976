// The names the platform shows for host files.
//
// A host name is shown in code page 850, composed (NFC), with the substitute character for what
// the code page lacks and for what would break a path or a line of text ('\', a control
// character). That plain form can stand for several host names of one directory: names the
// code page cannot show, names that differ in case only (the program upper-cases what the user
// types, and components match without regard to case), a composed and a decomposed letter. The
// first of them keeps the plain form and every other one is numbered, "NAME~1.EXT", "NAME~2.EXT",
// with the lowest number that no other name of the directory has. Which one comes first and the
// numbers follow from the directory's names alone, not from the order the host lists them in:
// a name that its plain form spells exactly comes first, then the byte order of the host names.
// A plain form longer than the directory's room (so long that a full path of it would not fit
// a program's path) is numbered too, cut before its number to fit. While a program takes names
// from a listing, the latest directory search's names are kept for what they stood for.
#include <dirent.h>

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <unordered_set>

#include "platform/base/cp850.h"
#include "platform/kernel/internal.h"
#include "platform/kernel/kernel.h"

namespace pm::kernel {
namespace {

uint64_t g_names_tried = 0;  // numbered names tried, for names_tried()

// The names of the latest directory search, while a program takes names from it.
struct ListedNames {
    bool keeping = false;             // keep_listed_names is on
    std::string dir;                  // the listed host directory; empty when none is kept
    std::vector<NamedEntry> entries;  // its entries and their names as listed
};

ListedNames& listed_names() {
    static ListedNames listed;
    return listed;
}

constexpr size_t kLongestPath = kMaxPathSize - 1;  // a full path without its NUL
constexpr size_t kLeastRoom = 3;        // "X~1": the shortest name a number makes
constexpr size_t kLongestName = 255;    // a directory entry's name without its NUL

bool shown_as_substitute(uint8_t byte) {
    return byte < 0x20 || byte == 0x7F || byte == '\\';
}

bool same_without_case(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (cp850_fold(static_cast<uint8_t>(a[i])) != cp850_fold(static_cast<uint8_t>(b[i])))
            return false;
    return true;
}

std::string folded(const std::string& text) {
    std::string out = text;
    for (char& ch : out) ch = static_cast<char>(cp850_fold(static_cast<uint8_t>(ch)));
    return out;
}

constexpr size_t kLongestNumber = 8;  // "~" and the digits of any number a directory needs

// A numbered name is the plain form's first characters, "~n" and its extension (what follows
// the last '.', unless that begins the name), within `room` bytes. An extension that would leave
// no room for the longest number and a character before it is cut with the rest.
struct NumberedForm {
    std::string stem;       // the characters before the number, not yet cut
    std::string extension;  // what follows the number
};

NumberedForm numbered_form(const std::string& plain, size_t room) {
    size_t dot = plain.rfind('.');
    if (dot == 0 || dot == std::string::npos || plain.size() - dot + kLongestNumber + 1 > room)
        return {plain, ""};
    return {plain.substr(0, dot), plain.substr(dot)};
}

std::string numbered(const NumberedForm& form, int n, size_t room) {
    std::string suffix(1, '~');
    suffix += std::to_string(n);
    size_t used = suffix.size() + form.extension.size();
    std::string stem = form.stem.substr(0, room > used ? room - used : 1);
    return stem + suffix + form.extension;
}

// What a plain form's numbered names are made of, without regard to case: two plain forms with
// the same key are numbered from one count, since their numbered names are the same.
std::string numbering_key(const NumberedForm& form, size_t room) {
    size_t used = 2 + form.extension.size();  // the shortest number
    std::string key = folded(form.stem.substr(0, room > used ? room - used : 1));
    key += '/';  // never in a plain form
    key += folded(form.extension);
    return key;
}

bool spelled_exactly(const NamedEntry& e) {
    return cp850_to_utf8(e.shown) == e.host;
}

// How the entries of one directory are put in order for naming.
struct NamingKey {
    std::string folded;  // the plain form without regard to case: equal ones share a name
    bool exact;          // the plain form spells the host name exactly
    size_t index;        // the entry's place in the list
};

std::vector<NamingKey> naming_order(const std::vector<NamedEntry>& entries) {
    std::vector<NamingKey> keys;
    keys.reserve(entries.size());
    for (size_t i = 0; i < entries.size(); ++i)
        keys.push_back({folded(entries[i].shown), spelled_exactly(entries[i]), i});
    std::sort(keys.begin(), keys.end(), [&entries](const NamingKey& a, const NamingKey& b) {
        if (a.folded != b.folded) return a.folded < b.folded;
        if (a.exact != b.exact) return a.exact;
        return entries[a.index].host < entries[b.index].host;
    });
    return keys;
}

// Whether each entry, in naming order, keeps its plain form: the first of each plain form, where
// it fits the room.
std::vector<bool> keepers(const std::vector<NamedEntry>& entries,
                          const std::vector<NamingKey>& keys, size_t room) {
    std::vector<bool> keeps(keys.size());
    for (size_t i = 0; i < keys.size(); ++i)
        keeps[i] = (i == 0 || keys[i].folded != keys[i - 1].folded) &&
                   entries[keys[i].index].shown.size() <= room;
    return keeps;
}

// Numbers every entry that does not keep its plain form. A number is taken only when no plain
// form kept and no number given before is the same without regard to case, so a real file named
// like a numbered form keeps its name. Numbered names are tried from where the last one of the
// same kind was found, so the directory is numbered in about as many steps as it has names.
void number_equal_names(std::vector<NamedEntry>* entries, size_t room) {
    std::vector<NamingKey> keys = naming_order(*entries);
    std::vector<bool> keeps = keepers(*entries, keys, room);
    if (std::find(keeps.begin(), keeps.end(), false) == keeps.end()) return;
    std::unordered_set<std::string> taken;
    for (size_t i = 0; i < keys.size(); ++i)
        if (keeps[i]) taken.insert(keys[i].folded);
    std::unordered_map<std::string, int> next_number;  // by numbering key
    for (size_t i = 0; i < keys.size(); ++i) {
        if (keeps[i]) continue;
        std::string& shown = (*entries)[keys[i].index].shown;
        NumberedForm form = numbered_form(shown, room);
        int& n = next_number.try_emplace(numbering_key(form, room), 1).first->second;
        for (;; ++n) {
            std::string candidate = numbered(form, n, room);
            ++g_names_tried;
            if (!taken.insert(folded(candidate)).second) continue;
            shown = candidate;
            ++n;
            break;
        }
    }
}

// The entries of dir with their plain forms, not yet numbered.
bool read_plain_names(const std::string& dir, std::vector<NamedEntry>* entries) {
    entries->clear();
    DIR* listing = opendir(dir.c_str());
    if (!listing) return false;
    while (dirent* d = readdir(listing)) {
        if (std::strcmp(d->d_name, ".") == 0 || std::strcmp(d->d_name, "..") == 0) continue;
        entries->push_back({d->d_name, plain_name(d->d_name)});
    }
    closedir(listing);
    return true;
}

// Among the entries whose plain form is `plain` without regard to case, the one that keeps it
// (as number_equal_names orders them, for a plain form that fits the room); null when there is
// none. Found without numbering the whole directory, which most lookups need not do.
const NamedEntry* keeper_of(const std::vector<NamedEntry>& entries, const std::string& plain,
                            size_t room) {
    if (plain.size() > room) return nullptr;
    const NamedEntry* best = nullptr;
    bool best_exact = false;
    for (const NamedEntry& e : entries) {
        if (!same_without_case(e.shown, plain)) continue;
        bool exact = spelled_exactly(e);
        bool first =
            !best || (exact && !best_exact) || (exact == best_exact && e.host < best->host);
        if (!first) continue;
        best = &e;
        best_exact = exact;
    }
    return best;
}

// The room of the directory whose path is shown so. Where not even the shortest numbered name
// would fit, shortening helps no name, and names are only kept within a host name's length.
size_t room_beside(const std::vector<std::string>& shown) {
    size_t used = 3;  // the drive letter, the colon and the backslash
    for (const std::string& name : shown) used += name.size() + 1;
    return used + kLeastRoom <= kLongestPath ? kLongestPath - used : kLongestName;
}

}  // namespace

std::string plain_name(const std::string& host_name) {
    std::string shown = utf8_to_cp850(host_name);
    for (char& ch : shown)
        if (shown_as_substitute(static_cast<uint8_t>(ch))) ch = static_cast<char>(kCp850Substitute);
    return shown;
}

size_t name_room(Resolved* where) {
    show_parts(where);
    return room_beside(where->shown);
}

void show_parts(Resolved* where) {
    while (where->shown.size() < where->parts.size()) {
        size_t i = where->shown.size();
        std::vector<std::string> above(where->parts.begin(),
                                       where->parts.begin() + static_cast<long>(i));
        where->shown.push_back(
            shown_name(host_path(where->drive, above), room_beside(where->shown), where->parts[i]));
    }
}

bool name_directory(const std::string& dir, size_t room, std::vector<NamedEntry>* entries) {
    if (!read_plain_names(dir, entries)) return false;
    number_equal_names(entries, room);
    return true;
}

std::string shown_name(const std::string& dir, size_t room, const std::string& host_name) {
    std::vector<NamedEntry> entries;
    if (!read_plain_names(dir, &entries)) return plain_name(host_name);
    for (const NamedEntry& e : entries) {
        if (e.host != host_name) continue;
        if (keeper_of(entries, e.shown, room) == &e) return e.shown;
        break;
    }
    number_equal_names(&entries, room);
    for (const NamedEntry& e : entries)
        if (e.host == host_name) return e.shown;
    return plain_name(host_name);
}

bool find_shown_name(const std::string& dir, size_t room, const std::string& name,
                     std::string* host_name, std::string* shown) {
    std::vector<NamedEntry> entries;
    if (!read_plain_names(dir, &entries)) return false;
    // No numbered name equals a plain form kept, so when name is one, the entry keeping it is
    // the one; only a name with a number needs the whole directory numbered.
    if (const NamedEntry* e = keeper_of(entries, name, room)) {
        *host_name = e->host;
        *shown = e->shown;
        return true;
    }
    if (name.find('~') == std::string::npos) return false;
    number_equal_names(&entries, room);
    for (const NamedEntry& e : entries) {
        if (!same_without_case(e.shown, name)) continue;
        *host_name = e.host;
        *shown = e.shown;
        return true;
    }
    return false;
}

void keep_listing(const std::string& dir, const std::vector<NamedEntry>& entries) {
    ListedNames& listed = listed_names();
    if (!listed.keeping) return;
    listed.dir = dir;
    listed.entries = entries;
}

const NamedEntry* listed_entry(const std::string& dir, const std::string& name) {
    const ListedNames& listed = listed_names();
    if (!listed.keeping || listed.dir != dir) return nullptr;
    for (const NamedEntry& e : listed.entries)
        if (same_without_case(e.shown, name)) return &e;
    return nullptr;
}

void reset_listed_names() { listed_names() = ListedNames{}; }

}  // namespace pm::kernel

namespace pm {

uint64_t names_tried() { return kernel::g_names_tried; }

void keep_listed_names(bool keep) {
    kernel::reset_listed_names();
    kernel::listed_names().keeping = keep;
}

}  // namespace pm
