// Platform paths (C:\DIR\NAME, code page 850) and the host paths behind them.
//
// Each component is looked up as the host writes it first, then among the names the directory's
// entries are shown by (names.cpp) without regard to case. Those are unique in a directory, so
// the upper-cased names that the program's path resolution produces find the real files, and a
// listed name (with a substitute character or a number) opens its own file and no other. ".."
// climbs one level of the platform path, never above the drive's root.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstring>

#include "platform/base/cp850.h"
#include "platform/base/text.h"
#include "platform/kernel/internal.h"
#include "platform/kernel/kernel.h"

namespace pm {
namespace kernel {
namespace {

constexpr size_t kMaxNameBytes = 255;

// Finds the entry of the directory `where` names that component names, and the name it is shown
// by when that had to be asked: a name of the listing kept first, for what it stood for. A
// component that is the shown name of an entry is never the host name of another one (the entry
// whose plain form is exact keeps that form, and a host name longer than the directory's room
// is shown by no other entry), so the host name as written can be tried next; a directory that
// can be entered but not read finds its entries that way only.
bool find_entry(Resolved* where, const std::string& component, std::string* name,
                std::string* shown) {
    const std::string dir = host_path(where->drive, where->parts);
    if (listed_entry(dir, component, name, shown)) return true;
    std::string direct = cp850_to_utf8(component);
    std::string path = dir == "/" ? "/" + direct : dir + "/" + direct;
    struct stat st;
    if (fstatat(AT_FDCWD, path.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        *name = direct;
        return true;
    }
    return find_shown_name(dir, name_room(where), component, name, shown);
}

bool is_directory(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::vector<std::string> split_components(const char* text) {
    std::vector<std::string> parts;
    std::string part;
    for (const char* p = text;; ++p) {
        if (*p == '\\' || *p == 0) {
            if (!part.empty()) parts.push_back(part);
            part.clear();
            if (*p == 0) break;
        } else {
            part += *p;
        }
    }
    return parts;
}

// A component that no shown name can be: it holds the host's separator or is too long. (Its
// UTF-8 form may well be longer than a host name: a substitute stands for one stray byte.)
bool impossible_name(const std::string& component) {
    return component.find('/') != std::string::npos || component.size() > kMaxNameBytes;
}

bool working_directory(std::string* dir) {
    char buffer[PATH_MAX];
    if (!getcwd(buffer, sizeof buffer)) return false;
    *dir = buffer;
    return true;
}

// The shown names of parts[from...] joined by backslashes, with one more for a directory named
// as one.
std::string joined(const std::vector<std::string>& shown, size_t from, bool trailing_slash) {
    std::string text;
    for (size_t i = from; i < shown.size(); ++i) {
        if (i > from) text += '\\';
        text += shown[i];
    }
    if (from < shown.size() && trailing_slash) text += '\\';
    return text;
}

// How many leading parts of a path on drive are the current place (the current disk and its
// current directory); -1 when the path does not lie below it.
int depth_of_current_place(int drive, const std::vector<std::string>& parts) {
    if (drive != kernel_state().current_disk) return -1;
    const std::vector<std::string>& current = kernel_state().drives[drive - 1].current;
    if (current.size() > parts.size()) return -1;
    if (!std::equal(current.begin(), current.end(), parts.begin())) return -1;
    return static_cast<int>(current.size());
}

// Whether each part of where is there, or its shown name spells it: a part the host lacks and
// the code page cannot write would be shown as a name some other entry may be shown by.
bool every_part_named(const Resolved& where) {
    for (size_t i = 0; i < where.parts.size(); ++i) {
        if (cp850_to_utf8(where.shown[i]) == where.parts[i]) continue;
        std::vector<std::string> upto(where.parts.begin(),
                                      where.parts.begin() + static_cast<long>(i) + 1);
        struct stat st;
        if (lstat(host_path(where.drive, upto).c_str(), &st) != 0) return false;
    }
    return true;
}

// The platform's form of an absolute host path, or false when it has none (no drive holds it, or
// its full path would be too long for a program's path) with text what a message should show.
// A relative argument stays relative while it lies below the current place (which start-up took
// from the host working directory), so that it means to the program what it meant to the shell;
// otherwise the path gets its drive.
bool platform_form(const std::string& path, bool relative, std::string* text) {
    Resolved where;
    where.drive = drive_of_host_path(path, &where.parts);
    if (where.drive == 0) {  // a host path, which never opens
        *text = plain_name(path);
        return false;
    }
    show_parts(&where);
    if (!every_part_named(where)) return false;
    bool trailing_slash = path.back() == '/';
    std::string full = std::string(1, static_cast<char>('A' + where.drive - 1)) + ":\\" +
                       joined(where.shown, 0, trailing_slash);
    if (full.size() >= kMaxPathSize) return false;
    int depth = relative ? depth_of_current_place(where.drive, where.parts) : -1;
    if (depth < 0) {
        *text = full;
    } else {
        *text = joined(where.shown, static_cast<size_t>(depth), trailing_slash);
        if (text->empty()) text->push_back('.');
        // A name whose second character is a colon would read as a drive prefix.
        if (text->size() > 1 && (*text)[1] == ':') *text = std::string(".\\").append(*text);
    }
    return true;
}

// An argument as it was given, in code page 850 as names are shown: for a message.
std::string as_given(const char* arg) {
    std::string text;
    const char* part = arg;
    for (const char* p = arg;; ++p) {
        if (*p != '\\' && *p != '/' && *p != 0) continue;
        text += plain_name(std::string(part, p));
        if (*p == 0) break;
        text += *p;
        part = p + 1;
    }
    return text;
}

// The platform's form of an argument as it is written: a backslash separates names, and so
// does '/' (there is no working directory to take it against). False when it is too long for a
// program's path, or the code page cannot write it.
bool written_path(const char* arg, std::string* text) {
    std::string written = as_given(arg);
    if (written.size() >= kMaxPathSize || cp850_to_utf8(written) != arg) return false;
    std::replace(written.begin(), written.end(), '/', '\\');
    *text = written;
    return true;
}

// An argument names a host file when it has a directory part (it is a host path), or when the
// working directory holds an entry spelled exactly so; any other is a path of the platform's.
bool names_host_file(const char* arg) {
    if (std::strchr(arg, '/')) return true;
    struct stat st;
    return fstatat(AT_FDCWD, arg, &st, AT_SYMLINK_NOFOLLOW) == 0;
}

}  // namespace

bool resolve_path(const char* path, Need need, Resolved* out) {
    if (!path) return false;
    Resolved where;
    where.drive = kernel_state().current_disk;
    const char* p = path;
    if (p[0] != 0 && p[1] == ':') {
        char letter = p[0];
        if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
        if (letter < 'A' || letter > 'Z') return false;
        where.drive = letter - 'A' + 1;
        p += 2;
    }
    if (!drive_ready(where.drive)) return false;
    if (*p == '\\') {
        ++p;
    } else {
        where.parts = kernel_state().drives[where.drive - 1].current;
    }
    std::vector<std::string> components = split_components(p);
    for (size_t i = 0; i < components.size(); ++i) {
        const std::string& component = components[i];
        bool last = i + 1 == components.size();
        if (component == ".") continue;
        if (component == "..") {
            if (where.parts.empty()) return false;
            where.parts.pop_back();
            if (where.shown.size() > where.parts.size()) where.shown.pop_back();
            continue;
        }
        if (impossible_name(component)) return false;
        std::string name, shown;
        if (!find_entry(&where, component, &name, &shown)) {
            if (need != Need::kAnything) return false;
            name = cp850_to_utf8(component);
        }
        if (!shown.empty() && where.shown.size() == where.parts.size()) where.shown.push_back(shown);
        where.parts.push_back(name);
        bool must_be_directory = !last || need == Need::kDirectory;
        if (must_be_directory && need != Need::kAnything &&
            !is_directory(host_path(where.drive, where.parts)))
            return false;
    }
    *out = std::move(where);
    return true;
}

}  // namespace kernel

using namespace kernel;

bool platform_to_host_path(const char* path, char* out, size_t size) {
    if (size > 0) out[0] = 0;
    Resolved where;
    if (!resolve_path(path, Need::kAnything, &where)) return false;
    std::string host = host_path(where.drive, where.parts);
    if (host.size() >= size) return false;
    copy_text(out, size, host.c_str());
    return true;
}

bool host_argument_to_path(const char* arg, char* out, size_t size) {
    if (size == 0) return false;
    out[0] = 0;
    if (!arg || arg[0] == 0) return true;
    std::string text;
    bool converted;
    std::string cwd;
    if (!names_host_file(arg)) {
        converted = written_path(arg, &text);
    } else if (arg[0] == '/') {
        converted = platform_form(arg, false, &text);
    } else if (working_directory(&cwd)) {
        converted = platform_form((cwd == "/" ? cwd : cwd + "/") + arg, true, &text);
    } else {
        converted = written_path(arg, &text);
    }
    if (!converted && text.empty()) text = as_given(arg);
    if (converted && text.size() >= size) {
        converted = false;
        text = as_given(arg);
    }
    copy_text(out, size, text.c_str());
    return converted;
}

}  // namespace pm
