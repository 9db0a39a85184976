/*
 * Moves whole files between disk and memory with POSIX calls, each function closing the descriptor
 * it opened and reporting failure only through its result.
 */
#include "platform/fonts/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pm {

bool read_whole_file(const std::string& path, size_t largest, std::vector<uint8_t>* data) {
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat st {};
    // Tested before the resize, so a refused file leaves *data untouched; a short read leaves it
    // resized.
    bool ok =
        fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && static_cast<uint64_t>(st.st_size) <= largest;
    if (ok) {
        data->resize(static_cast<size_t>(st.st_size));
        size_t got = 0;
        while (got < data->size()) {
            ssize_t n = read(fd, data->data() + got, data->size() - got);
            if (n <= 0) break;
            got += static_cast<size_t>(n);
        }
        ok = got == data->size();
    }
    close(fd);
    return ok;
}

namespace {

void make_directories_for(const std::string& path) {
    // Starting at 1 skips a root slash: "/a/b/c" makes "/a", then "/a/b", but not "/a/b/c".
    for (size_t slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1))
        mkdir(path.substr(0, slash).c_str(), 0700);  // one that exists fails harmlessly
}

}  // namespace

bool write_whole_file(const std::string& path, const void* data, size_t size) {
    make_directories_for(path);
    // The process id keeps two processes writing the same path from sharing a temporary file.
    std::string temp = path + ".new" + std::to_string(getpid());
    int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    bool ok = write(fd, data, size) == static_cast<ssize_t>(size);
    // close comes first in the condition so that it runs even after a failed write.
    ok = close(fd) == 0 && ok;
    if (!ok || rename(temp.c_str(), path.c_str()) != 0) {
        unlink(temp.c_str());
        return false;
    }
    return true;
}

}  // namespace pm
