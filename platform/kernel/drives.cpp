// The drive map, the current disk and the current directory of every drive.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/base/cp850.h"
#include "platform/base/text.h"
#include "platform/kernel/internal.h"
#include "platform/kernel/kernel.h"

namespace pm {
namespace kernel {

// Assigning a new KernelState does not close host descriptors, since OpenFile holds a plain int,
// so the open ones are closed first, while their slots still name them.
void reset_kernel_state() {
    KernelState& k = kernel_state();
    for (OpenFile& f : k.files.slots)
        if (f.handle != kNoFile) close(f.fd);
    // Set aside before the assignment below, which would otherwise empty the set and zero the
    // counts.
    HugeBlocks held = std::move(k.huge_blocks);
    KernelCounts counts = k.counts;
    k = KernelState{};
    k.huge_blocks = std::move(held);
    k.counts = counts;
}

namespace {

// Works on the text alone, without asking the host: "/mnt/../data//x/." gives {data, x}. A ".."
// with nothing before it is dropped, so the result never climbs above the root.
std::vector<std::string> split_host_path(const std::string& path) {
    std::vector<std::string> parts;
    size_t i = 0;
    while (i < path.size()) {
        size_t slash = path.find('/', i);
        if (slash == std::string::npos) slash = path.size();
        std::string part = path.substr(i, slash - i);
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        i = slash + 1;
    }
    return parts;
}

// No parts give "/", the one result that ends in a slash; host_path checks for that before adding
// its own.
std::string join_host_path(const std::vector<std::string>& parts) {
    if (parts.empty()) return "/";
    std::string path;
    for (const auto& p : parts) path += "/" + p;
    return path;
}

std::string host_cwd() {
    char buf[PATH_MAX];
    return getcwd(buf, sizeof buf) ? std::string(buf) : std::string("/");
}

// "C=/;D=/mnt/data": letters in either case, host directories absolute or relative to the host
// working directory. Entries that cannot be read are left out.
void configure_drives(const char* drive_map) {
    KernelState& k = kernel_state();
    for (Drive& d : k.drives) d = Drive{};
    std::string text = drive_map ? drive_map : "";
    size_t i = 0;
    // The last item sets i to size + 1, which ends the loop; an empty map takes one pass and is
    // skipped as blank.
    while (i <= text.size()) {
        size_t end = text.find(';', i);
        if (end == std::string::npos) end = text.size();
        std::string item = text.substr(i, end - i);
        i = end + 1;
        size_t first = item.find_first_not_of(" \t");
        if (first == std::string::npos) continue;
        item.erase(0, first);
        if (item.size() < 3 || item[1] != '=') continue;
        // Clearing bit 0x20 turns 'c' (0x63) into 'C' (0x43); whatever then falls outside A to Z
        // is rejected before it can index the drives.
        char letter = static_cast<char>(item[0] & ~0x20);
        if (letter < 'A' || letter > 'Z') continue;
        std::string dir = item.substr(2);
        if (dir[0] != '/') dir = host_cwd() + "/" + dir;
        Drive& d = k.drives[letter - 'A'];
        d.configured = true;
        d.host = join_host_path(split_host_path(dir));
        char real[PATH_MAX];
        struct stat st;
        // A directory that does not exist still leaves its letter configured, only without a
        // canonical path; drive_ready asks the host again on each call.
        if (realpath(d.host.c_str(), real) && stat(real, &st) == 0 && S_ISDIR(st.st_mode))
            d.canonical = real;
    }
}

int lowest_configured_drive() {
    for (int i = 0; i < kDriveCount; ++i)
        if (kernel_state().drives[i].configured) return i + 1;
    return 3;
}

// The number of leading parts of path that are the drive's directory, or -1 when the drive does
// not hold the path.
int prefix_length(const std::string& dir, const std::vector<std::string>& path) {
    // An unset canonical path must not match: split, it would give no parts and pass for the root,
    // which holds every path with length 0. Whole parts are compared, so /mnt/data does not hold
    // /mnt/database.
    if (dir.empty()) return -1;
    std::vector<std::string> d = split_host_path(dir);
    if (d.size() > path.size()) return -1;
    for (size_t i = 0; i < d.size(); ++i)
        if (d[i] != path[i]) return -1;
    return static_cast<int>(d.size());
}

}  // namespace

bool drive_configured(int drive) {
    return drive >= 1 && drive <= kDriveCount && kernel_state().drives[drive - 1].configured;
}

bool drive_ready(int drive) {
    if (!drive_configured(drive)) return false;
    struct stat st;
    return stat(kernel_state().drives[drive - 1].host.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The drive is not checked here: it must be configured, as the index needs 1 to 26 and back() a
// host that is not empty.
std::string host_path(int drive, const std::vector<std::string>& parts) {
    std::string path = kernel_state().drives[drive - 1].host;
    for (const auto& p : parts) {
        if (path.back() != '/') path += '/';
        path += p;
    }
    return path;
}

// With C=/ and D=/mnt/data, the path /mnt/data/x matches C with length 0 and D with length 2, so
// the result is 4 and rest is {x}. On a tie the lower letter wins, and rest is left untouched when
// the result is 0.
int drive_of_host_path(const std::string& path, std::vector<std::string>* rest) {
    std::vector<std::string> parts = split_host_path(path);
    int best = 0, best_len = -1;
    for (int i = 0; i < kDriveCount; ++i) {
        const Drive& d = kernel_state().drives[i];
        if (!d.configured) continue;
        int len = std::max(prefix_length(d.host, parts), prefix_length(d.canonical, parts));
        if (len > best_len) best = i + 1, best_len = len;
    }
    if (best == 0) return 0;
    rest->assign(parts.begin() + best_len, parts.end());
    return best;
}

}  // namespace kernel

using namespace kernel;

void kernel_init() {
    reset_kernel_state();
    const char* drive_map = std::getenv("PAGREL_DRIVES");
    configure_drives(drive_map && *drive_map ? drive_map : "C=/");
    // A map without one usable entry would leave no drive at all, so the default is used then too.
    if (query_drive_map() == 0) configure_drives("C=/");
    KernelState& k = kernel_state();
    std::vector<std::string> rest;
    // The program starts in the host's working directory, as seen through the drive that holds it
    // most closely.
    int drive = drive_of_host_path(host_cwd(), &rest);
    if (drive != 0) {
        k.current_disk = drive;
        k.drives[drive - 1].current = rest;
    } else {
        k.current_disk = drive_configured(3) ? 3 : lowest_configured_drive();
    }
}

// The reset comes first because it clears the drives too, and the current disk is set before the
// directory, which is resolved on that disk.
void kernel_configure(const char* drive_map, int current_drive, const char* current_dir) {
    reset_kernel_state();
    configure_drives(drive_map);
    KernelState& k = kernel_state();
    k.current_disk = drive_configured(current_drive) ? current_drive : lowest_configured_drive();
    if (!current_dir || !*current_dir || !drive_ready(k.current_disk)) return;
    // Drive 4 gives "D:\", so current_dir is taken from that drive's root. If it does not resolve,
    // the current directory stays the root.
    std::string path = std::string(1, static_cast<char>('A' + k.current_disk - 1)) + ":\\";
    path += current_dir;
    Resolved where;
    if (resolve_path(path.c_str(), Need::kDirectory, &where))
        k.drives[k.current_disk - 1].current = where.parts;
}

int query_current_disk() {
    return kernel_state().current_disk;
}

// Bit 0 is drive A: with C and D configured the map is 4 + 8 = 12.
uint32_t query_drive_map() {
    uint32_t map = 0;
    for (int i = 0; i < kDriveCount; ++i)
        if (kernel_state().drives[i].configured) map |= 1u << i;
    return map;
}

bool select_disk(int drive) {
    if (!drive_configured(drive)) return false;
    kernel_state().current_disk = drive;
    return true;
}

// Changes the directory of the drive the path resolves to, which need not be the current disk; the
// current disk stays as it is.
bool change_directory(const char* path) {
    if (!path || !*path) return false;
    Resolved where;
    if (!resolve_path(path, Need::kDirectory, &where)) return false;
    kernel_state().drives[where.drive - 1].current = where.parts;
    return true;
}

// Drive 0 means the current disk. The text has no drive and no leading backslash, so the root
// gives an empty string, and a failure leaves out empty as well.
bool query_current_directory(int drive, char* out, size_t size) {
    if (size > 0) out[0] = 0;
    if (drive == 0) drive = kernel_state().current_disk;
    if (!drive_ready(drive)) return false;
    Resolved where{drive, kernel_state().drives[drive - 1].current, {}};
    show_parts(&where);
    std::string text;
    for (const std::string& part : where.shown) {
        if (!text.empty()) text += '\\';
        text += part;
    }
    // Equal sizes fail too, as the closing NUL needs a place: 8 characters need a size of 9.
    if (text.size() >= size) return false;
    copy_text(out, size, text.c_str());
    return true;
}

}  // namespace pm
