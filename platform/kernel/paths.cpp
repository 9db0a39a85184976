// Platform paths (C:\DIR\NAME, code page 850) and the host paths behind them.
//
// Each component is looked up among the host directory's entries by the code page 850 form of
// their names: an exact match first, then one without regard to case. So the upper-cased names
// that the program's path resolution produces find the real files, and a name shown with a
// substitute character opens too. ".." climbs one level of the platform path, never above the
// drive's root.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cstring>

#include "platform/base/cp850.h"
#include "platform/base/text.h"
#include "platform/kernel/internal.h"
#include "platform/kernel/kernel.h"

namespace pm {
namespace kernel {
namespace {

constexpr size_t kMaxNameBytes = 255;

bool same_without_case(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (cp850_fold(static_cast<uint8_t>(a[i])) != cp850_fold(static_cast<uint8_t>(b[i])))
            return false;
    return true;
}

// Finds the entry of the host directory dir whose name, in code page 850, is component.
// Among several entries that match equally well the smallest host name wins, so the choice does
// not depend on the order the host lists them in.
bool find_entry(const std::string& dir, const std::string& component, std::string* name) {
    std::string direct = cp850_to_utf8(component);
    std::string path = dir == "/" ? "/" + direct : dir + "/" + direct;
    struct stat st;
    if (fstatat(AT_FDCWD, path.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        *name = direct;
        return true;
    }
    DIR* listing = opendir(dir.c_str());
    if (!listing) return false;
    std::string exact, folded;
    bool have_exact = false, have_folded = false;
    while (dirent* e = readdir(listing)) {
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
        std::string shown = shown_name(e->d_name);
        if (shown == component) {
            if (!have_exact || std::strcmp(e->d_name, exact.c_str()) < 0) exact = e->d_name;
            have_exact = true;
        } else if (!have_exact && same_without_case(shown, component)) {
            if (!have_folded || std::strcmp(e->d_name, folded.c_str()) < 0) folded = e->d_name;
            have_folded = true;
        }
    }
    closedir(listing);
    if (!have_exact && !have_folded) return false;
    *name = have_exact ? exact : folded;
    return true;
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

// A component no host name can be: it holds the host's separator or is too long.
bool impossible_name(const std::string& component) {
    return component.find('/') != std::string::npos ||
           cp850_to_utf8(component).size() > kMaxNameBytes;
}

}  // namespace

std::string shown_name(const std::string& host_name) {
    std::string shown = utf8_to_cp850(host_name);
    for (char& ch : shown)
        if (ch == '\\') ch = static_cast<char>(kCp850Substitute);
    return shown;
}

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
    if (arg[0] != '/') {
        // Options stay as they are; a relative path keeps its meaning against the current place,
        // which start-up took from the host working directory.
        std::string text = arg[0] == '-' ? std::string(arg) : utf8_to_cp850(arg);
        if (arg[0] != '-')
            for (char& ch : text)
                if (ch == '/') ch = '\\';
        copy_text(out, size, text.c_str());
        return;
    }
    std::vector<std::string> rest;
    int drive = drive_of_host_path(arg, &rest);
    if (drive == 0) {  // no drive holds it: left as written, so it fails to open as it is
        copy_text(out, size, arg);
        return;
    }
    std::string text = std::string(1, static_cast<char>('A' + drive - 1)) + ":\\";
    for (size_t i = 0; i < rest.size(); ++i) {
        if (i > 0) text += '\\';
        text += shown_name(rest[i]);
    }
    size_t len = std::strlen(arg);
    if (!rest.empty() && arg[len - 1] == '/') text += '\\';  // a directory named as one
    copy_text(out, size, text.c_str());
}

}  // namespace pm
