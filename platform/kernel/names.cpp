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

constexpr size_t kLongestPath = kMaxPathSize - 1;  // a full path without its NUL
constexpr size_t kLeastRoom = 3;        // "X~1": the shortest name a number makes
constexpr size_t kLongestName = 255;    // a directory entry's name without its NUL
constexpr size_t kNone = SIZE_MAX;      // no entry

bool shown_as_substitute(uint8_t byte) {
    return byte < 0x20 || byte == 0x7F || byte == '\\';
}

// Whether a host name is its own plain form: printable ASCII, no '\'.
bool plain_as_it_is(const char* name, size_t size) {
    for (size_t i = 0; i < size; ++i) {
        uint8_t byte = static_cast<uint8_t>(name[i]);
        if (byte > 0x7E || shown_as_substitute(byte)) return false;
    }
    return true;
}

bool same_without_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (cp850_fold(static_cast<uint8_t>(a[i])) != cp850_fold(static_cast<uint8_t>(b[i])))
            return false;
    return true;
}

// Negative, 0 or positive as a sorts before, with or after b without regard to case (the bytes
// folded, compared unsigned).
int compare_without_case(std::string_view a, std::string_view b) {
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        int x = cp850_fold(static_cast<uint8_t>(a[i])), y = cp850_fold(static_cast<uint8_t>(b[i]));
        if (x != y) return x - y;
    }
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

std::string folded(std::string_view text) {
    std::string out(text);
    for (char& ch : out) ch = static_cast<char>(cp850_fold(static_cast<uint8_t>(ch)));
    return out;
}

uint32_t hash_without_case(std::string_view text) {
    uint32_t h = 2166136261u;  // FNV-1a
    for (char ch : text) h = (h ^ cp850_fold(static_cast<uint8_t>(ch))) * 16777619u;
    return h;
}

// Adds a name to the table's text; its place there. False when the text would outgrow the
// places an entry can hold.
bool add_text(NameTable* table, std::string_view name, uint32_t* at) {
    if (table->text.size() + name.size() + 1 > UINT32_MAX) return false;
    *at = static_cast<uint32_t>(table->text.size());
    table->text.append(name);
    table->text.push_back(0);
    return true;
}

constexpr size_t kLongestNumber = 8;  // "~" and the digits of any number a directory needs

// A numbered name is the plain form's first characters, "~n" and its extension (what follows
// the last '.', unless that begins the name), within `room` bytes. An extension that would leave
// no room for the longest number and a character before it is cut with the rest.
struct NumberedForm {
    std::string stem;       // the characters before the number, not yet cut
    std::string extension;  // what follows the number
};

