// Files opened read-only, in a small table of handles.
//
// Only regular files open. The host file is opened without blocking and looked at before it is
// used, so a FIFO without a writer, a device or a socket cannot hang the reader: each fails as a
// missing file does.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/kernel/internal.h"
#include "platform/kernel/kernel.h"

namespace pm {
namespace kernel {
namespace {

constexpr int kMaxFiles = 32;

// One open file.
struct OpenFile {
    FileHandle handle = kNoFile;  // the handle given out for it; kNoFile when the slot is free
    int fd = -1;                  // the host descriptor
};

// The table of open files, one instance.
using FileTable = HandleTable<OpenFile, kMaxFiles>;

FileTable& files() {
    static FileTable table;
    return table;
}

OpenFile* find_file(FileHandle handle) { return files().find(handle); }

int open_regular_file(const std::string& path) {
    struct stat st;
    // Looked at first so that a device is never opened (opening some has effects), and again
    // after the open, for a file that was replaced in between.
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return -1;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return -1;
    }
    int flags = fcntl(fd, F_GETFL);
    if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

}  // namespace

void reset_files() {
    for (OpenFile& f : files().slots) {
        if (f.handle != kNoFile) close(f.fd);
        f = OpenFile{};
    }
}

}  // namespace kernel

using namespace kernel;

FileHandle open_file(const char* path) {
    Resolved where;
    if (!resolve_path(path, Need::kEntry, &where) || where.parts.empty()) return kNoFile;
    OpenFile* slot = files().free_slot();
    if (slot == nullptr) return kNoFile;
    int fd = open_regular_file(host_path(where.drive, where.parts));
    if (fd < 0) return kNoFile;
    slot->fd = fd;
    return files().take(slot);
}

bool query_file_size(FileHandle file, uint32_t* size) {
    OpenFile* f = find_file(file);
    struct stat st;
    if (!f || !size || fstat(f->fd, &st) != 0) return false;
    // A file too large for 32 bits reports the largest size rather than a small wrong one.
    *size = st.st_size > static_cast<off_t>(UINT32_MAX) ? UINT32_MAX
                                                        : static_cast<uint32_t>(st.st_size);
    return true;
}

uint32_t read_file(FileHandle file, void* buffer, uint32_t count) {
    OpenFile* f = find_file(file);
    if (!f || !buffer) return 0;
    auto* out = static_cast<char*>(buffer);
    uint32_t done = 0;
    while (done < count) {
        ssize_t n = read(f->fd, out + done, count - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<uint32_t>(n);
    }
    return done;
}

void close_file(FileHandle file) {
    OpenFile* f = find_file(file);
    if (!f) return;
    close(f->fd);
    *f = OpenFile{};
}

}  // namespace pm
