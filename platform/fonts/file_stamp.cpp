#include "platform/fonts/file_stamp.h"

#include <sys/stat.h>
#include <unistd.h>

namespace pm {
namespace {

bool same_time(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

}  // namespace

Stamp stamp_of(const char* path) {
    Stamp s;
    struct stat st {};
    if (stat(path, &st) != 0) return s;
    s.present = true;
    s.inode = st.st_ino;
    s.size = S_ISDIR(st.st_mode) ? 0 : static_cast<uint64_t>(st.st_size);
    s.modified = st.st_mtim;
    s.changed = st.st_ctim;
    return s;
}

bool same_stamp(const Stamp& a, const Stamp& b) {
    return a.present == b.present && a.inode == b.inode && a.size == b.size &&
           same_time(a.modified, b.modified) && same_time(a.changed, b.changed);
}

std::string program_path() {
    char buffer[4096];
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return {};
    return std::string(buffer, static_cast<size_t>(n));
}

}  // namespace pm
