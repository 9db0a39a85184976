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

// Finds the entry of the host directory dir that component names. A component that is the
// shown name of an entry is never the host name of another one (the entry whose plain form is
// exact keeps that form), so the host name as written can be tried first; a directory that can
// be entered but not read finds its entries that way only.
bool find_entry(const std::string& dir, const std::string& component, std::string* name) {
    std::string direct = cp850_to_utf8(component);
    std::string path = dir == "/" ? "/" + direct : dir + "/" + direct;
    struct stat st;
    if (fstatat(AT_FDCWD, path.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        *name = direct;
        return true;
    }
    return find_shown_name(dir, component, name);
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

// The shown names of parts[from...], each as the directory that the parts before it name shows
// it, joined by backslashes, with one more for a directory named as one.
std::string shown_parts(int drive, const std::vector<std::string>& parts, size_t from,
                        bool trailing_slash) {
    std::string text;
    std::vector<std::string> above(parts.begin(), parts.begin() + static_cast<long>(from));
    for (size_t i = from; i < parts.size(); ++i) {
        if (i > from) text += '\\';
        text += shown_name(host_path(drive, above), parts[i]);
        above.push_back(parts[i]);
    }
    if (from < parts.size() && trailing_slash) text += '\\';
    return text;
}

// How many leading parts of a path on drive are the current place (the current disk and its
// current directory); -1 when the path does not lie below it.
int depth_of_current_place(int drive, const std::vector<std::string>& parts) {
    if (drive != state().current_disk) return -1;
    const std::vector<std::string>& current = state().drives[drive - 1].current;
    if (current.size() > parts.size()) return -1;
    if (!std::equal(current.begin(), current.end(), parts.begin())) return -1;
    return static_cast<int>(current.size());
}

// The platform's form of an absolute host path. A relative argument stays relative while it
// lies below the current place (which start-up took from the host working directory), so that
// it means to the program what it meant to the shell; otherwise the path gets its drive.
std::string platform_form(const std::string& path, bool relative) {
    std::vector<std::string> rest;
    int drive = drive_of_host_path(path, &rest);
    if (drive == 0) return plain_name(path);  // no drive holds it: a host path, which never opens
    bool trailing_slash = path.back() == '/';
    int depth = relative ? depth_of_current_place(drive, rest) : -1;
    if (depth >= 0) {
        std::string text = shown_parts(drive, rest, static_cast<size_t>(depth), trailing_slash);
        if (text.empty()) return ".";
        // A name whose second character is a colon would read as a drive prefix.
        return text.size() > 1 && text[1] == ':' ? ".\\" + text : text;
    }
    return std::string(1, static_cast<char>('A' + drive - 1)) + ":\\" +
           shown_parts(drive, rest, 0, trailing_slash);
}

// The platform's form of an argument as it is written: code page 850, a backslash separating
// names, '/' (there is no working directory to take it against) as well.
std::string written_path(const char* arg) {
    std::string text;
    const char* part = arg;
    for (const char* p = arg;; ++p) {
        if (*p != '\\' && *p != '/' && *p != 0) continue;
        text += plain_name(std::string(part, p));
        if (*p == 0) break;
        text += '\\';
        part = p + 1;
    }
    return text;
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
    int drive = state().current_disk;
    const char* p = path;
    if (p[0] != 0 && p[1] == ':') {
        char letter = p[0];
        if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
        if (letter < 'A' || letter > 'Z') return false;
        drive = letter - 'A' + 1;
        p += 2;
    }
    if (!drive_ready(drive)) return false;
    std::vector<std::string> parts;
    if (*p == '\\') {
        ++p;
    } else {
        parts = state().drives[drive - 1].current;
    }
    std::vector<std::string> components = split_components(p);
    for (size_t i = 0; i < components.size(); ++i) {
        const std::string& component = components[i];
        bool last = i + 1 == components.size();
        if (component == ".") continue;
        if (component == "..") {
            if (parts.empty()) return false;
            parts.pop_back();
            continue;
        }
        if (impossible_name(component)) return false;
        std::string name;
        if (!find_entry(host_path(drive, parts), component, &name)) {
            if (need != Need::kAnything) return false;
            name = cp850_to_utf8(component);
        }
        parts.push_back(name);
        bool must_be_directory = !last || need == Need::kDirectory;
        if (must_be_directory && need != Need::kAnything && !is_directory(host_path(drive, parts)))
            return false;
    }
    out->drive = drive;
    out->parts = parts;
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

void host_argument_to_path(const char* arg, char* out, size_t size) {
    if (size == 0) return;
    if (!arg) {
        out[0] = 0;
        return;
    }
    if (arg[0] == 0) {
        out[0] = 0;
        return;
    }
    if (!names_host_file(arg)) {
        copy_text(out, size, written_path(arg).c_str());
        return;
    }
    std::string path = arg;
    bool relative = arg[0] != '/';
    if (relative) {
        std::string cwd;
        if (!working_directory(&cwd)) {
            copy_text(out, size, written_path(arg).c_str());
            return;
        }
        path = (cwd == "/" ? cwd : cwd + "/") + path;
    }
    copy_text(out, size, platform_form(path, relative).c_str());
}

}  // namespace pm
