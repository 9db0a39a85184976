#include "platform/fonts/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pm {

bool read_whole_file(const std::string& path, size_t largest, std::vector<uint8_t>* data) {
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat st {};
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

}  // namespace pm
