// Files opened read-only, in a small table of handles.
//
// Only regular files open. The host file is opened without blocking and looked at before it is
// used, so a FIFO without a writer, a device or a socket cannot hang the reader: each fails as a
// missing file does. Reads stay non-blocking: a regular file whose read would block (the kernel's
// log under /proc) ends there, as at its end.
//
// Files of the kernel's own file systems (/proc, /sys) say they are empty, or one page long,
// whatever they hold; what such a file holds is only known by reading it. A file that says it is
// empty is therefore read at once, up to one byte more than a reader takes, and its size is what
// arrived.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "platform/kernel/internal.h"
#include "platform/kernel/kernel.h"

namespace pm {
namespace kernel {
namespace {

// Read ahead of a file that says it is empty: one byte more than the largest block, so a reader
// of a block's worth still learns that the file goes on.
constexpr size_t kReadAhead = 65536;

OpenFile* find_file(FileHandle handle) { return kernel_state().files.find(handle); }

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
    return fd;
}

// Reads up to count bytes, stopping at the end, at an error and where a read would block.
uint32_t read_host(int fd, uint8_t* out, size_t count) {
    size_t done = 0;
    while (done < count) {
        ssize_t n = read(fd, out + done, count - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    return static_cast<uint32_t>(done);
}

void read_ahead_if_empty(OpenFile* f) {
    struct stat st;
    if (fstat(f->fd, &st) != 0 || st.st_size != 0) return;
    f->held.resize(kReadAhead);
    f->held.resize(read_host(f->fd, f->held.data(), kReadAhead));
    f->readAhead = true;
}

}  // namespace

}  // namespace kernel

using namespace kernel;

FileHandle open_file(const char* path) {
    Resolved where;
    if (!resolve_path(path, Need::kEntry, &where) || where.parts.empty()) return kNoFile;
    OpenFile* slot = kernel_state().files.free_slot();
    if (slot == nullptr) return kNoFile;
    int fd = open_regular_file(host_path(where.drive, where.parts));
    if (fd < 0) return kNoFile;
    slot->fd = fd;
    read_ahead_if_empty(slot);
    return kernel_state().files.take(slot);
}

bool query_file_size(FileHandle file, uint32_t* size) {
    OpenFile* f = find_file(file);
    if (!f || !size) return false;
    if (f->readAhead) {
        *size = static_cast<uint32_t>(f->held.size());
        return true;
    }
    struct stat st;
    if (fstat(f->fd, &st) != 0) return false;
    // A file too large for 32 bits reports the largest size rather than a small wrong one.
    *size = st.st_size > static_cast<off_t>(UINT32_MAX) ? UINT32_MAX
                                                        : static_cast<uint32_t>(st.st_size);
    return true;
}

uint32_t read_file(FileHandle file, void* buffer, uint32_t count) {
    OpenFile* f = find_file(file);
    if (!f || !buffer) return 0;
    auto* out = static_cast<uint8_t*>(buffer);
    if (!f->readAhead) return read_host(f->fd, out, count);
    size_t n = std::min<size_t>(count, f->held.size() - f->heldRead);
    std::copy_n(f->held.data() + f->heldRead, n, out);
    f->heldRead += n;
    return static_cast<uint32_t>(n);
}

void close_file(FileHandle file) {
    OpenFile* f = find_file(file);
    if (!f) return;
    close(f->fd);
    *f = OpenFile{};
}

}  // namespace pm
