// Reading a whole host file into memory: the font list and the font files. Fonts internal.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace pm {

// The file's bytes, in one read of the size fstat gives; false for anything but a regular file
// of at most largest bytes, or a read that comes up short. A named pipe is not waited for.
bool read_whole_file(const std::string& path, size_t largest, std::vector<uint8_t>* data);

}  // namespace pm