NumberedForm numbered_form(std::string_view plain, size_t room) {
    size_t dot = plain.rfind('.');
    if (dot == 0 || dot == std::string::npos || plain.size() - dot + kLongestNumber + 1 > room)
        return {std::string(plain), ""};
    return {std::string(plain.substr(0, dot)), std::string(plain.substr(dot))};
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

bool spelled_exactly(const NameTable& t, size_t i) {
    if (t.entries[i].shown == t.entries[i].host) return true;  // its own plain form
    return cp850_to_utf8(t.shown(i)) == t.host(i);
}

// Which of two entries with the same plain form keeps it: the one whose plain form spells its
// host name exactly, then the one whose host name comes first in byte order.
bool keeps_before(const NameTable& t, size_t a, size_t b) {
    bool exact_a = spelled_exactly(t, a), exact_b = spelled_exactly(t, b);
    if (exact_a != exact_b) return exact_a;
    return t.host(a) < t.host(b);
}

// The entries of a table grouped by their plain forms without regard to case, in a table of
// open addressing.
struct PlainForms {
    struct Slot {
        uint32_t entry;  // an entry of the plain form, plus one; 0 for a free slot
        uint32_t hash;   // the plain form's hash, so that most others are passed over unread
    };
    std::vector<Slot> slots;
    std::vector<uint32_t> first;  // for each entry, the entry whose slot holds its plain form
    bool shared = false;          // some plain form is shared by several entries
};

// The slot of text's plain form: the one holding it, or the free one it would take.
size_t slot_of(const NameTable& t, const PlainForms& forms, std::string_view text,
               uint32_t hash) {
    size_t mask = forms.slots.size() - 1;
    for (size_t s = hash & mask;; s = (s + 1) & mask) {
        const PlainForms::Slot& slot = forms.slots[s];
        if (slot.entry == 0) return s;
        if (slot.hash == hash && same_without_case(t.shown(slot.entry - 1), text)) return s;
    }
}

PlainForms group_plain_forms(const NameTable& t) {
    PlainForms forms;
    size_t slots = 16;
    while (slots < 2 * t.size()) slots *= 2;
    forms.slots.assign(slots, PlainForms::Slot{0, 0});
    forms.first.resize(t.size());
    for (size_t i = 0; i < t.size(); ++i) {
        uint32_t hash = hash_without_case(t.shown(i));
        PlainForms::Slot& slot = forms.slots[slot_of(t, forms, t.shown(i), hash)];
        if (slot.entry == 0) {
            slot = PlainForms::Slot{static_cast<uint32_t>(i + 1), hash};
        } else {
            forms.shared = true;
        }
        forms.first[i] = slot.entry - 1;
    }
    return forms;
}

// The entries that do not keep their plain forms, in naming order: by plain form without regard
// to case, then as keeps_before puts them. The first of each plain form keeps it where it fits
// the room.
std::vector<uint32_t> entries_to_number(const NameTable& t, const PlainForms& forms,
                                        size_t room) {
    std::vector<uint32_t> keeper(forms.first);  // for the first entry of a plain form, its keeper
    for (size_t i = 0; i < t.size(); ++i) {
        uint32_t& k = keeper[forms.first[i]];
        if (forms.first[i] != i && keeps_before(t, i, k)) k = static_cast<uint32_t>(i);
    }
    std::vector<uint32_t> numbered_ones;
    for (size_t i = 0; i < t.size(); ++i)
        if (keeper[forms.first[i]] != i || t.shown(i).size() > room)
            numbered_ones.push_back(static_cast<uint32_t>(i));
    std::sort(numbered_ones.begin(), numbered_ones.end(), [&t](uint32_t a, uint32_t b) {
        int c = compare_without_case(t.shown(a), t.shown(b));
        return c != 0 ? c < 0 : keeps_before(t, a, b);
    });
    return numbered_ones;
}

// Numbers every entry that does not keep its plain form. A number is taken only when no plain
// form kept and no number given before is the same without regard to case, so a real file named
// like a numbered form keeps its name. Numbered names are tried from where the last one of the
// same kind was found, so the directory is numbered in about as many steps as it has names.
void number_equal_names(NameTable* table, size_t room) {
    const NameTable& t = *table;
    PlainForms forms = group_plain_forms(t);
    bool too_long = false;
    for (const NameTable::Entry& e : t.entries) too_long = too_long || e.shown_size > room;
    if (!forms.shared && !too_long) return;
    std::vector<uint32_t> numbered_ones = entries_to_number(t, forms, room);
    // A plain form of the table is kept by one of its entries where it fits the room.
    auto kept = [&](const std::string& name) {
        return name.size() <= room &&
               forms.slots[slot_of(t, forms, name, hash_without_case(name))].entry != 0;
    };
    std::unordered_set<std::string> given;             // numbered names given, folded
    std::unordered_map<std::string, int> next_number;  // by numbering key
    std::vector<std::string> names(numbered_ones.size());
    for (size_t k = 0; k < numbered_ones.size(); ++k) {
        NumberedForm form = numbered_form(t.shown(numbered_ones[k]), room);
        int& n = next_number.try_emplace(numbering_key(form, room), 1).first->second;
        for (;; ++n) {
            std::string candidate = numbered(form, n, room);
            ++kernel_state().counts.names_tried;
            if (kept(candidate) || !given.insert(folded(candidate)).second) continue;
            names[k] = std::move(candidate);
            ++n;
            break;
        }
    }
    // The table's plain forms stay as they were until every number is given.
    for (size_t k = 0; k < numbered_ones.size(); ++k) {
        NameTable::Entry& e = table->entries[numbered_ones[k]];
        uint32_t at;
        if (!add_text(table, names[k], &at)) continue;
        e.shown = at;
        e.shown_size = static_cast<uint8_t>(std::min(names[k].size(), kLongestName));
    }
}

// The entries of dir with their plain forms, not yet numbered.
bool read_plain_names(const std::string& dir, NameTable* table) {
    *table = NameTable{};
    DIR* listing = opendir(dir.c_str());
    if (!listing) return false;
    while (dirent* d = readdir(listing)) {
        if (std::strcmp(d->d_name, ".") == 0 || std::strcmp(d->d_name, "..") == 0) continue;
        size_t size = std::min(std::strlen(d->d_name), kLongestName);
        NameTable::Entry e{};
        e.type = kernel_state().hide_entry_types ? uint8_t{DT_UNKNOWN} : d->d_type;
        e.host_size = static_cast<uint8_t>(size);
        if (!add_text(table, std::string_view(d->d_name, size), &e.host)) break;
        e.shown = e.host;
        e.shown_size = e.host_size;
        if (!plain_as_it_is(d->d_name, size)) {
            std::string plain = plain_name(d->d_name);
            e.shown_size = static_cast<uint8_t>(std::min(plain.size(), kLongestName));
            if (!add_text(table, std::string_view(plain).substr(0, e.shown_size), &e.shown)) break;
        }
        table->entries.push_back(e);
    }
    closedir(listing);
    return true;
}

// Among the entries whose plain form is `plain` without regard to case, the one that keeps it
// (as number_equal_names orders them, for a plain form that fits the room); kNone when there is
// none. Found without numbering the whole directory, which most lookups need not do.
size_t keeper_of(const NameTable& t, std::string_view plain, size_t room) {
    if (plain.size() > room) return kNone;
    size_t best = kNone;
    for (size_t i = 0; i < t.size(); ++i) {
        if (!same_without_case(t.shown(i), plain)) continue;
        if (best == kNone || keeps_before(t, i, best)) best = i;
    }
    return best;
}

// The entry whose host name is host_name; kNone when there is none.
size_t entry_named(const NameTable& t, std::string_view host_name) {
    for (size_t i = 0; i < t.size(); ++i)
        if (t.host(i) == host_name) return i;
    return kNone;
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

bool name_directory(const std::string& dir, size_t room, NameTable* table) {
    if (!read_plain_names(dir, table)) return false;
    number_equal_names(table, room);
    return true;
}

std::string shown_name(const std::string& dir, size_t room, const std::string& host_name) {
    NameTable t;
    if (!read_plain_names(dir, &t)) return plain_name(host_name);
    size_t e = entry_named(t, host_name);
    if (e == kNone) return plain_name(host_name);
    if (keeper_of(t, t.shown(e), room) == e) return std::string(t.shown(e));
    number_equal_names(&t, room);
    return std::string(t.shown(e));
}

bool find_shown_name(const std::string& dir, size_t room, const std::string& name,
                     std::string* host_name, std::string* shown) {
    NameTable t;
    if (!read_plain_names(dir, &t)) return false;
    // No numbered name equals a plain form kept, so when name is one, the entry keeping it is
    // the one; only a name with a number needs the whole directory numbered.
    size_t e = keeper_of(t, name, room);
    if (e == kNone && name.find('~') != std::string::npos) {
        number_equal_names(&t, room);
        for (size_t i = 0; i < t.size() && e == kNone; ++i)
            if (same_without_case(t.shown(i), name)) e = i;
    }
    if (e == kNone) return false;
    *host_name = t.host(e);
    *shown = t.shown(e);
    return true;
}

void keep_listing(const std::string& dir, size_t room, std::shared_ptr<const NameTable> table) {
    ListedNames& listed = kernel_state().listed;
    if (!listed.keeping) return;
    listed.dir = dir;
    listed.room = room;
    listed.table = std::move(table);
}

std::shared_ptr<const NameTable> kept_listing(const std::string& dir, size_t room) {
    const ListedNames& listed = kernel_state().listed;
    if (!listed.keeping || listed.dir != dir || listed.room != room) return nullptr;
    return listed.table;
}

bool listed_entry(const std::string& dir, const std::string& name, std::string* host_name,
                  std::string* shown) {
    const ListedNames& listed = kernel_state().listed;
    if (!listed.keeping || !listed.table || listed.dir != dir) return false;
    const NameTable& t = *listed.table;
    for (size_t i = 0; i < t.size(); ++i) {
        if (!same_without_case(t.shown(i), name)) continue;
        *host_name = t.host(i);
        *shown = t.shown(i);
        return true;
    }
    return false;
}

}  // namespace pm::kernel

namespace pm {

uint64_t names_tried() { return kernel::kernel_state().counts.names_tried; }

void keep_listed_names(bool keep) {
    kernel::kernel_state().listed = kernel::ListedNames{};
    kernel::kernel_state().listed.keeping = keep;
}

void hide_entry_types(bool hide) { kernel::kernel_state().hide_entry_types = hide; }

}  // namespace pm
